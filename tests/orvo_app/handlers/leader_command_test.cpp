// LEADER typed at the command line: the selection is let go, the points make one leader with its
// arrowhead at the first, and Enter ends it (one undo step).

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include "typed_session.hpp"

#include <orvo/cad/entities/leader.hpp>

#include <gtest/gtest.h>

#include <vector>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;

struct Session : test::TypedSession {
  std::vector<ent::Leader> leaders() const {
    std::vector<ent::Leader> out;
    auto docs = app.documents->read();
    for (const auto& [id, e] : docs->active_document()->entities()) {
      if (const auto* l = ent::entity_cast<ent::Leader>(*e)) out.push_back(*l);
    }
    return out;
  }
  std::size_t selected() const { return app.documents->read()->active_document()->selection.size(); }
};

TEST(LeaderCommand, PointsThenEnterMakeOneLeader) {
  Session s;
  s.run({"LINE 0,0 5,5", ""});
  s.select_all();
  s.run({"LEADER"});
  EXPECT_EQ(s.selected(), 0u);
  EXPECT_TRUE(s.has("Specify leader start point:", HistoryKind::Message));
  s.run({"0,0", "0,0", "10,5", "20,5", ""});  // a repeated point adds no vertex
  const auto l = s.leaders();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].vertices, (std::vector<ent::Point2>{{0, 0}, {10, 5}, {20, 5}}));
  EXPECT_TRUE(s.has("Leader created with 3 vertices", HistoryKind::Notice));
  EXPECT_FALSE(s.app.command_line.active_command);
  s.run({"UNDO"});
  EXPECT_TRUE(s.leaders().empty());

  s.run({"LEADER", "3,3", ""});  // one point is no leader
  EXPECT_TRUE(s.leaders().empty());
  EXPECT_FALSE(s.app.command_line.active_command);
}

}  // namespace
}  // namespace orvo::ui::app::handlers
