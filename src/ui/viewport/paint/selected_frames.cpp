#include <orvo/ui/viewport/paint/selected_frames.hpp>

#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

void draw_frame_shapes(core::paint::Painter& painter, std::span<const FrameShape> frames,
                       const core::document::ViewState& view, kit::Vec2f centre) {
  for (const FrameShape& f : frames) {
    const double c = std::cos(f.rotation), s = std::sin(f.rotation);
    const auto at = [&](double u, double v) {
      return project_narrowed(view, {f.centre.x + u * c - v * s, f.centre.y + u * s + v * c}, centre);
    };
    const auto segment = [&](kit::Vec2f a, kit::Vec2f b) { painter.line(a, b, kFrameOutline); };
    if (f.kind <= 1) {
      const kit::Vec2f p0 = at(-f.half_a, -f.half_b), p1 = at(f.half_a, -f.half_b), p2 = at(f.half_a, f.half_b),
                       p3 = at(-f.half_a, f.half_b);
      segment(p0, p1);
      segment(p1, p2);
      segment(p2, p3);
      segment(p3, p0);
      continue;
    }
    for (int k = 0; k < 32; ++k) {
      const double t0 = k * (1.0 / 32.0) * 2.0 * std::numbers::pi, t1 = (k + 1) * (1.0 / 32.0) * 2.0 * std::numbers::pi;
      segment(at(f.half_a * std::cos(t0), f.half_a * std::sin(t0)), at(f.half_a * std::cos(t1), f.half_a * std::sin(t1)));
    }
  }
}

}  // namespace orvo::ui::viewport::paint
