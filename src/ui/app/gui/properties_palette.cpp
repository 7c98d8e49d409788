#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/gui/dock.hpp>

#include <imgui.h>

#include <fmt/format.h>

#include <cmath>

namespace orvo::ui::app {
namespace {

namespace ent = cad::entities;

constexpr const char* kVaries = "*VARIES*";
constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoScrollbar |
                                         ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoCollapse;

template <class T>
std::string shown(const std::optional<T>& v, auto text) {
  return v ? text(*v) : std::string(kVaries);
}

std::string lineweight_text(float w) { return w < 0 ? std::string("ByLayer") : fmt::format("{:.2f} mm", w); }

// The rows of the palette for the selection; the edit the user made, if any.
PropertyEdit palette_rows(const SelectionProperties& sel, const std::vector<std::string>& layers,
                          const std::vector<std::string>& linetypes) {
  PropertyEdit edit;
  auto row = [](const char* label) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(label);
    ImGui::TableNextColumn();
    ImGui::SetNextItemWidth(-1);
  };
  if (!ImGui::BeginTable("##general", 2, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV)) return edit;
  ImGui::TableSetupColumn("Property", ImGuiTableColumnFlags_WidthFixed, 96.0f);
  ImGui::TableSetupColumn("Value", ImGuiTableColumnFlags_WidthStretch);

  row("Color");
  if (ImGui::BeginCombo("##color", shown(sel.color, color_display_name).c_str())) {
    std::vector<ent::EntityColor> choices{ent::ColorByLayer{}, ent::ColorByBlock{}};
    for (std::uint8_t i = 1; i <= 7; ++i) choices.push_back(ent::ColorIndex{i});
    for (const ent::EntityColor& c : choices) {
      if (ImGui::Selectable(color_display_name(c).c_str(), sel.color == c)) edit.color = c;
    }
    ImGui::EndCombo();
  }
  row("Layer");
  if (ImGui::BeginCombo("##layer", shown(sel.layer, [](const std::string& s) { return s; }).c_str())) {
    for (const std::string& l : layers) {
      if (ImGui::Selectable(l.c_str(), sel.layer == l)) edit.layer = l;
    }
    ImGui::EndCombo();
  }
  row("Linetype");
  const auto linetype_name = [](const std::string& s) { return s.empty() ? std::string("ByLayer") : s; };
  if (ImGui::BeginCombo("##linetype", shown(sel.linetype, linetype_name).c_str())) {
    if (ImGui::Selectable("ByLayer", sel.linetype == std::string())) edit.linetype = std::string();
    for (const std::string& l : linetypes) {
      if (ImGui::Selectable(l.c_str(), sel.linetype == l)) edit.linetype = l;
    }
    ImGui::EndCombo();
  }
  row("Linetype scale");
  double scale = sel.linetype_scale.value_or(1.0);
  if (ImGui::InputDouble("##ltscale", &scale, 0, 0, sel.linetype_scale ? "%.4f" : kVaries,
                         ImGuiInputTextFlags_EnterReturnsTrue)) {
    edit.linetype_scale = scale;
  }
  row("Lineweight");
  if (ImGui::BeginCombo("##lineweight", shown(sel.lineweight, lineweight_text).c_str())) {
    static constexpr float kWeights[] = {-1.0f, 0.0f, 0.05f, 0.09f, 0.13f, 0.15f, 0.18f, 0.20f, 0.25f, 0.30f,
                                         0.35f, 0.40f, 0.50f, 0.53f, 0.60f, 0.70f, 0.80f, 0.90f, 1.00f, 2.11f};
    for (const float w : kWeights) {
      if (ImGui::Selectable(lineweight_text(w).c_str(), sel.lineweight == w)) edit.lineweight = w;
    }
    ImGui::EndCombo();
  }
  ImGui::EndTable();
  return edit;
}

}  // namespace

float properties_palette_step(App& app, gui::Context& ctx, core::paint::RectF area) {
  const float width = std::clamp(ctx.dock.get("properties", 280.0f), 200.0f, 600.0f);
  const core::paint::RectF panel{{area.max.x - width, area.min.y}, area.max};
  ImGui::SetNextWindowPos(ImVec2(panel.min.x, panel.min.y));
  ImGui::SetNextWindowSize(ImVec2(width, panel.max.y - panel.min.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  if (ImGui::Begin("##properties_palette", nullptr, kPanelFlags)) {
    const float resized = gui::right_panel_splitter("##properties_splitter", panel, width, 200.0f, 600.0f);
    if (resized != width) ctx.dock.set("properties", resized);
    ImGui::SetCursorScreenPos(ImVec2(panel.min.x + 8.0f, panel.min.y + 6.0f));
    ImGui::BeginGroup();
    ImGui::TextUnformatted("Properties");
    ImGui::SameLine(ImGui::GetContentRegionAvail().x - 10.0f);
    if (ImGui::SmallButton("x##close_properties")) app.panels.properties = false;
    ImGui::Separator();
    SelectionProperties sel;
    std::vector<std::string> layers, linetypes;
    bool has_doc = false;
    {
      const auto docs = app.documents->read();
      if (const core::document::Document* doc = docs->active_document()) {
        has_doc = true;
        sel = selection_properties(*doc);
        for (const auto& l : doc->layers.layers) layers.push_back(l.name);
        linetypes.push_back("Continuous");
        for (const auto& [name, dashes] : doc->linetype_dashes) {
          if (name != "CONTINUOUS" && name != "BYLAYER" && name != "BYBLOCK") linetypes.push_back(name);
        }
      }
    }
    if (!has_doc) {
      ImGui::TextDisabled("No drawing open");
    } else if (sel.count == 0) {
      ImGui::TextDisabled("No selection");
    } else {
      ImGui::TextUnformatted(fmt::format("{} selected", sel.count).c_str());
      for (const auto& [kind, n] : sel.kinds) ImGui::TextDisabled("%s (%zu)", kind.c_str(), n);
      ImGui::Separator();
      ImGui::TextUnformatted("General");
      const PropertyEdit edit = palette_rows(sel, layers, linetypes);
      if (edit.layer || edit.color || edit.linetype || edit.lineweight || edit.linetype_scale) {
        auto docs = app.documents->write();
        if (core::document::Document* doc = docs->active_document()) {
          if (auto record = apply_property_edit(*doc, edit)) {
            app.handlers.undo.of(*doc).push(std::move(*record));
            app.has_unsaved = true;
          }
        }
      }
    }
    ImGui::EndGroup();
  }
  ImGui::End();
  ImGui::PopStyleVar();
  return width;
}

}  // namespace orvo::ui::app
