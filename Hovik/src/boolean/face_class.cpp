// Face polygons, on-face tests, interior points and face classification.
#include <hovik/boolean/face_class.hpp>
#include <hovik/tess/face_tess.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace hovik::boolean {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr std::size_t kSmallLoop = 9;  // below this many points the first usable triangle will do
constexpr int kGrid = 32;

double segment_distance_2d(kit::Vec2 q, kit::Vec2 a, kit::Vec2 b) {
  const kit::Vec2 ab = b - a;
  const double len2 = ab.length_squared();
  const double t = len2 > 0.0 ? std::clamp((q - a).dot(ab) / len2, 0.0, 1.0) : 0.0;
  return q.distance(a + ab * t);
}

bool in_any(kit::Vec2 p, std::span<const std::vector<kit::Vec2>> holes) {
  return std::any_of(holes.begin(), holes.end(), [&](const auto& h) { return point_in_polygon(p, h); });
}

Periodicity periodicity_of(const geom::Surface& s) { return s.periodic_u() ? Periodicity::PeriodicU : Periodicity::None; }

double tri_area(kit::Vec2 a, kit::Vec2 b, kit::Vec2 c) { return std::abs((b - a).cross(c - a)) * 0.5; }

std::optional<Point3> plane_interior_point(const topo::Model& model, const geom::Plane& plane,
                                           const std::vector<std::vector<Point3>>& polys) {
  const std::vector<Point3>& outer3 = polys.front();
  const std::vector<kit::Vec2> outer = plane_coords(plane.frame, outer3);
  std::vector<std::vector<kit::Vec2>> holes;
  for (std::size_t i = 1; i < polys.size(); ++i) holes.push_back(plane_coords(plane.frame, polys[i]));
  const auto tris = tess::ear_clip_polygon(outer);
  const double amin = std::pow(std::max(model.linear_tolerance, 1e-12), 2);
  std::optional<std::size_t> best;
  double best_area = 0.0;
  for (std::size_t k = 0; k < tris.size(); ++k) {
    const auto& t = tris[k];
    const kit::Vec2 a = outer[t[0]], b = outer[t[1]], c = outer[t[2]];
    const double area = tri_area(a, b, c);
    if (!(area > amin) || in_any((a + b + c) / 3.0, holes)) continue;
    if (outer.size() < kSmallLoop) {
      best = k;
      break;
    }
    if (!best || area > best_area) {
      best = k;
      best_area = area;
    }
  }
  if (best) {
    const auto& t = tris[*best];
    return (outer3[t[0]] + outer3[t[1]] + outer3[t[2]]) / 3.0;
  }
  // No usable triangle: the grid point farthest from every loop edge.
  double x0 = std::numeric_limits<double>::infinity(), x1 = -x0, y0 = x0, y1 = -x0;
  for (const kit::Vec2& p : outer) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  if (x1 > x0 && y1 > y0) {
    std::optional<kit::Vec2> pick;
    double pick_clear = -1.0;
    for (int i = 1; i <= kGrid; ++i) {
      for (int j = 1; j <= kGrid; ++j) {
        const kit::Vec2 g{x0 + i * (x1 - x0) / (kGrid + 1), y0 + j * (y1 - y0) / (kGrid + 1)};
        if (!point_in_polygon(g, outer) || in_any(g, holes)) continue;
        double clear = std::numeric_limits<double>::max();
        auto scan = [&](const std::vector<kit::Vec2>& loop) {
          for (std::size_t e = 0; e < loop.size(); ++e) {
            clear = std::min(clear, segment_distance_2d(g, loop[e], loop[(e + 1) % loop.size()]));
          }
        };
        scan(outer);
        for (const auto& h : holes) scan(h);
        if (clear > pick_clear) {
          pick_clear = clear;
          pick = g;
        }
      }
    }
    if (pick) return plane.frame.to_world(pick->x, pick->y, 0.0);
  }
  if (!tris.empty()) return (outer3[tris[0][0]] + outer3[tris[0][1]] + outer3[tris[0][2]]) / 3.0;
  return std::nullopt;
}

std::optional<Point3> curved_interior_point(const geom::Surface& surface,
                                            const std::vector<std::vector<Point3>>& polys) {
  const Periodicity per = periodicity_of(surface);
  const std::vector<kit::Vec2> outer = loop_param_polygon(surface, per, kTwoPi, polys.front());
  std::vector<std::vector<kit::Vec2>> holes;
  for (std::size_t i = 1; i < polys.size(); ++i) holes.push_back(loop_param_polygon(surface, per, kTwoPi, polys[i]));
  const auto tris = tess::ear_clip_polygon(outer);
  std::optional<kit::Vec2> best;
  double best_area = 0.0;
  for (const auto& t : tris) {
    const kit::Vec2 a = outer[t[0]], b = outer[t[1]], c = outer[t[2]];
    const double area = tri_area(a, b, c);
    const kit::Vec2 centroid = (a + b + c) / 3.0;
    if (!(area > 1e-12) || in_any(centroid, holes)) continue;
    if (!best || area > best_area) {
      best = centroid;
      best_area = area;
    }
  }
  if (!best) return std::nullopt;
  return surface.evaluate(best->x, best->y).point;
}

}  // namespace

