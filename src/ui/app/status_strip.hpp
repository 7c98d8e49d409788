#pragma once
// The bottom strip's requests (layout tabs, drafting switches, workspace and interface mode, a
// command typed for the user) and how they are carried out after the strip is drawn.

#include <orvo/core/document/document.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvo::ui::app {

class App;

struct StatusStripRequests {
  std::optional<std::size_t> switch_layout;
  std::optional<std::size_t> delete_layout;
  std::optional<double> set_viewport_scale;
  std::optional<std::pair<std::size_t, std::string>> rename_layout;
  std::optional<std::string_view> command;
  std::optional<std::uint8_t> isolate;
  std::uint8_t toggle_value = 2;  // 0 off, 1 on, 2 none
  std::uint8_t toggle_id = 0;
  bool new_layout = false;
  std::uint8_t ui_mode_request = 2;      // 0 Ribbon, 1 Classic, 2 none
  std::uint8_t workspace_request = 255;  // 0..2, 255 none
};

// "Layout<n>" with n from the layout count (Model included) upwards, the first name not taken.
std::string new_layout_name(const core::document::Document& doc);
// Removes layout i (never 0, the Model layout) and keeps the current index pointing at the same
// layout, or the one before it, or the last. False when nothing was removed.
bool delete_layout(core::document::Document& doc, std::size_t i);
// Renames layout i; an empty name or an index out of range changes nothing.
bool rename_layout(core::document::Document& doc, std::size_t i, std::string_view name);

// What the running modify command wants picked, for the strip; none while it waits for nothing
// (or for a typed value). Edge counts come from the TRIM or EXTEND edge list.
std::optional<std::string> pick_prompt(const App& app);

// Carries out the strip's requests in their fixed order: layouts, drafting switch, workspace,
// interface mode, command.
void apply_strip_requests(App& app, StatusStripRequests requests);

}  // namespace orvo::ui::app
