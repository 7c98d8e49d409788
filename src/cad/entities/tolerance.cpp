#include <orvo/cad/entities/tolerance.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/entities/text_paint_state.hpp>

#include <kit/hash.hpp>

#include <array>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};

struct SymbolInfo {
  std::string_view keyword;
  std::string_view character;
};
constexpr std::array<SymbolInfo, 14> kSymbols{{
    {"POSITION", "\u2316"},        {"FLATNESS", "\u23E5"},     {"STRAIGHTNESS", "\u2012"},  {"CIRCULARITY", "\u25CB"},
    {"CYLINDRICITY", "\u232D"},    {"PERPENDICULARITY", "\u27C2"}, {"PARALLELISM", "\u2225"}, {"ANGULARITY", "\u2220"},
    {"PROFILESURFACE", "\u2313"},  {"PROFILELINE", "\u2312"},  {"RUNOUT", "\u2197"},        {"TOTALRUNOUT", "\u21D7"},
    {"CONCENTRICITY", "\u25CE"},   {"SYMMETRY", "\u232F"},
}};

std::uint8_t scaled(std::uint8_t channel, double f) {
  return static_cast<std::uint8_t>(std::clamp(std::floor(channel * f + 0.5), 0.0, 255.0));
}

}  // namespace

std::string_view geometric_symbol_keyword(GeometricSymbol s) { return kSymbols[static_cast<std::size_t>(s) % 14].keyword; }
std::string_view geometric_symbol_character(GeometricSymbol s) {
  return kSymbols[static_cast<std::size_t>(s) % 14].character;
}
std::optional<GeometricSymbol> geometric_symbol_from_keyword(std::string_view keyword) {
  for (std::size_t i = 0; i < kSymbols.size(); ++i) {
    if (kSymbols[i].keyword == keyword) return static_cast<GeometricSymbol>(i);
  }
  return std::nullopt;
}
std::optional<GeometricSymbol> geometric_symbol_from_number(std::uint32_t value) {
  if (value > 13) return std::nullopt;
  return static_cast<GeometricSymbol>(value);
}

Tolerance::Tolerance(EntityId id, Point2 at) : insertion(at) { id_ = id; }

double Tolerance::frame_width() const {
  int n = 0;
  for (const std::string* s : {&tolerance2, &datum1, &datum2, &datum3}) n += s->empty() ? 0 : 1;
  return box_width() * (2 + n);
}

Bounds2D Tolerance::bounds() const { return {insertion, insertion + Point2{frame_width(), frame_height()}}; }

std::uint64_t Tolerance::cache_key() const {
  kit::SipHasher13 h(0, 0);
  for (const std::string* s : {&tolerance1, &tolerance2, &datum1, &datum2, &datum3}) h.write_str(*s);
  return h.finish();
}

void Tolerance::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                     bool highlighted) const {
  const core::paint::Stroke stroke{highlighted ? 2.0f : 1.0f, highlighted ? kHighlight : color};
  const double w = box_width(), hh = frame_height(), ww = frame_width(), h = text_height;
  const double x = insertion.x, y = insertion.y;
  const auto seg = [&](Point2 a, Point2 b, core::paint::Stroke s) { painter.line(to_screen(a), to_screen(b), s); };
  seg({x, y}, {x + ww, y}, stroke);
  seg({x + ww, y}, {x + ww, y + hh}, stroke);
  seg({x + ww, y + hh}, {x, y + hh}, stroke);
  seg({x, y + hh}, {x, y}, stroke);
  const float half = std::abs(to_screen(Point2{x, y + hh}).y - to_screen(Point2{x, y}).y) / 2;
  const double mid = y + 0.9 * h;
  if (text_mark_px() > half) {
    if (half < 0.15f) return;
    const double f = std::min(std::max(0.75 * half, 0.15), 0.75);
    const core::paint::Rgba8 c = stroke.color;
    seg({x, mid}, {x + ww, mid},
        core::paint::Stroke{std::min(std::max(half, 1.0f), 2.0f),
                            core::paint::Rgba8{scaled(c.r, f), scaled(c.g, f), scaled(c.b, f), scaled(c.a, f)}});
    return;
  }
  const core::paint::FontSpec font{{}, half};
  const auto text = [&](double cx, std::string_view s) {
    painter.text(to_screen(Point2{cx, mid}), core::paint::Anchor::Center, s, font, stroke.color);
  };
  text(x + w / 2, geometric_symbol_character(symbol));
  seg({x + w, y}, {x + w, y + hh}, stroke);
  text(x + 1.5 * w, tolerance1);
  double c = x + 2 * w;
  for (const std::string* s : {&tolerance2, &datum1, &datum2, &datum3}) {
    if (s->empty()) continue;
    seg({c, y}, {c, y + hh}, stroke);
    text(c + w / 2, *s);
    c += w;
  }
}

bool Tolerance::hit_test(Point2 p, double t) const {
  const Bounds2D b = bounds();
  return p.x >= b.min.x - t && p.x <= b.max.x + t && p.y >= b.min.y - t && p.y <= b.max.y + t;
}

std::vector<SnapPoint> Tolerance::snap_points() const {
  const double ww = frame_width(), hh = frame_height(), x = insertion.x, y = insertion.y;
  return {{SnapPointKind::Insertion, x, y},
          {SnapPointKind::Endpoint, x + ww, y},
          {SnapPointKind::Endpoint, x + ww, y + hh},
          {SnapPointKind::Endpoint, x, y + hh},
          {SnapPointKind::Midpoint, x + ww / 2, y + hh / 2}};
}

bool Tolerance::move_grip(std::size_t index, Point2 to) {
  if (index != 0) return false;
  insertion = to;
  return true;
}

void Tolerance::translate(double dx, double dy) { insertion += Point2{dx, dy}; }
void Tolerance::rotate(Point2 base, double angle) {
  insertion = rotate_point(insertion, base, angle);
  direction = rotate_point(direction, {0, 0}, angle);
}
void Tolerance::scale(Point2 base, double factor) {
  insertion = scale_point(insertion, base, factor);
  text_height *= std::abs(factor);
}
void Tolerance::mirror(Point2 p1, Point2 p2) { insertion = mirror_point(insertion, p1, p2); }

bool Tolerance::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Tolerance::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
