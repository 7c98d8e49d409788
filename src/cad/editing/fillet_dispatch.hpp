#pragma once
// Which fillet construction a pair of picked curves takes, and in which order: a line always comes
// first, then an arc or circle, then an ellipse. Circles take part as arcs from 0 to 2 pi.

#include <orvo/cad/editing/ellipse_cut.hpp>
#include <orvo/cad/editing/fillet.hpp>
#include <orvo/cad/editing/picked_curve.hpp>

namespace orvo::cad::editing {

enum class FilletPair { LineLine, LineArc, ArcArc, LineEllipse, ArcEllipse, EllipseEllipse };

struct FilletDispatch {
  FilletPair pair = FilletPair::LineLine;
  bool swapped = false;  // the second pick is passed first
};
FilletDispatch fillet_dispatch(const PickedCurve& first, const PickedCurve& second);

// Shapes as the constructions take them; none for a curve of another kind.
std::optional<LineEnds> picked_line(const PickedCurve& c);
std::optional<ArcShape> picked_arc(const PickedCurve& c);  // circles as 0 to 2 pi
std::optional<EllipseShape> picked_ellipse(const PickedCurve& c);  // full within 0.001 of a turn

}  // namespace orvo::cad::editing
