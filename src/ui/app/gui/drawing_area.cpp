#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/core/lisp/display_switches.hpp>

#include <orvo/ui/app/handlers/edit_commands.hpp>
#include <orvo/ui/app/handlers/file_commands.hpp>
#include <orvo/ui/app/handlers/table_commands.hpp>
#include <orvo/ui/app/handlers/transform_commands.hpp>
#include <orvo/ui/app/renderers/paper_cache.hpp>
#include <orvo/ui/app/selection_ops.hpp>
#include <orvo/ui/gui/imgui_painter.hpp>
#include <orvo/ui/settings/options_settings.hpp>
#include <orvo/ui/theme/theme_colors.hpp>
#include <orvo/ui/viewport/cursor_tracking.hpp>
#include <orvo/ui/viewport/input/input_handler.hpp>
#include <orvo/ui/viewport/paint/deferred_points.hpp>
#include <orvo/ui/viewport/paint/paint_pass.hpp>
#include <orvo/ui/viewport/paint/screen_projection.hpp>
#include <orvo/ui/viewport/pane_overlays.hpp>
#include <orvo/ui/viewport/selection/grips.hpp>
#include <orvo/ui/viewport/snap/snap_calculator.hpp>
#include <orvo/ui/viewport/viewport_frame.hpp>

#include <kit/env.hpp>
#include <kit/text/utf8.hpp>

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <utility>

