#include <orvo/ui/viewport/cursor_tracking.hpp>

#include <orvo/ui/viewport/snap/grid_snap.hpp>

#include <cmath>
#include <numbers>

namespace orvo::ui::viewport {

namespace {

using kit::Vec2;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDeg = std::numbers::pi / 180.0;
constexpr std::size_t kMaxCandidates = 7;

double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
double length(Vec2 v) { return std::hypot(v.x, v.y); }

struct Candidate {
  Vec2 origin;
  double angle = 0.0;  // degrees
  Vec2 point;
};

}  // namespace

std::optional<ExtensionSnapHit> resolve_extension_snap(const paint::ExtensionState& sources, Vec2 p, double zoom) {
  if (!(zoom > 1e-12) || (sources.lines.empty() && sources.arcs.empty())) return std::nullopt;
  const double reach = 8.0 / zoom;
  std::optional<std::pair<double, ExtensionSnapHit>> line;
  for (const paint::ExtensionLineSource& s : sources.lines) {
    const Vec2 u{std::cos(s.angle * kDeg), std::sin(s.angle * kDeg)};
    const Vec2 v{p.x - s.point.x, p.y - s.point.y};
    const double t = dot(v, u), off = std::abs(cross(v, u));
    if (t <= 0.0 || off > reach || (line && off >= line->first)) continue;
    const Vec2 at{s.point.x + t * u.x, s.point.y + t * u.y};
    line = std::pair{off, ExtensionSnapHit{at, s.entity, paint::ExtensionLinePath{s.point, at}, std::nullopt}};
  }
  std::optional<std::pair<double, ExtensionSnapHit>> arc;
  for (const paint::ExtensionArcSource& s : sources.arcs) {
    const Vec2 v{p.x - s.centre.x, p.y - s.centre.y};
    const double d = length(v);
    if (d < 1e-9) continue;
    const double e = std::abs(d - s.radius);
    if (e > reach || (arc && e >= arc->first)) continue;
    const double phi = std::atan2(v.y, v.x);
    // The acquired end of an arc runs on counter-clockwise when it is the arc's end.
    const bool ccw = s.from_end;
    double off = std::fmod(ccw ? phi - s.angle : s.angle - phi, kTwoPi);
    if (off < 0) off += kTwoPi;
    if (!(off > 1e-6 && off < std::max(kTwoPi - s.sweep, 0.0) - 1e-6)) continue;
    const Vec2 at{s.centre.x + s.radius * std::cos(phi), s.centre.y + s.radius * std::sin(phi)};
    arc = std::pair{e, ExtensionSnapHit{at, s.entity, std::nullopt, paint::ExtensionArcPath{s.centre, s.radius, s.angle, phi, ccw}}};
  }
  if (line && (!arc || line->first <= arc->first)) return line->second;
  if (arc) return arc->second;
  return std::nullopt;
}

paint::TrackingResult resolve_tracking(std::span<const Vec2> acquired, Vec2 p, double zoom, const TrackingAngles& angles) {
  if (!(zoom > 1e-12)) return std::monostate{};
  const double reach = 8.0 / zoom;
  std::vector<Candidate> found;
  for (const Vec2 a : acquired) {
    if (found.size() >= kMaxCandidates) break;
    const Vec2 v{p.x - a.x, p.y - a.y};
    if (dot(v, v) < 1e-18) continue;
    const double alpha = std::atan2(v.y, v.x) / kDeg;
    double angle = 0.0;
    if (angles.polar) {
      const auto match = snap::polar_angle_match(alpha, angles.increment, angles.extra, 0.0, 180.0);
      if (!match) continue;
      angle = *match;
    } else {
      angle = std::round(alpha / 90.0) * 90.0;
    }
    double diff = std::fmod(std::abs(alpha - angle), 360.0);
    if (diff > 180.0) diff = 360.0 - diff;
    if (diff > 10.0) continue;
    const Vec2 u{std::cos(angle * kDeg), std::sin(angle * kDeg)};
    if (dot(v, u) < 0.0 || std::abs(cross(v, u)) > reach) continue;
    const double t = dot(v, u);
    found.push_back({a, angle, {a.x + t * u.x, a.y + t * u.y}});
  }
  std::optional<std::pair<double, paint::TrackingTwoPaths>> crossing;
  for (std::size_t i = 0; i < found.size(); ++i) {
    for (std::size_t j = i + 1; j < found.size(); ++j) {
      const Vec2 u1{std::cos(found[i].angle * kDeg), std::sin(found[i].angle * kDeg)};
      const Vec2 u2{std::cos(found[j].angle * kDeg), std::sin(found[j].angle * kDeg)};
      const double c = cross(u1, u2);
      if (std::abs(c) < 1e-9) continue;
      const Vec2 w{found[j].origin.x - found[i].origin.x, found[j].origin.y - found[i].origin.y};
      const double t = cross(w, u2) / c;
      const Vec2 x{found[i].origin.x + t * u1.x, found[i].origin.y + t * u1.y};
      const double d = length({x.x - p.x, x.y - p.y});
      if (d > reach || (crossing && d >= crossing->first)) continue;
      crossing = std::pair{d, paint::TrackingTwoPaths{found[i].angle, found[j].angle, found[i].origin, found[j].origin, x}};
    }
  }
  if (crossing) return crossing->second;
  if (found.empty()) return std::monostate{};
  const Candidate* best = &found.front();
  for (const Candidate& c : found) {
    if (length({c.point.x - p.x, c.point.y - p.y}) < length({best->point.x - p.x, best->point.y - p.y})) best = &c;
  }
  return paint::TrackingSinglePath{best->angle, best->origin, best->point};
}

std::optional<Vec2> tracked_point(const paint::TrackingResult& result) {
  if (const auto* one = std::get_if<paint::TrackingSinglePath>(&result)) return one->tracked;
  if (const auto* two = std::get_if<paint::TrackingTwoPaths>(&result)) return two->intersection;
  return std::nullopt;
}

}  // namespace orvo::ui::viewport
