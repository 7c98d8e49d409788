#include <orvo/cad/vector_fill.hpp>

#include <orvo/cad/font_index.hpp>

#include <kit/fs.hpp>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <map>
#include <string>

namespace orvo::cad::vector_fill {

namespace {

constexpr std::string_view kArial = "ttf_arial";

// key -> cache; an entry without a cache marks a key whose loading failed.
kit::Mutex<std::map<std::string, SharedGlyphCache, std::less<>>>& caches() {
  static kit::Mutex<std::map<std::string, SharedGlyphCache, std::less<>>> c;
  return c;
}

std::optional<std::string> font_path_for(std::string_view key) {
  std::optional<std::string> path;
  font_index::with_state([&](font_index::FontIndexState& s) {
    if (const auto it = s.key_paths.find(std::string(key)); it != s.key_paths.end()) {
      path = it->second;
      return;
    }
    if (!font_index::font_index_ready()) return;
    std::string m(key);
    while (m.starts_with("ttf_")) m.erase(0, 4);
    if (const auto it = s.name_index.find(m); it != s.name_index.end()) {
      path = it->second;
      return;
    }
    for (char& c : m) {
      if (c == '_') c = ' ';
    }
    if (const auto it = s.query_index.find(font_index::FontQuery{font_index::normalize_family(m), false, false});
        it != s.query_index.end()) {
      path = it->second;
    }
  });
  return path;
}

SharedGlyphCache load(std::string_view key) {
  const std::optional<std::string> path = font_path_for(key);
  if (!path) return nullptr;
  auto bytes = kit::read_file(std::filesystem::path(*path));
  if (!bytes) return nullptr;
  auto data = std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes));
  const std::optional<float> cap = cap_height_of(*data);
  if (!cap) return nullptr;
  auto cache = std::make_shared<GlyphCache>();
  cache->font_data = std::move(data);
  cache->cap_height = *cap;
  return cache;
}

}  // namespace

std::optional<float> cap_height_of(std::span<const std::uint8_t> font_bytes) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return std::nullopt;
  std::optional<float> cap;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(lib, font_bytes.data(), static_cast<FT_Long>(font_bytes.size()), 0, &face) == 0) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->version >= 2 && os2->sCapHeight > 0) {
      cap = static_cast<float>(os2->sCapHeight);
    } else if (const FT_UInt h = FT_Get_Char_Index(face, 'H');
               h != 0 && FT_Load_Glyph(face, h, FT_LOAD_NO_SCALE) == 0 && face->glyph->metrics.horiBearingY > 0) {
      cap = static_cast<float>(face->glyph->metrics.horiBearingY);
    } else {
      cap = 0.716f * static_cast<float>(face->units_per_EM);
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  return cap;
}

SharedGlyphCache glyph_cache_for_font(std::optional<std::string_view> requested) {
  std::string key(requested.value_or(kArial));
  while (true) {
    {
      auto map = caches().lock();
      if (const auto it = map->find(key); it != map->end()) {
        if (it->second) return it->second;
        if (key == kArial) return nullptr;
        if (const auto arial = map->find(kArial); arial != map->end() && arial->second) return arial->second;
      }
    }
    // Loaded without the map locked; a second loader of the same key only replaces an equal entry.
    SharedGlyphCache made = load(key);
    caches().lock()->insert_or_assign(key, made);
    if (made) return made;
    if (key == kArial) return nullptr;
    key = std::string(kArial);
  }
}

void reset_for_tests() { caches().lock()->clear(); }

}  // namespace orvo::cad::vector_fill
