// The Rename, Block Definition and Insert windows. Each reads what it shows under the read lock,
// draws without holding it, and hands its result to the work that changes the drawing.

#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/app/block_windows.hpp>
#include <orvo/ui/app/handlers/rename_objects.hpp>
#include <orvo/ui/app/handlers/block_define.hpp>
#include <orvo/ui/gui/window.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace orvo::ui::app {
namespace {

namespace doc_ns = core::document;
using command_line::HistoryKind;

const ImVec2 kButton(72, 22);
constexpr float kButtonGap = 6.0f;
const ImVec4 kWarnColour(230 / 255.0f, 160 / 255.0f, 60 / 255.0f, 1.0f);
const ImVec4 kErrorColour(240 / 255.0f, 90 / 255.0f, 90 / 255.0f, 1.0f);

constexpr const char* kRenameWindow = "Rename";
constexpr const char* kBlockWindow = "Block Definition";
constexpr const char* kInsertWindow = "Insert";
constexpr const char* kRenameSalt = "rename_dialog";
constexpr const char* kBlockSalt = "block_definition";
constexpr const char* kInsertSalt = "insert_block";

// The footer buttons along the bottom right, given right to left; `enabled` in the same order.
// The index of the one clicked.
std::optional<std::size_t> footer(std::initializer_list<const char*> right_to_left, std::initializer_list<bool> enabled) {
  const ImGuiStyle& style = ImGui::GetStyle();
  const float bottom = ImGui::GetWindowHeight() - style.WindowPadding.y - kButton.y;
  float x = ImGui::GetWindowWidth() - style.WindowPadding.x;
  std::optional<std::size_t> clicked;
  std::size_t i = 0;
  auto on = enabled.begin();
  for (const char* label : right_to_left) {
    x -= kButton.x;
    ImGui::SetCursorPos(ImVec2(x, bottom));
    const bool usable = on == enabled.end() || *on;
    if (!usable) ImGui::BeginDisabled();
    if (ImGui::Button(label, kButton) && usable) clicked = i;
    if (!usable) ImGui::EndDisabled();
    if (on != enabled.end()) ++on;
    x -= kButtonGap;
    ++i;
  }
  return clicked;
}

std::vector<std::string> insertable_block_names(const doc_ns::Document& doc) {
  std::vector<std::string> names;
  for (const auto& [name, def] : doc.blocks) {
    if (!name.starts_with('*') && !def.is_xref) names.push_back(name);
  }
  std::stable_sort(names.begin(), names.end(),
                   [](const std::string& a, const std::string& b) { return kit::ascii_lower(a) < kit::ascii_lower(b); });
  return names;
}

bool drag_row(const char* label, const char* id, double& value, float speed, const char* format, bool enabled) {
  if (!enabled) ImGui::BeginDisabled();
  ImGui::TextUnformatted(label);
  ImGui::SameLine(48);
  ImGui::SetNextItemWidth(120);
  const bool changed = ImGui::DragScalar(id, ImGuiDataType_Double, &value, speed, nullptr, nullptr, format);
  if (!enabled) ImGui::EndDisabled();
  return changed;
}

// --- Rename ---

constexpr std::array<const char*, 4> kRenameCategories{"Layers", "Blocks", "Text Styles", "Dimension Styles"};

const std::vector<std::string>& rename_items(const handlers::RenameDialog& d) {
  switch (d.category) {
    case 1: return d.block_names;
    case 2: return d.text_style_names;
    case 3: return d.dim_style_names;
    default: return d.layer_names;
  }
}

void rename_body(handlers::RenameDialog& d, bool& ok, bool& cancel) {
  const float list_height = 190.0f;
  const float column = (ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ItemSpacing.x) * 0.5f;
  ImGui::BeginGroup();
  ImGui::TextUnformatted("Named Objects");
  ImGui::BeginChild("##rename_categories", ImVec2(column, list_height), true);
  for (std::size_t i = 0; i < kRenameCategories.size(); ++i) {
    if (ImGui::Selectable(kRenameCategories[i], d.category == i) && d.category != i) {
      d.category = i;
      d.item = SIZE_MAX;
      d.old_entry.clear();
      d.new_entry.clear();
    }
  }
  ImGui::EndChild();
  ImGui::EndGroup();
  ImGui::SameLine();
  ImGui::BeginGroup();
  ImGui::TextUnformatted("Items");
  ImGui::BeginChild("##rename_items", ImVec2(column, list_height), true);
  const std::vector<std::string>& items = rename_items(d);
  for (std::size_t i = 0; i < items.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::Selectable(items[i].c_str(), d.item == i)) {
      d.item = i;
      d.old_entry = items[i];
      d.new_entry = items[i];
    }
    ImGui::PopID();
  }
  ImGui::EndChild();
  ImGui::EndGroup();
  ImGui::TextUnformatted("Old Name:");
  ImGui::SameLine(90);
  if (!d.old_entry.empty()) ImGui::TextUnformatted(d.old_entry.c_str());
  ImGui::TextUnformatted("Rename To:");
  ImGui::SameLine(90);
  ImGui::SetNextItemWidth(220);
  ImGui::InputText("##rename_to", &d.new_entry);
  const auto clicked = footer({"Cancel", "OK"}, {});
  ok = clicked == 1u;
  cancel = clicked == 0u;
}

