#include <orvo/cad/entities/text.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/text_metrics.hpp>
#include <orvo/cad/text_utils.hpp>

#include <kit/hash.hpp>
#include <kit/log.hpp>
#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::entities::text";
// Width per character and unit height when no font measures the text.
constexpr double kEstimatedAdvance = 0.85;
// Units per em over cap height when no proportional metrics are registered.
constexpr double kDefaultEmPerCap = 1.4;

}  // namespace

std::array<Point2, 4> frame_corners(const TextFrame& f) {
  const double c = std::cos(f.angle), s = std::sin(f.angle);
  const auto place = [&](double u, double v) { return Point2{f.origin.x + u * c - v * s, f.origin.y + u * s + v * c}; };
  return {place(f.min_x, f.min_y), place(f.max_x, f.min_y), place(f.max_x, f.max_y), place(f.min_x, f.max_y)};
}

Text::Text(EntityId id, std::string text, Point2 at, double text_height)
    : value(std::move(text)), insertion(at), height(text_height) {
  id_ = id;
}

bool Text::is_two_point() const {
  if (halign != TextHAlign::Aligned && halign != TextHAlign::Fit) return false;
  if (!alignment_point) return false;
  return std::abs(alignment_point->x - insertion.x) > 1e-9 || std::abs(alignment_point->y - insertion.y) > 1e-9;
}

Point2 Text::anchor() const {
  const bool justified = halign != TextHAlign::Left || valign != TextVAlign::Baseline;
  return (!no_alignment && justified && alignment_point) ? *alignment_point : insertion;
}

TextFrame Text::frame() const {
  const double h = height;
  const bool aligned_or_fit = halign == TextHAlign::Aligned || halign == TextHAlign::Fit;
  TextHAlign j = halign;
  TextVAlign v = valign;
  if (no_alignment && !aligned_or_fit) {
    j = TextHAlign::Left;
    v = TextVAlign::Baseline;
  }
  TextFrame f;
  double w = 0.0;
  if (is_two_point()) {
    const Point2 d = *alignment_point - insertion;
    w = d.length();
    f.angle = std::atan2(d.y, d.x);
    f.origin = insertion;
  } else {
    const std::string shown = cad::text_utils::display_text(value);
    const double n = static_cast<double>(std::max<std::size_t>(kit::utf8::code_point_count(shown), 1));
    w = width_factor * h * kEstimatedAdvance * (n + 0.5);
    f.origin = anchor();
    f.angle = rotation * kDegToRad;
  }
  double o = 0.0;
  switch (j) {
    case TextHAlign::Left:
    case TextHAlign::Aligned:
    case TextHAlign::Fit: o = 0.0; break;
    case TextHAlign::Center:
    case TextHAlign::Middle: o = -w / 2.0; break;
    case TextHAlign::Right: o = -w; break;
  }
  double r = 0.0;
  if (j == TextHAlign::Aligned || j == TextHAlign::Fit) {
    r = 0.0;
  } else if (j == TextHAlign::Middle) {
    r = -h / 3.0;  // Middle overrides the vertical alignment
  } else {
    switch (v) {
      case TextVAlign::Baseline: r = 0.0; break;
      case TextVAlign::Bottom: r = h / 3.0; break;
      case TextVAlign::Middle: r = -h / 2.0; break;
      case TextVAlign::Top: r = -h; break;
    }
  }
  const double m = h / 3.0;
  const double sx = (generation_flags & 2) ? -1.0 : 1.0;
  const double sy = (generation_flags & 4) ? -1.0 : 1.0;
  f.min_x = std::fmin(o * sx, (o + w) * sx);
  f.max_x = std::fmax(o * sx, (o + w) * sx);
  f.min_y = std::fmin((r - m) * sy, (r + h) * sy);
  f.max_y = std::fmax((r - m) * sy, (r + h) * sy);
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
  h.write_f64(height);
  h.write_f64(rotation);
  h.write_f64(width_factor);
  return h.finish();
}

