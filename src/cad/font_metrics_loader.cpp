#include <orvo/cad/font_metrics_loader.hpp>

#include <orvo/cad/text_metrics.hpp>

#include <kit/log.hpp>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <memory>
#include <string_view>

namespace orvo::cad::text_metrics {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::text_metrics";

// Every character the measurements are asked about: printable ASCII plus the Turkish and symbol set.
constexpr std::u32string_view kExtraCharacters =
    U"\u00C2\u00C7\u011E\u0130\u00D6\u015E\u00DC\u00E2\u00E7\u011F\u0131\u00F6\u015F\u00FC\u00B0\u00B1\u00D7"
    U"\u00F7\u00D8\u00F8\u00B5\u03A9\u2030\u20AC\u2013\u2014\u201C\u201D\u2019";

struct LibraryCloser {
  void operator()(FT_Library lib) const { FT_Done_FreeType(lib); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using LibraryHandle = std::unique_ptr<std::remove_pointer_t<FT_Library>, LibraryCloser>;
using FaceHandle = std::unique_ptr<std::remove_pointer_t<FT_Face>, FaceCloser>;

bool is_symbol_font(FT_Face face) { return face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL; }

// The glyph of `c`, or in symbol fonts of c + U+F000 (their characters live in the private-use area).
FT_UInt glyph_index(FT_Face face, char32_t c) {
  FT_UInt index = FT_Get_Char_Index(face, c);
  if (index == 0 && is_symbol_font(face)) index = FT_Get_Char_Index(face, c + 0xF000);
  return index;
}

// Loads the glyph unscaled (font units); false when it cannot be loaded.
bool load_unscaled(FT_Face face, FT_UInt index) {
  return FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_IGNORE_TRANSFORM) == 0;
}

bool has_outline(FT_Face face) {
  return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_points > 0;
}

// Declared cap height, else the top of 'H' (U+F048 in symbol fonts), else units per em / 1.4.
double choose_cap_height(FT_Face face) {
  // Version 2 of the OS/2 table (the first with sCapHeight) is at least 90 bytes long.
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
      os2 && os2->version != 0xFFFF && os2->version >= 2 && os2->sCapHeight > 0) {
    return os2->sCapHeight;
  }
  FT_UInt h = FT_Get_Char_Index(face, U'H');
  if (h == 0 && is_symbol_font(face)) h = FT_Get_Char_Index(face, 0xF048);
  if (h != 0 && load_unscaled(face, h) && has_outline(face)) {
    FT_BBox box;
    FT_Outline_Get_CBox(&face->glyph->outline, &box);
    if (box.yMax > 0) return static_cast<double>(box.yMax);
  }
  return face->units_per_EM / 1.4;
}

void measure(FT_Face face, char32_t c, double cap, FontMetrics& m) {
  const FT_UInt index = glyph_index(face, c);
  if (index == 0 || !load_unscaled(face, index)) return;
  m.advances[c] = static_cast<float>(face->glyph->metrics.horiAdvance / cap);
  if (!has_outline(face)) return;
  FT_BBox box;
  FT_Outline_Get_CBox(&face->glyph->outline, &box);
  m.ink_left[c] = static_cast<float>(box.xMin / cap);
  m.ink_right[c] = static_cast<float>(box.xMax / cap);
  m.ink_top[c] = static_cast<float>(box.yMax / cap);
  m.ink_bottom[c] = static_cast<float>(box.yMin / cap);
}

}  // namespace

bool load_font(std::string name, std::span<const std::uint8_t> font_bytes) {
  FT_Library raw_lib = nullptr;
  if (FT_Init_FreeType(&raw_lib) != 0) {
    KIT_LOG_WARN(kLogTarget, "text_metrics: could not parse font '{}'", name);
    return false;
  }
  const LibraryHandle lib(raw_lib);
  FT_Face raw_face = nullptr;
  if (font_bytes.empty() ||
      FT_New_Memory_Face(lib.get(), font_bytes.data(), static_cast<FT_Long>(font_bytes.size()), 0, &raw_face) != 0) {
    KIT_LOG_WARN(kLogTarget, "text_metrics: could not parse font '{}'", name);
    return false;
  }
  const FaceHandle face(raw_face);
  if (face->units_per_EM == 0 || !FT_IS_SCALABLE(face.get())) {
    KIT_LOG_WARN(kLogTarget, "text_metrics: could not parse font '{}'", name);
    return false;
  }

  const double cap = choose_cap_height(face.get());
  FontMetrics m;
  for (char32_t c = 32; c <= 126; ++c) measure(face.get(), c, cap, m);
  for (char32_t c : kExtraCharacters) measure(face.get(), c, cap, m);

  double sum = 0.0;
  std::size_t count = 0;
  for (const auto& [c, advance] : m.advances) {
    if (c == U' ') continue;
    sum += advance;
    ++count;
  }
  m.mean_advance = count > 0 ? static_cast<float>(sum / static_cast<double>(count)) : 0.85f;
  m.em_per_cap = static_cast<float>(face->units_per_EM / cap);
  m.descent = static_cast<float>(std::max(-static_cast<double>(face->descender), 0.0) / cap);
  m.ascent = static_cast<float>(face->ascender / cap);
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face.get(), FT_SFNT_OS2));
  m.average_width = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0
                        ? static_cast<float>(os2->xAvgCharWidth / cap)
                        : m.mean_advance;
  store_metrics(std::move(name), std::move(m));
  return true;
}

}  // namespace orvo::cad::text_metrics
