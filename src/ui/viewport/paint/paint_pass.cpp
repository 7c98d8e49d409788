#include <orvo/ui/viewport/paint/paint_pass.hpp>

#include <orvo/ui/viewport/paint/grip_band_tooltip.hpp>
#include <orvo/ui/viewport/paint/screen_entities.hpp>
#include <orvo/ui/viewport/paint/screen_projection.hpp>
#include <orvo/ui/settings/options_settings.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/overloaded.hpp>
#include <kit/stopwatch.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

namespace {

// Restores the painter's clip when the pass ends.
class ClipGuard {
 public:
  ClipGuard(Painter& painter, RectF clip) : painter_(painter), saved_(painter.clip_rect()) { painter.set_clip_rect(clip); }
  ~ClipGuard() { painter_.set_clip_rect(saved_); }
  ClipGuard(const ClipGuard&) = delete;
  ClipGuard& operator=(const ClipGuard&) = delete;

 private:
  Painter& painter_;
  RectF saved_;
};

RectF intersect(RectF a, RectF b) {
  return {{std::max(a.min.x, b.min.x), std::max(a.min.y, b.min.y)},
          {std::min(a.max.x, b.max.x), std::min(a.max.y, b.max.y)}};
}

// Records the view for ZOOM Previous, then animates to it or sets it at once (also when the
// viewport has transitions switched off, so a chosen view is never lost).
void change_view(PaneLive& live, double azimuth, double elevation, bool reset_twist, bool animate) {
  live.previous_view = *live.view;
  NavigationState& nav = *live.navigation;
  if (animate && !nav.transitions_off) {
    nav.transition = ViewTransition{azimuth, elevation, reset_twist};
  } else {
    nav.transition.reset();
    set_view_angles(*live.view, azimuth, elevation);
    if (reset_twist) live.view->twist = 0.0f;
  }
  live.repaint = true;
}

// The bracketed view and style buttons, the ViewCube and the navigation bar, with what they ask.
void corner_controls(Painter& painter, const PaneScene& scene, PaneLive& live, const ColourScheme& scheme) {
  NavigationState& nav = *live.navigation;
  core::document::ViewState& view = *live.view;
  if (scene.show_viewport_controls && scene.model_layout) {
    const ControlsFrame controls =
        draw_viewport_controls(painter, nav.controls, live.pointer, {scene.pane.min.x + 10.0f, scene.pane.min.y + 8.0f},
                               current_view_name(view.azimuth, view.elevation, view.twist), scene.visual_style,
                               nav.view_cube_on, scheme);
    live.pointer_on_control |= controls.pointer_on_control;
    if (const auto* set = std::get_if<control_result::SetView>(&controls.result)) {
      const ViewPreset& preset = view_presets()[set->preset];
      change_view(live, preset.azimuth, preset.elevation, false, true);
    } else if (const auto* style = std::get_if<control_result::SetVisualStyle>(&controls.result)) {
      if (style->style != scene.visual_style) live.visual_style = style->style;
    } else if (std::holds_alternative<control_result::ToggleViewCube>(controls.result)) {
      nav.view_cube_on = !nav.view_cube_on;
    }
  }
  if (!nav.view_cube_on || (!scene.model_layout && !scene.layout_viewport_active)) return;
  const ViewCubeSettings settings = view_cube_settings();
  const RectF cube = view_cube_rect(scene.pane, settings);
  const double ucs_angle = scene.ucs ? std::atan2(scene.ucs->x_axis.y, scene.ucs->x_axis.x) : 0.0;
  const ViewCubeFrame frame =
      draw_view_cube(painter, nav.cube, live.pointer, cube, view, settings, scheme, scene.ucs_menu, ucs_angle);
  live.pointer_on_control |= frame.pointer_on_control;
  std::visit(kit::overloaded{
                 [](std::monostate) {},
                 [&](const cube_action::SetView& a) {
                   change_view(live, a.azimuth, a.elevation, false, settings.use_view_transitions);
                   live.zoom_extents |= settings.zoom_extents_after_view_change;
                 },
                 [&](const cube_action::Home&) {
                   change_view(live, -std::numbers::pi / 2, std::numbers::pi / 2, true, settings.use_view_transitions);
                   live.zoom_extents |= settings.zoom_extents_after_view_change;
                 },
                 [&](const cube_action::Orbit& a) {
                   nav.transition.reset();
                   orbit_view(view, a.dx, a.dy);
                   constexpr double kUpright = 1.5697963267948967;
                   if (settings.keep_scene_upright && std::abs(view.elevation) > kUpright) {
                     set_view_angles(view, view.azimuth, std::clamp(view.elevation, -kUpright, kUpright));
                   }
                   live.repaint = true;
                 },
                 [&](const cube_action::SetUcs& a) {
                   live.set_ucs = a.name;
                   live.repaint = true;
                 },
             },
             frame.action);
  if (scene.navbar_display) {
    const NavBarFrame bar = draw_nav_bar(painter, nav.nav_bar, live.pointer, cube, scene.pane, settings, scheme);
    live.pointer_on_control |= bar.pointer_on_control;
    if (bar.command) {
      live.pending_command = std::string(*bar.command);
      live.repaint = true;
    }
  }
}

}  // namespace

