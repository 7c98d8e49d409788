// ZOOM typed at the command line: Window by two corners, Extents, Object, In and Out, Previous.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvo::ui::app::handlers {
namespace {

using command_line::HistoryKind;

struct Session {
  App app{AppInit{nullptr, false}};
  Session() {
    app.documents->write()->new_drawing();
    app.viewport_size = {1000, 1000};
    app.viewport.view = view();
  }
  void run(const std::vector<std::string>& lines) {
    for (const auto& l : lines) {
      app.command_line.input = l;
      app.command_line.submit();
      drain_command_events(app);
    }
  }
  core::document::ViewState view() const { return app.documents->read()->active_document()->view; }
  bool has(std::string_view text, HistoryKind kind) const {
    return std::any_of(app.command_line.history.begin(), app.command_line.history.end(),
                       [&](const auto& h) { return h.text == text && h.kind == kind; });
  }
};

TEST(ZoomCommands, WindowThenPrevious) {
  Session s;
  const auto before = s.view();
  s.run({"ZOOM", "W", "100,50", "0,0"});
  EXPECT_TRUE(s.has("Specify opposite corner:", HistoryKind::Message));
  EXPECT_NEAR(s.view().zoom, 9.5f, 1e-4);
  EXPECT_EQ(s.view().center, (kit::Vec2{50, 25}));
  EXPECT_EQ(s.app.viewport.view.center, (kit::Vec2{50, 25}));
  EXPECT_FALSE(s.app.command_line.active_command);
  s.run({"ZOOM P"});
  EXPECT_TRUE(s.has("Previous view restored.", HistoryKind::Notice));
  EXPECT_EQ(s.view(), before);
  s.run({"ZOOM P"});
  EXPECT_TRUE(s.has("No previous view.", HistoryKind::Notice));
}

TEST(ZoomCommands, ExtentsObjectAndSteps) {
  Session s;
  s.run({"LINE 0,0 100,50", "", "ZOOM E"});
  EXPECT_TRUE(s.has("Zoom Extents: 1 entities, (0.00, 0.00) to (100.00, 50.00)", HistoryKind::Notice));
  EXPECT_NEAR(s.view().zoom, 9.5f, 1e-4);
  EXPECT_EQ(s.view().center, (kit::Vec2{50, 25}));

  s.run({"ZOOM OBJECT"});
  EXPECT_TRUE(s.has("ZOOM Object: select one or more objects first", HistoryKind::Error));

  s.run({"ZOOM I"});
  EXPECT_NEAR(s.view().zoom, 9.5f * 1.5f, 1e-3);
  s.run({"ZOOM O", "ZOOM O"});
  EXPECT_NEAR(s.view().zoom, 9.5f / 1.5f, 1e-3);
  EXPECT_TRUE(s.has("Zoom: 6.33x", HistoryKind::Notice));
}

}  // namespace
}  // namespace orvo::ui::app::handlers
