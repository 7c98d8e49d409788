#include <orvo/ui/app/handlers/tangent_circle.hpp>

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>

#include <orvo/cad/entities/circle.hpp>

#include <kit/log.hpp>

#include <fmt/format.h>

#include <cmath>
#include <limits>

namespace orvo::ui::app::handlers {

namespace {

namespace ent = cad::entities;
using kit::Vec2;
using command_line::HistoryKind;

constexpr std::string_view kLogTarget = "orvo::ui::app::geometry";
constexpr double kEps = 1e-10;

double len(Vec2 v) { return std::hypot(v.x, v.y); }

void end_ttr(App& app) {
  HandlerState& h = app.handlers;
  h.tangent_points = {};
  h.tangent_entities = {};
  app.command_line.pending.circle_ttr_stage = 0;
  app.command_line.pending.circle_ttt_pending = false;
  reset_draw_state(h.draw);
  app.command_line.clear_active_command();
}

}  // namespace

kit::Result<Vec2, std::string> ttr_centre(const TangentPick& first, const TangentPick& second, double r) {
  if (first.circle && second.circle) {
    const Vec2 c1 = first.circle->centre, c2 = second.circle->centre;
    const double r1 = first.circle->radius, r2 = second.circle->radius;
    const double d = len(c2 - c1);
    if (d < kEps) return tl::make_unexpected(std::string("Circles are concentric - cannot find tangent circle"));
    const Vec2 u = (c2 - c1) / d;
    const Vec2 n{-u.y, u.x};
    double best = std::numeric_limits<double>::max();
    std::optional<Vec2> found;
    auto score = [&](Vec2 q, double side1, double side2) {
      if (len(q - c1) < kEps || len(q - c2) < kEps) return;
      const Vec2 t1 = c1 + (q - c1) * (side1 * r1 / len(q - c1));
      const Vec2 t2 = c2 + (q - c2) * (side2 * r2 / len(q - c2));
      const double sc = len(t1 - first.at) + len(t2 - second.at);
      if (sc < best) best = sc, found = q;  // equal scores keep the earlier candidate
    };
    // One tangency: the centres at distance d1 from c1 and d2 from c2, when the two circles meet.
    auto tangency = [&](double d1, double d2, double side1, double side2) {
      if (d > d1 + d2 + kEps || d < std::abs(d1 - d2) - kEps) return;
      const double e = (d * d + d1 * d1 - d2 * d2) / (2.0 * d);
      const double h2 = d1 * d1 - e * e;
      if (h2 < -kEps) return;
      const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
      score(c1 + u * e + n * h, side1, side2);
      score(c1 + u * e - n * h, side1, side2);
    };
    // Touching circle 1 from outside, then from inside; circle 2 outside before inside.
    for (const auto& [d1, side1] : {std::pair{r1 + r, 1.0}, std::pair{std::abs(r - r1), -1.0}}) {
      tangency(d1, r + r2, side1, 1.0);
      tangency(d1, std::abs(r - r2), side1, -1.0);
    }
    if (!found) return tl::make_unexpected(fmt::format("No valid tangent circle with radius {:.4f} exists", r));
    KIT_LOG_INFO(kLogTarget, "TTR: Found best center at ({:.2f}, {:.2f}) with distance {:.2f}", found->x, found->y,
                 best);
    return *found;
  }
  const Vec2 p1 = first.at, p2 = second.at;
  const double d = len(p1 - p2), half = d / 2.0;
  if (half > r) {
    return tl::make_unexpected(
        fmt::format("Radius {:.4f} is too small. Minimum radius for these points is {:.4f}", r, half));
  }
  if (d < kEps) return tl::make_unexpected(std::string("Points are too close together"));
  const Vec2 left{-(p2.y - p1.y), p2.x - p1.x};
  return (p1 + p2) * 0.5 + left * (std::sqrt(r * r - half * half) / d);
}

void circle_ttr_tangent(App& app, Vec2 at) {
  HandlerState& h = app.handlers;
  std::uint8_t& stage = app.command_line.pending.circle_ttr_stage;
  if (stage == 1) {
    h.tangent_points[0] = at;
    h.tangent_entities[0].reset();
    stage = 2;
    app.command_line.push_history("Specify point on object for second tangent of circle:", HistoryKind::Message);
  } else if (stage == 2) {
    h.tangent_points[1] = at;
    h.tangent_entities[1].reset();
    stage = 3;
    app.command_line.push_history("Specify radius of circle:", HistoryKind::Message);
  }
}

void circle_ttr_radius(App& app, double r) {
  HandlerState& h = app.handlers;
  if (h.draw.circle_submode != 4) return;
  if (!h.tangent_points[0] || !h.tangent_points[1]) {
    end_ttr(app);
    return;
  }
  TangentPick picks[2];
  std::optional<ent::EntityId> id;
  {
    auto docs = app.documents->read();
    const core::document::Document* doc = docs->active_document();
    for (int i = 0; i < 2; ++i) {
      picks[i].at = *h.tangent_points[i];
      if (doc == nullptr || !h.tangent_entities[i]) continue;
      const ent::Entity* e = doc->entity(*h.tangent_entities[i]);
      if (const auto* c = e ? ent::entity_cast<ent::Circle>(*e) : nullptr) {
        picks[i].circle = TangentCircle{Vec2{c->center.x, c->center.y}, c->radius};
      }
    }
    // Both must be circles for the tangent solution; otherwise the picks are plain points.
    if (!(picks[0].circle && picks[1].circle)) picks[0].circle.reset(), picks[1].circle.reset();
  }
  const auto centre = ttr_centre(picks[0], picks[1], r);
  if (!centre) {
    app.command_line.push_error(centre.error());
    end_ttr(app);
    return;
  }
  std::unique_ptr<ent::Entity> copy;
  {
    auto docs = app.documents->write();
    if (core::document::Document* doc = docs->active_document()) {
      auto c = std::make_unique<ent::Circle>(doc->next_entity_id(), centre->x, centre->y, r);
      doc->apply_current_properties(c->properties_mut());
      copy = c->clone_box();
      doc->add_entity(std::move(c));
      h.undo.of(*doc).record_add_entity(*copy, "CIRCLE");
    }
  }
  if (copy) {
    app.command_line.push_history(fmt::format("Circle created: center=({:.4f},{:.4f}) R={:.4f}", centre->x, centre->y, r),
                                  HistoryKind::Notice);
  }
  end_ttr(app);
}

}  // namespace orvo::ui::app::handlers
