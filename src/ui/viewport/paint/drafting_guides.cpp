#include <orvo/ui/viewport/paint/drafting_guides.hpp>

#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::ui::viewport::paint {

using core::paint::Anchor;
using core::paint::RectF;
using core::paint::Rgba8;
using core::paint::Stroke;
using input::ViewportMode;
using kit::Vec2;
using kit::Vec2f;

namespace {

constexpr Rgba8 kOrthoGuide{120, 200, 255, 70};

Vec2f along(Vec2f a, Vec2f u, float t) { return {a.x + u.x * t, a.y + u.y * t}; }

// The part [t0, t1] of the ray s + t u (t >= 0) inside `r`; none when it misses.
std::optional<std::pair<float, float>> clip_ray(RectF r, Vec2f s, Vec2f u) {
  float t0 = 0.0f, t1 = std::numeric_limits<float>::infinity();
  const auto slab = [&](float p, float d, float lo, float hi) {
    if (std::abs(d) < 1e-9f) return p >= lo && p <= hi;
    float a = (lo - p) / d, b = (hi - p) / d;
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
    return true;
  };
  if (!slab(s.x, u.x, r.min.x, r.max.x) || !slab(s.y, u.y, r.min.y, r.max.y)) return std::nullopt;
  if (!(t1 > t0)) return std::nullopt;
  return std::pair{t0, t1};
}

}  // namespace

bool takes_ortho_guides(ViewportMode mode) {
  switch (mode) {
    case ViewportMode::DrawLine:
    case ViewportMode::DrawPolyline:
    case ViewportMode::DrawCircle:
    case ViewportMode::DrawArc:
    case ViewportMode::DrawRectangle:
    case ViewportMode::DrawEllipse:
    case ViewportMode::DrawPolygon:
    case ViewportMode::DrawDonut:
    case ViewportMode::DrawWipeout: return true;
    default: return false;
  }
}

void draw_dashed_segment(core::paint::Painter& painter, Vec2f a, Vec2f b, Rgba8 colour) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (len < 0.01f) return;
  const Vec2f u{dx / len, dy / len};
  for (float t = 0.0f; t < len; t += 13.0f) painter.line(along(a, u, t), along(a, u, std::min(t + 8.0f, len)), {1.0f, colour});
}

void draw_drafting_guides(core::paint::Painter& painter, const DraftingGuides& g, const core::document::ViewState& view,
                          RectF pane, std::optional<Vec2f> pointer, std::optional<Vec2> pointer_world,
                          const ColourScheme& scheme) {
  const Vec2f centre{(pane.min.x + pane.max.x) * 0.5f, (pane.min.y + pane.max.y) * 0.5f};
  const auto screen = [&](Vec2 w) { return project_narrowed(view, w, centre); };

  if (g.band && pointer && pointer_world) {
    const Vec2 b = g.band->base;
    const Vec2 c{static_cast<double>(static_cast<float>(pointer_world->x)),
                 static_cast<double>(static_cast<float>(pointer_world->y))};
    const Vec2f sb = screen(b), sc = screen(c);
    if (g.band->mode == BandLabel::Rectangle) {
      const Vec2f corner1 = screen({c.x, b.y}), corner2 = screen({b.x, c.y});
      draw_dashed_segment(painter, sb, corner1, scheme.point_band);
      draw_dashed_segment(painter, corner1, sc, scheme.point_band);
      draw_dashed_segment(painter, sc, corner2, scheme.point_band);
      draw_dashed_segment(painter, corner2, sb, scheme.point_band);
    } else {
      draw_dashed_segment(painter, sb, sc, scheme.point_band);
    }
    std::string label;
    if (g.band->mode == BandLabel::Distance) {
      label = fmt::format("{:.4f}", std::hypot(c.x - b.x, c.y - b.y));
    } else if (g.band->mode == BandLabel::Angle) {
      double deg = std::atan2(c.y - b.y, c.x - b.x) * 180.0 / std::numbers::pi;
      if (deg < 0.0) deg += 360.0;
      label = fmt::format("{:.2f}\u00b0", deg);
    }
    if (!label.empty()) {
      painter.text({sc.x + 12.0f, sc.y - 12.0f}, Anchor::BottomLeft, label, {"", 13.0f, 0.0f}, scheme.point_band);
    }
  }

  if (g.ortho && g.last_point) {
    const Vec2f p = screen(*g.last_point);
    draw_dashed_segment(painter, p, {p.x + 4000.0f, p.y}, kOrthoGuide);
    draw_dashed_segment(painter, p, {p.x - 4000.0f, p.y}, kOrthoGuide);
    draw_dashed_segment(painter, p, {p.x, p.y + 4000.0f}, kOrthoGuide);
    draw_dashed_segment(painter, p, {p.x, p.y - 4000.0f}, kOrthoGuide);
  }

  if (g.polar_angle && g.last_point) {
    const double a = *g.polar_angle * 0.017453292519943295;
    const double step = 1.0 / std::max(static_cast<double>(view.zoom), 1e-6);
    const Vec2f s0 = screen(*g.last_point);
    const Vec2f s1 = screen({g.last_point->x + std::cos(a) * step, g.last_point->y + std::sin(a) * step});
    const float dx = s1.x - s0.x, dy = s1.y - s0.y;
    const float n = std::sqrt(dx * dx + dy * dy);
    if (n > 1e-6f && g.show_polar_vector) {
      const Vec2f u{dx / n, dy / n};
      if (const auto span = clip_ray(pane, s0, u)) {
        for (float t = span->first; t < span->second;) {
          const float end = std::min(t + 4.0f, span->second);
          painter.line(along(s0, u, t), along(s0, u, end), Stroke{1.0f, scheme.polar_ray});
          t = end + 4.0f;
        }
      }
    }
    if (g.show_autotrack_tooltip && pointer) {
      const double deg = *g.polar_angle;
      const std::string text = std::abs(deg - std::round(deg)) <= 1e-6 ? fmt::format("{:.0f}\u00b0", std::round(deg))
                                                                         : fmt::format("{:.1f}\u00b0", deg);
      painter.text({pointer->x + 15.0f, pointer->y - 15.0f}, Anchor::BottomLeft, text, {"", 11.0f, 0.0f},
                   scheme.tracking_text);
    }
  }
}

}  // namespace orvo::ui::viewport::paint
