#include <dunmo/feature/shell.hpp>

#include <dunmo/feature/facet_body.hpp>

#include <hovik/boolean/imprint.hpp>
#include <hovik/topo/edit.hpp>

#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace dunmo::feature {

using namespace hovik::topo;
namespace geom = hovik::geom;

namespace {

constexpr double kWeld = 1e-6;  // model units: corners this close are one vertex

// Index of the first position less than kWeld from p, or none.
std::optional<std::uint32_t> find_welded(const std::vector<Point3>& list, Point3 p) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].distance(p) < kWeld) return static_cast<std::uint32_t>(i);
  }
  return std::nullopt;
}

std::uint32_t weld(std::vector<Point3>& list, Point3 p) {
  if (auto i = find_welded(list, p)) return *i;
  list.push_back(p);
  return static_cast<std::uint32_t>(list.size() - 1);
}

std::uint64_t pair_key(std::uint32_t a, std::uint32_t b) {
  return (static_cast<std::uint64_t>(std::min(a, b)) << 32) | std::max(a, b);
}

// The plane normal of a polygon from its first three corners; (0, 0, 1) when they do not span
// a plane or there are fewer than three.
Point3 first_three_normal(std::span<const Point3> pts) {
  if (pts.size() < 3) return {0, 0, 1};
  return detail::unit_or((pts[1] - pts[0]).cross(pts[2] - pts[0]), {0, 0, 1});
}

// The part of p - origin perpendicular to the axis.
Point3 off_axis(Point3 p, const geom::Frame& f) {
  const Point3 d = p - f.origin;
  return d - f.z * d.dot(f.z);
}

struct FaceRecord {
  std::vector<Point3> polygon;
  FaceHandle face;
  Point3 normal;
  bool open = false;
};

struct Constraint {
  Point3 direction;
  double distance = 0.0;
};

std::optional<Point3> bspline_normal(const geom::BSplineSurface& s, std::span<const Point3> polygon) {
  const auto U = s.knots_u();
  const auto V = s.knots_v();
  const std::size_t pu = s.degree_u(), pv = s.degree_v(), nu = s.n_u(), nv = s.n_v();
  if (nu != 0 && nv != 0 && pu < U.size() && nu < U.size() && pv < V.size() && nv < V.size()) {
    Point3 sum;
    int counted = 0;
    for (int i = 0; i < 5; ++i) {
      for (int k = 0; k < 5; ++k) {
        const double u = U[pu] + (i + 0.5) * (U[nu] - U[pu]) / 5.0;
        const double v = V[pv] + (k + 0.5) * (V[nv] - V[pv]) / 5.0;
        const auto d = s.evaluate(u, v);
        const Point3 c = d.du.cross(d.dv);
        const double len = c.length();
        if (len > 1e-12) {
          sum += c / len;
          ++counted;
        }
      }
    }
    if (counted > 0) {
      const Point3 avg = sum / counted;
      if (avg.length() > 1e-30) return avg / avg.length();
    }
  }
  return first_three_normal(polygon);
}

// The outward normal estimate of a face from its surface kind.
std::optional<Point3> estimate_normal(const geom::Surface& surface, std::span<const Point3> polygon) {
  return std::visit(
      [&](const auto& s) -> std::optional<Point3> {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, geom::Cylinder>) {
          Point3 best;
          double best_len = 0.0;
          for (const Point3& q : polygon) {
            const Point3 w = off_axis(q, s.frame);
            if (w.length() > best_len) {
              best_len = w.length();
              best = w / best_len;
            }
          }
          if (best_len <= 0.0) return std::nullopt;
          return best;
        } else if constexpr (std::is_same_v<S, geom::BSplineSurface>) {
          return bspline_normal(s, polygon);
        } else {
          return s.frame.z;
        }
      },
      surface.kind);
}

