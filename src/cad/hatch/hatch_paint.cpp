#include <orvo/cad/hatch/hatch_paint.hpp>

#include <hovik/tess/face_tess.hpp>

#include <kit/env.hpp>
#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace orvo::cad::hatch {

namespace {

constexpr float kLineWidth = 0.5f;

core::paint::MeshVertex vertex(kit::Vec2f pos, Rgba8 c) { return {pos, c}; }

}  // namespace

void paint_ring_fill(Painter& painter, WorldToScreen to_screen, std::span<const Point2> ring, Rgba8 color) {
  if (ring.size() < 3) return;
  std::vector<Point2> world(ring.begin(), ring.end());
  double s = 0.0;
  for (std::size_t i = 0; i < world.size(); ++i) {
    const Point2 a = world[i], b = world[(i + 1) % world.size()];
    s += (b.x - a.x) * (b.y + a.y);
  }
  if (s > 0) std::reverse(world.begin(), world.end());
  const auto tris = hovik::tess::ear_clip_polygon(world);
  if (tris.empty()) return;
  color.a = 255;
  std::vector<core::paint::MeshVertex> verts;
  verts.reserve(world.size());
  for (const Point2 p : world) verts.push_back(vertex(to_screen(p), color));
  std::vector<std::uint32_t> idx;
  idx.reserve(tris.size() * 3);
  for (const auto& t : tris) idx.insert(idx.end(), t.begin(), t.end());
  painter.triangles(verts, idx);
}

void paint_region_fill(Painter& painter, WorldToScreen to_screen, std::span<const Point2> outer,
                       std::span<const std::vector<Point2>> holes, kit::FunctionRef<Rgba8(Point2)> color_at) {
  if (outer.size() < 3) return;
  const auto tris = hovik::tess::ear_clip_with_holes(outer, holes);
  if (tris.empty()) return;
  std::vector<core::paint::MeshVertex> verts;
  const auto add = [&](Point2 p) { verts.push_back(vertex(to_screen(p), color_at(p))); };
  for (const Point2 p : outer) add(p);
  for (const auto& h : holes) {
    for (const Point2 p : h) add(p);
  }
  std::vector<std::uint32_t> idx;
  idx.reserve(tris.size() * 3);
  for (const auto& t : tris) {
    if (t[0] < verts.size() && t[1] < verts.size() && t[2] < verts.size()) idx.insert(idx.end(), t.begin(), t.end());
  }
  painter.triangles(verts, idx);
}

Rgba8 LinearGradient::at(Point2 p) const {
  const Point2 dir{std::cos(angle), std::sin(angle)};
  // The box's extent along the direction: the projections of its corners.
  double lo_t = std::numeric_limits<double>::infinity(), hi_t = -lo_t;
  for (const Point2 c : {lo, hi, Point2{lo.x, hi.y}, Point2{hi.x, lo.y}}) {
    lo_t = std::fmin(lo_t, dir.dot(c)), hi_t = std::fmax(hi_t, dir.dot(c));
  }
  const double span = hi_t - lo_t;
  const double f = span > 0 ? std::clamp((dir.dot(p) - lo_t) / span, 0.0, 1.0) : 0.0;
  const auto mix = [&](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (static_cast<double>(b) - a) * f));
  };
  return {mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b), mix(from.a, to.a)};
}

void paint_dashed_line(Painter& painter, WorldToScreen to_screen, Point2 p0, Point2 p1, std::span<const double> dashes,
                       Rgba8 color) {
  const double length = p0.distance(p1);
  const auto segment = [&](Point2 a, Point2 b) {
    const kit::Vec2f sa = to_screen(a), sb = to_screen(b);
    painter.line(sa, sb, core::paint::Stroke{kLineWidth, subpixel_fade_color(sa, sb, color)});
  };
  if (length < 1e-10 || dashes.empty()) {
    segment(p0, p1);
    return;
  }
  const Point2 d = (p1 - p0) / length;
  double h = 0.0;
  const std::size_t max_steps = dashes.size() * 10'000 + 1;
  for (std::size_t step = 0; step < max_steps && h < length; ++step) {
    const double v = dashes[step % dashes.size()];
    if (v > 0) {
      const double next = std::min(h + v, length);
      segment(p0 + d * h, p0 + d * next);
      h = next;
    } else if (v < 0) {
      h += std::min(-v, length - h);
    } else {
      painter.circle(to_screen(p0 + d * h), kLineWidth, color, core::paint::Stroke{0.0f, Rgba8::clear()});
    }
  }
}

Rgba8 subpixel_fade_color_with(kit::Vec2f p0, kit::Vec2f p1, Rgba8 color, bool enabled, float floor) {
  if (!enabled) return color;
  const float dx = p1.x - p0.x, dy = p1.y - p0.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (!(len < 1.0f)) return color;
  const float factor = std::max(len, floor);
  const double a = std::round(static_cast<double>(color.a) * static_cast<double>(factor));
  color.a = static_cast<std::uint8_t>(std::clamp(a, 1.0, 255.0));
  return color;
}

float parse_subpixel_fade_floor(const std::optional<std::string>& text) {
  constexpr float kDefault = 0.25f;
  if (!text) return kDefault;
  const auto v = kit::parse_f64(*text);
  if (!v || std::isnan(*v)) return kDefault;
  return std::clamp(static_cast<float>(*v), 0.0f, 1.0f);
}

bool subpixel_fade_enabled() { return kit::env::cached_is_exactly("ORVO_SUBPIXEL_FADE", "1"); }

float subpixel_fade_floor() {
  static std::once_flag once;
  static float floor = 0.25f;
  std::call_once(once, [] { floor = parse_subpixel_fade_floor(kit::env::get("ORVO_SUBPIXEL_FADE_FLOOR")); });
  return floor;
}

Rgba8 subpixel_fade_color(kit::Vec2f p0, kit::Vec2f p1, Rgba8 color) {
  if (!subpixel_fade_enabled()) return color;
  return subpixel_fade_color_with(p0, p1, color, true, subpixel_fade_floor());
}

void paint_pattern_segments(Painter& painter, WorldToScreen to_screen, std::span<const Segment2> segments, Rgba8 color) {
  const bool fade = subpixel_fade_enabled();
  const float floor = fade ? subpixel_fade_floor() : 1.0f;
  for (const Segment2& s : segments) {
    const kit::Vec2f a = to_screen(s.first), b = to_screen(s.second);
    if (s.first == s.second) {
      painter.circle(a, kLineWidth, color, core::paint::Stroke{0.0f, Rgba8::clear()});
      continue;
    }
    painter.line(a, b, core::paint::Stroke{kLineWidth, subpixel_fade_color_with(a, b, color, fade, floor)});
  }
}

}  // namespace orvo::cad::hatch
