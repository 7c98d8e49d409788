#pragma once
// A dimension as world geometry: straight segments (arcs come as chords) and filled arrowhead
// triangles. Without a style the dimension is drawn plainly from its own points; with one, the
// style's sizes (times its overall scale) shorten lines for arrows and leave gaps for text.

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/core/document/dimension_styles.hpp>

#include <kit/result.hpp>

#include <string>
#include <utility>
#include <vector>

namespace orvo::cad::entities {

struct DimSegment {
  Point2 a, b;
  bool operator==(const DimSegment&) const = default;
};

struct ArrowTriangle {
  Point2 tip, base1, base2;
};

// Segments in the order of the kind's steps; with `arrow_outlines` and a style, the three edges of
// every arrowhead follow the kind's own segments and the jog, before the inspection frame.
std::vector<DimSegment> compute_dimension_geometry(const Dimension& d, const core::document::DimensionStyle* style,
                                                   bool arrow_outlines);
std::vector<ArrowTriangle> dimension_arrowheads(const Dimension& d, const core::document::DimensionStyle& style);
// Tip p, body along u, length a, base a/3 wide; nothing for |u| < 1e-12.
void push_arrowhead(std::vector<ArrowTriangle>& out, double a, Point2 p, Point2 u);
// The arc-length sign left of the text: a half circle of 24 chords.
std::vector<DimSegment> arc_length_symbol(Point2 t, double half_width, double h, double psi);

// Half width and half height of the dimension's text in world units.
std::pair<double, double> dimension_text_size(const Dimension& d, const core::document::DimensionStyle* style);

// The active style: the override entry, else the current name (exact), else "Standard".
[[nodiscard]] kit::Result<const core::document::DimensionStyle*, std::string> current_dimension_style(
    const core::document::DimensionStyleTable& table);

}  // namespace orvo::cad::entities