namespace orvo::ui::app {
namespace {

constexpr ImGuiWindowFlags kAreaFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                        ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                                        ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoCollapse |
                                        ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoScrollbar |
                                        ImGuiWindowFlags_NoBackground;

// Shown while no drawing is open: a notice and the New and Open buttons.
void start_page(App& app, core::paint::RectF area) {
  app.viewport.pointer_blocked = true;
  const theme::ThemeColors visuals = theme::build_theme_visuals(app.theme_choice, app.theme_tone);
  const theme::ThemePalette pal = theme::theme_palette(app.theme_choice, app.theme_tone == theme::Tone::Dark);
  ImDrawList* list = ImGui::GetWindowDrawList();
  list->AddRectFilled(ImVec2(area.min.x, area.min.y), ImVec2(area.max.x, area.max.y),
                      gui::to_imgui_color(visuals[0].to_rgba8()));
  const float cx = (area.min.x + area.max.x) * 0.5f;
  const float cy = (area.min.y + area.max.y) * 0.5f;
  const char* notice = "No document open";
  const ImVec2 ts = ImGui::GetFont()->CalcTextSizeA(20.0f, FLT_MAX, 0.0f, notice);
  list->AddText(ImGui::GetFont(), 20.0f, ImVec2(cx - ts.x * 0.5f, cy - 42.0f - ts.y * 0.5f), gui::to_imgui_color(pal.text),
                notice);
  ImGui::SetCursorScreenPos(ImVec2(cx - 176.0f, cy - 7.0f));
  const bool make_new = ImGui::Button("New Drawing  (Ctrl+N)", ImVec2(170, 30));
  ImGui::SetCursorScreenPos(ImVec2(cx + 6.0f, cy - 7.0f));
  const bool open = ImGui::Button("Open…  (Ctrl+O)", ImVec2(170, 30));
  if (make_new) {
    app.command_line.cancel();
    auto docs = app.documents->write();
    docs->new_drawing();
  }
  if (open) handlers::open_drawing_dialog(app);
}

// Per-frame viewport flags from the command state.
void viewport_flags(App& app) {
  viewport::Viewport& vp = app.viewport;
  // A popup or menu open in the previous frame owns the pointer.
  vp.pointer_blocked = app.popup_open_last_frame;
  vp.dyn_input_blocked = app.panel.claims_keys;
  vp.esc_enter_claimed = app.command_line.active_command.has_value();
  vp.command_picks_active = app.command_line.cal_awaiting_pick();
  vp.snap_requested = app.command_line.pending.cal_pick_active;
  vp.dark_background = !app.command_line.host->viewport_follows_theme() || app.theme_tone == theme::Tone::Dark;
}

// The grip of a selected entity under the pointer, if any (lowest entity id first, so the
// answer does not depend on the selection's hashing).
std::optional<GripDrag> grip_under_pointer(const core::document::Document& doc, const core::document::ViewState& view,
                                           core::paint::RectF rect, std::optional<kit::Vec2f> pointer, float grip_size) {
  if (!pointer || doc.selection.empty()) return std::nullopt;
  const kit::Vec2f centre{(rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f};
  const float half = grip_size / 2.0f;
  std::vector<cad::entities::EntityId> ids(doc.selection.begin(), doc.selection.end());
  std::sort(ids.begin(), ids.end(), [](auto a, auto b) { return a.value < b.value; });
  for (const cad::entities::EntityId id : ids) {
    const cad::entities::Entity* e = doc.entity(id);
    if (e == nullptr) continue;
    const auto grips = e->grip_points();
    for (std::size_t i = 0; i < grips.size(); ++i) {
      const kit::Vec2f s = viewport::paint::project_narrowed(view, {grips[i].x, grips[i].y}, centre);
      if (std::abs(s.x - pointer->x) <= half && std::abs(s.y - pointer->y) <= half) {
        return GripDrag{id, i, kit::Vec2{grips[i].x, grips[i].y}};
      }
    }
  }
  return std::nullopt;
}

std::optional<kit::Vec2> hovered_grip(const core::document::Document& doc, const core::document::ViewState& view,
                                      core::paint::RectF rect, std::optional<kit::Vec2f> pointer, float grip_size) {
  if (auto g = grip_under_pointer(doc, view, rect, pointer, grip_size)) return g->from;
  return std::nullopt;
}

// The dragged grip goes to the snap point or the pointer; the change is one undo step.
void finish_grip_drag(App& app, const GripDrag& drag) {
  const kit::Vec2 to = app.viewport.snap ? app.viewport.snap->second : app.viewport.cursor_world;
  auto docs = app.documents->write();
  core::document::Document* doc = docs->active_document();
  if (doc == nullptr) return;
  const cad::entities::Entity* e = doc->entity(drag.id);
  if (e == nullptr) return;
  if (const auto* layer = doc->layers.get(e->properties().layer); layer != nullptr && layer->locked) {
    app.command_line.push_history("The object is on a locked layer.", command_line::HistoryKind::Notice);
    return;
  }
  std::unique_ptr<cad::entities::Entity> before = e->clone_box();
  cad::entities::Entity* moved = doc->entity_mut(drag.id);
  if (!moved->move_grip(drag.index, {to.x, to.y})) return;
  app.handlers.undo.of(*doc).push(core::undo::UndoRecord::geometry_change(*before, *moved));
  doc->mark_dirty();
  app.has_unsaved = true;
}

// The grip menu a grip of the selection offers, if any.
std::optional<viewport::paint::GripHoverKind> grip_menu_kind(const viewport::selection::GripRef& ref,
                                                             std::uint8_t snap_kind) {
  namespace g = viewport::selection::grip;
  namespace h = viewport::paint::grip_hover;
  if (std::holds_alternative<g::Arc>(ref.target)) {
    if (ref.grip_index == 3 && snap_kind == 1) return h::Plain{};
    return std::nullopt;
  }
  if (const auto* p = std::get_if<g::Polyline>(&ref.target)) return h::PolylineGrip{p->vertex_count, p->closed ? std::uint8_t{1} : std::uint8_t{0}};
  if (std::holds_alternative<g::DimensionText>(ref.target)) return h::DimensionTextGrip{};
  if (const auto* a = std::get_if<g::DimensionArrow>(&ref.target)) return h::DimensionLineGrip{a->which};
  if (const auto* sp = std::get_if<g::Spline>(&ref.target)) return h::SplineGrip{!sp->fit_points};
  if (const auto* v = std::get_if<g::VisibilityStates>(&ref.target)) return h::VisibilityGrip{v->names, v->current};
  if (const auto* l = std::get_if<g::LookupStates>(&ref.target)) {
    std::optional<std::uint64_t> current;
    if (l->value < l->names.size()) current = l->value;
    return h::LookupGrip{current, l->names};
  }
  return std::nullopt;
}

// Resting on a grip that has a menu opens it after a short pause; an open menu stays until it
// closes itself.
void update_grip_hover(App& app, const core::document::Document& doc, core::paint::RectF pane) {
  viewport::Viewport& vp = app.viewport;
  if (vp.grips.hover && vp.grips.hover->popup_open) return;
  const bool idle = !app.command_line.active_command &&
                    app.handlers.draw.mode == viewport::input::ViewportMode::Select && !app.grip_drag &&
                    !app.selection_drag_from;
  if (!idle || !vp.pointer_screen || !vp.cursor_inside || doc.selection.empty()) {
    vp.grips.hover.reset();
    return;
  }
  const double zoom = std::max<double>(vp.view.zoom, 1e-9);
  const auto ref = viewport::selection::find_hover_grip(doc, {.cursor = vp.cursor_world, .zoom = zoom});
  const kit::Vec2f centre{(pane.min.x + pane.max.x) * 0.5f, (pane.min.y + pane.max.y) * 0.5f};
  const float half = viewport::paint::PaneScene{}.grip_size / 2.0f;
  const kit::Vec2f at = ref ? viewport::paint::project_narrowed(vp.view, ref->world, centre) : kit::Vec2f{};
  if (!ref || std::abs(at.x - vp.pointer_screen->x) > half || std::abs(at.y - vp.pointer_screen->y) > half) {
    vp.grips.hover.reset();
    return;
  }
  std::uint8_t snap_kind = 0;
  if (const cad::entities::Entity* e = doc.entity(ref->entity)) {
    const auto grips = e->grip_points();
    if (ref->grip_index < grips.size()) snap_kind = static_cast<std::uint8_t>(grips[ref->grip_index].kind);
  }
  const auto kind = grip_menu_kind(*ref, snap_kind);
  if (!kind) {
    vp.grips.hover.reset();
    return;
  }
  // The GUI's frame clock, so a rest is measured in the frames' time.
  const auto now = std::chrono::steady_clock::time_point{
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(ImGui::GetTime()))};
  if (!vp.grips.hover || vp.grips.hover->entity != ref->entity || vp.grips.hover->grip_index != ref->grip_index) {
    viewport::paint::GripHover h;
    h.kind = *kind;
    h.since = now;
    h.entity = ref->entity;
    h.grip_index = ref->grip_index;
    h.world = ref->world;
    h.arc_segment = ref->role == 1;
    h.snap_kind = snap_kind;
    vp.grips.hover = std::move(h);
  }
  vp.grips.hover->screen = at;
  if (now - vp.grips.hover->since >= std::chrono::milliseconds(600)) vp.grips.hover->popup_open = true;
}

// One undoable change of an entity that the grip menus ask for; nothing on a locked layer or when
// `change` refuses.
template <class T>
void edit_entity(App& app, core::document::Document& doc, cad::entities::EntityId id,
                 const std::function<bool(T&)>& change) {
  const auto as_t = [](auto& entity) {
    if constexpr (std::is_same_v<T, cad::entities::Entity>) {
      return &entity;
    } else {
      return cad::entities::entity_cast<T>(entity);
    }
  };
  const cad::entities::Entity* e = doc.entity(id);
  if (e == nullptr || as_t(*e) == nullptr) return;
  if (const auto* layer = doc.layers.get(e->properties().layer); layer != nullptr && layer->locked) {
    app.command_line.push_history("The object is on a locked layer.", command_line::HistoryKind::Notice);
    return;
  }
  std::unique_ptr<cad::entities::Entity> before = e->clone_box();
  cad::entities::Entity* target = doc.entity_mut(id);
  if (!change(*as_t(*target))) return;
  app.handlers.undo.of(doc).push(core::undo::UndoRecord::geometry_change(*before, *target));
  doc.mark_dirty();
  app.has_unsaved = true;
}

// The frame requests of the grip menus: remove a polyline vertex (keeping two), reset or flip a
// dimension's text and arrows, switch a dynamic block's visibility state or lookup row.
void apply_grip_requests(App& app, core::document::Document& doc, const viewport::paint::ViewportFrameRequests& r) {
  namespace ent = cad::entities;
  if (r.remove_vertex) {
    const std::uint64_t index = r.remove_vertex->second;
    edit_entity<ent::Polyline>(app, doc, r.remove_vertex->first, [&](ent::Polyline& p) {
      if (index >= p.vertices.size() || p.vertices.size() <= 2) return false;
      p.vertices.erase(p.vertices.begin() + static_cast<std::ptrdiff_t>(index));
      return true;
    });
  }
  if (r.reset_dimension_text) {
    edit_entity<ent::Dimension>(app, doc, *r.reset_dimension_text, [](ent::Dimension& d) {
      d.set_text_midpoint({0.0, 0.0});  // automatic placement
      d.text_moved = false;
      return true;
    });
  }
  if (r.flip_arrow) {
    const std::uint8_t side = r.flip_arrow->second;
    edit_entity<ent::Dimension>(app, doc, r.flip_arrow->first, [&](ent::Dimension& d) {
      bool& flag = side == 0 ? d.flip_arrow_1 : d.flip_arrow_2;
      flag = !flag;
      return true;
    });
  }
  if (r.visibility_selection) {
    const std::string state = r.visibility_selection->second;
    edit_entity<ent::Insert>(app, doc, r.visibility_selection->first, [&](ent::Insert& insert) {
      if (insert.visibility_state == state) return false;
      insert.visibility_state = state;
      insert.clear_caches();
      return true;
    });
  }
  if (r.lookup_selection) {
    const std::uint64_t index = r.lookup_selection->second;
    edit_entity<ent::Insert>(app, doc, r.lookup_selection->first,
                             [&](ent::Insert& insert) { return insert.set_lookup_index(index); });
  }
}

// A drag a grip menu started follows the pointer until the next click places the grip in the
// chosen mode; Escape drops it. True while such a drag owns the pointer.
bool menu_grip_drag(App& app, const viewport::ViewportFrameResult& r) {
  namespace ent = cad::entities;
  using Mode = viewport::paint::GripEditMode::Kind;
  viewport::paint::GripDrag& drag = app.viewport.grips.drag;
  if (!drag.items) return false;
  const kit::Vec2 to = app.viewport.snap ? app.viewport.snap->second : app.viewport.cursor_world;
  drag.current = to;
  if (r.escape_pressed) {
    drag.items.reset();
    return true;
  }
  if (!r.click) return true;
  const std::vector<viewport::paint::GripDragItem> items = *std::exchange(drag.items, std::nullopt);
  auto docs = app.documents->write();
  core::document::Document* doc = docs->active_document();
  if (doc == nullptr) return true;
  for (const viewport::paint::GripDragItem& item : items) {
    const ent::Point2 p{to.x, to.y};
    const std::size_t index = static_cast<std::size_t>(item.grip_index);
    switch (item.mode.kind) {
      case Mode::ArcMidpoint:
        if (item.mode.choice == 1) {
          edit_entity<ent::Arc>(app, *doc, item.entity, [&](ent::Arc& a) {
            const double radius = std::hypot(to.x - a.center.x, to.y - a.center.y);
            if (!(radius > 1e-12)) return false;
            a.radius = radius;
            return true;
          });
          break;
        }
        edit_entity<ent::Arc>(app, *doc, item.entity, [&](ent::Arc& a) { return a.move_grip(index, p); });
        break;
      case Mode::PolylineVertex:
      case Mode::PolylineSegment:
        edit_entity<ent::Polyline>(app, *doc, item.entity, [&](ent::Polyline& pl) {
          if (item.mode.choice != 1) return pl.move_grip(index, p);
          // Add Vertex: after the grip's vertex, or inside the grip's segment.
          const std::size_t n = pl.vertices.size();
          const std::size_t after = index < n ? index : index - n;
          if (after >= n) return false;
          ent::PolylineVertex v;
          v.x = to.x;
          v.y = to.y;
          pl.vertices.insert(pl.vertices.begin() + static_cast<std::ptrdiff_t>(after + 1), v);
          return true;
        });
        break;
      case Mode::DimensionTextOnly:
        edit_entity<ent::Dimension>(app, *doc, item.entity, [&](ent::Dimension& d) {
          d.set_text_midpoint(p);
          d.text_moved = true;
          return true;
        });
        break;
      case Mode::DimensionTextWithLine:
      case Mode::Plain:
        edit_entity<ent::Entity>(app, *doc, item.entity, [&](ent::Entity& e) { return e.move_grip(index, p); });
        break;
    }
  }
  return true;
}

// With no command waiting for a pick: a click selects what lies under the pick box (PICKADD and
// Shift as select_at_click says); a drag from left to right selects what lies wholly inside the
// window, from right to left what crosses it. Shift takes them out again while PICKADD is on; with
// PICKADD off a window without Shift replaces the selection.
void pointer_selection(App& app, const viewport::ViewportFrameResult& r, const ImGuiIO& io, core::paint::RectF area) {
  const viewport::Viewport& vp = app.viewport;
  const bool overlay_owns = vp.pointer_on_control || (vp.grips.hover && vp.grips.hover->popup_open);
  const bool idle = !app.command_line.active_command && app.handlers.draw.mode == viewport::input::ViewportMode::Select &&
                    !handlers::edit_pick_pending(app) && !app.viewport.command_picks_active && !overlay_owns;
  if (!idle) {
    app.selection_drag_from.reset();
    app.grip_drag.reset();
    return;
  }
  double zoom = 1.0;
  {
    const auto docs = app.documents->read();
    const core::document::Document* doc = docs->active_document();
    if (doc == nullptr) return;
    zoom = std::max<double>(doc->view.zoom, 1e-9);
    if (r.primary_pressed) {
      // A press on a grip of the selection drags that grip; elsewhere it may become a window.
      const core::paint::RectF pane = viewport::active_rect(app.viewport, area);
      app.grip_drag = grip_under_pointer(*doc, app.viewport.view, pane, app.viewport.pointer_screen,
                                         viewport::paint::PaneScene{}.grip_size);
      if (!app.grip_drag) app.selection_drag_from = app.viewport.pointer_screen;
    }
  }
  // Released outside the area: the drag is dropped.
  if (!io.MouseDown[0] && !r.primary_released && !r.click) {
    app.selection_drag_from.reset();
    app.grip_drag.reset();
  }
  if (app.grip_drag && (r.click || r.primary_released)) {
    // A click on a grip makes it hot and leaves the selection as it is; a drag moves the grip.
    const GripDrag drag = *std::exchange(app.grip_drag, std::nullopt);
    if (r.click) {
      app.hot_grip = HotGrip{drag.id, drag.index, drag.from};
      app.grip_mode = GripMode::Stretch;
    } else {
      finish_grip_drag(app, drag);
      end_hot_grip(app);
    }
    return;
  }
  if (r.click && app.hot_grip && app.grip_mode == GripMode::Stretch) {
    // The hot grip goes where the next click is.
    app.selection_drag_from.reset();
    finish_grip_drag(app, GripDrag{app.hot_grip->id, app.hot_grip->index, app.hot_grip->at});
    end_hot_grip(app);
    return;
  }
  if (r.click) {
    app.selection_drag_from.reset();
    select_at_click(app, app.viewport.cursor_world, io.KeyShift, 5.0 / zoom);
    return;
  }
  if (!r.primary_released || !app.selection_drag_from) return;
  const kit::Vec2f from = *std::exchange(app.selection_drag_from, std::nullopt);
  if (!app.viewport.pointer_screen) return;
  const kit::Vec2f to = *app.viewport.pointer_screen;
  const core::paint::RectF pane = viewport::active_rect(app.viewport, area);
  const kit::Vec2 a = viewport::screen_to_world(app.viewport.view, pane, from);
  const kit::Vec2 b = app.viewport.cursor_world;
  const bool crossing = to.x < from.x;
  const bool remove = io.KeyShift && app.pickadd != 0;
  if (!io.KeyShift && app.pickadd == 0) {
    auto docs = app.documents->write();
    if (auto* doc = docs->active_document()) doc->clear_selection();
  }
  select_by_window_plan(app, std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), crossing,
                        remove);
}

// While a hot grip runs a command (a mode other than Stretch, or its Copy), a click gives that
// command its next point.
void hot_grip_click(App& app, const viewport::ViewportFrameResult& r) {
  if (!r.click || !app.hot_grip || !handlers::transform_active(app)) return;
  const kit::Vec2 p = app.viewport.snap ? app.viewport.snap->second : app.viewport.cursor_world;
  handlers::transform_point(app, p);
  app.frame_result.click = false;  // answered here; the command's own pick must not take it again
}

// The grip shortcut menu, opened by a right-click while a grip is hot: the mode in its header,
// the modes to pick, and Exit.
void grip_menu(App& app, const viewport::ViewportFrameResult& r) {
  if (r.context_menu_at && app.hot_grip) app.grip_menu_at = *r.context_menu_at;
  if (!app.hot_grip) app.grip_menu_at.reset();
  if (!app.grip_menu_at) return;
  constexpr const char* kId = "##grip_menu";
  if (!ImGui::IsPopupOpen(kId)) {
    ImGui::SetNextWindowPos(ImVec2(app.grip_menu_at->x, app.grip_menu_at->y));
    ImGui::OpenPopup(kId);
  }
  if (!ImGui::BeginPopup(kId)) {
    app.grip_menu_at.reset();  // closed by a click outside or Escape
    return;
  }
  ImGui::TextDisabled("Grip: %s", std::string(grip_mode_name(app.grip_mode)).c_str());
  ImGui::Separator();
  std::optional<GripMode> pick;
  bool exit = false;
  if (ImGui::MenuItem("Enter", "SPACE")) pick = next_grip_mode(app.grip_mode);
  ImGui::Separator();
  for (const GripMode m : {GripMode::Stretch, GripMode::Move, GripMode::Rotate, GripMode::Scale, GripMode::Mirror}) {
    const std::string shortcut = kit::utf8::to_upper(grip_mode_name(m));
    if (ImGui::MenuItem(std::string(grip_mode_name(m)).c_str(), shortcut.c_str(), app.grip_mode == m)) pick = m;
  }
  ImGui::Separator();
  enum class Row { None, BasePoint, Copy, Reference, Undo } row = Row::None;
  if (ImGui::MenuItem("Base Point", nullptr, false, app.grip_mode != GripMode::Stretch)) row = Row::BasePoint;
  if (ImGui::MenuItem("Copy")) row = Row::Copy;
  const bool turns = app.grip_mode == GripMode::Rotate || app.grip_mode == GripMode::Scale;
  if (ImGui::MenuItem("Reference", nullptr, false, turns)) row = Row::Reference;
  if (ImGui::MenuItem("Undo")) row = Row::Undo;
  ImGui::Separator();
  if (ImGui::MenuItem("Exit", "ESC")) exit = true;
  if (pick || exit || row != Row::None) {
    ImGui::CloseCurrentPopup();
    app.grip_menu_at.reset();
  }
  ImGui::EndPopup();
  if (pick) set_grip_mode(app, *pick);
  switch (row) {
    case Row::BasePoint: grip_base_point(app); break;
    case Row::Copy: grip_copy(app); break;
    case Row::Reference: grip_reference(app); break;
    case Row::Undo: grip_undo(app); break;
    case Row::None: break;
  }
  if (exit) end_hot_grip(app);
}

// A double-click on a TEXT or MTEXT with no command running, or the pick DDEDIT asks for, opens
// the editor on the canvas.
void text_edit_picks(App& app, const viewport::ViewportFrameResult& r, bool hovered) {
  if (app.text_inplace.active) return;
  double zoom = 1.0;
  {
    const auto docs = app.documents->read();
    const core::document::Document* doc = docs->active_document();
    if (doc == nullptr) return;
    zoom = std::max<double>(doc->view.zoom, 1e-9);
  }
  const bool ddedit = app.command_line.active_command == std::optional<std::string>("DDEDIT");
  if (ddedit && r.click) {
    open_text_editor_at(app, app.viewport.cursor_world, 5.0 / zoom);
    return;
  }
  const bool idle = !app.command_line.active_command && app.handlers.draw.mode == viewport::input::ViewportMode::Select;
  if (idle && hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
    // A table cell under the pointer is edited in place; otherwise a text.
    std::optional<handlers::TableCellRef> cell;
    if (!app.handlers.block_dialog.open) {
      const auto docs = app.documents->read();
      if (const core::document::Document* doc = docs->active_document()) {
        cell = pick_table_cell_at(*doc, app.viewport.cursor_world.x, app.viewport.cursor_world.y);
      }
    }
    if (cell) {
      handlers::open_table_cell_editor(app, cell->table, cell->row, cell->column);
      return;
    }
    open_text_editor_at(app, app.viewport.cursor_world, 5.0 / zoom);
  }
}

// The entity open in the in-place text editor is left out of the drawing while the editor shows
// it; the document is told only when that changes, so the epoch moves only then.
void edited_entity_suppression(App& app) {
  const std::optional<cad::entities::EntityId> wanted =
      app.text_inplace.active ? app.text_inplace.editing_id : std::nullopt;
  if (wanted == app.editing_entity_written) return;
  auto docs = app.documents->write();
  core::document::Document* doc = docs->active_document();
  if (doc == nullptr) return;
  doc->editing_entity = wanted;
  doc->bump_epoch();
  app.editing_entity_written = wanted;
}

// The rectangle being dragged: blue for a window, green for a crossing; for a grip, a line from
// where it was to where it goes.
void selection_band(const App& app, core::paint::RectF area) {
  if (const auto& menu_drag = app.viewport.grips.drag; menu_drag.items && app.viewport.pointer_screen) {
    const core::paint::RectF pane = viewport::active_rect(app.viewport, area);
    const kit::Vec2f centre{(pane.min.x + pane.max.x) * 0.5f, (pane.min.y + pane.max.y) * 0.5f};
    const kit::Vec2f a = viewport::paint::project_narrowed(app.viewport.view, menu_drag.start, centre);
    const kit::Vec2f b = *app.viewport.pointer_screen;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(230, 80, 60, 230), 1.0f);
    return;
  }
  if (app.grip_drag && app.viewport.pointer_screen) {
    const core::paint::RectF pane = viewport::active_rect(app.viewport, area);
    const kit::Vec2f centre{(pane.min.x + pane.max.x) * 0.5f, (pane.min.y + pane.max.y) * 0.5f};
    const kit::Vec2f a = viewport::paint::project_narrowed(app.viewport.view, app.grip_drag->from, centre);
    const kit::Vec2f b = *app.viewport.pointer_screen;
    ImGui::GetWindowDrawList()->AddLine(ImVec2(a.x, a.y), ImVec2(b.x, b.y), IM_COL32(230, 80, 60, 230), 1.0f);
    return;
  }
  if (!app.selection_drag_from || !app.viewport.pointer_screen) return;
  const kit::Vec2f from = *app.selection_drag_from, to = *app.viewport.pointer_screen;
  if (std::abs(to.x - from.x) <= app.viewport.click_tolerance_px && std::abs(to.y - from.y) <= app.viewport.click_tolerance_px) {
    return;
  }
  const bool crossing = to.x < from.x;
  const ImU32 fill = crossing ? IM_COL32(60, 180, 90, 50) : IM_COL32(60, 110, 220, 50);
  const ImU32 edge = crossing ? IM_COL32(90, 210, 120, 220) : IM_COL32(90, 140, 240, 220);
  ImDrawList* list = ImGui::GetWindowDrawList();
  const ImVec2 lo(std::min(from.x, to.x), std::min(from.y, to.y)), hi(std::max(from.x, to.x), std::max(from.y, to.y));
  list->AddRectFilled(lo, hi, fill);
  list->AddRect(lo, hi, edge, 0.0f, 0, 1.0f);
}

