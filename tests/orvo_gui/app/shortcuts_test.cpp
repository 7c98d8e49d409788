#include "headless_app.hpp"

#include <orvo/cad/entities/line.hpp>
#include <orvo/ui/app/document_ops.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvo::ui::app::test {
namespace {

using gui::Key;
using gui::Mods;

TEST(Shortcuts, FunctionKeysToggleWithNotices) {
  HeadlessApp h;
  h.start();
  h.key(Key::F7);
  h.frame();
  EXPECT_TRUE(h.app().grid_on);
  EXPECT_EQ(h.history().back(), "<Grid on>");
  h.key(Key::F3);
  h.frame();
  EXPECT_EQ(h.history().back(), "<OSNAP off>");
  h.key(Key::F5);
  h.frame();
  EXPECT_EQ(h.history().back(), "<Isoplane: turn Isometric Drafting on first (ISODRAFT)>");
  h.app().isodraft_on = true;
  for (const char* plane : {"Top", "Right", "Left"}) {
    h.key(Key::F5);
    h.frame();
    EXPECT_EQ(h.history().back(), std::string("<Isoplane ") + plane + ">");
  }
}

TEST(Shortcuts, CtrlTabWrapsAroundDocuments) {
  HeadlessApp h;
  h.start();
  {
    auto docs = h.app().documents->write();
    docs->new_drawing();
    docs->new_drawing();  // three drawings, the last active
  }
  h.key(Key::Tab, Mods::Ctrl);
  h.frame();
  EXPECT_EQ(h.history().back(), "<1 of 3: Drawing1>");
  h.key(Key::Tab, Mods::Ctrl | Mods::Shift);
  h.frame();
  EXPECT_EQ(h.history().back(), "<3 of 3: Drawing3>");
}

TEST(Shortcuts, SelectAllAndRepeatLastCommand) {
  HeadlessApp h;
  h.start();
  {
    auto docs = h.app().documents->write();
    auto& d = *docs->active_document();
    d.add_entity(std::make_unique<cad::entities::Line>(d.next_entity_id(), 0, 0, 1, 1));
    d.add_entity(std::make_unique<cad::entities::Line>(d.next_entity_id(), 0, 0, 2, 1));
  }
  h.key(Key::A, Mods::Ctrl);
  h.frame();
  EXPECT_EQ(h.history().back(), "2 object(s) selected");
  h.key(Key::Space);  // no last command yet: nothing visible
  h.frame();
  EXPECT_EQ(h.history().back(), "2 object(s) selected");
  h.app().command_line.last_command = "LINE";
  h.key(Key::Space);
  h.frame();
  const auto lines = h.history();
  EXPECT_THAT(lines, ::testing::Contains("Repeat: LINE"));
  EXPECT_EQ(lines.back(), "Specify first point:");
}

TEST(Shortcuts, TypedControlCharactersAreDropped) {
  HeadlessApp h;
  h.start();
  h.type("L\x01I\x7fNE");
  h.frame(2);
  EXPECT_EQ(h.app().command_line.input, "LINE");
}

TEST(DocumentOps, PointPairs) {
  EXPECT_EQ(parse_point_pair(" 3 , 4 "), (std::pair<double, double>{3, 4}));
  EXPECT_EQ(parse_point_pair("1,2,3"), (std::pair<double, double>{1, 2}));
  EXPECT_FALSE(parse_point_pair("5"));
  EXPECT_FALSE(parse_point_pair("x,4"));
  EXPECT_FALSE(parse_point_pair("4,"));
}

TEST(DocumentOps, ZoomToLimitsKeepsTwentyPreviousViews) {
  HeadlessApp h;
  h.start();
  ASSERT_TRUE(zoom_to_limits(h.app()));
  EXPECT_EQ(h.history().back(), "Zoom: no objects, zoomed to limits (0.00, 0.00) to (420.00, 297.00)");
  {
    const auto docs = h.app().documents->read();
    EXPECT_EQ(docs->active_document()->view.center, (kit::Vec2{210, 148.5}));
  }
  for (int i = 0; i < 24; ++i) ASSERT_TRUE(zoom_to_limits(h.app()));
  EXPECT_EQ(h.app().viewport.previous_views.size(), 20u);
  {
    auto docs = h.app().documents->write();
    docs->active_document()->settings.limmax.x = 0;  // min x == max x
  }
  EXPECT_FALSE(zoom_to_limits(h.app()));
}

TEST(DocumentOps, SelectAllOnEmptyDrawingStillAdvancesGeneration) {
  core::document::OpenDocuments docs;
  core::document::Document& d = docs.new_drawing();
  const auto before = d.selection_generation;
  select_all(d);
  EXPECT_TRUE(d.selection.empty());
  EXPECT_EQ(d.selection_generation, before + 1);
}

}  // namespace
}  // namespace orvo::ui::app::test
