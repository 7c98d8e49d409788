#include <orvo/cad/editing/offset.hpp>

#include <cmath>

namespace orvo::cad::editing {

using entities::PolylineVertex;

std::optional<OffsetLine> offset_line(Point2 start, Point2 end, double distance, Point2 side) {
  const Point2 d = end - start;
  const double len = d.length();
  if (len < 1e-10) return std::nullopt;
  Point2 n = Point2{-d.y, d.x} / len;
  if (d.cross(side - start) < 0.0) n = -n;
  return OffsetLine{start + n * distance, end + n * distance};
}

std::optional<double> offset_radius(Point2 center, double radius, double distance, Point2 side) {
  const double r = side.distance(center) > radius ? radius + distance : radius - distance;
  if (r <= 0.0) return std::nullopt;
  return r;
}

namespace {

struct Piece {
  Point2 start, end;
  double bulge = 0.0;
};

bool ring_inside(const std::vector<PolylineVertex>& v, Point2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    if ((p.y < v[i].y) != (p.y < v[j].y)) {
      const double x = v[i].x + (p.y - v[i].y) * (v[j].x - v[i].x) / (v[j].y - v[i].y);
      if (x > p.x) inside = !inside;
    }
  }
  return inside;
}

Point2 join(const Piece& a, const Piece& b) {
  const Point2 da = a.end - a.start;
  const Point2 db = b.end - b.start;
  const double den = da.cross(db);
  if (std::abs(den) < 1e-10) return (a.end + b.start) * 0.5;
  const double t = (b.start - a.start).cross(db) / den;
  return a.start + da * t;
}

std::vector<PolylineVertex> remove_loops(const std::vector<PolylineVertex>& v, bool closed) {
  const std::size_t n = v.size();
  const std::size_t segs = closed ? n : n - 1;
  auto pt = [&](std::size_t i) { return Point2{v[i % n].x, v[i % n].y}; };
  std::vector<PolylineVertex> out;
  std::size_t h = 0;
  while (h < segs) {
    const Point2 a0 = pt(h);
    const Point2 da = pt(h + 1) - a0;
    double best_t = 2.0;
    std::size_t best_seg = 0;
    Point2 best_p;
    // Later, non-adjacent segments only; a closed walk stops before the one preceding h.
    const std::size_t last = closed ? h + segs - 2 : segs - 1;
    for (std::size_t k = h + 2; k <= last && k < h + segs; ++k) {
      if (!closed && k >= segs) break;
      const Point2 b0 = pt(k);
      const Point2 db = pt(k + 1) - b0;
      const double den = da.cross(db);
      if (std::abs(den) <= 1e-10) continue;
      const double t = (b0 - a0).cross(db) / den;
      const double u = (b0 - a0).cross(da) / den;
      if (t > 1e-6 && t < 0.999999 && u > 1e-6 && u < 0.999999 && t < best_t) {
        best_t = t;
        best_seg = k;
        best_p = a0 + da * t;
      }
    }
    out.push_back(v[h % n]);
    if (best_t <= 1.0) {
      out.push_back({best_p.x, best_p.y, 0.0, 0.0, 0.0});
      h = best_seg + 1;
    } else {
      h += 1;
    }
  }
  if (!closed) {
    const PolylineVertex& lastv = v.back();
    const PolylineVertex& emitted = out.back();
    const double dx = lastv.x - emitted.x, dy = lastv.y - emitted.y;
    if (dx * dx + dy * dy >= 1e-10) out.push_back(lastv);
  }
  return out;
}

}  // namespace