using viewport::input::DrawState;
using viewport::input::ViewportMode;

// The object snap under the pointer while a drawing command takes points (or a pick asks for
// one); without one the cursor may run on along an acquired extension or tracking path, and then
// onto a polar ray.
void find_snap(App& app, const core::document::Document& doc, core::paint::RectF area) {
  viewport::Viewport& vp = app.viewport;
  {
    // Tracking acquires by resting on the snap of the frame before: automatically, or while
    // Shift is held.
    const bool armed = settings::OptionsSettings::current().acquire_automatically || ImGui::GetIO().KeyShift;
    const std::optional<kit::Vec2> last = vp.snap ? std::optional{vp.snap->second} : std::nullopt;
    viewport::paint::update_tracking(vp.tracking, app.otrack_on && app.osnap_on, last, armed,
                                     app.handlers.draw.draw_points.size());
  }
  if (app.handlers.draw.draw_points.size() != vp.extension_picked) {
    // A point was taken (or the command changed): the acquired extension sources are used up.
    vp.extension_picked = app.handlers.draw.draw_points.size();
    vp.extension.lines.clear();
    vp.extension.arcs.clear();
  }
  vp.snap.reset();
  vp.snap_entity.reset();
  vp.tracking_result = std::monostate{};
  vp.extension.line.reset();
  vp.extension.arc.reset();
  DrawState& draw = app.handlers.draw;
  const auto aids = [&] {
    draw.polar = app.polar_on;
    draw.ortho = app.ortho_on;
    const bool aligned = !std::holds_alternative<std::monostate>(vp.tracking_result);
    viewport::input::update_polar_tracking(draw, vp.cursor_world, aligned, vp.snap.has_value());
    viewport::input::update_ortho_direction(draw, vp.cursor_world);
  };
  if (!app.osnap_on || !vp.cursor_inside) return aids();
  if (draw.mode == ViewportMode::Select && !vp.snap_requested) return aids();
  viewport::snap::SnapQuery q;
  q.picked_points = draw.draw_points;
  q.running_osnaps = draw.running_osnaps;
  q.cursor = {static_cast<float>(vp.cursor_world.x), static_cast<float>(vp.cursor_world.y)};
  q.view_centre = {static_cast<float>(vp.view.center.x), static_cast<float>(vp.view.center.y)};
  q.screen_size = area.max - area.min;
  q.zoom = std::max(vp.view.zoom, 1e-9f);
  q.snap_override = draw.snap_override;
  const viewport::snap::SnapOutcome found = viewport::snap::compute_object_snap(q, doc.entities(), doc.entities().size());
  if (found.status == viewport::snap::SnapStatus::Found && found.kind <= 11) {
    vp.snap = std::pair{static_cast<cad::entities::SnapPointKind>(found.kind), found.point};
    vp.snap_entity = found.entity;
  }
  const double zoom = vp.view.zoom;
  const auto extension = draw.running_osnaps.find(viewport::snap::OsnapKind::Extension);
  if (!vp.snap && extension != draw.running_osnaps.end() && extension->second) {
    if (const auto hit = viewport::resolve_extension_snap(vp.extension, vp.cursor_world, zoom)) {
      vp.snap = std::pair{cad::entities::SnapPointKind::Extension, hit->point};
      vp.snap_entity = hit->entity;
      vp.extension.line = hit->line;
      vp.extension.arc = hit->arc;
    }
  }
  if (!vp.snap && app.otrack_on && !(app.ortho_on && !draw.draw_points.empty())) {
    vp.tracking_result = viewport::resolve_tracking(vp.tracking.points, vp.cursor_world, zoom,
                                                    {app.polar_on, draw.polar_increment, draw.polar_extra_angles});
    if (const auto tracked = viewport::tracked_point(vp.tracking_result)) vp.cursor_world = *tracked;
  }
  aids();
}

