#include <orvo/ui/viewport/paint/overlays.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

using core::paint::Rgba8;
using core::paint::Stroke;
using kit::Vec2;

namespace {

std::uint8_t scale_channel(std::uint8_t c, double k) {
  return static_cast<std::uint8_t>(std::min(255.0, std::trunc(c * k + 0.5)));
}

Rgba8 with_alpha(Rgba8 c, std::uint8_t a) { return {c.r, c.g, c.b, a}; }

}  // namespace

void draw_snap_glyph(Painter& painter, cad::entities::SnapPointKind kind, Vec2f p, float m, const ColourScheme& scheme) {
  using K = cad::entities::SnapPointKind;
  const float h = m / 2.0f;
  const Stroke s{1.5f, scheme.snap_colour(kind)};
  const Rgba8 clear = Rgba8::clear();
  const auto seg = [&](Vec2f a, Vec2f b) { painter.line(a, b, s); };
  switch (kind) {
    case K::Endpoint:
      painter.rect({{p.x - h, p.y - h}, {p.x + h, p.y + h}}, clear, s);
      return;
    case K::Midpoint: {
      const Vec2f tri[3] = {{p.x, p.y - h}, {p.x - h, p.y + h}, {p.x + h, p.y + h}};
      painter.path(tri, /*closed=*/true, clear, s);
      return;
    }
    case K::Center:
      painter.circle(p, h, clear, s);
      return;
    case K::GeometricCenter:
      painter.circle(p, h, clear, s);
      painter.circle(p, 0.28f * h, s.color, {0.0f, clear});
      return;
    case K::Quadrant: {
      const Vec2f d[4] = {{p.x, p.y - h}, {p.x + h, p.y}, {p.x, p.y + h}, {p.x - h, p.y}};
      painter.path(d, /*closed=*/true, clear, s);
      return;
    }
    case K::Intersection: {
      const float q = 0.6f * h;
      painter.circle(p, h, clear, s);
      seg({p.x - q, p.y - q}, {p.x + q, p.y + q});
      seg({p.x + q, p.y - q}, {p.x - q, p.y + q});
      return;
    }
    case K::Perpendicular:
      seg({p.x - h, p.y - h}, {p.x - h, p.y + h});
      seg({p.x - h, p.y + h}, {p.x + h, p.y + h});
      return;
    case K::Tangent:
      painter.circle(p, h / 2.0f, clear, s);
      seg({p.x - h, p.y}, {p.x + h, p.y});
      return;
    case K::Nearest: {
      const Vec2f g[4] = {{p.x - h, p.y - h}, {p.x + h, p.y - h}, {p.x - h, p.y + h}, {p.x + h, p.y + h}};
      painter.path(g, /*closed=*/true, clear, s);
      return;
    }
    case K::Node:
      seg({p.x - h, p.y - h}, {p.x + h, p.y + h});
      seg({p.x + h, p.y - h}, {p.x - h, p.y + h});
      return;
    case K::Insertion:
      seg({p.x, p.y - h}, {p.x, p.y + h});
      seg({p.x - h, p.y}, {p.x + h, p.y});
      return;
    case K::Extension:
      for (const float dx : {-m / 3.0f, 0.0f, m / 3.0f}) painter.circle({p.x + dx, p.y}, 1.35f, s.color, {0.0f, clear});
      return;
  }
}

void draw_marked_point(Painter& painter, Vec2f q, float m, const ColourScheme& scheme) {
  const Rgba8 c = scheme.snap_center;
  const Stroke s{1.0f, {scale_channel(c.r, 0.6), scale_channel(c.g, 0.6), scale_channel(c.b, 0.6), scale_channel(c.a, 0.6)}};
  const float d = 0.65f * m;
  painter.line({q.x - d, q.y}, {q.x + d, q.y}, s);
  painter.line({q.x, q.y - d}, {q.x, q.y + d}, s);
}