void rename_step(App& app) {
  handlers::RenameDialog& d = app.handlers.rename_dialog;
  // A rename typed on the command line needs no window.
  if (d.pending_rename) {
    auto [from, to] = *std::exchange(d.pending_rename, std::nullopt);
    d.open = false;
    handlers::carry_out_rename(app, handlers::RenameRequest{std::move(from), std::move(to), static_cast<std::uint8_t>(d.category)});
    return;
  }
  if (!d.open) return;
  if (d.item != SIZE_MAX && d.item >= rename_items(d).size() && d.old_entry.empty()) d.item = SIZE_MAX;
  bool ok = false, cancel = false;
  gui::dialog_window(kRenameWindow, kRenameSalt, {450, 330}).show(d.open, [&] { rename_body(d, ok, cancel); });
  std::optional<handlers::RenameRequest> request;
  if (ok) {
    const std::string from(kit::utf8::trim(d.old_entry));
    const std::string to(kit::utf8::trim(d.new_entry));
    if (!from.empty() && !to.empty() && from != to) {
      request = handlers::RenameRequest{from, to, static_cast<std::uint8_t>(d.category)};
    }
    d.open = false;
  } else if (cancel) {
    d.open = false;
  }
  if (request) handlers::carry_out_rename(app, *request);
}

// --- Block Definition ---

struct BlockView {
  std::vector<std::string> names;
  bool name_exists = false;
  std::size_t selection_count = 0;
};

