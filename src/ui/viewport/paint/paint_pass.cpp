#include <orvo/ui/viewport/paint/paint_pass.hpp>

#include <orvo/ui/viewport/paint/screen_entities.hpp>
#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/stopwatch.hpp>

#include <algorithm>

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

}  // namespace

double paint_pane(Painter& painter, const PaneScene& scene) {
  const RectF pane = intersect(painter.clip_rect(), scene.pane);
  const ClipGuard clip(painter, pane);
  const Vec2f centre{(scene.pane.min.x + scene.pane.max.x) * 0.5f, (scene.pane.min.y + scene.pane.max.y) * 0.5f};
  const ColourScheme scheme = ColourScheme::for_background(scene.dark_background);
  const auto project = [&](kit::Vec2 world) { return project_narrowed(scene.view, world, centre); };

  painter.rect(scene.pane, scene.background.value_or(scheme.background), {0.0f, Rgba8::clear()});

  if (scene.grid_on && scene.model_layout) {
    GridRequest request;
    request.view = &scene.view;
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
    input.view = &scene.view;
    input.pane = scene.pane;
    input.dark_background = scene.dark_background;
    input.hovered = shot_hover_override(filter_hover(scene.hovered, *scene.document, scene.hover_filter));
    input.grip_size = scene.grip_size;
    input.hovered_grip = scene.hovered_grip;
    input.dragged_grip = scene.dragged_grip;
    input.line_work_on_gpu = scene.line_work_on_gpu;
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

  if (scene.ucs_icon) draw_ucs_icon(painter, scene.view, scene.pane, scene.ucs, !scene.model_layout, *scene.ucs_icon);

  if (scene.crosshair) {
    CrosshairInput cursor = *scene.crosshair;
    cursor.view = &scene.view;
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

  if (scene.tracking) draw_tracking_overlay(painter, *scene.tracking, scene.view, scene.pane, scene.pointer, scheme);

  draw_selection_bands(painter, scene.bands, scene.view, centre, scene.pointer, scheme);

  if (scene.preview) {
    PreviewContext preview = *scene.preview;
    preview.view = &scene.view;
    preview.pane_centre = centre;
    preview.dark_background = scene.dark_background;
    draw_command_preview(painter, preview, scene.document);
  }

  draw_drafting_guides(painter, scene.guides, scene.view, scene.pane, scene.pointer, scene.pointer_world, scheme);
  return tier2_ms;
}

}  // namespace orvo::ui::viewport::paint
