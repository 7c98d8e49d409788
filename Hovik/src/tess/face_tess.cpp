#include <hovik/tess/face_tess.hpp>

#include <hovik/geom/face_loops.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hovik::tess {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kHalfPi = 1.5707963267948966;
constexpr double kNormalFloor = 1e-12;
constexpr double kMinTriangleCross = 1e-18;     // squared model units
constexpr double kMinLoopExtent = 1e-9;         // parameter units
constexpr double kNearlyFullTurn = 5.969026041820607;  // 0.95 · 2π
constexpr double kOnSurface = 1e-9;             // model units
constexpr double kPoleRatio = 0.001;
constexpr double kPoleFloor = 1e-12;
constexpr double kBorderFraction = 0.02;

constexpr std::string_view kDanglingSurface = "dangling surface; yüz atlandı";
constexpr std::string_view kUnboundedSurface =
    "loop yok ve yüzey sınırsız (plane/cylinder/cone — v ekseni sonsuz); yüz atlandı";

Point3 unit_or_up(Point3 n, bool same_sense) {
  const double len = n.length();
  const Point3 unit = len > kNormalFloor ? n / len : Point3{0, 0, 1};
  return same_sense ? unit : -unit;
}

TessMesh skipped(std::string_view message, topo::FaceHandle face) {
  TessMesh mesh;
  mesh.diagnostics.push_back(TessDiagnostic{std::string(message), face, 1});
  return mesh;
}

void append_triangles(TessMesh& mesh, std::span<const TriangleIndices> tris) {
  mesh.triangle_indices.reserve(mesh.triangle_indices.size() + 3 * tris.size());
  for (const TriangleIndices& t : tris) mesh.triangle_indices.insert(mesh.triangle_indices.end(), t.begin(), t.end());
}

ParamBox bspline_domain(const geom::BSplineSurface& s) {
  const auto ku = s.knots_u(), kv = s.knots_v();
  return ParamBox{ku[s.degree_u()], ku[s.n_u()], kv[s.degree_v()], kv[s.n_v()]};
}

// A B-spline's domain reads knots by degree and count: out of range is an internal failure.
kit::Result<ParamBox, TessFailure> checked_bspline_domain(const geom::BSplineSurface& s) {
  if (s.degree_u() >= s.knots_u().size() || s.n_u() >= s.knots_u().size() || s.degree_v() >= s.knots_v().size() ||
      s.n_v() >= s.knots_v().size()) {
    return kit::Err(TessFailure{"B-spline düğüm indisi düğüm vektörünün dışında"});
  }
  return bspline_domain(s);
}

kit::Result<TessMesh, TessFailure> grid_over_samples(const geom::Surface& surface,
                                                     std::span<const LoopPolyline> polylines, bool same_sense,
                                                     const TessOptions& options) {
  const std::vector<Point3> points = flatten_samples(polylines);
  return tessellate_param_box(surface, surface_param_box(surface, points), same_sense, options);
}

// Planar faces: ear clipping in the plane's frame; vertices are exactly the shared samples.
TessMesh planar_polygon(const geom::Plane& plane, std::span<const LoopPolyline> polylines, bool same_sense) {
  TessMesh mesh;
  if (polylines.empty() || polylines[0].size() <= 2) return mesh;
  const geom::Frame& f = plane.frame;
  std::vector<UvLoop> projected;
  projected.reserve(polylines.size());
  for (const LoopPolyline& loop : polylines) {
    UvLoop uv;
    uv.reserve(loop.size());
    for (const Point3& p : loop) uv.push_back({(p - f.origin).dot(f.x), (p - f.origin).dot(f.y)});
    projected.push_back(std::move(uv));
  }
  const std::vector<TriangleIndices> tris = projected.size() == 1
                                                ? ear_clip_polygon(projected[0])
                                                : ear_clip_with_holes(projected[0], std::span(projected).subspan(1));
  if (tris.empty()) return mesh;
  const Point3 normal = unit_or_up(f.x.cross(f.y), same_sense);
  for (const LoopPolyline& loop : polylines) {
    mesh.positions.insert(mesh.positions.end(), loop.begin(), loop.end());
  }
  mesh.normals.assign(mesh.positions.size(), normal);
  append_triangles(mesh, tris);
  return mesh;
}

