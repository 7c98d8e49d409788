#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/status_strip.hpp>

#include <gtest/gtest.h>

namespace orvo::ui::app {
namespace {

core::document::Document three_layouts() {
  core::document::OpenDocuments docs;
  docs.new_drawing();  // Model, Layout1, Layout2
  return std::move(*docs.documents.front());
}

TEST(StatusStrip, DeleteKeepsCurrentLayoutSensible) {
  struct Case {
    std::size_t current, remove, expect_current;
    bool removed;
  };
  const Case cases[] = {{2, 2, 1, true}, {2, 1, 1, true}, {1, 1, 0, true}, {1, 2, 1, true}, {0, 0, 0, false}, {1, 7, 1, false}};
  for (const Case& c : cases) {
    core::document::Document d = three_layouts();
    ASSERT_EQ(d.layouts.size(), 3u);
    d.current_layout = c.current;
    EXPECT_EQ(delete_layout(d, c.remove), c.removed);
    EXPECT_EQ(d.current_layout, c.expect_current) << c.current << " " << c.remove;
  }
}

TEST(StatusStrip, NewLayoutNameSkipsTakenNames) {
  core::document::Document d = three_layouts();
  EXPECT_EQ(new_layout_name(d), "Layout3");
  ASSERT_TRUE(rename_layout(d, 2, "Layout3"));
  EXPECT_EQ(new_layout_name(d), "Layout4");
  EXPECT_FALSE(rename_layout(d, 1, ""));
  EXPECT_FALSE(rename_layout(d, 9, "x"));
}

TEST(StatusStrip, SwitchesEchoAndWorkspace) {
  App app(AppInit{nullptr, false});
  app.command_line.history.clear();
  StatusStripRequests r;
  r.toggle_id = 10;
  r.toggle_value = 0;
  apply_strip_requests(app, r);
  EXPECT_FALSE(app.selection_cycling);
  EXPECT_EQ(app.command_line.history.back().text, "<Selection Cycling off>");
  StatusStripRequests w;
  w.workspace_request = 2;
  apply_strip_requests(app, w);
  EXPECT_EQ(app.workspace, 2);
  EXPECT_EQ(app.command_line.history.back().text, "<Workspace: 3D Modeling>");
  const std::size_t lines = app.command_line.history.size();
  apply_strip_requests(app, w);  // the same workspace in Ribbon mode: no echo
  EXPECT_EQ(app.command_line.history.size(), lines);
  StatusStripRequests m;
  m.ui_mode_request = 1;
  apply_strip_requests(app, m);
  EXPECT_EQ(app.command_line.history.back().text, "<Workspace: Talvern Classic>");
}

TEST(StatusStrip, PickPromptFollowsTheModifyCommandsStep) {
  using handlers::EditStep;
  App app(AppInit{});
  EXPECT_FALSE(pick_prompt(app).has_value());
  app.handlers.edit.step = EditStep::TrimEdges;
  app.handlers.edit.edges.resize(2);
  EXPECT_EQ(pick_prompt(app), "TRIM: Select cutting edges (2 picked) \u2014 Enter/right-click when done");
  const std::pair<EditStep, const char*> steps[] = {
      {EditStep::ExtendObjects, "EXTEND: Select object to extend (ESC to finish)"},
      {EditStep::FilletSecond, "FILLET: Select second object"},
      {EditStep::OffsetSide, "OFFSET: Pick side for offset"},
  };
  for (const auto& [step, text] : steps) {
    app.handlers.edit.step = step;
    EXPECT_EQ(pick_prompt(app), std::optional<std::string>(text));
  }
  app.handlers.edit.step = EditStep::FilletRadius;  // a typed value, not a pick
  EXPECT_FALSE(pick_prompt(app).has_value());
}

}  // namespace
}  // namespace orvo::ui::app