bool point_in_polygon(kit::Vec2 p, std::span<const kit::Vec2> poly) {
  const std::size_t n = poly.size();
  if (n < 3) return false;
  bool in = false;
  for (std::size_t j = 0; j < n; ++j) {
    const kit::Vec2 a = poly[j], b = poly[j == 0 ? n - 1 : j - 1];
    if ((p.y < a.y) != (p.y < b.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) in = !in;
  }
  return in;
}

std::vector<std::vector<Point3>> face_loop_polygons(const topo::Model& model, topo::FaceHandle face) {
  const topo::Face* f = model.faces.get(face);
  if (f == nullptr) return {};
  std::vector<std::vector<Point3>> out;
  for (topo::LoopHandle lh : f->loops) {
    if (!model.loops.contains(lh)) continue;
    std::vector<Point3> poly;
    for (topo::CoedgeHandle c : model.loop_coedges(lh)) {
      const topo::Coedge* ce = model.coedges.get(c);
      if (ce == nullptr) continue;
      const topo::Edge* e = model.edges.get(ce->edge);
      if (e == nullptr) continue;
      if (const topo::Vertex* v = model.vertices.get(ce->sense ? e->start : e->end)) poly.push_back(v->point);
    }
    if (poly.size() > 2) out.push_back(std::move(poly));
  }
  return out;
}

std::vector<kit::Vec2> plane_coords(const geom::Frame& frame, std::span<const Point3> points) {
  std::vector<kit::Vec2> out;
  out.reserve(points.size());
  for (const Point3& p : points) out.push_back({(p - frame.origin).dot(frame.x), (p - frame.origin).dot(frame.y)});
  return out;
}

std::vector<kit::Vec2> loop_param_polygon(const geom::Surface& surface, Periodicity periodicity, double period,
                                          std::span<const Point3> points) {
  std::vector<kit::Vec2> out;
  if (points.empty()) return out;
  out.reserve(points.size());
  double prev = surface.inverse(points.front()).x;
  for (const Point3& p : points) {
    kit::Vec2 uv = surface.inverse(p);
    if (periodicity == Periodicity::PeriodicU) {
      const double d = uv.x - prev;
      if (d > period / 2) {
        uv.x -= period;
      } else if (d < -period / 2) {
        uv.x += period;
      }
    }
    out.push_back(uv);
    prev = uv.x;
  }
  return out;
}

bool point_on_face(const topo::Model& model, topo::FaceHandle face, Point3 point) {
  const topo::Face* f = model.faces.get(face);
  const geom::Surface* s = f == nullptr ? nullptr : model.surfaces.get(f->surface);
  if (s == nullptr) return false;
  const auto polys = face_loop_polygons(model, face);
  if (const geom::Plane* pl = s->as_plane()) {
    if (std::abs((point - pl->frame.origin).dot(pl->frame.z)) > std::max(model.linear_tolerance, 1e-6)) return false;
    if (polys.empty()) return false;
    const kit::Vec2 q = plane_coords(pl->frame, std::span(&point, 1)).front();
    if (!point_in_polygon(q, plane_coords(pl->frame, polys.front()))) return false;
    for (std::size_t i = 1; i < polys.size(); ++i) {
      if (point_in_polygon(q, plane_coords(pl->frame, polys[i]))) return false;
    }
    return true;
  }
  if (polys.empty()) return false;
  const Periodicity per = periodicity_of(*s);
  const std::vector<kit::Vec2> outer = loop_param_polygon(*s, per, kTwoPi, polys.front());
  kit::Vec2 uv = s->inverse(point);
  if (per == Periodicity::PeriodicU) {
    double m = 0.0;
    for (const kit::Vec2& p : outer) m += p.x;
    m /= static_cast<double>(outer.size());
    if (uv.x - m > std::numbers::pi) {
      uv.x -= kTwoPi;
    } else if (uv.x - m < -std::numbers::pi) {
      uv.x += kTwoPi;
    }
  }
  return point_in_polygon(uv, outer);
}

std::optional<Point3> face_interior_point(const topo::Model& model, topo::FaceHandle face) {
  const topo::Face* f = model.faces.get(face);
  const geom::Surface* s = f == nullptr ? nullptr : model.surfaces.get(f->surface);
  if (s == nullptr) return std::nullopt;
  const auto polys = face_loop_polygons(model, face);
  if (polys.empty()) return std::nullopt;
  if (const geom::Plane* pl = s->as_plane()) return plane_interior_point(model, *pl, polys);
  return curved_interior_point(*s, polys);
}

Point3 inset_point(const topo::Model& model, topo::FaceHandle face, Point3 point) {
  const topo::Face* f = model.faces.get(face);
  const geom::Surface* s = f == nullptr ? nullptr : model.surfaces.get(f->surface);
  if (s == nullptr) return point;
  const kit::Vec2 uv = s->inverse(point);
  const geom::SurfaceDerivs d = s->evaluate(uv.x, uv.y);
  const Point3 n = d.du.cross(d.dv);
  const double len = n.length();
  if (!(len > 1e-12)) return point;
  const Point3 unit = n / len;
  return f->same_sense ? point - unit * kInsetStep : point + unit * kInsetStep;
}

std::optional<FaceClass> classify_face(const topo::Model& model, topo::FaceHandle face, const BodyClassifier& other) {
  const auto p = face_interior_point(model, face);
  if (!p) return std::nullopt;
  const Point3 q = inset_point(model, face, *p);
  int odd = 0;
  for (const Point3& d : kClassifyRays) odd += other.ray_parity(q, d) ? 1 : 0;
  return odd >= 2 ? FaceClass::Inside : FaceClass::Outside;
}

}  // namespace hovik::boolean