// What the pending drawing command would create next, from its drawing input.
std::optional<viewport::paint::PreviewContext> command_preview(const App& app, const core::document::Document& doc) {
  const DrawState& s = app.handlers.draw;
  if (s.mode == ViewportMode::Select) return std::nullopt;
  viewport::paint::PreviewContext c;
  c.mode = s.mode;
  // A first point picked with a deferred perpendicular or tangent snap follows the pointer.
  viewport::paint::PreviewPoints lists = viewport::paint::substitute_deferred_first_point(s, app.viewport.cursor_world, &doc);
  c.points = std::move(lists.points);
  c.polyline_vertices = std::move(lists.polyline_vertices);
  c.raw_cursor = app.viewport.cursor_world;
  c.cursor = app.viewport.snap ? app.viewport.snap->second : app.viewport.cursor_world;
  c.locked_angle = s.typed_angle;
  c.typed_length = s.typed_length;
  c.arc_tangent_angle = s.pline_tangent;
  c.polyline_arc_mode = s.pline_arc_mode;
  c.circle_method = s.circle_submode;
  c.arc_method = s.arc_submode;
  c.ellipse_method = s.ellipse_submode;
  c.polygon_method = s.polygon_kind;
  c.polygon_sides = s.polygon_sides;
  c.donut_inner_radius = s.donut_inner_radius;
  c.donut_outer_radius = s.donut_outer_radius;
  const auto m = static_cast<int>(s.mode);
  if (s.mode == ViewportMode::DrawDimLinear || s.mode == ViewportMode::DrawDimAligned ||
      s.mode == ViewportMode::DrawDimOrdinate) {
    // The extension-line origins (the feature of an ordinate) are the first points the command collects.
    if (!s.draw_points.empty()) c.first_point = s.draw_points[0];
    if (s.draw_points.size() >= 2) c.second_point = s.draw_points[1];
  }
  if (s.mode == ViewportMode::DrawSpline || s.mode == ViewportMode::DrawLeader || s.mode == ViewportMode::DrawMLine) {
    c.path_points = lists.line_points;  // the vertices so far
  }
  if ((m >= 30 && m <= 34) || s.mode == ViewportMode::StretchEntities) {
    // The modify commands collect their base point first.
    if (!s.draw_points.empty()) c.base_point = s.draw_points.front();
    c.selection.assign(doc.selection.begin(), doc.selection.end());
    std::sort(c.selection.begin(), c.selection.end());
  }
  if (s.deferred_snap && s.deferred_snap->kind == viewport::snap::OsnapKind::Tangent) {
    c.deferred_snap_kind = 6;
    c.deferred_tangent_entity = s.deferred_snap->entity;
    c.deferred_tangent_angle = s.tan_region_angle;
  }
  return c;
}

