#include <hovik/topo/transform.hpp>
#include <kit/overloaded.hpp>

#include <cmath>
#include <unordered_set>

namespace hovik::topo {
namespace {

struct BodyParts {
  std::vector<SurfaceHandle> surfaces;
  std::vector<CurveHandle> curves;
  std::vector<VertexHandle> vertices;
  std::vector<FaceHandle> faces;
};

// Every surface, curve and vertex the body's loop walks reach, each once.
BodyParts collect(const Model& m, BodyHandle body) {
  BodyParts parts;
  std::unordered_set<SurfaceHandle> s_seen;
  std::unordered_set<CurveHandle> c_seen;
  std::unordered_set<VertexHandle> v_seen;
  parts.faces = m.body_faces(body);
  for (FaceHandle fh : parts.faces) {
    const Face* f = m.faces.get(fh);
    if (f == nullptr) continue;
    if (s_seen.insert(f->surface).second) parts.surfaces.push_back(f->surface);
    for (LoopHandle lp : f->loops) {
      if (!m.loops.contains(lp)) continue;
      for (CoedgeHandle c : m.loop_coedges(lp)) {
        const Coedge* ce = m.coedges.get(c);
        if (ce == nullptr) continue;
        const Edge* e = m.edges.get(ce->edge);
        if (e == nullptr) continue;
        if (c_seen.insert(e->curve).second) parts.curves.push_back(e->curve);
        if (v_seen.insert(e->start).second) parts.vertices.push_back(e->start);
        if (v_seen.insert(e->end).second) parts.vertices.push_back(e->end);
      }
    }
  }
  return parts;
}

// Applies the same change to every geometry record of the body: points by `point`, vectors by
// `vector` (renormalised), frames by `frame`.
template <class PointF, class VectorF, class FrameF>
void apply(Model& m, const BodyParts& parts, PointF point, VectorF vector, FrameF frame) {
  for (VertexHandle vh : parts.vertices) {
    if (Vertex* v = m.vertices.get_mut(vh)) v->point = point(v->point);
  }
  for (CurveHandle ch : parts.curves) {
    geom::Curve* c = m.curves.get_mut(ch);
    if (c == nullptr) continue;
    std::visit(kit::overloaded{
                   [&](geom::Line& l) {
                     l.origin = point(l.origin);
                     l.direction = geom::normalized_or_same(vector(l.direction));
                   },
                   [&](geom::Circle& k) { frame(k.frame); },
                   [&](geom::Ellipse& k) { frame(k.frame); },
                   [&](geom::BSplineCurve& k) {
                     for (Point3& p : k.control_points_mut()) p = point(p);
                   },
               },
               c->kind);
  }
  for (SurfaceHandle sh : parts.surfaces) {
    geom::Surface* s = m.surfaces.get_mut(sh);
    if (s == nullptr) continue;
    std::visit(kit::overloaded{
                   [&](geom::Plane& k) { frame(k.frame); },
                   [&](geom::Cylinder& k) { frame(k.frame); },
                   [&](geom::Cone& k) { frame(k.frame); },
                   [&](geom::Sphere& k) { frame(k.frame); },
                   [&](geom::Torus& k) { frame(k.frame); },
                   [&](geom::BSplineSurface& k) {
                     for (Point3& p : k.control_points_mut()) p = point(p);
                   },
               },
               s->kind);
  }
}

}  // namespace

kit::Result<void, TransformError> mirror_body(Model& m, BodyHandle body, Point3 point, Point3 normal) {
  if (!m.bodies.contains(body)) return kit::Err(TransformError::NoSuchBody);
  const double len = normal.length();
  // A NaN normal would pass the length test and fill the body with NaN geometry.
  if (!(len >= kZeroLength) || !std::isfinite(len) || !point.is_finite()) return kit::Err(TransformError::NotRigid);
  const Point3 n = normal / len;
  const BodyParts parts = collect(m, body);
  apply(
      m, parts, [&](Point3 p) { return geom::reflect_point(p, point, n); },
      [&](Point3 d) { return geom::reflect_vector(d, n); }, [&](geom::Frame& f) { f.reflect(point, n); });
  for (FaceHandle fh : parts.faces) {
    if (Face* f = m.faces.get_mut(fh)) f->same_sense = !f->same_sense;
  }
  return {};
}

kit::Result<void, TransformError> transform_body(Model& m, BodyHandle body, const geom::Transform& t) {
  if (!m.bodies.contains(body)) return kit::Err(TransformError::NoSuchBody);
  const Point3 c0 = t.column(0), c1 = t.column(1), c2 = t.column(2);
  const bool unit = std::abs(c0.length() - 1) < kRigidTolerance && std::abs(c1.length() - 1) < kRigidTolerance &&
                    std::abs(c2.length() - 1) < kRigidTolerance;
  const bool orthogonal = std::abs(c0.dot(c1)) < kRigidTolerance && std::abs(c1.dot(c2)) < kRigidTolerance &&
                          std::abs(c0.dot(c2)) < kRigidTolerance;
  if (!unit || !orthogonal || !(c2.dot(c0.cross(c1)) > 0.0)) return kit::Err(TransformError::NotRigid);
  // Refuse non-finite translations and projective terms too: they would leave NaN geometry.
  for (double v : t.m) {
    if (!std::isfinite(v)) return kit::Err(TransformError::NotRigid);
  }
  const BodyParts parts = collect(m, body);
  apply(
      m, parts, [&](Point3 p) { return t.apply_point(p); }, [&](Point3 d) { return t.apply_vector(d); },
      [&](geom::Frame& f) { f.transform(t); });
  return {};
}

geom::Transform rotation_translation(Point3 u, double angle, Point3 tr) {
  geom::Transform t;
  if (angle != 0.0) {
    const double c = std::cos(angle), s = std::sin(angle), k = 1 - c;
    t.m = {c + u.x * u.x * k,         u.x * u.y * k + u.z * s, u.x * u.z * k - u.y * s, 0,
           u.x * u.y * k - u.z * s,   c + u.y * u.y * k,       u.y * u.z * k + u.x * s, 0,
           u.x * u.z * k + u.y * s,   u.y * u.z * k - u.x * s, c + u.z * u.z * k,       0,
           0,                         0,                       0,                       1};
  }
  t.m[12] = tr.x;
  t.m[13] = tr.y;
  t.m[14] = tr.z;
  return t;
}

}  // namespace hovik::topo
