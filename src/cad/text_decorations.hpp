#pragma once
// Which characters of a single-line TEXT string carry an underline or an overline (%%u and %%o
// toggles), counted in visible characters once the %% codes are taken out.

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::cad {

struct TextDecorations {
  std::vector<std::pair<std::size_t, std::size_t>> underline;  // [start, end) visible positions
  std::vector<std::pair<std::size_t, std::size_t>> overline;
  bool operator==(const TextDecorations&) const = default;
};

TextDecorations parse_text_decorations(std::string_view text);

}  // namespace orvo::cad
