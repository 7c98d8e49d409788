#include <orvo/cad/entities/dimension.hpp>

#include <orvo/cad/entities/dimension/geometry.hpp>
#include <orvo/cad/entities/geometry.hpp>
#include <orvo/core/document/dimension_text.hpp>

#include <kit/hash.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr double kTiny = 1e-9;
constexpr double kRadToDeg = 180.0 / kPi;

double len(Point2 v) { return std::hypot(v.x, v.y); }
Point2 unit(Point2 v) {
  const double l = len(v);
  return l > 0.0 ? v * (1.0 / l) : Point2{0.0, 0.0};
}
Point2 perp(Point2 u) { return {-u.y, u.x}; }

// Angle in degrees taken modulo 180 into [0, 180).
double half_turn(double deg) {
  double r = std::fmod(deg, 180.0);
  if (r < 0.0) r += 180.0;
  return r >= 180.0 ? r - 180.0 : r;
}

// Every digit the value needs, in plain (not scientific) notation.
std::string plain_decimal(double v) {
  char buf[400];
  const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return res.ec == std::errc{} ? std::string(buf, res.ptr) : std::string();
}

// Both corners of a text item's box: its position and the far corner m*h'*0.7 along, h' up.
std::pair<Point2, Point2> graphic_text_box(const DimensionGraphicText& t) {
  const double h = std::max(t.height, 2.5);
  const double m = static_cast<double>(kit::utf8::code_point_count(t.text));
  return {{t.x, t.y}, {t.x + m * h * 0.7, t.y + h}};
}

}  // namespace

Dimension::Dimension(EntityId id, DimensionKind dimension_kind) : kind(dimension_kind) { id_ = id; }

Dimension Dimension::new_linear_auto(EntityId id, Point2 line_point, Point2 p1, Point2 p2) {
  Dimension d(id, DimensionKind::Rotated);
  d.dim_line_point = line_point;
  d.ext1 = p1;
  d.ext2 = p2;
  d.style_name = "STANDARD";
  const double min_x = std::min(p1.x, p2.x), max_x = std::max(p1.x, p2.x);
  const double min_y = std::min(p1.y, p2.y), max_y = std::max(p1.y, p2.y);
  const double out_x = std::max({line_point.x - max_x, min_x - line_point.x, 0.0});
  const double out_y = std::max({line_point.y - max_y, min_y - line_point.y, 0.0});
  bool vertical = false;
  if (out_x > kTiny || out_y > kTiny) vertical = out_x >= out_y;
  else vertical = (max_y - min_y) >= (max_x - min_x);
  d.rotation = vertical ? 90.0 : 0.0;
  return d;
}

bool Dimension::text_is_automatic() const {
  return std::abs(text_position_x) < kTiny && std::abs(text_position_y) < kTiny;
}

std::optional<std::pair<double, double>> Dimension::text_half_extents() const {
  if (!text_box_valid) return std::nullopt;
  return std::pair{text_half_width, text_half_height};
}

bool Dimension::has_center() const {
  return kind == DimensionKind::Angular || kind == DimensionKind::Diametric || kind == DimensionKind::Radial ||
         kind == DimensionKind::Angular3Point || kind == DimensionKind::ArcLength;
}

Point2 Dimension::text_grip_point() const {
  if (!text_is_automatic()) return text_midpoint();
  switch (kind) {
    case DimensionKind::Diametric:
    case DimensionKind::Radial: return (third + dim_line_point) * 0.5;
    case DimensionKind::Rotated:
    case DimensionKind::Aligned: {
      const auto line = core::document::line_points(*this);
      return (line.start + line.end) * 0.5;
    }
    default: return (ext1 + ext2) * 0.5;
  }
}

bool Dimension::text_box_contains(Point2 p, Point2 centre) const {
  double hw = 0.0, hh = 0.0;
  if (const auto known = text_half_extents()) {
    std::tie(hw, hh) = *known;
  } else {
    std::string text = user_text;
    if (text.empty() || text.find("<>") != std::string::npos) {
      text = plain_decimal(std::abs(core::document::measurement(*this)));
    }
    if (text.empty()) return false;
    const double h = text_height > 0.0 ? text_height : 2.5;
    const double n = static_cast<double>(std::max<std::size_t>(kit::utf8::code_point_count(text), 1));
    hw = n * h * 0.55 / 2.0;
    hh = 0.6 * h;
  }
  const double th = text_rotation * kDegToRad;
  const double c = std::cos(th), s = std::sin(th);
  const Point2 v = p - centre;
  return std::abs(v.x * c + v.y * s) <= hw && std::abs(v.y * c - v.x * s) <= hh;
}

