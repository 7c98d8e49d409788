#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/gui/window.hpp>

#include <kit/text/utf8.hpp>

#include <imgui.h>
#include <imgui_stdlib.h>

#include <fmt/format.h>

#include <cmath>

namespace orvo::ui::app {
namespace {

namespace doc_ns = core::document;

const ImVec4 kErrorColour(210 / 255.0f, 90 / 255.0f, 90 / 255.0f, 1.0f);

void error_line(const std::string& message) {
  if (!message.empty()) ImGui::TextColored(kErrorColour, "%s", message.c_str());
}

bool button(const char* label) { return ImGui::Button(label, ImVec2(110, 0)); }

// --- Text styles ---

void text_style_manager_body(TextStyleManagerState& st, doc_ns::Document& doc, bool& close) {
  doc_ns::TextStyleTable& table = doc.text_styles;
  if (!st.selected || table.get(*st.selected) == nullptr) st.selected = table.current;
  ImGui::TextUnformatted(fmt::format("Current text style: {}", table.current).c_str());
  ImGui::BeginChild("##text_styles", ImVec2(170, -ImGui::GetFrameHeightWithSpacing() - 4), true);
  for (const auto& [name, style] : table.styles) {
    if (ImGui::Selectable(name.c_str(), st.selected == name)) st.selected = name;
  }
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginGroup();
  const doc_ns::TextStyle* found = table.get(*st.selected);
  if (found != nullptr) {
    doc_ns::TextStyle& style = table.styles.at(found->name);
    bool changed = false;
    ImGui::TextDisabled("Font");
    ImGui::SetNextItemWidth(220);
    changed |= ImGui::InputText("Font Name", &style.font);
    ImGui::TextDisabled("Size");
    ImGui::SetNextItemWidth(120);
    changed |= ImGui::InputDouble("Height", &style.height, 0, 0, "%.4f");
    ImGui::TextDisabled("Effects");
    ImGui::SetNextItemWidth(120);
    changed |= ImGui::InputDouble("Width Factor", &style.width_factor, 0, 0, "%.4f");
    ImGui::SetNextItemWidth(120);
    changed |= ImGui::InputDouble("Oblique Angle", &style.oblique_angle, 0, 0, "%.2f");
    // A height below zero or a width factor that is not positive is not a style: put back.
    if (!(style.height >= 0)) style.height = 0;
    if (!(style.width_factor > 0)) style.width_factor = 1.0;
    if (changed) {
      doc.bump_epoch();
      doc.mark_dirty();
    }
  }
  ImGui::EndGroup();
  if (button("Set Current") && found != nullptr) table.current = found->name;
  ImGui::SameLine();
  if (button("New...")) {
    st.new_name = "Style1";
    st.new_message.clear();
    st.new_open = true;
  }
  ImGui::SameLine();
  if (button("Rename...") && found != nullptr) {
    st.rename_from = found->name;
    st.rename_to = found->name;
    st.rename_message.clear();
    st.rename_open = true;
  }
  ImGui::SameLine();
  if (button("Close")) close = true;
}

// --- Dimension styles ---

void dim_style_editor(doc_ns::DimensionStyle& s, std::uint8_t& tab, bool& close, std::optional<doc_ns::DimensionStyle>& result) {
  static constexpr const char* kTabs[] = {"Lines", "Symbols and Arrows", "Text", "Fit", "Primary Units"};
  for (std::uint8_t i = 0; i < 5; ++i) {
    if (i > 0) ImGui::SameLine();
    if (tab == i) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
    if (ImGui::Button(kTabs[i])) tab = i;
    if (tab == i) ImGui::PopStyleColor();
  }
  ImGui::Separator();
  auto number = [](const char* label, double& v, bool allow_zero = true) {
    ImGui::SetNextItemWidth(120);
    double edited = v;
    if (ImGui::InputDouble(label, &edited, 0, 0, "%.4f") && std::isfinite(edited) && (edited > 0 || (allow_zero && edited == 0))) {
      v = edited;
    }
  };
  switch (tab) {
    case 0:
      number("Baseline spacing", s.lines.baseline_spacing);
      number("Extend beyond dim lines", s.lines.ext_beyond_dim);
      number("Offset from origin", s.lines.ext_origin_offset);
      break;
    case 1:
      number("Arrow size", s.arrows.arrow_size);
      number("Center mark size", s.arrows.center_mark_size);
      break;
    case 2:
      number("Text height", s.text.text_height, false);
      number("Offset from dim line", s.text.gap);
      break;
    case 3: number("Use overall scale of", s.fit.overall_scale, false); break;
    default:
      number("Round off", s.primary_units.rounding);
      number("Scale factor", s.primary_units.scale_factor, false);
      break;
  }
  ImGui::Separator();
  if (ImGui::Button("OK", ImVec2(80, 0))) {
    result = s;
    close = true;
  }
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(80, 0))) close = true;
}

