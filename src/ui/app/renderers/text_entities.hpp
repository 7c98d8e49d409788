#pragma once
// The screen pass's entries for TEXT and MTEXT: the colour boost for dark canvases, a live grip
// drag applied to a copy, and the MTEXT passes (nine halo passes before the entity itself for a
// hovered MTEXT; in plan views a twisted view turns a copy, other views draw through the
// world-plane layer).

#include <orvo/ui/app/renderers/text_painter.hpp>
#include <orvo/ui/app/renderers/world_plane.hpp>

#include <orvo/cad/entities/mtext.hpp>

#include <cstddef>
#include <optional>

namespace orvo::ui::app::renderers {

// ORVO_COLOR_BOOST (exactly "1", read once) lifts dark colours on a dark canvas.
Rgba8 boost_entity_colour(Rgba8 colour, bool dark, bool viewport_follows_theme);

// The grip of this entity being dragged, and the pointer in drawing units.
struct TextDrag {
  std::size_t grip = 0;
  kit::Vec2 current;
};

void draw_text_screen(Painter& painter, cad::entities::Text text, const TextPaintInput& input,
                      const std::optional<TextDrag>& drag);

// A copy of the MTEXT with its live drag applied: grip 0 moves it, grip 1 sets the reference width.
cad::entities::MText mtext_with_drag(const cad::entities::MText& m, const TextDrag& drag);

struct MTextPassContext {
  const core::document::ViewState* view = nullptr;
  kit::Vec2f screen_centre;
  bool highlighted = false;
};

// One drawing of the MTEXT in `colour`, moved by `offset` pixels (plan views only).
void draw_mtext_entity_pass(Painter& painter, const cad::entities::MText& m, const MTextPassContext& ctx,
                            std::optional<kit::Vec2f> offset, Rgba8 colour);

// The MTEXT entry: `hovered` means hovered and not selected.
void draw_entity_screen(Painter& painter, const cad::entities::MText& m, const MTextPassContext& ctx, Rgba8 colour,
                        bool hovered);

}  // namespace orvo::ui::app::renderers
