#include <orvo/ui/app/renderers/screen_primitives.hpp>

#include <orvo/cad/hatch/hatch_paint.hpp>

#include <cmath>
#include <limits>
#include <numbers>
#include <span>
#include <vector>

namespace orvo::ui::app::renderers {

namespace {

namespace paint = core::paint;
using paint::Rgba8;

// Repetitions beyond this (a segment far longer than the pane at a fine pattern) are drawn solid.
constexpr double kMaxRepetitions = 20000.0;

bool finite_point(kit::Vec2f p) {
  constexpr float kMax = std::numeric_limits<float>::max();
  return std::abs(p.x) <= kMax && std::abs(p.y) <= kMax;
}

void solid_with_caps(paint::Painter& painter, kit::Vec2f p0, kit::Vec2f p1, Rgba8 line_colour, Rgba8 cap_colour, float width) {
  painter.line(p0, p1, paint::Stroke{width, line_colour});
  if (width > 1.5f) {
    painter.circle(p0, width * 0.5f, cap_colour, paint::Stroke{0.0f, Rgba8::clear()});
    painter.circle(p1, width * 0.5f, cap_colour, paint::Stroke{0.0f, Rgba8::clear()});
  }
}

}  // namespace

void paint_screen_segment(paint::Painter& painter, kit::Vec2f p0, kit::Vec2f p1, Rgba8 colour, float width,
                          const core::document::DashPattern* pattern, float zoom, float dash_scale) {
  if (!finite_point(p0) || !finite_point(p1)) return;
  double period = 0.0;
  if (pattern) {
    for (const auto& [len, down] : pattern->segments) period += std::abs(len);
  }
  const double dx = static_cast<double>(p1.x) - p0.x, dy = static_cast<double>(p1.y) - p0.y;
  const double l = std::hypot(dx, dy);
  if (!pattern || pattern->segments.empty() || !(period > 0.0) || l < 1.0) {
    solid_with_caps(painter, p0, p1, cad::hatch::subpixel_fade_color(p0, p1, colour), colour, width);
    return;
  }
  const double e = static_cast<double>(dash_scale) * period * static_cast<double>(zoom);
  const double n = std::ceil(l / e);
  if (!(e >= 4.0 && e <= 5000.0) || n > kMaxRepetitions) {
    solid_with_caps(painter, p0, p1, colour, colour, width);
    return;
  }
  const double k = l / n / period, dot_step = std::min(l / n * 0.1, 2.0);
  const kit::Vec2 u{dx / l, dy / l};
  const auto at = [&](double s) {
    return kit::Vec2f{static_cast<float>(p0.x + u.x * s), static_cast<float>(p0.y + u.y * s)};
  };
  const paint::Stroke stroke{width, colour};
  double s = 0.0;
  for (double rep = 0; rep < n && s < l; ++rep) {
    for (const auto& [len, down] : pattern->segments) {
      if (s >= l) break;
      const double length = std::abs(len);
      if (length > 0.0) {
        if (down) painter.line(at(s), at(std::min(s + length * k, l)), stroke);
        s += length * k;
      } else if (down) {
        painter.circle(at(s), std::max(width, 1.5f), colour, paint::Stroke{0.0f, Rgba8::clear()});
        s += dot_step;
      }
    }
  }
}

void paint_screen_circle(paint::Painter& painter, kit::Vec2f c, float r, Rgba8 colour, float width,
                         const core::document::DashPattern* pattern, float zoom, float dash_scale) {
  const int count = r <= 4.0f ? 8 : r <= 16.0f ? 16 : r <= 64.0f ? 32 : 48;
  std::vector<kit::Vec2f> pts;
  pts.reserve(static_cast<std::size_t>(count) + 1);
  for (int i = 0; i <= count; ++i) {
    const float a = static_cast<float>(i) / static_cast<float>(count) * 2.0f * std::numbers::pi_v<float>;
    pts.push_back(i == count ? pts.front() : kit::Vec2f{c.x + r * std::cos(a), c.y - r * std::sin(a)});
  }
  if (!pattern || pattern->segments.empty()) {
    const Rgba8 stroke_colour = width > 0.0f ? colour : Rgba8::clear();
    const float w = stroke_colour == Rgba8::clear() ? 0.0f : width;
    // Closed without repeating the first point: a zero-length last edge would spike the joint.
    painter.path(std::span<const kit::Vec2f>(pts).first(pts.size() - 1), true, Rgba8::clear(), paint::Stroke{w, stroke_colour});
    return;
  }
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    paint_screen_segment(painter, pts[i], pts[i + 1], colour, width, pattern, zoom, dash_scale);
  }
}

}  // namespace orvo::ui::app::renderers
