#include <orvo/cad/text_style_font.hpp>

#include <kit/text/utf8.hpp>

#include <array>

namespace orvo::cad {

namespace {

void strip_all(std::string& s, std::string_view suffix) {
  while (s.ends_with(suffix)) s.resize(s.size() - suffix.size());
}

template <std::size_t N>
bool one_of(std::string_view s, const std::array<std::string_view, N>& names) {
  for (std::string_view n : names) {
    if (s == n) return true;
  }
  return false;
}

}  // namespace

ShxFontCategory shx_font_category(std::string_view font) {
  std::string s = kit::utf8::to_lower(font);
  strip_all(s, ".shx");
  strip_all(s, ".ttf");
  strip_all(s, ".otf");
  constexpr std::array<std::string_view, 11> kSimplex{"txt", "isocp", "isoct", "isocp2", "isocp3", "isoct2",
                                                      "isoct3", "simplex", "monotxt", "isocpeur", "isocteur"};
  constexpr std::array<std::string_view, 3> kComplex{"cib", "cibt", "complex"};
  constexpr std::array<std::string_view, 7> kRoman{"times", "romans", "romanc", "romand", "romant", "romanp", "timesnr"};
  constexpr std::array<std::string_view, 10> kSans{"arial",     "gothic",    "gothice",     "gothicg",    "gothici",
                                                   "arialmt",   "helvetica", "sansserif",   "arial black", "arial narrow"};
  constexpr std::array<std::string_view, 5> kScript{"scripts", "scriptc", "italics", "italicc", "italict"};
  constexpr std::array<std::string_view, 8> kSymbol{"symap", "greeks", "greekc", "symath",
                                                    "syastro", "symeteo", "symusic", "estereo"};
  if (one_of(s, kSimplex)) return ShxFontCategory::Simplex;
  if (one_of(s, kComplex)) return ShxFontCategory::Complex;
  if (one_of(s, kRoman)) return ShxFontCategory::Roman;
  if (one_of(s, kSans)) return ShxFontCategory::SansSerif;
  if (one_of(s, kScript)) return ShxFontCategory::Script;
  if (one_of(s, kSymbol)) return ShxFontCategory::Symbol;
  const auto has = [&](std::string_view part) { return s.find(part) != std::string::npos; };
  if (s.starts_with("simplex") || has("mono")) return ShxFontCategory::Simplex;
  if (s.starts_with("roman") || has("serif")) return ShxFontCategory::Roman;
  if (s.starts_with("gothic") || has("sans")) return ShxFontCategory::SansSerif;
  if (s.starts_with("script") || s.starts_with("italic")) return ShxFontCategory::Script;
  if (s.starts_with("complex")) return ShxFontCategory::Complex;
  return ShxFontCategory::Other;
}

std::optional<std::string> shx_font_key(std::string_view font) {
  const std::string f = kit::utf8::trim(font).empty() ? std::string("simplex.shx") : std::string(font);
  const std::string lower = kit::utf8::to_lower(f);
  std::string stem = lower;
  strip_all(stem, ".shx");
  if (stem.find(' ') != std::string::npos) return std::nullopt;
  for (std::string_view ext : {".ttf", ".otf", ".ttc"}) {
    if (lower.size() >= 4 && lower.ends_with(ext)) return std::nullopt;
  }
  return stem;
}

std::string text_dialog_font_face(std::string_view font) {
  std::string f = kit::utf8::to_lower(font);
  if (f.empty() || f.ends_with(".shx")) return "Arial";
  strip_all(f, ".ttf");
  strip_all(f, ".otf");
  if (f.empty()) return "Arial";
  // The first character, whole, in upper case; the rest as it is.
  std::size_t first = 1;
  while (first < f.size() && (static_cast<unsigned char>(f[first]) & 0xC0) == 0x80) ++first;
  return kit::utf8::to_upper(std::string_view(f).substr(0, first)) + f.substr(first);
}

}  // namespace orvo::cad
