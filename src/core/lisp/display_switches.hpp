#pragma once
// The two process-wide display switches that LISP's setvar and the commands of the same names
// share with the viewport painter: NAVBARDISPLAY and LIGHTGLYPHDISPLAY, both on at start.

#include <atomic>

namespace orvo::core::lisp {

std::atomic<bool>& navbar_display();
std::atomic<bool>& light_glyph_display();

}  // namespace orvo::core::lisp
