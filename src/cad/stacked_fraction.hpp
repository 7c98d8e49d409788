#pragma once
// Placement of a stacked fraction (MTEXT \S) from the measured boxes of its two parts.

#include <kit/vec.hpp>

namespace orvo::cad {

// One part's measured box; x from the part's pen start, y from its baseline (drawing units).
struct StackBox {
  double left_offset = 0.0;  // x of the first ink
  double ink_width = 0.0;    // x of the last ink
  double advance = 0.0;
  double ascent = 0.0;
  double descent = 0.0;      // negative below the baseline
};

struct StackLayout {
  bool has_bar = false;
  kit::Vec2 bar_start, bar_end;    // relative to the stack's pen start and the baseline
  kit::Vec2 upper_offset, lower_offset;
  double width = 0.0;
  double top = 0.0;                // height above the baseline
  char separator = '/';
};

// '/' horizontal bar, '#' diagonal, anything else a tolerance stack. `reference` is the line's
// reference height; `alignment` 0 bottom, 0.5 middle, 1 top.
StackLayout layout_stacked_fraction(char separator, double h, const StackBox& upper, const StackBox& lower,
                                    double reference, double alignment);

}  // namespace orvo::cad
