#pragma once
// Block definitions and the plain, copyable records they keep their contents in. The variant's
// alternative index is the record kind number 0..34; copies are deep.

#include <orvo/cad/entities/acis_body.hpp>
#include <orvo/cad/entities/arc_text.hpp>
#include <orvo/cad/entities/entity_properties.hpp>
#include <orvo/cad/entities/mpolygon.hpp>
#include <orvo/cad/entities/ole_frame.hpp>
#include <orvo/cad/entities/pattern_line.hpp>
#include <orvo/cad/entities/polyface_mesh.hpp>
#include <orvo/cad/entities/polygon_mesh.hpp>
#include <orvo/cad/entities/shape.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/cad/entities/tolerance.hpp>
#include <orvo/cad/entities/viewport.hpp>

#include <kit/box.hpp>
#include <kit/hash.hpp>
#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace orvo::core::document {

using BPoint = kit::Vec2;  // block coordinates; z is not kept

// Hatch pattern line and gradient as hatch records carry them.
using PatternLine = cad::entities::PatternLine;
struct HatchGradient {
  std::string name;
  double angle = 0.0;
  double shift = 0.0;
  bool single_color = false;
  double tint = 0.0;
  std::vector<std::uint32_t> colors;
  bool operator==(const HatchGradient&) const = default;
};
struct BlockHatchLoop {
  std::vector<BPoint> points;  // closed
  std::int32_t flags = 0;
  bool operator==(const BlockHatchLoop&) const = default;
};

