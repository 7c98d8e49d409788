#include <orvo/ui/viewport/paint/ucs_icon.hpp>

#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::viewport::paint {

using core::paint::Anchor;
using core::paint::RectF;
using core::paint::Rgba8;
using core::paint::Stroke;
using kit::Vec2f;

namespace {

struct AxisColours {
  Rgba8 x, y, z, base;
};
constexpr AxisColours kWorld{{228, 72, 66, 255}, {100, 195, 85, 255}, {75, 135, 235, 255}, {225, 228, 232, 255}};
constexpr AxisColours kUser{{240, 130, 70, 255}, {80, 210, 140, 255}, {75, 135, 235, 255}, {255, 200, 100, 255}};
constexpr Rgba8 kFallbackDot{120, 120, 120, 255};
constexpr Rgba8 kUcsLabel{255, 200, 100, 255};

bool inside(RectF r, Vec2f p) { return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y; }

bool differs(const kit::Vec3& a, const kit::Vec3& b) {
  return std::abs(a.x - b.x) >= 1e-10 || std::abs(a.y - b.y) >= 1e-10 || std::abs(a.z - b.z) >= 1e-10;
}

bool is_user_ucs(const std::optional<GridUcs>& ucs) {
  const GridUcs world;
  return ucs && (differs(ucs->origin, world.origin) || differs(ucs->x_axis, world.x_axis) ||
                 differs(ucs->y_axis, world.y_axis));
}

Rgba8 lighter(Rgba8 c) {
  const auto ch = [](std::uint8_t v) { return static_cast<std::uint8_t>(std::min(255.0f, v * 1.1f + 0.5f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Vec2f at(Vec2f p, float dx, float dy) { return {p.x + dx, p.y + dy}; }

}  // namespace

void draw_axis_arrow(core::paint::Painter& painter, Vec2f origin, Vec2f dir, float length, float head, float width,
                     Rgba8 colour, std::string_view label) {
  const Vec2f tip = at(origin, length * dir.x, length * dir.y);
  const Vec2f shaft_end = at(tip, -0.9f * head * dir.x, -0.9f * head * dir.y);
  painter.line(origin, shaft_end, Stroke{width + 2.0f, Rgba8{0, 0, 0, 90}});
  painter.line(origin, shaft_end, Stroke{width, colour});
  const Vec2f base = at(tip, -head * dir.x, -head * dir.y);
  const Vec2f side{0.38f * head * -dir.y, 0.38f * head * dir.x};
  const Vec2f triangle[3] = {tip, at(base, side.x, side.y), at(base, -side.x, -side.y)};
  painter.fill_polygon(triangle, colour);
  const Vec2f c = at(tip, (head + 7.0f) * dir.x, (head + 7.0f) * dir.y);
  painter.rect({at(c, -7, -7), at(c, 7, 7)}, Rgba8{0, 0, 0, 120}, Stroke{0.0f, Rgba8::clear()});
  painter.text(c, Anchor::Center, label, {"", 11.0f, 0.0f}, lighter(colour));
}

void draw_ucs_icon(core::paint::Painter& painter, const core::document::ViewState& view, RectF pane,
                   const std::optional<GridUcs>& ucs, bool paper_layout, const UcsIconSettings& settings) {
  const float s = settings.size;
  const float head = std::min(20.0f, std::max(5.0f, 0.18f * s));
  const float w = settings.line_width;
  const Vec2f corner{pane.min.x + 60.0f, pane.max.y - 60.0f};
  Vec2f p = corner;
  if (settings.at_origin) {
    const kit::Vec3 o = ucs ? ucs->origin : kit::Vec3{0, 0, 0};
    const Vec2f centre{(pane.min.x + pane.max.x) * 0.5f, (pane.min.y + pane.max.y) * 0.5f};
    const Vec2f q = world_to_screen_f32(view, static_cast<float>(o.x), static_cast<float>(o.y), centre);
    if (inside(pane, q)) p = q;
  }
  if (paper_layout) {
    const float k = s / 50.0f;
    const Rgba8 c = settings.custom_colour ? settings.layout_colour : Rgba8{17, 72, 241, 255};
    const Stroke stroke{w, c};
    painter.line(p, at(p, 0, -87 * k), stroke);
    painter.line(p, at(p, 51 * k, 0), stroke);
    painter.line(at(p, 0, -87 * k), at(p, 51 * k, 0), stroke);
    const Vec2f box[4] = {at(p, 2 * k, -2 * k), at(p, 10 * k, -2 * k), at(p, 10 * k, -10 * k), at(p, 2 * k, -10 * k)};
    painter.polyline(box, true, stroke);
    painter.text(at(p, 8.5f * k, -54.5f * k), Anchor::Center, "Y", {"", 13.0f * k, 0.0f}, c);
    painter.text(at(p, 34.5f * k, -8.0f * k), Anchor::Center, "X", {"", 13.0f * k, 0.0f}, c);
    return;
  }
  bool fallback = false;
  if (!inside(pane, p)) {
    p = {pane.min.x + 20.0f + 0.3f * s, pane.max.y - 20.0f - 0.3f * s};
    fallback = true;
  }
  const bool user = is_user_ucs(ucs);
  const AxisColours& scheme = user ? kUser : kWorld;
  const auto colour = [&](Rgba8 c) { return settings.custom_colour ? settings.model_colour : c; };
  if (!is_plan_view(view) && settings.three_d) {
    const Rgba8 colours[3] = {scheme.x, scheme.y, scheme.z};
    static constexpr std::string_view kLabels[3] = {"X", "Y", "Z"};
    for (int axis = 0; axis < 3; ++axis) {
      const Vec2f v = projected_axis(view, axis);
      const float len = std::sqrt(v.x * v.x + v.y * v.y);
      if (len < 0.05f) continue;  // the axis points at the viewer
      draw_axis_arrow(painter, p, {v.x / len, v.y / len}, s * std::min(len, 1.0f), head, w, colour(colours[axis]),
                      kLabels[axis]);
    }
  } else {
    const double a = user ? std::atan2(ucs->x_axis.y, ucs->x_axis.x) : 0.0;
    const auto ca = static_cast<float>(std::cos(a)), sa = static_cast<float>(std::sin(a));
    draw_axis_arrow(painter, p, {ca, -sa}, s, head, w, colour(scheme.x), "X");
    draw_axis_arrow(painter, p, {-sa, -ca}, s, head, w, colour(scheme.y), "Y");
  }
  if (fallback) {
    painter.circle(p, 3.0f, kFallbackDot, Stroke{0.0f, Rgba8::clear()});
    if (user) painter.text(at(p, 0, 15), Anchor::TopCenter, "UCS", {"", 10.0f, 0.0f}, kUcsLabel);
  } else {
    painter.rect({at(p, -3.5f, -3.5f), at(p, 3.5f, 3.5f)}, Rgba8::clear(), Stroke{1.4f, scheme.base});
    painter.circle(p, 1.4f, scheme.base, Stroke{0.0f, Rgba8::clear()});
  }
}

}  // namespace orvo::ui::viewport::paint
