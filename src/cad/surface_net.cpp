#include <orvo/cad/surface_net.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <hovik/geom/surface_intersect.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <deque>
#include <tuple>
#include <cmath>
#include <numbers>

namespace orvo::cad {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

using hovik::geom::BSplineSurface;

NetPoint lerp(NetPoint a, NetPoint b, double t) { return a + (b - a) * t; }

std::vector<NetPoint> sample_polyline(const entities::Polyline& p, std::size_t n) {
  const auto& v = p.vertices;
  if (v.size() < 2) return {};
  const bool closed = p.closed && v.size() > 2;
  std::vector<NetPoint> pts;
  for (const auto& vx : v) pts.push_back({vx.x, vx.y, 0.0});
  if (closed) pts.push_back(pts.front());
  std::vector<double> seg;
  double total = 0.0;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    seg.push_back(pts[i].distance(pts[i + 1]));
    total += seg.back();
  }
  if (total < 1e-12) {
    if (closed) pts.pop_back();
    return pts;
  }
  std::vector<NetPoint> out;
  out.reserve(n);
  for (std::size_t m = 0; m < n; ++m) {
    double rest = closed ? static_cast<double>(m) * total / static_cast<double>(n)
                         : (n > 1 ? static_cast<double>(m) * total / static_cast<double>(n - 1) : 0.0);
    std::size_t s = 0;
    while (s + 1 < seg.size() && rest > seg[s]) rest -= seg[s++];
    out.push_back(seg[s] <= 1e-12 ? pts[s] : lerp(pts[s], pts[s + 1], rest / seg[s]));
  }
  return out;
}

// A side of the patch evaluated at p in [0, 1]: by index when it has one point per grid line,
// otherwise by linear interpolation over its points.
NetPoint side_at(std::span<const NetPoint> side, std::size_t grid_size, std::size_t index, double p) {
  const std::size_t m = side.size();
  if (m == grid_size) return side[index];
  const double h = p * static_cast<double>(m - 1);
  const auto j = std::min(static_cast<std::size_t>(std::floor(h)), m - 1);
  return side[j] + (side[std::min(j + 1, m - 1)] - side[j]) * (h - static_cast<double>(j));
}

NetPoint unit_or(NetPoint v, NetPoint fallback) {
  const double len = v.length();
  return len > 1e-12 ? v / len : fallback;
}

}  // namespace

NurbSurface to_nurb_surface(const hovik::geom::SkinnedSurface& s) {
  return {s.u_degree, s.v_degree, s.u_count, s.v_count, s.control_points, s.u_knots, s.v_knots, false, {}};
}

std::optional<std::vector<NetPoint>> sample_curve_points(const entities::Entity& entity, std::size_t n) {
  std::vector<NetPoint> out;
  if (const auto* c = entities::entity_cast<entities::Circle>(entity)) {
    for (std::size_t i = 0; i < n; ++i) {
      const double t = kTwoPi * static_cast<double>(i) / static_cast<double>(n);
      out.push_back({c->center.x + c->radius * std::cos(t), c->center.y + c->radius * std::sin(t), 0.0});
    }
    return out;
  }
  if (const auto* a = entities::entity_cast<entities::Arc>(entity)) {
    double sweep = a->end_angle - a->start_angle;
    while (sweep <= 0.0) sweep += kTwoPi;
    if (!std::isfinite(sweep)) return std::nullopt;
    for (std::size_t i = 0; i < n; ++i) {
      const double t = a->start_angle + (n > 1 ? static_cast<double>(i) * sweep / static_cast<double>(n - 1) : 0.0);
      out.push_back({a->center.x + a->radius * std::cos(t), a->center.y + a->radius * std::sin(t), 0.0});
    }
    return out;
  }
  if (const auto* l = entities::entity_cast<entities::Line>(entity)) {
    for (std::size_t i = 0; i < n; ++i) {
      const double t = n > 1 ? static_cast<double>(i) / static_cast<double>(n - 1) : 0.0;
      const kit::Vec2 p = l->start + (l->end - l->start) * t;
      out.push_back({p.x, p.y, 0.0});
    }
    return out;
  }
  if (const auto* p = entities::entity_cast<entities::Polyline>(entity); p && !p->is_3d) {
    out = sample_polyline(*p, n);
    if (out.empty()) return std::nullopt;
    return out;
  }
  return std::nullopt;
}

