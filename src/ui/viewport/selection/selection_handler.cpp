#include <orvo/ui/viewport/selection/selection_handler.hpp>

#include <orvo/ui/viewport/input/navigation.hpp>

#include <kit/log.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::viewport::selection {

using input::ViewportFrameOutput;
using kit::Vec2;
using kit::Vec2f;

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::viewport::selection_handler";

double dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

void reset_area(SelectionState& s) {
  s.sel_press_screen.reset();
  s.sel_press_world.reset();
  s.sel_rect.reset();
  s.two_click_pending = false;
}

std::array<float, 4> rect_of(Vec2f a, Vec2f b) {
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

Vec2f pick_point(const SelectionInput& in) {
  const Vec2 p = in.snap_point ? *in.snap_point : in.cursor_world;
  return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

std::vector<EntityId> picks_at(const core::document::Document& doc, Vec2 p, double tol) {
  const bool paper = !doc.layouts.empty() && !doc.layout().is_model;
  return doc.pick_entities(p, tol, paper);
}

void start_grip_drag(SelectionState& s, std::vector<GripDragItem> items, bool click_mode) {
  const Vec2 at = items.front().position;
  if (click_mode) {
    KIT_LOG_DEBUG(kLogTarget, "[GRIP_DRAG] start click-mode at ({:.2f},{:.2f}), {} grips", at.x, at.y, items.size());
  }
  s.grip_drag = GripDrag{std::move(items), at, at, click_mode, click_mode};
  s.grip_menu.reset();
  reset_area(s);
}

void rollover(SelectionState& s, const SelectionInput& in, ViewportFrameOutput& out, const core::document::Document* doc,
              double tolerance) {
  const double moved = std::max(2.0 / std::max(static_cast<double>(in.view.zoom), 1e-12), 1e-9);
  if (!s.hover_cache || std::abs(in.cursor_world.x - s.hover_cache->x) > moved ||
      std::abs(in.cursor_world.y - s.hover_cache->y) > moved) {
    s.hover_cache = in.cursor_world;
    s.hover_entity.reset();
    if (doc) {
      const std::vector<EntityId> hits = picks_at(*doc, in.cursor_world, tolerance);
      if (!hits.empty()) s.hover_entity = hits.front();
    }
  }
  out.hover = s.hover_entity;
}

GripMenuState new_menu(const GripRef& g, const SelectionInput& in) {
  GripMenuState m;
  m.kind = g.target;
  m.since = in.now;
  m.entity = g.entity;
  m.grip_index = g.grip_index;
  m.screen = input::world_to_screen(in.view, g.world, in.pane_centre);
  m.world = g.world;
  m.role = g.role;
  m.grip_kind = g.grip_kind;
  return m;
}

bool inside_rect(kit::Vec2f p, const std::array<float, 4>& r, float grow) {
  return p.x >= r[0] - grow && p.x <= r[2] + grow && p.y >= r[1] - grow && p.y <= r[3] + grow;
}

bool opens_by_hover(const GripMenuState& m) {
  return std::holds_alternative<grip::Polyline>(m.kind) || std::holds_alternative<grip::DimensionText>(m.kind) ||
         std::holds_alternative<grip::DimensionArrow>(m.kind) ||
         (std::holds_alternative<grip::Arc>(m.kind) && m.grip_index == 3 && m.grip_kind == 1);
}

}  // namespace

std::optional<std::array<float, 4>> grip_menu_rect(const GripMenuState& m) {
  if (!m.open) return std::nullopt;
  const float x = m.screen.x, y = m.screen.y;
  const auto rect = [&](float top, float w, float h) {
    return std::array<float, 4>{x + 15.0f, top, x + 15.0f + w, top + h};
  };
  if (std::holds_alternative<grip::Arc>(m.kind)) return rect(y - 26.0f, 100.0f, 52.0f);
  if (const auto* p = std::get_if<grip::Polyline>(&m.kind)) {
    if (m.grip_index < p->vertex_count) {
      const float h = p->vertex_count >= 3 ? 76.0f : 52.0f;
      return rect(y - h / 2.0f, 120.0f, h);
    }
    return rect(y - 38.0f, 140.0f, 76.0f);
  }
  if (std::holds_alternative<grip::Spline>(m.kind)) return rect(y - 26.0f, 150.0f, 52.0f);
  if (std::holds_alternative<grip::DimensionText>(m.kind)) return rect(y - 38.0f, 170.0f, 76.0f);
  if (std::holds_alternative<grip::DimensionArrow>(m.kind)) return rect(y - 38.0f, 150.0f, 76.0f);
  if (const auto* v = std::get_if<grip::VisibilityStates>(&m.kind)) {
    if (v->names.empty()) return std::nullopt;
    const float h = 24.0f * static_cast<float>(v->names.size()) + 4.0f;
    return rect(y - h / 2.0f, 160.0f, h);
  }
  if (const auto* l = std::get_if<grip::LookupStates>(&m.kind)) {
    if (l->names.empty()) return std::nullopt;
    const float h = 24.0f * static_cast<float>(std::min<std::size_t>(l->names.size(), 20)) + 4.0f;
    return rect(y - h / 2.0f, 140.0f, h);
  }
  return std::nullopt;
}

void handle_selection_input(SelectionState& s, const SelectionInput& in, ViewportFrameOutput& out,
                            const SelectionOptions& options, const core::document::Document* doc) {
  if (out.skip) return;
  s.grip_commits.clear();
  const double zoom = static_cast<double>(in.view.zoom);

  // Grip drag in progress.
  if (s.grip_drag) {
    GripDrag& g = *s.grip_drag;
    g.last = in.cursor_world;
    bool commit = false;
    if (!g.click_mode) {
      commit = out.released;
    } else if (g.held) {
      if (out.released) g.held = false;
    } else {
      commit = out.released && dist(g.origin, g.last) > std::max(20.0 / zoom, 1e-9);
    }
    if (in.escape) {
      s.grip_drag.reset();
      return;
    }
    if (out.clicked && in.secondary_released) commit = false;
    if (!commit) return;
    const double still = 5.0 / std::max(zoom, 1e-12);
    if (!g.click_mode && std::abs(g.last.x - g.origin.x) < still && std::abs(g.last.y - g.origin.y) < still) {
      KIT_LOG_DEBUG(kLogTarget, "[GRIP_DRAG] drag-mode released without motion → drop, fall through to click-mode");
      s.grip_drag.reset();
    } else {
      KIT_LOG_DEBUG(kLogTarget, "[GRIP_DRAG] commit mode={} from=({:.2f},{:.2f}) to=({:.2f},{:.2f})",
                    g.click_mode ? "click" : "drag", g.origin.x, g.origin.y, g.last.x, g.last.y);
      for (const GripDragItem& item : g.items) {
        s.grip_commits.push_back(
            {item.edit, item.target, item.entity, item.grip_index, g.last, g.origin, item.arc_choice, item.grip_kind});
      }
      s.post_grip_drop_pos = g.last;
      s.skip_next_select_click = true;
      s.grip_drag.reset();
      return;
    }
  }

  // An open menu takes presses and clicks; a hover-opened one closes on a press just outside it.
  bool blocked = false;
  if (s.grip_menu && s.grip_menu->open) {
    if (const auto r = grip_menu_rect(*s.grip_menu)) {
      blocked = true;
      const float dx = in.cursor_screen.x - s.grip_menu->screen.x, dy = in.cursor_screen.y - s.grip_menu->screen.y;
      if ((out.clicked || out.pressed) && s.grip_menu->opened_by_hover && !inside_rect(in.cursor_screen, *r, 0.0f) &&
          std::hypot(dx, dy) <= 12.0f) {
        s.grip_menu.reset();
        blocked = false;
      }
    }
  }

  // Guards after a grip commit.
  if (s.post_grip_drop_pos) {
    if (dist(in.cursor_world, *s.post_grip_drop_pos) > 12.0 / std::max(zoom, 1e-4)) {
      s.post_grip_drop_pos.reset();
    } else if (out.pressed) {
      KIT_LOG_DEBUG(kLogTarget, "[GRIP_DRAG] new press → clearing post_grip_drop_pos guard");
      s.post_grip_drop_pos.reset();
    }
  }
  if (out.pressed && s.skip_next_select_click) {
    KIT_LOG_DEBUG(kLogTarget, "[GRIP_DRAG] new press → clearing skip_next_select_click guard");
    s.skip_next_select_click = false;
  }

  const GripSearch search{in.cursor_world, zoom, options.grip_obj_limit};
  // The grip under the cursor (its menu state follows it while closed).
  if (!s.grip_drag && !in.primary_down && !(s.grip_menu && s.grip_menu->open) && doc) {
    const std::optional<GripRef> hover = find_hover_grip(*doc, search);
    if (!hover || grip_acts_on_click(hover->target)) {
      s.grip_menu.reset();
    } else if (!s.grip_menu || s.grip_menu->entity != hover->entity || s.grip_menu->grip_index != hover->grip_index) {
      s.grip_menu = new_menu(*hover, in);
    }
  }
  // Press on a grip: click mode, held until the first release.
  if (!blocked && out.pressed && !s.grip_drag && doc) {
    const std::vector<GripRef> refs = grips_at_cursor(*doc, search);
    if (!refs.empty() && !grip_acts_on_click(refs.front().target)) {
      start_grip_drag(s, grip_drag_items(refs, s.grip_choices), true);
      return;
    }
  }
  // Click on grips: the flip grip commits at once, visibility and lookup grips open their menu.
  if (!blocked && out.clicked && !s.skip_next_select_click && !s.post_grip_drop_pos && doc) {
    const std::vector<GripRef> refs = grips_at_cursor(*doc, search);
    if (!refs.empty()) {
      const GripRef& first = refs.front();
      if (std::holds_alternative<grip::FlipParameter>(first.target)) {
        s.grip_commits = {GripCommit{edit::Plain{}, first.target, first.entity, first.grip_index, first.world,
                                     first.world, 0, first.grip_kind}};
        reset_area(s);
        s.skip_next_select_click = true;
        return;
      }
      if (grip_acts_on_click(first.target)) {
        GripMenuState menu = new_menu(first, in);
        menu.open = true;
        menu.opened_by_click = true;
        menu.role = 0;
        s.grip_menu = std::move(menu);
        reset_area(s);
        return;
      }
      start_grip_drag(s, grip_drag_items(refs, s.grip_choices), true);
      return;
    }
  }
  // Drag start on grips: drag mode.
  if (!blocked && in.drag_started && in.primary_down && !s.skip_next_select_click && doc) {
    std::vector<GripDragItem> grips = grip_drag_items(grips_at_cursor(*doc, search), s.grip_choices);
    if (!grips.empty()) {
      start_grip_drag(s, std::move(grips), false);
      return;
    }
  }

  const double pick_tol = static_cast<double>(in.pick_box_px) / std::max(zoom, 1e-12);
  if (s.pick_mode) {
    if (out.clicked) out.pick_at = pick_point(in);
    reset_area(s);
    s.lasso_points.clear();
    if (options.preview_when_command_active) {
      rollover(s, in, out, doc, 3.0 * pick_tol);
    } else {
      s.hover_entity.reset();
      out.hover.reset();
    }
    return;
  }

  // Clicks.
  if (out.clicked) {
    if (s.skip_next_select_click) {
      s.skip_next_select_click = false;
    } else if (s.two_click_pending) {
      if (s.sel_press_world && dist(in.cursor_world, *s.sel_press_world) > 0.1) {
        const Vec2 a = *s.sel_press_world, b = in.cursor_world;
        out.window_world = std::array<double, 4>{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                                 std::max(a.y, b.y)};
        out.window_world_f32 = std::array<float, 4>{static_cast<float>((*out.window_world)[0]),
                                                    static_cast<float>((*out.window_world)[1]),
                                                    static_cast<float>((*out.window_world)[2]),
                                                    static_cast<float>((*out.window_world)[3])};
        out.crossing = s.sel_crossing;
        if (s.sel_rect) out.window_screen = s.sel_rect;
      } else if (s.sel_press_world) {
        out.pick_at = pick_point(in);
      }
      reset_area(s);
    } else if (!doc || picks_at(*doc, in.cursor_world, pick_tol).empty()) {
      s.sel_press_screen = in.cursor_screen;
      s.sel_press_world = in.cursor_world;
      s.two_click_pending = options.window_selection != WindowSelectionMethod::PressAndDrag;
    } else {
      out.pick_at = pick_point(in);
      if (in.double_click) {
        out.double_click_at = Vec2f{static_cast<float>(in.cursor_world.x), static_cast<float>(in.cursor_world.y)};
      }
    }
  }

  // Two-click rubber band.
  if (s.two_click_pending && s.sel_press_world) {
    const Vec2f p = input::world_to_screen(in.view, *s.sel_press_world, in.pane_centre);
    s.sel_rect = rect_of(p, in.cursor_screen);
    s.sel_crossing = p.x > in.cursor_screen.x;
  }

  // Press and drag.
  const bool drag_windows = options.window_selection != WindowSelectionMethod::TwoClicks && options.press_and_drag;
  const bool lasso_allowed = drag_windows && options.lasso;
  if (in.drag_started && in.primary_down) {
    if (s.skip_next_select_click && !s.two_click_pending) s.skip_next_select_click = false;
    if (drag_windows && !s.two_click_pending && !s.skip_next_select_click) {
      if (s.lasso_points.empty()) {
        s.lasso_dir_locked = false;
        s.sel_crossing = false;
      }
      if (!s.sel_press_screen) {
        s.sel_press_screen = in.cursor_screen;
        s.sel_press_world = in.cursor_world;
      }
    }
  }
  if (drag_windows && in.dragged && in.primary_down && !s.two_click_pending && s.sel_press_world) {
    const Vec2f p = input::world_to_screen(in.view, *s.sel_press_world, in.pane_centre);
    const float dx = in.cursor_screen.x - p.x, dy = in.cursor_screen.y - p.y;
    if (lasso_allowed) {
      if (std::hypot(dx, dy) > 5.0f) {
        if (s.lasso_points.empty()) s.lasso_points.push_back(*s.sel_press_world);
        if (dist(in.cursor_world, s.lasso_points.back()) > 3.0 / std::max(zoom, 1e-6)) {
          s.lasso_points.push_back(in.cursor_world);
        }
        if (std::abs(dx) > 10.0f && !s.lasso_dir_locked) {
          s.sel_crossing = p.x > in.cursor_screen.x;
          s.lasso_dir_locked = true;
        }
      }
    } else {
      s.sel_rect = rect_of(p, in.cursor_screen);
      s.sel_crossing = p.x > in.cursor_screen.x;
    }
  }

  // Selection preview.
  const bool preview_ok = doc && doc->entities().size() <= kMaxPreviewEntities;
  const bool drag_finished = in.drag_stopped && in.primary_released && !in.primary_down;
  if (s.sel_rect) {
    s.selection_preview.clear();
    if (preview_ok) {
      const Vec2 a = input::screen_to_world(in.view, {(*s.sel_rect)[0], (*s.sel_rect)[1]}, in.pane_centre);
      const Vec2 b = input::screen_to_world(in.view, {(*s.sel_rect)[2], (*s.sel_rect)[3]}, in.pane_centre);
      s.selection_preview = entities_in_world_rect(*doc, {std::min(a.x, b.x), std::min(a.y, b.y)},
                                                   {std::max(a.x, b.x), std::max(a.y, b.y)}, s.sel_crossing);
    }
  } else if (s.lasso_points.size() >= 3) {
    if (!drag_finished) {
      s.selection_preview = preview_ok ? select_by_lasso(in.view, in.pane_centre, s.lasso_points, *doc, s.sel_crossing,
                                                         s.outline_cache)
                                       : std::vector<EntityId>{};
    }
  } else {
    s.selection_preview.clear();
  }

  // Finishing an area selection.
  const bool finish = !s.two_click_pending &&
                      (drag_finished || (out.released && !(in.dragged && in.primary_down) && s.lasso_points.size() >= 3));
  if (finish && !s.skip_next_select_click && !s.post_grip_drop_pos && s.sel_press_screen) {
    if (s.lasso_points.size() >= 3) {
      out.lasso_ids = !s.selection_preview.empty()
                          ? s.selection_preview
                          : (doc ? select_by_lasso(in.view, in.pane_centre, s.lasso_points, *doc, s.sel_crossing,
                                                   s.outline_cache)
                                 : std::vector<EntityId>{});
      out.crossing = s.sel_crossing;
      reset_area(s);
      s.lasso_points.clear();
    } else if (s.sel_rect) {
      out.window_screen = s.sel_rect;
      out.crossing = s.sel_crossing;
      const Vec2 a = input::screen_to_world(in.view, {(*s.sel_rect)[0], (*s.sel_rect)[1]}, in.pane_centre);
      const Vec2 b = input::screen_to_world(in.view, {(*s.sel_rect)[2], (*s.sel_rect)[3]}, in.pane_centre);
      out.window_world = std::array<double, 4>{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                                               std::max(a.y, b.y)};
      out.window_world_f32 = std::array<float, 4>{
          static_cast<float>((*out.window_world)[0]), static_cast<float>((*out.window_world)[1]),
          static_cast<float>((*out.window_world)[2]), static_cast<float>((*out.window_world)[3])};
      reset_area(s);
      s.lasso_points.clear();
    } else if (doc && !picks_at(*doc, in.cursor_world, pick_tol).empty()) {
      out.pick_at = pick_point(in);
      reset_area(s);
      s.lasso_points.clear();
    } else {
      s.two_click_pending = true;
      s.sel_rect.reset();
      s.lasso_points.clear();
    }
  }

  // Grip menu dwell: a hover-opened menu closes when the cursor leaves it; a closed one opens
  // after 350 ms on an eligible grip.
  if (!s.grip_drag) {
    if (s.grip_menu && s.grip_menu->open) {
      s.grip_menu->screen = input::world_to_screen(in.view, s.grip_menu->world, in.pane_centre);
      if (s.grip_menu->opened_by_hover) {
        const auto r = grip_menu_rect(*s.grip_menu);
        const float dx = in.cursor_screen.x - s.grip_menu->screen.x, dy = in.cursor_screen.y - s.grip_menu->screen.y;
        if ((!r || !inside_rect(in.cursor_screen, *r, 12.0f)) && std::hypot(dx, dy) > 26.0f) s.grip_menu.reset();
      }
    } else {
      const double moved = std::max(2.0 / std::max(zoom, 1e-12), 1e-9);
      if (!s.grip_hover_cache || std::abs(in.cursor_world.x - s.grip_hover_cache->x) > moved ||
          std::abs(in.cursor_world.y - s.grip_hover_cache->y) > moved) {
        s.grip_hover_cache = in.cursor_world;
        const std::optional<GripRef> hover = doc ? find_hover_grip(*doc, search) : std::nullopt;
        if (!hover) {
          s.grip_menu.reset();
        } else if (s.grip_menu && s.grip_menu->entity == hover->entity && s.grip_menu->grip_index == hover->grip_index) {
          s.grip_menu->screen = input::world_to_screen(in.view, s.grip_menu->world, in.pane_centre);
          if (options.grip_dynamic_menu && opens_by_hover(*s.grip_menu) && in.now - s.grip_menu->since >= 0.350) {
            s.grip_menu->open = true;
            s.grip_menu->opened_by_hover = true;
          }
        } else {
          s.grip_menu = new_menu(*hover, in);
        }
      } else if (s.grip_menu) {
        s.grip_menu->screen = input::world_to_screen(in.view, s.grip_menu->world, in.pane_centre);
      }
    }
  }

  // Rollover.
  if (s.hover_suppressed) s.hover_entity.reset();
  if (s.grip_drag || s.two_click_pending || s.hover_suppressed || s.sel_rect) {
    s.hover_entity.reset();
    s.hover_cache.reset();
  } else {
    rollover(s, in, out, doc, static_cast<double>(in.pick_box_px) / zoom);
    return;
  }
  out.hover = s.hover_entity;
}

}  // namespace orvo::ui::viewport::selection
