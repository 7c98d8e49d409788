#include <orvo/cad/entities/mline.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>

namespace orvo::cad::entities {

namespace {

constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};

// Segments of a point path: (i, i + 1), and the closing one when closed.
template <class F>
void for_segments(const std::vector<Point2>& pts, bool closed, F&& f) {
  const std::size_t n = pts.size();
  if (n < 2) return;
  const std::size_t count = closed ? n : n - 1;
  for (std::size_t i = 0; i < count; ++i) f(i, pts[i], pts[(i + 1) % n]);
}

}  // namespace

MLine::MLine(EntityId id, std::vector<Point2> points, std::vector<Point2> miters, std::vector<double> offsets)
    : vertices(std::move(points)), miter_directions(std::move(miters)), element_offsets(std::move(offsets)) {
  id_ = id;
}

std::vector<Point2> MLine::element_points(std::size_t k) const {
  std::vector<Point2> out;
  const std::size_t m = std::min(vertices.size(), miter_directions.size());
  for (std::size_t i = 0; i < m; ++i) out.push_back(vertices[i] + miter_directions[i] * (element_offsets[k] * scale_factor));
  return out;
}

std::vector<std::pair<double, double>> MLine::visible_pieces(std::size_t segment, std::size_t element) const {
  std::vector<std::pair<double, double>> gaps;
  if (segment < element_params.size() && element < element_params[segment].size()) {
    const auto& l = element_params[segment][element];
    for (std::size_t j = 2; j + 1 < l.size(); j += 2) {
      double a = std::clamp(l[j], 0.0, 1.0), b = std::clamp(l[j + 1], 0.0, 1.0);
      if (a > b) std::swap(a, b);
      if (b - a > 1e-9) gaps.emplace_back(a, b);
    }
  }
  if (gaps.empty()) return {{0.0, 1.0}};
  std::stable_sort(gaps.begin(), gaps.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<std::pair<double, double>> out;
  double v = 0.0;
  for (const auto& [start, end] : gaps) {
    if (start > v + 1e-9) out.emplace_back(v, start);
    v = std::max(v, end);
  }
  if (v < 0.999999999) out.emplace_back(v, 1.0);
  return out;
}

Bounds2D MLine::bounds() const {
  if (vertices.empty()) return {{0, 0}, {0, 0}};
  Bounds2D b = Bounds2D::empty();
  for (std::size_t k = 0; k < element_offsets.size(); ++k) {
    for (const Point2& p : element_points(k)) b.add(p);
  }
  for (const Point2& v : vertices) b.add(v);
  return b.is_empty() ? Bounds2D{{0, 0}, {0, 0}} : b;
}

void MLine::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                 bool highlighted) const {
  if (vertices.size() < 2) return;
  const core::paint::Stroke stroke{highlighted ? 2.0f : 1.0f, highlighted ? kHighlight : color};
  if (element_offsets.empty()) {
    for_segments(vertices, closed, [&](std::size_t, Point2 a, Point2 b) { painter.line(to_screen(a), to_screen(b), stroke); });
    return;
  }
  for (std::size_t k = 0; k < element_offsets.size(); ++k) {
    for_segments(element_points(k), closed, [&](std::size_t i, Point2 a, Point2 b) {
      for (const auto& [t0, t1] : visible_pieces(i, k)) {
        painter.line(to_screen(a + (b - a) * t0), to_screen(a + (b - a) * t1), stroke);
      }
    });
  }
}

bool MLine::hit_test(Point2 p, double d) const {
  if (vertices.size() < 2) return false;
  bool hit = false;
  const auto test = [&](std::size_t, Point2 a, Point2 b) { hit = hit || segment_hit_square(p, a, b, d); };
  if (element_offsets.empty()) {
    for_segments(vertices, closed, test);
  } else {
    for (std::size_t k = 0; k < element_offsets.size() && !hit; ++k) for_segments(element_points(k), closed, test);
  }
  return hit;
}

std::vector<SnapPoint> MLine::snap_points() const {
  std::vector<SnapPoint> out;
  for (std::size_t k = 0; k < element_offsets.size(); ++k) {
    const auto pts = element_points(k);
    for (const Point2& p : pts) out.push_back({SnapPointKind::Endpoint, p.x, p.y});
    if (!closed && vertices.size() == 1) continue;
    for_segments(pts, closed, [&](std::size_t, Point2 a, Point2 b) {
      const Point2 m = (a + b) / 2;
      out.push_back({SnapPointKind::Midpoint, m.x, m.y});
    });
  }
  for (const Point2& v : vertices) out.push_back({SnapPointKind::Endpoint, v.x, v.y});
  return out;
}

std::vector<SnapPoint> MLine::grip_points() const {
  std::vector<SnapPoint> out;
  for (const Point2& v : vertices) out.push_back({SnapPointKind::Endpoint, v.x, v.y});
  return out;
}

bool MLine::move_grip(std::size_t index, Point2 to) {
  if (index >= vertices.size()) return false;
  vertices[index] = to;
  return true;
}

void MLine::translate(double dx, double dy) {
  for (Point2& v : vertices) v += Point2{dx, dy};
}
void MLine::rotate(Point2 base, double angle) {
  for (Point2& v : vertices) v = rotate_point(v, base, angle);
  for (Point2& m : miter_directions) m = rotate_point(m, {0, 0}, angle);
}
void MLine::scale(Point2 base, double factor) {
  for (Point2& v : vertices) v = scale_point(v, base, factor);
  scale_factor *= std::abs(factor);
}
void MLine::mirror(Point2 p1, Point2 p2) {
  const Point2 e = p2 - p1;
  if (e.length_squared() < kMirrorLineTolerance) return;
  for (Point2& v : vertices) v = mirror_point(v, p1, p2);
  for (Point2& m : miter_directions) m = e * (2 * m.dot(e) / e.length_squared()) - m;
}

bool MLine::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool MLine::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