bool is_closed_curve(const entities::Entity& entity) {
  if (entities::entity_cast<entities::Circle>(entity)) return true;
  const auto* p = entities::entity_cast<entities::Polyline>(entity);
  return p && !p->is_3d && p->closed && p->vertices.size() > 2;
}

std::vector<NetPoint> orient_toward(std::span<const NetPoint> points, NetPoint reference) {
  std::vector<NetPoint> out(points.begin(), points.end());
  if (!out.empty() && out.back().distance(reference) < out.front().distance(reference)) std::reverse(out.begin(), out.end());
  return out;
}

PointGrid coons_patch_grid(std::span<const NetPoint> c0, std::span<const NetPoint> c1_in, std::span<const NetPoint> d0_in,
                           std::span<const NetPoint> d1_in) {
  const auto c1 = orient_toward(c1_in, c0.front());
  const auto d0 = orient_toward(d0_in, c0.front());
  const auto d1 = orient_toward(d1_in, c0.back());
  const NetPoint p00 = c0.front(), p10 = c0.back(), p01 = c1.front(), p11 = c1.back();
  const std::size_t rows = std::max<std::size_t>(2, std::min(d1.size(), std::max<std::size_t>(d0.size(), 2)));
  const std::size_t cols = std::max<std::size_t>(2, std::min(c1.size(), std::max<std::size_t>(c0.size(), 2)));
  PointGrid grid(rows, std::vector<NetPoint>(cols));
  for (std::size_t i = 0; i < rows; ++i) {
    const double s = static_cast<double>(i) / static_cast<double>(rows - 1);
    const NetPoint a0 = side_at(d0, rows, i, s), a1 = side_at(d1, rows, i, s);
    for (std::size_t k = 0; k < cols; ++k) {
      const double t = static_cast<double>(k) / static_cast<double>(cols - 1);
      const NetPoint b0 = side_at(c0, cols, k, t), b1 = side_at(c1, cols, k, t);
      const NetPoint corner = p11 * (s * t) + p01 * (s * (1 - t)) + p10 * ((1 - s) * t) + p00 * ((1 - s) * (1 - t));
      grid[i][k] = a0 * (1 - t) + a1 * t + b1 * s + b0 * (1 - s) - corner;
    }
  }
  return grid;
}

kit::Result<PointGrid, std::string> patch_grid_from_curves(std::span<const SampledCurve> curves) {
  std::vector<std::vector<NetPoint>> edges;
  std::optional<std::vector<NetPoint>> held;
  for (const SampledCurve& c : curves) {
    if (c.closed && !held && edges.empty()) {
      held = c.points;
      continue;
    }
    held.reset();
    edges.push_back(c.points);
  }
  if (held) {
    const std::vector<NetPoint>& pts = *held;
    const std::size_t m = pts.size(), q = m / 4;
    const std::size_t take = m >= 64 ? 16 : q;
    const auto part = [&](std::size_t from, std::size_t count) {
      return std::vector<NetPoint>(pts.begin() + static_cast<std::ptrdiff_t>(from),
                                   pts.begin() + static_cast<std::ptrdiff_t>(from + std::min(count, q)));
    };
    auto q1 = part(0, take), q2 = part(q, take), q3 = part(2 * q, take);
    std::reverse(q3.begin(), q3.end());
    std::vector<NetPoint> q4(pts.begin() + static_cast<std::ptrdiff_t>(3 * q),
                             pts.begin() + static_cast<std::ptrdiff_t>(std::min(m, 3 * q + 16)));
    // A closed curve of fewer than four samples (all its vertices in one place) has no quarters.
    if (q1.empty() || q2.empty() || q3.empty() || q4.empty()) {
      return tl::make_unexpected(std::string("SURFPATCH: the closed curve is too small to patch"));
    }
    return coons_patch_grid(q1, q3, q4, q2);
  }
  if (edges.size() == 4) {
    for (const auto& e : edges) {
      if (e.empty()) return tl::make_unexpected(std::string("SURFPATCH: select four edge curves, or one closed curve"));
    }
    return coons_patch_grid(edges[0], edges[1], edges[2], edges[3]);
  }
  if (edges.empty()) return tl::make_unexpected(std::string("SURFPATCH: select four edge curves, or one closed curve"));
  return tl::make_unexpected(
      fmt::format("SURFPATCH: got {} curve(s) \u2014 select exactly four edges, or one closed curve", edges.size()));
}

