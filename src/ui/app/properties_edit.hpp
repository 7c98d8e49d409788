#pragma once
// The Properties palette's model: the properties the selected entities share, and an edit of them
// applied to the whole selection as one undo step.

#include <orvo/core/document/document.hpp>
#include <orvo/core/undo/undo_manager.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvo::ui::app {

// Which docked panels are open; persisted as "panel_visibility" with every field required.
struct PanelVisibility {
  bool layers = false, properties = false, blocks = false, xrefs = false, undo = false, materials = false;
  bool operator==(const PanelVisibility&) const = default;
};

// Each field holds the value when every selected entity has the same one, else none (*VARIES*).
struct SelectionProperties {
  std::size_t count = 0;
  std::vector<std::pair<std::string, std::size_t>> kinds;  // entity type -> how many, by type name
  std::optional<std::string> layer;
  std::optional<cad::entities::EntityColor> color;
  std::optional<std::string> linetype;  // empty: ByLayer
  std::optional<float> lineweight;      // negative: ByLayer
  std::optional<double> linetype_scale;
};
SelectionProperties selection_properties(const core::document::Document& doc);

// What the palette changes; absent fields stay as they are.
struct PropertyEdit {
  std::optional<std::string> layer;  // must name an existing layer
  std::optional<cad::entities::EntityColor> color;
  std::optional<std::string> linetype;
  std::optional<float> lineweight;
  std::optional<double> linetype_scale;  // must be positive
};

// Sets the edit on every selected entity. Returns the Property Change record of what changed,
// none when nothing did (empty selection, unknown layer, a scale that is not positive, values
// already in place).
std::optional<core::undo::UndoRecord> apply_property_edit(core::document::Document& doc, const PropertyEdit& edit);

// "ByLayer", "ByBlock", "255,128,0" for a true colour, "Red" … "White" for indices 1 to 7,
// "Color 42" for the others.
std::string color_display_name(const cad::entities::EntityColor& color);

}  // namespace orvo::ui::app
