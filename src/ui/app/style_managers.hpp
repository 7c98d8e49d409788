#pragma once
// The text and dimension style managers' state and the changes they make to a drawing's style
// tables. A change that names a style refused (blank, taken, protected) returns the message shown
// in the window and leaves the drawing as it was.

#include <orvo/core/document/document.hpp>

#include <kit/result.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::ui::app {

struct TextStyleManagerState {
  bool manager_open = false;
  bool new_open = false;
  bool rename_open = false;
  std::optional<std::string> selected;
  std::string new_name = "Style1";
  // The rename window's fields: the style renamed, the typed name, why the last try was refused.
  std::string rename_from, rename_to, rename_message;
  std::string new_message;
};

struct DimStyleManagerState {
  bool manager_open = false;
  bool new_open = false;
  bool rename_open = false;
  bool modify_open = false;
  bool override_mode = false;
  bool compare_open = false;
  std::optional<std::string> selected;
  std::string new_name = "Copy of Standard";
  std::string rename_name;
  std::string modify_name;
  std::optional<core::document::DimensionStyle> edited;
  std::uint8_t editor_tab = 0, editor_subtab = 0;
  std::optional<std::string> compare_first, compare_second;
  std::optional<std::string> status;
  std::string message;  // why the last create or rename was refused
};

// A new text style copied from `based_on` (the default style when absent) under the trimmed name.
[[nodiscard]] kit::Result<void, std::string> create_text_style(core::document::Document& doc, std::string_view name,
                                                              std::string_view based_on);
// Renames a text style and every text, multiline text and attribute that uses it; the current
// style follows. "Standard" keeps its name.
[[nodiscard]] kit::Result<void, std::string> rename_text_style(core::document::Document& doc, std::string_view from,
                                                              std::string_view to);

// A new dimension style copied from `based_on` under the trimmed name.
[[nodiscard]] kit::Result<void, std::string> create_dimension_style(core::document::Document& doc,
                                                                   std::string_view name, std::string_view based_on);
// Renames a dimension style and every dimension and leader that uses it; the current style follows.
[[nodiscard]] kit::Result<void, std::string> rename_dimension_style(core::document::Document& doc,
                                                                   std::string_view from, std::string_view to);
// The modify window's OK: an override becomes the current style's override (with the manager's
// note); otherwise the result replaces the style selected in the manager, or is dropped when
// none is selected. Records no undo step and leaves the modified flag alone.
void install_modified_dimension_style(DimStyleManagerState& state, core::document::DimensionStyleTable& table,
                                      core::document::DimensionStyle result);

// The fields of two dimension styles that differ: (label, first value, second value).
struct StyleDifference {
  std::string label, first, second;
};
std::vector<StyleDifference> compare_dimension_styles(const core::document::DimensionStyle& a,
                                                      const core::document::DimensionStyle& b);

}  // namespace orvo::ui::app