kit::Result<NurbSurface, std::string> patch_surface(std::span<const entities::Entity* const> curves) {
  if (curves.empty()) return tl::make_unexpected(std::string("command SURFPATCH: select four edge curves, or one closed curve"));
  std::vector<SampledCurve> sampled;
  for (const entities::Entity* e : curves) {
    if (e == nullptr) continue;
    auto pts = sample_curve_points(*e, 64);
    if (!pts) continue;
    sampled.push_back({std::move(*pts), is_closed_curve(*e)});
  }
  auto grid = patch_grid_from_curves(sampled);
  if (!grid) return tl::make_unexpected(grid.error());
  auto fitted = hovik::geom::skin_surface(*grid, grid->size(), 0.0, 6);
  if (!fitted) return tl::make_unexpected(fitted.error());
  return to_nurb_surface(*fitted);
}

EdgeSamples surface_edge_samples(const BSplineSurface& surface) {
  const auto [u0, u1] = surface.range_u();
  const auto [v0, v1] = surface.range_v();
  (void)u0;
  EdgeSamples out;
  for (int j = 0; j < 16; ++j) {
    const auto d = surface.evaluate(u1, v0 + j * (v1 - v0) / 15.0);
    out.points.push_back(d.point);
    out.du.push_back(d.du);
  }
  return out;
}

kit::Result<PointGrid, std::string> surf_blend(const NurbSurface& a, const NurbSurface& b) {
  const auto sa = nurb_surface_to_bspline(a);
  if (!sa) return tl::make_unexpected(std::string("SURFBLEND: surface A carries no control net (imported/SAT surfaces cannot blend)"));
  const auto sb = nurb_surface_to_bspline(b);
  if (!sb) return tl::make_unexpected(std::string("SURFBLEND: surface B carries no control net (imported/SAT surfaces cannot blend)"));
  const EdgeSamples ea = surface_edge_samples(*sa);
  EdgeSamples eb = surface_edge_samples(*sb);
  const NetPoint a0 = ea.points.front();
  const auto d2 = [](NetPoint p, NetPoint q) { return (p - q).length_squared(); };
  if (d2(eb.points.front(), a0) > d2(eb.points.back(), a0)) {
    std::reverse(eb.points.begin(), eb.points.end());
    std::reverse(eb.du.begin(), eb.du.end());
  }
  const std::size_t n = std::min(ea.points.size(), eb.points.size());
  double gap = 0.0;
  for (std::size_t j = 0; j < n; ++j) gap += eb.points[j].distance(ea.points[j]);
  gap *= 0.0625;
  if (gap < 1e-9) return tl::make_unexpected(std::string("SURFBLEND: the two edges coincide \u2014 nothing to bridge"));
  const double tangent = gap / 3.0;
  PointGrid rows(9);
  for (std::size_t j = 0; j < n; ++j) {
    const NetPoint span = eb.points[j] - ea.points[j];
    NetPoint da = unit_or(ea.du[j], {0, 0, 1}), db = unit_or(eb.du[j], {0, 0, 1});
    if (da.dot(span) < 0) da = -da;
    if (db.dot(span) < 0) db = -db;
    for (int r = 0; r < 9; ++r) {
      const double t = r * 0.125, t2 = t * t, t3 = t2 * t;
      const double h00 = 2 * t3 - 3 * t2 + 1, h01 = 3 * t2 - 2 * t3, h10 = t3 - 2 * t2 + t, h11 = t3 - t2;
      rows[static_cast<std::size_t>(r)].push_back(ea.points[j] * h00 + eb.points[j] * h01 + da * (h10 * tangent) +
                                                  db * (h11 * tangent));
    }
  }
  return rows;
}

