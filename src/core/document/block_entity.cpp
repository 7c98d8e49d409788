#include <orvo/core/document/block_entity.hpp>

#include <kit/num.hpp>

#include <array>
#include <cmath>

namespace orvo::core::document {

namespace {

constexpr std::array<std::string_view, 35> kVariantNames{
    "Line",  "Circle", "Arc",   "Text",   "Polyline", "Solid",     "Trace",          "MText",   "Insert",
    "Attrib", "Ellipse", "Spline", "Point", "Hatch",  "Leader",    "MLeader",        "Face3D",  "Ray",
    "XLine", "MLine",  "Wipeout", "Image", "Dimension", "RText",   "ArcAlignedText", "MPolygon", "Ole2Frame",
    "Surface", "Table", "Tolerance", "PolygonMesh", "PolyfaceMesh", "Shape", "Viewport", "Acis"};

}  // namespace

std::string_view block_entity_variant_name(std::size_t variant) {
  return variant < kVariantNames.size() ? kVariantNames[variant] : std::string_view{};
}

std::string unserializable_message(std::size_t variant) {
  return "the enum variant BlockEntity::" + std::string(block_entity_variant_name(variant)) + " cannot be serialized";
}

BlockColor block_color_of(const cad::entities::EntityColor& color) {
  using namespace cad::entities;
  if (std::holds_alternative<ColorByLayer>(color)) return {256, std::nullopt};
  if (std::holds_alternative<ColorByBlock>(color)) return {0, std::nullopt};
  if (const auto* rgb = std::get_if<ColorRgb>(&color)) {
    return {7, (std::uint32_t{rgb->r} << 16) | (std::uint32_t{rgb->g} << 8) | std::uint32_t{rgb->b}};
  }
  return {std::get<ColorIndex>(color).index, std::nullopt};
}

std::int16_t block_lineweight_of(float millimetres) {
  if (millimetres < 0.0f) return -1;
    // Multiplied in single precision, as the weight is stored: 0.005 mm gives exactly 0.5, hence 1.
  return kit::saturating_cast<std::int16_t>(std::round(millimetres * 100.0f));
}

std::string_view xref_status_text(XrefStatus status) {
  switch (status) {
    case XrefStatus::Loaded: return "Loaded";
    case XrefStatus::Unloaded: return "Unloaded";
    case XrefStatus::NotFound: return "Not Found";
    case XrefStatus::Unresolved: return "Unresolved";
  }
  return "Loaded";
}

BPoint sanitized_base_point(std::string_view block_name, BPoint raw) {
  if (!block_name.empty() && block_name.front() == '*') return {0, 0};
  const auto clean = [](double v) { return (std::isfinite(v) && std::abs(v) < 1e12) ? v : 0.0; };
  return {clean(raw.x), clean(raw.y)};
}

}  // namespace orvo::core::document
