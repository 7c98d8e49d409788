// -BLOCK typed at the command line: name, base point, the block made relative to it, and the
// selection replaced by one reference as one undo step.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include "typed_session.hpp"

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/core/document/block_entity.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;

struct Session : test::TypedSession {
  std::vector<std::string> kinds() const {
    std::vector<std::string> out;
    auto docs = app.documents->read();
    for (const auto& [id, e] : docs->active_document()->entities()) {
      if (const auto* i = ent::entity_cast<ent::Insert>(*e)) {
        out.push_back(fmt::format("insert {} {},{}", i->block_name, i->insertion_point.x, i->insertion_point.y));
      } else {
        out.emplace_back(e->type_name());
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

TEST(BlockDefine, NameBasePointThenOneReference) {
  Session s;
  s.run({"LINE 10,20 30,25", "", "CIRCLE 10,20 3"});
  s.select_all();
  s.run({"-BLOCK", "", "Part", "10,20"});
  EXPECT_TRUE(s.has("Block name cannot be empty.", HistoryKind::Error));
  EXPECT_TRUE(s.has("Block 'Part' created with 2 entities.", HistoryKind::Message));
  EXPECT_EQ(s.kinds(), std::vector<std::string>{"insert Part 10,20"});
  {
    auto docs = s.app.documents->read();
    const auto& def = docs->active_document()->blocks.at("Part");
    ASSERT_EQ(def.entities.size(), 2u);
    const auto* line = std::get_if<core::document::block::Line>(&def.entities[0]);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->start, (kit::Vec2{0, 0}));
    EXPECT_EQ(line->end, (kit::Vec2{20, 5}));
  }
  s.run({"UNDO"});
  EXPECT_EQ(s.kinds(), (std::vector<std::string>{"Circle", "Line"}));
  EXPECT_TRUE(s.has("Undo: Block Define", HistoryKind::Notice));

  // The same name again redefines the block.
  s.select_all();
  s.run({"-BLOCK", "Part", "0,0"});
  EXPECT_TRUE(s.has("Block 'Part' redefined with 2 entities.", HistoryKind::Message));
}

TEST(BlockDefine, AsksForObjectsFirstWhenNothingIsSelected) {
  Session s;
  s.run({"LINE 0,0 5,0", "", "-BLOCK"});
  EXPECT_TRUE(s.has("Select objects:", HistoryKind::Message));
  s.select_all();
  s.run({"", "Stub", "0,0"});
  EXPECT_TRUE(s.has("Block 'Stub' created with 1 entities.", HistoryKind::Message));
  EXPECT_FALSE(s.app.command_line.active_command);
}

}  // namespace
}  // namespace orvo::ui::app::handlers
