#include <orvo/ui/viewport/paint/crosshair.hpp>

#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::ui::viewport::paint {

using core::paint::Anchor;
using core::paint::RectF;
using core::paint::Stroke;
using input::ViewportMode;
using kit::Vec2f;

namespace {

constexpr Rgba8 kAxisColours[3] = {{228, 72, 66, 255}, {100, 195, 85, 255}, {75, 135, 235, 255}};

Rgba8 scaled(Rgba8 c, float k) {
  const auto ch = [k](std::uint8_t v) {
    return static_cast<std::uint8_t>(std::min(255.0f, static_cast<float>(v) * k + 0.5f));
  };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

Vec2f centre_of(RectF r) { return {(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f}; }

// Distance from `p` along unit `e` to the border of `r`; none when the ray misses it.
std::optional<float> exit_distance(RectF r, Vec2f p, Vec2f e) {
  float best = std::numeric_limits<float>::infinity();
  const auto edge = [&](float pc, float ec, float lo, float hi) {
    if (ec > 0.0f) best = std::min(best, (hi - pc) / ec);
    else if (ec < 0.0f) best = std::min(best, (lo - pc) / ec);
  };
  edge(p.x, e.x, r.min.x, r.max.x);
  edge(p.y, e.y, r.min.y, r.max.y);
  if (!std::isfinite(best) || best < 0.0f) return std::nullopt;
  return best;
}

void square(core::paint::Painter& painter, Vec2f p, float h, Rgba8 colour) {
  // The outline lies inside the edge: inset by half the stroke.
  painter.rect({{p.x - h + 0.5f, p.y - h + 0.5f}, {p.x + h - 0.5f, p.y + h - 0.5f}}, Rgba8::clear(), Stroke{1.0f, colour});
}

}  // namespace

CrosshairStyle crosshair_style_from(float snap_radius, const settings::OptionsSettings& options) {
  CrosshairStyle style;
  style.aperture_size = options.aperture_box ? snap_radius : 0.0f;
  style.show_z = options.crosshair_show_z;
  if (options.crosshair_labels_on) {
    switch (options.crosshair_labels) {
      case settings::CrosshairLabels::Xyz: style.labels = std::array<std::string, 3>{"X", "Y", "Z"}; break;
      case settings::CrosshairLabels::Nez: style.labels = std::array<std::string, 3>{"N", "E", "z"}; break;
      default: style.labels = options.crosshair_custom; break;
    }
  }
  return style;
}

CursorForm cursor_form(ViewportMode mode, const DimensionPicks& picks) {
  switch (mode) {
    case ViewportMode::DrawDimLinear:
    case ViewportMode::DrawDimAligned:
      return picks.select_object && !picks.object_picked ? CursorForm::PickboxOnly : CursorForm::Cross;
    case ViewportMode::DrawDimAngular:
      return !picks.three_point && !picks.first_object_picked ? CursorForm::PickboxOnly : CursorForm::Cross;
    case ViewportMode::DrawDimRadius:
    case ViewportMode::DrawDimDiameter:
    case ViewportMode::DrawDimJogged:
      return picks.circle_or_arc_picked ? CursorForm::Cross : CursorForm::PickboxOnly;
    case ViewportMode::DrawDimArcLength: return picks.arc_picked ? CursorForm::Cross : CursorForm::PickboxOnly;
    case ViewportMode::DrawDimBaseline:
    case ViewportMode::DrawDimContinue:
    case ViewportMode::DrawDimOrdinate:
    case ViewportMode::QdimPlace: return CursorForm::Cross;
    default: return CursorForm::CrossWithGap;
  }
}

Vec2f crosshair_position(const CrosshairInput& in) {
  const Vec2f centre = centre_of(in.pane);
  if (in.hovered_grip) return project_narrowed(*in.view, *in.hovered_grip, centre);
  if (in.snap && in.magnet) {
    const Vec2f c = project_narrowed(*in.view, *in.snap, centre);
    const float dx = c.x - in.pointer.x, dy = c.y - in.pointer.y;
    // Even a zero radius pulls a snap less than a point away.
    if (std::sqrt(dx * dx + dy * dy) <= std::max(1.0f, in.snap_radius)) return c;
  }
  return in.pointer;
}

void draw_crosshair(core::paint::Painter& painter, const CrosshairInput& in, const ColourScheme& scheme) {
  const Rgba8 colour = in.paper_layout ? Rgba8{20, 20, 20, 255} : scheme.crosshair;
  const Vec2f p = crosshair_position(in);
  if (in.form == CursorForm::PickboxOnly) {
    square(painter, p, std::max(3.0f, in.pickbox), colour);
    return;
  }
  const float b = in.style.aperture_size;
  if (b > 0.0f) square(painter, p, b, scaled(colour, 0.55f));
  const float g = in.form == CursorForm::CrossWithGap ? in.pickbox : 0.0f;
  const Stroke stroke{1.0f, colour};
  const bool plan = is_plan_view(*in.view);
  if (plan && !in.isometric) {
    RectF r = in.pane;
    if (in.size > 0.0f) {
      r = {{std::max(r.min.x, p.x - in.size), std::max(r.min.y, p.y - in.size)},
           {std::min(r.max.x, p.x + in.size), std::min(r.max.y, p.y + in.size)}};
    }
    painter.line({r.min.x, p.y}, {p.x - g, p.y}, stroke);
    painter.line({p.x + g, p.y}, {r.max.x, p.y}, stroke);
    painter.line({p.x, r.min.y}, {p.x, p.y - g}, stroke);
    painter.line({p.x, p.y + g}, {p.x, r.max.y}, stroke);
  } else {
    const float reach = in.size > 0.0f ? in.size : std::max(in.pane.max.x - in.pane.min.x, in.pane.max.y - in.pane.min.y);
    struct Arm {
      Vec2f v;
      Rgba8 colour;
      int label;  // -1: none
    };
    std::vector<Arm> arms;
    if (plan) {
      static constexpr float kPlaneAngles[3][2] = {{90.0f, 150.0f}, {30.0f, 150.0f}, {30.0f, 90.0f}};
      for (const float deg : kPlaneAngles[std::min<std::uint8_t>(in.iso_plane, 2)]) {
        const double a = deg * std::numbers::pi / 180.0 + static_cast<double>(in.view->twist);
        arms.push_back({{static_cast<float>(std::cos(a)), static_cast<float>(-std::sin(a))}, colour, -1});
      }
    } else {
      for (int axis = 0; axis < (in.style.show_z ? 3 : 2); ++axis) {
        arms.push_back({projected_axis(*in.view, axis), kAxisColours[axis], in.style.labels ? axis : -1});
      }
    }
    for (const Arm& arm : arms) {
      const float len = std::sqrt(arm.v.x * arm.v.x + arm.v.y * arm.v.y);
      if (len < 1e-4f) continue;  // the axis points at the viewer
      const Vec2f e{arm.v.x / len, arm.v.y / len};
      const Stroke s{1.0f, arm.colour};
      painter.line({p.x + g * e.x, p.y + g * e.y}, {p.x + reach * e.x, p.y + reach * e.y}, s);
      painter.line({p.x - g * e.x, p.y - g * e.y}, {p.x - reach * e.x, p.y - reach * e.y}, s);
      if (arm.label >= 0) {
        const std::optional<float> exit = exit_distance(in.pane, p, e);
        const float d = std::max((exit ? std::min(*exit, reach) : reach) - 9.0f, 9.0f + g);
        painter.text({p.x + d * e.x + 8.0f * -e.y, p.y + d * e.y + 8.0f * e.x}, Anchor::Center,
                     (*in.style.labels)[static_cast<std::size_t>(arm.label)], {"", 10.0f, 0.0f}, arm.colour);
      }
    }
  }
  if (in.form == CursorForm::CrossWithGap && in.pickbox > 0.0f) square(painter, p, std::max(3.0f, in.pickbox), colour);
}

}  // namespace orvo::ui::viewport::paint
