#include <orvo/ui/command_line/command_event_types.hpp>

#include <array>
#include <cstddef>

namespace orvo::ui::command_line {

namespace {

template <class E, std::size_t N>
std::string_view name_of(E v, const std::array<std::string_view, N>& names) {
  const auto i = static_cast<std::size_t>(v);
  return i < N ? names[i] : std::string_view("?");
}

}  // namespace

TextStyle text_style_with_name(std::string name) {
  TextStyle style;
  style.name = std::move(name);
  style.font = "txt";
  style.width_factor = 1.0;
  style.last_height = 2.5;
  return style;
}

std::string_view debug_name(OsnapKind v) {
  static constexpr std::array<std::string_view, 16> kNames{
      "Endpoint", "Midpoint", "Center", "Quadrant", "Intersection", "Perpendicular", "Tangent", "Nearest",
      "Node", "Insertion", "Parallel", "Extension", "ApparentIntersection", "GeometricCenter", "From", "None"};
  return name_of(v, kNames);
}

std::string_view debug_name(VisualStyleKind v) {
  static constexpr std::array<std::string_view, 10> kNames{"Wireframe2D", "Wireframe3D", "Hidden", "Shaded",
                                                           "ShadedEdges", "Realistic",   "Conceptual",
                                                           "ShadesOfGray", "Sketchy",    "XRay"};
  return name_of(v, kNames);
}

std::string_view debug_name(SaveFormat v) {
  static constexpr std::array<std::string_view, 19> kNames{
      "DwgR2018", "DwgR2013", "DwgR2010", "DwgR2007", "DwgR2004", "DwgR2000", "DwgR14",
      "DwgStandards", "DwgTemplate", "DxfR2018", "DxfR2013", "DxfR2010", "DxfR2007", "DxfR2004",
      "DxfR2000", "DxfR14", "DxfR13", "DxfR12", "DxfR10"};
  return name_of(v, kNames);
}

std::string_view debug_name(LayerCliVerb v) {
  static constexpr std::array<std::string_view, 12> kNames{"Make", "New",    "Set",    "On",    "Off",   "Freeze",
                                                           "Thaw", "Lock",   "Unlock", "Color", "Ltype", "Lweight"};
  return name_of(v, kNames);
}

std::string_view debug_name(ConstraintKind v) {
  static constexpr std::array<std::string_view, 2> kNames{"Geometric", "Dimensional"};
  return name_of(v, kNames);
}

std::string_view debug_name(ConstraintBarAction v) {
  static constexpr std::array<std::string_view, 6> kNames{"Show", "Hide", "Reset", "ShowAll", "HideAll", "Toggle"};
  return name_of(v, kNames);
}

std::string_view debug_name(MeshPrimKind v) {
  static constexpr std::array<std::string_view, 7> kNames{"Box",    "Cone",  "Cylinder", "Pyramid",
                                                          "Sphere", "Wedge", "Torus"};
  return name_of(v, kNames);
}

std::string_view debug_name(MaterialMapping v) {
  static constexpr std::array<std::string_view, 4> kNames{"Planar", "Box", "Cylindrical", "Spherical"};
  return name_of(v, kNames);
}

std::string_view debug_name(ExportFormat v) {
  static constexpr std::array<std::string_view, 3> kNames{"Png", "Svg", "Pdf"};
  return name_of(v, kNames);
}

}  // namespace orvo::ui::command_line
