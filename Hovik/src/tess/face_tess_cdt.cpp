#include <hovik/tess/face_tess.hpp>

#include <hovik/tess/delaunay.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/num_text.hpp>

#include <algorithm>
#include <cmath>

namespace hovik::tess {
namespace {

constexpr double kMergeDistance = 1e-9;      // parameter units: input points closer are one vertex
constexpr double kOutputMatchDistance = 1e-10;
constexpr double kMinSideLength = 1e-12;
constexpr double kVoteAreaEpsilon = 1e-30;
// Circumradius over shortest edge for a 20° minimum angle: 0.5 / sin 20°.
constexpr double kMaxRadiusEdgeRatio = 1.4619022000815438;
constexpr double kRadToDeg = 57.29577951308232;

bool debug_on() { return kit::env::get("HOVIK_TESS_DEBUG").has_value(); }

std::uint64_t edge_key(std::uint32_t a, std::uint32_t b) {
  const std::uint32_t lo = std::min(a, b), hi = std::max(a, b);
  return (static_cast<std::uint64_t>(lo) << 32) | hi;
}

double doubled_area(const UvLoop& loop) {
  double sum = 0.0;
  for (std::size_t i = 0; i < loop.size(); ++i) {
    const kit::Vec2 p = loop[i], q = loop[(i + 1) % loop.size()];
    sum += p.x * q.y - q.x * p.y;
  }
  return sum;
}

// Crossing-number test, as the region filter needs it (a loop of fewer than 3 points contains
// nothing).
bool point_in_loop(kit::Vec2 g, const UvLoop& loop) {
  if (loop.size() < 3) return false;
  bool inside = false;
  kit::Vec2 p = loop.back();
  for (const kit::Vec2 q : loop) {
    if ((g.y < q.y) != (g.y < p.y) && g.x < (p.x - q.x) * ((g.y - q.y) / (p.y - q.y)) + q.x) inside = !inside;
    p = q;
  }
  return inside;
}

double cross2(kit::Vec2 a, kit::Vec2 b) { return a.cross(b); }

void report_crossings(std::span<const kit::Vec2> points, std::span<const std::pair<std::uint32_t, std::uint32_t>> list) {
  const auto deg = [](double x) { return kit::fixed(x * kRadToDeg, 3); };
  for (std::size_t i = 0; i < list.size(); ++i) {
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      const auto [a, b] = list[i];
      const auto [c, d] = list[j];
      if (a == c || a == d || b == c || b == d) continue;
      const kit::Vec2 pa = points[a], pb = points[b], pc = points[c], pd = points[d];
      const bool cross_ab = cross2(pb - pa, pc - pa) * cross2(pb - pa, pd - pa) < 0.0;
      const bool cross_cd = cross2(pd - pc, pa - pc) * cross2(pd - pc, pb - pc) < 0.0;
      if (!cross_ab || !cross_cd) continue;
      kit::diag::eprintln("    KESİŞEN çift: c{} [{},{}] ({},{})-({},{})°  ×  c{} [{},{}] ({},{})-({},{})°", i, a, b,
                          deg(pa.x), deg(pa.y), deg(pb.x), deg(pb.y), j, c, d, deg(pc.x), deg(pc.y), deg(pd.x),
                          deg(pd.y));
    }
  }
}

}  // namespace

std::vector<kit::Vec2> flatten_loops(std::span<const UvLoop> loops) {
  std::size_t total = 0;
  for (const UvLoop& loop : loops) total += loop.size();
  std::vector<kit::Vec2> out;
  out.reserve(total);
  for (const UvLoop& loop : loops) out.insert(out.end(), loop.begin(), loop.end());
  return out;
}

void add_constraint_edge(ConstraintEdges& edges, std::uint32_t a, std::uint32_t b, bool loop_oriented) {
  if (a == b) return;
  edges.list.emplace_back(a, b);
  edges.map.try_emplace(edge_key(a, b), ConstraintEdges::Side{a, b, loop_oriented});
}

