// The drawing area's corner controls and grip menus in the running application: a click on the
// ViewCube turns the drawing's view over the next frames, the navigation bar runs its command, a
// grip rested on opens its menu and the menu's Remove is one undo step.
#include "headless_app.hpp"

#include <orvo/cad/entities/polyline.hpp>
#include <orvo/ui/viewport/paint/screen_projection.hpp>
#include <orvo/ui/viewport/paint/view_cube.hpp>
#include <orvo/ui/viewport/paint/viewport_controls.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::app::test {
namespace {

namespace ent = cad::entities;
constexpr double kPi = std::numbers::pi;

kit::Vec2f centre_of(core::paint::RectF r) { return {(r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f}; }

void move_to(HeadlessApp& h, kit::Vec2f at) {
  gui::Event move;
  move.kind = gui::Event::Kind::PointerMoved;
  move.pos = at;
  h.push(move);
  h.frame();
}

TEST(ViewOverlays, CubeCornerTurnsTheDrawingsView) {
  HeadlessApp h;
  h.start();
  h.frame(2);
  ASSERT_TRUE(h.app().viewport.rect);
  const core::paint::RectF area = *h.app().viewport.rect;
  const core::paint::RectF cube = viewport::paint::view_cube_rect(area, viewport::paint::view_cube_settings());
  const viewport::paint::CubeProjection p = viewport::paint::project_cube(cube, -kPi / 2, kPi / 2, 0, 0);
  move_to(h, p.corners[6]);
  h.click(p.corners[6]);
  h.frame(120);
  const auto docs = h.app().documents->read();
  const core::document::ViewState& view = docs->active_document()->view;
  EXPECT_NEAR(view.azimuth, kPi / 4, 1e-9);
  EXPECT_NEAR(view.elevation, 0.6154797086703873, 1e-9);
  EXPECT_EQ(h.app().viewport.previous_views.size(), 1u);
  // The click belonged to the cube: nothing was selected or picked.
  EXPECT_TRUE(docs->active_document()->selection.empty());
}

TEST(ViewOverlays, NavigationBarRunsPan) {
  HeadlessApp h;
  h.start();
  h.frame(2);
  const core::paint::RectF area = *h.app().viewport.rect;
  const viewport::paint::ViewCubeSettings settings = viewport::paint::view_cube_settings();
  const core::paint::RectF bar =
      viewport::paint::nav_bar_rect(viewport::paint::view_cube_rect(area, settings), area, settings);
  const kit::Vec2f pan{(bar.min.x + bar.max.x) * 0.5f, bar.min.y + 4 + 15};
  move_to(h, pan);
  h.click(pan);
  h.frame(2);
  EXPECT_FALSE(h.app().viewport.pending_command);
  bool ran = false;
  for (const std::string& line : h.history()) ran = ran || line.find("PAN") != std::string::npos;
  EXPECT_TRUE(ran);
}

TEST(ViewOverlays, RestingOnAVertexOpensItsMenuAndRemoveIsOneUndoStep) {
  HeadlessApp h;
  h.start();
  ent::EntityId id;
  {
    auto docs = h.app().documents->write();
    core::document::Document& d = *docs->active_document();
    id = d.next_entity_id();
    d.add_entity(std::make_unique<ent::Polyline>(
        id, std::vector<ent::PolylineVertex>{{0, 0, 0, 0, 0}, {50, 0, 0, 0, 0}, {50, 50, 0, 0, 0}}, false));
    d.selection.insert(id);
  }
  h.frame(2);
  const core::paint::RectF area = *h.app().viewport.rect;
  core::document::ViewState view;
  {
    const auto docs = h.app().documents->read();
    view = docs->active_document()->view;
  }
  const kit::Vec2f grip = viewport::paint::project_narrowed(view, {50, 0}, centre_of(area));
  move_to(h, grip);
  h.advance(0.7);
  h.frame(2);
  ASSERT_TRUE(h.app().viewport.grips.hover);
  EXPECT_TRUE(h.app().viewport.grips.hover->popup_open);
  h.type("r");  // a key press brings its character too: the menu takes both
  h.key(gui::Key::R);
  h.frame(2);
  EXPECT_FALSE(h.app().viewport.grips.hover && h.app().viewport.grips.hover->popup_open);
  EXPECT_EQ(h.app().command_line.input, "");
  {
    const auto docs = h.app().documents->read();
    const auto* pl = ent::entity_cast<ent::Polyline>(*docs->active_document()->entity(id));
    ASSERT_NE(pl, nullptr);
    ASSERT_EQ(pl->vertices.size(), 2u);
    EXPECT_EQ(pl->vertices[1].y, 50.0);
  }
  h.type("UNDO");
  h.frame(2);
  h.key(gui::Key::Enter);
  h.frame(2);
  const auto docs = h.app().documents->read();
  EXPECT_EQ(ent::entity_cast<ent::Polyline>(*docs->active_document()->entity(id))->vertices.size(), 3u);
}

TEST(ViewOverlays, AddVertexFromTheMenuFollowsThePointerUntilTheClick) {
  HeadlessApp h;
  h.start();
  h.app().osnap_on = false;  // the pointer itself, not a snap near it
  ent::EntityId id;
  {
    auto docs = h.app().documents->write();
    core::document::Document& d = *docs->active_document();
    id = d.next_entity_id();
    d.add_entity(std::make_unique<ent::Polyline>(
        id, std::vector<ent::PolylineVertex>{{0, 0, 0, 0, 0}, {50, 0, 0, 0, 0}, {50, 50, 0, 0, 0}}, false));
    d.selection.insert(id);
  }
  h.frame(2);
  const core::paint::RectF area = *h.app().viewport.rect;
  core::document::ViewState view;
  {
    const auto docs = h.app().documents->read();
    view = docs->active_document()->view;
  }
  const kit::Vec2f centre = centre_of(area);
  move_to(h, viewport::paint::project_narrowed(view, {0, 0}, centre));
  h.advance(0.7);
  h.frame(2);
  ASSERT_TRUE(h.app().viewport.grips.hover && h.app().viewport.grips.hover->popup_open);
  h.key(gui::Key::A);
  h.frame();
  ASSERT_TRUE(h.app().viewport.grips.drag.items);
  // Away from the menu, then a click places the new vertex after the first.
  const kit::Vec2f target = viewport::paint::project_narrowed(view, {20, -30}, centre);
  move_to(h, target);
  h.click(target);
  EXPECT_FALSE(h.app().viewport.grips.drag.items);
  const auto docs = h.app().documents->read();
  const auto* pl = ent::entity_cast<ent::Polyline>(*docs->active_document()->entity(id));
  ASSERT_EQ(pl->vertices.size(), 4u);
  EXPECT_NEAR(pl->vertices[1].x, 20.0, 0.5);
  EXPECT_NEAR(pl->vertices[1].y, -30.0, 0.5);
  EXPECT_EQ(docs->active_document()->selection.size(), 1u);  // the click placed the vertex, nothing else
}

}  // namespace
}  // namespace orvo::ui::app::test
