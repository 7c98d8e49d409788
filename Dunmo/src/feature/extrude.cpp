#include <dunmo/feature/extrude.hpp>

#include <dunmo/feature/facet_body.hpp>

#include <cmath>
#include <numbers>
#include <unordered_set>

namespace dunmo::feature {

using namespace hovik::topo;
using hovik::geom::Point3;

namespace {

// Moves every vertex, line and plane of the body by `by` once; directions stay.
void shift_body(Model& model, BodyHandle body, Point3 by) {
  std::unordered_set<VertexHandle> vertices;
  std::unordered_set<EdgeHandle> edges;
  for (const FaceHandle fh : model.body_faces(body)) {
    Face* f = model.faces.get_mut(fh);
    if (!f) continue;
    if (hovik::geom::Surface* s = model.surfaces.get_mut(f->surface)) {
      if (auto* plane = s->as_plane()) plane->frame.origin += by;
    }
    for (const LoopHandle lh : f->loops) {
      for (const CoedgeHandle ch : model.loop_coedges(lh)) {
        const Coedge* c = model.coedges.get(ch);
        if (!c || !edges.insert(c->edge).second) continue;
        Edge* e = model.edges.get_mut(c->edge);
        if (!e) continue;
        if (hovik::geom::Curve* curve = model.curves.get_mut(e->curve)) {
          if (auto* line = curve->as_line()) line->origin += by;
        }
        for (const VertexHandle vh : {e->start, e->end}) {
          if (!vertices.insert(vh).second) continue;
          if (Vertex* v = model.vertices.get_mut(vh)) v->point += by;
        }
      }
    }
  }
}

// The prism between `bottom` and `top` (n points each): bottom, top, then the sides.
BodyHandle build_prism(Model& model, std::vector<Point3> positions, Point3 u) {
  const auto n = static_cast<std::uint32_t>(positions.size() / 2);
  std::vector<detail::Facet> facets;
  facets.reserve(n + 2);
  detail::Facet bottom{{}, -u};
  for (std::uint32_t i = n; i-- > 0;) bottom.corners.push_back(i);
  facets.push_back(std::move(bottom));
  detail::Facet top{{}, u};
  for (std::uint32_t i = 0; i < n; ++i) top.corners.push_back(n + i);
  facets.push_back(std::move(top));
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t j = (i + 1) % n;
    const Point3 side = (positions[j] - positions[i]).cross(positions[n + i] - positions[i]);
    facets.push_back(detail::Facet{{i, j, n + j, n + i}, detail::unit_or(side, {0, 0, 1})});
  }
  auto body = detail::build_facet_body(model, positions, facets,
                                       {.name = "extrude", .closed = true, .loop_invariant = "extrude loop kapali olmali"});
  return *body;  // refusals abort inside the builder
}

// Unit inward normal of the profile edge a -> b (left of a counter-clockwise profile).
kit::Vec2 inward_normal(kit::Vec2 a, kit::Vec2 b) {
  const kit::Vec2 e{b.x - a.x, b.y - a.y};
  const double len = std::hypot(e.x, e.y);
  if (len <= 1e-30) return {0, 0};
  return {-e.y / len, e.x / len};
}

}  // namespace

kit::Result<BodyHandle, FeatureError> extrude(Model& model, std::span<const kit::Vec2> profile, Point3 direction,
                                              double distance) {
  return extrude_tapered(model, profile, direction, distance, 0.0);
}

kit::Result<BodyHandle, FeatureError> extrude_tapered(Model& model, std::span<const kit::Vec2> profile,
                                                      Point3 direction, double distance, double taper) {
  const double len = direction.length();
  if (!(len > 1e-30)) return kit::Err(FeatureError::invalid_feature("yon vektoru sifir"));
  if (!std::isfinite(taper) || std::abs(taper) >= std::numbers::pi / 2) {
    return kit::Err(FeatureError::invalid_feature("extrude: taper must be a finite angle below 90 degrees"));
  }
  const Point3 u = direction / len;
  const double d = std::abs(distance);
  const std::size_t n = profile.size();

  // The far copy's points: each corner moves inwards along its mitre so that every edge moves
  // by the same offset and stays parallel to itself.
  const double offset = d * std::tan(taper);
  std::vector<kit::Vec2> far(profile.begin(), profile.end());
  if (offset != 0.0 && n >= 3) {
    for (std::size_t i = 0; i < n; ++i) {
      const kit::Vec2 a = inward_normal(profile[(i + n - 1) % n], profile[i]);
      const kit::Vec2 b = inward_normal(profile[i], profile[(i + 1) % n]);
      const double denom = 1.0 + a.x * b.x + a.y * b.y;
      if (denom < 1e-9) return kit::Err(FeatureError::invalid_feature("extrude: taper collapses the profile"));
      far[i] = {profile[i].x + offset * (a.x + b.x) / denom, profile[i].y + offset * (a.y + b.y) / denom};
    }
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      const double dot = (far[j].x - far[i].x) * (profile[j].x - profile[i].x) +
                         (far[j].y - far[i].y) * (profile[j].y - profile[i].y);
      if (!(dot > 0.0)) return kit::Err(FeatureError::invalid_feature("extrude: taper collapses the profile"));
    }
  }

  std::vector<Point3> positions;
  positions.reserve(2 * n);
  // Downwards the profile stays where it was drawn and the narrow copy goes to the far end, so
  // the prism is built upside down and then moved down.
  const std::span<const kit::Vec2> near_pts = distance < 0.0 ? std::span<const kit::Vec2>(far) : profile;
  const std::span<const kit::Vec2> far_pts = distance < 0.0 ? profile : std::span<const kit::Vec2>(far);
  for (const kit::Vec2& p : near_pts) positions.push_back({p.x, p.y, 0.0});
  for (const kit::Vec2& p : far_pts) positions.push_back(Point3{p.x, p.y, 0.0} + u * d);
  const BodyHandle body = build_prism(model, std::move(positions), u);
  if (distance < 0.0) shift_body(model, body, u * distance);
  return body;
}

}  // namespace dunmo::feature