double paint_pane(Painter& painter, const PaneScene& scene) {
  PaneLive live;
  return paint_pane(painter, scene, live);
}

double paint_pane(Painter& painter, const PaneScene& scene, PaneLive& live) {
  const RectF pane = intersect(painter.clip_rect(), scene.pane);
  const ClipGuard clip(painter, pane);
  const Vec2f centre{(scene.pane.min.x + scene.pane.max.x) * 0.5f, (scene.pane.min.y + scene.pane.max.y) * 0.5f};
  const ColourScheme scheme = ColourScheme::for_background(scene.dark_background);
  // The view as this frame draws it: the transition and the cube may move it part-way.
  core::document::ViewState view = scene.view;
  const auto project = [&](kit::Vec2 world) { return project_narrowed(view, world, centre); };

  painter.rect(scene.pane, scene.background.value_or(scheme.background), {0.0f, Rgba8::clear()});

  if (scene.grid_on && scene.model_layout) {
    GridRequest request;
    request.view = &view;
    request.settings = scene.grid;
    request.settings.dark_background = scene.dark_background;
    request.centre = centre;
    request.ucs = scene.ucs;
    request.limits = scene.limits;
    RectF grid_clip = scene.pane;
    draw_grid(painter, grid_clip, request);
  }

  if (scene.world_mesh) scene.world_mesh(painter);
  if (scene.rebuilding) {
    painter.text(centre, core::paint::Anchor::Center, "Rebuilding\u2026", {"", 16.0f, 0.0f}, Rgba8{170, 170, 170, 255});
  }

  double tier2_ms = 0.0;
  if (scene.document && !kit::env::is_exactly("ORVO_BENCH_NO_TIER2", "1")) {
    const kit::Stopwatch clock;
    ScreenPassInput input;
    input.view = &view;
    input.pane = scene.pane;
    input.dark_background = scene.dark_background;
    input.hovered = shot_hover_override(filter_hover(scene.hovered, *scene.document, scene.hover_filter));
    input.grip_size = scene.grip_size;
    input.hovered_grip = scene.hovered_grip;
    input.dragged_grip = scene.dragged_grip;
    input.table_cell = scene.table_cell;
    input.line_work_on_gpu = scene.line_work_on_gpu;
    input.selection_on_gpu = scene.line_work_on_gpu && scene.selection_on_gpu;
    input.entities = !scene.entities_drawn;
    const ScreenPassCounts counts = draw_screen_entities(painter, *scene.document, input);
    tier2_ms = clock.elapsed_ms();
    if (kit::env::cached_is_exactly("ORVO_FRAME_PROFILE", "1") && tier2_ms > 3.0) {
      // The pass keeps no per-stage timers: those lists stay zero.
      kit::diag::eprintln(
          "[BENCH] tier2 draw_screen_entities: {:.1}ms | cocuk gezilen={} elenen={} "
          "us[tarama,cizgi,metin,blok,OLCU,diger]=[0, 0, 0, 0, 0, 0] "
          "metin_ici[font,olcum,shx,ttf,BAS,RENK,CAGRI,MTEXT,ATTRIB]=[0, 0, 0, 0, 0, 0, 0, 0, 0] "
          "mtext_ici[ayristir,font,murekkep,H-probu,segman]=[0, 0, 0, 0, 0] saf_ttf=0 "
          "yuruyus_us[KURULUM,KATMAN,ELEME]=0,0,0 kagit_us[TOPLA_SIRALA,FRUSTUM,PISBLOK]=0,0,0",
          tier2_ms, counts.texts + counts.blocks + counts.specials, counts.culled);
    }
  }

  if (!scene.grips.empty()) {
    std::vector<GripMark> marks;
    marks.reserve(scene.grips.size());
    for (const WorldGrip& g : scene.grips) marks.push_back({project(g.world), g.state});
    draw_grips(painter, marks, scene.grip_size, scheme);
  }

  if (scene.ucs_icon) draw_ucs_icon(painter, view, scene.pane, scene.ucs, !scene.model_layout, *scene.ucs_icon);

  if (scene.crosshair) {
    CrosshairInput cursor = *scene.crosshair;
    cursor.view = &view;
    cursor.pane = scene.pane;
    cursor.paper_layout = !scene.model_layout;
    cursor.hovered_grip = scene.hovered_grip;
    cursor.snap.reset();
    if (scene.osnap_on && scene.snap) cursor.snap = scene.snap->world;
    draw_crosshair(painter, cursor, scheme);
  }

  if (scene.osnap_on) {
    if (scene.marked_point) draw_marked_point(painter, project(*scene.marked_point), scene.marker_size, scheme);
    if (scene.snap) {
      const kit::Vec2 narrowed{static_cast<double>(static_cast<float>(scene.snap->world.x)),
                               static_cast<double>(static_cast<float>(scene.snap->world.y))};
      draw_snap_glyph(painter, scene.snap->kind, project(narrowed), scene.marker_size, scheme);
    }
  }

  if (live.view && live.navigation) {
    live.repaint |= advance_view_transition(*live.view, live.navigation->transition, live.navigation->transitions_off,
                                            live.pointer.dt);
    view = *live.view;
    corner_controls(painter, scene, live, scheme);
    view = *live.view;
  }

  if (live.extension) {
    draw_extension_overlay(painter, *live.extension, scene.osnap_on && scene.extension_on, scene.extension_snap,
                           scene.document, view, centre, scheme);
  }

  if (scene.tracking) draw_tracking_overlay(painter, *scene.tracking, view, scene.pane, scene.pointer, scheme);

  draw_selection_bands(painter, scene.bands, view, centre, scene.pointer, scheme);
  draw_frame_shapes(painter, scene.selected_frames, view, centre);

  if (scene.preview) {
    PreviewContext preview = *scene.preview;
    preview.view = &view;
    preview.pane_centre = centre;
    preview.dark_background = scene.dark_background;
    draw_command_preview(painter, preview, scene.document);
  }

  draw_drafting_guides(painter, scene.guides, view, scene.pane, scene.pointer, scene.pointer_world, scheme);

  if (live.grips) {
    if (!draw_grip_drag_band(live.grips->drag, painter, view, centre, scheme, live.requests)) {
      draw_grip_tooltip(live.grips->hover, painter, scheme, settings::OptionsSettings::current().grip_tips);
    }
    draw_grip_popup(*live.grips, painter, scheme, live.popup_input, live.requests);
  }
  return tier2_ms;
}

}  // namespace orvo::ui::viewport::paint