void block_body(handlers::BlockDialog& d, BlockWindowState& w, const BlockView& v, bool& submit, bool& cancel,
                bool& pick, bool& select) {
  std::string& name = d.name.emplace(d.name.value_or(std::string()));
  ImGui::TextUnformatted("Name:");
  ImGui::SameLine();
  if (std::exchange(w.focus_name, false)) ImGui::SetKeyboardFocusHere();
  ImGui::SetNextItemWidth(260);
  if (ImGui::InputTextWithHint("##block_name", "block name", &name, ImGuiInputTextFlags_EnterReturnsTrue)) submit = true;
  ImGui::SameLine();
  ImGui::SetNextItemWidth(24);
  if (ImGui::BeginCombo("##block_names", "", ImGuiComboFlags_NoPreview)) {
    for (const std::string& n : v.names) {
      if (ImGui::Selectable(n.c_str(), n == name)) name = n;
    }
    ImGui::EndCombo();
  }
  if (v.name_exists) {
    ImGui::SameLine();
    ImGui::TextColored(kWarnColour, "already defined \u2014 OK redefines");
  }
  ImGui::Dummy(ImVec2(0, 6));
  const float column = ImGui::GetContentRegionAvail().x / 2.0f;
  ImGui::BeginGroup();
  ImGui::TextUnformatted("Base point");
  ImGui::Checkbox("Specify On-screen", &w.specify_on_screen);
  const bool typed = !w.specify_on_screen;
  if (!typed) ImGui::BeginDisabled();
  if (ImGui::Button("Pick point")) pick = true;
  if (!typed) ImGui::EndDisabled();
  drag_row("X:", "##base_x", w.base_x, 0.5f, "%.4f", typed);
  drag_row("Y:", "##base_y", w.base_y, 0.5f, "%.4f", typed);
  ImGui::EndGroup();
  ImGui::SameLine(column);
  ImGui::BeginGroup();
  ImGui::TextUnformatted("Objects");
  if (ImGui::Button("Select objects")) select = true;
  int mode = w.objects_mode;
  ImGui::RadioButton("Retain", &mode, 0);
  ImGui::RadioButton("Convert to block", &mode, 1);
  ImGui::RadioButton("Delete", &mode, 2);
  w.objects_mode = static_cast<std::uint8_t>(mode);
  if (v.selection_count > 0) {
    ImGui::Text("%zu object(s) selected", v.selection_count);
  } else {
    ImGui::TextColored(kWarnColour, "No objects selected");
  }
  ImGui::EndGroup();
  ImGui::Dummy(ImVec2(0, 6));
  ImGui::TextUnformatted("Block unit:");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(140);
  const std::string shown(insert_unit_text(d.units));
  if (ImGui::BeginCombo("##block_unit", shown.c_str())) {
    for (std::int16_t code = 0; code <= 20; ++code) {
      if (ImGui::Selectable(std::string(insert_unit_text(code)).c_str(), d.units == code)) d.units = code;
    }
    ImGui::EndCombo();
  }
  if (w.error) ImGui::TextColored(kErrorColour, "%s", w.error->c_str());
  const auto clicked = footer({"Cancel", "OK"}, {});
  if (clicked == 1u) submit = true;
  if (clicked == 0u) cancel = true;
}

void select_bar(App& app, std::size_t count) {
  const ImGuiIO& io = ImGui::GetIO();
  ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, 48.0f), ImGuiCond_Always, ImVec2(0.5f, 0.0f));
  handlers::BlockDialog& d = app.handlers.block_dialog;
  const bool picking = d.pick_base_point;
  if (ImGui::Begin(picking ? "##block_pick_base_bar" : "##block_select_objects_bar", nullptr,
                   ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_AlwaysAutoResize |
                       ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::TextUnformatted("BLOCK:");
    ImGui::SameLine();
    if (picking) {
      ImGui::TextUnformatted("Pick the insertion base point in the drawing");
      ImGui::SameLine();
      if (ImGui::Button("Cancel")) {
        d.pick_base_point = false;
        d.open = true;
      }
    } else {
      ImGui::Text("Select objects (%zu selected), then right-click or", count);
      ImGui::SameLine();
      if (ImGui::Button("Done")) {
        d.pick_objects = false;
        d.open = true;
      }
    }
  }
  ImGui::End();
}

void block_step(App& app) {
  handlers::BlockDialog& d = app.handlers.block_dialog;
  BlockWindowState& w = app.block_window;
  // An opening (BDEFINE) starts without the last message and with the name field focused.
  if (d.open && !w.seen_open) {
    w.error.reset();
    w.focus_name = true;
  }
  w.seen_open = d.open;
  BlockView v;
  {
    const auto docs = app.documents->read();
    const doc_ns::Document* doc = docs->active_document();
    if (doc == nullptr) return;
    v.selection_count = doc->selection.size();
    if (!d.open) {
      if (d.pick_base_point || d.pick_objects) select_bar(app, v.selection_count);
      return;
    }
    v.names = insertable_block_names(*doc);
    const std::string trimmed(kit::utf8::trim(d.name.value_or(std::string())));
    v.name_exists = std::any_of(doc->blocks.begin(), doc->blocks.end(),
                                [&](const auto& entry) { return kit::iequals_ascii(entry.first, trimmed); });
  }
  bool submit = false, cancel = false, pick = false, select = false;
  bool shown = true;
  gui::dialog_window(kBlockWindow, kBlockSalt, {644, 452}).show(shown, [&] {
    block_body(d, w, v, submit, cancel, pick, select);
  });
  std::optional<std::string> request;
  if (submit) {
    const std::string trimmed(kit::utf8::trim(d.name.value_or(std::string())));
    if (trimmed.empty()) {
      w.error = "Block name cannot be empty.";
    } else if (v.selection_count == 0) {
      w.error = "No objects selected. Use 'Select objects'.";
    } else {
      request = trimmed;
      cancel = true;
    }
  }
  if (pick) {
    w.error.reset();
    d.open = false;
    d.pick_base_point = true;
  }
  if (select) {
    w.error.reset();
    d.open = false;
    d.pick_objects = true;
  }
  if (cancel || !shown) {
    d.open = false;
    w.error.reset();
  }
  w.seen_open = d.open || d.pick_base_point || d.pick_objects;
  if (!request) return;
  if (w.specify_on_screen) {
    // The base point comes from the drawing; the typed BLOCK's base-point step makes the block.
    command_line::CommandLineState& cl = app.command_line;
    cl.set_active_command("BLOCK");
    cl.block_name = *request;
    cl.block_base_point_pending = true;
    cl.push_history("Specify insertion base point:", HistoryKind::Message);
    return;
  }
  handlers::create_block_from_selection(app, *request, {w.base_x, w.base_y},
                                        static_cast<handlers::BlockObjectAction>(std::min<std::uint8_t>(w.objects_mode, 2)));
}

