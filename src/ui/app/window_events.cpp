#include <orvo/ui/app/window_events.hpp>

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/block_windows.hpp>
#include <orvo/ui/app/handlers/command.hpp>

namespace orvo::ui::app {
namespace {

using command_line::CommandEventKind;
using command_line::HistoryKind;
namespace ev = command_line::ev;

void show_command_line(App& app) {
  app.show_command_line = true;
  app.command_line.push_history("Command line shown", HistoryKind::Notice);
}

}  // namespace

bool handle_window_event(App& app, const command_line::CommandEvent& event) {
  switch (event.kind()) {
    case CommandEventKind::PointInput: {
      const auto& p = *event.get<ev::PointInput>();
      return insert_point(app, {p.f0, p.f1});
    }
    case CommandEventKind::ShowLayerPropertiesManager: app.lpm_open = true; return true;
    case CommandEventKind::StartTextStyle: app.text_style_manager.manager_open = true; return true;
    case CommandEventKind::ShowDimStyles: app.dimstyle_manager.manager_open = true; return true;
    case CommandEventKind::ToggleProperties:
      app.panels.properties = true;
      app.command_line.push_history("Properties palette open", HistoryKind::Notice);
      return true;
    case CommandEventKind::ClosePropertiesPalette: app.panels.properties = false; return true;
    case CommandEventKind::RibbonShow:
      app.ui_mode = 0;
      app.ribbon.minimized = false;
      app.command_line.push_history("Ribbon shown (RIBBONCLOSE returns to the classic menu)", HistoryKind::Notice);
      return true;
    case CommandEventKind::RibbonClose:
      app.ui_mode = 1;
      app.command_line.push_history("Ribbon closed — classic menu and toolbar active (RIBBON re-opens it)",
                                    HistoryKind::Notice);
      return true;
    case CommandEventKind::CmdLineHide: app.show_command_line = false; return true;
    case CommandEventKind::CmdLineShow: show_command_line(app); return true;
    case CommandEventKind::CmdLineToggle:
      if (app.show_command_line) {
        app.show_command_line = false;
      } else {
        show_command_line(app);
      }
      return true;
    case CommandEventKind::CmdLineFloat: {
      const bool floating = event.get<ev::CmdLineFloat>()->f0;
      app.panel.floating = floating;
      app.show_command_line = true;
      app.command_line.push_history(floating ? "Command line floating (CMDLINEDOCK returns it to the bottom panel)"
                                             : "Command line docked (CMDLINEFLOAT for the translucent palette)",
                                    HistoryKind::Message);
      return true;
    }
    case CommandEventKind::StartDdedit:
      // The command line has asked for the text; the drawing area answers the pick.
      return true;
    default: return false;
  }
}

void run_command_text(App& app, std::string_view text) {
  if (text.empty()) return;
  command_line::CommandLineState& cl = app.command_line;
  if (cl.active_command) {
    cl.push_history("*Cancel*", HistoryKind::Message);
    cl.events.push_back(command_line::CommandEvent(ev::Cancel{}));
    run_command_events(app);
    cl.active_command.reset();
    cl.pending = command_line::PendingPrompt{};
  }
  cl.input = std::string(text);
  cl.submit();
  run_command_events(app);
}

void run_command_events(App& app) {
  while (!app.command_line.events.empty()) {
    command_line::CommandEvent e = std::move(app.command_line.events.front());
    app.command_line.events.pop_front();
    if (!handle_window_event(app, e)) handlers::handle_command_event(app, std::move(e));
  }
}

}  // namespace orvo::ui::app
