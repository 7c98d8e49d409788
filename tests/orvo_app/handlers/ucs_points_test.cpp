// UCS by three points, a new origin, or a Z direction, typed at the command line.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include "typed_session.hpp"

#include <orvo/cad/entities/line.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvo::ui::app::handlers {
namespace {

using command_line::HistoryKind;
using core::document::UserCoordinateSystem;

struct Session : test::TypedSession {
  UserCoordinateSystem current() const { return app.documents->read()->active_document()->current_ucs(); }
};

TEST(UcsPoints, ThreePointsThenTypedPointsFollowIt) {
  Session s;
  s.run({"UCS 3", "10,10", "10,20", "0,10"});
  EXPECT_TRUE(s.has("UCS 'UCS_1' created from 3 points and set as current.", HistoryKind::Message));
  const UserCoordinateSystem u = s.current();
  EXPECT_EQ(u.name, "UCS_1");
  EXPECT_EQ(u.origin, (kit::Vec3{10, 10, 0}));
  EXPECT_EQ(u.x_axis, (kit::Vec3{0, 1, 0}));
  EXPECT_EQ(u.y_axis, (kit::Vec3{-1, 0, 0}));
  EXPECT_FALSE(s.app.command_line.active_command);
  // A line typed in the new system: along its X axis, which is world Y.
  s.run({"LINE 0,0 5,0", ""});
  auto docs = s.app.documents->read();
  const auto& entities = docs->active_document()->entities();
  ASSERT_EQ(entities.size(), 1u);
  const auto* line = cad::entities::entity_cast<cad::entities::Line>(*entities.begin()->second);
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->start.x, 10, 1e-9);
  EXPECT_NEAR(line->start.y, 10, 1e-9);
  EXPECT_NEAR(line->end.x, 10, 1e-9);
  EXPECT_NEAR(line->end.y, 15, 1e-9);
}

TEST(UcsPoints, OriginAndZAxis) {
  Session s;
  s.run({"UCS O", "5,6"});
  EXPECT_TRUE(s.has("UCS origin moved to 5.0000,6.0000.", HistoryKind::Message));
  EXPECT_EQ(s.current().name, "*ORIGIN*");
  EXPECT_EQ(s.current().origin, (kit::Vec3{5, 6, 0}));
  EXPECT_EQ(s.current().x_axis, (kit::Vec3{1, 0, 0}));

  Session z;
  z.run({"UCS ZA", "1,1", "1,11"});
  EXPECT_TRUE(z.has("UCS set from the Z-axis vector.", HistoryKind::Message));
  EXPECT_EQ(z.current().origin, (kit::Vec3{1, 1, 0}));
  EXPECT_EQ(z.current().x_axis, (kit::Vec3{-1, 0, 0}));
  EXPECT_EQ(z.current().y_axis, (kit::Vec3{0, 0, 1}));
}

TEST(UcsPoints, TheYAxisIsSquareToX) {
  // A third point off the square still gives a square system, on its side of the X axis.
  Session s;
  s.run({"UCS 3", "0,0", "10,0", "3,-4"});
  EXPECT_EQ(s.current().x_axis, (kit::Vec3{1, 0, 0}));
  EXPECT_EQ(s.current().y_axis, (kit::Vec3{0, -1, 0}));
}

TEST(UcsPoints, XPointOnTheOriginIsRefused) {
  Session s;
  s.run({"UCS 3", "2,2", "2,2", "5,5"});
  EXPECT_TRUE(s.has("X-axis point too close to origin", HistoryKind::Error));
  EXPECT_EQ(s.current().name, "WORLD");
  EXPECT_FALSE(s.app.command_line.active_command);
}

}  // namespace
}  // namespace orvo::ui::app::handlers
