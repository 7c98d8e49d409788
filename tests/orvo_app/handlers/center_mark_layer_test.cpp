// CENTERMARK and its Layer option: marks on the selected circles and arcs (one undo step) or on
// those picked next, placed on the drawing's centre-mark layer.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/center_mark_commands.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include "typed_session.hpp"

#include <orvo/cad/entities/center_mark.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;

struct Session : test::TypedSession {
  std::vector<ent::CenterMark> marks() const {
    std::vector<ent::CenterMark> out;
    auto docs = app.documents->read();
    for (const auto& [id, e] : docs->active_document()->entities()) {
      if (const auto* m = ent::entity_cast<ent::CenterMark>(*e)) out.push_back(*m);
    }
    return out;
  }
  std::string setting() const { return app.documents->read()->active_document()->center_mark_layer; }
  bool has_layer(std::string_view name) const { return app.documents->read()->active_document()->layers.get(name); }
};

TEST(CenterMarkLayer, AnswersSetTheLayerOfNewMarks) {
  Session s;
  s.run({"CIRCLE 0,0 5", "ARC 10,0 15,5 20,0", "LINE 0,0 9,9", ""});
  s.run({"CENTERMARK"});
  EXPECT_TRUE(s.has("Select circle or arc to add center mark or [Layer]:", HistoryKind::Message));
  s.run({"L"});
  EXPECT_TRUE(s.has("Enter layer name or select object to specify layer to place centermarks or . for use current "
                    "[?/eXit] <\"Use current\">:",
                    HistoryKind::Message));
  s.run({"?"});
  EXPECT_TRUE(s.has("Layers: 0", HistoryKind::Notice));
  s.run({"  Marks  "});
  EXPECT_EQ(s.setting(), "Marks");
  EXPECT_TRUE(s.has_layer("MARKS"));  // made when missing
  s.run({"L", "bad|name"});
  EXPECT_EQ(s.setting(), "Marks");
  EXPECT_FALSE(s.has_layer("bad|name"));
  s.run({""});  // ends the picking
  EXPECT_FALSE(s.app.command_line.active_command);

  s.select_all();
  s.run({"CENTERMARK"});
  EXPECT_TRUE(s.has("CENTERMARK: 2 center mark(s) created.", HistoryKind::Message));
  auto m = s.marks();
  ASSERT_EQ(m.size(), 2u);
  for (const auto& mark : m) EXPECT_EQ(mark.properties().layer, "Marks");
  s.run({"UNDO"});
  EXPECT_TRUE(s.marks().empty());  // one step
  s.app.documents->write()->active_document()->clear_selection();

  s.run({"CENTERMARK", "L", "."});
  EXPECT_EQ(s.setting(), ".");
  s.run({"L"});
  EXPECT_TRUE(s.has("Enter layer name or select object to specify layer to place centermarks or . for use current "
                    "[?/eXit] <\"Use current\">:",
                    HistoryKind::Message));
  s.run({"", "5,0"});  // a pick on the circle's outline
  m = s.marks();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].properties().layer, "0");
  EXPECT_EQ(m[0].center, (ent::Point2{0, 0}));
  EXPECT_DOUBLE_EQ(m[0].size, 5.0);
}

TEST(CenterMarkLayer, LayerNameRule) {
  EXPECT_TRUE(is_valid_layer_name("Axes-1 (centre)"));
  for (std::string_view bad : {"a\"b", "a*b", "a,b", "a/b", "a:b", "a;b", "a<b", "a=b", "a>b", "a?b", "a\\b", "a`b", "a|b"}) {
    EXPECT_FALSE(is_valid_layer_name(bad)) << bad;
  }
  EXPECT_TRUE(is_valid_layer_name(std::string(255, 'x')));
  EXPECT_FALSE(is_valid_layer_name(std::string(256, 'x')));
}

}  // namespace
}  // namespace orvo::ui::app::handlers
