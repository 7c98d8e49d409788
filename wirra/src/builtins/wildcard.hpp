#pragma once
// The wildcard matcher of wcmatch (also for directory listings and selection filters).
//   *  any run   ?  any one   #  an ASCII digit   @  a letter   .  neither letter nor digit
//   `x a literal x   [abc] [a-z] [~a-z]  classes.  The match is anchored at both ends.

#include <string_view>

namespace wirra {

bool wildcard_match(std::string_view text, std::string_view pattern);
// wcmatch: comma-separated alternatives, each optionally negated by a leading ~.
bool wcmatch_text(std::string_view text, std::string_view pattern);

}  // namespace wirra
