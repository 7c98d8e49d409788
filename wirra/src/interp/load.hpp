#pragma once
// Evaluation of a whole source text: read every form first (a syntax error evaluates nothing),
// then evaluate them in order. An ordinary error of one form is reported through the host as
// "; <message>" and the next form runs; Quit and DialogYield end the load and are returned.

#include <wirra/interp/value.hpp>

#include <string_view>

namespace wirra {

struct Interp;

// The value of the last form that evaluated without error (nil when none did), or the error
// that ended the load.
[[nodiscard]] LispResult load_source(Interp& interp, std::string_view source);

// The nine add-on functions bound by wirra-extensions: tan, logxor, stringp, nthcdr, unitvec,
// vl-count, vl-count-if, vl-funcall, vl-string-reverse.
void install_extensions(Interp& interp);

}  // namespace wirra
