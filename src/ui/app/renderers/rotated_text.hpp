#pragma once
// A text laid out at a capped size and enlarged about a pivot, stretched along its baseline by a
// width factor. Small, unstretched text stays a plain text shape so the GUI's own text path is
// used; otherwise the shape is placed again character by character, each moved as the enlarged,
// stretched layout would put it.

#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

#include <string_view>

namespace orvo::ui::app::renderers {

struct TextShape {
  kit::Vec2f pos;  // top-left of the layout
  std::string_view text;
  core::paint::FontSpec font;  // its angle turns the layout about pos
  core::paint::Rgba8 colour;
};

// `angle` (radians, pane) is the baseline direction the caller gave the shape's own rotation.
void paint_rotated_text(core::paint::Painter& painter, const TextShape& shape, kit::Vec2f pivot, float scale,
                        float width_factor, float angle);

}  // namespace orvo::ui::app::renderers
