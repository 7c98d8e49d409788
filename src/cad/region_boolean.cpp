#include <orvo/cad/region_boolean.hpp>

#include <hovik/tess/face_tess.hpp>

#include <kit/num.hpp>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <deque>
#include <map>
#include <unordered_map>

namespace orvo::cad {

namespace {

double signed_area(const std::vector<RegionPoint>& pts) {
  double s = 0.0;
  for (std::size_t i = 0; i < pts.size(); ++i) s += pts[i].cross(pts[(i + 1) % pts.size()]);
  return 0.5 * s;
}

double cross_at(RegionPoint a, RegionPoint b, RegionPoint p) { return (b - a).cross(p - a); }

struct Box {
  double lo_x, lo_y, hi_x, hi_y;
};

template <class Points>
Box box_of(const Points& pts) {
  Box b{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (const RegionPoint& p : pts) {
    b.lo_x = std::fmin(b.lo_x, p.x), b.hi_x = std::fmax(b.hi_x, p.x);
    b.lo_y = std::fmin(b.lo_y, p.y), b.hi_y = std::fmax(b.hi_y, p.y);
  }
  return b;
}

bool overlaps(const Box& a, const Box& b) {
  constexpr double kTol = 1e-12;
  return a.lo_x <= b.hi_x + kTol && b.lo_x <= a.hi_x + kTol && a.lo_y <= b.hi_y + kTol && b.lo_y <= a.hi_y + kTol;
}

// ---- Outline tracing over quantised points --------------------------------------------------

// A point on the 1e-9 grid; ordered as unsigned values, x first, so negative coordinates sort
// after non-negative ones.
struct Key {
  std::int64_t x = 0, y = 0;
  bool operator==(const Key&) const = default;
  bool operator<(const Key& o) const {
    const auto ux = static_cast<std::uint64_t>(x), uox = static_cast<std::uint64_t>(o.x);
    if (ux != uox) return ux < uox;
    return static_cast<std::uint64_t>(y) < static_cast<std::uint64_t>(o.y);
  }
};

std::int64_t quantise(double v) {
  const double scaled = v * 1e9;
  // Half away from zero; saturating, NaN to 0.
  return kit::saturating_cast<std::int64_t>(std::round(scaled));
}

Key key_of(RegionPoint p) { return {quantise(p.x), quantise(p.y)}; }
RegionPoint point_of(Key k) { return {static_cast<double>(k.x) / 1e9, static_cast<double>(k.y) / 1e9}; }

struct EdgeHash {
  std::size_t operator()(const std::pair<Key, Key>& e) const noexcept {
    std::uint64_t h = 0x9e3779b97f4a7c15ULL;
    for (const std::int64_t v : {e.first.x, e.first.y, e.second.x, e.second.y}) {
      h ^= static_cast<std::uint64_t>(v) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    }
    return static_cast<std::size_t>(h);
  }
};

std::pair<Key, Key> undirected(Key a, Key b) { return b < a ? std::pair{b, a} : std::pair{a, b}; }

bool contains_even_odd(const RegionLoop& loop, RegionPoint p) {
  bool inside = false;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const RegionPoint a = loop[i], b = loop[(i + 1) % loop.size()];
    if ((a.y > p.y) == (b.y > p.y)) continue;
    const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (x > p.x) inside = !inside;
  }
  return inside;
}

using KeyPiece = std::vector<Key>;

// Pieces cut by different triangles meet with T-junctions: one piece's edge runs past a corner of
// its neighbours. Such an edge never cancels against the neighbours' shorter edges, and the outline
// would come out as a tiling of many loops. Every edge is therefore split at the piece corners
// lying on it (within two grid steps) before edges are counted.
std::vector<KeyPiece> split_at_junctions(const std::vector<RegionPiece>& pieces) {
  std::vector<KeyPiece> out;
  std::vector<Key> corners;
  for (const RegionPiece& piece : pieces) {
    KeyPiece kp;
    for (const RegionPoint p : piece) {
      const Key k = key_of(p);
      if (kp.empty() || !(kp.back() == k)) kp.push_back(k);
    }
    while (kp.size() > 1 && kp.back() == kp.front()) kp.pop_back();
    corners.insert(corners.end(), kp.begin(), kp.end());
    out.push_back(std::move(kp));
  }
  const auto by_x = [](const Key& a, const Key& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
  std::sort(corners.begin(), corners.end(), by_x);
  corners.erase(std::unique(corners.begin(), corners.end()), corners.end());

  std::vector<std::pair<double, Key>> on_edge;
  for (KeyPiece& kp : out) {
    KeyPiece split;
    for (std::size_t i = 0; i < kp.size(); ++i) {
      const Key a = kp[i], b = kp[(i + 1) % kp.size()];
      split.push_back(a);
      // Long double keeps grid products of ordinary drawings exact (64-bit mantissa) and cannot
      // overflow on saturated keys.
      const long double dx = static_cast<long double>(b.x) - a.x, dy = static_cast<long double>(b.y) - a.y;
      const long double len2 = dx * dx + dy * dy;
      if (len2 == 0) continue;
      const long double len = std::sqrt(len2);
      on_edge.clear();
      const auto lo = std::lower_bound(corners.begin(), corners.end(), Key{std::min(a.x, b.x), INT64_MIN}, by_x);
      for (auto it = lo; it != corners.end() && it->x <= std::max(a.x, b.x); ++it) {
        const Key v = *it;
        if (v == a || v == b) continue;
        const long double vx = static_cast<long double>(v.x) - a.x, vy = static_cast<long double>(v.y) - a.y;
        const long double cross = dx * vy - dy * vx;
        if (!(std::abs(cross) <= 2.0L * len)) continue;
        const long double t = (dx * vx + dy * vy) / len2;
        if (t > 0 && t < 1) on_edge.emplace_back(static_cast<double>(t), v);
      }
      std::sort(on_edge.begin(), on_edge.end(), [](const auto& p, const auto& q) { return p.first < q.first; });
      for (const auto& [t, v] : on_edge) split.push_back(v);
    }
    kp = std::move(split);
  }
  return out;
}

std::vector<RegionShape> trace_outline(const std::vector<RegionPiece>& raw_pieces) {
  const std::vector<KeyPiece> pieces = split_at_junctions(raw_pieces);
  std::unordered_map<std::pair<Key, Key>, std::uint32_t, EdgeHash> counts;
  for (const KeyPiece& piece : pieces) {
    for (std::size_t i = 0; i < piece.size(); ++i) ++counts[undirected(piece[i], piece[(i + 1) % piece.size()])];
  }
  std::map<Key, std::deque<Key>> next;  // ordered: tracing starts from the smallest key
  std::size_t total = 0;
  for (const KeyPiece& piece : pieces) {
    for (std::size_t i = 0; i < piece.size(); ++i) {
      const Key a = piece[i], b = piece[(i + 1) % piece.size()];
      if (counts[undirected(a, b)] != 1) continue;  // shared by two pieces: interior
      next[a].push_back(b);
      ++total;
    }
  }

  std::vector<RegionLoop> loops;
  for (auto& [start, queue] : next) {
    while (!queue.empty()) {
      Key n = queue.front();
      queue.pop_front();
      RegionLoop chain{point_of(start)};
      bool closed = false;
      for (std::size_t steps = 0; steps <= total + 4; ++steps) {
        if (n == start) {
          closed = true;
          break;
        }
        chain.push_back(point_of(n));
        const auto it = next.find(n);
        if (it == next.end() || it->second.empty()) break;  // open chain
        n = it->second.front();
        it->second.pop_front();
      }
      if (closed && chain.size() >= 3 && std::abs(signed_area(chain)) > 1e-14) loops.push_back(std::move(chain));
    }
  }

  std::vector<RegionShape> shapes;
  std::vector<double> outer_area;
  std::vector<const RegionLoop*> holes;
  for (const RegionLoop& l : loops) {
    const double a = signed_area(l);
    if (a > 0) {
      shapes.push_back({l, {}});
      outer_area.push_back(std::abs(a));
    } else {
      holes.push_back(&l);
    }
  }
  for (const RegionLoop* h : holes) {
    std::size_t best = shapes.size();
    for (std::size_t i = 0; i < shapes.size(); ++i) {
      if (!contains_even_odd(shapes[i].outer, h->front())) continue;
      if (best == shapes.size() || outer_area[i] < outer_area[best]) best = i;
    }
    if (best != shapes.size()) shapes[best].holes.push_back(*h);
  }
  return shapes;
}

}  // namespace

std::vector<RegionTriangle> triangulate_loop(const RegionLoop& loop) {
  if (loop.size() < 3) return {};
  RegionLoop pts = loop;
  const double area = signed_area(pts);
  if (!(std::abs(area) > 0.0)) return {};  // no area, or not a number
  if (area < 0) std::reverse(pts.begin(), pts.end());
  std::vector<RegionTriangle> out;
  for (const auto& t : hovik::tess::ear_clip_polygon(pts)) {
    if (t[0] >= pts.size() || t[1] >= pts.size() || t[2] >= pts.size()) continue;
    RegionTriangle tri{pts[t[0]], pts[t[1]], pts[t[2]]};
    if (cross_at(tri[0], tri[1], tri[2]) < 0) std::swap(tri[1], tri[2]);
    out.push_back(tri);
  }
  return out;
}

RegionPiece clip_half_plane(const RegionPiece& polygon, RegionPoint p0, RegionPoint p1, KeepSide side) {
  const auto side_of = [&](RegionPoint p) { return cross_at(p0, p1, p); };
  const auto inside = [&](double s) { return side == KeepSide::Left ? s >= -1e-12 : s <= 1e-12; };
  RegionPiece out;
  const std::size_t n = polygon.size();
  for (std::size_t i = 0; i < n; ++i) {
    const RegionPoint m = polygon[i], r = polygon[(i + 1) % n];
    const double u = side_of(m), o = side_of(r);
    const bool in_m = inside(u), in_r = inside(o);
    const auto crossing = [&] { return m + (r - m) * (u / (u - o)); };
    if (in_m && in_r) {
      out.push_back(r);
    } else if (in_m) {
      out.push_back(crossing());
    } else if (in_r) {
      out.push_back(crossing());
      out.push_back(r);
    }
  }
  return out;
}

std::optional<RegionPiece> intersect_triangles(const RegionTriangle& a, const RegionTriangle& b) {
  RegionPiece poly(a.begin(), a.end());
  for (int e = 0; e < 3; ++e) {
    poly = clip_half_plane(poly, b[e], b[(e + 1) % 3], KeepSide::Left);
    if (poly.size() < 3) return std::nullopt;
  }
  if (std::abs(signed_area(poly)) < 1e-14) return std::nullopt;
  return poly;
}

std::vector<RegionPiece> polygon_minus_triangle(const RegionPiece& polygon, const RegionTriangle& triangle) {
  std::vector<RegionPiece> out;
  // A polygon wholly on the outer side of one edge line is untouched. Cutting it along the other
  // edge lines anyway would only fragment it (the pieces cover the same area), and fragments
  // multiply with every further triangle.
  for (unsigned e = 0; e < 3; ++e) {
    const bool clear = std::all_of(polygon.begin(), polygon.end(),
                                   [&](RegionPoint p) { return cross_at(triangle[e], triangle[(e + 1) % 3], p) <= 1e-12; });
    if (clear && polygon.size() >= 3 && std::abs(signed_area(polygon)) >= 1e-14) return {polygon};
  }
  for (unsigned j = 0; j < 8; ++j) {
    RegionPiece poly = polygon;
    for (unsigned e = 0; e < 3 && poly.size() >= 3; ++e) {
      poly = clip_half_plane(poly, triangle[e], triangle[(e + 1) % 3], (j >> e) & 1u ? KeepSide::Right : KeepSide::Left);
    }
    if (poly.size() < 3 || std::abs(signed_area(poly)) < 1e-14) continue;
    RegionPoint d{};
    for (const RegionPoint p : poly) d += p;
    d = d / static_cast<double>(poly.size());
    // Kept only when clearly outside the triangle: drops the inside part and slivers along edges.
    const bool outside = cross_at(triangle[0], triangle[1], d) < -1e-9 || cross_at(triangle[1], triangle[2], d) < -1e-9 ||
                         cross_at(triangle[2], triangle[0], d) < -1e-9;
    if (outside) out.push_back(std::move(poly));
  }
  return out;
}

std::vector<RegionPiece> subtract_triangles(std::vector<RegionPiece> pieces, const std::vector<RegionTriangle>& triangles) {
  for (const RegionTriangle& t : triangles) {
    if (pieces.empty()) break;
    const Box tb = box_of(t);
    std::vector<RegionPiece> next;
    for (RegionPiece& p : pieces) {
      if (p.empty() || !overlaps(box_of(p), tb)) {
        next.push_back(std::move(p));
        continue;
      }
      for (RegionPiece& q : polygon_minus_triangle(p, t)) next.push_back(std::move(q));
    }
    pieces = std::move(next);
  }
  return pieces;
}

std::vector<RegionShape> region_boolean(const RegionLoop& first, const RegionLoop& second, BooleanOp op) {
  const auto ta = triangulate_loop(first);
  const auto tb = triangulate_loop(second);
  if (ta.empty()) return {};
  if (tb.empty() && op != BooleanOp::Subtract) return {};

  std::vector<RegionPiece> pieces;
  const auto as_pieces = [](const std::vector<RegionTriangle>& tris) {
    std::vector<RegionPiece> out;
    for (const auto& t : tris) out.emplace_back(t.begin(), t.end());
    return out;
  };
  const auto intersections = [&] {
    for (const auto& t : ta) {
      const Box b = box_of(t);
      for (const auto& u : tb) {
        if (!overlaps(b, box_of(u))) continue;
        if (auto piece = intersect_triangles(t, u)) pieces.push_back(std::move(*piece));
      }
    }
  };
  switch (op) {
    case BooleanOp::Subtract:
      for (const auto& t : ta) {
        const Box b = box_of(t);
        std::vector<RegionPiece> left{RegionPiece(t.begin(), t.end())};
        for (const auto& u : tb) {
          if (left.empty()) break;
          if (!overlaps(b, box_of(u))) continue;
          std::vector<RegionPiece> next;
          for (const RegionPiece& p : left) {
            for (RegionPiece& q : polygon_minus_triangle(p, u)) next.push_back(std::move(q));
          }
          left = std::move(next);
        }
        for (RegionPiece& p : left) pieces.push_back(std::move(p));
      }
      break;
    case BooleanOp::Intersect:
      intersections();
      break;
    case BooleanOp::Union:
      for (RegionPiece& p : subtract_triangles(as_pieces(ta), tb)) pieces.push_back(std::move(p));
      for (RegionPiece& p : subtract_triangles(as_pieces(tb), ta)) pieces.push_back(std::move(p));
      intersections();
      break;
  }
  if (pieces.empty()) return {};
  return trace_outline(pieces);
}

}  // namespace orvo::cad
