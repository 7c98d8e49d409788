#include <orvo/cad/vector_fill.hpp>

#include <orvo/cad/font_index.hpp>

#include <kit/env.hpp>
#include <kit/fs.hpp>
#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <hovik/tess/face_tess.hpp>

#include <algorithm>
#include <cmath>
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
  cache->cap_height = *cap;
  const FaceSizes sizes = face_sizes_of(*data).value_or(FaceSizes{});
  cache->units_per_em = sizes.units_per_em;
  cache->ascender = sizes.ascender;
  cache->font_data = std::move(data);
  return cache;
}

// Contours of a glyph outline in font units, curves flattened into short chords.
struct ContourSink {
  std::vector<std::vector<kit::Vec2>> contours;
  kit::Vec2 pen;
  double tolerance = 0.25;  // font units a flattened curve may stray from the true one

  static kit::Vec2 at(const FT_Vector* v) { return {static_cast<double>(v->x), static_cast<double>(v->y)}; }
  void line_to(kit::Vec2 p) {
    if (!contours.empty()) contours.back().push_back(p);
    pen = p;
  }
};

// Chords a curve needs so that no point strays more than the tolerance; bounded for damaged fonts.
int curve_steps(double second_difference, double factor, double tolerance) {
  const double n = std::ceil(std::sqrt(factor * second_difference / tolerance));
  return std::isfinite(n) ? std::clamp(static_cast<int>(n), 1, 256) : 1;
}

int move_to(const FT_Vector* to, void* user) {
  auto* sink = static_cast<ContourSink*>(user);
  sink->contours.emplace_back();
  sink->line_to(ContourSink::at(to));
  return 0;
}
int line_to(const FT_Vector* to, void* user) {
  static_cast<ContourSink*>(user)->line_to(ContourSink::at(to));
  return 0;
}
int conic_to(const FT_Vector* control, const FT_Vector* to, void* user) {
  auto* sink = static_cast<ContourSink*>(user);
  const kit::Vec2 p0 = sink->pen, p1 = ContourSink::at(control), p2 = ContourSink::at(to);
  const int steps = curve_steps((p0 - p1 * 2.0 + p2).length(), 1.0 / 8.0, sink->tolerance);
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps, u = 1.0 - t;
    sink->line_to(p0 * (u * u) + p1 * (2 * u * t) + p2 * (t * t));
  }
  return 0;
}
int cubic_to(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* sink = static_cast<ContourSink*>(user);
  const kit::Vec2 p0 = sink->pen, p1 = ContourSink::at(c1), p2 = ContourSink::at(c2), p3 = ContourSink::at(to);
  const double dd = std::max((p0 - p1 * 2.0 + p2).length(), (p1 - p2 * 2.0 + p3).length());
  const int steps = curve_steps(dd, 3.0 / 4.0, sink->tolerance);
  for (int i = 1; i <= steps; ++i) {
    const double t = static_cast<double>(i) / steps, u = 1.0 - t;
    sink->line_to(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t));
  }
  return 0;
}

double signed_area(const std::vector<kit::Vec2>& ring) {
  double a = 0.0;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    a += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
  }
  return 0.5 * a;
}

