// Move, copy, stretch, rotate, scale and mirror previews: the base point, a band to the cursor
// and ghosts of the selection drawn by the entities themselves through a mapping that applies
// the pending transformation first.
#include <orvo/ui/viewport/paint/previews.hpp>

#include <orvo/ui/viewport/paint/screen_entities.hpp>

#include <orvo/cad/entities/circle.hpp>
#include <orvo/core/document/document.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

namespace ent = cad::entities;
using core::paint::ScreenMap;
using core::paint::Stroke;
using input::ViewportMode;
using kit::Vec2;

namespace {

constexpr std::size_t kMaxGhosts = 200;

// A plane affine map x' = a x + b y + c, y' = d x + e y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
  Vec2 operator()(Vec2 p) const { return {a * p.x + b * p.y + c, d * p.x + e * p.y + f}; }
  ScreenMap matrix() const { return ScreenMap({a, b, 0, c, d, e, 0, f, 0, 0, 1, 0, 0, 0, 0, 1}); }
};

Affine transform_of(ViewportMode mode, Vec2 b, Vec2 c) {
  switch (mode) {
    case ViewportMode::RotateEntities: {
      const double t = std::atan2(c.y - b.y, c.x - b.x), cs = std::cos(t), sn = std::sin(t);
      return {cs, -sn, b.x - cs * b.x + sn * b.y, sn, cs, b.y - sn * b.x - cs * b.y};
    }
    case ViewportMode::ScaleEntities: {
      const double s = std::max(std::hypot(c.x - b.x, c.y - b.y), 0.001);
      return {s, 0, b.x - s * b.x, 0, s, b.y - s * b.y};
    }
    case ViewportMode::MirrorEntities: {
      const double dx = c.x - b.x, dy = c.y - b.y, l2 = dx * dx + dy * dy;
      if (l2 < 1e-10) return {};
      // Reflection across the line through b: 2 foot - p.
      const double ux = dx * dx / l2, uy = dy * dy / l2, uxy = dx * dy / l2;
      const double a = 2 * ux - 1, bb = 2 * uxy, e = 2 * uy - 1;
      return {a, bb, b.x - a * b.x - bb * b.y, bb, e, b.y - bb * b.x - e * b.y};
    }
    default:
      return {1, 0, c.x - b.x, 0, 1, c.y - b.y};
  }
}

void draw_ghosts(Painter& painter, const PreviewContext& ctx, Projector project, const Affine& t, Rgba8 ghost,
                 const core::document::Document& doc) {
  const ScreenMap view = screen_map_of(*ctx.view, ctx.pane_centre);
  const ScreenMap mapped = t.matrix().then(view);
  const auto moved = [&](Vec2 p) { return project(t(p)); };
  const Stroke stroke{ghost.a == 0 && ghost.r == 0 && ghost.g == 0 && ghost.b == 0 ? 0.0f : 1.0f, ghost};
  std::size_t walked = 0;
  for (const ent::EntityId id : ctx.selection) {
    if (walked++ == kMaxGhosts) break;
    const ent::Entity* e = doc.entity(id);
    if (!e) continue;
    if (const auto* circle = ent::entity_cast<ent::Circle>(*e)) {
      const Vec2 cc = circle->center;
      const double r = circle->radius;
      const Vec2f sc = moved(cc), sx = moved(cc + Vec2{r, 0}), sy = moved(cc + Vec2{0, r});
      const float k = std::max((sx.x - sc.x) * (sx.x - sc.x) + (sx.y - sc.y) * (sx.y - sc.y),
                               (sy.x - sc.x) * (sy.x - sc.x) + (sy.y - sc.y) * (sy.y - sc.y));
      const int n = static_cast<int>(std::floor(std::clamp(std::sqrt(k) / 2.0f, 32.0f, 96.0f)));
      std::vector<Vec2f> pts;
      pts.reserve(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        const double a = 2.0 * std::numbers::pi * i / n;
        pts.push_back(moved(cc + Vec2{r * std::cos(a), r * std::sin(a)}));
      }
      painter.polyline(pts, /*closed=*/true, stroke);
      continue;
    }
    e->draw(painter, mapped, ghost, false);
  }
}

}  // namespace

void draw_modify_preview(Painter& painter, const PreviewContext& ctx, Projector project, const ColourScheme& scheme,
                         const core::document::Document* doc) {
  if (!ctx.base_point || !ctx.view) return;
  const Vec2 b = *ctx.base_point, c = ctx.cursor;
  const Vec2f sb = project(b), cs = project(c);
  const Stroke stroke{1.0f, scheme.preview};
  marker(painter, sb, scheme.preview, 4.0f);
  const core::paint::FontSpec label{"", 12.0f, 0.0f};
  switch (ctx.mode) {
    case ViewportMode::StretchEntities:
      painter.line(sb, cs, stroke);
      return;
    case ViewportMode::RotateEntities: {
      painter.line(sb, cs, stroke);
      const double theta = std::atan2(c.y - b.y, c.x - b.x);
      const double r = 30.0 / std::max(static_cast<double>(ctx.view->zoom), 1e-12);
      Vec2f prev = project(b + Vec2{r, 0});
      for (int i = 1; i <= 24; ++i) {
        const double a = theta * i / 24.0;
        const Vec2f next = project(b + Vec2{r * std::cos(a), r * std::sin(a)});
        painter.line(prev, next, stroke);
        prev = next;
      }
      painter.text({cs.x + 15.0f, cs.y - 15.0f}, core::paint::Anchor::BottomLeft,
                   fmt::format("{:.1f}\u00b0", theta * 57.29577951308232), label, scheme.preview);
      break;
    }
    case ViewportMode::ScaleEntities: {
      painter.line(sb, cs, stroke);
      const double s = std::max(std::hypot(c.x - b.x, c.y - b.y), 0.001);
      painter.text({cs.x + 15.0f, cs.y - 15.0f}, core::paint::Anchor::BottomLeft, fmt::format("x{:.3f}", s), label,
                   scheme.preview);
      break;
    }
    case ViewportMode::MirrorEntities: {
      const float dx = cs.x - sb.x, dy = cs.y - sb.y, len = std::hypot(dx, dy);
      if (len < 1.0f) return;
      const Vec2f u{dx / len, dy / len};
      const auto dashes = static_cast<int>(std::ceil(len / 12.0f));
      for (int k = 0; k < dashes; ++k) {
        const float s0 = 12.0f * static_cast<float>(k), s1 = std::min(s0 + 8.0f, len);
        painter.line({sb.x + u.x * s0, sb.y + u.y * s0}, {sb.x + u.x * s1, sb.y + u.y * s1}, stroke);
      }
      const Stroke faint{0.5f, {scheme.preview.r, scheme.preview.g, scheme.preview.b, 60}};
      painter.line({sb.x - u.x * 50.0f, sb.y - u.y * 50.0f}, sb, faint);
      painter.line(cs, {cs.x + u.x * 50.0f, cs.y + u.y * 50.0f}, faint);
      break;
    }
    default:
      painter.line(sb, cs, stroke);
      break;
  }
  if (doc) draw_ghosts(painter, ctx, project, transform_of(ctx.mode, b, c), scheme.ghost, *doc);
}

}  // namespace orvo::ui::viewport::paint
