#pragma once
// Screen-pass entries for multileaders, and the size test that decides whether the texts inside a
// block reference are worth drawing at the current zoom.

#include <orvo/ui/app/renderers/world_plane.hpp>

#include <orvo/cad/entities/mleader.hpp>

#include <cstdint>
#include <string>
#include <unordered_map>

namespace orvo::core::document {
class Document;
}

namespace orvo::ui::app::renderers {

// A MLEADER in its colour ((0, 150, 255) when hovered and not selected), straight through the view
// in a plan view and flat in the drawing's XY plane through the world-plane layer otherwise.
void draw_mleader_screen(Painter& painter, const core::document::ViewState& view, kit::Vec2f screen_centre,
                         const cad::entities::MLeader& leader, Rgba8 colour, bool selected, bool hovered);

// The tallest text of a block in drawing units, nested references scaled by their larger scale:
// 0 without text, 1e9 for kinds that always need the text pass (leaders, multileaders,
// dimensions, RTEXT, arc-aligned text). The memo lives for one paint; a block that reaches itself
// counts 0 there, and levels deeper than 8 count 0.
using BlockTextMemo = std::unordered_map<std::string, double>;
double block_text_height(const std::string& name, const core::document::Document& doc, BlockTextMemo& memo,
                         std::uint32_t depth = 0);

// Whether a reference's texts are drawn: a text height above 0 at least 0.15 pixels tall on screen.
bool block_texts_visible(double text_height, double zoom, double x_scale, double y_scale);

}  // namespace orvo::ui::app::renderers
