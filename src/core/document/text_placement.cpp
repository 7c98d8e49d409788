#include <orvo/core/document/text_placement.hpp>

#include <orvo/core/document/text_utils.hpp>

#include <cmath>

namespace orvo::core::document {

using cad::entities::TextHAlign;
using cad::entities::TextVAlign;

namespace {

// Stores [a, b] ordered; a NaN bound takes the other.
void set_range(double a, double b, double& lo, double& hi) {
  if (std::isnan(a)) a = b;
  if (std::isnan(b)) b = a;
  lo = std::fmin(a, b);
  hi = std::fmax(a, b);
}

}  // namespace

cad::entities::TextFrame text_placement(const cad::entities::Text& t, double w) {
  cad::entities::TextFrame f;
  const bool aligned_or_fit = t.halign == TextHAlign::Aligned || t.halign == TextHAlign::Fit;
  if (t.is_two_point()) {
    const cad::entities::Point2 d = *t.alignment_point - t.insertion;
    w = d.length();
    f.angle = std::atan2(d.y, d.x);
    f.origin = t.insertion;
  } else {
    f.angle = t.rotation * 0.017453292519943295;
    const bool left_baseline = t.halign == TextHAlign::Left && t.valign == TextVAlign::Baseline;
    f.origin = (t.no_alignment || left_baseline || !t.alignment_point) ? t.insertion : *t.alignment_point;
  }
  const double h = t.height;
  double e = h / 3.0;
  double x0 = 0.0, y0 = 0.0;
  if (!(t.no_alignment && !aligned_or_fit)) {
    switch (t.halign) {
      case TextHAlign::Left:
      case TextHAlign::Aligned:
      case TextHAlign::Fit: x0 = 0.0; break;
      case TextHAlign::Center:
      case TextHAlign::Middle: x0 = -w / 2.0; break;
      case TextHAlign::Right: x0 = -w; break;
    }
    if (aligned_or_fit) {
      y0 = 0.0;
    } else if (t.halign == TextHAlign::Middle) {
      y0 = -(h - e) / 2.0;
    } else {
      switch (t.valign) {
        case TextVAlign::Baseline: y0 = 0.0; break;
        case TextVAlign::Bottom: y0 = e; break;
        case TextVAlign::Middle: y0 = -h / 2.0; break;
        case TextVAlign::Top: y0 = -h; break;
      }
    }
  }
  if (!text_utils::text_has_descender(text_utils::display_text(t.value))) e = 0.0;
  const double sx = (t.generation_flags & 2) ? -1.0 : 1.0;
  const double sy = (t.generation_flags & 4) ? -1.0 : 1.0;
  set_range(x0 * sx, (x0 + w) * sx, f.min_x, f.max_x);
  set_range((y0 - e) * sy, (y0 + h) * sy, f.min_y, f.max_y);
  return f;
}

}  // namespace orvo::core::document
