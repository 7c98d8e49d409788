#pragma once
// A paper-space page drawn entity by entity: the sheet (shadow, white paper, border, dashed
// printable-area edges), then the layout's paper-space entities in draw order, filtered (visible,
// not on DEFPOINTS, layer on and thawed) and culled against a window 10% larger than the pane.
// The walk can stop at a deadline after any drawn entity and resume in the next call.

#include <orvo/ui/app/renderers/world_plane.hpp>

#include <orvo/cad/entities/entity_id.hpp>

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

namespace orvo::core::document {
class Document;
struct BlockDefinition;
}
namespace orvo::cad::entities {
class Entity;
class Insert;
}

namespace orvo::ui::app::renderers {

using PaperClock = std::chrono::steady_clock;

// What the sheet and the entity drawing read of the pane and the options.
struct PaperPaintSettings {
  const core::document::ViewState* view = nullptr;
  kit::Vec2f screen_centre;
  bool dark = true;
  bool show_printable_area = true;
  bool show_paper_background = true;
  bool show_paper_shadow = true;
  float width_scale = 1.0f;
  bool xclip_frame = true;  // clipped block references show their boundary
  // The time source of deadlines; steady_clock::now when empty.
  std::function<PaperClock::time_point()> now;

  PaperClock::time_point time() const { return now ? now() : PaperClock::now(); }
};

// What the paper-space entity drawing reads for every entity of one pass.
struct EntityPaintSettings {
  double point_size = 0.0;
  Rgba8 selection_color{100, 180, 255, 255};
  float width_scale = 1.0f;
  float px_per_mm = 1.0f;        // lineweight pixels per millimetre
  float linetype_scale = 1.0f;   // global dash scale
  std::int16_t point_mode = 0;
  std::uint8_t paper_background = 1;
};

// The settings of the active layout; `paper_background` is stored unchanged.
EntityPaintSettings make_entity_paint_settings(const core::document::Document& doc, const PaperPaintSettings& pane,
                                               std::uint8_t paper_background);
// The process-wide show_paper_background option.
bool paper_background_option();
// A layer's colour on white paper: opaque black for white or near-white layers and unknown names.
Rgba8 layer_paper_color(const core::document::Document& doc, std::string_view layer);
// Millimetres per drawing unit of an insertion-unit code (1 inches ... 6 metres; others 1).
double insunits_mm_factor(std::int16_t units);

// Progress of a resumable walk: the ids (computed on first use) and the next one to visit.
struct PaperWalk {
  std::optional<std::vector<cad::entities::EntityId>> ids;
  std::size_t next = 0;
  std::optional<PaperClock::time_point> deadline;
  // Inside a viewport that ran out of time: the next model-space record to draw.
  std::optional<std::size_t> viewport_resume;
  // The model-space draw list, built once per walk and shared by its viewports.
  std::optional<std::vector<cad::entities::EntityId>> model_ids;
};

// Paper white: a colour whose r, g and b are all 250 or more is drawn opaque black.
Rgba8 paper_colour(Rgba8 c);

// The entity's own colour: ByLayer from its layer, ByBlock white, true colour, or the palette.
Rgba8 entity_display_colour(const core::document::Document& doc, const cad::entities::Entity& e);

// Every paper-space entity of the document, in draw order.
std::vector<cad::entities::EntityId> paper_space_entity_ids(const core::document::Document& doc);

void paint_paper_sheet(Painter& painter, const core::document::Document& doc, const PaperPaintSettings& settings);

// Draws one paper-space entity: texts, multiline texts and dimensions without a block through
// the screen text and dimension painters, block references through the insert renderer, the rest
// through their own drawing. Returns true when the entity was drawn to its end.
bool draw_paper_entity(Painter& painter, const core::document::Document& doc, const cad::entities::Entity& e,
                       const PaperPaintSettings& settings, const EntityPaintSettings& paint, bool hovered,
                       PaperWalk* walk = nullptr);

// The model-space entities a viewport may show, in draw order: visible, not on DEFPOINTS, layer
// on and thawed (or missing).
std::vector<cad::entities::EntityId> model_space_draw_list(const core::document::Document& doc);

// A block reference of the page: the clip boundary's outline and clip box, then the block once
// per array cell (at most 1024 columns and rows); attributes, dynamic data and the selection mark
// go with the first cell only.
void draw_paper_block_reference(Painter& painter, const core::document::Document& doc,
                                const cad::entities::Insert& insert, const core::document::BlockDefinition& block,
                                Rgba8 colour, float width, const PaperPaintSettings& settings, bool selected);

// A paper-space viewport: the model space seen through it as a plan view at its scale, clipped to
// its frame, then the frame. False only under a walk whose deadline passed inside the viewport;
// the walk then resumes inside it.
bool paint_paper_viewport(Painter& painter, const core::document::Document& doc, const cad::entities::Entity& viewport,
                          const PaperPaintSettings& settings, bool selected, PaperWalk* walk);

// Returns true when the walk visited the last entity, false when it stopped at its deadline.
bool paint_paper_entities(Painter& painter, core::paint::RectF rect, const core::document::Document& doc,
                          const PaperPaintSettings& settings, std::optional<cad::entities::EntityId> hovered,
                          PaperWalk* walk);

void paint_paper_direct(Painter& painter, core::paint::RectF rect, const core::document::Document& doc,
                        const PaperPaintSettings& settings, std::optional<cad::entities::EntityId> hovered);

}  // namespace orvo::ui::app::renderers
