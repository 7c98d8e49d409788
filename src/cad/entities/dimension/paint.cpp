// The light painter drawing of a dimension: its own stored sizes and fixed screen-space arrows.
// The full-quality form (style sizes, gaps, frames) comes from the world geometry.

#include <orvo/cad/entities/dimension.hpp>

#include <orvo/cad/entities/dimension/paint.hpp>
#include <orvo/cad/entities/geometry.hpp>
#include <orvo/core/document/dimension_text.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvo::cad::entities {

namespace {

namespace paint = core::paint;

// Text size in pixels: the screen height of `height` world units at p, at least `min_px`.
float text_px(const paint::ScreenMap& to_screen, Point2 p, double height, float min_px) {
  const float span = std::abs(to_screen(Point2{p.x, p.y + height}).y - to_screen(p).y);
  return std::max(min_px, span);
}

std::string shown_text(const Dimension& d) {
  return core::document::inspection_text(d, core::document::default_text(d));
}

void draw_graphics(const Dimension& d, paint::Painter& painter, const paint::ScreenMap& to_screen,
                   paint::Rgba8 color, paint::Stroke stroke) {
  for (const DimensionGraphic& g : d.graphics) {
    if (const auto* c = std::get_if<DimensionGraphicChain>(&g)) {
      for (std::size_t i = 1; i < c->points.size(); ++i) {
        painter.line(to_screen(c->points[i - 1]), to_screen(c->points[i]), stroke);
      }
    } else if (const auto* f = std::get_if<DimensionGraphicPolygon>(&g)) {
      if (f->points.size() < 3) continue;
      std::vector<kit::Vec2f> pts;
      pts.reserve(f->points.size());
      for (const Point2 p : f->points) pts.push_back(to_screen(p));
      const bool no_colour = color.r == 0 && color.g == 0 && color.b == 0 && color.a == 0;
      painter.path(pts, true, color, paint::Stroke{no_colour ? 0.0f : stroke.width, stroke.color});
    } else if (const auto* t = std::get_if<DimensionGraphicText>(&g)) {
      if (t->text.empty()) continue;
      const double h = t->height > 0.0 ? t->height : std::max(d.text_height, 2.5);
      const float size = text_px(to_screen, {t->x, t->y}, h, 6.0f);
      painter.text(to_screen(Point2{t->x, t->y}), paint::Anchor::BottomLeft, t->text,
                   paint::FontSpec{{}, size, static_cast<float>(-t->rotation)}, stroke.color);
    }
  }
}

}  // namespace

void paint_screen_arrow(paint::Painter& painter, const paint::ScreenMap& to_screen, Point2 tip, Point2 reference,
                        paint::Rgba8 color) {
  const kit::Vec2f t = to_screen(tip), r = to_screen(reference);
  const float dx = r.x - t.x, dy = r.y - t.y;
  const float l = std::hypot(dx, dy);
  if (l < 1.0f) return;
  const kit::Vec2f d{dx / l, dy / l}, n{-d.y, d.x};
  const std::array<kit::Vec2f, 3> tri{t, kit::Vec2f{t.x + 8.0f * d.x + 3.0f * n.x, t.y + 8.0f * d.y + 3.0f * n.y},
                                      kit::Vec2f{t.x + 8.0f * d.x - 3.0f * n.x, t.y + 8.0f * d.y - 3.0f * n.y}};
  painter.fill_polygon(tri, color);
}

void Dimension::paint_angular(paint::Painter& painter, const paint::ScreenMap& to_screen, paint::Stroke stroke) const {
  const Point2 c = third;
  const double t1 = std::atan2(ext1.y - c.y, ext1.x - c.x), t2 = std::atan2(ext2.y - c.y, ext2.x - c.x);
  const double r1 = c.distance(ext1), r2 = c.distance(ext2);
  const double r = std::max(c.distance(text_midpoint()), 0.7 * std::min(r1, r2));
  const double reach = ext_line_extension + r;
  if (r1 < r) painter.line(to_screen(ext1), to_screen(c + Point2{std::cos(t1), std::sin(t1)} * reach), stroke);
  if (r > r2) painter.line(to_screen(ext2), to_screen(c + Point2{std::cos(t2), std::sin(t2)} * reach), stroke);
  double sweep = t2 - t1;
  if (sweep > kPi) sweep -= kTwoPi;
  else if (sweep < -kPi) sweep += kTwoPi;
  std::array<Point2, 33> pts{};
  for (int j = 0; j <= 32; ++j) {
    const double a = t1 + sweep * j / 32.0;
    pts[static_cast<std::size_t>(j)] = c + Point2{std::cos(a), std::sin(a)} * r;
  }
  for (std::size_t j = 1; j < pts.size(); ++j) painter.line(to_screen(pts[j - 1]), to_screen(pts[j]), stroke);
  paint_screen_arrow(painter, to_screen, pts[0], pts[1], stroke.color);
  paint_screen_arrow(painter, to_screen, pts[32], pts[31], stroke.color);
}

