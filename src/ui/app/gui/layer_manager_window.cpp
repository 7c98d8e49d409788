#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/gui/window.hpp>

#include <kit/text/utf8.hpp>

#include <imgui.h>
#include <imgui_stdlib.h>

#include <fmt/format.h>

#include <algorithm>

namespace orvo::ui::app {
namespace {

using Kind = LayerAction::Kind;

LayerAction action(Kind kind, std::string name) {
  LayerAction a;
  a.kind = kind;
  a.name = std::move(name);
  return a;
}

// A cell that shows a state word and toggles it on a click.
void toggle_cell(const char* id, const char* text, bool lit, std::vector<LayerAction>& out, Kind kind,
                 const std::string& layer) {
  if (!lit) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  if (ImGui::SmallButton(fmt::format("{}##{}", text, id).c_str())) out.push_back(action(kind, layer));
  if (!lit) ImGui::PopStyleColor();
}

void manager_body(App& app, const LayerSnapshot& snap, std::vector<LayerAction>& out) {
  LayerManagerState& st = app.lpm_state;
  const bool has_selection = st.selected && std::any_of(snap.layers.begin(), snap.layers.end(),
                                                        [&](const auto& l) { return l.name == *st.selected; });
  if (ImGui::Button("New Layer")) {
    st.lpm_new_layer_name = "Layer1";
    for (int n = 1; std::any_of(snap.layers.begin(), snap.layers.end(),
                                [&](const auto& l) { return l.name == st.lpm_new_layer_name; });
         ++n) {
      st.lpm_new_layer_name = fmt::format("Layer{}", n + 1);
    }
    app.lpm_new_layer_open = true;
  }
  ImGui::SameLine();
  const bool deletable = has_selection && *st.selected != "0" && *st.selected != "Defpoints" &&
                         *st.selected != snap.current && !snap.used.contains(*st.selected);
  ImGui::BeginDisabled(!deletable);
  if (ImGui::Button("Delete Layer")) out.push_back(action(Kind::Delete, *st.selected));
  ImGui::EndDisabled();
  if (has_selection && !deletable && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
    ImGui::SetTooltip("Layer 0, Defpoints, the current layer and layers holding objects cannot be deleted.");
  }
  ImGui::SameLine();
  ImGui::BeginDisabled(!has_selection);
  if (ImGui::Button("Set Current")) out.push_back(action(Kind::SetCurrent, *st.selected));
  ImGui::EndDisabled();
  ImGui::SameLine();
  if (ImGui::Button("New Group Filter")) {
    st.lpm_group_filter_name = fmt::format("Group Filter{}", st.lpm_group_filters.size() + 1);
    st.lpm_group_filter_members.clear();
    app.lpm_new_group_filter_open = true;
  }
  ImGui::SameLine();
  if (ImGui::Button("New Property Filter")) {
    st.lpm_property_filter_form = PropertyFilter{fmt::format("Properties Filter{}", st.lpm_property_filters.size() + 1),
                                                 "*", {0, 0, 0, 0}};
    app.lpm_new_property_filter_open = true;
  }
  ImGui::SameLine();
  ImGui::TextDisabled("Current layer: %s", snap.current.c_str());

  // The filters on the left narrow the list on the right.
  ImGui::BeginChild("##filters", ImVec2(180, 0), true);
  if (ImGui::Selectable("All", !st.lpm_group_filter_selected && !st.lpm_property_filter_selected)) {
    st.lpm_group_filter_selected.reset();
    st.lpm_property_filter_selected.reset();
  }
  for (std::size_t i = 0; i < st.lpm_group_filters.size(); ++i) {
    ImGui::PushID(static_cast<int>(i));
    if (ImGui::Selectable(st.lpm_group_filters[i].name.c_str(), st.lpm_group_filter_selected == i)) {
      st.lpm_group_filter_selected = i;
      st.lpm_property_filter_selected.reset();
    }
    ImGui::PopID();
  }
  for (std::size_t i = 0; i < st.lpm_property_filters.size(); ++i) {
    ImGui::PushID(static_cast<int>(1000 + i));
    if (ImGui::Selectable(st.lpm_property_filters[i].name.c_str(), st.lpm_property_filter_selected == i)) {
      st.lpm_property_filter_selected = i;
      st.lpm_group_filter_selected.reset();
    }
    ImGui::PopID();
  }
  ImGui::EndChild();
  ImGui::SameLine();

  constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_ScrollY | ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersOuter |
                                     ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_Resizable;
  if (!ImGui::BeginTable("##layers", 10, kFlags, ImVec2(0, 0))) return;
  ImGui::TableSetupScrollFreeze(0, 1);
  for (const char* h : {"Status", "Name", "On", "Freeze", "Lock", "Plot", "Color", "Linetype", "Lineweight", "Description"}) {
    ImGui::TableSetupColumn(h, std::string_view(h) == "Name" || std::string_view(h) == "Description"
                                   ? ImGuiTableColumnFlags_WidthStretch
                                   : ImGuiTableColumnFlags_WidthFixed);
  }
  ImGui::TableHeadersRow();
  for (std::size_t i = 0; i < snap.layers.size(); ++i) {
    const core::document::Layer& l = snap.layers[i];
    if (!layer_shown(st, l)) continue;
    ImGui::PushID(static_cast<int>(i));
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(l.name == snap.current ? "Current" : (snap.used.contains(l.name) ? "In use" : ""));
    ImGui::TableNextColumn();
    if (st.rename_target == l.name) {
      ImGui::SetNextItemWidth(-1);
      if (ImGui::IsWindowAppearing() || !ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
      if (ImGui::InputText("##rename", &st.rename_text, ImGuiInputTextFlags_EnterReturnsTrue)) {
        LayerAction a = action(Kind::Rename, l.name);
        a.text = std::string(kit::utf8::trim(st.rename_text));
        out.push_back(std::move(a));
        st.selected = std::string(kit::utf8::trim(st.rename_text));
        st.rename_target.reset();
      } else if (ImGui::IsItemDeactivated()) {
        st.rename_target.reset();
      }
    } else if (ImGui::Selectable(l.name.c_str(), st.selected == l.name,
                                 ImGuiSelectableFlags_AllowDoubleClick)) {
      st.selected = l.name;
      if (ImGui::IsMouseDoubleClicked(0) && l.name != "0" && l.name != "Defpoints") {
        st.rename_target = l.name;
        st.rename_text = l.name;
      }
    }
    ImGui::TableNextColumn();
    toggle_cell("on", l.on ? "On" : "Off", l.on, out, Kind::ToggleOn, l.name);
    ImGui::TableNextColumn();
    toggle_cell("freeze", l.frozen ? "Frozen" : "Thawed", !l.frozen, out, Kind::ToggleFreeze, l.name);
    ImGui::TableNextColumn();
    toggle_cell("lock", l.locked ? "Locked" : "Unlocked", !l.locked, out, Kind::ToggleLock, l.name);
    ImGui::TableNextColumn();
    toggle_cell("plot", l.plottable ? "Plot" : "No plot", l.plottable, out, Kind::TogglePlot, l.name);
    ImGui::TableNextColumn();
    const ImVec4 swatch(l.color[0] / 255.0f, l.color[1] / 255.0f, l.color[2] / 255.0f, 1.0f);
    if (ImGui::ColorButton("##color", swatch, ImGuiColorEditFlags_NoTooltip, ImVec2(28, 14))) {
      app.lpm_color_target = l.name;
      st.lpm_color_value = {swatch.x, swatch.y, swatch.z};
    }
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(l.linetype.c_str());
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(l.lineweight <= 0 ? "Default" : fmt::format("{:.2f} mm", l.lineweight).c_str());
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(l.description.c_str());
    ImGui::PopID();
  }
  ImGui::EndTable();
}

// OK and Cancel laid at the bottom; which was pressed (Enter counts as OK, Escape as Cancel).
void ok_cancel(bool& accepted, bool& cancelled) {
  ImGui::Separator();
  if (ImGui::Button("OK", ImVec2(80, 0)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) accepted = true;
  ImGui::SameLine();
  if (ImGui::Button("Cancel", ImVec2(80, 0)) || ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) cancelled = true;
}

}  // namespace

void layer_manager_step(App& app) {
  std::vector<LayerAction> actions;
  if (app.lpm_open) {
    LayerSnapshot snap;
    {
      const auto docs = app.documents->read();
      snap = take_layer_snapshot(*docs);
    }
    bool open = app.lpm_open;
    gui::dialog_window("Layer Properties Manager", "layer_properties_manager", {1010, 560}, kit::Vec2f{780, 420})
      .show(open, [&] { manager_body(app, snap, actions); });
    app.lpm_open = open;

    if (app.lpm_new_layer_open) {
      bool accepted = false, cancelled = false;
      bool shown = true;
      gui::dialog_window("New Layer", "lpm_new_layer", {320, 150}, std::nullopt, true)
      .show(shown, [&] {
            ImGui::TextUnformatted("Layer name:");
            ImGui::SetNextItemWidth(-1);
            if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
            ImGui::InputText("##new_layer_name", &app.lpm_state.lpm_new_layer_name);
            ok_cancel(accepted, cancelled);
          });
      if (!shown) cancelled = true;
      if (accepted) {
        const std::string name(kit::utf8::trim(app.lpm_state.lpm_new_layer_name));
        if (!name.empty()) {
          LayerAction a = action(Kind::AddLayer, name);
          a.layer = new_layer_record(name);
          actions.push_back(std::move(a));
          app.lpm_state.selected = name;
        }
        app.lpm_new_layer_open = false;
      } else if (cancelled) {
        app.lpm_new_layer_open = false;
      }
    }
    if (app.lpm_new_group_filter_open) {
      bool accepted = false, cancelled = false;
      bool shown = true;
      gui::dialog_window("New Group Filter", "lpm_new_group_filter", {340, 430}, std::nullopt, true)
          .show(shown, [&] {
            LayerManagerState& st = app.lpm_state;
            ImGui::TextUnformatted("Filter name:");
            ImGui::SetNextItemWidth(-1);
            ImGui::InputText("##group_filter_name", &st.lpm_group_filter_name);
            ImGui::TextUnformatted("Layers:");
            ImGui::BeginChild("##members", ImVec2(0, -ImGui::GetFrameHeightWithSpacing() - 8), true);
            for (const core::document::Layer& l : snap.layers) {
              bool ticked = st.lpm_group_filter_members.contains(l.name);
              if (ImGui::Checkbox(l.name.c_str(), &ticked)) {
                if (ticked) {
                  st.lpm_group_filter_members.insert(l.name);
                } else {
                  st.lpm_group_filter_members.erase(l.name);
                }
              }
            }
            ImGui::EndChild();
            ok_cancel(accepted, cancelled);
          });
      if (!shown) cancelled = true;
      if (accepted) accept_group_filter(app.lpm_state);
      if (accepted || cancelled) app.lpm_new_group_filter_open = false;
    }
    if (app.lpm_new_property_filter_open) {
      bool accepted = false, cancelled = false;
      bool shown = true;
      gui::dialog_window("New Property Filter", "lpm_new_property_filter", {360, 300}, std::nullopt, true)
          .show(shown, [&] {
            PropertyFilter& f = app.lpm_state.lpm_property_filter_form;
            ImGui::SetNextItemWidth(200);
            ImGui::InputText("Filter name", &f.name);
            ImGui::SetNextItemWidth(200);
            ImGui::InputText("Layer name", &f.wildcard);
            static constexpr const char* kLabels[] = {"On", "Frozen", "Locked", "Plot"};
            static constexpr const char* kChoices[] = {"Either", "Yes", "No"};
            for (std::size_t i = 0; i < 4; ++i) {
              int choice = std::min<int>(f.conditions[i], 2);
              ImGui::SetNextItemWidth(120);
              if (ImGui::Combo(kLabels[i], &choice, kChoices, 3)) f.conditions[i] = static_cast<std::uint8_t>(choice);
            }
            ok_cancel(accepted, cancelled);
          });
      if (!shown) cancelled = true;
      if (accepted) accept_property_filter(app.lpm_state);
      if (accepted || cancelled) app.lpm_new_property_filter_open = false;
    }
    if (app.lpm_color_target) {
      bool accepted = false, cancelled = false;
      bool shown = true;
      gui::dialog_window("Select Color", "lpm_color" + *app.lpm_color_target, {360, 360}, std::nullopt, true)
      .show(shown, [&] {
            ImGui::TextUnformatted(fmt::format("Layer: {}", *app.lpm_color_target).c_str());
            ImGui::ColorPicker3("##picker", app.lpm_state.lpm_color_value.data(),
                                ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_DisplayRGB);
            ok_cancel(accepted, cancelled);
          });
      if (!shown) cancelled = true;
      if (accepted) actions.push_back(color_action(*app.lpm_color_target, app.lpm_state.lpm_color_value));
      if (accepted || cancelled) app.lpm_color_target.reset();
    }
  }
  if (apply_layer_actions(app.documents, actions)) app.has_unsaved = true;
}

}  // namespace orvo::ui::app
