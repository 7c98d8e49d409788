#include <orvo/ui/viewport/selection/grips.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::viewport::selection {

namespace ent = cad::entities;

namespace {

double dist(kit::Vec2 a, kit::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The selection in a stable order, or nothing beyond the grip limit.
std::vector<const ent::Entity*> selected(const core::document::Document& doc, std::uint32_t limit) {
  std::vector<const ent::Entity*> out;
  if (doc.selection.empty() || (limit != 0 && doc.selection.size() > limit)) return out;
  std::vector<EntityId> ids(doc.selection.begin(), doc.selection.end());
  std::sort(ids.begin(), ids.end());
  for (EntityId id : ids) {
    if (const ent::Entity* e = doc.entity(id)) out.push_back(e);
  }
  return out;
}

GripTarget target_of(const ent::Entity& e, std::uint64_t index) {
  if (ent::entity_cast<ent::Arc>(e)) return grip::Arc{};
  if (const auto* p = ent::entity_cast<ent::Polyline>(e)) return grip::Polyline{p->vertices.size(), p->closed};
  if (const auto* d = ent::entity_cast<ent::Dimension>(e)) {
    const auto k = static_cast<std::uint8_t>(d->kind);
    if (k <= 1 && (index == 3 || index == 4)) return grip::DimensionArrow{static_cast<std::uint8_t>(index - 3)};
    if (k == 6) return grip::Plain{};
    const std::uint64_t text = (k == 2 || k == 5) ? 3 : 2;
    if (index == text) return grip::DimensionText{k};
  }
  return grip::Plain{};
}

std::uint8_t role_of(const ent::Entity& e, std::uint64_t index) {
  const auto* p = ent::entity_cast<ent::Polyline>(e);
  if (!p) return 0;
  const std::uint64_t n = p->vertices.size();
  return index >= n && index - n < n && std::abs(p->vertices[index - n].bulge) > 1e-10 ? 1 : 0;
}

GripRef make_ref(const ent::Entity& e, std::uint64_t index, const ent::SnapPoint& g) {
  return {target_of(e, index), e.id(), index, {g.x, g.y}, role_of(e, index), static_cast<std::uint8_t>(g.kind)};
}

}  // namespace

GripEdit grip_edit_from_ref(const GripRef& ref, const GripChoices& choices) {
  if (std::holds_alternative<grip::Arc>(ref.target)) return edit::ArcGrip{choices.arc};
  if (const auto* p = std::get_if<grip::Polyline>(&ref.target)) {
    if (ref.grip_index < p->vertex_count) return edit::PolylineVertex{choices.vertex};
    return edit::PolylineSegment{choices.segment};
  }
  return edit::Plain{};
}

std::optional<GripRef> find_hover_grip(const core::document::Document& doc, const GripSearch& s) {
  std::optional<GripRef> best;
  double best_d = 20.0 / s.zoom;
  for (const ent::Entity* e : selected(doc, s.grip_obj_limit)) {
    const std::vector<ent::SnapPoint> grips = e->grip_points();
    for (std::size_t i = 0; i < grips.size(); ++i) {
      const double d = dist({grips[i].x, grips[i].y}, s.cursor);
      if (d <= best_d && (!best || d < best_d)) {
        best = make_ref(*e, i, grips[i]);
        best_d = d;
      }
    }
  }
  return best;
}

std::vector<GripRef> grips_at_cursor(const core::document::Document& doc, const GripSearch& s) {
  std::vector<GripRef> out;
  const std::optional<GripRef> nearest = find_hover_grip(doc, s);
  if (!nearest) return out;
  const double near = 2.0 / s.zoom;
  for (const ent::Entity* e : selected(doc, s.grip_obj_limit)) {
    const std::vector<ent::SnapPoint> grips = e->grip_points();
    for (std::size_t i = 0; i < grips.size(); ++i) {
      if (dist({grips[i].x, grips[i].y}, nearest->world) <= near) out.push_back(make_ref(*e, i, grips[i]));
    }
  }
  return out;
}

std::vector<GripDragItem> grip_drag_items(const std::vector<GripRef>& refs, const GripChoices& choices) {
  std::vector<GripDragItem> out;
  for (const GripRef& r : refs) {
    out.push_back({grip_edit_from_ref(r, choices), r.target, r.entity, r.grip_index, r.world, choices.arc, r.grip_kind});
  }
  return out;
}

}  // namespace orvo::ui::viewport::selection
