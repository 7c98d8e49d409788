#include <orvo/ui/viewport/paint/grip_band_tooltip.hpp>

#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <kit/overloaded.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvo::ui::viewport::paint {

namespace {

using core::paint::Painter;
using core::paint::RectF;
using core::paint::Rgba8;
using core::paint::Stroke;
using kit::Vec2f;

constexpr float kDash = 6.0f, kGap = 4.0f;

// Dashes from `a` towards `b`, the first starting at `a`.
void dashed(Painter& painter, Vec2f a, Vec2f b, Stroke stroke) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len = std::sqrt(dx * dx + dy * dy);
  if (!(len > 0.0f)) return;
  const Vec2f u{dx / len, dy / len};
  for (float t = 0.0f; t < len; t += kDash + kGap) {
    const float e = std::min(t + kDash, len);
    painter.line({a.x + u.x * t, a.y + u.y * t}, {a.x + u.x * e, a.y + u.y * e}, stroke);
  }
}

Vec2f rounded(Vec2f p) { return {std::round(p.x), std::round(p.y)}; }

// The outline of a rectangle with quarter-circle corners of radius `r`.
std::vector<Vec2f> rounded_rect(RectF box, float r) {
  constexpr int kSteps = 4;
  r = std::max(0.0f, std::min({r, (box.max.x - box.min.x) * 0.5f, (box.max.y - box.min.y) * 0.5f}));
  const std::array<Vec2f, 4> centres{Vec2f{box.max.x - r, box.min.y + r}, Vec2f{box.max.x - r, box.max.y - r},
                                     Vec2f{box.min.x + r, box.max.y - r}, Vec2f{box.min.x + r, box.min.y + r}};
  std::vector<Vec2f> out;
  out.reserve(4 * (kSteps + 1));
  for (int corner = 0; corner < 4; ++corner) {
    // Screen y grows downward: the corners run top-right, bottom-right, bottom-left, top-left.
    const float start = static_cast<float>(-std::numbers::pi / 2 + corner * std::numbers::pi / 2);
    for (int k = 0; k <= kSteps; ++k) {
      const float a = start + static_cast<float>(std::numbers::pi / 2) * static_cast<float>(k) / kSteps;
      out.push_back({centres[static_cast<std::size_t>(corner)].x + r * std::cos(a),
                     centres[static_cast<std::size_t>(corner)].y + r * std::sin(a)});
    }
  }
  return out;
}

std::string snap_kind_label(std::uint8_t snap_kind, bool polyline) {
  switch (snap_kind) {
    case 1: return polyline ? "Stretch / Add Vertex" : "Stretch";
    case 2:
    case 3:
    case 10: return "Move";
    case 4: return "Radius";
    case 5: return "INTERSECTION";
    case 6: return "PERPENDICULAR";
    case 7: return "TANGENT";
    case 8: return "NEAREST";
    case 11: return "EXTENSION";
    default: return "Stretch";  // 0, 9 and kinds without a label of their own
  }
}

}  // namespace

bool draw_grip_drag_band(const GripDrag& drag, Painter& painter, const core::document::ViewState& view,
                         Vec2f pane_centre, const ColourScheme& scheme, ViewportFrameRequests& requests) {
  if (!drag.items) return false;
  const Vec2f s = project_narrowed(view, drag.start, pane_centre);
  const Vec2f c = project_narrowed(view, drag.current, pane_centre);
  dashed(painter, s, c, {1.0f, scheme.grip_drag_line});
  const Vec2f q = rounded(c);
  const RectF target{{q.x - 6.0f, q.y - 6.0f}, {q.x + 6.0f, q.y + 6.0f}};
  painter.rect(target, scheme.grip_drag_target_fill, {0.0f, Rgba8::clear()});
  painter.rect(target, Rgba8::clear(), {1.0f, scheme.grip_drag_target_outline});
  const Vec2f r = rounded(s);
  painter.rect({{r.x - 5.0f, r.y - 5.0f}, {r.x + 5.0f, r.y + 5.0f}}, Rgba8::clear(), {1.0f, scheme.grip_drag_origin_outline});
  requests.grip_drag_snapshot.reset();
  requests.grip_drag_snapshot = drag;
  return true;
}

std::string grip_tooltip_label(const GripHover& hover) {
  namespace h = grip_hover;
  return std::visit(kit::overloaded{
                        [&](const h::Plain&) { return snap_kind_label(hover.snap_kind, false); },
                        [&](const h::PlainSecondary&) { return snap_kind_label(hover.snap_kind, false); },
                        [&](const h::PolylineGrip&) { return snap_kind_label(hover.snap_kind, true); },
                        [](const h::VisibilityGrip&) { return std::string("Visibility"); },
                        [](const h::LookupGrip&) { return std::string("Lookup"); },
                        [](const h::ParameterGrip& p) {
                          return p.drives_array ? fmt::format("{} (array)", p.name) : p.name;
                        },
                        [](const h::LabelledGrip& l) { return l.label; },
                        [](const h::FlipGrip&) { return std::string("Flip"); },
                        [](const h::RotationGrip&) { return std::string("Rotate"); },
                        [](const h::MoveGrip&) { return std::string("Move"); },
                        [](const h::SplineGrip& s) {
                          return std::string(s.control_vertices ? "Control Vertices" : "Fit Points");
                        },
                        [](const h::DimensionTextGrip&) { return std::string("Dimension Text"); },
                        [](const h::DimensionLineGrip&) { return std::string("Dimension Line"); },
                    },
                    hover.kind);
}

void draw_grip_tooltip(const std::optional<GripHover>& hover, Painter& painter, const ColourScheme& scheme,
                       bool grip_tips) {
  if (!hover || hover->popup_open || !grip_tips) return;
  const std::string label = grip_tooltip_label(*hover);
  const core::paint::FontSpec font{"", 11.0f, 0.0f};
  const Vec2f size = label.empty() ? Vec2f{0.0f, 0.0f} : painter.measure_text(label, font);
  const Vec2f p{hover->screen.x + 12.0f, hover->screen.y - 14.0f};
  const RectF box{{p.x - 4.0f, p.y - 2.0f}, {p.x + size.x + 4.0f, p.y + size.y + 2.0f}};
  const std::vector<Vec2f> outline = rounded_rect(box, 3.0f);
  painter.path(outline, true, scheme.popup_fill, {0.0f, Rgba8::clear()});
  painter.path(outline, true, Rgba8::clear(), {1.0f, scheme.tooltip_border});
  if (!label.empty()) painter.text(p, core::paint::Anchor::TopLeft, label, font, scheme.tooltip_text);
}

}  // namespace orvo::ui::viewport::paint
