#include <hovik/tess/face_tess.hpp>

#include <hovik/tess/refine.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hovik::tess {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kPoleRatio = 0.001;          // unit-less: a partial this much shorter than the other vanishes
constexpr double kPoleFloor = 1e-12;
constexpr double kNormalFloor = 1e-12;        // |S_u × S_v| at or below: no normal direction
constexpr double kMinTriangleCross = 1e-18;   // squared model units: a thinner triangle is dropped
constexpr double kMinBoxWidth = 1e-12;        // parameter units
constexpr double kFullTurnSlack = 1e-6;       // radians
constexpr int kMaxGridDepth = 5;
constexpr double kLatticeSteps = 32.0;        // 2^kMaxGridDepth

bool closed_surface(const geom::Surface& s) {
  const geom::SurfaceKind k = s.kind_index();
  return k == geom::SurfaceKind::Cylinder || k == geom::SurfaceKind::Cone || k == geom::SurfaceKind::Sphere ||
         k == geom::SurfaceKind::Torus;
}

PoleFlags flags_of(const geom::SurfaceDerivs& d) {
  const double lu = d.du.length(), lv = d.dv.length();
  return {lu <= kPoleRatio * std::max(lv, kPoleFloor), lv <= kPoleRatio * std::max(lu, kPoleFloor)};
}

Point3 vertex_normal(const geom::SurfaceDerivs& d, bool same_sense) {
  const Point3 n = d.du.cross(d.dv);
  const double len = n.length();
  const Point3 unit = len > kNormalFloor ? n / len : Point3{0, 0, 1};
  return same_sense ? unit : -unit;
}

std::uint32_t lattice_coordinate(double x, double lo, double hi) {
  const double r = std::round((x - lo) / (hi - lo) * kLatticeSteps);  // halves away from zero
  return static_cast<std::uint32_t>(std::clamp(r, 0.0, kLatticeSteps));
}

// Grid count along one parameter: the largest sample count of three iso-line refinements.
std::uint32_t iso_count(const TessOptions& options, double t0, double delta,
                        kit::FunctionRef<Point3(double, double)> point_at, double o0, double o1) {
  std::size_t most = 0;
  for (const double other : {o0, 0.5 * (o0 + o1), o1}) {
    const auto params = refine_interval(t0, delta, [&](double t) { return point_at(t, other); }, options);
    most = std::max(most, params.size());
  }
  const std::uint32_t s = std::max<std::uint32_t>(options.min_segments, 1);
  const auto c = static_cast<std::uint32_t>(std::min<std::size_t>(most, 0xFFFFFFFFu));
  return std::clamp<std::uint32_t>(c == 0 ? 0 : c - 1, s, options.max_points);
}

}  // namespace

std::vector<Point3> flatten_samples(std::span<const std::vector<Point3>> samples) {
  std::vector<Point3> out;
  for (const auto& list : samples) out.insert(out.end(), list.begin(), list.end());
  return out;
}

std::vector<PoleFlags> pole_flags(const geom::Surface& surface, std::span<const kit::Vec2> points) {
  std::vector<PoleFlags> out;
  out.reserve(points.size());
  for (const kit::Vec2 p : points) out.push_back(flags_of(surface.evaluate(p.x, p.y)));
  return out;
}

ParamBox surface_param_box(const geom::Surface& surface, std::span<const Point3> points) {
  std::vector<double> us, vs;
  std::optional<kit::Vec2> first;
  for (const Point3& p : points) {
    const kit::Vec2 uv = surface.inverse(p);
    if (!first) first = uv;
    const PoleFlags f = flags_of(surface.evaluate(uv.x, uv.y));
    if (!f.u_degenerate) us.push_back(uv.x);
    if (!f.v_degenerate) vs.push_back(uv.y);
  }
  if (first && us.empty()) us.push_back(first->x);
  if (first && vs.empty()) vs.push_back(first->y);
  const auto [u_lo, u_hi] = param_range(us, surface.periodic_u());
  const auto [v_lo, v_hi] = param_range(vs, surface.periodic_v());
  return {u_lo, u_hi, v_lo, v_hi};
}

void push_grid_triangle(TessMesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  const Point3 pa = mesh.positions[a], pb = mesh.positions[b], pc = mesh.positions[c];
  if ((pb - pa).cross(pc - pa).length() > kMinTriangleCross) {
    mesh.triangle_indices.insert(mesh.triangle_indices.end(), {a, b, c});
  }
}

