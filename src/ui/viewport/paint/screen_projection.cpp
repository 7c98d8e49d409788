#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

using kit::Vec2;
using kit::Vec2f;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

bool plan_view(const core::document::ViewState& v) {
  return v.azimuth == -std::numbers::pi / 2 && v.elevation == std::numbers::pi / 2;
}

}  // namespace

bool is_plan_view(const core::document::ViewState& view) { return plan_view(view); }

Vec2f projected_axis(const core::document::ViewState& v, int axis) {
  const auto pick = [axis](const kit::Vec3& w) { return axis == 0 ? w.x : axis == 1 ? w.y : w.z; };
  const double r = pick(v.right), u = pick(v.up);
  if (v.twist == 0.0f) return {static_cast<float>(r), static_cast<float>(-u)};
  const double c = std::cos(static_cast<double>(v.twist)), s = std::sin(static_cast<double>(v.twist));
  return {static_cast<float>(r * c - u * s), static_cast<float>(-(r * s + u * c))};
}

Vec2f world_to_screen_f32(const core::document::ViewState& v, float x, float y, Vec2f origin) {
  const double dx = static_cast<double>(x) - v.center.x, dy = static_cast<double>(y) - v.center.y;
  // A NaN twist counts as a twist, so its NaN reaches the result instead of being hidden.
  const bool twisted = !(v.twist == 0.0f);
  const double c = twisted ? std::cos(static_cast<double>(v.twist)) : 1.0;
  const double s = twisted ? std::sin(static_cast<double>(v.twist)) : 0.0;
  double sx = dx, sy = dy;
  if (plan_view(v)) {
    if (twisted) {
      sx = dx * c - dy * s;
      sy = dy * c + dx * s;
    }
  } else {
    const double dz = -v.plane_height;
    kit::Vec3 right = v.right, up = v.up;
    if (twisted) {
      right = v.right * c - v.up * s;
      up = v.right * s + v.up * c;
    }
    sx = right.x * dx + right.y * dy + right.z * dz;
    sy = up.x * dx + up.y * dy + up.z * dz;
  }
  const double z = static_cast<double>(v.zoom);
  return {static_cast<float>(static_cast<double>(origin.x) + sx * z),
          static_cast<float>(static_cast<double>(origin.y) - sy * z)};
}

Vec2f project_narrowed(const core::document::ViewState& view, Vec2 world, Vec2f origin) {
  return world_to_screen_f32(view, static_cast<float>(world.x), static_cast<float>(world.y), origin);
}

std::optional<BulgeArc> bulge_arc(Vec2 p1, Vec2 p2, double b) {
  const double h = std::hypot(p2.x - p1.x, p2.y - p1.y);
  if (std::abs(b) < 1e-10 || h < 1e-10) return std::nullopt;
  const double s = std::abs(b) * h / 2.0;
  const double r = ((h / 2.0) * (h / 2.0) + s * s) / (2.0 * s);
  const double alpha = std::atan2(p2.y - p1.y, p2.x - p1.x);
  const double beta = b > 0.0 ? alpha + std::numbers::pi / 2 : alpha - std::numbers::pi / 2;
  const Vec2 centre = (p1 + p2) * 0.5 + Vec2{std::cos(beta), std::sin(beta)} * (r - s);
  return BulgeArc{centre, r, std::atan2(p1.y - centre.y, p1.x - centre.x), 4.0 * std::atan(b)};
}

std::vector<Vec2> arc_points(Vec2 centre, double radius, double start, double end, std::uint32_t n) {
  std::vector<Vec2> out;
  double f = end - start;
  if (std::abs(f) < 1e-10 || n == 0) return out;
  while (f > kTwoPi) f -= kTwoPi;
  while (f < -kTwoPi) f += kTwoPi;
  out.reserve(n + 1);
  for (std::uint32_t k = 0; k <= n; ++k) {
    const double a = start + f * static_cast<double>(k) / static_cast<double>(n);
    out.push_back(centre + Vec2{radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}

void draw_bulge_segment(core::paint::Painter& painter, kit::FunctionRef<Vec2f(Vec2)> project, Vec2 p1, Vec2 p2,
                        double bulge, core::paint::Stroke stroke) {
  const std::optional<BulgeArc> arc = bulge_arc(p1, p2, bulge);
  if (!arc) {
    painter.line(project(p1), project(p2), stroke);
    return;
  }
  if (!(arc->radius > 0.0)) return;
  const Vec2f c = project(arc->centre), e = project(arc->centre + Vec2{arc->radius, 0});
  const double pixels = std::hypot(static_cast<double>(e.x - c.x), static_cast<double>(e.y - c.y));
  const double per_turn = std::min(256.0, std::max(16.0, pixels / 2.0));
  const auto n = static_cast<std::uint32_t>(
      std::max(8.0, std::trunc(per_turn * std::abs(arc->sweep) / kTwoPi)));
  const std::vector<Vec2> pts = arc_points(arc->centre, arc->radius, arc->start, arc->start + arc->sweep, n);
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) painter.line(project(pts[i]), project(pts[i + 1]), stroke);
}

}  // namespace orvo::ui::viewport::paint