// The paint pass's picture of one pane: grid settings and limits from the drawing, the snap,
// the command preview.
viewport::paint::PaneScene pane_scene(const App& app, const core::document::Document& doc,
                                      const core::document::ViewState& view, core::paint::RectF rect,
                                      theme::Rgba8 canvas, bool active) {
  const viewport::Viewport& vp = app.viewport;
  viewport::paint::PaneScene scene;
  scene.view = view;
  scene.pane = rect;
  scene.dark_background = vp.dark_background;
  scene.background = canvas;
  scene.document = &doc;
  scene.grid_on = app.grid_on;
  scene.model_layout = doc.layout().is_model;
  scene.grid.spacing_x = static_cast<float>(doc.settings.gridunit.x);
  scene.grid.spacing_y = static_cast<float>(doc.settings.gridunit.y);
  scene.grid.major_every = doc.settings.grid_major > 0 ? static_cast<std::uint32_t>(doc.settings.grid_major) : 5u;
  scene.grid.isometric = app.isodraft_on;
  if (const std::int16_t flags = doc.settings.grid_flags; flags >= 0) {
    scene.grid.adaptive = (flags & 2) != 0;
    scene.grid.allow_subdivision = (flags & 4) != 0;
    if ((flags & 1) == 0) {
      scene.limits = std::array{doc.settings.limmin.x, doc.settings.limmin.y, doc.settings.limmax.x, doc.settings.limmax.y};
    }
  }
  if (const core::document::UserCoordinateSystem ucs = doc.current_ucs(); !(ucs == core::document::UserCoordinateSystem::world())) {
    scene.ucs = viewport::paint::GridUcs{ucs.origin, ucs.x_axis, ucs.y_axis};
  }
  scene.hovered = vp.hovered_entity;
  const settings::OptionsSettings options = settings::OptionsSettings::current();
  scene.hover_filter.exclude_locked = options.preview_exclude_locked;
  scene.hover_filter.exclude_xrefs = options.preview_exclude_xrefs;
  scene.hover_filter.exclude_hatch = options.preview_exclude_hatch;
  if (vp.ucs_icon_on) scene.ucs_icon = viewport::paint::UcsIconSettings{};
  scene.visual_style = vp.current_visual_style;
  scene.show_viewport_controls = options.show_viewport_controls;
  scene.navbar_display = core::lisp::navbar_display().load();
  scene.ucs_menu.current = doc.ucs.current.empty() ? "World" : doc.ucs.current;
  for (const auto& [name, system] : doc.ucs.systems) {
    if (kit::utf8::to_upper(name) != "WORLD") scene.ucs_menu.names.push_back(name);
  }
  if (!active) return scene;  // the pointer, snap and preview belong to the active pane
  if (const auto it = app.handlers.draw.running_osnaps.find(viewport::snap::OsnapKind::Extension);
      it != app.handlers.draw.running_osnaps.end()) {
    scene.extension_on = it->second;
  }
  if (vp.snap && vp.snap_entity) {
    scene.extension_snap = viewport::paint::ExtensionSnap{vp.snap->first, vp.snap->second, *vp.snap_entity};
  }
  scene.hovered_grip = hovered_grip(doc, view, rect, vp.pointer_screen, scene.grip_size);
  if (!scene.hovered_grip && app.hot_grip) scene.hovered_grip = app.hot_grip->at;  // the hot grip stays lit
  if (const auto& cell = app.handlers.current_table_cell) {
    scene.table_cell = app::renderers::TableCellSelection{cell->table, cell->row, cell->column};
  }
  if (app.grip_drag) {
    scene.dragged_grip = viewport::paint::GripBeingDragged{app.grip_drag->id, app.grip_drag->index,
                                                           vp.snap ? vp.snap->second : vp.cursor_world};
  }
  if (vp.pointer_on_control) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);  // over the cube, bar or buttons
  if (vp.crosshair_visible && vp.cursor_inside && vp.pointer_over_area && !vp.pointer_blocked && vp.pointer_screen &&
      !vp.pointer_on_control) {
    const DrawState& draw = app.handlers.draw;
    viewport::paint::CrosshairInput cursor;
    cursor.pointer = *vp.pointer_screen;
    cursor.magnet = options.autosnap_magnet;
    cursor.style = viewport::paint::crosshair_style_from(cursor.snap_radius, options);
    // A dimension command's first click picks its object.
    const bool picked = !draw.draw_points.empty();
    cursor.form = viewport::paint::cursor_form(draw.mode, {.object_picked = picked,
                                                          .first_object_picked = picked,
                                                          .circle_or_arc_picked = picked,
                                                          .arc_picked = picked});
    cursor.isometric = app.isodraft_on;
    cursor.iso_plane = draw.iso_plane;
    scene.crosshair = cursor;
    ImGui::SetMouseCursor(ImGuiMouseCursor_None);  // the drawn crosshair replaces it
  }
  scene.osnap_on = app.osnap_on;
  if (vp.snap) scene.snap = viewport::paint::SnapMark{vp.snap->first, vp.snap->second};
  if (app.otrack_on && app.osnap_on) {
    viewport::paint::TrackingOverlay tracking;
    tracking.points = vp.tracking.points;
    if (vp.snap) tracking.snap = vp.snap->second;
    tracking.result = vp.tracking_result;
    tracking.show_fullscreen_vector = options.show_fullscreen_vector;
    tracking.show_autotrack_tooltip = options.show_autotrack_tooltip;
    scene.tracking = std::move(tracking);
  }
  scene.preview = command_preview(app, doc);
  scene.pointer = vp.pointer_screen;
  if (const DrawState& draw = app.handlers.draw; draw.mode == ViewportMode::ZoomWindow && !draw.draw_points.empty()) {
    const kit::Vec2f centre{(rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f};
    scene.bands.zoom_corner = viewport::paint::project_narrowed(view, draw.draw_points.front(), centre);
  }
  {
    const DrawState& draw = app.handlers.draw;
    if (!draw.draw_points.empty()) scene.guides.last_point = draw.draw_points.back();
    scene.guides.ortho = app.ortho_on && viewport::paint::takes_ortho_guides(draw.mode);
    if (app.polar_on) scene.guides.polar_angle = draw.polar_hit;
    scene.guides.show_polar_vector = options.show_polar_vector;
    scene.guides.show_autotrack_tooltip = options.show_autotrack_tooltip;
    if (vp.cursor_inside) scene.pointer_world = vp.cursor_world;
  }
  scene.bands.area_effect = options.selection_area_effect;
  scene.bands.area_opacity = options.selection_area_opacity;
  return scene;
}

