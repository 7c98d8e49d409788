#pragma once
// The drafting aids drawn while a command collects points: the dashed band from a requested base
// point to the pointer (with its distance or angle), the dashed ortho guides through the last
// point, and the polar tracking ray with its angle tooltip.

#include <orvo/ui/viewport/paint/colour_scheme.hpp>
#include <orvo/ui/viewport/input/draw_state.hpp>

#include <orvo/core/document/view_state.hpp>
#include <orvo/core/paint/painter.hpp>

#include <kit/vec.hpp>

#include <optional>

namespace orvo::ui::viewport::paint {

enum class BandLabel : std::uint8_t { None, Rectangle, Distance, Angle };

struct DraftingGuides {
  // A second point requested from this base point (world).
  struct BaseBand {
    kit::Vec2 base;
    BandLabel mode = BandLabel::None;
  };
  std::optional<BaseBand> band;
  std::optional<kit::Vec2> last_point;  // the command's last collected point (world)
  bool ortho = false;                   // ortho is on and the command takes its guides
  std::optional<double> polar_angle;    // degrees: the angle the pointer is locked to
  bool show_polar_vector = true;
  bool show_autotrack_tooltip = true;
};

// Whether the ortho guides show for a command.
bool takes_ortho_guides(input::ViewportMode mode);

// Dashes of 8 points with gaps of 5 from `a` toward `b`, 1 point wide.
void draw_dashed_segment(core::paint::Painter& painter, kit::Vec2f a, kit::Vec2f b, core::paint::Rgba8 colour);

// `pointer` and `pointer_world` are the pointer over this pane (none: off the pane).
void draw_drafting_guides(core::paint::Painter& painter, const DraftingGuides& guides,
                          const core::document::ViewState& view, core::paint::RectF pane,
                          std::optional<kit::Vec2f> pointer, std::optional<kit::Vec2> pointer_world,
                          const ColourScheme& scheme);

}  // namespace orvo::ui::viewport::paint
