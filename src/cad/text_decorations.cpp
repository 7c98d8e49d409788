#include <orvo/cad/text_decorations.hpp>

#include <kit/text/utf8.hpp>

#include <string>

namespace orvo::cad {

TextDecorations parse_text_decorations(std::string_view text) {
  TextDecorations out;
  const std::u32string s = kit::utf8::decode(text);
  // An open range: whether one is open and where it started.
  struct Open {
    bool open = false;
    std::size_t start = 0;
  };
  Open under, over;
  const auto toggle = [](Open& r, std::size_t n, auto& list) {
    if (r.open) list.emplace_back(r.start, n);
    r = Open{!r.open, n};
  };
  std::size_t n = 0;
  for (std::size_t k = 0; k < s.size();) {
    if (s[k] == U'%' && k + 2 < s.size() && s[k + 1] == U'%') {
      const char32_t c = s[k + 2];
      if (c == U'O' || c == U'o') {
        toggle(over, n, out.overline);
        k += 3;
        continue;
      }
      if (c == U'U' || c == U'u') {
        toggle(under, n, out.underline);
        k += 3;
        continue;
      }
      if (c == U'%' || c == U'C' || c == U'c' || c == U'D' || c == U'd' || c == U'P' || c == U'p') {
        k += 3;
        ++n;
        continue;
      }
    }
    ++k;
    ++n;
  }
  if (under.open) out.underline.emplace_back(under.start, n);
  if (over.open) out.overline.emplace_back(over.start, n);
  return out;
}

}  // namespace orvo::cad