// --- Insert ---

struct InsertView {
  std::vector<std::string> names;
  std::optional<doc_ns::BlockDefinition> block;  // the chosen block's summary fields only
  std::size_t entity_count = 0;
  std::int16_t drawing_units = 0;
};

void insert_body(InsertDialogState& s, const InsertView& v, bool& ok, bool& cancel) {
  ImGui::TextUnformatted("Name:");
  ImGui::SameLine();
  ImGui::SetNextItemWidth(240);
  if (ImGui::BeginCombo("##insert_name", s.block_name.empty() ? "(no blocks defined)" : s.block_name.c_str())) {
    for (const std::string& n : v.names) {
      if (ImGui::Selectable(n.c_str(), n == s.block_name)) s.block_name = n;
    }
    ImGui::EndCombo();
  }
  ImGui::TextUnformatted("Path:");
  ImGui::SameLine();
  ImGui::TextUnformatted("\u2014");
  if (v.block) {
    ImGui::Text("%s", fmt::format("{} entities \u00b7 base ({:.2f}, {:.2f})", v.entity_count, v.block->base_point.x,
                                  v.block->base_point.y)
                          .c_str());
  } else {
    ImGui::TextUnformatted("Define a block first (BLOCK command).");
  }
  ImGui::Dummy(ImVec2(0, 6));
  const float column = ImGui::GetContentRegionAvail().x / 3.0f;
  ImGui::BeginGroup();
  ImGui::TextUnformatted("Insertion point");
  ImGui::Checkbox("Specify On-screen", &s.point_on_screen);
  drag_row("X:", "##insert_x", s.insert_x, 0.5f, "%.4f", !s.point_on_screen);
  drag_row("Y:", "##insert_y", s.insert_y, 0.5f, "%.4f", !s.point_on_screen);
  ImGui::EndGroup();
  ImGui::SameLine(column);
  ImGui::BeginGroup();
  ImGui::TextUnformatted("Scale");
  const bool forced = v.block && v.block->scale_uniformly;
  if (drag_row("X:", "##scale_x", s.scale_x, 0.05f, "%.4f", true) && s.uniform_scale) {
    s.scale_y = s.scale_z = s.scale_x;
  }
  drag_row("Y:", "##scale_y", s.scale_y, 0.05f, "%.4f", !s.uniform_scale);
  drag_row("Z:", "##scale_z", s.scale_z, 0.05f, "%.4f", !s.uniform_scale);
  if (forced) ImGui::BeginDisabled();
  if (ImGui::Checkbox("Uniform Scale", &s.uniform_scale) && s.uniform_scale) s.scale_y = s.scale_z = s.scale_x;
  if (forced) {
    ImGui::EndDisabled();
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
      ImGui::SetTooltip("This block was defined with 'Scale uniformly'");
    }
  }
  ImGui::EndGroup();
  ImGui::SameLine(2 * column);
  ImGui::BeginGroup();
  ImGui::TextUnformatted("Rotation");
  drag_row("Angle:", "##rotation", s.rotation, 1.0f, "%.2f\u00b0", true);
  ImGui::Dummy(ImVec2(0, 6));
  ImGui::TextUnformatted("Block Unit");
  const std::int16_t block_units = v.block ? v.block->insertion_units : 0;
  ImGui::Text("Unit:   %s", std::string(insert_unit_text(block_units)).c_str());
  ImGui::Text("Factor: %.4f", insert_unit_factor(block_units, v.drawing_units));
  ImGui::EndGroup();
  const auto clicked = footer({"Cancel", "OK"}, {true, v.block.has_value()});
  ok = clicked == 1u;
  cancel = clicked == 0u;
}

