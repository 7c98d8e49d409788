#include <orvo/ui/viewport/selection/lasso_selection.hpp>
#include <orvo/ui/viewport/selection/selection_handler.hpp>

#include <orvo/ui/viewport/input/navigation.hpp>

#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <orvo/cad/entities/insert.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::viewport::selection {
namespace {

namespace ent = cad::entities;
using kit::Vec2;
using kit::Vec2f;

core::document::ViewState plan_view() {
  core::document::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = 1;
  return v;
}

class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    inside = add(std::make_unique<ent::Line>(doc.next_entity_id(), 10, 10, 20, 20));
    half = add(std::make_unique<ent::Line>(doc.next_entity_id(), 30, 10, 80, 10));
    big = add(std::make_unique<ent::Circle>(doc.next_entity_id(), 200, 200, 100));
    doc.update_render_cache(core::document::BuildMode::Sequential);
  }
  EntityId add(std::unique_ptr<ent::Entity> e) {
    const EntityId id = e->id();
    doc.add_entity(std::move(e));
    return id;
  }
  std::vector<EntityId> lasso(std::vector<Vec2> pts, bool crossing) {
    return select_by_lasso(view, pane, pts, doc, crossing, cache);
  }

  core::document::Document doc{"sel"};
  EntityId inside, half, big;
  core::document::ViewState view = plan_view();
  Vec2f pane{500, 500};
  OutlineCache cache;
};

TEST_F(Selection, WindowAndCrossingRectangles) {
  EXPECT_EQ(entities_in_world_rect(doc, {0, 0}, {50, 50}, false), (std::vector<EntityId>{inside}));
  EXPECT_EQ(entities_in_world_rect(doc, {0, 0}, {50, 50}, true), (std::vector<EntityId>{inside, half}));
  // Inside the circle's box but away from its outline.
  EXPECT_TRUE(entities_in_world_rect(doc, {190, 190}, {210, 210}, true).empty());
}

TEST_F(Selection, LassoWindowAndCrossing) {
  const std::vector<Vec2> square{{0, 0}, {50, 0}, {50, 50}, {0, 50}};
  EXPECT_EQ(lasso(square, false), (std::vector<EntityId>{inside}));
  EXPECT_EQ(lasso(square, true), (std::vector<EntityId>{inside, half}));
  EXPECT_TRUE(lasso({{0, 0}, {50, 50}}, true).empty());  // two points select nothing
  // A small lasso inside the big circle's box but away from the circle takes nothing.
  const std::vector<Vec2> small{{190, 190}, {210, 190}, {210, 210}, {190, 210}};
  EXPECT_TRUE(lasso(small, true).empty());
  EXPECT_TRUE(lasso(small, false).empty());
  EXPECT_TRUE(select_by_lasso(view, std::nullopt, square, doc, true, cache).empty());
  // A lasso reaching far off screen stays a small grid; a non-finite point selects nothing.
  EXPECT_EQ(lasso({{0, 0}, {1e9, 0}, {1e9, 1e9}, {0, 1e9}}, false), (std::vector<EntityId>{inside, half, big}));
  EXPECT_TRUE(lasso({{0, 0}, {std::nan(""), 0}, {50, 50}}, true).empty());
}

TEST_F(Selection, OutlineCacheLivesForOneView) {
  const std::vector<Vec2> square{{0, 0}, {50, 0}, {50, 50}, {0, 50}};
  lasso(square, true);
  const std::size_t first = cache.outline_requests;
  EXPECT_GT(first, 0u);
  lasso(square, true);
  EXPECT_EQ(cache.outline_requests, first);  // same view: reused
  view.center = {5, 0};                       // a pan empties it
  lasso(square, true);
  EXPECT_GT(cache.outline_requests, first);
}

class SelectionHandler : public Selection {
 protected:
  input::ViewportFrameOutput frame(Vec2 world, bool clicked, SelectionInput in = {}) {
    input::ViewportFrameOutput out;
    out.clicked = clicked;
    out.pressed = clicked;
    out.released = clicked || in.primary_released;
    in.cursor_world = world;
    in.view = view;
    in.pane_centre = pane;
    in.cursor_screen = input::world_to_screen(view, world, pane);
    handle_selection_input(state, in, out, options, &doc);
    return out;
  }
  SelectionState state;
  SelectionOptions options;
};

