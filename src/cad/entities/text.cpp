#include <orvo/cad/entities/text.hpp>

#include <kit/hash.hpp>
#include <kit/text/utf8.hpp>

#include <array>
#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr double kDegToRad = 0.017453292519943295;
// Width per character and unit height when no font measures the text.
constexpr double kEstimatedAdvance = 0.6;

Point2 rotate_about(Point2 p, Point2 base, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  const Point2 d = p - base;
  return {base.x + d.x * c - d.y * s, base.y + d.x * s + d.y * c};
}

Point2 reflect(Point2 p, Point2 a, Point2 b) {
  const Point2 d = b - a;
  const double len2 = d.length_squared();
  if (len2 < 1e-300) return p;
  const double t = (p - a).dot(d) / len2;
  const Point2 foot = a + d * t;
  return foot * 2.0 - p;
}

std::array<Point2, 4> frame_corners(const TextFrame& f) {
  const double c = std::cos(f.angle), s = std::sin(f.angle);
  const auto place = [&](double u, double v) { return Point2{f.origin.x + u * c - v * s, f.origin.y + u * s + v * c}; };
  return {place(f.min_x, f.min_y), place(f.max_x, f.min_y), place(f.max_x, f.max_y), place(f.min_x, f.max_y)};
}

}  // namespace

Text::Text(EntityId id, std::string text, Point2 at, double text_height)
    : value(std::move(text)), insertion(at), height(text_height) {
  id_ = id;
}

bool Text::is_two_point() const {
  if (halign != TextHAlign::Aligned && halign != TextHAlign::Fit) return false;
  if (!alignment_point) return false;
  return std::abs(alignment_point->x - insertion.x) > 1e-9 || std::abs(alignment_point->y - insertion.y) > 1e-9;
}

TextFrame Text::frame() const {
  const double chars = static_cast<double>(std::max<std::size_t>(kit::utf8::code_point_count(value), 1));
  double w = height * width_factor * kEstimatedAdvance * chars;
  TextFrame f;
  f.origin = insertion;
  f.angle = rotation * kDegToRad;
  if (is_two_point()) {
    const Point2 d = *alignment_point - insertion;
    w = d.length();
    f.angle = std::atan2(d.y, d.x);
  } else if (!no_alignment && alignment_point && (halign != TextHAlign::Left || valign != TextVAlign::Baseline)) {
    f.origin = *alignment_point;
  }
  double x0 = 0.0, y0 = 0.0;
  if (!no_alignment) {
    switch (halign) {
      case TextHAlign::Center:
      case TextHAlign::Middle: x0 = -w / 2; break;
      case TextHAlign::Right: x0 = -w; break;
      case TextHAlign::Left:
      case TextHAlign::Aligned:
      case TextHAlign::Fit: break;
    }
    if (halign == TextHAlign::Middle) {
      y0 = -height / 2;
    } else if (halign != TextHAlign::Aligned && halign != TextHAlign::Fit) {
      switch (valign) {
        case TextVAlign::Baseline: break;
        case TextVAlign::Bottom: y0 = height / 3; break;
        case TextVAlign::Middle: y0 = -height / 2; break;
        case TextVAlign::Top: y0 = -height; break;
      }
    }
  }
  f.min_x = x0;
  f.max_x = x0 + w;
  f.min_y = y0 - height / 3;
  f.max_y = y0 + height;
  return f;
}

Bounds2D Text::bounds() const {
  Bounds2D b = Bounds2D::empty();
  for (const Point2& p : frame_corners(frame())) b.add(p);
  return b;
}

std::uint64_t Text::cache_key() const {
  kit::SipHasher13 h(0, 0);
  h.write_str(value);
  h.write_str(style);
  h.write_f64(insertion.x);
  h.write_f64(insertion.y);
  h.write_f64(height);
  h.write_f64(rotation);
  h.write_f64(width_factor);
  h.write_u8(static_cast<std::uint8_t>(halign));
  h.write_u8(static_cast<std::uint8_t>(valign));
  return h.finish();
}

void Text::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                bool highlighted) const {
  const auto corners = frame_corners(frame());
  std::array<kit::Vec2f, 4> screen{};
  for (std::size_t i = 0; i < 4; ++i) screen[i] = to_screen(corners[i]);
  if (highlighted) painter.polyline(screen, /*closed=*/true, core::paint::entity_stroke(color, true));
  const kit::Vec2f a = to_screen(insertion);
  const kit::Vec2f b = to_screen(insertion + Point2{0.0, height});
  const float size = std::hypot(b.x - a.x, b.y - a.y);
  painter.text(a, core::paint::Anchor::BottomLeft, value, core::paint::FontSpec{{}, size}, color);
}

bool Text::hit_test(Point2 p, double tolerance) const {
  const TextFrame f = frame();
  const Point2 d = p - f.origin;
  const double c = std::cos(f.angle), s = std::sin(f.angle);
  const double u = d.x * c + d.y * s, v = -d.x * s + d.y * c;
  return u >= f.min_x - tolerance && u <= f.max_x + tolerance && v >= f.min_y - tolerance && v <= f.max_y + tolerance;
}

std::vector<SnapPoint> Text::snap_points() const {
  std::vector<SnapPoint> out{{SnapPointKind::Insertion, insertion.x, insertion.y}};
  if (alignment_point) out.push_back({SnapPointKind::Endpoint, alignment_point->x, alignment_point->y});
  const double a = rotation * kDegToRad;
  out.push_back({SnapPointKind::Node, insertion.x + 3 * height * std::cos(a), insertion.y + 3 * height * std::sin(a)});
  return out;
}

bool Text::move_grip(std::size_t index, Point2 to) {
  if (index == 0) {
    translate(to.x - insertion.x, to.y - insertion.y);
    return true;
  }
  if (index == 1 && alignment_point) {
    alignment_point = to;
    return true;
  }
  return false;
}

void Text::translate(double dx, double dy) {
  insertion += Point2{dx, dy};
  if (alignment_point) *alignment_point += Point2{dx, dy};
}

void Text::rotate(Point2 base, double angle) {
  insertion = rotate_about(insertion, base, angle);
  if (alignment_point) alignment_point = rotate_about(*alignment_point, base, angle);
  rotation += angle / kDegToRad;
}

void Text::scale(Point2 base, double factor) {
  insertion = base + (insertion - base) * factor;
  if (alignment_point) alignment_point = base + (*alignment_point - base) * factor;
  height *= std::abs(factor);
}

void Text::mirror(Point2 p1, Point2 p2) {
  insertion = reflect(insertion, p1, p2);
  if (alignment_point) alignment_point = reflect(*alignment_point, p1, p2);
}

bool Text::crosses_window(Point2 min, Point2 max) const {
  const Bounds2D b = bounds();
  return !(b.max.x < min.x || b.min.x > max.x || b.max.y < min.y || b.min.y > max.y);
}

bool Text::inside_window(Point2 min, Point2 max) const {
  const Bounds2D b = bounds();
  return b.min.x >= min.x && b.max.x <= max.x && b.min.y >= min.y && b.max.y <= max.y;
}

}  // namespace orvo::cad::entities
