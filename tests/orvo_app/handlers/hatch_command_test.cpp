// HATCH typed at the command line: one solid hatch from the closed objects of the selection,
// the others named and skipped; one undo step.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include "typed_session.hpp"

#include <orvo/cad/entities/hatch.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;

struct Session : test::TypedSession {
  std::vector<ent::Hatch> hatches() const {
    std::vector<ent::Hatch> out;
    auto docs = app.documents->read();
    for (const auto& [id, e] : docs->active_document()->entities()) {
      if (const auto* h = ent::entity_cast<ent::Hatch>(*e)) out.push_back(*h);
    }
    return out;
  }
};

TEST(HatchCommand, ClosedObjectsOfTheSelectionBecomeOneSolidHatch) {
  Session s;
  s.run({"CIRCLE 10,10 2", "LINE 0,0 5,0", "", "PLINE 0,0 5,0 5,5", "", "RECTANG 20,0 30,5"});
  s.select_all();
  s.run({"HATCH"});
  EXPECT_TRUE(s.has("Skipping Line (not a closed boundary).", HistoryKind::Notice));
  EXPECT_TRUE(s.has("Hatch created.", HistoryKind::Message));
  auto h = s.hatches();
  ASSERT_EQ(h.size(), 1u);
  EXPECT_TRUE(h[0].solid_fill);
  ASSERT_EQ(h[0].loops.size(), 2u);  // the circle and the rectangle; the open polyline is skipped
  const auto& circle = h[0].loops[0].vertices;
  ASSERT_EQ(circle.size(), 4u);
  EXPECT_EQ(circle[0].x, 12.0);
  EXPECT_EQ(circle[1].y, 12.0);
  EXPECT_NEAR(circle[0].bulge, std::tan(M_PI / 8.0), 1e-15);
  EXPECT_EQ(h[0].loops[1].vertices.size(), 4u);
  EXPECT_FALSE(s.app.command_line.active_command);
  s.run({"UNDO"});
  EXPECT_TRUE(s.hatches().empty());
}

TEST(HatchCommand, AsksForObjectsAndReportsNothingUsable) {
  Session s;
  s.run({"LINE 0,0 5,0", ""});
  s.run({"HATCH"});
  EXPECT_TRUE(s.has("Select closed objects for hatch boundary, then press Enter:", HistoryKind::Message));
  s.select_all();
  s.run({""});
  EXPECT_TRUE(s.has("No valid closed boundaries found in selection.", HistoryKind::Notice));
  EXPECT_TRUE(s.hatches().empty());
  EXPECT_FALSE(s.app.command_line.active_command);
}

}  // namespace
}  // namespace orvo::ui::app::handlers
