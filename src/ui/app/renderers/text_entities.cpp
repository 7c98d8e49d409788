#include <orvo/ui/app/renderers/text_entities.hpp>

#include <orvo/ui/app/renderers/paint_state.hpp>

#include <orvo/cad/entities/text_paint_state.hpp>

#include <kit/env.hpp>
#include <kit/log.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace orvo::ui::app::renderers {

namespace {

namespace ent = cad::entities;

constexpr std::string_view kLogTarget = "orvo::ui::viewport::viewport_impl::entity_draw";
constexpr std::array<kit::Vec2f, 8> kHaloOffsets{{{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-0.7f, -0.7f}, {0.7f, -0.7f},
                                                 {-0.7f, 0.7f}, {0.7f, 0.7f}}};

std::uint8_t boost_channel(std::uint8_t v, float k) {
  const float x = std::min(static_cast<float>(v) * k, 255.0f);
  return static_cast<std::uint8_t>(std::clamp(std::round(x), 0.0f, 255.0f));
}

}  // namespace

Rgba8 boost_entity_colour(Rgba8 c, bool dark, bool follows_theme) {
  if (!dark && follows_theme) return c;
  if (!kit::env::cached_is_exactly("ORVO_COLOR_BOOST", "1")) return c;
  const float l = (0.299f * c.r + 0.587f * c.g + 0.114f * c.b) / 255.0f;
  if (l >= 0.4f || l <= 0.0f) return c;
  const float k = std::min(0.4f / l, 3.5f);
  return {boost_channel(c.r, k), boost_channel(c.g, k), boost_channel(c.b, k), c.a};
}

void draw_text_screen(Painter& painter, ent::Text t, const TextPaintInput& in, const std::optional<TextDrag>& drag) {
  if (drag) {
    const std::size_t rotation_grip = t.alignment_point ? 2 : 1;
    const ent::Point2 p{drag->current.x, drag->current.y};
    if (drag->grip == 0) {
      t.insertion = p;
    } else if (drag->grip == 1 && t.alignment_point) {
      t.alignment_point = p;
    } else if (drag->grip == rotation_grip) {
      t.rotation = std::atan2(p.y - t.insertion.y, p.x - t.insertion.x) * 57.29577951308232;
    }
  }
  paint_text_entity_screen(painter, t, in);
}

ent::MText mtext_with_drag(const ent::MText& m, const TextDrag& drag) {
  ent::MText copy = m;
  if (drag.grip == 0) {
    copy.position = {drag.current.x, drag.current.y};
  } else if (drag.grip == 1) {
    const double a = m.rotation * 0.017453292519943295;
    const double w = std::cos(a) * (drag.current.x - m.position.x) + std::sin(a) * (drag.current.y - m.position.y);
    if (w > 0.1) copy.width = w;
  }
  return copy;
}

void draw_mtext_entity_pass(Painter& painter, const ent::MText& m, const MTextPassContext& ctx,
                            std::optional<kit::Vec2f> offset, Rgba8 colour) {
  if (!ctx.view) return;
  if (const std::optional<WorldPlaneTransform> t = plan_view_screen_transform(*ctx.view, ctx.screen_centre)) {
    // The transform carries the twist; halo offsets are not applied here.
    with_screen_mapping(painter, *ctx.view, ctx.screen_centre, [&](Painter& flat, const PointMapping& mapping) {
      m.draw(flat, mapping.screen_map(), colour, ctx.highlighted);
    });
    return;
  }
  kit::Vec2f centre = ctx.screen_centre;
  if (offset) centre = {centre.x + offset->x, centre.y + offset->y};
  const ViewProjector projector(*ctx.view, centre);
  const double twist_deg = static_cast<double>(ctx.view->twist * 57.29578f);
  if (std::abs(twist_deg) >= 1e-9) {
    // The mapping turns the insertion point with the view; the copy turns the text with it.
    ent::MText copy = m;
    copy.rotation += twist_deg;
    copy.draw(painter, projector.screen_map(), colour, ctx.highlighted);
    return;
  }
  m.draw(painter, projector.screen_map(), colour, ctx.highlighted);
}

void draw_entity_screen(Painter& painter, const ent::MText& m, const MTextPassContext& ctx, Rgba8 colour, bool hovered) {
  if (!ctx.view) return;
  if (ctx.highlighted && kit::log::enabled(kit::log::Level::Debug, kLogTarget)) {
    const double twist = static_cast<double>(ctx.view->twist * 57.29578f);
    KIT_LOG_DEBUG(kLogTarget, "[DRAW_MTEXT] id={} content={} authored_rot={:.2}° twist={:.2}° final_rot={:.2}° selected={}",
                  m.id().value, m.content, m.rotation, twist, m.rotation + twist, ctx.highlighted);
  }
  if (!hovered) {
    draw_mtext_entity_pass(painter, m, ctx, std::nullopt, colour);
    return;
  }
  ent::OutlinePassState& state = ent::outline_pass_state();
  state.final_pass = false;
  state.pass = 0;
  draw_mtext_entity_pass(painter, m, ctx, std::nullopt, HALO_COLOUR);
  for (std::size_t i = 0; i < kHaloOffsets.size(); ++i) {
    state.pass = static_cast<std::int32_t>(i + 1);
    draw_mtext_entity_pass(painter, m, ctx, kHaloOffsets[i], HALO_COLOUR);
  }
  state.pass = -1;
  state.final_pass = true;
  draw_mtext_entity_pass(painter, m, ctx, std::nullopt, colour);
  state.final_pass = false;
}

}  // namespace orvo::ui::app::renderers
