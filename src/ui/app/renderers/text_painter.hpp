#pragma once
// A single-line TEXT on screen: a faded bar below the readable size, SHX strokes when the style's
// SHX font is loaded, otherwise TrueType text (filled glyph outlines where the GUI layout cannot
// show it faithfully: slanted, stretched, mirrored or very large) with its alignment, rotation,
// width factor, the style's oblique angle, backward and upside-down flags, the %%u / %%o
// decorations, hover outline copies and the highlight marks.

#include <orvo/ui/app/renderers/world_plane.hpp>

#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/text_styles.hpp>

namespace orvo::ui::app::renderers {

struct TextPaintInput {
  const core::document::ViewState* view = nullptr;
  kit::Vec2f screen_centre;
  Rgba8 colour;
  bool highlighted = false;
  bool dark = true;  // the pane's tone, for the grip colour
  const core::document::TextStyle* style = nullptr;
};

// Plan views project straight; other views go through the world-plane layer.
void paint_text_entity_screen(Painter& painter, const cad::entities::Text& text, const TextPaintInput& input);

// The body, with a mapping the caller chose.
void paint_text_entity(Painter& painter, const cad::entities::Text& text, const TextPaintInput& input,
                       const PointMapping& mapping);

}  // namespace orvo::ui::app::renderers
