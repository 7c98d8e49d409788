#include <orvo/cad/entities/shape.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/shx/shx.hpp>
#include <orvo/cad/shx_font_cache.hpp>

#include <kit/overloaded.hpp>
#include <kit/text/ascii.hpp>

#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kRadiansPerDegree = 0.017453292519943295;

double distance_to_segment(Point2 p, Point2 a, Point2 b) {
  const Point2 d = b - a;
  const double len2 = d.length_squared();
  if (len2 < 1e-20) return p.distance(a);
  const double s = std::clamp((p - a).dot(d) / len2, 0.0, 1.0);
  return (a + d * s).distance(p);
}

}  // namespace

Shape::Shape(EntityId id, Point2 at, double shape_size, std::string shape_name)
    : insertion(at), size(shape_size), name(std::move(shape_name)) {
  id_ = id;
}

std::optional<std::vector<Stroke2>> Shape::strokes() const {
  const auto dot = shape_file.rfind('.');
  const std::string key = dot == std::string::npos ? shape_file : shape_file.substr(0, dot);
  const auto font = shx::lookup_font(key);
  if (!font) return std::nullopt;
  return strokes_in(*font);
}

std::optional<std::vector<Stroke2>> Shape::strokes_in(const shx::ShxFont& font) const {
  // Names compare without ASCII case; the lowest shape number wins among equal names.
  const shx::ShxGlyph* glyph = nullptr;
  for (const auto& [code, g] : font.glyphs) {
    if (g.name && kit::iequals_ascii(*g.name, name) && (!glyph || code < glyph->code)) glyph = &g;
  }
  if (!glyph) return std::nullopt;
  const double t = std::tan(oblique_angle * kRadiansPerDegree);
  const double th = rotation * kRadiansPerDegree;
  const double c = std::cos(th), s = std::sin(th);
  const auto world = [&](Point2 l) {
    const double x = size * l.x * width_factor + size * l.y * t, y = size * l.y;
    return insertion + Point2{x * c - y * s, x * s + y * c};
  };
  std::vector<Stroke2> out;
  Stroke2 current;
  std::vector<Point2> stack;
  Point2 pen{0, 0};
  const auto finish = [&] {
    if (current.size() >= 2) out.push_back(std::move(current));
    current.clear();
  };
  bool ended = false;
  for (const shx::ShapeCmd& cmd : glyph->commands) {
    std::visit(kit::overloaded{
                   [&](const shx::ShapeCmd::Line& l) {
                     if (current.empty()) current.push_back(world(pen));
                     pen += Point2{static_cast<double>(l.dx), static_cast<double>(l.dy)};
                     current.push_back(world(pen));
                   },
                   [&](const shx::ShapeCmd::Arc& a) {
                     if (current.empty()) current.push_back(world(pen));
                     const Point2 m = pen + Point2{a.centre_dx, a.centre_dy};
                     const double sweep = a.sweep;
                     // One segment per 11.25 degrees; the sweep is single precision, so its rounding noise
                     // must not add a segment to a quarter turn.
                     const int n = std::max(4, static_cast<int>(std::ceil(std::abs(sweep) / (kPi / 4) * 4 - 1e-5)));
                     for (int j = 1; j <= n; ++j) {
                       const double ang = a.start_angle + sweep * j / n;
                       current.push_back(world(m + Point2{std::cos(ang), std::sin(ang)} * a.radius));
                     }
                     const double end = a.start_angle + sweep;
                     pen = m + Point2{std::cos(end), std::sin(end)} * a.radius;
                   },
                   [&](const shx::ShapeCmd::Push&) { stack.push_back(pen); },
                   [&](const shx::ShapeCmd::Pop&) {
                     finish();
                     if (!stack.empty()) {
                       pen = stack.back();
                       stack.pop_back();
                     }
                   },
                   [&](const shx::ShapeCmd::Move& mv) {
                     finish();
                     pen += Point2{static_cast<double>(mv.dx), static_cast<double>(mv.dy)};
                   },
                   [&](const shx::ShapeCmd::End&) { ended = true; },
               },
               cmd.value);
    if (ended) break;
  }
  finish();
  return out;
}

Bounds2D Shape::bounds() const {
  const auto s = strokes();
  Bounds2D b = Bounds2D::empty();
  if (s) {
    for (const Stroke2& st : *s) for (const Point2& p : st) b.add(p);
  }
  if (b.is_empty()) return {insertion - Point2{size / 2, size / 2}, insertion + Point2{size / 2, size / 2}};
  return b;
}

void Shape::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                 bool highlighted) const {
  const core::paint::Rgba8 c = highlighted ? kHighlight : color;
  const auto s = strokes();
  if (s && !s->empty()) {
    for (const Stroke2& st : *s) {
      std::vector<kit::Vec2f> pts;
      for (const Point2& p : st) pts.push_back(to_screen(p));
      painter.polyline(pts, false, core::paint::Stroke{1.0f, c});
    }
    return;
  }
  const kit::Vec2f at = to_screen(insertion);
  painter.circle(at, 8.0f, core::paint::Rgba8::clear(), core::paint::Stroke{1.0f, c});
  painter.text({at.x, at.y + 12.0f}, core::paint::Anchor::TopCenter, name, core::paint::FontSpec{{}, 8.0f}, c);
}

bool Shape::hit_test(Point2 p, double t) const {
  const auto s = strokes();
  if (s && !s->empty()) {
    for (const Stroke2& st : *s) {
      for (std::size_t i = 0; i + 1 < st.size(); ++i) {
        if (distance_to_segment(p, st[i], st[i + 1]) <= t) return true;
      }
    }
    return false;
  }
  return insertion.distance(p) <= t + size / 2;
}

std::vector<SnapPoint> Shape::snap_points() const { return {{SnapPointKind::Insertion, insertion.x, insertion.y}}; }

bool Shape::move_grip(std::size_t index, Point2 to) {
  if (index != 0) return false;
  insertion = to;
  return true;
}

void Shape::translate(double dx, double dy) { insertion += Point2{dx, dy}; }
void Shape::rotate(Point2 base, double angle) {
  insertion = rotate_point(insertion, base, angle);
  rotation += angle * kDegreesPerRadian;
}
void Shape::scale(Point2 base, double factor) {
  insertion = scale_point(insertion, base, factor);
  size *= std::abs(factor);
}
void Shape::mirror(Point2 p1, Point2 p2) {
  insertion = mirror_point(insertion, p1, p2);
  rotation = -rotation;
}

bool Shape::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Shape::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
