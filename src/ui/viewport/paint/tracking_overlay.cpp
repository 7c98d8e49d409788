#include <orvo/ui/viewport/paint/tracking_overlay.hpp>

#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <kit/overloaded.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::ui::viewport::paint {

using core::paint::Anchor;
using core::paint::RectF;
using core::paint::Stroke;
using kit::Vec2;
using kit::Vec2f;

namespace {

bool same_point(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6; }

Vec2f centre_of(RectF r) { return {(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f}; }

void plus_marker(core::paint::Painter& painter, Vec2f p, float arm, Rgba8 colour) {
  painter.line({p.x - arm, p.y}, {p.x + arm, p.y}, {1.0f, colour});
  painter.line({p.x, p.y - arm}, {p.x, p.y + arm}, {1.0f, colour});
}

}  // namespace

void update_tracking(TrackingState& s, bool enabled, std::optional<Vec2> snap, bool armed, std::size_t picked) {
  if (!enabled) {
    s = TrackingState{};
    s.picked = picked;
    return;
  }
  if (picked != s.picked) {
    // A collected point used the acquired ones up.
    s.points.clear();
    s.picked = picked;
  }
  if (!snap) {
    s.dwell_frames = 0;
    s.dwell_point.reset();
    return;
  }
  if (s.dwell_point && same_point(*snap, *s.dwell_point)) {
    ++s.dwell_frames;
  } else {
    s.dwell_frames = 0;
    s.dwell_point = *snap;
  }
  if (!armed || s.dwell_frames != kTrackingDwellFrames) return;
  const auto held = std::find_if(s.points.begin(), s.points.end(), [&](Vec2 q) { return same_point(q, *snap); });
  if (held != s.points.end()) {
    s.points.erase(held);
  } else if (s.points.size() < kMaxTrackingPoints) {
    s.points.push_back(*snap);
  }
}

void draw_tracking_line(core::paint::Painter& painter, const core::document::ViewState& view, RectF pane, Vec2 base,
                        double angle, Stroke stroke) {
  const Vec2f centre = centre_of(pane);
  const Vec2f p0 = project_narrowed(view, base, centre);
  const double step = 1.0 / std::max(static_cast<double>(view.zoom), 1e-6);
  const double a = angle * 0.017453292519943295;
  const Vec2f p1 = project_narrowed(view, {base.x + step * std::cos(a), base.y + step * std::sin(a)}, centre);
  const float dx = p1.x - p0.x, dy = p1.y - p0.y;
  const float len = std::hypot(dx, dy);
  if (len < 1e-6f) return;
  const Vec2f u{dx / len, dy / len};
  float tmin = -std::numeric_limits<float>::infinity(), tmax = std::numeric_limits<float>::infinity();
  const auto slab = [&](float p, float d, float lo, float hi) {
    if (std::abs(d) < 1e-9f) return p >= lo && p <= hi;
    const float t1 = (lo - p) / d, t2 = (hi - p) / d;
    tmin = std::max(tmin, std::min(t1, t2));
    tmax = std::min(tmax, std::max(t1, t2));
    return true;
  };
  if (!slab(p0.x, u.x, pane.min.x, pane.max.x) || !slab(p0.y, u.y, pane.min.y, pane.max.y)) return;
  if (!(tmax > tmin) || !std::isfinite(tmin) || !std::isfinite(tmax)) return;
  for (float t = tmin; tmax > t; t += 8.0f) {
    const float end = std::min(t + 4.0f, tmax);
    painter.line({p0.x + u.x * t, p0.y + u.y * t}, {p0.x + u.x * end, p0.y + u.y * end}, stroke);
  }
}

void draw_tracking_overlay(core::paint::Painter& painter, const TrackingOverlay& o, const core::document::ViewState& view,
                           RectF pane, std::optional<Vec2f> pointer, const ColourScheme& scheme) {
  const Vec2f centre = centre_of(pane);
  for (const Vec2& p : o.points) plus_marker(painter, project_narrowed(view, p, centre), 3.0f, scheme.tracking);
  if (o.snap && std::none_of(o.points.begin(), o.points.end(), [&](Vec2 q) { return same_point(q, *o.snap); })) {
    plus_marker(painter, project_narrowed(view, *o.snap, centre), 3.0f, scheme.tracking);
  }
  const Stroke line{1.0f, scheme.tracking};
  std::visit(kit::overloaded{
                 [](std::monostate) {},
                 [&](const TrackingTwoPaths& t) {
                   if (o.show_fullscreen_vector) {
                     draw_tracking_line(painter, view, pane, t.base1, t.angle1, line);
                     draw_tracking_line(painter, view, pane, t.base2, t.angle2, line);
                   }
                   const Vec2f x = project_narrowed(view, t.intersection, centre);
                   painter.line({x.x - 4, x.y - 4}, {x.x + 4, x.y + 4}, {1.5f, scheme.tracking});
                   painter.line({x.x - 4, x.y + 4}, {x.x + 4, x.y - 4}, {1.5f, scheme.tracking});
                 },
                 [&](const TrackingSinglePath& t) {
                   if (o.show_fullscreen_vector) draw_tracking_line(painter, view, pane, t.base, t.angle, line);
                   if (!o.show_autotrack_tooltip || !pointer) return;
                   const double distance = std::hypot(t.tracked.x - t.base.x, t.tracked.y - t.base.y);
                   const std::string angle = std::abs(t.angle - std::round(t.angle)) < 1e-6
                                                 ? fmt::format("{}", std::round(t.angle))
                                                 : fmt::format("{:.1f}", t.angle);
                   painter.text({pointer->x + 15.0f, pointer->y + 18.0f}, Anchor::TopLeft,
                                fmt::format("{:.4f} < {}\u00b0", distance, angle), {"", 11.0f, 0.0f},
                                scheme.tracking_text);
                 },
             },
             o.result);
}

}  // namespace orvo::ui::viewport::paint
