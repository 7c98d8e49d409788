#include <orvo/ui/viewport/paint/grid_painter.hpp>

#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

namespace {

float cross(Vec2f a, Vec2f b) { return a.x * b.y - a.y * b.x; }

bool usable(float s) { return s > 0.0f && std::isnormal(s); }

bool plan_view(const core::document::ViewState& v) {
  return v.azimuth == -std::numbers::pi / 2 && v.elevation == std::numbers::pi / 2;
}

// Liang-Barsky clip of the infinite line p + t d to the rectangle; none when it misses.
std::optional<std::array<Vec2f, 2>> clip_line(Vec2f p, Vec2f d, RectF r) {
  double t0 = -1e30, t1 = 1e30;
  const double px[2] = {p.x, p.y}, dx[2] = {d.x, d.y};
  const double lo[2] = {r.min.x, r.min.y}, hi[2] = {r.max.x, r.max.y};
  for (int axis = 0; axis < 2; ++axis) {
    if (std::abs(dx[axis]) < 1e-12) {
      if (px[axis] < lo[axis] || px[axis] > hi[axis]) return std::nullopt;
      continue;
    }
    double a = (lo[axis] - px[axis]) / dx[axis], b = (hi[axis] - px[axis]) / dx[axis];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  if (t0 > t1) return std::nullopt;
  const auto at = [&](double t) {
    return Vec2f{static_cast<float>(p.x + t * d.x), static_cast<float>(p.y + t * d.y)};
  };
  return std::array<Vec2f, 2>{at(t0), at(t1)};
}

Vec2f screen_of(const GridRequest& req, double x, double y) {
  return world_to_screen_f32(*req.view, static_cast<float>(x), static_cast<float>(y), req.centre);
}

Vec2f direction(double angle) { return {static_cast<float>(std::cos(angle)), static_cast<float>(-std::sin(angle))}; }

// Axis-aligned lines on half-point positions, starting at the origin's phase.
void aligned_family(core::paint::Painter& painter, RectF clip, float origin, float spacing, bool vertical, Rgba8 c) {
  const float lo = vertical ? clip.min.x : clip.min.y;
  const float size = vertical ? clip.max.x - clip.min.x : clip.max.y - clip.min.y;
  float t = std::fmod(origin - lo, spacing);
  if (t < 0.0f) t += spacing;
  for (; t < size; t += spacing) {
    const float at = std::floor(lo + t) + 0.5f;
    if (vertical) {
      painter.line({at, clip.min.y}, {at, clip.max.y}, {1.0f, c});
    } else {
      painter.line({clip.min.x, at}, {clip.max.x, at}, {1.0f, c});
    }
  }
}

}  // namespace

float adapt_grid_spacing(float s, float n, bool adaptive, bool subdivide) {
  if (!adaptive || !usable(s)) return s;
  while (s < 50.0f) s *= n;
  if (subdivide) {
    while (s > 250.0f) s /= n;
  }
  return s;
}

void draw_parallel_lines(core::paint::Painter& painter, RectF clip, Vec2f origin, Vec2f first, Vec2f second,
                         float spacing, Rgba8 colour) {
  const float denom = spacing * cross(first, second);
  if (!(std::abs(denom) >= 3.0f) || !std::isfinite(denom)) return;
  const Vec2f corners[4] = {clip.min, {clip.max.x, clip.min.y}, clip.max, {clip.min.x, clip.max.y}};
  float lo = std::numeric_limits<float>::infinity(), hi = -lo;
  for (const Vec2f c : corners) {
    const float v = cross(first, {c.x - origin.x, c.y - origin.y}) / denom;
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  const double k0 = std::floor(lo), k1 = std::ceil(hi);
  if (!(k1 - k0 <= 4000.0)) return;
  for (double k = k0; k <= k1; k += 1.0) {
    const Vec2f p{origin.x + static_cast<float>(k) * spacing * second.x,
                  origin.y + static_cast<float>(k) * spacing * second.y};
    if (const auto seg = clip_line(p, first, clip)) painter.line((*seg)[0], (*seg)[1], {0.5f, colour});
  }
}

void draw_grid(core::paint::Painter& painter, RectF& clip, const GridRequest& req) {
  if (!req.view || !plan_view(*req.view)) return;
  const core::document::ViewState& view = *req.view;
  if (req.limits) {
    const auto& l = *req.limits;
    if (l[2] > l[0] && l[3] > l[1]) {
      const Vec2f a = screen_of(req, l[0], l[1]), b = screen_of(req, l[2], l[3]);
      clip.min = {std::max(clip.min.x, std::min(a.x, b.x)), std::max(clip.min.y, std::min(a.y, b.y))};
      clip.max = {std::min(clip.max.x, std::max(a.x, b.x)), std::min(clip.max.y, std::max(a.y, b.y))};
      if (!(clip.max.x > clip.min.x) || !(clip.max.y > clip.min.y)) return;
    }
  }
  const GridSettings& g = req.settings;
  const float n = static_cast<float>(std::max<std::uint32_t>(g.major_every, 2));
  const bool adaptive = req.adaptive_override <= 1 ? req.adaptive_override == 1 : g.adaptive;
  const bool subdivide = req.adaptive_override <= 1 ? req.subdivision_override == 1 : g.allow_subdivision;
  const ColourScheme scheme = ColourScheme::for_background(g.dark_background);
  const Rgba8 minor = req.colours ? req.colours->first : scheme.grid_minor;
  const Rgba8 major = req.colours ? req.colours->second : scheme.grid_major;
  const double twist = view.twist;
  const float y_spacing = g.spacing_y > 1e-9f ? g.spacing_y : g.spacing_x;

  if (g.isometric) {
    const Vec2f origin = screen_of(req, 0, 0);
    const Vec2f a = direction(std::numbers::pi / 6 + twist), b = direction(5 * std::numbers::pi / 6 + twist);
    float s = (g.iso_spacing > 1e-9f ? g.iso_spacing : g.spacing_x) * view.zoom;
    if (!usable(s)) return;
    s = adapt_grid_spacing(s, n, adaptive, subdivide);
    if (s < 3.0f) return;
    if (s / n > 3.0f) {
      draw_parallel_lines(painter, clip, origin, a, b, s / n, minor);
      draw_parallel_lines(painter, clip, origin, b, a, s / n, minor);
    }
    draw_parallel_lines(painter, clip, origin, a, b, s, major);
    draw_parallel_lines(painter, clip, origin, b, a, s, major);
    return;
  }

  Vec2f origin = screen_of(req, 0, 0);
  if (req.ucs) {
    const GridUcs& u = *req.ucs;
    const auto differs = [](kit::Vec3 p, kit::Vec3 q) {
      return std::abs(p.x - q.x) >= 1e-10 || std::abs(p.y - q.y) >= 1e-10 || std::abs(p.z - q.z) >= 1e-10;
    };
    if (differs(u.origin, {0, 0, 0}) || differs(u.x_axis, {1, 0, 0}) || differs(u.y_axis, {0, 1, 0})) {
      origin = screen_of(req, u.origin.x, u.origin.y);
      const double ax = std::atan2(u.x_axis.y, u.x_axis.x), ay = std::atan2(u.y_axis.y, u.y_axis.x);
      if (std::abs(ax) > 1e-9 || std::abs(ay - std::numbers::pi / 2) > 1e-9) {
        const Vec2f x_dir = direction(ax + twist), y_dir = direction(ay + twist);
        float sx = g.spacing_x * view.zoom, sy = y_spacing * view.zoom;
        if (!usable(sx) || !usable(sy)) return;
        sx = adapt_grid_spacing(sx, n, adaptive, subdivide);
        sy = adapt_grid_spacing(sy, n, adaptive, subdivide);
        if (sx / n > 3.0f) draw_parallel_lines(painter, clip, origin, y_dir, x_dir, sx / n, minor);
        if (sy / n > 3.0f) draw_parallel_lines(painter, clip, origin, x_dir, y_dir, sy / n, minor);
        draw_parallel_lines(painter, clip, origin, y_dir, x_dir, sx, major);
        draw_parallel_lines(painter, clip, origin, x_dir, y_dir, sy, major);
        return;
      }
    }
  }
  float mx_major = g.spacing_x * n * view.zoom, my_major = y_spacing * n * view.zoom;
  if (!usable(mx_major) || !usable(my_major)) return;
  mx_major = adapt_grid_spacing(mx_major, n, adaptive, subdivide);
  my_major = adapt_grid_spacing(my_major, n, adaptive, subdivide);
  const float mx = mx_major / n, my = my_major / n;
  if (mx < 1.0f || my < 1.0f) return;
  aligned_family(painter, clip, origin.x, mx, /*vertical=*/true, minor);
  aligned_family(painter, clip, origin.y, my, /*vertical=*/false, minor);
  if (mx_major >= 3.0f) aligned_family(painter, clip, origin.x, mx_major, /*vertical=*/true, major);
  if (my_major >= 3.0f) aligned_family(painter, clip, origin.y, my_major, /*vertical=*/false, major);
}

}  // namespace orvo::ui::viewport::paint
