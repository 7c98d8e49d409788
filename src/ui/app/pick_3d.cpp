#include <orvo/ui/app/pick_3d.hpp>

#include <orvo/cad/entities/acis_body.hpp>
#include <orvo/cad/entities/face3d.hpp>
#include <orvo/cad/entities/polyface_mesh.hpp>
#include <orvo/cad/entities/polygon_mesh.hpp>
#include <orvo/cad/entities/subd_mesh.hpp>
#include <orvo/ui/viewport/input/navigation.hpp>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvo::ui::app {

namespace {

namespace ent = cad::entities;
using core::document::Document;
using core::document::ViewState;
using ent::EntityId;

double dot(kit::Vec3 a, kit::Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// The nearest edge so far, compared in squared pixels.
struct Nearest {
  kit::Vec2f pointer;
  float tolerance_sq = 0.0f;
  std::optional<EntityId> id;
  float best = 0.0f;

  void segment(EntityId owner, kit::Vec2f a, kit::Vec2f b) {
    const float sx = b.x - a.x, sy = b.y - a.y;
    const float ss = sx * sx + sy * sy;
    float nx = a.x, ny = a.y;
    if (ss > 1e-12f) {
      const float u = std::clamp(((pointer.x - a.x) * sx + (pointer.y - a.y) * sy) / ss, 0.0f, 1.0f);
      nx = a.x + u * sx;
      ny = a.y + u * sy;
    }
    const float d = (pointer.x - nx) * (pointer.x - nx) + (pointer.y - ny) * (pointer.y - ny);
    if (d <= tolerance_sq && (!id || d <= best)) {
      id = owner;
      best = d;
    }
  }
};

bool same_point(kit::Vec3 a, kit::Vec3 b) {
  return std::abs(a.x - b.x) <= 1e-10 && std::abs(a.y - b.y) <= 1e-10 && std::abs(a.z - b.z) <= 1e-10;
}

}  // namespace

kit::Vec2f world_to_screen_3d(const ViewState& view, kit::Vec3 p, kit::Vec2f screen_centre) {
  double ox = p.x - view.center.x, oy = p.y - view.center.y;
  const double t = static_cast<double>(view.twist);
  if (viewport::input::is_plan_view(view)) {
    if (t != 0.0) {
      const double rx = std::cos(t) * ox - std::sin(t) * oy, ry = std::sin(t) * ox + std::cos(t) * oy;
      ox = rx;
      oy = ry;
    }
  } else {
    const kit::Vec3 d{ox, oy, p.z - view.plane_height};
    kit::Vec3 r = view.right, u = view.up;
    if (t != 0.0) {
      const double c = std::cos(t), s = std::sin(t);
      r = kit::Vec3{view.right.x * c - view.up.x * s, view.right.y * c - view.up.y * s, view.right.z * c - view.up.z * s};
      u = kit::Vec3{view.right.x * s + view.up.x * c, view.right.y * s + view.up.y * c, view.right.z * s + view.up.z * c};
    }
    ox = dot(r, d);
    oy = dot(u, d);
  }
  const double z = static_cast<double>(view.zoom);
  return {static_cast<float>(screen_centre.x + ox * z), static_cast<float>(screen_centre.y - oy * z)};
}

std::optional<EntityId> pick_entity_3d(const ViewState& view, const Document& doc, kit::Vec2f pointer,
                                       std::optional<kit::Vec2f> screen_centre, float tolerance) {
  if (!screen_centre) return std::nullopt;
  const kit::Vec2f c = *screen_centre;
  const auto at = [&](kit::Vec3 p) { return world_to_screen_3d(view, p, c); };
  Nearest n{pointer, tolerance * tolerance, std::nullopt, 0.0f};
  std::vector<const ent::Entity*> order;
  for (const auto& [id, e] : doc.entities()) order.push_back(e.get());
  std::sort(order.begin(), order.end(), [](const ent::Entity* a, const ent::Entity* b) { return a->id().value < b->id().value; });
  for (const ent::Entity* e : order) {
    const EntityId id = e->id();
    if (const auto* m = ent::entity_cast<ent::PolyfaceMesh>(*e)) {
      for (const auto& [a, b] : m->edges_3d) n.segment(id, at(a), at(b));
    } else if (const auto* g = ent::entity_cast<ent::PolygonMesh>(*e)) {
      for (const auto& [a, b] : g->edges_3d) n.segment(id, at(a), at(b));
    } else if (const auto* s = ent::entity_cast<ent::Mesh>(*e)) {
      const auto& v = s->mesh.vertices;
      const auto vertex = [&](std::int32_t i) { return kit::Vec3{v[static_cast<std::size_t>(i)].x, v[static_cast<std::size_t>(i)].y, v[static_cast<std::size_t>(i)].z}; };
      const auto valid = [&](std::int32_t i) { return i >= 0 && static_cast<std::size_t>(i) < v.size(); };
      for (const auto& face : s->mesh.faces) {
        const auto& ix = face.vertex_indices;
        if (ix.size() < 2) continue;
        for (std::size_t k = 0; k < ix.size(); ++k) {
          const std::int32_t a = ix[k], b = ix[(k + 1) % ix.size()];
          if (valid(a) && valid(b)) n.segment(id, at(vertex(a)), at(vertex(b)));
        }
      }
    } else if (const auto* f = ent::entity_cast<ent::Face3D>(*e)) {
      const std::uint8_t hide = f->edge_flags;
      if (!(hide & 1)) n.segment(id, at(f->corner1), at(f->corner2));
      if (!(hide & 2)) n.segment(id, at(f->corner2), at(f->corner3));
      if (same_point(f->corner3, f->corner4)) {
        if (!(hide & 4)) n.segment(id, at(f->corner3), at(f->corner1));
      } else {
        if (!(hide & 4)) n.segment(id, at(f->corner3), at(f->corner4));
        if (!(hide & 8)) n.segment(id, at(f->corner4), at(f->corner1));
      }
    } else if (const auto* body = ent::entity_cast<ent::AcisEntity>(*e)) {
      if (const auto* decoded = body->body()) {
        for (const auto& w : decoded->wireframe) n.segment(id, at(w.start), at(w.end));
      }
    }
  }
  return n.id;
}

}  // namespace orvo::ui::app
