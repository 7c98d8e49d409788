#include <orvo/cad/entities/region.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <hovik/tess/face_tess.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr double kSame = 1e-12;
constexpr double kMinArea = 1e-12;

double signed_area(const std::vector<Point2>& pts) { return polygon_area_centroid(pts).first; }

double distance_to_edge(Point2 p, Point2 a, Point2 b) {
  const Point2 e = b - a;
  const double len2 = e.dot(e);
  if (len2 == 0.0) return p.distance(a);
  const double t = std::clamp((p - a).dot(e) / len2, 0.0, 1.0);
  return (a + e * t).distance(p);
}

bool near_loop(const std::vector<Point2>& loop, Point2 p, double t) {
  for (std::size_t i = 0; i < loop.size(); ++i) {
    if (distance_to_edge(p, loop[i], loop[(i + 1) % loop.size()]) <= t) return true;
  }
  return false;
}

bool inside_even_odd(const std::vector<Point2>& loop, Point2 p) {
  bool inside = false;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const Point2 a = loop[i], b = loop[(i + 1) % loop.size()];
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x > p.x) inside = !inside;
    }
  }
  return inside;
}

std::vector<Point2> cleaned(const std::vector<Point2>& points) {
  std::vector<Point2> kept;
  kept.reserve(points.size());
  const auto same = [](Point2 a, Point2 b) { return std::abs(a.x - b.x) <= kSame && std::abs(a.y - b.y) <= kSame; };
  for (const Point2 p : points) {
    if (kept.empty() || !same(kept.back(), p)) kept.push_back(p);
  }
  if (kept.size() > 1 && same(kept.back(), kept.front())) kept.pop_back();
  return kept;
}

}  // namespace

std::pair<double, Point2> polygon_area_centroid(const std::vector<Point2>& points) {
  const std::size_t n = points.size();
  double twice = 0.0;
  Point2 acc{0.0, 0.0};
  for (std::size_t i = 0; i < n; ++i) {
    const Point2 a = points[i], b = points[(i + 1) % n];
    const double cross = a.x * b.y - b.x * a.y;
    twice += cross;
    acc += (a + b) * cross;
  }
  const double area = twice / 2.0;
  if (std::abs(area) >= kMinArea) return {area, acc * (1.0 / (6.0 * area))};
  Point2 mean{0.0, 0.0};
  for (const Point2 p : points) mean += p;
  if (n > 0) mean = mean * (1.0 / static_cast<double>(n));
  return {0.0, mean};
}

std::optional<Region> Region::from_loop_points(EntityId id, const std::vector<Point2>& points,
                                               EntityProperties properties) {
  std::vector<Point2> loop = cleaned(points);
  if (loop.size() < 3 || std::abs(signed_area(loop)) < kMinArea) return std::nullopt;
  Region r;
  r.id_ = id;
  r.properties_ = std::move(properties);
  r.outer = std::move(loop);
  return r;
}

std::optional<Region> build_region_from_loops(EntityId id, const std::vector<Point2>& first,
                                              EntityProperties properties,
                                              const std::vector<std::vector<Point2>>& others) {
  std::optional<Region> region = Region::from_loop_points(id, first, std::move(properties));
  if (!region) return std::nullopt;
  for (const auto& loop : others) {
    if (auto hole = Region::from_loop_points(id, loop, EntityProperties{})) region->holes.push_back(std::move(hole->outer));
  }
  return region;
}

double Region::area() const {
  double a = std::abs(signed_area(outer));
  for (const auto& h : holes) a -= std::abs(signed_area(h));
  return a;
}

Point2 Region::geometric_center() const {
  const auto [a, c] = polygon_area_centroid(outer);
  double total = std::abs(a);
  Point2 weighted = c * std::abs(a);
  for (const auto& h : holes) {
    const auto [ha, hc] = polygon_area_centroid(h);
    total -= std::abs(ha);
    weighted = weighted - hc * std::abs(ha);
  }
  if (std::abs(total) < kMinArea) return c;
  return weighted * (1.0 / total);
}

Bounds2D Region::bounds() const {
  Bounds2D b = Bounds2D::empty();
  for (const Point2 p : outer) b.add(p);
  return b;
}

void Region::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                  bool highlighted) const {
  const core::paint::Stroke stroke = core::paint::entity_stroke(color, highlighted);
  const auto outline = [&](const std::vector<Point2>& loop) {
    for (std::size_t i = 0; i < loop.size(); ++i) {
      painter.line(to_screen(loop[i]), to_screen(loop[(i + 1) % loop.size()]), stroke);
    }
  };
  outline(outer);
  for (const auto& h : holes) outline(h);

  // The painter takes unmultiplied colours and premultiplies them itself.
  const core::paint::Rgba8 fill{stroke.color.r, stroke.color.g, stroke.color.b, 24};
  std::vector<Point2> ring = outer;
  if (signed_area(ring) < 0.0) std::reverse(ring.begin(), ring.end());
  std::vector<hovik::tess::UvLoop> hole_rings;
  hole_rings.reserve(holes.size());
  for (const auto& h : holes) {
    hole_rings.push_back(h);
    if (signed_area(h) > 0.0) std::reverse(hole_rings.back().begin(), hole_rings.back().end());
  }
  std::vector<Point2> all = ring;
  for (const auto& h : hole_rings) all.insert(all.end(), h.begin(), h.end());
  const auto triangles = hovik::tess::ear_clip_with_holes(ring, hole_rings);
  for (const auto& t : triangles) {
    if (t[0] >= all.size() || t[1] >= all.size() || t[2] >= all.size()) continue;
    const std::array<kit::Vec2f, 3> pts{to_screen(all[t[0]]), to_screen(all[t[1]]), to_screen(all[t[2]])};
    painter.path(pts, true, fill, core::paint::Stroke{0.0f, fill});
  }
}

bool Region::hit_test(Point2 p, double tolerance) const {
  if (outer.empty()) return false;
  if (!near_loop(outer, p, tolerance) && !inside_even_odd(outer, p)) return false;
  for (const auto& h : holes) {
    if (near_loop(h, p, tolerance) || inside_even_odd(h, p)) return false;
  }
  return true;
}

std::vector<SnapPoint> Region::snap_points() const {
  std::vector<SnapPoint> out;
  out.reserve(outer.size() + 1);
  for (const Point2 p : outer) out.push_back({SnapPointKind::Endpoint, p.x, p.y});
  const Point2 c = geometric_center();
  out.push_back({SnapPointKind::Center, c.x, c.y});
  return out;
}

void Region::translate(double dx, double dy) {
  for_each_point([&](Point2& p) { p += Point2{dx, dy}; });
}
void Region::rotate(Point2 base, double angle) {
  for_each_point([&](Point2& p) { p = rotate_point(p, base, angle); });
}
void Region::scale(Point2 base, double factor) {
  for_each_point([&](Point2& p) { p = scale_point(p, base, factor); });
}
void Region::mirror(Point2 p1, Point2 p2) {
  if ((p2 - p1).length_squared() < 1e-12) return;
  for_each_point([&](Point2& p) { p = mirror_point(p, p1, p2); });
}

bool Region::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Region::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
