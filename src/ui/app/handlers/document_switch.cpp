#include <orvo/ui/app/handlers/document_switch.hpp>

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include <kit/log.hpp>

#include <cstdint>
#include <set>

namespace orvo::ui::app::handlers {

void sync_active_document_state(App& app) {
  std::uint64_t id = 0;
  std::set<std::uint64_t> open_ids;
  {
    auto docs = app.documents->write();
    if (core::document::Document* doc = docs->active_document()) {
      app.handlers.undo.of(*doc);  // gives the drawing its serial on first sight
      id = doc->document_serial;
    }
    for (const auto& d : docs->documents) open_ids.insert(d->document_serial);
  }
  std::uint64_t& shown = app.handlers.shown_drawing;
  if (id == shown) return;
  command_line::CommandLineState& cl = app.command_line;
  // Before any drawing was shown the lines (and a command just started) are the program's own;
  // the first drawing keeps them.
  if (shown != 0) {
    KIT_LOG_INFO("orvo::ui::app::handlers::command", "command line moves from drawing {} to {}", shown, id);
    end_running_command(app);
    cl.switch_drawing(shown, id);
    // A cell picked in the other drawing must not frame a table of the same id here.
    app.handlers.current_table_cell.reset();
  }
  shown = id;
  // Closed drawings leave nothing behind.
  std::erase_if(cl.saved_lines, [&](const auto& entry) { return entry.first != 0 && !open_ids.contains(entry.first); });
}

}  // namespace orvo::ui::app::handlers
