#pragma once
// One glyph cache per TrueType font key, for painting large text as filled glyph outlines. A key
// that cannot be loaded falls back to Arial ("ttf_arial"); the painter fills the per-character
// tables as it triangulates glyphs.

#include <orvo/core/paint/painter.hpp>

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
  float ascender = 0.0f;      // font units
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

// One string's placement for fill_text.
struct FillTextParams {
  float height = 0.0f;        // cap height, screen pixels
  float width_factor = 1.0f;  // horizontal stretch
  float oblique = 0.0f;       // shear: x grows by oblique times the glyph-space y
  float rotation = 0.0f;      // radians, clockwise on the y-down screen (callers negate drawing angles)
  core::paint::Rgba8 color;
  bool backward = false;      // mirror the string in x about the insertion point
  bool upside_down = false;   // mirror the glyphs in y about the baseline
};

// Paints `text` as filled glyph outlines of the font `key` ("ttf_arial" when none) with the
// baseline starting at (x, y) in screen pixels: one mesh for the whole string, glyphs under 12 px
// drawn four times slightly offset to thicken thin stems (ORVO_TEXT_STEM_PX). A character the font
// lacks advances the pen by half the height. The total advance in pixels; none, with nothing
// painted, when no font can be loaded.
std::optional<float> fill_text(core::paint::Painter& painter, std::optional<std::string_view> key, std::string_view text,
                               float x, float y, const FillTextParams& params);

// The stem offset of small text: ORVO_TEXT_STEM_PX when it parses to a finite value in [0, 1],
// else 0.15. Read once.
float text_stem_px();

// Whether `p` lies in one of the triangles (three points each); points on an edge are inside.
bool point_in_triangles(kit::Vec2f p, std::span<const kit::Vec2f> triangles);
using SharedGlyphCache = std::shared_ptr<GlyphCache>;

// The cache of `key` ("ttf_arial" when none), loading the font file on first use; Arial when the
// key cannot be loaded; none when Arial cannot be loaded either.
SharedGlyphCache glyph_cache_for_font(std::optional<std::string_view> key);
// The cap height of a TrueType/OpenType face in font units; none when the bytes do not parse.
std::optional<float> cap_height_of(std::span<const std::uint8_t> font_bytes);
// The units per em and the ascender of a TrueType/OpenType face; none when the bytes do not parse.
struct FaceSizes {
  float units_per_em = 0.0f;
  float ascender = 0.0f;
};
std::optional<FaceSizes> face_sizes_of(std::span<const std::uint8_t> font_bytes);
void reset_for_tests();

}  // namespace orvo::cad::vector_fill
