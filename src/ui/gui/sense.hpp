#pragma once
// Sensing the pointer over a rectangle: one invisible item that reports hover, clicks of the
// three buttons, double clicks, drags and the wheel while hovered.

#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <optional>

namespace orvo::ui::gui {

enum class Sense : std::uint8_t { Hover = 0, Click = 1, Drag = 2, ClickAndDrag = 3 };

struct Response {
  bool hovered = false;
  bool clicked = false;         // primary
  bool secondary_clicked = false;
  bool middle_clicked = false;
  bool double_clicked = false;
  bool drag_started = false;
  bool dragging = false;
  bool drag_stopped = false;
  kit::Vec2f drag_delta{0, 0};  // this frame's pointer movement while dragging
  std::optional<kit::Vec2f> hover_pos;
  float wheel = 0.0f;           // while hovered
};

// `id` names the item (unique within the current window).
Response sense(core::paint::RectF rect, const char* id, Sense sense);

}  // namespace orvo::ui::gui