void Dimension::draw(paint::Painter& painter, const paint::ScreenMap& to_screen, paint::Rgba8 color,
                     bool highlighted) const {
  const paint::Stroke stroke = paint::entity_stroke(color, highlighted);
  if (!graphics.empty()) {
    draw_graphics(*this, painter, to_screen, color, stroke);
    return;
  }
  const auto text_at = [&](Point2 p, paint::Anchor anchor) {
    const std::string text = shown_text(*this);
    painter.text(to_screen(p), anchor, text, paint::FontSpec{{}, text_px(to_screen, p, text_height, 10.0f)},
                 stroke.color);
  };
  switch (kind) {
    case DimensionKind::Rotated:
    case DimensionKind::Aligned: {
      const double th = kind == DimensionKind::Rotated ? rotation * kDegToRad : std::atan2(ext2.y - ext1.y, ext2.x - ext1.x);
      const Point2 n{-std::sin(th), std::cos(th)};
      std::array<Point2, 2> ends{};
      for (int i = 0; i < 2; ++i) {
        const Point2 o = i == 0 ? ext1 : ext2;
        const double delta = n.dot(dim_line_point - o);
        const double sigma = delta >= 0.0 ? 1.0 : -1.0;
        ends[static_cast<std::size_t>(i)] = o + n * delta;
        painter.line(to_screen(o + n * (sigma * ext_line_offset)),
                     to_screen(ends[static_cast<std::size_t>(i)] + n * (sigma * ext_line_extension)), stroke);
      }
      painter.line(to_screen(ends[0]), to_screen(ends[1]), stroke);
      paint_screen_arrow(painter, to_screen, ends[0], ends[1], stroke.color);
      paint_screen_arrow(painter, to_screen, ends[1], ends[0], stroke.color);
      const bool unset = text_position_x == 0.0 && text_position_y == 0.0;
      text_at(unset ? (ends[0] + ends[1]) * 0.5 : text_midpoint(), paint::Anchor::BottomCenter);
      break;
    }
    case DimensionKind::Diametric: {
      const Point2 p2 = third * 2.0 - dim_line_point;
      painter.line(to_screen(p2), to_screen(dim_line_point), stroke);
      paint_screen_arrow(painter, to_screen, dim_line_point, third, stroke.color);
      paint_screen_arrow(painter, to_screen, p2, third, stroke.color);
      text_at(text_midpoint(), paint::Anchor::Center);
      break;
    }
    case DimensionKind::Radial:
      painter.line(to_screen(third), to_screen(dim_line_point), stroke);
      paint_screen_arrow(painter, to_screen, dim_line_point, third, stroke.color);
      text_at(text_midpoint(), paint::Anchor::Center);
      break;
    case DimensionKind::Ordinate: {
      const Point2 corner = ordinate_x ? Point2{dim_line_point.x, ext1.y} : Point2{ext1.x, dim_line_point.y};
      painter.line(to_screen(dim_line_point), to_screen(corner), stroke);
      painter.line(to_screen(corner), to_screen(ext1), stroke);
      const bool unset = text_position_x == 0.0 && text_position_y == 0.0;
      text_at(unset ? ext1 : text_midpoint(), paint::Anchor::Center);
      break;
    }
    case DimensionKind::Angular:
    case DimensionKind::Angular3Point:
    case DimensionKind::ArcLength:
      paint_angular(painter, to_screen, stroke);
      text_at(text_midpoint(), paint::Anchor::Center);
      break;
  }
}

}  // namespace orvo::cad::entities
