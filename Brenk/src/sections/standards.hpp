#pragma once
// Drawing standards comparison: the layers, linetypes, text styles and dimension styles of a
// drawing against those of a standards drawing. Records match by name ignoring ASCII case (the
// first standard record of a name is used); every drawing record the standard lacks, and every
// property that differs from the standard's record, is one difference. Nothing fails; records
// only the standard has are not reported.

#include <brenk/document.hpp>
#include <brenk/records.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brenk::sections {

struct StandardsLineweight {
  enum class Kind : std::uint8_t { ByLayer = 0, ByBlock = 1, Default = 2, Mm100 = 3 };
  Kind kind = Kind::Default;
  std::int16_t value = 0;  // hundredths of a millimetre for Mm100
};

struct LayerStandard {
  std::string name;
  std::optional<std::string> linetype;
  std::optional<StandardsLineweight> lineweight;
  std::optional<std::uint8_t> color;
  std::optional<bool> on, frozen, locked, plottable;
};

struct LinetypeStandard {
  std::string name, description;
  std::vector<std::pair<double, std::int16_t>> dashes;  // (length, flags)
  double pattern_length = 0;
};

struct TextStyleStandard {
  std::string name, font, big_font;
  double fixed_height = 0, width_factor = 0, oblique = 0;
};

struct DimStyleStandard {
  std::string name;
  std::optional<std::string> text_style;
  DimStyleRecord variables;  // the dimension variables, by their lower-case names
};

struct StandardsTables {
  std::vector<LayerStandard> layers;
  std::vector<LinetypeStandard> linetypes;
  std::vector<TextStyleStandard> text_styles;
  std::vector<DimStyleStandard> dimension_styles;
};

struct StandardsDifference {
  std::string name;                   // the drawing record's name as written
  std::optional<std::string> actual;  // absent: the standard has no such record
  std::string expected;
  std::string_view property;
  std::uint8_t category = 0;  // 0 layer, 1 linetype, 2 text style, 3 dimension style
};

[[nodiscard]] std::vector<StandardsDifference> compare_standards(const StandardsTables& standard,
                                                                 const StandardsTables& drawing);

// The four tables of a drawing that was read, names resolved through its handles.
[[nodiscard]] StandardsTables standards_tables(const DwgDocument& document);

}  // namespace brenk::sections
