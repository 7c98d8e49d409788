#pragma once
// The frame of a single-line text from its alignment: origin, angle and the box in its own axes.

#include <orvo/cad/entities/text.hpp>

namespace orvo::core::document {

// `width` is the measured width of the display text at the entity's height and width factor.
cad::entities::TextFrame text_placement(const cad::entities::Text& text, double width);

}  // namespace orvo::core::document