namespace block {

struct PolylineVertex {
  double x = 0, y = 0, bulge = 0, start_width = 0, end_width = 0;
  bool operator==(const PolylineVertex&) const = default;
};

struct Line {
  BPoint start, end;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color;
  std::string linetype; std::int16_t lineweight = -1; double linetype_scale = 1.0;
  bool operator==(const Line&) const = default;
};
struct Circle {
  BPoint center; double radius = 0;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color;
  std::string linetype; std::int16_t lineweight = -1; double linetype_scale = 1.0;
  bool operator==(const Circle&) const = default;
};
struct Arc {
  BPoint center; double radius = 0, start_angle = 0, end_angle = 0;  // radians, CCW
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color;
  std::string linetype; std::int16_t lineweight = -1; double linetype_scale = 1.0;
  bool operator==(const Arc&) const = default;
};
struct Text {
  BPoint position; std::optional<BPoint> alignment_point; double height = 0; std::string text;
  double rotation = 0; std::uint8_t halign = 0, valign = 0;
  std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::string layer = "0";
  std::string style; std::string font; double width_factor = 1.0, oblique_angle = 0;
  bool alignment_flag = false, has_fields = false; std::int16_t lineweight = -1;
  bool operator==(const Text&) const = default;
};
struct Polyline {
  std::vector<PolylineVertex> vertices; bool closed = false;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color;
  std::string linetype; std::int16_t lineweight = -1; double linetype_scale = 1.0;
  bool operator==(const Polyline&) const = default;
};
struct Solid {
  BPoint corner1, corner2, corner3, corner4;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::int16_t lineweight = -1;
  bool operator==(const Solid&) const = default;
};
struct Trace {
  BPoint corner1, corner2, corner3, corner4;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::int16_t lineweight = -1;
  bool operator==(const Trace&) const = default;
};
struct MText {
  BPoint position; double height = 0, width = 0; std::string text; double rotation = 0; std::uint8_t attachment = 1;
  std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::string layer = "0";
  std::string style; std::string font; double line_spacing = 1.0; bool has_fields = false; std::int16_t lineweight = -1;
  bool operator==(const MText&) const = default;
};
struct Insert {
  std::string block_name; BPoint position; double x_scale = 1, y_scale = 1, rotation = 0;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::int16_t lineweight = -1;
  bool operator==(const Insert&) const = default;
};
struct Attrib {
  BPoint position; double height = 0; std::string value, tag; double width_factor = 1.0;
  std::uint8_t halign = 0, valign = 0; std::string layer = "0"; std::uint16_t color = 256;
  std::optional<std::uint32_t> true_color; std::string style, font; double oblique_angle = 0, rotation = 0;
  bool has_fields = false; std::int16_t lineweight = -1; std::string prompt; std::uint16_t flags = 0;
  bool alignment_flag = false;
  bool operator==(const Attrib&) const = default;
};
struct Ellipse {
  BPoint center, major_axis; double ratio = 1, start_param = 0, end_param = 0;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color;
  std::string linetype; std::int16_t lineweight = -1; double linetype_scale = 1.0;
  bool operator==(const Ellipse&) const = default;
};
struct Spline {
  std::uint8_t degree = 3; std::vector<BPoint> control_points; std::vector<double> knots, weights;
  std::vector<BPoint> fit_points; bool closed = false;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color;
  std::string linetype; std::int16_t lineweight = -1; double linetype_scale = 1.0;
  bool operator==(const Spline&) const = default;
};
struct Point {
  BPoint position;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::int16_t lineweight = -1;
  bool operator==(const Point&) const = default;
};
struct Hatch {
  std::string pattern_name; bool solid_fill = false; std::vector<BlockHatchLoop> loops;
  std::optional<HatchGradient> gradient; double pattern_angle = 0, pattern_scale = 1; bool pattern_double = false;
  std::vector<PatternLine> pattern_lines; std::uint8_t style = 0;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::int16_t lineweight = -1;
  bool operator==(const Hatch&) const = default;
};
struct Leader {
  std::vector<BPoint> vertices;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color;
  bool leader_flag = false, has_arrowhead = true; double arrow_size = 0; std::int16_t lineweight = -1;
  bool operator==(const Leader&) const = default;
};
struct MLeader {
  std::vector<std::vector<BPoint>> leader_lines;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color;
  double arrow_size = 0; std::int16_t lineweight = -1;
  bool operator==(const MLeader&) const = default;
};
struct Face3D {
  BPoint corner1, corner2, corner3, corner4; std::array<bool, 4> edge_visible{true, true, true, true};
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::int16_t lineweight = -1;
  bool operator==(const Face3D&) const = default;
};
struct Ray {
  BPoint base_point, direction;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::int16_t lineweight = -1;
  bool operator==(const Ray&) const = default;
};
struct XLine {
  BPoint base_point, direction;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::int16_t lineweight = -1;
  bool operator==(const XLine&) const = default;
};
struct MLine {
  std::vector<BPoint> vertices, miter_directions; std::vector<double> element_offsets; double scale = 1;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::int16_t lineweight = -1;
  bool operator==(const MLine&) const = default;
};
struct Wipeout {
  std::vector<BPoint> vertices;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::int16_t lineweight = -1;
  bool operator==(const Wipeout&) const = default;
};
struct Image {
  BPoint insertion, u_vector, v_vector; double width_px = 0, height_px = 0; std::string file_path;
  bool image_flag = false; std::uint16_t brightness = 50, contrast = 50, fade = 0;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::int16_t lineweight = -1;
  bool operator==(const Image&) const = default;
};
struct Dimension {
  std::vector<BPoint> points;
  std::string layer = "0"; std::uint16_t color = 256; std::optional<std::uint32_t> true_color; std::int16_t lineweight = -1;
  std::string block_name;
  bool operator==(const Dimension&) const = default;
};

// Records that carry a library record plus four shared fields (23..25): the record the live kind
// keeps, then layer, true colour, colour and lineweight.
template <class Record>
struct RecordWithProperties {
  Record record;
  std::string layer = "0";
  std::optional<std::uint32_t> true_color;
  std::uint16_t color = 256;
  std::int16_t lineweight = -1;
  bool operator==(const RecordWithProperties&) const = default;
};
using RText = RecordWithProperties<cad::entities::RTextRecord>;
using ArcAlignedText = RecordWithProperties<cad::entities::ArcAlignedTextRecord>;
using MPolygon = RecordWithProperties<cad::entities::MPolygonRecord>;

// Variants 26..34 hold the full live entity of their kind, properties included.
using OleFrame = cad::entities::OleFrameEntity;
using Surface = cad::entities::SurfaceEntity;
using Table = cad::entities::Table;
using Tolerance = cad::entities::Tolerance;
using PolygonMesh = cad::entities::PolygonMesh;
using PolyfaceMesh = cad::entities::PolyfaceMesh;
using Shape = cad::entities::Shape;
using Viewport = cad::entities::ViewportEntity;
using Acis = cad::entities::AcisEntity;

}  // namespace block

