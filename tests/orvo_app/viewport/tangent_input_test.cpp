#include <orvo/ui/viewport/input/input_handler.hpp>
#include <orvo/ui/viewport/input/tangent_input.hpp>

#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::input {
namespace {

namespace ent = cad::entities;
using kit::Vec2;

class TangentInput : public ::testing::Test {
 protected:
  EntityId add(std::unique_ptr<ent::Entity> e) {
    const EntityId id = e->id();
    doc.add_entity(std::move(e));
    return id;
  }
  ViewportFrameOutput click(double x, double y, std::optional<SnapHit> snap = std::nullopt) {
    ViewportFrameOutput out;
    out.pressed = true;
    DrawInput in;
    in.cursor_world = in.cursor_raw = {static_cast<float>(x), static_cast<float>(y)};
    in.snap = snap;
    in.zoom = 10;
    handle_draw_input(state, in, out, &doc);
    return out;
  }
  const ent::Line& line(EntityId id) { return *ent::entity_cast<ent::Line>(*doc.entity(id)); }

  core::document::Document doc{"tan"};
  DrawState state;
};

TEST_F(TangentInput, DeferredTangentStartsTheLineOnTheCircle) {
  add(std::make_unique<ent::Circle>(doc.next_entity_id(), 0, 0, 5));
  state.mode = ViewportMode::DrawLine;
  state.snap_override = static_cast<std::uint8_t>(snap::OsnapKind::Tangent);
  click(0, 5.05);  // on the outline, no previous point: the pick waits
  EXPECT_TRUE(state.tangent_pick);
  EXPECT_TRUE(state.draw_points.empty());
  click(10, 0);  // aims the tangent: the tangent point from (10, 0) on the upper side becomes the start
  ASSERT_EQ(state.draw_points.size(), 1u);
  EXPECT_NEAR(state.draw_points[0].x, 2.5, 1e-9);
  EXPECT_NEAR(state.draw_points[0].y, 5 * std::sin(std::numbers::pi / 3), 1e-9);
  EXPECT_FALSE(state.tangent_pick);
  const ViewportFrameOutput out = click(20, 20);
  ASSERT_EQ(out.created_ids.size(), 1u);
  EXPECT_NEAR(line(out.created_ids[0]).start.x, 2.5, 1e-9);
}

TEST_F(TangentInput, TangentOverrideOnALineIsAPlainPoint) {
  const EntityId l = add(std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 10, 0));
  state.mode = ViewportMode::DrawLine;
  state.snap_override = static_cast<std::uint8_t>(snap::OsnapKind::Tangent);
  click(3, 0, SnapHit{ent::SnapPointKind::Nearest, {3, 0}, l});
  EXPECT_EQ(state.snap_override, snap::kNoOverride);
  EXPECT_EQ(state.draw_points, (std::vector<Vec2>{{3, 0}}));
}

TEST_F(TangentInput, TangentTangentLineBetweenTwoCircles) {
  const EntityId a = add(std::make_unique<ent::Circle>(doc.next_entity_id(), 0, 0, 2));
  const EntityId b = add(std::make_unique<ent::Circle>(doc.next_entity_id(), 10, 0, 2));
  state.mode = ViewportMode::DrawLine;
  state.snap_override = static_cast<std::uint8_t>(snap::OsnapKind::Tangent);
  click(0, 2, SnapHit{ent::SnapPointKind::Nearest, {0, 2}, a});
  state.snap_override = static_cast<std::uint8_t>(snap::OsnapKind::Tangent);
  click(10, 2, SnapHit{ent::SnapPointKind::Nearest, {10, 2}, b});
  ASSERT_EQ(state.line_segment_ids.size(), 1u);
  const ent::Line& t = line(state.line_segment_ids[0]);
  EXPECT_NEAR(t.start.x, 0, 1e-9);  // the upper outer tangent, on the side of both picks
  EXPECT_NEAR(t.start.y, 2, 1e-9);
  EXPECT_NEAR(t.end.x, 10, 1e-9);
  EXPECT_NEAR(t.end.y, 2, 1e-9);
  EXPECT_EQ(state.draw_points, (std::vector<Vec2>{t.end}));
  EXPECT_FALSE(common_tangent({{0, 0}, 2}, {{0, 0}, 5}, 0, 0));  // concentric
}

TEST_F(TangentInput, DeferredRunningPerpendicularWinsOverTangent) {
  add(std::make_unique<ent::Circle>(doc.next_entity_id(), 0, 0, 5));
  state.mode = ViewportMode::DrawLine;
  state.running_osnaps = {{snap::OsnapKind::Perpendicular, true}, {snap::OsnapKind::Tangent, true}};
  const ViewportFrameOutput first = click(5.02, 0);
  EXPECT_EQ(first.message, "Deferred Perpendicular");
  const ViewportFrameOutput second = click(0, 20);
  ASSERT_EQ(second.created_ids.size(), 1u);
  const ent::Line& l = line(second.created_ids[0]);
  // The foot of the perpendicular from (0, 20) nearer the first click: (0, 5) or (0, -5) -> (0, 5).
  EXPECT_NEAR(l.start.x, 0, 1e-9);
  EXPECT_NEAR(std::abs(l.start.y), 5, 1e-9);
  EXPECT_EQ(l.end, (Vec2{0, 20}));
}

}  // namespace
}  // namespace orvo::ui::viewport::input
