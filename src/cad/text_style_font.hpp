#pragma once
// How a text style's font name is read when text is drawn or edited: the SHX font it names (if
// any), the generic family a name that is neither a loaded SHX font nor a known TrueType file
// falls back to, and the face the MTEXT editor shows.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad {

enum class ShxFontCategory : std::uint8_t {
  Simplex = 0, Complex = 1, Roman = 2, SansSerif = 3, Script = 4, Symbol = 5, Other = 6,
};

// The generic family of a font name ("romans.shx" is Roman, "arial narrow" SansSerif).
ShxFontCategory shx_font_category(std::string_view font);

// The SHX font cache key a style's font names: lower case without ".shx"; an empty font means
// simplex. None for names with a space or with a TrueType or OpenType extension.
std::optional<std::string> shx_font_key(std::string_view font);

// The face the MTEXT editor shows for a style's font: "Arial" for SHX fonts and empty names,
// else the file's stem with a capital first letter ("arialbd.ttf" gives "Arialbd").
std::string text_dialog_font_face(std::string_view font);

}  // namespace orvo::cad
