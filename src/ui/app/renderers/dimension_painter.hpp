#pragma once
// Dimensions drawn on screen without their geometry block: extension lines, the dimension line
// (interrupted around centred text), arrowheads of the style's kinds, and the text, in the
// style's sizes and colours. Plan views project straight; other views draw flat through the
// world-plane layer so that the dimension lies in the drawing's XY plane.

#include <orvo/ui/app/renderers/world_plane.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/core/document/dimension_styles.hpp>

#include <optional>
#include <string_view>

namespace orvo::ui::app::renderers {

struct DimensionPaintInput {
  const core::document::ViewState* view = nullptr;
  kit::Vec2f screen_centre;
  Rgba8 colour;         // the entity colour (the caller's selection colour for a selected dimension)
  float width = 1.0f;   // stroke width of every line, pixels
  std::optional<cad::entities::EntityId> hovered;
};

// Sizes in drawing units after the style's overall scale, with the fallbacks for sizes that are
// zero, negative or not finite.
struct DimensionSizes {
  double scale = 1.0, text_height = 0.0, arrow = 0.0, gap = 0.0, beyond = 0.0, offset = 0.0;
};
DimensionSizes dimension_sizes(const cad::entities::Dimension& d, const core::document::DimensionStyle& style);

// An ACI word of the style: 1..255 the palette colour, anything else the entity colour.
Rgba8 dimension_colour(int aci_word, Rgba8 entity_colour);

// An arrowhead with its tip at `tip`, its body towards `away`, `size` pixels long.
void paint_dimension_arrowhead(Painter& painter, kit::Vec2f tip, kit::Vec2f away, Rgba8 colour,
                               core::document::ArrowheadKind kind, float size, float width);

// Text centred at `at`, turned by `angle` (radians, counter-clockwise in drawing terms, kept
// readable) and shifted across it by `offset` pixels.
void paint_dimension_text_rotated(Painter& painter, kit::Vec2f at, double angle, float offset, std::string_view text,
                                  float size, Rgba8 colour);
void paint_dimension_text_horizontal(Painter& painter, kit::Vec2f at, std::string_view text, float size, Rgba8 colour);

void draw_dimension_screen(Painter& painter, const cad::entities::Dimension& d,
                           const core::document::DimensionStyle& style, const DimensionPaintInput& input);

}  // namespace orvo::ui::app::renderers
