#pragma once
// Per-thread state the screen painters share, and the colours they agree on. The halo pass and
// its final-pass flag are the text painters' outline state (cad::entities::outline_pass_state).

#include <orvo/core/paint/painter.hpp>

#include <optional>

namespace orvo::ui::app::renderers {

// Halo passes and hover outline copies.
inline constexpr core::paint::Rgba8 HALO_COLOUR{0, 116, 189, 255};

// Raised around the painting of one hovered text-bearing entity.
bool& text_hover_flag();
// Raised while a hovered dimension is drawn from its block.
bool& dimension_hover_outline();

// Raises the hover flag for its lifetime when `raise` is set, and lowers it again on every path.
class HoverScope {
 public:
  explicit HoverScope(bool raise) : raised_(raise) {
    if (raised_) text_hover_flag() = true;
  }
  ~HoverScope() {
    if (raised_) text_hover_flag() = false;
  }
  HoverScope(const HoverScope&) = delete;
  HoverScope& operator=(const HoverScope&) = delete;

 private:
  bool raised_;
};

// The grip colour and selection colour of the viewport palettes.
core::paint::Rgba8 grip_color(bool dark);
core::paint::Rgba8 selection_color(bool dark);

// The standard 256-entry ACI colour of an index 1..255, opaque; none for 0 and 256 and above.
std::optional<core::paint::Rgba8> aci_colour(int index);

}  // namespace orvo::ui::app::renderers
