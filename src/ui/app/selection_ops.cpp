#include <orvo/ui/app/selection_ops.hpp>

#include <orvo/cad/editing/table_grid.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/table_commands.hpp>
#include <orvo/ui/app/pick_3d.hpp>
#include <orvo/ui/viewport/input/navigation.hpp>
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

std::optional<handlers::TableCellRef> pick_table_cell_at(const Document& doc, double x, double y) {
  const bool paper = in_paper_layout(doc);
  const core::document::EntityMap& store = paper ? doc.paper_entities : doc.entities();
  // In id order, so overlapping tables give the same answer every time.
  std::optional<handlers::TableCellRef> best;
  for (const auto& [id, e] : store) {
    if (!paper && e->properties().paper_space) continue;
    const auto* t = ent::entity_cast<ent::Table>(*e);
    if (t == nullptr || (best && best->table.value < id.value)) continue;
    if (const auto cell = cad::editing::table_cell_at_point(*t, x, y)) best = handlers::TableCellRef{id, cell->first, cell->second};
  }
  return best;
}

std::optional<std::pair<kit::Vec2f, kit::Vec2f>> table_handle_positions(const core::document::ViewState& view,
                                                                        const ent::Table& table,
                                                                        kit::Vec2f screen_centre) {
  const auto extent = cad::editing::table_handle_extent(table);
  if (!extent) return std::nullopt;
  const kit::Vec2f lo = viewport::input::world_to_screen(view, {extent->min.x, extent->min.y}, screen_centre);
  const kit::Vec2f hi = viewport::input::world_to_screen(view, {extent->max.x, extent->max.y}, screen_centre);
  return std::pair{kit::Vec2f{lo.x + 15.0f, lo.y + 15.0f}, kit::Vec2f{hi.x + 15.0f, hi.y - 15.0f}};
}

namespace {

struct HandleHit {
  EntityId table;
  std::size_t row = 0, column = 0;
  cad::editing::TableRowColumnOp op{};
};

// A click within 9 pixels of a handle of a selected table.
std::optional<HandleHit> table_handle_at(const App& app, const Document& doc, kit::Vec2 p) {
  if (!app.drawing_area_centre || !(app.viewport_size.y >= 1.0f)) return std::nullopt;
  const kit::Vec2f centre = *app.drawing_area_centre;
  const kit::Vec2f at = viewport::input::world_to_screen(app.viewport.view, p, centre);
  std::vector<EntityId> ids(doc.selection.begin(), doc.selection.end());
  std::sort(ids.begin(), ids.end(), [](EntityId a, EntityId b) { return a.value < b.value; });
  const auto near = [&](kit::Vec2f h) { return std::hypot(h.x - at.x, h.y - at.y) <= 9.0f; };
  for (EntityId id : ids) {
    const ent::Entity* e = doc.entity(id);
    const auto* t = e ? ent::entity_cast<ent::Table>(*e) : nullptr;
    if (t == nullptr || t->rows.empty() || t->column_widths.empty()) continue;
    const auto handles = table_handle_positions(app.viewport.view, *t, centre);
    if (!handles) continue;
    if (near(handles->first)) return HandleHit{id, t->rows.size() - 1, 0, cad::editing::TableRowColumnOp::InsertRowBelow};
    if (near(handles->second)) {
      return HandleHit{id, 0, t->column_widths.size() - 1, cad::editing::TableRowColumnOp::InsertColumnRight};
    }
  }
  return std::nullopt;
}

}  // namespace

void select_at_click(App& app, kit::Vec2 p, bool shift, double tolerance) {
  std::optional<HandleHit> handle;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    if (doc == nullptr) {
      app.handlers.current_table_cell.reset();
      return;
    }
    if (!shift) handle = table_handle_at(app, *doc, p);
  }
  if (handle) {
    handlers::apply_table_row_column(app, handle->table, handle->row, handle->column, handle->op);
    return;
  }
  auto docs = app.documents->write();
  Document* doc = docs->active_document();
  if (doc == nullptr) return;
  if (const auto cell = pick_table_cell_at(*doc, p.x, p.y)) {
    // Inside a cell, away from everything else (or in a selected table): that cell becomes current.
    const auto under = doc->pick_entities({p.x, p.y}, tolerance, in_paper_layout(*doc));
    if (doc->selection.contains(cell->table) || under.empty()) {
      app.handlers.current_table_cell = *cell;
      return;
    }
  }
  app.handlers.current_table_cell.reset();
  auto hits = doc->pick_entities({p.x, p.y}, tolerance, in_paper_layout(*doc));
  // Away from the plan view, meshes, faces and bodies are picked by their edges on the screen.
  if (!viewport::input::is_plan_view(app.viewport.view) && app.drawing_area_centre) {
    const kit::Vec2f pointer = viewport::input::world_to_screen(app.viewport.view, p, *app.drawing_area_centre);
    const float pick_box = static_cast<float>(tolerance) * app.viewport.view.zoom;
    if (const auto id = pick_entity_3d(app.viewport.view, *doc, pointer, app.drawing_area_centre, pick_box)) {
      hits.insert(hits.begin(), *id);
    }
  }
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