std::optional<CdtTriangulation> cdt_triangulate(std::span<const UvLoop> loops, double chord_tolerance,
                                                std::uint32_t max_points) {
  // Merge coincident points, in reading order.
  std::vector<kit::Vec2> distinct;
  std::vector<std::vector<std::uint32_t>> loop_indices(loops.size());
  for (std::size_t l = 0; l < loops.size(); ++l) {
    loop_indices[l].reserve(loops[l].size());
    for (const kit::Vec2 p : loops[l]) {
      std::size_t found = distinct.size();
      for (std::size_t k = 0; k < distinct.size(); ++k) {
        if (std::fabs(distinct[k].x - p.x) < kMergeDistance && std::fabs(distinct[k].y - p.y) < kMergeDistance) {
          found = k;
          break;
        }
      }
      if (found == distinct.size()) distinct.push_back(p);
      loop_indices[l].push_back(static_cast<std::uint32_t>(found));
    }
  }
  if (distinct.size() < 3) {
    if (debug_on()) kit::diag::eprintln("  CDT: dedup sonrası {} nokta (<3) → None", distinct.size());
    return std::nullopt;
  }

  // A loop is "oriented" when it runs as its role expects: outer counter-clockwise, holes not.
  std::vector<bool> oriented(loops.size());
  for (std::size_t l = 0; l < loops.size(); ++l) oriented[l] = (l != 0) != (doubled_area(loops[l]) > 0.0);

  ConstraintEdges edges;
  for (std::size_t l = 0; l < loops.size(); ++l) {
    const auto& idx = loop_indices[l];
    if (idx.size() < 2) continue;
    for (std::size_t k = 0; k + 1 < idx.size(); ++k) add_constraint_edge(edges, idx[k], idx[k + 1], oriented[l]);
    add_constraint_edge(edges, idx.back(), idx.front(), oriented[l]);
  }

  const bool report = debug_on();
  std::size_t conflicts = 0;
  auto built = ConstrainedDelaunay::build(distinct, edges.list, [&](std::size_t) { ++conflicts; });
  if (!built) {
    if (debug_on()) kit::diag::eprintln("  CDT: bulk_load HATA {} → None", delaunay_error_name(built.error()));
    return std::nullopt;
  }
  ConstrainedDelaunay& cdt = *built;

  // Area cap: tie interior triangles to the boundary sampling and to the chord tolerance.
  double side_sum = 0.0;
  std::size_t side_count = 0;
  for (const UvLoop& loop : loops) {
    for (std::size_t k = 0; k + 1 < loop.size(); ++k) {
      const double len = loop[k].distance(loop[k + 1]);
      if (len > kMinSideLength) {
        side_sum += len;
        ++side_count;
      }
    }
  }
  const double cap = 100.0 * chord_tolerance * chord_tolerance;
  double max_area = cap;
  if (side_count > 0) {
    const double mean = side_sum / static_cast<double>(side_count);
    max_area = std::min(0.433 * mean * mean, cap);
  }

  if (report && conflicts != 0) {
    kit::diag::eprintln("  CDT: {} constraint ÇAKIŞTI ve atlandı", conflicts);
    report_crossings(distinct, edges.list);
  }

  const std::uint64_t budget = static_cast<std::uint64_t>(max_points) * static_cast<std::uint64_t>(max_points);
  if (!cdt.refine(RefineParams{.max_radius_edge_ratio = kMaxRadiusEdgeRatio, .max_area = max_area,
                               .max_added_vertices = budget})) {
    return std::nullopt;
  }

  // Output numbering: a vertex at a loop point takes that point's first position.
  const std::vector<kit::Vec2> flat = flatten_loops(loops);
  const auto n_flat = static_cast<std::uint32_t>(flat.size());
  CdtTriangulation out;
  std::vector<std::uint32_t> output_index(cdt.vertex_count());
  for (std::size_t v = 0; v < cdt.vertex_count(); ++v) {
    const kit::Vec2 p = cdt.vertex(v);
    std::size_t found = flat.size();
    for (std::size_t k = 0; k < flat.size(); ++k) {
      if (std::fabs(flat[k].x - p.x) < kOutputMatchDistance && std::fabs(flat[k].y - p.y) < kOutputMatchDistance) {
        found = k;
        break;
      }
    }
    if (found < flat.size()) {
      output_index[v] = static_cast<std::uint32_t>(found);
    } else {
      output_index[v] = n_flat + static_cast<std::uint32_t>(out.added_points.size());
      out.added_points.push_back(p);
    }
  }

  // Region selection: the constraint sides vote by which side of them the third corner lies;
  // a tie falls back to the centroid's position in the input loops.
  const std::vector<TriangleIndices> faces = cdt.inner_faces();
  const std::size_t n_distinct = distinct.size();
  for (const TriangleIndices& f : faces) {
    int inside_votes = 0, outside_votes = 0;
    if (!edges.map.empty()) {
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t c0 = f[static_cast<std::size_t>(k)], c1 = f[static_cast<std::size_t>((k + 1) % 3)];
        const std::uint32_t c2 = f[static_cast<std::size_t>((k + 2) % 3)];
        if (c0 >= n_distinct || c1 >= n_distinct) continue;
        const auto it = edges.map.find(edge_key(c0, c1));
        if (it == edges.map.end()) continue;
        const ConstraintEdges::Side& side = it->second;
        const kit::Vec2 pa = distinct[side.a], pb = distinct[side.b];
        const double s = cross2(pb - pa, cdt.vertex(c2) - pa);
        if (std::fabs(s) <= kVoteAreaEpsilon) continue;
        if ((s > 0.0) == side.loop_oriented) {
          ++inside_votes;
        } else {
          ++outside_votes;
        }
      }
    }
    bool keep = false;
    if (inside_votes != outside_votes) {
      keep = inside_votes > outside_votes;
    } else {
      const kit::Vec2 g = (cdt.vertex(f[0]) + cdt.vertex(f[1]) + cdt.vertex(f[2])) / 3.0;
      keep = !loops.empty() && point_in_loop(g, loops[0]);
      for (std::size_t l = 1; keep && l < loops.size(); ++l) {
        if (point_in_loop(g, loops[l])) keep = false;
      }
    }
    if (!keep) continue;
    const TriangleIndices tri{output_index[f[0]], output_index[f[1]], output_index[f[2]]};
    if (tri[0] == tri[1] || tri[1] == tri[2] || tri[0] == tri[2]) continue;
    out.triangles.push_back(tri);
  }
  if (debug_on()) {
    kit::diag::eprintln("  CDT: {} iç üçgenden {} tutuldu ({} bölge filtresinde düştü)", faces.size(),
                        out.triangles.size(), faces.size() - out.triangles.size());
  }
  if (out.triangles.empty()) return std::nullopt;
  return out;
}

}  // namespace hovik::tess