kit::Result<NurbSurface, std::string> extend_surface(const NurbSurface& surface, double distance, std::uint32_t density) {
  if (!(distance > 0.0) || !std::isfinite(distance)) return tl::make_unexpected(std::string("SURFEXTEND: distance must be positive"));
  const auto s = nurb_surface_to_bspline(surface);
  if (!s) {
    return tl::make_unexpected(std::string("SURFEXTEND: the surface carries no control net (imported/SAT surfaces cannot extend)"));
  }
  const auto [u0, u1] = s->range_u();
  const auto [v0, v1] = s->range_v();
  const std::size_t nu = surface.u_count, nv = surface.v_count;
  PointGrid rows;
  for (std::size_t l = 0; l < nv; ++l) {
    const double v = v0 + static_cast<double>(l) * (v1 - v0) / static_cast<double>(nv - 1);
    std::vector<NetPoint> row;
    for (std::size_t i = 0; i < nu; ++i) row.push_back(s->evaluate(u0 + static_cast<double>(i) * (u1 - u0) / static_cast<double>(nu - 1), v).point);
    const auto edge = s->evaluate(u1, v);
    const double len = edge.du.length();
    row.push_back(len > 1e-12 ? edge.point + edge.du * (distance / len) : edge.point);
    rows.push_back(std::move(row));
  }
  auto fitted = hovik::geom::skin_surface(rows, rows.size(), 0.0, density);
  if (!fitted) return tl::make_unexpected(fitted.error());
  return to_nurb_surface(*fitted);
}

