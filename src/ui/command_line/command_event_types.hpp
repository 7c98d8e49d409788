#pragma once
// The payload types of command events that are our own (not plain numbers, texts or lists). Their
// numbers are fixed: events and settings carry them. Each has a debug text, written as the event
// debug text writes it (the variant name, then its fields).

#include <orvo/core/document/text_styles.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::ui::command_line {

enum class OsnapKind : std::uint8_t {
  Endpoint = 0, Midpoint = 1, Center = 2, Quadrant = 3, Intersection = 4, Perpendicular = 5, Tangent = 6,
  Nearest = 7, Node = 8, Insertion = 9, Parallel = 10, Extension = 11, ApparentIntersection = 12,
  GeometricCenter = 13, From = 14, None = 15,
};

enum class VisualStyleKind : std::uint8_t {
  Wireframe2D = 0, Wireframe3D = 1, Hidden = 2, Shaded = 3, ShadedEdges = 4, Realistic = 5, Conceptual = 6,
  ShadesOfGray = 7, Sketchy = 8, XRay = 9,
};

// Newest first within each file kind.
enum class SaveFormat : std::uint8_t {
  DwgR2018 = 0, DwgR2013 = 1, DwgR2010 = 2, DwgR2007 = 3, DwgR2004 = 4, DwgR2000 = 5, DwgR14 = 6,
  DwgStandards = 7, DwgTemplate = 8, DxfR2018 = 9, DxfR2013 = 10, DxfR2010 = 11, DxfR2007 = 12, DxfR2004 = 13,
  DxfR2000 = 14, DxfR14 = 15, DxfR13 = 16, DxfR12 = 17, DxfR10 = 18,
};

enum class LayerCliVerb : std::uint8_t {
  Make = 0, New = 1, Set = 2, On = 3, Off = 4, Freeze = 5, Thaw = 6, Lock = 7, Unlock = 8, Color = 9, Ltype = 10,
  Lweight = 11,
};

// One operation of the command-line layer command.
struct LayerCliOp {
  LayerCliVerb verb = LayerCliVerb::Make;
  std::optional<std::string> value;   // colour, linetype or lineweight text, for the verbs that take one
  std::vector<std::string> names;     // the layers it applies to, as typed
  bool operator==(const LayerCliOp&) const = default;
};

// StyleUpsert carries the drawing's own text style record whole.
using TextStyle = core::document::TextStyle;

// The style -STYLE starts from: the name, font "txt", width factor 1, last height 2.5.
TextStyle text_style_with_name(std::string name);

// The option of an image or reference clip.
struct ClipOption {
  enum class Kind : std::uint8_t { On = 0, Off = 1, Delete = 2, New = 3 };
  Kind kind = Kind::On;
  bool polygonal = false;   // New only
  bool invert = false;      // New only
  bool operator==(const ClipOption&) const = default;
};

// What the plan view is taken of.
struct PlanViewTarget {
  enum class Kind : std::uint8_t { CurrentUcs = 0, World = 1, Named = 2 };
  Kind kind = Kind::CurrentUcs;
  std::string name;   // Named only: the UCS name
  bool operator==(const PlanViewTarget&) const = default;
};

enum class ConstraintKind : std::uint8_t { Geometric = 0, Dimensional = 1 };
enum class ConstraintBarAction : std::uint8_t { Show = 0, Hide = 1, Reset = 2, ShowAll = 3, HideAll = 4, Toggle = 5 };
enum class MeshPrimKind : std::uint8_t { Box = 0, Cone = 1, Cylinder = 2, Pyramid = 3, Sphere = 4, Wedge = 5, Torus = 6 };
enum class MaterialMapping : std::uint8_t { Planar = 0, Box = 1, Cylindrical = 2, Spherical = 3 };
enum class ExportFormat : std::uint8_t { Png = 0, Svg = 1, Pdf = 2 };

// Variant names ("Endpoint", "DxfR2018", ...).
std::string_view debug_name(OsnapKind v);
std::string_view debug_name(VisualStyleKind v);
std::string_view debug_name(SaveFormat v);
std::string_view debug_name(LayerCliVerb v);
std::string_view debug_name(ConstraintKind v);
std::string_view debug_name(ConstraintBarAction v);
std::string_view debug_name(MeshPrimKind v);
std::string_view debug_name(MaterialMapping v);
std::string_view debug_name(ExportFormat v);

}  // namespace orvo::ui::command_line