bool is_pole(const geom::SurfaceDerivs& d) {
  const double lu = d.du.length(), lv = d.dv.length();
  return lu <= kPoleRatio * std::max(lv, kPoleFloor) || lv <= kPoleRatio * std::max(lu, kPoleFloor);
}

enum class SingleLoopPath : std::uint8_t { Chain, Grid };

// A single loop on a closed analytic surface: its own box when the straight-edged boundary runs
// along the parameter rectangle, nearly all round, or degenerately; the chain otherwise.
SingleLoopPath choose_single_loop_path(const topo::Model& model, topo::FaceHandle face_handle,
                                       const topo::Face& face, const geom::Surface& surface,
                                       std::span<const LoopPolyline> polylines, const EdgeSampleMap& samples) {
  for (const topo::LoopHandle loop : face.loops) {
    if (!model.loops.contains(loop)) continue;
    for (const topo::CoedgeHandle c : model.loop_coedges(loop)) {
      const topo::Coedge* coedge = model.coedges.get(c);
      if (coedge == nullptr) continue;
      const topo::Edge* edge = model.edges.get(coedge->edge);
      if (edge == nullptr) continue;
      const geom::Curve* curve = model.curves.get(edge->curve);
      if (curve == nullptr || curve->as_line() == nullptr) return SingleLoopPath::Chain;
    }
  }
  const geom::FaceUvLoops uv = geom::face_uv_loops(model, face_handle, surface, samples);
  if (uv.polygons.empty() || uv.polygons[0].size() < 4) return SingleLoopPath::Grid;
  const UvLoop& first = uv.polygons[0];
  ParamBox box{first[0].x, first[0].x, first[0].y, first[0].y};
  for (const kit::Vec2 p : first) {
    box.u_lo = std::min(box.u_lo, p.x), box.u_hi = std::max(box.u_hi, p.x);
    box.v_lo = std::min(box.v_lo, p.y), box.v_hi = std::max(box.v_hi, p.y);
  }
  const double du = box.u_hi - box.u_lo, dv = box.v_hi - box.v_lo;
  if (du < kMinLoopExtent || dv < kMinLoopExtent) return SingleLoopPath::Grid;
  if (du >= kNearlyFullTurn || (surface.kind_index() == geom::SurfaceKind::Torus && dv >= kNearlyFullTurn)) {
    return SingleLoopPath::Grid;
  }
  for (const LoopPolyline& loop : polylines) {
    for (const Point3& p : loop) {
      const kit::Vec2 q = surface.inverse(p);
      const geom::SurfaceDerivs d = surface.evaluate(q.x, q.y);
      if ((d.point - p).length() > kOnSurface || is_pole(d)) return SingleLoopPath::Chain;
    }
  }
  return all_on_box_border(first, box, kBorderFraction * du, kBorderFraction * dv) ? SingleLoopPath::Grid
                                                                                    : SingleLoopPath::Chain;
}

// A loop whose samples all sit on one point, as the lone vertex of a cone's apex.
bool point_loop(const LoopPolyline& loop) {
  return std::all_of(loop.begin(), loop.end(), [&](const Point3& p) { return p.distance(loop.front()) < kOnSurface; });
}

bool on_pole(const geom::Surface& surface, Point3 p) {
  const kit::Vec2 q = surface.inverse(p);
  const geom::SurfaceDerivs d = surface.evaluate(q.x, q.y);
  return (d.point - p).length() <= kOnSurface && is_pole(d);
}

