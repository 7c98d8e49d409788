#include <tarsk/writer/dimension_geometry.hpp>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

namespace tarsk::writer::detail {

namespace {

EntityCommon drawn_common(const DimStyleContext& ctx, std::int16_t color) {
  EntityCommon c;
  c.layer = ctx.layer;
  c.color = dim_style_color(color);
  return c;
}

Line drawn_line(const DimStyleContext& ctx, std::int16_t color, const Point3D& a, const Point3D& b) {
  Line l;
  l.common = drawn_common(ctx, color);
  l.start = a;
  l.end = b;
  return l;
}

// Fixed notation with `digits` decimals.
std::string fixed(double value, int digits) {
  char buf[64];
  const int n = std::snprintf(buf, sizeof buf, "%.*f", digits, value);
  return n > 0 && n < static_cast<int>(sizeof buf) ? std::string(buf, static_cast<std::size_t>(n)) : std::string("0");
}

}  // namespace

Color dim_style_color(std::int16_t value) {
  if (value == 0) return color::ByBlock{};
  if (value >= 1 && value <= 255) return color::Index{static_cast<std::uint8_t>(value)};
  if (value >= -255 && value <= -1) return color::Index{static_cast<std::uint8_t>(-value)};
  return color::ByLayer{};
}

void dim_arrowhead(const DimStyleContext& ctx, DimensionGeometry& geometry, double x, double y, double z, double angle,
                   double size) {
  const double ux = std::cos(angle), uy = std::sin(angle);
  const double wx = std::sin(angle), wy = -std::cos(angle);
  const double bx = x - size * ux, by = y - size * uy;
  const double half = 0.3 * size;
  Solid s;
  s.common = drawn_common(ctx, ctx.style.dimclrd);
  s.corner1 = {x, y, z};
  s.corner2 = {bx + half * wx, by + half * wy, z};
  s.corner3 = {bx - half * wx, by - half * wy, z};
  s.corner4 = s.corner3;
  geometry.solids.push_back(std::move(s));
}

void dim_tick(const DimStyleContext& ctx, DimensionGeometry& geometry, double x, double y, double z, double angle,
              double size) {
  const double a = angle + std::numbers::pi / 4;
  const double rx = size / 2 * std::cos(a), ry = size / 2 * std::sin(a);
  geometry.lines.push_back(drawn_line(ctx, ctx.style.dimclrd, {x - rx, y - ry, z}, {x + rx, y + ry, z}));
}

std::string dim_measurement_text(const DimStyleContext& ctx, double measured, std::string_view text) {
  if (!text.empty() && text != "<>") return std::string(text);
  double x = measured * ctx.style.dimlfac;
  if (ctx.style.dimrnd > 0.0) x = std::round(x / ctx.style.dimrnd) * ctx.style.dimrnd;
  const std::string digits = fixed(x, 4);
  std::string_view trimmed = digits;
  while (!trimmed.empty() && trimmed.back() == '0') trimmed.remove_suffix(1);
  while (!trimmed.empty() && trimmed.back() == '.') trimmed.remove_suffix(1);
  // A tiny negative value rounds to "-0.0000", which trims to "-".
  if (trimmed.empty() || trimmed == "-") trimmed = "0";
  std::string number(trimmed);
  const std::string& post = ctx.style.dimpost;
  if (post.empty()) return number;
  if (post.find("<>") == std::string::npos) {
    number.append(post);
    return number;
  }
  std::string out;
  for (std::size_t i = 0; i < post.size();) {
    if (post.compare(i, 2, "<>") == 0) {
      out += number;
      i += 2;
    } else {
      out.push_back(post[i++]);
    }
  }
  return out;
}

Text dim_text_entity(const Point3D& position, double height, std::string content) {
  Text t;
  t.position = position;
  t.height = height;
  t.content = std::move(content);
  return t;
}

DimensionGeometry angular_dimension_geometry(const DimStyleContext& ctx, const Dimension& dim) {
  constexpr double two_pi = 2 * std::numbers::pi;
  const Point3D& v = dim.definition_point;
  const Point3D& e1 = dim.ext_line1_start;
  const Point3D& e2 = dim.ext_line2_start;
  const double a1 = std::atan2(e1.y - v.y, e1.x - v.x);
  const double a2 = std::atan2(e2.y - v.y, e2.x - v.x);
  double sweep = a2 - a1;
  if (sweep < 0) sweep += two_pi;

  DimensionGeometry g;
  std::string content = dim.text;
  if (content.empty() || content == "<>") {
    content = fixed(sweep * 57.29577951308232, 1);
    content.append("%%d");
  }
  const double radius = std::hypot(e1.x - v.x, e1.y - v.y);
  const double mid = a1 + sweep / 2;
  Text t = dim_text_entity({v.x + radius * std::cos(mid), v.y + radius * std::sin(mid), v.z},
                           ctx.style.dimtxt * ctx.style.dimscale, std::move(content));
  t.common.layer = ctx.layer;
  t.valign = TextVAlign::Middle;
  t.halign = TextHAlign::Center;
  t.common.color = dim_style_color(ctx.style.dimclrt);
  g.text = std::move(t);

  g.lines.push_back(drawn_line(ctx, ctx.style.dimclre, v, e1));
  g.lines.push_back(drawn_line(ctx, ctx.style.dimclre, v, e2));
  const double steps = std::ceil(sweep / two_pi * 48);
  std::size_t n = steps > 0 ? static_cast<std::size_t>(steps) : 0;
  if (n < 3) n = 2;
  const auto arc_point = [&](std::size_t j) {
    const double a = a1 + sweep * static_cast<double>(j) / static_cast<double>(n);
    return Point3D{v.x + radius * std::cos(a), v.y + radius * std::sin(a), v.z};
  };
  Point3D previous = arc_point(0);
  for (std::size_t j = 1; j <= n; ++j) {
    const Point3D next = arc_point(j);
    g.lines.push_back(drawn_line(ctx, ctx.style.dimclrd, previous, next));
    previous = next;
  }
  if (ctx.style.dimtsz <= 0.0) {
    const double size = ctx.style.dimasz * ctx.style.dimscale;
    const Point3D q0 = arc_point(0);
    const Point3D qn = arc_point(n);
    dim_arrowhead(ctx, g, q0.x, q0.y, v.z, a1 - std::numbers::pi / 2, size);
    dim_arrowhead(ctx, g, qn.x, qn.y, v.z, a1 + sweep + std::numbers::pi / 2, size);
  }
  return g;
}

}  // namespace tarsk::writer::detail
