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

// The painter's per-character tables, empty when the cache is made.
struct GlyphTables {
  std::unordered_map<char32_t, std::vector<kit::Vec2f>> triangles;  // outline fill, font units
  std::unordered_map<char32_t, float> advances;                     // font units
};

struct GlyphCache {
  std::shared_ptr<const std::vector<std::uint8_t>> font_data;
  float cap_height = 0.0f;  // font units
  kit::Mutex<GlyphTables> tables;
};
using SharedGlyphCache = std::shared_ptr<GlyphCache>;

// The cache of `key` ("ttf_arial" when none), loading the font file on first use; Arial when the
// key cannot be loaded; none when Arial cannot be loaded either.
SharedGlyphCache glyph_cache_for_font(std::optional<std::string_view> key);
// The cap height of a TrueType/OpenType face in font units; none when the bytes do not parse.
std::optional<float> cap_height_of(std::span<const std::uint8_t> font_bytes);
void reset_for_tests();

}  // namespace orvo::cad::vector_fill