void insert_step(App& app) {
  InsertDialogState& s = app.insert_dialog;
  if (!app.handlers.insert_dialog_open) return;
  InsertView v;
  {
    const auto docs = app.documents->read();
    const doc_ns::Document* doc = docs->active_document();
    if (doc == nullptr) return;
    v.drawing_units = doc->settings.insunits;
    v.names = insertable_block_names(*doc);
    if (!v.names.empty() && std::find(v.names.begin(), v.names.end(), s.block_name) == v.names.end()) {
      s.block_name = v.names.front();
    }
    if (const doc_ns::BlockDefinition* def = doc->block(s.block_name); def != nullptr && def->name == s.block_name) {
      v.entity_count = def->entities.size();
      doc_ns::BlockDefinition summary;
      summary.name = def->name;
      summary.base_point = def->base_point;
      summary.insertion_units = def->insertion_units;
      summary.scale_uniformly = def->scale_uniformly;
      v.block = std::move(summary);
    }
  }
  if (v.block && v.block->scale_uniformly) s.uniform_scale = true;
  if (s.uniform_scale) s.scale_y = s.scale_z = s.scale_x;
  bool ok = false, cancel = false;
  bool& open = app.handlers.insert_dialog_open;
  gui::dialog_window(kInsertWindow, kInsertSalt, {644, 404}).show(open, [&] { insert_body(s, v, ok, cancel); });
  if (cancel) open = false;
  if (!ok) return;
  open = false;
  InsertRequest request;
  request.name = s.block_name;
  request.at = {s.insert_x, s.insert_y};
  request.scale = s.uniform_scale ? std::array{s.scale_x, s.scale_x, s.scale_x} : std::array{s.scale_x, s.scale_y, s.scale_z};
  request.rotation = s.rotation;
  {
    const auto docs = app.documents->read();
    const doc_ns::Document* doc = docs->active_document();
    if (doc == nullptr) return;
    if (!doc->blocks.contains(request.name)) {
      app.command_line.push_error(fmt::format("Block '{}' not found.", request.name));
      return;
    }
  }
  if (s.point_on_screen) {
    start_insert_on_screen(app, std::move(request));
  } else {
    insert_block(app, request);
  }
}

}  // namespace

void block_windows_step(App& app) {
  rename_step(app);
  insert_step(app);
  block_step(app);
}

bool block_window_pick(App& app, kit::Vec2 at) {
  if (insert_point(app, at)) return true;
  handlers::BlockDialog& d = app.handlers.block_dialog;
  if (!d.pick_base_point) return false;
  app.block_window.base_x = at.x;
  app.block_window.base_y = at.y;
  app.block_window.specify_on_screen = false;
  d.pick_base_point = false;
  d.open = true;
  return true;
}

kit::Vec2f footer_button_centre(std::string_view window_title, std::size_t index_from_right) {
  const char* salt = window_title == kRenameWindow ? kRenameSalt : window_title == kBlockWindow ? kBlockSalt : kInsertSalt;
  const std::string name = gui::dialog_window(std::string(window_title), salt, {0, 0}).imgui_name();
  const ImGuiWindow* w = ImGui::FindWindowByName(name.c_str());
  if (w == nullptr) return {0, 0};
  const ImGuiStyle& style = ImGui::GetStyle();
  const float right =
      w->Pos.x + w->Size.x - style.WindowPadding.x - static_cast<float>(index_from_right) * (kButton.x + kButtonGap);
  const float bottom = w->Pos.y + w->Size.y - style.WindowPadding.y;
  return {right - kButton.x * 0.5f, bottom - kButton.y * 0.5f};
}

}  // namespace orvo::ui::app
