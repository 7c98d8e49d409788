#include <orvo/ui/app/selection_ops.hpp>

#include <orvo/cad/entities/hatch.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/settings/options_settings.hpp>

#include <kit/text/ascii.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::ui::app {

namespace {

namespace ent = cad::entities;
using core::document::Document;
using ent::EntityId;

bool in_paper_layout(const Document& doc) {
  return doc.current_layout < doc.layouts.size() && !doc.layout().is_model;
}

// Kinds whose box may cover most of the drawing and still be picked by a rectangle: lines,
// polylines, circles, arcs, texts, inserts, tables, points, solids, ellipses and splines.
bool ordinary_kind(std::string_view type) {
  for (std::string_view t : {"Line", "Polyline", "3D Polyline", "Circle", "Arc", "Text", "AttributeDefinition",
                             "MText", "Insert", "Table", "Point", "Solid", "Ellipse", "Spline"}) {
    if (type == t) return true;
  }
  return false;
}

}  // namespace

std::optional<std::string> group_of_entity(const Document& doc, EntityId id) {
  for (const auto& [name, members] : doc.groups) {
    if (std::find(members.begin(), members.end(), id) != members.end()) return name;
  }
  return std::nullopt;
}

std::vector<EntityId> expand_selection_by_pickstyle(const Document& doc, const std::vector<EntityId>& ids) {
  const settings::OptionsSettings o = settings::OptionsSettings::current();
  if (!o.group_selection && !o.associative_hatch) return ids;
  std::vector<EntityId> out;
  auto add = [&out](EntityId id) {
    if (std::find(out.begin(), out.end(), id) == out.end()) out.push_back(id);
  };
  for (EntityId id : ids) {
    add(id);
    if (o.group_selection) {
      if (const auto name = group_of_entity(doc, id)) {
        for (const auto& [group, members] : doc.groups) {
          if (!kit::iequals_ascii(group, *name)) continue;
          for (EntityId m : members) add(m);
          break;
        }
      }
    }
    if (o.associative_hatch) {
      const ent::Entity* e = doc.entity(id);
      if (const auto* h = e ? ent::entity_cast<ent::Hatch>(*e) : nullptr; h && h->associative) {
        for (EntityId b : h->boundary_ids) add(b);
      }
    }
  }
  return out;
}

void deselect_ids(Document& doc, const std::vector<EntityId>& ids) {
  for (EntityId id : ids) doc.selection.erase(id);
  ++doc.selection_generation;
}

void select_at_click(App& app, kit::Vec2 p, bool shift, double tolerance) {
  auto docs = app.documents->write();
  Document* doc = docs->active_document();
  if (doc == nullptr) return;
  const auto hits = doc->pick_entities({p.x, p.y}, tolerance, in_paper_layout(*doc));
  if (hits.empty()) {
    if (!shift) doc->clear_selection();
    return;
  }
  const std::vector<EntityId> picked = expand_selection_by_pickstyle(*doc, {hits.front()});
  if (app.pickadd == 0) {
    if (!shift) doc->clear_selection();
    for (EntityId id : picked) doc->selection.insert(id);
  } else if (shift) {
    for (EntityId id : picked) doc->selection.erase(id);
  } else {
    for (EntityId id : picked) doc->selection.insert(id);
  }
  ++doc->selection_generation;
}

void select_by_window_plan(App& app, double x1, double y1, double x2, double y2, bool crossing, bool remove) {
  if (crossing) app.last_crossing_window = std::array<double, 4>{x1, y1, x2, y2};
  auto docs = app.documents->write();
  Document* doc = docs->active_document();
  if (doc == nullptr) return;
  const bool paper = in_paper_layout(*doc);
  // Candidates in id order, so the result does not depend on the store's hashing. A paper layout
  // takes its own paper-space entities (those naming another layout stay out), never model space.
  std::vector<const ent::Entity*> candidates;
  for (const auto& [id, e] : doc->entities()) {
    if (e->properties().paper_space != paper) continue;
    if (paper && !e->properties().aux_text.empty() && e->properties().aux_text != doc->layout().name) continue;
    if (!e->properties().visible) continue;
    candidates.push_back(e.get());
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const ent::Entity* a, const ent::Entity* b) { return a->id().value < b->id().value; });
  // The drawing's extent, for the rule that keeps drawing-wide hatches and dimensions out.
  double min_x = std::numeric_limits<double>::max(), min_y = min_x;
  double max_x = -std::numeric_limits<double>::max(), max_y = max_x;
  for (const ent::Entity* e : candidates) {
    const ent::Bounds2D b = e->bounds();
    if (!(b.min.x <= b.max.x) || !std::isfinite(b.min.x) || !std::isfinite(b.max.x)) continue;
    min_x = std::min(min_x, b.min.x), min_y = std::min(min_y, b.min.y);
    max_x = std::max(max_x, b.max.x), max_y = std::max(max_y, b.max.y);
  }
  double width = std::abs(max_x - min_x), height = std::abs(max_y - min_y);
  if (!(width > 1.0)) width = 1.0;
  if (!(height > 1.0)) height = 1.0;
  std::vector<EntityId> found;
  const ent::Point2 lo{x1, y1}, hi{x2, y2};
  for (const ent::Entity* e : candidates) {
    const ent::Bounds2D b = e->bounds();
    const std::string_view type = e->type_name();
    if (!ordinary_kind(type) && b.max.x - b.min.x > 0.8 * width && b.max.y - b.min.y > 0.8 * height) continue;
    const bool overlap = b.min.x <= x2 && b.max.x >= x1 && b.min.y <= y2 && b.max.y >= y1;
    const bool inside = b.min.x >= x1 && b.max.x <= x2 && b.min.y >= y1 && b.max.y <= y2;
    if (crossing) {
      if (overlap && e->crosses_window(lo, hi)) found.push_back(e->id());
    } else if (inside) {
      found.push_back(e->id());
    } else if (type == "Spline" && overlap && e->inside_window(lo, hi)) {
      found.push_back(e->id());
    }
  }
  const std::vector<EntityId> widened = expand_selection_by_pickstyle(*doc, found);
  if (remove) {
    deselect_ids(*doc, widened);
    return;
  }
  for (EntityId id : widened) doc->selection.insert(id);
  ++doc->selection_generation;
}

}  // namespace orvo::ui::app