// A cone or sphere face bounded by one circle of constant v and by loops that shrink to the
// apex or pole: the face is the whole band between them. Its (u, v) outline is a line with no
// area, which the chain can only fill with flat slivers; the grid over the box of all boundary
// points reaches the apex and is the right surface.
bool band_to_pole(const geom::Surface& surface, std::span<const LoopPolyline> polylines) {
  const geom::SurfaceKind kind = surface.kind_index();
  if (kind != geom::SurfaceKind::Cone && kind != geom::SurfaceKind::Sphere) return false;
  std::size_t lines = 0, points = 0;
  const LoopPolyline* line = nullptr;
  for (const LoopPolyline& loop : polylines) {
    if (loop.empty()) continue;
    if (!point_loop(loop)) {
      ++lines;
      line = &loop;
    } else if (on_pole(surface, loop.front())) {
      ++points;
    } else {
      return false;
    }
  }
  if (lines != 1) return false;
  // A seam from the rim to the apex puts the apex into the rim's own loop (the seam is used both
  // ways, so its outline has no area either): the apex counts as the shrinking loop.
  std::vector<Point3> rim;
  for (const Point3& p : *line) {
    if (on_pole(surface, p)) {
      ++points;
    } else {
      rim.push_back(p);
    }
  }
  if (points == 0 || rim.empty()) return false;
  const double v0 = surface.inverse(rim.front()).y;
  return std::all_of(rim.begin(), rim.end(), [&](const Point3& p) {
    return std::fabs(surface.inverse(p).y - v0) <= kMinLoopExtent * std::max(1.0, std::fabs(v0));
  });
}

}  // namespace

ChainResult triangulate_uv_loops(std::span<const UvLoop> loops, const TessOptions& options) {
  ChainResult out;
  if (loops.empty()) return out;
  const bool debug = kit::env::get("HOVIK_TESS_DEBUG").has_value();
  if (auto cdt = cdt_triangulate(loops, options.chord_tolerance, options.max_points)) {
    out.path = ChainPath::Cdt;
    out.triangles = std::move(cdt->triangles);
    out.added = std::move(cdt->added_points);
    if (debug) kit::diag::eprintln("  yol: CDT ({} üçgen)", out.triangles.size());
  } else {
    out.path = ChainPath::EarClip;
    out.triangles = ear_clip_with_holes(loops[0], loops.subspan(1));
    if (debug) kit::diag::eprintln("  yol: CDT DÜŞTÜ → ear-clip ({} üçgen)", out.triangles.size());
  }
  if (out.triangles.empty()) {
    if (debug) kit::diag::eprintln("  yol: ear-clip de BOŞ → param-bbox GRID (paylaşılan kenar örnekleri KULLANILMAZ)");
    out.path = ChainPath::Grid;
    out.added.clear();
  }
  return out;
}