// The page of the active paper-space layout through the pane's cache; a build still running or a
// zoom still settling asks for the next frame.
void paint_paper_page(App& app, gui::Context& ctx, gui::Frame& frame, core::paint::Painter& painter,
                      const core::document::Document& doc, core::paint::RectF area) {
  namespace r = renderers;
  viewport::Viewport& vp = app.viewport;
  const settings::OptionsSettings options = settings::OptionsSettings::current();
  r::PaperPaintSettings paper;
  paper.view = &vp.view;
  paper.screen_centre = {(area.min.x + area.max.x) * 0.5f, (area.min.y + area.max.y) * 0.5f};
  paper.dark = vp.dark_background;
  paper.show_printable_area = options.show_printable_area;
  paper.show_paper_background = options.show_paper_background;
  paper.show_paper_shadow = options.show_paper_shadow;
  r::PaperPageInputs page;
  page.pane = area;
  page.pixels_per_point = ctx.pixels_per_point;
  page.grid_on = app.grid_on;
  page.grid_spacing = static_cast<float>(doc.settings.gridunit.x);
  page.grid_major = doc.settings.grid_major > 0 ? static_cast<std::uint32_t>(doc.settings.grid_major) : 5u;
  page.lineweight_display = app.lineweight_display;
  page.hovered = vp.hovered_entity;
  const r::PaperFrameResult result = r::paint_paper_cached(vp.paper_cache, painter, doc, paper, page);
  if (result.repaint_after) {
    const double seconds = std::chrono::duration<double>(*result.repaint_after).count();
    if (seconds <= 0.0) {
      frame.request_repaint();
    } else {
      frame.request_repaint_after(seconds);
    }
  }
}

