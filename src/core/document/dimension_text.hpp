#pragma once
// Dimension measurement and text: the measured value of each dimension kind, the number formats
// (decimal, scientific, engineering, architectural, fractional), zero suppression, rounding,
// alternate units, the "<>" placeholder, inspection text, and the text box layout.

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/core/document/dimension_styles.hpp>
#include <orvo/core/document/text_styles.hpp>

#include <string>
#include <string_view>

namespace orvo::core::document {

struct DimensionLine {
  cad::entities::Point2 start, end;
  bool oblique = false;  // oblique or aligned
};

// Lengths in drawing units, angles in degrees.
double measurement(const cad::entities::Dimension& d);
DimensionLine line_points(const cad::entities::Dimension& d);
std::string format_linear_measurement(double value, const DimPrimaryUnits& units);
// The displayed text; without a style, default_text.
std::string dimension_text(const cad::entities::Dimension& d, const DimensionStyle* style);
std::string default_text(const cad::entities::Dimension& d);
std::string inspection_text(const cad::entities::Dimension& d, std::string_view text);
// Computes the text, measures it and stores height, box and counts in the dimension.
void layout_text(cad::entities::Dimension& d, const TextStyleTable& text_styles,
                 const DimensionStyleTable& dimension_styles);

}  // namespace orvo::core::document