void Dimension::apply_style(const core::document::DimensionStyle& style) {
  style_name = style.name;
  text_height = style.text.text_height;
  arrow_size = style.arrows.arrow_size;
  ext_line_extension = style.lines.ext_beyond_dim;
  ext_line_offset = style.lines.ext_origin_offset;
  suppress_ext1 = style.lines.suppress_ext_line1;
  suppress_ext2 = style.lines.suppress_ext_line2;
  const auto& units = style.primary_units;
  if (user_text.empty() && (!units.prefix.empty() || !units.suffix.empty())) {
    user_text = units.prefix + "<>" + units.suffix;
  }
}

bool Dimension::hit_test_with_style(Point2 p, double tol, const core::document::DimensionStyle* style) const {
  if (!graphics.empty()) {
    for (const DimensionGraphic& g : graphics) {
      if (const auto* t = std::get_if<DimensionGraphicText>(&g)) {
        const auto [lo, hi] = graphic_text_box(*t);
        if (p.x >= lo.x - tol && p.x <= hi.x + tol && p.y >= lo.y - tol && p.y <= hi.y + tol) return true;
        continue;
      }
      const std::vector<Point2>& pts = std::holds_alternative<DimensionGraphicChain>(g)
                                           ? std::get<DimensionGraphicChain>(g).points
                                           : std::get<DimensionGraphicPolygon>(g).points;
      for (std::size_t i = 1; i < pts.size(); ++i) {
        if (segment_hit_square(p, pts[i - 1], pts[i], tol)) return true;
      }
    }
    return false;
  }
  switch (kind) {
    case DimensionKind::Rotated:
    case DimensionKind::Aligned: {
      const auto line = core::document::line_points(*this);
      const Point2 d1 = line.start, d2 = line.end;
      const double l = std::max(len(d2 - d1), kTiny);
      const Point2 u = (d2 - d1) * (1.0 / l);
      const double e = 1.5 * std::max(arrow_size, 1.0);
      if (segment_hit_square(p, ext1, d1, tol) || segment_hit_square(p, ext2, d2, tol) ||
          segment_hit_square(p, d1 - u * e, d2 + u * e, tol)) {
        return true;
      }
      const bool centred_default = std::abs(text_position_x) < 1e-6 && std::abs(text_position_y) < 1e-6;
      if (text_box_contains(p, centred_default ? (d1 + d2) * 0.5 : text_midpoint())) return true;
      break;
    }
    case DimensionKind::Ordinate: {
      const Point2 corner = ordinate_x ? Point2{dim_line_point.x, ext1.y} : Point2{ext1.x, dim_line_point.y};
      Point2 l = unit(ext1 - corner);
      if (len(l) == 0.0) l = unit(corner - dim_line_point);
      if (len(l) == 0.0) l = ordinate_x ? Point2{0.0, 1.0} : Point2{1.0, 0.0};
      double m = ext_line_offset;
      if (style) m = style->text.gap * (style->fit.overall_scale > 1e-6 ? style->fit.overall_scale : 1.0);
      const auto [w, hh] = dimension_text_size(*this, style);
      const double a = std::abs(text_rotation) > kTiny ? text_rotation * kDegToRad : std::atan2(l.y, l.x);
      const Point2 q = ext1 + l * (m + w);
      const Point2 v = p - q;
      const double c = std::cos(a), s = std::sin(a);
      if (w > 0.0 && hh > 0.0 && std::abs(v.x * c + v.y * s) <= w && std::abs(v.y * c - v.x * s) <= hh) return true;
      break;
    }
    default:
      if (!text_is_automatic() && text_box_contains(p, text_midpoint())) return true;
      break;
  }
  for (const DimSegment& s : compute_dimension_geometry(*this, style, true)) {
    if (segment_hit_square(p, s.a, s.b, tol)) return true;
  }
  if (style) {
    for (const ArrowTriangle& t : dimension_arrowheads(*this, *style)) {
      const auto cross = [&](Point2 a, Point2 b) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
      const double c1 = cross(t.tip, t.base1), c2 = cross(t.base1, t.base2), c3 = cross(t.base2, t.tip);
      if ((c1 >= 0 && c2 >= 0 && c3 >= 0) || (c1 <= 0 && c2 <= 0 && c3 <= 0)) return true;
    }
  }
  return false;
}