// The pointer and keys the corner controls and grip popups read this frame.
viewport::paint::OverlayPointer overlay_pointer(const App& app, core::paint::RectF pane) {
  const ImGuiIO& io = ImGui::GetIO();
  viewport::paint::OverlayPointer in;
  const viewport::Viewport& vp = app.viewport;
  if (vp.pointer_screen && vp.pointer_over_area && !vp.pointer_blocked) {
    const kit::Vec2f p = *vp.pointer_screen;
    if (p.x >= pane.min.x && p.x <= pane.max.x && p.y >= pane.min.y && p.y <= pane.max.y) in.pointer = p;
  }
  in.pressed = io.MouseClicked[0];
  in.down = io.MouseDown[0];
  in.released = io.MouseReleased[0];
  const float tolerance = vp.click_tolerance_px;
  in.clicked = in.released && io.MouseDragMaxDistanceSqr[0] <= tolerance * tolerance;
  in.delta = {io.MouseDelta.x, io.MouseDelta.y};
  in.dt = io.DeltaTime;
  return in;
}

viewport::paint::GripPopupInput popup_input(const gui::Context& ctx, const viewport::paint::OverlayPointer& pointer) {
  viewport::paint::GripPopupInput in;
  in.pointer = pointer.pointer;
  for (int k = static_cast<int>(gui::Key::A); k <= static_cast<int>(gui::Key::Z); ++k) {
    if (ctx.input.count_pressed(static_cast<gui::Key>(k)) > 0) in.keys += static_cast<char>('A' + (k - static_cast<int>(gui::Key::A)));
  }
  for (int d = 1; d <= 9; ++d) {
    if (ctx.input.count_pressed(static_cast<gui::Key>(static_cast<int>(gui::Key::Num0) + d)) > 0) {
      in.keys += static_cast<char>('0' + d);
    }
  }
  in.escape = ctx.input.count_pressed(gui::Key::Escape) > 0;
  const ImGuiIO& io = ImGui::GetIO();
  const float tolerance = 3.0f;
  for (const auto& [button, kind] : {std::pair{0, viewport::paint::MouseButton::Primary},
                                    std::pair{1, viewport::paint::MouseButton::Secondary},
                                    std::pair{2, viewport::paint::MouseButton::Middle}}) {
    if (io.MouseReleased[button] && io.MouseDragMaxDistanceSqr[button] <= tolerance * tolerance) in.clicks.push_back(kind);
  }
  return in;
}

// The active pane, with the overlays that read and change the viewport's state.
void paint_active(App& app, gui::Context& ctx, core::paint::Painter& painter, const viewport::paint::PaneScene& scene,
                  viewport::PaneOverlayOutcome& outcome) {
  const viewport::paint::OverlayPointer pointer = overlay_pointer(app, scene.pane);
  viewport::paint_active_pane(app.viewport, painter, scene, pointer, popup_input(ctx, pointer), outcome);
}

// One view over the area, or every pane with its own view and a border (the active one in the
// accent colour).
void paint_panes(App& app, gui::Context& ctx, gui::Frame& frame, core::paint::RectF area,
                 viewport::PaneOverlayOutcome& outcome) {
  viewport::Viewport& vp = app.viewport;
  {
    // The cache (draw order, resolved colours, the culling grid) is rebuilt after edits.
    auto docs = app.documents->write();
    if (auto* doc = docs->active_document(); doc != nullptr && !doc->render_cache_valid()) doc->update_render_cache();
  }
  // With a GPU pass for the world mesh, the single view is drawn from the mesh.
  const viewport::WorldMeshPaint probe;
  vp.gpu_mesh_path = vp.panes.empty() && ctx.paint_callbacks.handlers.handles(probe);
  if (vp.gpu_mesh_path && viewport::refresh_world_mesh(vp.world_mesh, app.documents).waiting) frame.request_repaint();
  gui::ImGuiPainter painter(ImGui::GetWindowDrawList(), area);
  const theme::Rgba8 canvas = viewport::canvas_color(vp.dark_background);
  const auto docs = app.documents->read();
  const core::document::Document* doc = docs->active_document();
  if (doc == nullptr) return;
  find_snap(app, *doc, viewport::active_rect(vp, area));
  update_grip_hover(app, *doc, viewport::active_rect(vp, area));
  if (vp.panes.empty() && !doc->layout().is_model) {
    // A paper-space layout: the page (sheet, paper entities, viewports onto the model) comes from
    // the pane's page cache; the screen pass adds the grips, snap and preview over it.
    viewport::paint::PaneScene scene = pane_scene(app, *doc, vp.view, area, canvas, true);
    scene.world_mesh = [&](core::paint::Painter& p) { paint_paper_page(app, ctx, frame, p, *doc, area); };
    scene.entities_drawn = true;
    paint_active(app, ctx, painter, scene, outcome);
    return;
  }
  if (vp.panes.empty()) {
    viewport::paint::PaneScene scene = pane_scene(app, *doc, vp.view, area, canvas, true);
    if (vp.gpu_mesh_path) {
      // A background build keeps the drawing's previous mesh on screen under the notice.
      scene.rebuilding = vp.world_mesh.in_flight.has_value();
      // ORVO_BENCH_NO_VBO = "1" leaves the mesh out, to time everything else.
      if (!kit::env::is_exactly("ORVO_BENCH_NO_VBO", "1")) {
        scene.world_mesh = [&](core::paint::Painter&) {
          const viewport::paint::FrameShading shading = viewport::paint::frame_shading(
              viewport::paint::builtin_visual_style(vp.current_visual_style), viewport::paint::is_plan_view(vp.view),
              vp.dark_background, viewport::paint::colour_boost_switch());
          const auto lights = viewport::paint::scene_lights(doc, shading.shade_mode, vp.sun);
          // The GPU draws only the mesh ranges of what the view shows.
          auto payload = viewport::world_mesh_payload(vp.world_mesh, vp.view, shading, lights);
          payload->ranges = viewport::culled_mesh_ranges(vp.world_mesh, vp.view, area);
          painter.add_paint_callback(area, std::move(payload), ctx.paint_callbacks);
          if (kit::env::is_exactly("ORVO_PANE_TEST", "1")) {
            // A second view of the mesh over the right half, at half the zoom and untwisted.
            core::document::ViewState half_view = vp.view;
            half_view.zoom *= 0.5f;
            half_view.twist = 0.0f;
            const core::paint::RectF half{{(area.min.x + area.max.x) * 0.5f, area.min.y}, area.max};
            auto second = viewport::world_mesh_payload(vp.world_mesh, half_view, shading, lights);
            second->ranges = viewport::culled_mesh_ranges(vp.world_mesh, half_view, half);
            painter.add_paint_callback(half, std::move(second), ctx.paint_callbacks);
          }
        };
      }
      scene.line_work_on_gpu = true;
      scene.selection_on_gpu = vp.world_mesh.overlay.covers_selection;
      vp.painted_entities = doc->entities().size();
    } else {
      scene.world_mesh = [&](core::paint::Painter& p) {
        vp.painted_entities = viewport::paint_model_entities(p, *doc, vp.view, area, canvas);
      };
      scene.entities_drawn = true;
    }
    paint_active(app, ctx, painter, scene, outcome);
    return;
  }
  vp.painted_entities = 0;
  const std::size_t active = std::min(vp.panes.size() - 1, vp.active_pane);
  for (std::size_t i = 0; i < vp.panes.size(); ++i) {
    const core::paint::RectF r = viewport::pane_screen_rect(vp.panes[i], area);
    const auto& view = i == active ? vp.view : vp.panes[i].view;
    viewport::paint::PaneScene scene = pane_scene(app, *doc, view, r, canvas, i == active);
    scene.world_mesh = [&](core::paint::Painter& p) {
      vp.painted_entities += viewport::paint_model_entities(p, *doc, view, r, canvas);
    };
    scene.entities_drawn = true;
    if (i == active) {
      paint_active(app, ctx, painter, scene, outcome);
    } else {
      // The other panes show their corner controls too, on copies: only the active pane is worked.
      core::document::ViewState pane_view = view;
      viewport::paint::NavigationState navigation = vp.navigation;
      navigation.transition.reset();
      viewport::paint::PaneLive live;
      live.view = &pane_view;
      live.navigation = &navigation;
      viewport::paint::paint_pane(painter, scene, live);
    }
  }
  const theme::ThemeColors& preset = vp.dark_background ? theme::dark_theme_colors() : theme::light_theme_colors();
  for (std::size_t i = 0; i < vp.panes.size(); ++i) {
    const core::paint::RectF r = viewport::pane_screen_rect(vp.panes[i], area);
    const bool is_active = i == active;
    painter.rect(r, theme::Rgba8::clear(),
                 core::paint::Stroke{is_active ? 2.0f : 1.0f, (is_active ? preset[39] : preset[18]).to_rgba8()});
  }
  vp.active_pane = active;
}

}  // namespace