bool ring_contains(const std::vector<kit::Vec2>& ring, kit::Vec2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
    const kit::Vec2 a = ring[i], b = ring[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Triangles of the filled outline: every contour at an even nesting depth is an outer ring and
// the contours directly inside it are its holes (the non-zero fill of well-formed fonts).
std::vector<kit::Vec2f> triangulate_contours(std::vector<std::vector<kit::Vec2>> contours) {
  for (auto& c : contours) {
    if (c.size() > 1 && c.front() == c.back()) c.pop_back();
  }
  std::erase_if(contours, [](const std::vector<kit::Vec2>& c) { return c.size() < 3 || signed_area(c) == 0.0; });
  const std::size_t n = contours.size();
  std::vector<int> depth(n, 0);
  std::vector<std::ptrdiff_t> parent(n, -1);
  for (std::size_t i = 0; i < n; ++i) {
    double parent_area = 0.0;
    for (std::size_t j = 0; j < n; ++j) {
      if (i == j || !ring_contains(contours[j], contours[i].front())) continue;
      ++depth[i];
      const double area = std::abs(signed_area(contours[j]));
      if (parent[i] < 0 || area < parent_area) {
        parent[i] = static_cast<std::ptrdiff_t>(j);
        parent_area = area;
      }
    }
  }
  std::vector<kit::Vec2f> out;
  for (std::size_t i = 0; i < n; ++i) {
    if (depth[i] % 2 != 0) continue;
    std::vector<hovik::tess::UvLoop> holes;
    for (std::size_t j = 0; j < n; ++j) {
      if (depth[j] == depth[i] + 1 && parent[j] == static_cast<std::ptrdiff_t>(i)) holes.push_back(contours[j]);
    }
    std::vector<kit::Vec2> all = contours[i];
    for (const auto& h : holes) all.insert(all.end(), h.begin(), h.end());
    for (const auto& t : hovik::tess::ear_clip_with_holes(contours[i], holes)) {
      for (std::uint32_t k : t) {
        if (k < all.size()) out.push_back({static_cast<float>(all[k].x), static_cast<float>(all[k].y)});
      }
    }
  }
  return out;
}

}  // namespace

struct FontFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  FontFace() = default;
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;
  ~FontFace() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

std::optional<FaceSizes> face_sizes_of(std::span<const std::uint8_t> font_bytes) {
  FontFace f;
  if (FT_Init_FreeType(&f.library) != 0) return std::nullopt;
  if (FT_New_Memory_Face(f.library, font_bytes.data(), static_cast<FT_Long>(font_bytes.size()), 0, &f.face) != 0) {
    return std::nullopt;
  }
  return FaceSizes{static_cast<float>(f.face->units_per_EM), static_cast<float>(f.face->ascender)};
}

std::optional<GlyphShape> glyph_shape(const GlyphCache& cache, GlyphTables& tables, char32_t c) {
  if (const auto it = tables.advances.find(c); it != tables.advances.end()) {
    if (it->second < 0.0f) return std::nullopt;
    return GlyphShape{tables.triangles[c], it->second};
  }
  if (!tables.face) {
    auto face = std::make_shared<FontFace>();
    if (!cache.font_data || FT_Init_FreeType(&face->library) != 0 ||
        FT_New_Memory_Face(face->library, cache.font_data->data(), static_cast<FT_Long>(cache.font_data->size()), 0,
                           &face->face) != 0) {
      tables.advances[c] = -1.0f;
      return std::nullopt;
    }
    tables.face = std::move(face);
  }
  FT_Face face = tables.face->face;
  const FT_UInt index = FT_Get_Char_Index(face, c);
  if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
    tables.advances[c] = -1.0f;
    return std::nullopt;
  }
  std::vector<kit::Vec2f> triangles;
  if (face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
    ContourSink sink;
    sink.tolerance = std::max(face->units_per_EM / 4096.0, 0.25);
    FT_Outline_Funcs funcs{};
    funcs.move_to = move_to;
    funcs.line_to = line_to;
    funcs.conic_to = conic_to;
    funcs.cubic_to = cubic_to;
    if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &sink) == 0) {
      triangles = triangulate_contours(std::move(sink.contours));
    }
  }
  const float advance = static_cast<float>(face->glyph->metrics.horiAdvance);
  tables.advances[c] = advance;
  auto& stored = tables.triangles[c] = std::move(triangles);
  return GlyphShape{stored, advance};
}

float text_stem_px() {
  static const float value = [] {
    const auto text = kit::env::get("ORVO_TEXT_STEM_PX");
    if (!text) return 0.15f;
    const auto parsed = kit::parse_f64(kit::utf8::trim(*text));
    if (!parsed || !std::isfinite(*parsed) || *parsed < 0.0 || *parsed > 1.0) return 0.15f;
    return static_cast<float>(*parsed);
  }();
  return value;
}

std::optional<float> fill_text(core::paint::Painter& painter, std::optional<std::string_view> key, std::string_view text,
                               float x, float y, const FillTextParams& params) {
  const SharedGlyphCache cache = glyph_cache_for_font(key);
  if (!cache || !(cache->cap_height > 0.0f)) return std::nullopt;
  const double scale = static_cast<double>(params.height) / cache->cap_height;
  const double c = std::cos(params.rotation), s = std::sin(params.rotation);
  const float stem = text_stem_px();
  std::vector<kit::Vec2f> offsets{{0.0f, 0.0f}};
  if (params.height < 12.0f && stem > 0.0f) offsets = {{-stem, -stem}, {stem, -stem}, {-stem, stem}, {stem, stem}};
  std::vector<core::paint::MeshVertex> verts;
  std::vector<std::uint32_t> idx;
  double pen = 0.0;
  {
    auto tables = cache->tables.lock();
    for (char32_t ch : kit::utf8::decode(text)) {
      const auto glyph = glyph_shape(*cache, *tables, ch);
      if (!glyph) {
        pen += params.height * 0.5 * params.width_factor;
        continue;
      }
      for (const kit::Vec2f o : offsets) {
        for (const kit::Vec2f g : glyph->triangles) {
          const double sx = g.x * scale, sy = g.y * scale;
          double X = pen + sx * params.width_factor + sy * params.oblique;
          if (params.backward) X = -X;
          const double Y = params.upside_down ? -sy : sy;
          idx.push_back(static_cast<std::uint32_t>(verts.size()));
          verts.push_back({{static_cast<float>(x + X * c + Y * s + o.x), static_cast<float>(y + X * s - Y * c + o.y)},
                           params.color});
        }
      }
      pen += glyph->advance * scale * params.width_factor;
    }
  }
  if (!idx.empty()) painter.triangles(verts, idx);
  return static_cast<float>(pen);
}

bool point_in_triangles(kit::Vec2f p, std::span<const kit::Vec2f> triangles) {
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
    const kit::Vec2f a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    const auto side = [](kit::Vec2f u, kit::Vec2f v, kit::Vec2f q) {
      return (v.x - u.x) * (q.y - u.y) - (v.y - u.y) * (q.x - u.x);
    };
    const float d1 = side(a, b, p), d2 = side(b, c, p), d3 = side(c, a, p);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(negative && positive)) return true;
  }
  return false;
}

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