void draw_grips(Painter& painter, std::span<const GripMark> grips, float size, const ColourScheme& scheme) {
  const float h = size / 2.0f;
  for (const GripMark& g : grips) {
    Rgba8 fill = scheme.grip_cold;
    if (g.state == GripState::Hover) fill = scheme.grip_hover;
    if (g.state == GripState::Hot) fill = scheme.grip_hot;
    painter.rect({{g.at.x - h, g.at.y - h}, {g.at.x + h, g.at.y + h}}, fill, {1.0f, scheme.grip_outline});
  }
}

Vec2 line_preview_end(const LinePreviewInput& in) {
  const Vec2 l = in.points.back();
  const Vec2 d = in.cursor - l;
  if (in.locked_angle) {
    const double a = *in.locked_angle * std::numbers::pi / 180.0;
    const Vec2 u{std::cos(a), std::sin(a)};
    if (in.typed_length) return l + u * *in.typed_length;
    double t = d.x * u.x + d.y * u.y;
    if (std::abs(t) < 1.0) t = 1.0;
    return l + u * t;
  }
  if (in.typed_length) {
    const double len = std::hypot(d.x, d.y);
    if (len < 0.001) return l + Vec2{*in.typed_length, 0};
    return l + d * (*in.typed_length / len);
  }
  return in.cursor;
}

void draw_line_preview(Painter& painter, const LinePreviewInput& in, Projector project, const ColourScheme& scheme) {
  if (in.points.empty()) return;
  const Vec2 l = in.points.back();
  const Vec2 e = line_preview_end(in);
  const Vec2f sl = project(l), se = project(e);
  const Stroke preview{1.0f, scheme.preview};
  if (!in.arc_mode) {
    painter.line(sl, se, preview);
  } else {
    const Vec2 c = e - l;
    if (std::hypot(c.x, c.y) >= 1e-6) {
      const Vec2 q = (l + e) * 0.5 + Vec2{-c.y, c.x} * 0.2;
      Vec2f prev = sl;
      for (int i = 1; i <= 16; ++i) {
        const double t = i / 16.0;
        const Vec2 b = l * ((1 - t) * (1 - t)) + q * (2 * (1 - t) * t) + e * (t * t);
        const Vec2f next = project(b);
        painter.line(prev, next, {1.0f, scheme.guide});
        prev = next;
      }
    }
    painter.text({sl.x + 10.0f, sl.y - 15.0f}, core::paint::Anchor::MiddleLeft, "ARC", {"", 10.0f, 0.0f}, scheme.guide);
  }
  painter.circle(sl, 3.0f, scheme.preview, {0.0f, Rgba8::clear()});
  if (in.locked_angle) {
    const double a = *in.locked_angle * std::numbers::pi / 180.0;
    const Vec2f g = project(l + Vec2{std::cos(a), std::sin(a)} * (200.0 / std::max(in.zoom, 1e-12f)));
    const float dx = g.x - sl.x, dy = g.y - sl.y, len = std::hypot(dx, dy);
    if (len > 0.5f) {
      const Stroke dash{1.0f, with_alpha(scheme.guide, 150)};
      for (float s = 0.0f; s < len; s += 12.0f) {
        const float t0 = s / len, t1 = std::min(s + 8.0f, len) / len;
        painter.line({sl.x + dx * t0, sl.y + dy * t0}, {sl.x + dx * t1, sl.y + dy * t1}, dash);
      }
    }
  }
  if (in.typed_length && *in.typed_length > 0.0) {
    const double d = *in.typed_length;
    const Vec2f rx = project(l + Vec2{d, 0}), ry = project(l + Vec2{0, d});
    const float screen_r = std::max(std::hypot(rx.x - sl.x, rx.y - sl.y), std::hypot(ry.x - sl.x, ry.y - sl.y));
    const int n = static_cast<int>(std::floor(std::clamp(0.5f * screen_r, 32.0f, 96.0f)));
    std::vector<Vec2f> ring;
    ring.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
      const double a = 2.0 * std::numbers::pi * i / n;
      ring.push_back(project(l + Vec2{std::cos(a), std::sin(a)} * d));
    }
    painter.polyline(ring, /*closed=*/true, {1.0f, with_alpha(scheme.guide, 100)});
  }
}

}  // namespace orvo::ui::viewport::paint