kit::Result<TessMesh, TessFailure> triangulate_trimmed_face(const topo::Model& model, topo::FaceHandle face_handle,
                                                            const geom::Surface& surface,
                                                            std::span<const LoopPolyline> loop_polylines,
                                                            const EdgeSampleMap& samples, bool same_sense,
                                                            const TessOptions& options) {
  const geom::FaceUvLoops uv = geom::face_uv_loops(model, face_handle, surface, samples);
  if (uv.polygons.empty()) return TessMesh{};
  const std::span<const UvLoop> loops = uv.polygons;
  ChainResult chain = triangulate_uv_loops(loops, options);
  if (chain.path == ChainPath::Grid) return grid_over_samples(surface, loop_polylines, same_sense, options);
  const std::vector<TriangleIndices>& tris = chain.triangles;
  const std::vector<kit::Vec2>& added = chain.added;

  // The loops' points stand for the shared edge samples when the index lists line up with the
  // polylines; then neighbouring faces meet without cracks.
  std::size_t loop_points = 0;
  for (const UvLoop& l : loops) loop_points += l.size();
  bool usable = uv.indices.size() <= loop_polylines.size();
  std::size_t listed = 0;
  for (std::size_t k = 0; usable && k < uv.indices.size(); ++k) {
    listed += uv.indices[k].size();
    for (const std::uint32_t i : uv.indices[k]) {
      if (i >= loop_polylines[k].size()) usable = false;
    }
  }
  usable = usable && listed == loop_points;
  std::vector<const Point3*> shared;
  if (usable) {
    shared.reserve(loop_points);
    for (std::size_t k = 0; k < uv.indices.size(); ++k) {
      for (const std::uint32_t i : uv.indices[k]) shared.push_back(&loop_polylines[k][i]);
    }
  }

  TessMesh mesh;
  std::vector<kit::Vec2> vertices = flatten_loops(loops);
  vertices.insert(vertices.end(), added.begin(), added.end());
  mesh.positions.reserve(vertices.size());
  mesh.normals.reserve(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const geom::SurfaceDerivs d = surface.evaluate(vertices[i].x, vertices[i].y);
    mesh.positions.push_back(usable && i < shared.size() ? *shared[i] : d.point);
    mesh.normals.push_back(unit_or_up(d.du.cross(d.dv), same_sense));
  }
  for (const TriangleIndices& t : tris) {
    if (t[0] >= vertices.size() || t[1] >= vertices.size() || t[2] >= vertices.size()) {
      return kit::Err(TessFailure{"üçgen indisi köşe listesinin dışında"});
    }
    const Point3 a = mesh.positions[t[0]], b = mesh.positions[t[1]], c = mesh.positions[t[2]];
    if ((b - a).cross(c - a).length() > kMinTriangleCross) {
      mesh.triangle_indices.insert(mesh.triangle_indices.end(), t.begin(), t.end());
    }
  }
  return mesh;
}

kit::Result<TessMesh, TessFailure> triangulate_face(const topo::Model& model, topo::FaceHandle face_handle,
                                                    const topo::Face& face,
                                                    std::span<const LoopPolyline> loop_polylines,
                                                    const EdgeSampleMap& samples, const TessOptions& options) {
  const geom::Surface* surface = model.surfaces.get(face.surface);
  if (surface == nullptr) return skipped(kDanglingSurface, face_handle);
  const bool sense = face.same_sense;
  const std::size_t loop_count = face.loops.size();
  const geom::SurfaceKind kind = surface->kind_index();

  if (loop_count == 0) {
    switch (kind) {
      case geom::SurfaceKind::Sphere:
        return tessellate_param_box(*surface, {0.0, kTwoPi, -kHalfPi, kHalfPi}, sense, options);
      case geom::SurfaceKind::Torus:
        return tessellate_param_box(*surface, {0.0, kTwoPi, 0.0, kTwoPi}, sense, options);
      case geom::SurfaceKind::BSpline: {
        KIT_TRY_ASSIGN(const ParamBox box, checked_bspline_domain(std::get<geom::BSplineSurface>(surface->kind)));
        return tessellate_param_box(*surface, box, sense, options);
      }
      case geom::SurfaceKind::Plane:
      case geom::SurfaceKind::Cylinder:
      case geom::SurfaceKind::Cone:
        return skipped(kUnboundedSurface, face_handle);
    }
  }
  if (const geom::Plane* plane = surface->as_plane()) return planar_polygon(*plane, loop_polylines, sense);
  if (band_to_pole(*surface, loop_polylines)) {
    return grid_over_samples(*surface, loop_polylines, sense, options);
  }
  if (loop_count >= 2) {
    return triangulate_trimmed_face(model, face_handle, *surface, loop_polylines, samples, sense, options);
  }
  if (kind == geom::SurfaceKind::BSpline) {
    KIT_TRY_ASSIGN(const ParamBox box, checked_bspline_domain(std::get<geom::BSplineSurface>(surface->kind)));
    return tessellate_param_box(*surface, box, sense, options);
  }
  switch (choose_single_loop_path(model, face_handle, face, *surface, loop_polylines, samples)) {
    case SingleLoopPath::Grid:
      return grid_over_samples(*surface, loop_polylines, sense, options);
    case SingleLoopPath::Chain:
      return triangulate_trimmed_face(model, face_handle, *surface, loop_polylines, samples, sense, options);
  }
  return TessMesh{};
}

}  // namespace hovik::tess