namespace {

// A point of the intersection curve with its parameters on both surfaces.
struct CrossPoint {
  NetPoint p;
  double ua = 0, va = 0, ub = 0, vb = 0;
};

CrossPoint mix(const CrossPoint& a, const CrossPoint& b, double t) {
  return {lerp(a.p, b.p, t), a.ua + (b.ua - a.ua) * t, a.va + (b.va - a.va) * t, a.ub + (b.ub - a.ub) * t,
          a.vb + (b.vb - a.vb) * t};
}

bool boxes_overlap(const hovik::geom::GridTriangle& a, const hovik::geom::GridTriangle& b) {
  return a.box_min.x <= b.box_max.x && b.box_min.x <= a.box_max.x && a.box_min.y <= b.box_max.y &&
         b.box_min.y <= a.box_max.y && a.box_min.z <= b.box_max.z && b.box_min.z <= a.box_max.z;
}

NetPoint normal_of(const hovik::geom::GridTriangle& t) { return (t.b.point - t.a.point).cross(t.c.point - t.a.point); }

std::vector<std::array<CrossPoint, 2>> intersect_meshes(const std::vector<hovik::geom::GridTriangle>& ta,
                                                        const std::vector<hovik::geom::GridTriangle>& tb) {
  std::vector<std::array<CrossPoint, 2>> out;
  for (const auto& a : ta) {
    const NetPoint na = normal_of(a);
    if (na.length() < 1e-12) continue;
    for (const auto& b : tb) {
      if (!boxes_overlap(a, b)) continue;
      const NetPoint nb = normal_of(b);
      if (nb.length() < 1e-12) continue;
      const auto dist_b = [&](NetPoint p) { return nb.dot(p - b.a.point); };
      const auto dist_a = [&](NetPoint p) { return na.dot(p - a.a.point); };
      const auto cut_a = hovik::geom::triangle_zero_cut(a, dist_b(a.a.point), dist_b(a.b.point), dist_b(a.c.point));
      if (!cut_a) continue;
      const auto cut_b = hovik::geom::triangle_zero_cut(b, dist_a(b.a.point), dist_a(b.b.point), dist_a(b.c.point));
      if (!cut_b) continue;
      const NetPoint dir = na.cross(nb);
      if (dir.length() < 1e-12) continue;
      const double a0 = dir.dot((*cut_a)[0].point), a1 = dir.dot((*cut_a)[1].point);
      const double b0 = dir.dot((*cut_b)[0].point), b1 = dir.dot((*cut_b)[1].point);
      const double lo = std::max(std::min(a0, a1), std::min(b0, b1)), hi = std::min(std::max(a0, a1), std::max(b0, b1));
      if (!(lo < hi)) continue;
      const auto at = [](const std::array<hovik::geom::GridSample, 2>& piece, double e0, double e1, double x) {
        const double f = e1 != e0 ? (x - e0) / (e1 - e0) : 0.0;
        return std::tuple{lerp(piece[0].point, piece[1].point, f), piece[0].u + (piece[1].u - piece[0].u) * f,
                          piece[0].v + (piece[1].v - piece[0].v) * f};
      };
      std::array<CrossPoint, 2> seg;
      for (int k = 0; k < 2; ++k) {
        const double x = k == 0 ? lo : hi;
        const auto [pa, ua, va] = at(*cut_a, a0, a1, x);
        const auto [pb, ub, vb] = at(*cut_b, b0, b1, x);
        (void)pb;
        seg[static_cast<std::size_t>(k)] = {pa, ua, va, ub, vb};
      }
      out.push_back(seg);
    }
  }
  return out;
}

std::vector<CrossPoint> longest_chain(const std::vector<std::array<CrossPoint, 2>>& segs, double tol) {
  std::vector<char> used(segs.size(), 0);
  const auto joins = [&](const CrossPoint& p, const CrossPoint& q) { return (p.p - q.p).length_squared() < tol * tol; };
  std::vector<std::vector<CrossPoint>> chains;
  for (std::size_t s = 0; s < segs.size(); ++s) {
    if (used[s]) continue;
    used[s] = 1;
    std::deque<CrossPoint> chain{segs[s][0], segs[s][1]};
    for (const bool at_end : {true, false}) {
      for (bool grew = true; grew;) {
        grew = false;
        for (std::size_t k = 0; k < segs.size(); ++k) {
          if (used[k]) continue;
          const CrossPoint& tip = at_end ? chain.back() : chain.front();
          const CrossPoint* add = joins(segs[k][0], tip) ? &segs[k][1] : joins(segs[k][1], tip) ? &segs[k][0] : nullptr;
          if (!add) continue;
          used[k] = 1;
          if (at_end) {
            chain.push_back(*add);
          } else {
            chain.push_front(*add);
          }
          grew = true;
          break;  // the scan restarts after every addition
        }
      }
    }
    chains.emplace_back(chain.begin(), chain.end());
  }
  std::stable_sort(chains.begin(), chains.end(), [](const auto& x, const auto& y) { return x.size() > y.size(); });
  return chains.empty() ? std::vector<CrossPoint>{} : chains.front();
}

std::vector<CrossPoint> stations_of(const std::vector<CrossPoint>& chain) {
  if (chain.size() == 1) return chain;
  std::vector<double> at{0.0};
  for (std::size_t i = 1; i < chain.size(); ++i) at.push_back(at.back() + chain[i - 1].p.distance(chain[i].p));
  const double total = at.back();
  if (total < 1e-12) return chain;
  std::vector<CrossPoint> out;
  for (int k = 0; k < 16; ++k) {
    const double len = k * total / 15.0;
    std::size_t seg = chain.size() - 2;
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
      if (at[i + 1] >= len) {
        seg = i;
        break;
      }
    }
    const double seg_len = at[seg + 1] - at[seg];
    const double f = seg_len < 1e-12 ? 0.0 : std::clamp((len - at[seg]) / seg_len, 0.0, 1.0);
    out.push_back(mix(chain[seg], chain[seg + 1], f));
  }
  return out;
}

}  // namespace