// What the overlays asked for, carried out once painting is done: the view they moved goes back
// into the drawing, a UCS from the cube's list becomes current, a navigation button runs its
// command, and a grip popup's vertex removal is one undo step.
void apply_pane_outcome(App& app, gui::Frame& frame, viewport::PaneOverlayOutcome& outcome) {
  viewport::Viewport& vp = app.viewport;
  vp.pointer_on_control = outcome.pointer_on_control;
  if (outcome.repaint || vp.navigation.transition) frame.request_repaint();
  {
    auto docs = app.documents->write();
    core::document::Document* doc = docs->active_document();
    if (doc != nullptr && outcome.view_changed) {
      doc->view = vp.view;
      if (vp.active_pane < vp.panes.size()) vp.panes[vp.active_pane].view = vp.view;
    }
    if (doc != nullptr && outcome.set_ucs) {
      if (*outcome.set_ucs == "World") {
        doc->push_ucs_history();
      } else {
        doc->set_current_ucs(*outcome.set_ucs);
      }
    }
    if (doc != nullptr) apply_grip_requests(app, *doc, outcome.requests);
  }
  if (std::exchange(vp.zoom_extents_requested, false)) app.command_line.events.emplace_back(command_line::ev::ZoomExtents{});
  if (vp.pending_command && !app.command_line.active_command) {
    // Run as if typed, so the history shows it and Enter repeats it.
    const std::string command = *std::exchange(vp.pending_command, std::nullopt);
    app.command_line.push_history(command, command_line::HistoryKind::Command);
    app.command_line.last_command = command;
    app.command_line.process_command(command);
  }
}

void handle_drawing_area(App& app, gui::Context& ctx, gui::Frame& frame, core::paint::RectF area) {
  ImGui::SetNextWindowPos(ImVec2(area.min.x, area.min.y));
  ImGui::SetNextWindowSize(ImVec2(area.max.x - area.min.x, area.max.y - area.min.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  if (ImGui::Begin("##drawing_area", nullptr, kAreaFlags)) {
    app.viewport_size = area.max - area.min;
    app.drawing_area_centre = kit::Vec2f{(area.min.x + area.max.x) * 0.5f, (area.min.y + area.max.y) * 0.5f};
    bool empty = false;
    {
      const auto docs = app.documents->read();
      empty = docs->documents.empty();
    }
    if (empty) {
      start_page(app, area);
    } else {
      viewport_flags(app);
      const ImVec2 size(std::max(1.0f, area.max.x - area.min.x), std::max(1.0f, area.max.y - area.min.y));
      ImGui::SetCursorScreenPos(ImVec2(area.min.x, area.min.y));
      ImGui::InvisibleButton("##drawing_area_sense", size,
                             ImGuiButtonFlags_MouseButtonLeft | ImGuiButtonFlags_MouseButtonRight |
                                 ImGuiButtonFlags_MouseButtonMiddle);
      const ImGuiIO& io = ImGui::GetIO();
      viewport::ViewportInput in;
      in.rect = area;
      if (ImGui::IsMousePosValid()) in.pointer = kit::Vec2f{io.MousePos.x, io.MousePos.y};
      in.hovered = ImGui::IsItemHovered();
      in.primary_down = io.MouseDown[0];
      in.middle_down = io.MouseDown[2];
      in.secondary_clicked = in.hovered && io.MouseClicked[1];
      in.pointer_delta = {io.MouseDelta.x, io.MouseDelta.y};
      in.wheel = in.hovered ? io.MouseWheel : 0.0f;
      in.keys_claimed = io.WantTextInput;
      in.reverse_zoom = settings::OptionsSettings::current().reverse_zoom;
      edited_entity_suppression(app);
      const viewport::ViewportFrameResult r = viewport::viewport_frame(app.viewport, in, *app.documents);
      app.frame_result = r;
      if (!menu_grip_drag(app, r)) pointer_selection(app, r, io, area);
      text_edit_picks(app, r, in.hovered);
      hot_grip_click(app, r);
      settle_hot_grip(app);
      grip_menu(app, r);
      viewport::PaneOverlayOutcome outcome;
      paint_panes(app, ctx, frame, area, outcome);
      apply_pane_outcome(app, frame, outcome);
      selection_band(app, area);
    }
  }
  ImGui::End();
  ImGui::PopStyleVar(3);
}

}  // namespace orvo::ui::app
