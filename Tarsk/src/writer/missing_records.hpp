#pragma once
// Table records the drawing's entities name but its tables lack (internal to writer/). A
// reference to a missing layer, linetype or text style makes other programs reject the file or
// drop the reference; the writer adds a record for each, standard linetypes with their usual
// patterns.
#include <tarsk/sections/document.hpp>

#include <vector>

namespace tarsk::writer::detail {

struct MissingRecords {
  std::vector<DxfLayer> layers;
  std::vector<DxfLinetype> linetypes;
  std::vector<DxfTextStyle> text_styles;
};

// Names compare ignoring ASCII case; BYLAYER, BYBLOCK and empty names are no references.
[[nodiscard]] MissingRecords missing_records(const DxfDocument& doc);

// The definition of a linetype by name: CONTINUOUS, DASHED, DOTTED, HIDDEN, DASHDOT, PHANTOM,
// CENTER and BORDER with their usual patterns, any other name without a pattern.
[[nodiscard]] DxfLinetype standard_linetype(std::string_view name);

}  // namespace tarsk::writer::detail