TEST_F(SelectionHandler, TwoClicksMakeAWindowOrAPick) {
  frame({0, 0}, true);  // empty space: first corner
  EXPECT_TRUE(state.two_click_pending);
  frame({25, 25}, false);  // rubber band and preview follow the cursor
  ASSERT_TRUE(state.sel_rect);
  EXPECT_EQ(state.selection_preview, (std::vector<EntityId>{inside}));
  input::ViewportFrameOutput out = frame({50, 50}, true);
  ASSERT_TRUE(out.window_world);
  EXPECT_EQ(*out.window_world, (std::array<double, 4>{0, 0, 50, 50}));
  EXPECT_FALSE(out.crossing);
  // Right to left is a crossing.
  frame({50, 50}, true);
  frame({0, 0}, false);  // the band follows the cursor before the second click
  out = frame({0, 0}, true);
  EXPECT_TRUE(out.crossing);
  // A second click within 0.1 units is a pick.
  frame({0, 0}, true);
  out = frame({0.05, 0}, true);
  EXPECT_FALSE(out.window_world);
  EXPECT_TRUE(out.pick_at);
  // A click on an entity picks it.
  out = frame({15, 15}, true);
  EXPECT_TRUE(out.pick_at);
  EXPECT_FALSE(state.two_click_pending);
}

TEST_F(SelectionHandler, PressAndDragLassoLocksItsDirection) {
  SelectionInput drag;
  drag.drag_started = true;
  drag.primary_down = true;
  drag.dragged = true;
  frame({55, 55}, false, drag);
  drag.drag_started = false;
  for (Vec2 p : std::vector<Vec2>{{30, 55}, {0, 55}, {0, 0}, {55, 0}}) frame(p, false, drag);  // leftward first
  EXPECT_TRUE(state.sel_crossing);
  EXPECT_EQ(state.selection_preview, (std::vector<EntityId>{inside, half}));
  SelectionInput release;
  release.drag_stopped = true;
  release.primary_released = true;
  const input::ViewportFrameOutput out = frame({55, 0}, false, release);
  EXPECT_EQ(out.lasso_ids, (std::vector<EntityId>{inside, half}));
  EXPECT_TRUE(out.crossing);
  EXPECT_TRUE(state.lasso_points.empty());
}

TEST_F(SelectionHandler, GripClickModeCommitsAfterMovingAway) {
  doc.selection.insert(inside);
  frame({10, 10}, true);  // press on the start grip: click mode, held
  ASSERT_TRUE(state.grip_drag);
  EXPECT_TRUE(state.grip_drag->click_mode);
  frame({12, 10}, true);  // release nearer than 20 px: stays attached
  EXPECT_TRUE(state.grip_drag);
  EXPECT_TRUE(state.grip_commits.empty());
  frame({40, 10}, true);
  ASSERT_EQ(state.grip_commits.size(), 1u);
  EXPECT_EQ(state.grip_commits[0].entity, inside);
  EXPECT_EQ(state.grip_commits[0].from, (Vec2{10, 10}));
  EXPECT_EQ(state.grip_commits[0].to, (Vec2{40, 10}));
  EXPECT_TRUE(state.skip_next_select_click);
  EXPECT_TRUE(state.post_grip_drop_pos);

  frame({10, 10}, true);
  SelectionInput esc;
  esc.escape = true;
  frame({30, 30}, false, esc);  // Escape drops the drag without a commit
  EXPECT_FALSE(state.grip_drag);
  EXPECT_TRUE(state.grip_commits.empty());
}

