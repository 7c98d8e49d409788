#pragma once
// One glyph cache per TrueType font key, for painting large text as filled glyph outlines. A key
// that cannot be loaded falls back to Arial ("ttf_arial"); the painter fills the per-character
// tables as it triangulates glyphs.

#include <kit/sync.hpp>
#include <kit/vec.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvo::cad::vector_fill {

struct FontFace;  // the parsed face, opened on the first glyph asked for

// The per-character tables, empty when the cache is made and filled as glyphs are asked for.
struct GlyphTables {
  std::unordered_map<char32_t, std::vector<kit::Vec2f>> triangles;  // outline fill, font units, 3 points each
  std::unordered_map<char32_t, float> advances;                     // font units; negative: no glyph
  std::shared_ptr<FontFace> face;
};

struct GlyphCache {
  std::shared_ptr<const std::vector<std::uint8_t>> font_data;
  float cap_height = 0.0f;    // font units
  float units_per_em = 0.0f;  // font units
  kit::Mutex<GlyphTables> tables;
};

// One glyph of a cache: its filled outline as triangles (three points each, font units, y up) and
// its advance. Blank glyphs have no triangles.
struct GlyphShape {
  std::span<const kit::Vec2f> triangles;
  float advance = 0.0f;
};

// The glyph of `c`, triangulated on first use and kept in `tables` (which the caller holds
// locked, together with the cache it belongs to); none when the font has no glyph for `c`.
std::optional<GlyphShape> glyph_shape(const GlyphCache& cache, GlyphTables& tables, char32_t c);

// Whether `p` lies in one of the triangles (three points each); points on an edge are inside.
bool point_in_triangles(kit::Vec2f p, std::span<const kit::Vec2f> triangles);
using SharedGlyphCache = std::shared_ptr<GlyphCache>;

// The cache of `key` ("ttf_arial" when none), loading the font file on first use; Arial when the
// key cannot be loaded; none when Arial cannot be loaded either.
SharedGlyphCache glyph_cache_for_font(std::optional<std::string_view> key);
// The cap height of a TrueType/OpenType face in font units; none when the bytes do not parse.
std::optional<float> cap_height_of(std::span<const std::uint8_t> font_bytes);
// The units per em of a TrueType/OpenType face; none when the bytes do not parse.
std::optional<float> units_per_em_of(std::span<const std::uint8_t> font_bytes);
void reset_for_tests();

}  // namespace orvo::cad::vector_fill