std::uint32_t grid_vertex(const geom::Surface& surface, double u, double v, bool same_sense, TessMesh& mesh,
                          LatticeMap& lattice, const ParamBox& whole) {
  const std::uint64_t key = (static_cast<std::uint64_t>(lattice_coordinate(u, whole.u_lo, whole.u_hi)) << 32) |
                            lattice_coordinate(v, whole.v_lo, whole.v_hi);
  if (const auto it = lattice.find(key); it != lattice.end()) return it->second;
  const geom::SurfaceDerivs d = surface.evaluate(u, v);
  const auto index = static_cast<std::uint32_t>(mesh.positions.size());
  mesh.positions.push_back(d.point);
  mesh.normals.push_back(vertex_normal(d, same_sense));
  lattice.emplace(key, index);
  return index;
}

void subdivide_grid_cell(const geom::Surface& surface, const ParamBox& cell, int depth, double tolerance,
                         bool same_sense, TessMesh& mesh, LatticeMap& lattice, const ParamBox& whole) {
  const double u0 = cell.u_lo, u1 = cell.u_hi, v0 = cell.v_lo, v1 = cell.v_hi;
  if (depth < kMaxGridDepth) {
    const double um = 0.5 * (u0 + u1), vm = 0.5 * (v0 + v1);
    const Point3 corners = (surface.evaluate(u0, v0).point + surface.evaluate(u1, v0).point +
                            surface.evaluate(u1, v1).point + surface.evaluate(u0, v1).point) / 4.0;
    if ((surface.evaluate(um, vm).point - corners).length() > tolerance) {
      const ParamBox quads[4] = {{u0, um, v0, vm}, {um, u1, v0, vm}, {um, u1, vm, v1}, {u0, um, vm, v1}};
      for (const ParamBox& q : quads) {
        subdivide_grid_cell(surface, q, depth + 1, tolerance, same_sense, mesh, lattice, whole);
      }
      return;
    }
  }
  const std::uint32_t a = grid_vertex(surface, u0, v0, same_sense, mesh, lattice, whole);
  const std::uint32_t b = grid_vertex(surface, u1, v0, same_sense, mesh, lattice, whole);
  const std::uint32_t c = grid_vertex(surface, u1, v1, same_sense, mesh, lattice, whole);
  const std::uint32_t e = grid_vertex(surface, u0, v1, same_sense, mesh, lattice, whole);
  push_grid_triangle(mesh, a, b, c);
  push_grid_triangle(mesh, a, c, e);
}

kit::Result<TessMesh, TessFailure> tessellate_param_box(const geom::Surface& surface, const ParamBox& box,
                                                        bool same_sense, const TessOptions& options) {
  TessMesh mesh;
  if (std::fabs(box.u_hi - box.u_lo) < kMinBoxWidth || std::fabs(box.v_hi - box.v_lo) < kMinBoxWidth) return mesh;
  const bool full_turn = closed_surface(surface) && std::fabs((box.u_hi - box.u_lo) - kTwoPi) < kFullTurnSlack;
  if (!full_turn) {
    LatticeMap lattice;
    subdivide_grid_cell(surface, box, 0, options.chord_tolerance, same_sense, mesh, lattice, box);
    return mesh;
  }

  const std::uint32_t s = std::max<std::uint32_t>(options.min_segments, 1);
  if (options.max_points < s) return kit::Err(TessFailure{"max_points, min_segments değerinden küçük"});
  const auto at_uv = [&](double u, double v) { return surface.evaluate(u, v).point; };
  const auto at_vu = [&](double v, double u) { return surface.evaluate(u, v).point; };
  const std::uint32_t nu = iso_count(options, box.u_lo, box.u_hi - box.u_lo, at_uv, box.v_lo, box.v_hi);
  const std::uint32_t nv = iso_count(options, box.v_lo, box.v_hi - box.v_lo, at_vu, box.u_lo, box.u_hi);
  const std::size_t row = static_cast<std::size_t>(nu) + 1;
  mesh.positions.reserve(row * (nv + 1));
  mesh.normals.reserve(row * (nv + 1));
  for (std::uint32_t j = 0; j <= nv; ++j) {
    const double v = box.v_lo + j * (box.v_hi - box.v_lo) / nv;
    for (std::uint32_t k = 0; k <= nu; ++k) {
      const double u = box.u_lo + k * (box.u_hi - box.u_lo) / nu;
      const geom::SurfaceDerivs d = surface.evaluate(u, v);
      mesh.positions.push_back(d.point);
      mesh.normals.push_back(vertex_normal(d, same_sense));
    }
  }
  for (std::uint32_t j = 0; j < nv; ++j) {
    for (std::uint32_t k = 0; k < nu; ++k) {
      const auto l = static_cast<std::uint32_t>(j * row + k);
      push_grid_triangle(mesh, l, l + 1, l + nu + 2);
      push_grid_triangle(mesh, l, l + nu + 2, l + nu + 1);
    }
  }
  return mesh;
}

}  // namespace hovik::tess