void dim_style_manager_body(DimStyleManagerState& st, doc_ns::Document& doc, bool& close) {
  doc_ns::DimensionStyleTable& table = doc.dimension_styles;
  if (st.status) ImGui::TextColored(ImGui::GetStyleColorVec4(ImGuiCol_CheckMark), "%s", st.status->c_str());
  ImGui::TextUnformatted(fmt::format("Current dimension style: {}", table.current).c_str());
  const std::vector<std::string> names = table.names();
  if (!st.selected || !table.styles.contains(*st.selected)) {
    st.selected = table.styles.contains(table.current) ? std::optional(table.current)
                                                        : (names.empty() ? std::nullopt : std::optional(names.front()));
  }
  ImGui::BeginChild("##dim_styles", ImVec2(200, -ImGui::GetFrameHeightWithSpacing() - 4), true);
  for (const std::string& n : names) {
    if (ImGui::Selectable(n.c_str(), st.selected == n)) st.selected = n;
  }
  ImGui::EndChild();
  ImGui::SameLine();
  ImGui::BeginGroup();
  const doc_ns::DimensionStyle* sel = st.selected ? table.get(*st.selected) : nullptr;
  if (button("Set Current") && sel != nullptr) {
    table.set_current(*st.selected);
    table.override_style.reset();
    st.status.reset();
  }
  if (button("New...")) {
    st.new_name = fmt::format("Copy of {}", st.selected.value_or("Standard"));
    st.message.clear();
    st.new_open = true;
  }
  if (button("Modify...") && sel != nullptr) {
    st.edited = *sel;
    st.modify_name = *st.selected;
    st.override_mode = false;
    st.modify_open = true;
  }
  if (button("Override...") && table.get(table.current) != nullptr) {
    st.edited = *table.get(table.current);
    st.modify_name = "<style overrides>";
    st.override_mode = true;
    st.modify_open = true;
  }
  if (button("Rename...") && sel != nullptr) {
    st.rename_name = *st.selected;
    st.message.clear();
    st.rename_open = true;
  }
  if (button("Compare...")) {
    st.compare_first = st.selected;
    st.compare_second = table.current;
    st.compare_open = true;
  }
  ImGui::Dummy(ImVec2(0, 8));
  if (sel != nullptr && !sel->description.empty()) ImGui::TextWrapped("%s", sel->description.c_str());
  ImGui::EndGroup();
  if (button("Close")) close = true;
}

void name_combo(const char* label, std::optional<std::string>& value, const std::vector<std::string>& names) {
  ImGui::SetNextItemWidth(220);
  if (ImGui::BeginCombo(label, value.value_or("").c_str())) {
    for (const std::string& n : names) {
      if (ImGui::Selectable(n.c_str(), value == n)) value = n;
    }
    ImGui::EndCombo();
  }
}

}  // namespace

void text_style_step(App& app) {
  TextStyleManagerState& st = app.text_style_manager;
  auto docs = app.documents->write();
  doc_ns::Document* doc = docs->active_document();
  if (doc == nullptr || !st.manager_open) return;
  bool open = true, close = false;
  gui::dialog_window("Text Style Manager", "text_style_manager", {580, 440}, kit::Vec2f{500, 380})
      .show(open, [&] { text_style_manager_body(st, *doc, close); });
  if (!open || close) st.manager_open = false;
  if (st.new_open) {
    bool shown = true;
    gui::dialog_window("New Text Style", "new_text_style", {280, 120})
      .show(shown, [&] {
          ImGui::SetNextItemWidth(-1);
          ImGui::InputText("##style_name", &st.new_name);
          error_line(st.new_message);
          if (ImGui::Button("OK", ImVec2(80, 0))) {
            if (auto made = create_text_style(*doc, st.new_name, st.selected.value_or(doc->text_styles.current))) {
              st.selected = std::string(kit::utf8::trim(st.new_name));
              st.new_open = false;
            } else {
              st.new_message = made.error();
            }
          }
          ImGui::SameLine();
          if (ImGui::Button("Cancel", ImVec2(80, 0))) st.new_open = false;
        });
    if (!shown) st.new_open = false;
  }
  if (st.rename_open) {
    bool shown = true;
    gui::dialog_window("Rename Text Style", "rename_text_style", {280, 120})
      .show(shown, [&] {
          ImGui::SetNextItemWidth(-1);
          ImGui::InputText("##rename_to", &st.rename_to);
          error_line(st.rename_message);
          if (ImGui::Button("OK", ImVec2(80, 0))) {
            if (auto done = rename_text_style(*doc, st.rename_from, st.rename_to)) {
              st.selected = std::string(kit::utf8::trim(st.rename_to));
              st.rename_open = false;
            } else {
              st.rename_message = done.error();
            }
          }
          ImGui::SameLine();
          if (ImGui::Button("Cancel", ImVec2(80, 0))) st.rename_open = false;
        });
    if (!shown) st.rename_open = false;
  }
}

