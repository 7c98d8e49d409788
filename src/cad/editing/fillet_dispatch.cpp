#include <orvo/cad/editing/fillet_dispatch.hpp>

#include <cmath>

namespace orvo::cad::editing {

namespace {

// 0 line, 1 arc or circle, 2 ellipse.
int rank(const PickedCurve& c) {
  if (std::holds_alternative<PickedLine>(c.shape)) return 0;
  if (std::holds_alternative<PickedEllipse>(c.shape)) return 2;
  return 1;
}

}  // namespace

FilletDispatch fillet_dispatch(const PickedCurve& first, const PickedCurve& second) {
  const int a = rank(first);
  const int b = rank(second);
  const bool swapped = b < a;
  const int lo = swapped ? b : a;
  const int hi = swapped ? a : b;
  static constexpr FilletPair kTable[3][3] = {
      {FilletPair::LineLine, FilletPair::LineArc, FilletPair::LineEllipse},
      {FilletPair::LineArc, FilletPair::ArcArc, FilletPair::ArcEllipse},
      {FilletPair::LineEllipse, FilletPair::ArcEllipse, FilletPair::EllipseEllipse},
  };
  return {kTable[lo][hi], swapped};
}

std::optional<LineEnds> picked_line(const PickedCurve& c) {
  if (const auto* l = std::get_if<PickedLine>(&c.shape)) return LineEnds{l->start, l->end};
  return std::nullopt;
}

std::optional<ArcShape> picked_arc(const PickedCurve& c) {
  if (const auto* a = std::get_if<PickedArc>(&c.shape)) return ArcShape{a->center, a->radius, a->start, a->end};
  if (const auto* ci = std::get_if<PickedCircle>(&c.shape)) return ArcShape{ci->center, ci->radius, 0.0, kTwoPi};
  return std::nullopt;
}

std::optional<EllipseShape> picked_ellipse(const PickedCurve& c) {
  if (const auto* e = std::get_if<PickedEllipse>(&c.shape)) {
    const bool full = std::abs(e->end - e->start - kTwoPi) < 0.001;
    return EllipseShape{e->center, e->major_axis, e->ratio, e->start, e->end, full};
  }
  return std::nullopt;
}

}  // namespace orvo::cad::editing