Bounds2D Dimension::bounds() const {
  std::vector<Point2> pts{dim_line_point, ext1, ext2};
  const bool automatic = text_is_automatic();
  if (!automatic) pts.push_back(text_midpoint());
  if (has_center()) pts.push_back(third);
  // A text of blanks only (" ") suppresses the dimension text: it has no box to take room.
  const bool suppressed = !user_text.empty() && kit::utf8::trim(user_text).empty();
  if (!automatic && !suppressed) {
    const double n = static_cast<double>(std::max<std::size_t>(
        text_char_count ? *text_char_count : kit::utf8::code_point_count(core::document::default_text(*this)), 1));
    const double h = text_height > kTiny ? text_height : 2.5;
    const double a = (std::abs(text_rotation) > kTiny ? text_rotation : rotation) * kDegToRad;
    const Point2 d{std::cos(a), std::sin(a)};
    const Point2 along = d * (n * h * 0.7 / 2.0), up = perp(d) * h;
    const Point2 t = text_midpoint();
    for (const Point2 c : {t + along + up, t + along - up, t - along + up, t - along - up}) pts.push_back(c);
  }
  for (const DimensionGraphic& g : graphics) {
    if (const auto* t = std::get_if<DimensionGraphicText>(&g)) {
      const auto [lo, hi] = graphic_text_box(*t);
      pts.push_back(lo);
      pts.push_back(hi);
    } else if (const auto* c = std::get_if<DimensionGraphicChain>(&g)) {
      pts.insert(pts.end(), c->points.begin(), c->points.end());
    } else if (const auto* f = std::get_if<DimensionGraphicPolygon>(&g)) {
      pts.insert(pts.end(), f->points.begin(), f->points.end());
    }
  }
  return bounds_of_or_zero(pts);
}

std::string_view Dimension::type_name() const {
  switch (kind) {
    case DimensionKind::Rotated: return "Linear Dimension";
    case DimensionKind::Aligned: return "Aligned Dimension";
    case DimensionKind::Angular: return "Angular Dimension";
    case DimensionKind::Diametric: return "Diametric Dimension";
    case DimensionKind::Radial: return "Radial Dimension";
    case DimensionKind::Angular3Point: return "Angular 3-Point Dimension";
    case DimensionKind::Ordinate: return "Ordinate Dimension";
    case DimensionKind::ArcLength: return "Arc Length Dimension";
  }
  return "Linear Dimension";
}

std::uint64_t Dimension::cache_key() const {
  kit::SipHasher13 h(0, 0);
  h.write_str(user_text);
  h.write_str(style_name);
  h.write_f64(rotation);
  for (const auto& [a, b] : breaks) {
    for (const double v : {a.x, a.y, b.x, b.y}) h.write_f64(v);
  }
  return h.finish();
}

std::vector<SnapPoint> Dimension::snap_points() const {
  const Point2 t = text_grip_point();
  std::vector<SnapPoint> out{{SnapPointKind::Endpoint, ext1.x, ext1.y},
                             {SnapPointKind::Endpoint, ext2.x, ext2.y},
                             {SnapPointKind::Midpoint, t.x, t.y},
                             {SnapPointKind::Node, dim_line_point.x, dim_line_point.y}};
  if (has_center()) out.push_back({SnapPointKind::Center, third.x, third.y});
  return out;
}

std::vector<SnapPoint> Dimension::grip_points() const {
  const Point2 t = text_grip_point();
  const SnapPoint text{SnapPointKind::Midpoint, t.x, t.y};
  const auto at = [](SnapPointKind k, Point2 p) { return SnapPoint{k, p.x, p.y}; };
  switch (kind) {
    case DimensionKind::Rotated:
    case DimensionKind::Aligned: {
      const auto line = core::document::line_points(*this);
      return {at(SnapPointKind::Endpoint, ext1), at(SnapPointKind::Endpoint, ext2), text,
              at(SnapPointKind::Node, line.start), at(SnapPointKind::Node, line.end)};
    }
    case DimensionKind::Angular:
    case DimensionKind::Angular3Point:
      return {at(SnapPointKind::Node, ext1), at(SnapPointKind::Node, ext2), at(SnapPointKind::Center, third), text};
    case DimensionKind::Diametric: return {at(SnapPointKind::Node, dim_line_point), at(SnapPointKind::Node, ext1), text};
    case DimensionKind::Radial:
      if (jogged) return snap_points();
      return {at(SnapPointKind::Center, third), at(SnapPointKind::Node, dim_line_point), text};
    case DimensionKind::Ordinate: return {at(SnapPointKind::Node, dim_line_point), at(SnapPointKind::Endpoint, ext1), text};
    case DimensionKind::ArcLength: return {at(SnapPointKind::Node, ext1), at(SnapPointKind::Node, ext2), text};
  }
  return {};
}