// The direction and distance a kept face asks of the inner position of p.
Constraint constraint_for(const geom::Surface& surface, const FaceRecord& rec, bool same_sense, Point3 p,
                          double t) {
  // Curved faces offset along their geometric normal at p; on a reversed face (the inside of a
  // hole) that normal points into the material, so it is turned to face out like the record's.
  const double sense = same_sense ? 1.0 : -1.0;
  return std::visit(
      [&](const auto& s) -> Constraint {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, geom::Cylinder>) {
          const Point3 w = off_axis(p, s.frame);
          if (w.length() > 1e-6 && s.radius > 1e-6) return {w / w.length() * sense, t};
          return {rec.normal, t};
        } else if constexpr (std::is_same_v<S, geom::Cone>) {
          const Point3 w = off_axis(p, s.frame);
          if (w.length() > 1e-6) return {w / w.length() * sense, t / std::max(std::abs(std::cos(s.half_angle)), 0.1)};
          return {rec.normal, t};
        } else if constexpr (std::is_same_v<S, geom::Sphere>) {
          const Point3 d = p - s.frame.origin;
          if (d.length() > 1e-6 && s.radius > 1e-6) return {d / d.length() * sense, t};
          return {rec.normal, t};
        } else if constexpr (std::is_same_v<S, geom::Torus>) {
          const Point3 w = off_axis(p, s.frame);
          if (w.length() > 1e-6 && s.minor_radius > 1e-6) {
            const Point3 c = s.frame.origin + w / w.length() * s.major_radius;
            const Point3 d = p - c;
            if (d.length() > 1e-6) return {d / d.length() * sense, t};
          }
          return {rec.normal, t};
        } else {
          return {rec.normal, t};
        }
      },
      surface.kind);
}

double det3(const std::array<std::array<double, 3>, 3>& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

// The least-squares inner position of p for its constraints (Cramer's rule on the damped normal
// equations; the damping keeps the system solvable where fewer than three directions meet).
Point3 solve_inner(Point3 p, std::span<const Constraint> cs) {
  if (cs.empty()) return p;
  double largest = 1.0;
  for (const Constraint& c : cs) largest = std::max(largest, std::abs(c.distance));
  const double damping = 1e-9 * largest;
  std::array<std::array<double, 3>, 3> m{};
  std::array<double, 3> b{};
  for (const Constraint& c : cs) {
    const std::array<double, 3> n{c.direction.x, c.direction.y, c.direction.z};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] += n[i] * n[j];
      b[i] -= c.distance * n[i];
    }
  }
  for (int i = 0; i < 3; ++i) m[i][i] += damping;
  const double det = det3(m);
  if (det == 0.0) return p;
  std::array<double, 3> x{};
  for (int col = 0; col < 3; ++col) {
    auto mc = m;
    for (int r = 0; r < 3; ++r) mc[r][col] = b[r];
    x[col] = det3(mc) / det;
  }
  return p + Point3{x[0], x[1], x[2]};
}

}  // namespace

kit::Result<BodyHandle, FeatureError> body_from_polygons(Model& model, std::vector<PolygonFace> faces) {
  std::vector<Point3> welded;
  std::vector<detail::Facet> facets;
  facets.reserve(faces.size());
  for (const PolygonFace& f : faces) {
    detail::Facet facet;
    facet.corners.reserve(f.points.size());
    for (const Point3& p : f.points) facet.corners.push_back(weld(welded, p));
    const Point3 c = first_three_normal(f.points);
    facet.normal = c.dot(f.normal) > 0.0 ? c : -c;
    facets.push_back(std::move(facet));
  }
  auto body = detail::build_facet_body(model, welded, facets, {.name = "chamfer_result", .closed = true, .loop_invariant = {}});
  if (!body) return kit::Err(FeatureError::kernel("chamfer build_loop: " + body.error().to_string()));
  return *body;
}