using BlockEntity =
    std::variant<block::Line, block::Circle, block::Arc, block::Text, block::Polyline, block::Solid, block::Trace,
                 block::MText, block::Insert, block::Attrib, block::Ellipse, block::Spline, block::Point, block::Hatch,
                 block::Leader, block::MLeader, block::Face3D, block::Ray, block::XLine, block::MLine, block::Wipeout,
                 block::Image, block::Dimension, block::RText, block::ArcAlignedText, block::MPolygon,
                 kit::Box<block::OleFrame>, kit::Box<block::Surface>, kit::Box<block::Table>,
                 kit::Box<block::Tolerance>, kit::Box<block::PolygonMesh>, kit::Box<block::PolyfaceMesh>,
                 kit::Box<block::Shape>, kit::Box<block::Viewport>, kit::Box<block::Acis>>;
static_assert(std::variant_size_v<BlockEntity> == 35);

// The variant's name as the serialised form spells it ("Line", "Ole2Frame", "Acis", ...).
std::string_view block_entity_variant_name(std::size_t variant);
// Serialised number of a variant: 0..22 the same, 28..33 -> 23..28; none for the six that
// cannot be serialised.
constexpr std::optional<std::uint32_t> serial_index(std::size_t variant) {
  if (variant <= 22) return static_cast<std::uint32_t>(variant);
  if (variant >= 28 && variant <= 33) return static_cast<std::uint32_t>(variant - 5);
  return std::nullopt;
}
// "the enum variant BlockEntity::<Name> cannot be serialized" for the six unserialisable variants.
std::string unserializable_message(std::size_t variant);

// Shared property encodings of the records.
struct BlockColor {
  std::uint16_t color = 256;  // 0 by block, 1..255 index, 256 by layer; 7 with a true colour
  std::optional<std::uint32_t> true_color;  // 0xRRGGBB
  bool operator==(const BlockColor&) const = default;
};
BlockColor block_color_of(const cad::entities::EntityColor& color);
// Millimetres to hundredths, rounded and clamped; -1 for a negative (by layer) weight.
std::int16_t block_lineweight_of(float millimetres);

enum class XrefStatus : std::uint8_t { Loaded = 0, Unloaded = 1, NotFound = 2, Unresolved = 3 };
std::string_view xref_status_text(XrefStatus status);  // "Loaded", "Unloaded", "Not Found", "Unresolved"

struct VisibilityState {
  std::string name;
  std::vector<std::uint64_t> entities;
  bool operator==(const VisibilityState&) const = default;
};

struct BlockDefinition {
  std::string name;
  BPoint base_point;
  std::vector<BlockEntity> entities;
  std::vector<bool> entity_shown;  // may be shorter than entities: missing flags count as shown
  std::vector<VisibilityState> visibility_states;
  std::optional<BPoint> visibility_grip;
  std::optional<std::string> default_visibility_state;
  std::map<std::string, std::uint64_t> handle_index;
  bool is_xref = false;
  bool is_overlay = false;
  std::string xref_path;
  XrefStatus xref_status = XrefStatus::Loaded;
  std::string description;
  std::uint16_t aux_code = 0;
  bool allow_explode = true;
  bool definition_flag = false;
  std::int16_t insertion_units = 0;  // from the block record's group 70
  bool scale_uniformly = false;      // from the block record's group 281
  std::vector<std::optional<std::vector<cad::entities::XDataGroup>>> entity_xdata;  // never serialised

  bool is_shown(std::size_t index) const { return index >= entity_shown.size() || entity_shown[index]; }
};

// A base point as the block import stores it: (0, 0) for names beginning with "*"; a coordinate
// that is not finite or whose magnitude is 1e12 or more becomes 0.
BPoint sanitized_base_point(std::string_view block_name, BPoint raw);

}  // namespace orvo::core::document
