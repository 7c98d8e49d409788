// COPYCLIP, CUTCLIP, PASTECLIP, PASTEORIG and PASTEBLOCK typed through the command line.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include "typed_session.hpp"

#include <orvo/cad/entities/circle.hpp>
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

std::string f2(double v) { return fmt::format("{:.2f}", std::abs(v) < 5e-3 ? 0.0 : v); }

std::string describe(const ent::Entity& e) {
  const std::string tail = " @" + e.properties().layer;
  if (const auto* l = ent::entity_cast<ent::Line>(e)) {
    return fmt::format("line {},{} {},{}", f2(l->start.x), f2(l->start.y), f2(l->end.x), f2(l->end.y)) + tail;
  }
  if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    return fmt::format("circle {},{} r{}", f2(c->center.x), f2(c->center.y), f2(c->radius)) + tail;
  }
  if (const auto* i = ent::entity_cast<ent::Insert>(e)) {
    return fmt::format("insert {} {},{}", i->block_name, f2(i->insertion_point.x), f2(i->insertion_point.y)) + tail;
  }
  return std::string(e.type_name());
}

struct Session : test::TypedSession {
  std::vector<std::string> entities() const {
    std::vector<std::string> out;
    auto docs = app.documents->read();
    for (const auto& [id, e] : docs->active_document()->entities()) out.push_back(describe(*e));
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<ent::EntityId> ids() const {
    auto docs = app.documents->read();
    std::vector<ent::EntityId> out;
    for (const auto& [id, e] : docs->active_document()->entities()) out.push_back(id);
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<ent::EntityId> selected() const {
    auto docs = app.documents->read();
    const auto& sel = docs->active_document()->selection;
    std::vector<ent::EntityId> out(sel.begin(), sel.end());
    std::sort(out.begin(), out.end());
    return out;
  }
};

// A line from 0,0 to 10,0 and a circle at 5,8 radius 2: their bounds' centre is 5,5.
const std::vector<std::string> kDrawing = {"LINE 0,0 10,0", "", "CIRCLE 5,8 2"};

TEST(Clipboard, CopyWaitsForASelectionThenPastesInPlace) {
  Session s;
  s.run(kDrawing);
  s.run({"COPYCLIP"});
  EXPECT_TRUE(s.has("Select objects:", HistoryKind::Message));
  EXPECT_EQ(s.app.command_line.active_command, std::optional<std::string>("COPYCLIP"));
  s.select_all();
  s.run({""});
  EXPECT_TRUE(s.has("2 object(s) copied to clipboard", HistoryKind::Notice));
  EXPECT_FALSE(s.app.command_line.active_command);

  const auto original = s.ids();
  s.run({"PASTEORIG"});
  const auto first = s.ids();
  s.run({"PASTEORIG"});
  const auto second = s.ids();
  EXPECT_TRUE(s.has("2 object(s) pasted at original coordinates", HistoryKind::Notice));
  ASSERT_EQ(second.size(), 6u);
  // The second paste's ids follow the first's; each paste is selected alone.
  EXPECT_LT(first.back(), second[4]);
  EXPECT_EQ(s.selected(), (std::vector<ent::EntityId>{second[4], second[5]}));
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"circle 5.00,8.00 r2.00 @0", "circle 5.00,8.00 r2.00 @0",
                                                    "circle 5.00,8.00 r2.00 @0", "line 0.00,0.00 10.00,0.00 @0",
                                                    "line 0.00,0.00 10.00,0.00 @0", "line 0.00,0.00 10.00,0.00 @0"}));
  s.run({"UNDO"});
  EXPECT_EQ(s.ids(), first);
  EXPECT_NE(first, original);
}

TEST(Clipboard, CutThenPasteAtPointsUntilEnter) {
  Session s;
  s.run(kDrawing);
  s.select_all();
  s.run({"CUTCLIP"});
  EXPECT_TRUE(s.has("2 object(s) cut to clipboard", HistoryKind::Notice));
  EXPECT_TRUE(s.entities().empty());
  // Placed by the point minus the base 5,5, twice, then Enter ends it.
  s.run({"PASTECLIP", "105,5", "5,-95", ""});
  EXPECT_TRUE(s.has("Specify insertion point (2 object(s) in clipboard):", HistoryKind::Message));
  EXPECT_TRUE(s.has("PASTECLIP: Command completed", HistoryKind::Notice));
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"circle 105.00,8.00 r2.00 @0", "circle 5.00,-92.00 r2.00 @0",
                                                    "line 0.00,-100.00 10.00,-100.00 @0",
                                                    "line 100.00,0.00 110.00,0.00 @0"}));
  EXPECT_FALSE(s.app.command_line.active_command);
  // Each placement is its own step; the cut is one too.
  s.run({"UNDO", "UNDO", "UNDO"});
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"circle 5.00,8.00 r2.00 @0", "line 0.00,0.00 10.00,0.00 @0"}));
}

TEST(Clipboard, CopyPutsASummaryOnTheSystemClipboard) {
  Session s;
  std::string text;
  s.app.handlers.put_system_clipboard = [&](const std::string& t) { text = t; };
  s.run({"LINE 0,0 10,0 10,10", "", "CIRCLE 5,8 2"});
  s.select_all();
  s.run({"COPYCLIP"});
  EXPECT_EQ(text, "Talvern: 3 object(s) copied\n  2 x Line\n  1 x Circle\n");
}

TEST(Clipboard, EmptyClipboardEndsTheCommand) {
  Session s;
  s.run({"PASTECLIP"});
  EXPECT_TRUE(s.has("Clipboard is empty", HistoryKind::Notice));
  EXPECT_FALSE(s.app.command_line.active_command);
  s.run({"PASTEORIG", "PASTEBLOCK"});
  EXPECT_TRUE(s.entities().empty());
}

TEST(Clipboard, ContentOutlivesItsDrawing) {
  Session s;
  s.run(kDrawing);
  s.select_all();
  s.run({"COPYCLIP", "NEW", "PASTEORIG"});
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"circle 5.00,8.00 r2.00 @0", "line 0.00,0.00 10.00,0.00 @0"}));
}

TEST(Clipboard, PasteBlockNamesANewBlockAroundTheBase) {
  Session s;
  s.run(kDrawing);
  {
    auto docs = s.app.documents->write();
    core::document::Document* doc = docs->active_document();
    for (const char* n : {"_PastedBlock_1", "_PastedBlock_2"}) doc->blocks[n].name = n;
  }
  s.select_all();
  s.app.viewport.cursor_world = {50, 60};
  s.run({"COPYCLIP", "PASTEBLOCK"});
  EXPECT_TRUE(s.has("Pasted 2 object(s) as block '_PastedBlock_3'", HistoryKind::Notice));
  EXPECT_EQ(s.entities(), (std::vector<std::string>{"circle 5.00,8.00 r2.00 @0", "insert _PastedBlock_3 50.00,60.00 @0",
                                                    "line 0.00,0.00 10.00,0.00 @0"}));
  auto docs = s.app.documents->read();
  const auto& def = docs->active_document()->blocks.at("_PastedBlock_3");
  ASSERT_EQ(def.entities.size(), 2u);
  // The block's origin is the centre of the copied bounds: the line now runs from -5,-5.
  const auto* line = std::get_if<core::document::block::Line>(&def.entities[0]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->start, (kit::Vec2{-5, -5}));
  EXPECT_EQ(line->end, (kit::Vec2{5, -5}));
  EXPECT_EQ(def.entity_shown, (std::vector<bool>{true, true}));
}

}  // namespace
}  // namespace orvo::ui::app::handlers