kit::Result<PointGrid, std::string> surface_fillet(const NurbSurface& a, const NurbSurface& b, double radius) {
  const auto fail = [](std::string_view text) { return tl::make_unexpected(std::string(text)); };
  if (!(radius > 0.0) || !std::isfinite(radius)) return fail("radius must be positive");
  const auto sa = nurb_surface_to_bspline(a);
  if (!sa) return fail("surface A carries no control net (imported/SAT surfaces cannot fillet)");
  const auto sb = nurb_surface_to_bspline(b);
  if (!sb) return fail("surface B carries no control net (imported/SAT surfaces cannot fillet)");

  const auto grid_a = hovik::geom::sample_surface_grid(*sa), grid_b = hovik::geom::sample_surface_grid(*sb);
  const auto tris_a = hovik::geom::grid_triangles(grid_a, hovik::geom::kGridSamples);
  const auto tris_b = hovik::geom::grid_triangles(grid_b, hovik::geom::kGridSamples);
  const auto segments = intersect_meshes(tris_a, tris_b);
  if (segments.empty()) return fail("the two surfaces do not meet \u2014 a fillet runs along their intersection");
  const double diagonal = std::max(hovik::geom::grid_extent(grid_a, hovik::geom::kGridSamples),
                                   hovik::geom::grid_extent(grid_b, hovik::geom::kGridSamples));
  const auto stations = stations_of(longest_chain(segments, 1.2 * diagonal / 24.0));

  const auto middle = [](const BSplineSurface& s) {
    const auto [u0, u1] = s.range_u();
    const auto [v0, v1] = s.range_v();
    return s.evaluate(0.5 * (u0 + u1), 0.5 * (v0 + v1)).point;
  };
  const NetPoint mid_a = middle(*sa), mid_b = middle(*sb);
  PointGrid rows;
  NetPoint prev_a, prev_b;
  for (std::size_t k = 0; k < stations.size(); ++k) {
    const CrossPoint& st = stations[k];
    const auto da = sa->evaluate(st.ua, st.va), db = sb->evaluate(st.ub, st.vb);
    NetPoint na = da.du.cross(da.dv), nb = db.du.cross(db.dv);
    if (!(na.length() > 1e-12) || !(nb.length() > 1e-12)) return fail("the intersection runs through a degenerate point (surface pole)");
    na = na / na.length();
    nb = nb / nb.length();
    if (k == 0) {
      const NetPoint ca = mid_a - st.p, cb = mid_b - st.p;
      bool found = false;
      for (const auto& [sa_sign, sb_sign] : {std::pair{1.0, 1.0}, {-1.0, 1.0}, {1.0, -1.0}, {-1.0, -1.0}}) {
        const NetPoint sum = na * sa_sign + nb * sb_sign;
        if (sum.length() >= 1e-9 && sum.dot(ca) > 0 && sum.dot(cb) > 0) {
          na = na * sa_sign, nb = nb * sb_sign, found = true;
          break;
        }
      }
      if (!found) return fail("the surfaces meet back-to-back \u2014 no fillet fits on either side");
    } else {
      if (na.dot(prev_a) < 0) na = -na;
      if (nb.dot(prev_b) < 0) nb = -nb;
    }
    prev_a = na, prev_b = nb;
    const double theta = std::acos(std::clamp(na.dot(nb), -1.0, 1.0));
    if (theta < 0.1 || theta > 3.041592653589793) return fail("the surfaces meet almost parallel \u2014 no fillet fits there");
    const NetPoint bisector = na + nb;
    if (!(bisector.length() > 1e-12)) return fail("the surfaces are tangent along their intersection");
    const NetPoint centre = st.p + bisector / bisector.length() * (radius / std::cos(theta / 2));
    std::vector<NetPoint> row;
    for (int q = 0; q <= 8; ++q) {
      const double f = q / 8.0;
      row.push_back(centre + (na * -std::sin((1 - f) * theta) + nb * -std::sin(f * theta)) * (radius / std::sin(theta)));
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace orvo::cad
