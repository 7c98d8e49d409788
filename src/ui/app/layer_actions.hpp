#pragma once
// Layer changes asked for by the Layer Properties Manager. The manager only reads a snapshot and
// appends actions; they reach the active drawing in one batch, in the order they were asked for.

#include <orvo/core/document/document.hpp>
#include <orvo/core/document/open_documents.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace orvo::ui::app {

struct LayerAction {
  enum class Kind : std::uint8_t {
    SetCurrent = 0,
    ToggleOn = 1,  // off, or on but frozen: on and thawed; on and thawed: off
    ToggleLock = 2,
    ToggleFreeze = 3,
    AddLayer = 4,
    AddLayerVpFrozen = 5,
    Delete = 6,
    Rename = 7,
    SetColor = 8,
    SetLinetype = 9,
    SetValue = 10,  // the layer's lineweight, millimetres
    TogglePlot = 11,
    SetDescription = 12,
  };
  Kind kind = Kind::SetCurrent;
  std::string name;
  std::string text;                          // new name, linetype or description
  std::optional<core::document::Layer> layer;  // AddLayer, AddLayerVpFrozen
  std::array<std::uint8_t, 3> color{255, 255, 255};
  float value = 0.0f;
};

// A named set of layers the manager's list can be narrowed to.
struct GroupFilter {
  std::string name;
  std::vector<std::string> members;
};

// Layers whose name matches a wildcard ("*" any run, "?" one character, ASCII case ignored) and
// whose state meets each condition: 0 either, 1 yes, 2 no (on, frozen, locked, plottable).
struct PropertyFilter {
  std::string name;
  std::string wildcard = "*";
  std::array<std::uint8_t, 4> conditions{0, 0, 0, 0};
};

// The Layer Properties Manager's own state, kept while the program runs.
struct LayerManagerState {
  std::vector<GroupFilter> lpm_group_filters;
  std::vector<PropertyFilter> lpm_property_filters;
  std::optional<std::size_t> lpm_group_filter_selected;
  std::optional<std::size_t> lpm_property_filter_selected;
  std::string lpm_group_filter_name = "Group Filter1";
  std::set<std::string> lpm_group_filter_members;
  PropertyFilter lpm_property_filter_form{"Properties Filter1", "*", {0, 0, 0, 0}};
  std::optional<std::string> selected;     // the layer picked in the list
  std::string lpm_new_layer_name = "Layer1";
  std::array<float, 3> lpm_color_value{1.0f, 1.0f, 1.0f};  // the Select Color dialog's red, green, blue (0..1)
  std::optional<std::string> rename_target;  // the layer whose name is being edited in the list
  std::string rename_text;
};

// The Select Color dialog's result as a SetColor action: each component × 255, clamped, truncated.
LayerAction color_action(std::string layer_name, std::array<float, 3> rgb);

// New Group Filter accepted: the ticked names (sorted) under the trimmed name; it becomes the
// selected filter.
void accept_group_filter(LayerManagerState& st);
// New Property Filter accepted: the form's copy under the trimmed name; it becomes the selected
// filter.
void accept_property_filter(LayerManagerState& st);
// Whether the manager's list shows `layer` under the selected filter (all layers without one).
bool layer_shown(const LayerManagerState& st, const core::document::Layer& layer);
bool wildcard_match(std::string_view pattern, std::string_view name);

// What the manager shows in a frame: the active drawing's layers, current layer and the names its
// entities use. No drawing: no layers, current "0".
struct LayerSnapshot {
  std::vector<core::document::Layer> layers;
  std::string current = "0";
  std::set<std::string> used;
};
LayerSnapshot take_layer_snapshot(const core::document::OpenDocuments& docs);

// The layer names the drawing's entities use (every entity map).
std::set<std::string> collect_used_layer_names(const core::document::Document& doc);

// Renames a layer and everything on it; the new name is trimmed. Refused (false, nothing changed): the layers "0" and
// "Defpoints", a missing old name, a blank new name, a new name that exists (ASCII case ignored).
bool rename_layer(core::document::Document& doc, std::string_view old_name, std::string_view new_name);

// Applies each action in order to the active drawing under the list's write lock. An action on a
// missing layer does nothing, and so does deleting a layer that entities use; without an active drawing nothing happens. True when anything ran.
bool apply_layer_actions(core::document::SharedDocuments& docs, std::span<const LayerAction> actions);

// The record of a new layer: on, thawed, unlocked, plottable, white, "Continuous".
core::document::Layer new_layer_record(std::string name);

}  // namespace orvo::ui::app
