#pragma once
// Orange outlines of the frame shapes (a rotated rectangle or a circle in drawing units) that
// selected entities carry, drawn over the drawing.

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <span>

namespace orvo::ui::viewport::paint {

struct FrameShape {
  std::uint8_t kind = 0;  // 0 and 1: rectangle; 2 and 3: circle
  kit::Vec2 centre;
  double half_a = 0.0;    // half width, or the radius
  double half_b = 0.0;    // half height (rectangles)
  double rotation = 0.0;  // radians, counter-clockwise about the centre
  bool operator==(const FrameShape&) const = default;
};

inline constexpr core::paint::Stroke kFrameOutline{1.2f, {224, 160, 64, 255}};

// Four sides for a rectangle, a 32-gon for a circle.
void draw_frame_shapes(core::paint::Painter& painter, std::span<const FrameShape> frames,
                       const core::document::ViewState& view, kit::Vec2f centre);

}  // namespace orvo::ui::viewport::paint
