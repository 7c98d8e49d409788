#pragma once
// Exact-geometry volume and area of a body without a mesh: each face's outward flux of the
// position field (divergence theorem: volume = flux / 3) and its area, integrated over the face's
// parameter-space polygon (fan from its centroid, subdivided triangles, a degree-2 rule). Loops
// are signed by their orientation in (u, v), so a face oriented the wrong way shows up as a
// wrong volume. Polygons must be star-shaped about their centroid (true for every primitive).

#include <hovik/geom/face_loops.hpp>
#include <hovik/topo/model.hpp>

#include <cmath>
#include <numbers>

namespace hovik::test {

struct BodyIntegrals {
  double volume = 0.0;
  double area = 0.0;
};

// Dense samples of every edge of the model, in the edge's direction (lines: 9 points; circles
// and ellipses: 513 points over the counter-clockwise sweep from start to end).
inline topo::EdgeSampleMap sample_all_edges(const topo::Model& m) {
  topo::EdgeSampleMap map;
  m.edges.for_each([&](topo::EdgeHandle eh, const topo::Edge& e) {
    const geom::Curve* c = m.curves.get(e.curve);
    const topo::Vertex* s = m.vertices.get(e.start);
    const topo::Vertex* t = m.vertices.get(e.end);
    if (c == nullptr || s == nullptr || t == nullptr) return;
    std::vector<geom::Point3> pts;
    if (c->kind_index() == geom::CurveKind::Circle || c->kind_index() == geom::CurveKind::Ellipse) {
      const double t0 = c->parameter_of(s->point);
      double t1 = c->parameter_of(t->point);
      while (t1 <= t0) t1 += 2 * std::numbers::pi;
      constexpr int kN = 512;
      for (int i = 0; i <= kN; ++i) pts.push_back(c->evaluate(t0 + (t1 - t0) * i / kN).point);
    } else {
      constexpr int kN = 8;
      for (int i = 0; i <= kN; ++i) pts.push_back(s->point + (t->point - s->point) * (double(i) / kN));
    }
    pts.front() = s->point;
    pts.back() = t->point;
    map.emplace(eh, std::move(pts));
  });
  return map;
}

inline BodyIntegrals integrate_body(const topo::Model& m, topo::BodyHandle body) {
  const topo::EdgeSampleMap samples = sample_all_edges(m);
  BodyIntegrals out;
  for (topo::FaceHandle fh : m.body_faces(body)) {
    const topo::Face* f = m.faces.get(fh);
    const geom::Surface* s = f == nullptr ? nullptr : m.surfaces.get(f->surface);
    if (s == nullptr) continue;
    const double sign = f->same_sense ? 1.0 : -1.0;
    const geom::FaceUvLoops loops = geom::face_uv_loops(m, fh, *s, samples);
    for (const auto& poly : loops.polygons) {
      if (poly.size() < 3) continue;
      kit::Vec2 c{};
      for (const kit::Vec2& p : poly) c += p;
      c = c / static_cast<double>(poly.size());
      auto integrand = [&](kit::Vec2 uv, double& flux, double& area) {
        const geom::SurfaceDerivs d = s->evaluate(uv.x, uv.y);
        const geom::Point3 n = d.du.cross(d.dv) * sign;
        flux = d.point.dot(n);
        area = n.length();
      };
      constexpr int kSub = 8;
      for (std::size_t i = 0; i < poly.size(); ++i) {
        const kit::Vec2 a = c, b = poly[i], e = poly[(i + 1) % poly.size()];
        const kit::Vec2 eb = (b - a) / kSub, ee = (e - a) / kSub;
        const double jac = eb.cross(ee);  // signed area*2 of one sub-triangle
        for (int r = 0; r < kSub; ++r) {
          for (int q = 0; q < kSub - r; ++q) {
            const kit::Vec2 o = a + eb * r + ee * q;
            // Upright sub-triangle (o, o+eb, o+ee) and, where it exists, the inverted one.
            for (int inv = 0; inv < (q + r < kSub - 1 ? 2 : 1); ++inv) {
              kit::Vec2 p0 = o + eb, p1 = o + ee, p2 = inv ? o + eb + ee : o;
              const kit::Vec2 mids[3] = {(p0 + p1) * 0.5, (p1 + p2) * 0.5, (p2 + p0) * 0.5};
              const double w = jac / 6.0;  // a third of the sub-triangle's signed area per midpoint
              for (const kit::Vec2& mp : mids) {
                double fl = 0, ar = 0;
                integrand(mp, fl, ar);
                out.volume += w * fl / 3.0;
                out.area += w * ar;
              }
            }
          }
        }
      }
    }
  }
  return out;
}

}  // namespace hovik::test
