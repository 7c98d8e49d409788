#pragma once
// A fresh application with one new drawing, driven by command lines typed as a user types them.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::ui::app::handlers::test {

struct TypedSession {
  App app{AppInit{nullptr, false}};
  TypedSession() { app.documents->write()->new_drawing(); }
  // Each line is typed and submitted, and the command events it raised are handled.
  void run(const std::vector<std::string>& lines) {
    for (const auto& l : lines) {
      app.command_line.input = l;
      app.command_line.submit();
      drain_command_events(app);
    }
  }
  void select_all() {
    auto docs = app.documents->write();
    core::document::Document* doc = docs->active_document();
    for (const auto& [id, e] : doc->entities()) doc->selection.insert(id);
  }
  bool has(std::string_view text, command_line::HistoryKind kind) const {
    return std::any_of(app.command_line.history.begin(), app.command_line.history.end(),
                       [&](const auto& h) { return h.text == text && h.kind == kind; });
  }
};

}  // namespace orvo::ui::app::handlers::test
