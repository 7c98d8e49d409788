#include <orvo/cad/stacked_fraction.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad {

StackLayout layout_stacked_fraction(char separator, double h, const StackBox& u, const StackBox& l, double reference,
                                    double alignment) {
  constexpr double kSin35 = 0.5735764363510462, kCos35 = 0.8191520442889918;
  const double g = h / 3.0;
  const double wu = std::max(u.ink_width - u.left_offset, 0.0);
  const double wl = std::max(l.ink_width - l.left_offset, 0.0);
  const double du = std::max(-u.descent, 0.0);
  const bool top_ink = wu > 1e-9;
  StackLayout s;
  s.separator = separator;
  double v = 0.0;  // upper height
  if (separator == '/') {
    const double w = std::max(wu, wl);
    s.width = w;
    s.upper_offset = {(w - wu) / 2.0 - u.left_offset, g + l.ascent + du};
    s.lower_offset = {(w - wl) / 2.0 - l.left_offset, 0.0};
    s.has_bar = true;
    s.bar_start = {0.0, l.ascent + h / 6.0};
    s.bar_end = {w, l.ascent + h / 6.0};
    s.top = top_ink ? s.upper_offset.y + u.ascent + du : h;
    v = top_ink ? u.ascent + du : h;
  } else if (separator == '#') {
    s.width = g + wu + wl;
    s.upper_offset = {-u.left_offset, h};
    s.lower_offset = {g + wu - l.left_offset, 0.0};
    s.has_bar = true;
    const double cx = g / 2.0 + wu;
    s.bar_start = {cx - h * kSin35, h - h * kCos35};
    s.bar_end = {cx + h * kSin35, h + h * kCos35};
    s.top = top_ink ? h + u.ascent + du : h;
    v = top_ink ? u.ascent + du : h;
  } else {
    s.width = std::fmax(u.advance, l.advance);
    s.upper_offset = {0.0, g + l.ascent + du};
    s.lower_offset = {u.left_offset - l.left_offset, 0.0};
    s.top = top_ink ? s.upper_offset.y + u.ascent + du : h;
    v = top_ink ? u.ascent + du : h;
  }
  const double b = wl > 1e-9 ? std::max(-l.descent, 0.0) + l.ascent : h;
  const double d = alignment * (v + g + b - reference);
  if (std::abs(d) > 1e-12) {
    s.upper_offset.y -= d;
    s.lower_offset.y -= d;
    if (s.has_bar) {
      s.bar_start.y -= d;
      s.bar_end.y -= d;
    }
    const double t = s.top - d;
    s.top = std::isnan(t) ? t : std::max(t, reference);
  }
  return s;
}

}  // namespace orvo::cad
