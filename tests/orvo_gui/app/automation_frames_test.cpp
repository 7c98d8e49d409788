#include "headless_app.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace orvo::ui::app::test {
namespace {

core::document::ViewState active_view(HeadlessApp& h) {
  const auto docs = h.app().documents->read();
  return docs->active_document()->view;
}

TEST(AutomationFrames, ViewAndPanChangeTheActiveView) {
  ::setenv("ORVO_SHOTPATH", "/nonexistent/shot.png", 1);
  ::setenv("ORVO_SHOT_VIEW", "5,6,2", 1);
  ::setenv("ORVO_SHOT_PAN", "10,0", 1);
  HeadlessApp h;
  h.start();
  h.frame(10);
  EXPECT_EQ(active_view(h).center, (kit::Vec2{5, 6}));
  EXPECT_EQ(active_view(h).zoom, 2.0f);
  h.frame(10);  // the pan on frame 20: 10 points right at zoom 2
  EXPECT_EQ(active_view(h).center, (kit::Vec2{0, 6}));
}

TEST(AutomationFrames, NonFiniteViewAndPanMoveNothing) {
  ::setenv("ORVO_SHOTPATH", "/nonexistent/shot.png", 1);
  ::setenv("ORVO_SHOT_VIEW", "0,0,nan", 1);
  ::setenv("ORVO_SHOT_PAN", "inf,0", 1);
  HeadlessApp h;
  h.start();
  const core::document::ViewState before = active_view(h);
  h.frame(25);
  EXPECT_EQ(active_view(h).zoom, before.zoom);
  EXPECT_EQ(active_view(h).center, before.center);
  ::setenv("ORVO_SHOT_VIEW", "0,0,1e40", 1);  // beyond a float
  HeadlessApp g;
  g.start();
  g.frame(12);
  EXPECT_TRUE(std::isfinite(active_view(g).zoom));
}

TEST(AutomationFrames, CommandFrameTypesLines) {
  ::setenv("ORVO_SHOTPATH", "/nonexistent/shot.png", 1);
  ::setenv("ORVO_SHOT_CMD", "LINE; ;#", 1);
  HeadlessApp h;
  h.start();
  h.frame(12);
  const auto lines = h.history();
  EXPECT_NE(std::find(lines.begin(), lines.end(), "Command: LINE"), lines.end());
  // The empty line after LINE is Enter, which the command handlers take as the end of LINE.
  EXPECT_EQ(h.app().command_line.active_command, std::nullopt);
  EXPECT_EQ(h.app().command_line.input, "");  // "#" was typed as an empty line
  EXPECT_TRUE(h.app().command_line.events.empty());  // what the lines queued was taken
  // Later tests in this program must not type these lines again.
  ::unsetenv("ORVO_SHOT_CMD");
  ::unsetenv("ORVO_SHOTPATH");
}

}  // namespace
}  // namespace orvo::ui::app::test
