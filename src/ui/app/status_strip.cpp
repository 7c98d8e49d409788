#include <orvo/ui/app/status_strip.hpp>

#include <orvo/ui/app/app.hpp>

#include <kit/log.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>

namespace orvo::ui::app {
namespace {

constexpr std::string_view kLogTarget = "orvo::ui::app::renderers::main_ui";

constexpr std::array<std::string_view, 3> kWorkspaceNames{"Drafting & Annotation", "3D Basics", "3D Modeling"};

void apply_toggle(App& app, std::uint8_t id, bool on) {
  auto echo = [&](std::string_view label) {
    app.command_line.push_history(fmt::format("<{} {}>", label, on ? "on" : "off"), command_line::HistoryKind::Notice);
  };
  switch (id) {
    case 0: app.snap_on = on; break;
    case 1: app.grid_on = on; break;
    case 2: app.ortho_on = on; break;
    case 3: app.osnap_on = on; break;
    case 4: app.polar_on = on; break;
    case 5: app.otrack_on = on; break;
    case 6: echo("Dynamic UCS"); break;
    case 7: app.dynamic_input_on = on, echo("Dynamic Input"); break;
    case 8: app.lineweight_display = on; break;
    case 9: app.transparency_display = on, echo("Transparency Display"); break;
    case 10: app.selection_cycling = on, echo("Selection Cycling"); break;
    case 11: echo("Infer Constraints"); break;
    case 12: echo("Drawing Utilities"); break;
    case 13: app.isodraft_on = on, echo("Isometric Drafting"); break;
    default: break;
  }
}

}  // namespace

std::string new_layout_name(const core::document::Document& doc) {
  for (std::size_t n = doc.layouts.size();; ++n) {
    std::string name = "Layout" + std::to_string(n);
    if (std::none_of(doc.layouts.begin(), doc.layouts.end(), [&](const auto& l) { return l.name == name; })) return name;
  }
}

bool delete_layout(core::document::Document& doc, std::size_t i) {
  if (i == 0 || i >= doc.layouts.size()) return false;
  const std::string name = doc.layouts[i].name;
  doc.layouts.erase(doc.layouts.begin() + static_cast<std::ptrdiff_t>(i));
  const std::size_t m = doc.layouts.size();
  std::size_t& c = doc.current_layout;
  if (c < m) {
    if (c == i) {
      c = 0;
    } else if (i < c) {
      c = c - 1;
    }
  } else {
    c = m - 1;
  }
  doc.mark_dirty();
  KIT_LOG_INFO(kLogTarget, "Deleted layout '{}' at index {}", name, i);
  return true;
}

bool rename_layout(core::document::Document& doc, std::size_t i, std::string_view name) {
  if (name.empty() || i >= doc.layouts.size()) return false;
  doc.layouts[i].name = std::string(name);
  doc.mark_dirty();
  KIT_LOG_INFO(kLogTarget, "Renamed layout at index {} to '{}'", i, name);
  return true;
}

void apply_strip_requests(App& app, StatusStripRequests r) {
  if (r.switch_layout) {
    auto docs = app.documents->write();
    if (auto* doc = docs->active_document(); doc != nullptr && *r.switch_layout < doc->layouts.size()) {
      doc->switch_layout(*r.switch_layout);
      KIT_LOG_INFO(kLogTarget, "Switched to layout index {}", *r.switch_layout);
    }
  }
  if (r.new_layout) {
    auto docs = app.documents->write();
    if (auto* doc = docs->active_document()) {
      const std::string name = new_layout_name(*doc);
      const std::size_t index = doc->add_layout(name);
      KIT_LOG_INFO(kLogTarget, "Created new layout '{}' at index {}", name, index);
    }
  }
  if (r.delete_layout) {
    auto docs = app.documents->write();
    if (auto* doc = docs->active_document()) delete_layout(*doc, *r.delete_layout);
  }
  if (r.rename_layout) {
    auto docs = app.documents->write();
    if (auto* doc = docs->active_document()) rename_layout(*doc, r.rename_layout->first, r.rename_layout->second);
  }
  if (r.toggle_value != 2) apply_toggle(app, r.toggle_id, r.toggle_value == 1);
  if (r.workspace_request != 255 && r.workspace_request < kWorkspaceNames.size()) {
    const bool same = r.workspace_request == app.workspace;
    const bool was_ribbon = app.ui_mode == 0;
    app.workspace = r.workspace_request;
    app.ui_mode = 0;
    if (!same || !was_ribbon) {
      app.command_line.push_history(fmt::format("<Workspace: {}>", kWorkspaceNames[app.workspace]),
                                    command_line::HistoryKind::Notice);
    }
  }
  if (r.ui_mode_request != 2 && r.ui_mode_request != app.ui_mode) {
    app.ui_mode = r.ui_mode_request;
    app.command_line.push_history(app.ui_mode == 1 ? "<Workspace: Talvern Classic>" : "<Workspace: Drafting & Annotation>",
                                  command_line::HistoryKind::Notice);
  }
  if (r.command) app.command_line.process_command(*r.command);
}

std::optional<std::string> pick_prompt(const App& app) {
  using handlers::EditStep;
  const handlers::EditState& e = app.handlers.edit;
  switch (e.step) {
    case EditStep::TrimEdges:
      return fmt::format("TRIM: Select cutting edges ({} picked) \u2014 Enter/right-click when done", e.edges.size());
    case EditStep::TrimObjects: return "TRIM: Select object to trim (ESC to finish)";
    case EditStep::ExtendEdges:
      return fmt::format("EXTEND: Select boundary edges ({} picked) \u2014 Enter/right-click when done", e.edges.size());
    case EditStep::ExtendObjects: return "EXTEND: Select object to extend (ESC to finish)";
    case EditStep::FilletFirst: return "FILLET: Select first object";
    case EditStep::FilletSecond: return "FILLET: Select second object";
    case EditStep::ChamferFirst: return "CHAMFER: Select first line";
    case EditStep::ChamferSecond: return "CHAMFER: Select second line";
    case EditStep::OffsetObject: return "OFFSET: Select object to offset";
    case EditStep::OffsetSide: return "OFFSET: Pick side for offset";
    case EditStep::None:
    case EditStep::OffsetDistance:
    case EditStep::FilletRadius:
    case EditStep::ChamferFirstDistance:
    case EditStep::ChamferSecondDistance: return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace orvo::ui::app
