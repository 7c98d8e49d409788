#include <orvo/ui/viewport/paint/selection_bands.hpp>

#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::viewport::paint {

using core::paint::MeshVertex;
using core::paint::Rgba8;
using core::paint::Stroke;
using kit::Vec2f;

LassoFill lasso_fill(std::span<const Vec2f> pts, Rgba8 colour) {
  LassoFill out;
  if (pts.size() < 3 || colour.a == 0) return out;
  float ymin = pts[0].y, ymax = pts[0].y;
  for (const Vec2f& p : pts) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  if (!(ymax - ymin >= 1.0f)) return out;
  std::vector<float> xs;
  for (float y = ymin + 1.0f; y < ymax; y += 2.0f) {
    xs.clear();
    for (std::size_t i = 0; i < pts.size(); ++i) {
      const Vec2f a = pts[i], b = pts[(i + 1) % pts.size()];
      if ((y >= a.y) != (y >= b.y)) xs.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
    }
    if (xs.size() < 2) continue;
    std::sort(xs.begin(), xs.end());
    for (std::size_t k = 0; k + 1 < xs.size(); k += 2) {
      const auto base = static_cast<std::uint32_t>(out.vertices.size());
      out.vertices.push_back({{xs[k], y - 1.0f}, colour});
      out.vertices.push_back({{xs[k + 1], y - 1.0f}, colour});
      out.vertices.push_back({{xs[k + 1], y + 1.0f}, colour});
      out.vertices.push_back({{xs[k], y + 1.0f}, colour});
      out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
  }
  return out;
}

void draw_selection_bands(core::paint::Painter& painter, const SelectionBands& bands,
                          const core::document::ViewState& view, Vec2f pane_centre, std::optional<Vec2f> pointer,
                          const ColourScheme& scheme) {
  const Rgba8 fill = bands.crossing ? scheme.crossing_fill : scheme.window_fill;
  const Rgba8 stroke = bands.crossing ? scheme.crossing_stroke : scheme.window_stroke;
  if (bands.rect) {
    const auto [x0, y0, x1, y1] = *bands.rect;
    painter.rect({{x0, y0}, {x1, y1}}, fill, {0.0f, Rgba8::clear()});
    painter.rect({{x0, y0}, {x1, y1}}, Rgba8::clear(), {1.0f, stroke});
  }
  if (bands.lasso.size() >= 2) {
    std::vector<Vec2f> pts;
    pts.reserve(bands.lasso.size() + 1);
    for (const kit::Vec2& w : bands.lasso) pts.push_back(project_narrowed(view, w, pane_centre));
    if (bands.area_effect && pts.size() > 2) {
      // The opacity setting scales the scheme's alpha: 25 keeps it, 100 gives four times as much.
      const double scaled = std::round(fill.a * (std::min<std::uint32_t>(bands.area_opacity, 100) / 25.0));
      Rgba8 area = fill;
      area.a = static_cast<std::uint8_t>(std::clamp(scaled, 0.0, 255.0));
      const LassoFill mesh = lasso_fill(pts, area);
      if (!mesh.indices.empty()) painter.triangles(mesh.vertices, mesh.indices);
    }
    pts.push_back(pts.front());
    const bool invisible = stroke == Rgba8{0, 0, 0, 0};
    painter.polyline(pts, false, {invisible ? 0.0f : 1.5f, stroke});
  }
  if (bands.zoom_corner && pointer) {
    const Vec2f a = *bands.zoom_corner, b = *pointer;
    painter.rect({{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}}, Rgba8::clear(),
                 {1.0f, scheme.rubber_band});
  }
}

}  // namespace orvo::ui::viewport::paint
