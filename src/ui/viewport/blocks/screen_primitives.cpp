#include <orvo/ui/viewport/blocks/screen_primitives.hpp>

#include <orvo/ui/viewport/blocks/block_style.hpp>

#include <orvo/core/document/linetypes.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvo::ui::viewport::blocks {

using core::paint::Stroke;
using LineKind = cad::entities::LinePatternKind;

double centered_dash_offset(double length, double period, double first_dash) {
  if (length <= 0.0 || period <= 1e-10) return 0.0;
  const double r = length - std::max(std::floor(length / period), 0.0) * period;
  const double x = std::clamp((r + first_dash) * 0.5, 0.0, first_dash);
  return first_dash - x;
}

void fill_solid_quad(core::paint::Painter& painter, Vec2f p1, Vec2f p2, Vec2f p3, Vec2f p4, Rgba8 colour) {
  for (const Vec2f p : {p1, p2, p3, p4}) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  }
  if (std::abs(p3.x - p4.x) < 1e-6f && std::abs(p3.y - p4.y) < 1e-6f) {
    const core::paint::MeshVertex v[3] = {{p1, colour}, {p2, colour}, {p3, colour}};
    const std::uint32_t idx[3] = {0, 1, 2};
    painter.triangles(v, idx);
    return;
  }
  const core::paint::MeshVertex v[4] = {{p1, colour}, {p2, colour}, {p4, colour}, {p3, colour}};
  const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  painter.triangles(v, idx);
}

void paint_point_marker(core::paint::Painter& painter, float x, float y, Rgba8 colour, float size, std::uint16_t mode) {
  const Stroke s{1.0f, colour};
  const Stroke none{0.0f, Rgba8::clear()};
  switch (mode & 7) {
    case 1:
      painter.circle({x, y}, 1.0f, colour, none);
      break;
    case 2:
      painter.line({x - size, y}, {x + size, y}, s);
      painter.line({x, y - size}, {x, y + size}, s);
      break;
    case 3:
      painter.line({x - size, y - size}, {x + size, y + size}, s);
      painter.line({x - size, y + size}, {x + size, y - size}, s);
      break;
    case 4:
      painter.line({x, y - size}, {x, y + 0.5f * size}, s);
      break;
    default:
      painter.circle({x, y}, 0.3f * size, colour, none);
      break;
  }
  if ((mode & 32) != 0) painter.circle({x, y}, 1.2f * size, Rgba8::clear(), s);
  if ((mode & 64) != 0) {
    const float h = 1.2f * size;
    painter.rect({{x - h, y - h}, {x + h, y + h}}, Rgba8::clear(), s);
  }
}

void paint_screen_arc(core::paint::Painter& painter, float cx, float cy, float radius, float start_angle,
                      float end_angle, Rgba8 colour, float width, const cad::entities::LinePattern& linetype,
                      double pixel_scale, double linetype_scale) {
  float sweep = end_angle - start_angle;
  if (sweep <= 0.0f) sweep += 6.2831855f;
  const float length = std::abs(sweep) * radius;
  const int n = length <= 20.0f ? 8 : length <= 80.0f ? 16 : length <= 300.0f ? 32 : 48;
  std::vector<Vec2f> pts;
  pts.reserve(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) {
    const float a = start_angle + (static_cast<float>(k) / static_cast<float>(n)) * sweep;
    pts.push_back({cx + std::cos(a) * radius, cy - std::sin(a) * radius});
  }
  const Stroke stroke{width > 0.0f ? width : 0.0f, width > 0.0f ? colour : Rgba8::clear()};
  const bool solid = linetype.kind == LineKind::Continuous || linetype.kind == LineKind::ByLayer ||
                     linetype.kind == LineKind::ByBlock;
  const std::optional<core::document::DashPattern> pattern =
      solid ? std::nullopt : core::document::DashPattern::from_linetype(linetype);
  if (!pattern) {
    if (stroke.width > 0.0f && stroke.color.a != 0) painter.polyline(pts, /*closed=*/false, stroke);
    return;
  }
  LinetypeDashes dashes;
  for (const auto& [len, drawn] : pattern->segments) dashes.lengths.push_back(drawn ? len : -len);
  dashes.scale = linetype_scale;
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) {
    const Vec2f chord[2] = {pts[k], pts[k + 1]};
    stroke_dashed(painter, chord, /*closed=*/false, stroke, &dashes, pixel_scale);
  }
}

}  // namespace orvo::ui::viewport::blocks