TEST_F(SelectionHandler, FlipGripCommitsAndVisibilityGripOpensItsMenuOnClick) {
  auto ins = std::make_unique<cad::entities::Insert>(doc.next_entity_id(), "DYN", 200, 0);
  ins->lookup_labels = {"A", "B", "C"};
  cad::entities::DynamicBlockData data;
  cad::entities::DynamicParameter flip;
  flip.kind = cad::entities::DynamicParameterKind::Flip;
  flip.handle = "F1";
  data.parameters = {flip};
  data.grips = {{cad::entities::DynamicGripKind::Flip, "G1", "", {0, 30}, 0, 0, std::string("F1")}};
  ins->dynamic_block = std::move(data);
  const std::vector<cad::entities::SnapPoint> grips = ins->grip_list();
  ASSERT_EQ(grips.size(), 2u);  // the visibility grip, then the flip grip
  const Vec2 visibility{grips[0].x, grips[0].y}, flip_at{grips[1].x, grips[1].y};
  const EntityId id = add(std::move(ins));
  doc.selection.insert(id);

  frame(flip_at, true);
  EXPECT_FALSE(state.grip_drag);
  ASSERT_EQ(state.grip_commits.size(), 1u);
  EXPECT_TRUE(std::holds_alternative<grip::FlipParameter>(state.grip_commits[0].target));
  EXPECT_EQ(state.grip_commits[0].from, state.grip_commits[0].to);
  EXPECT_TRUE(state.skip_next_select_click);

  state.skip_next_select_click = false;
  frame(visibility, true);
  EXPECT_FALSE(state.grip_drag);
  ASSERT_TRUE(state.grip_menu);
  EXPECT_TRUE(state.grip_menu->open);
  EXPECT_TRUE(state.grip_menu->opened_by_click);
  EXPECT_TRUE(std::holds_alternative<grip::VisibilityStates>(state.grip_menu->kind));
}

TEST(GripMenu, RectanglesByKind) {
  GripMenuState m;
  m.screen = {100, 200};
  m.kind = grip::Polyline{2, false};
  EXPECT_FALSE(grip_menu_rect(m));  // closed
  m.open = true;
  EXPECT_EQ(grip_menu_rect(m), (std::array<float, 4>{115, 174, 235, 226}));  // two vertices: 52 high
  m.kind = grip::Polyline{3, false};
  EXPECT_EQ((*grip_menu_rect(m))[3] - (*grip_menu_rect(m))[1], 76.0f);
  m.grip_index = 3;  // a segment grip
  EXPECT_EQ(grip_menu_rect(m), (std::array<float, 4>{115, 162, 255, 238}));
  m.kind = grip::VisibilityStates{{"a", "b", "c"}, std::nullopt};
  EXPECT_EQ(grip_menu_rect(m), (std::array<float, 4>{115, 162, 275, 238}));
  m.kind = grip::LookupStates{std::vector<std::string>(30, "x"), 0, 0};  // at most 20 rows
  EXPECT_EQ(grip_menu_rect(m), (std::array<float, 4>{115, 200 - 242, 255, 200 + 242}));
  m.kind = grip::VisibilityStates{};
  EXPECT_FALSE(grip_menu_rect(m));
  m.kind = grip::Plain{};
  EXPECT_FALSE(grip_menu_rect(m));
}

TEST_F(SelectionHandler, PolylineGripMenuOpensAfterADwellAndClosesWhenLeft) {
  std::vector<cad::entities::PolylineVertex> v{{100, 100, 0, 0, 0}, {150, 100, 0, 0, 0}, {150, 150, 0, 0, 0}};
  auto p = std::make_unique<cad::entities::Polyline>(doc.next_entity_id(), v, false);
  doc.selection.insert(add(std::move(p)));
  SelectionInput in;
  in.now = 0.0;
  frame({150, 100}, false, in);
  ASSERT_TRUE(state.grip_menu);
  EXPECT_FALSE(state.grip_menu->open);
  in.now = 0.4;
  frame({153, 100}, false, in);  // still on the grip after 350 ms
  ASSERT_TRUE(state.grip_menu);
  EXPECT_TRUE(state.grip_menu->open);
  EXPECT_TRUE(state.grip_menu->opened_by_hover);
  frame({150, 160}, false, in);  // 60 px away, outside the menu: closes
  EXPECT_FALSE(state.grip_menu && state.grip_menu->open);
}

TEST_F(SelectionHandler, RolloverReportsTheEntityUnderTheCursor) {
  EXPECT_EQ(frame({15, 15.5}, false).hover, inside);
  EXPECT_FALSE(frame({100, 100}, false).hover);
}

}  // namespace
}  // namespace orvo::ui::viewport::selection