kit::Result<BodyHandle, FeatureError> shell(Model& model, BodyHandle body, double thickness,
                                            std::span<const FaceHandle> open_faces) {
  const double t = thickness;
  if (!(t > 0.0) || !std::isfinite(t)) return kit::Err(FeatureError::invalid_feature("shell: kalınlık pozitif olmalı"));
  const FeatureError no_normal = FeatureError::invalid_feature("shell: face normali hesaplanamadi");

  const std::unordered_set<FaceHandle> open_set(open_faces.begin(), open_faces.end());
  std::vector<FaceRecord> records;
  for (const FaceHandle fh : model.body_faces(body)) {
    FaceRecord rec;
    rec.polygon = hovik::boolean::face_boundary_points(model, fh, hovik::boolean::BoundarySampling::VerticesOnly);
    rec.face = fh;
    const Face* f = model.faces.get(fh);
    const geom::Surface* s = f ? model.surfaces.get(f->surface) : nullptr;
    if (!s) return kit::Err(no_normal);
    auto n = estimate_normal(*s, rec.polygon);
    if (!n) return kit::Err(no_normal);
    rec.normal = f->same_sense ? *n : -*n;
    rec.open = open_set.contains(fh);
    records.push_back(std::move(rec));
  }

  // Rim: sides of open faces shared by two open faces are inner pairs and get no wall.
  std::vector<Point3> open_points;
  for (const FaceRecord& r : records) {
    if (!r.open) continue;
    for (const Point3& p : r.polygon) weld(open_points, p);
  }
  std::unordered_map<std::uint64_t, int> rim_count;
  for (const FaceRecord& r : records) {
    if (!r.open) continue;
    const std::size_t m = r.polygon.size();
    for (std::size_t k = 0; k < m; ++k) {
      const auto a = *find_welded(open_points, r.polygon[k]);
      const auto b = *find_welded(open_points, r.polygon[(k + 1) % m]);
      ++rim_count[pair_key(a, b)];
    }
  }

  std::vector<Point3> points;
  for (const FaceRecord& r : records) {
    for (const Point3& p : r.polygon) weld(points, p);
  }
  std::vector<Point3> inner(points.size());
  std::vector<Constraint> constraints;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point3 p = points[i];
    constraints.clear();
    for (const FaceRecord& r : records) {
      if (r.open) continue;
      bool touches = false;
      for (const Point3& q : r.polygon) {
        if (q.distance(p) < kWeld) {
          touches = true;
          break;
        }
      }
      if (!touches) continue;
      const Face* f = model.faces.get(r.face);
      const geom::Surface* s = f ? model.surfaces.get(f->surface) : nullptr;
      if (!s) continue;
      constraints.push_back(constraint_for(*s, r, f->same_sense, p, t));
    }
    inner[i] = solve_inner(p, constraints);
  }
  const auto inner_of = [&](Point3 x) {
    const auto i = find_welded(points, x);
    return i ? inner[*i] : x;
  };

  std::vector<PolygonFace> out;
  for (const FaceRecord& r : records) {
    const std::size_t m = r.polygon.size();
    if (r.open) {
      for (std::size_t k = 0; k < m; ++k) {
        const Point3 a = r.polygon[k], b = r.polygon[(k + 1) % m];
        const auto ia = *find_welded(open_points, a);
        const auto ib = *find_welded(open_points, b);
        if (rim_count[pair_key(ia, ib)] >= 2) continue;
        const Point3 in_a = inner_of(a), in_b = inner_of(b);
        const Point3 c = (b - a).cross(in_a - a);
        const double len = c.length();
        out.push_back(PolygonFace{{a, b, in_b, in_a}, len > 1e-10 ? c / len : r.normal});
      }
    } else {
      out.push_back(PolygonFace{r.polygon, r.normal});
      std::vector<Point3> inner_poly;
      inner_poly.reserve(m);
      for (const Point3& q : r.polygon) inner_poly.push_back(inner_of(q));
      out.push_back(PolygonFace{std::move(inner_poly), -r.normal});
    }
  }

  if (auto removed = remove_body(model, body); !removed) {
    return kit::Err(FeatureError::kernel("shell remove_body hatasi: " + removed.error().to_string()));
  }
  return body_from_polygons(model, std::move(out));
}

}  // namespace dunmo::feature