void dim_style_step(App& app) {
  DimStyleManagerState& st = app.dimstyle_manager;
  auto docs = app.documents->write();
  doc_ns::Document* doc = docs->active_document();
  if (doc == nullptr || !st.manager_open) return;
  doc_ns::DimensionStyleTable& table = doc->dimension_styles;
  bool open = true, close = false;
  gui::dialog_window("Dimension Style Manager", "dimension_style_manager", {640, 528}, kit::Vec2f{580, 450})
      .show(open, [&] { dim_style_manager_body(st, *doc, close); });
  if (!open || close) {
    st.manager_open = false;
    // DIMSTYLE runs while its manager is open and ends with it.
    if (app.command_line.active_command == std::optional<std::string>("DIMSTYLE")) app.command_line.active_command.reset();
  }
  if (st.new_open) {
    bool shown = true;
    gui::dialog_window("Create New Dimension Style", "create_dimension_style", {280, 160})
      .show(shown, [&] {
          ImGui::TextUnformatted("New Style Name:");
          ImGui::SetNextItemWidth(-1);
          ImGui::InputText("##new_dim_style", &st.new_name);
          name_combo("Start With", st.selected, table.names());
          error_line(st.message);
          if (ImGui::Button("Continue", ImVec2(80, 0))) {
            if (auto made = create_dimension_style(*doc, st.new_name, st.selected.value_or(table.current))) {
              st.selected = std::string(kit::utf8::trim(st.new_name));
              st.new_open = false;
            } else {
              st.message = made.error();
            }
          }
          ImGui::SameLine();
          if (ImGui::Button("Cancel", ImVec2(80, 0))) st.new_open = false;
        });
    if (!shown) st.new_open = false;
  }
  if (st.rename_open) {
    bool shown = true;
    gui::dialog_window("Rename Dimension Style", "rename_dimension_style", {280, 120})
      .show(shown, [&] {
          ImGui::SetNextItemWidth(-1);
          ImGui::InputText("##rename_dim_style", &st.rename_name);
          error_line(st.message);
          if (ImGui::Button("OK", ImVec2(80, 0)) && st.selected) {
            if (auto done = rename_dimension_style(*doc, *st.selected, st.rename_name)) {
              st.selected = std::string(kit::utf8::trim(st.rename_name));
              st.rename_open = false;
            } else {
              st.message = done.error();
            }
          }
          ImGui::SameLine();
          if (ImGui::Button("Cancel", ImVec2(80, 0))) st.rename_open = false;
        });
    if (!shown) st.rename_open = false;
  }
  if (st.modify_open && st.edited) {
    doc_ns::DimensionStyle edited = *std::exchange(st.edited, std::nullopt);
    bool close_editor = false;
    std::optional<doc_ns::DimensionStyle> result;
    gui::dialog_window("Modify Dimension Style: " + st.modify_name, "modify_dimension_style", {680, 420}, kit::Vec2f{600, 300})
      .show(st.modify_open, [&] { dim_style_editor(edited, st.editor_tab, close_editor, result); });
    st.edited = std::move(edited);
    if (close_editor) {
      st.modify_open = false;
      st.edited.reset();
    }
    if (result) install_modified_dimension_style(st, table, std::move(*result));
  }
  if (!st.modify_open) st.override_mode = false;
  if (st.compare_open) {
    gui::dialog_window("Compare Dimension Styles", "compare_dimension_styles", {560, 460}, kit::Vec2f{460, 320})
      .show(st.compare_open, [&] {
          const std::vector<std::string> names = table.names();
          name_combo("Compare", st.compare_first, names);
          name_combo("With", st.compare_second, names);
          const doc_ns::DimensionStyle* a = st.compare_first ? table.get(*st.compare_first) : nullptr;
          const doc_ns::DimensionStyle* b = st.compare_second ? table.get(*st.compare_second) : nullptr;
          if (a == nullptr || b == nullptr) return;
          const auto diffs = compare_dimension_styles(*a, *b);
          if (diffs.empty()) {
            ImGui::TextUnformatted("The two styles are identical.");
            return;
          }
          if (ImGui::BeginTable("##diffs", 3, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders)) {
            ImGui::TableSetupColumn("Description");
            ImGui::TableSetupColumn(st.compare_first->c_str());
            ImGui::TableSetupColumn(st.compare_second->c_str());
            ImGui::TableHeadersRow();
            for (const StyleDifference& d : diffs) {
              ImGui::TableNextRow();
              ImGui::TableNextColumn();
              ImGui::TextUnformatted(d.label.c_str());
              ImGui::TableNextColumn();
              ImGui::TextUnformatted(d.first.c_str());
              ImGui::TableNextColumn();
              ImGui::TextUnformatted(d.second.c_str());
            }
            ImGui::EndTable();
          }
        });
  }
}

}  // namespace orvo::ui::app