void Text::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                bool highlighted) const {
  using core::paint::Anchor;
  const core::paint::Rgba8 c = highlighted ? core::paint::Rgba8{0, 150, 255, 255} : color;
  const Point2 at = anchor();
  const kit::Vec2f s = to_screen(at);
  const kit::Vec2f s2 = to_screen(Point2{at.x, at.y + height});
  const float screen_height = std::abs(s2.y - s.y);
  const double factor = text_metrics::em_per_cap(text_metrics::kProportionalFont).value_or(kDefaultEmPerCap);
  float size = static_cast<float>(screen_height * factor);
  if (!(size >= 0.5f)) return;
  size = std::max(size, 1.0f);
  enum class Col { Left, Center, Right };
  Col col = Col::Left;
  switch (halign) {
    case TextHAlign::Left: col = Col::Left; break;
    case TextHAlign::Center:
    case TextHAlign::Aligned:
    case TextHAlign::Middle:
    case TextHAlign::Fit: col = Col::Center; break;
    case TextHAlign::Right: col = Col::Right; break;
  }
  float y_adjustment = 0.0f;
  Anchor anchor_kind = Anchor::TopLeft;
  const auto pick = [&](Anchor left, Anchor center, Anchor right) {
    return col == Col::Left ? left : col == Col::Center ? center : right;
  };
  switch (valign) {
    case TextVAlign::Baseline:
    case TextVAlign::Bottom:
      y_adjustment = 0.6f * size;
      anchor_kind = pick(Anchor::TopLeft, Anchor::TopCenter, Anchor::TopRight);
      break;
    case TextVAlign::Middle: anchor_kind = pick(Anchor::MiddleLeft, Anchor::Center, Anchor::MiddleRight); break;
    case TextVAlign::Top: anchor_kind = pick(Anchor::TopLeft, Anchor::TopCenter, Anchor::TopRight); break;
  }
  KIT_LOG_DEBUG(kLogTarget, "TEXT: screen_height={}, font_size={}, y_adjustment={}, pos.y={}", kit::dbg(screen_height),
                kit::dbg(size), kit::dbg(y_adjustment), kit::dbg(insertion.y));
  painter.text(kit::Vec2f{s.x, s.y + y_adjustment}, anchor_kind, value, core::paint::FontSpec{{}, size}, c);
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
  // The rotation handle.
  out.push_back({SnapPointKind::Node, insertion.x + 3 * height * std::cos(a), insertion.y + 3 * height * std::sin(a)});
  return out;
}

bool Text::move_grip(std::size_t index, Point2 to) {
  const std::size_t rotation_handle = alignment_point ? 2 : 1;
  if (index == 0) {
    insertion = to;
    return true;
  }
  if (index == 1 && alignment_point) {
    alignment_point = to;
    return true;
  }
  if (index == rotation_handle) {
    rotation = std::atan2(to.y - insertion.y, to.x - insertion.x) / kDegToRad;
    return true;
  }
  return false;
}

void Text::translate(double dx, double dy) {
  insertion += Point2{dx, dy};
  if (alignment_point) *alignment_point += Point2{dx, dy};
}

void Text::rotate(Point2 base, double angle) {
  insertion = rotate_point(insertion, base, angle);
  if (alignment_point) alignment_point = rotate_point(*alignment_point, base, angle);
  rotation += angle / kDegToRad;
}

void Text::scale(Point2 base, double factor) {
  insertion = scale_point(insertion, base, factor);
  if (alignment_point) alignment_point = scale_point(*alignment_point, base, factor);
  height *= std::abs(factor);
}

void Text::mirror(Point2 p1, Point2 p2) {
  insertion = mirror_point(insertion, p1, p2);
  if (alignment_point) alignment_point = mirror_point(*alignment_point, p1, p2);
  rotation = -rotation;
}

bool Text::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }

bool Text::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
