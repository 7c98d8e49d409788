#include <orvo/ui/viewport/viewport_frame.hpp>

#include <orvo/cad/entities/line.hpp>

#include <gtest/gtest.h>

namespace orvo::ui::viewport {
namespace {

struct Fixture {
  kit::RwLock<core::document::OpenDocuments> docs{core::document::OpenDocuments{}};
  Viewport vp;
  ViewportInput in;
  Fixture() {
    docs.write()->new_drawing();
    auto g = docs.write();
    g->active_document()->view.center = {0, 0};
    g->active_document()->view.zoom = 2.0f;
    in.rect = RectF{{0, 0}, {200, 100}};
    in.pointer = kit::Vec2f{100, 50};
    in.hovered = true;
  }
  ViewportFrameResult frame() { return viewport_frame(vp, in, docs); }
};

TEST(ViewportFrame, ClickIsAReleaseNearItsPress) {
  Fixture f;
  f.frame();
  f.in.primary_down = true;
  EXPECT_TRUE(f.frame().primary_pressed);
  f.in.primary_down = false;
  f.in.pointer = kit::Vec2f{102, 51};
  const auto r = f.frame();
  EXPECT_TRUE(r.primary_released);
  EXPECT_TRUE(r.click);
  // A drag further than the tolerance is no click.
  f.in.primary_down = true;
  f.frame();
  f.in.primary_down = false;
  f.in.pointer = kit::Vec2f{150, 51};
  EXPECT_FALSE(f.frame().click);
}

TEST(ViewportFrame, HoverPicksTheEntityUnderThePointer) {
  Fixture f;
  cad::entities::EntityId line_id;
  {
    auto g = f.docs.write();
    core::document::Document& doc = *g->active_document();
    auto line = std::make_unique<cad::entities::Line>(doc.next_entity_id(), -10, 0, 10, 0);
    line_id = line->id();
    doc.add_entity(std::move(line));
  }
  f.in.pointer = kit::Vec2f{100, 52};  // 2 points off the line: within the pick aperture
  f.frame();
  ASSERT_TRUE(f.vp.hovered_entity);
  EXPECT_EQ(*f.vp.hovered_entity, line_id);
  f.in.pointer = kit::Vec2f{100, 80};
  f.frame();
  EXPECT_FALSE(f.vp.hovered_entity);
  // Zooming under a resting pointer picks again.
  f.in.pointer = kit::Vec2f{100, 57};  // 7 points off at zoom 2 (3.5 units): outside
  f.frame();
  EXPECT_FALSE(f.vp.hovered_entity);
  f.in.wheel = -4.0f;  // zoom out: the line comes within the aperture
  f.frame();
  f.in.wheel = 0.0f;
  EXPECT_TRUE(f.vp.hovered_entity);
  // No hover while a command runs, or with the pointer under another window.
  f.vp.esc_enter_claimed = true;
  f.frame();
  EXPECT_FALSE(f.vp.hovered_entity);
  f.vp.esc_enter_claimed = false;
  f.frame();
  EXPECT_TRUE(f.vp.hovered_entity);
  f.in.hovered = false;
  f.frame();
  EXPECT_FALSE(f.vp.hovered_entity);
}

TEST(ViewportFrame, CursorWheelZoomAndWriteBack) {
  Fixture f;
  f.in.pointer = kit::Vec2f{150, 50};  // 50 points right of the centre at zoom 2: x = 25
  auto r = f.frame();
  EXPECT_FLOAT_EQ(r.cursor.x, 25.0f);
  EXPECT_FLOAT_EQ(r.cursor.y, 0.0f);
  f.in.wheel = 1.0f;
  r = f.frame();
  EXPECT_FLOAT_EQ(r.zoom, 2.4f);
  EXPECT_NEAR(r.cursor.x, 25.0, 1e-4);  // the point under the pointer stays put
  EXPECT_FLOAT_EQ(f.docs.read()->active_document()->view.zoom, 2.4f);
}

TEST(ViewportFrame, MovedAreaKeepsDrawingStill) {
  Fixture f;
  f.frame();
  f.in.rect = RectF{{0, 20}, {200, 120}};  // the area moved 20 points down
  f.in.pointer = kit::Vec2f{100, 50};  // where the origin was on screen before the move
  const auto r = f.frame();
  EXPECT_NEAR(r.cursor.x, 0.0, 1e-6);
  EXPECT_NEAR(r.cursor.y, 0.0, 1e-6);
  EXPECT_NEAR(f.docs.read()->active_document()->view.center.y, -10.0, 1e-9);
}

TEST(ViewportFrame, BlockedPointerAndClaimedKeys) {
  Fixture f;
  f.vp.pointer_blocked = true;
  f.in.primary_down = true;
  f.in.wheel = 1.0f;
  const auto r = f.frame();
  EXPECT_FALSE(r.primary_pressed);
  EXPECT_FLOAT_EQ(r.zoom, 2.0f);
  f.vp.pointer_blocked = false;
  f.in.escape = true;
  f.vp.esc_enter_claimed = true;
  EXPECT_FALSE(f.frame().escape_pressed);
  f.vp.esc_enter_claimed = false;
  EXPECT_TRUE(f.frame().escape_pressed);
}

}  // namespace
}  // namespace orvo::ui::viewport