std::optional<OffsetPolyline> offset_polyline(const std::vector<PolylineVertex>& v, bool closed, double distance,
                                              Point2 side) {
  const std::size_t n = v.size();
  if (n < 2) return std::nullopt;
  auto pt = [&](std::size_t i) { return Point2{v[i % n].x, v[i % n].y}; };
  double s = 1.0;
  if (!closed) {
    s = (pt(1) - pt(0)).cross(side - pt(0)) >= 0.0 ? 1.0 : -1.0;
  } else {
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i) area += pt(i).cross(pt(i + 1));
    area *= 0.5;
    const bool inside = ring_inside(v, side);
    s = ((area >= 0.0 && inside) || (area < 0.0 && !inside)) ? 1.0 : -1.0;
  }
  const std::size_t segs = closed ? n : n - 1;
  std::vector<Piece> pieces;
  for (std::size_t i = 0; i < segs; ++i) {
    const Point2 a = pt(i);
    const Point2 b = pt(i + 1);
    const double bulge = v[i].bulge;
    const Point2 d = b - a;
    const double c = d.length();
    if (std::abs(bulge) < 1e-10) {
      if (c < 1e-10) continue;
      const Point2 nrm = Point2{-d.y, d.x} / c * (s * distance);
      pieces.push_back({a + nrm, b + nrm, 0.0});
      continue;
    }
    const double theta = 4.0 * std::atan(bulge);
    if (c < 1e-10 || std::abs(std::sin(theta / 2.0)) < 1e-10) continue;
    const double r = c / (2.0 * std::abs(std::sin(theta / 2.0)));
    const double dir = std::atan2(d.y, d.x) + (bulge > 0.0 ? kPi / 2.0 : -kPi / 2.0);
    const Point2 center = (a + b) * 0.5 + Point2{std::cos(dir), std::sin(dir)} * (r - std::abs(bulge) * c / 2.0);
    const double nr = bulge > 0.0 ? r - s * distance : r + s * distance;
    if (nr <= 0.0) continue;
    const double a0 = std::atan2(a.y - center.y, a.x - center.x);
    pieces.push_back({center + Point2{std::cos(a0), std::sin(a0)} * nr,
                      center + Point2{std::cos(a0 + theta), std::sin(a0 + theta)} * nr, bulge});
  }
  if (pieces.empty()) return std::nullopt;

  std::vector<PolylineVertex> out;
  const Point2 first = closed ? join(pieces.back(), pieces.front()) : pieces.front().start;
  out.push_back({first.x, first.y, pieces.front().bulge, 0.0, 0.0});
  out.push_back({pieces.front().end.x, pieces.front().end.y, 0.0, 0.0, 0.0});
  for (std::size_t k = 1; k < pieces.size(); ++k) {
    const Point2 j = join(pieces[k - 1], pieces[k]);
    out.back() = {j.x, j.y, pieces[k].bulge, 0.0, 0.0};
    if (!(closed && k + 1 == pieces.size())) out.push_back({pieces[k].end.x, pieces[k].end.y, 0.0, 0.0, 0.0});
  }
  if (closed && pieces.size() == 1) out.pop_back();

  if (out.size() >= 4) {
    auto cleaned = remove_loops(out, closed);
    if (cleaned.size() >= 2) out = std::move(cleaned);
  }
  if (out.size() < 2) return std::nullopt;
  return OffsetPolyline{std::move(out), closed};
}

std::optional<OffsetPolyline> offset_ellipse(Point2 center, Point2 major_axis, double ratio, double start,
                                             double end, double distance, Point2 side) {
  if (major_axis.length() < 1e-10) return std::nullopt;
  const Point2 minor = Point2{-major_axis.y, major_axis.x} * ratio;
  std::vector<PolylineVertex> pts;
  for (int i = 0; i <= 64; ++i) {
    const double t = start + i / 64.0 * (end - start);
    const Point2 p = center + major_axis * std::cos(t) + minor * std::sin(t);
    pts.push_back({p.x, p.y, 0.0, 0.0, 0.0});
  }
  const bool full = std::abs(std::abs(end - start) - kTwoPi) < 0.001;
  if (full) pts.pop_back();
  return offset_polyline(pts, full, distance, side);
}

std::optional<double> through_distance(const Box2& bounds, Point2 p,
                                       kit::FunctionRef<bool(Point2, double)> hits) {
  const Point2 c = (bounds.min + bounds.max) * 0.5;
  const double f = p.distance(c) + bounds.max.distance(bounds.min) / 2.0 + 1.0;
  if (!hits(p, f)) return std::nullopt;
  if (f <= 1e-9) return f;
  double lo = 0.0, hi = f;
  for (int i = 0; i < 60 && hi - lo > 1e-9; ++i) {
    const double mid = (lo + hi) / 2.0;
    if (hits(p, mid)) {
      hi = mid;
    } else {
      lo = mid;
    }
  }
  return hi;
}

}  // namespace orvo::cad::editing