bool Dimension::move_grip(std::size_t index, Point2 to) {
  bool measured = false;  // the move changes what is measured
  const auto text_grip = [&] {
    set_text_midpoint(to);
    text_moved = true;
  };
  bool done = true;
  switch (kind) {
    case DimensionKind::Rotated:
    case DimensionKind::Aligned: {
      const auto line = core::document::line_points(*this);
      const Point2 d1 = line.start, d2 = line.end;
      if (kind == DimensionKind::Rotated && len(d2 - d1) > kTiny) {
        const double dir = half_turn(std::atan2(d2.y - d1.y, d2.x - d1.x) * kRadToDeg);
        const double diff = std::abs(dir - half_turn(rotation));
        if (std::min(diff, 180.0 - diff) > 0.5) rotation = dir;
      }
      const Point2 l = len(d2 - d1) <= kTiny ? Point2{0.0, 1.0} : perp(unit(d2 - d1));
      switch (index) {
        case 0:
        case 1:
          (index == 0 ? ext1 : ext2) = to;
          measured = true;
          if (!text_moved) set_text_midpoint({0.0, 0.0});
          break;
        case 2: {
          const Point2 t = text_is_automatic() ? (d1 + d2) * 0.5 : text_midpoint();
          dim_line_point += l * l.dot(to - t);
          text_grip();
          break;
        }
        case 3:
        case 4: {
          const Point2 r = l * l.dot(to - (index == 3 ? d1 : d2));
          dim_line_point += r;
          if (!text_is_automatic()) set_text_midpoint(text_midpoint() + r);
          break;
        }
        default: done = false;
      }
      break;
    }
    case DimensionKind::Angular:
    case DimensionKind::Angular3Point:
      switch (index) {
        case 0: ext1 = to; measured = true; break;
        case 1: ext2 = to; measured = true; break;
        case 2: third = to; measured = true; break;
        case 3: text_grip(); break;
        default: done = false;
      }
      break;
    case DimensionKind::Diametric:
      switch (index) {
        case 0:
        case 1:
          (index == 0 ? dim_line_point : ext1) = to;
          measured = true;
          third = (dim_line_point + ext1) * 0.5;
          break;
        case 2: text_grip(); break;
        default: done = false;
      }
      break;
    case DimensionKind::Radial:
      if (jogged) {
        switch (index) {
          case 0: ext1 = to; measured = true; break;
          case 1: ext2 = to; measured = true; break;
          case 2: text_grip(); break;
          case 3: dim_line_point = to; measured = true; break;
          case 4: third = to; measured = true; break;
          default: done = false;
        }
        break;
      }
      switch (index) {
        case 0: third = to; ext1 = to; measured = true; break;
        case 1: dim_line_point = to; measured = true; break;
        case 2: text_grip(); break;
        default: done = false;
      }
      break;
    case DimensionKind::Ordinate:
      switch (index) {
        case 0: dim_line_point = to; measured = true; break;
        case 1:
        case 2:
          ext1 = to;
          set_text_midpoint(to);
          break;
        default: done = false;
      }
      break;
    case DimensionKind::ArcLength:
      switch (index) {
        case 0: ext1 = to; measured = true; break;
        case 1: ext2 = to; measured = true; break;
        case 2: text_grip(); break;
        default: done = false;
      }
      break;
  }
  if (!done) return false;
  block_name.clear();
  text_box_valid = false;
  if (measured) stored_measurement.reset();
  return true;
}

void Dimension::translate(double dx, double dy) {
  for_each_point([&](Point2& p) { p += Point2{dx, dy}; });
  if (!text_is_automatic()) set_text_midpoint(text_midpoint() + Point2{dx, dy});
}

void Dimension::rotate(Point2 base, double angle) {
  for_each_point([&](Point2& p) { p = rotate_point(p, base, angle); });
  if (!text_is_automatic()) set_text_midpoint(rotate_point(text_midpoint(), base, angle));
  text_rotation += angle * kRadToDeg;
  rotation += angle * kRadToDeg;
}

void Dimension::scale(Point2 base, double factor) {
  for_each_point([&](Point2& p) { p = scale_point(p, base, factor); });
  if (!text_is_automatic()) set_text_midpoint(scale_point(text_midpoint(), base, factor));
  const double k = std::abs(factor);
  leader_length *= k;
  text_height *= k;
  arrow_size *= k;
  ext_line_extension *= k;
  ext_line_offset *= k;
}

void Dimension::mirror(Point2 p1, Point2 p2) {
  if ((p2 - p1).length_squared() >= kMirrorLineTolerance) {
    for_each_point([&](Point2& p) { p = mirror_point(p, p1, p2); });
    if (!text_is_automatic()) set_text_midpoint(mirror_point(text_midpoint(), p1, p2));
  }
  text_rotation = -text_rotation;
  rotation = -rotation;
}

bool Dimension::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }

bool Dimension::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
