#pragma once
// Dimension styles: the full set of dimension variables in seven groups, and the table of styles
// with its current name and optional override style.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::core::document {

enum class VerticalTextPosition : std::uint8_t { AboveLine = 0, Centered = 1, BelowLine = 2, JIS = 3 };

// DXF DIMTAD numbering: AboveLine 1, Centered 0, BelowLine 2, JIS 3; anything else reads AboveLine.
constexpr int vertical_text_position_to_dxf(VerticalTextPosition v) {
  switch (v) {
    case VerticalTextPosition::AboveLine: return 1;
    case VerticalTextPosition::Centered: return 0;
    case VerticalTextPosition::BelowLine: return 2;
    case VerticalTextPosition::JIS: return 3;
  }
  return 1;
}
constexpr VerticalTextPosition vertical_text_position_from_dxf(int v) {
  switch (v) {
    case 0: return VerticalTextPosition::Centered;
    case 2: return VerticalTextPosition::BelowLine;
    case 3: return VerticalTextPosition::JIS;
    default: return VerticalTextPosition::AboveLine;
  }
}

enum class LinearUnitFormat : std::uint8_t {
  Decimal = 0,
  Scientific = 1,
  Engineering = 2,
  Architectural = 3,
  ArchitecturalStacked = 4,
  Fractional = 5,
  FractionalStacked = 6,
  WindowsDesktop = 7,
};

enum class ToleranceMethod : std::uint8_t { None = 0, Symmetrical = 1, Deviation = 2, Limits = 3, Basic = 4 };

enum class ArrowheadKind : std::uint8_t {
  ClosedFilled = 0,
  ClosedBlank = 1,
  Closed = 2,
  Dot = 3,
  ArchitecturalTick = 4,
  Oblique = 5,
  Open = 6,
  OriginIndicator = 7,
  OriginIndicator2 = 8,
  RightAngle = 9,
  Open30 = 10,
  DotSmall = 11,
  DotBlank = 12,
  Small = 13,
  BoxBlank = 14,
  BoxFilled = 15,
  DatumTriangle = 16,
  DatumTriangleFilled = 17,
  Integral = 18,
  None = 19,
};

// The DXF block name an arrowhead is written as; empty for ClosedFilled.
std::string_view arrowhead_block_name(ArrowheadKind kind);

struct DimLines {
  std::int16_t dim_line_color = 256;
  std::string dim_line_linetype = "ByBlock";
  std::int16_t dim_line_lineweight = -1;
  double dim_line_extension = 0.0;
  double baseline_spacing = 3.75;
  bool suppress_dim_line1 = false;
  bool suppress_dim_line2 = false;
  std::int16_t ext_line_color = 256;
  std::string ext_line1_linetype = "ByBlock";
  std::string ext_line2_linetype = "ByBlock";
  std::int16_t ext_line_lineweight = -1;
  bool suppress_ext_line1 = false;
  bool suppress_ext_line2 = false;
  double ext_beyond_dim = 1.25;
  double ext_origin_offset = 0.625;
  bool fixed_ext_length_on = false;
  double fixed_ext_length = 1.0;
  bool operator==(const DimLines&) const = default;
};

struct DimArrows {
  ArrowheadKind first = ArrowheadKind::ClosedFilled;
  ArrowheadKind second = ArrowheadKind::ClosedFilled;
  ArrowheadKind leader = ArrowheadKind::ClosedFilled;
  double arrow_size = 2.5;
  bool separate_arrows = false;
  bool tick_marks = false;
  double tick_size = 2.5;
  std::uint8_t center_mark_type = 1;
  double center_mark_size = 2.5;
  double break_size = 3.75;
  std::uint8_t arc_length_symbol = 0;
  double radius_jog_angle = 45.0;
  double linear_jog_height = 1.5;
  bool operator==(const DimArrows&) const = default;
};

struct DimText {
  std::string text_style = "Standard";
  std::int16_t text_color = 256;
  std::uint8_t background = 0;
  std::optional<std::int16_t> fill_color;
  double text_height = 2.5;
  double fraction_height_scale = 1.0;
  bool frame = false;
  VerticalTextPosition vertical = VerticalTextPosition::AboveLine;
  std::uint8_t horizontal = 0;  // 0 centred, 1 first extension line, 2 second
  bool outside_horizontal = false;
  bool inside_horizontal = false;
  std::uint8_t direction = 0;
  double gap = 0.625;
  bool operator==(const DimText&) const = default;
};

struct DimFit {
  std::uint8_t fit_option = 3;
  bool force_text_inside = false;
  bool suppress_outside_arrows = false;
  std::uint8_t further1 = 0;
  std::uint8_t further2 = 0;
  double overall_scale = 1.0;
  std::uint8_t further3 = 0;
  std::uint8_t further4 = 0;
  bool dim_line_inside = false;
  bool operator==(const DimFit&) const = default;
};

struct DimPrimaryUnits {
  LinearUnitFormat unit_format = LinearUnitFormat::Decimal;
  std::uint8_t precision = 2;
  std::uint8_t fraction_format = 0;
  char32_t decimal_separator = U',';
  double rounding = 0.0;
  std::string prefix;
  std::string suffix;
  double scale_factor = 1.0;
  std::uint8_t layout_only_scale = 0;
  std::uint8_t zero_suppression = 8;
  double sub_units_factor = 100.0;
  std::string sub_unit_suffix;
  std::uint8_t angular_format = 0;
  std::uint8_t angular_precision = 0;
  std::uint8_t angular_zero_suppression = 0;
  bool operator==(const DimPrimaryUnits&) const = default;
};

struct DimAlternateUnits {
  bool enabled = false;
  LinearUnitFormat unit_format = LinearUnitFormat::Decimal;
  std::uint8_t precision = 2;
  double multiplier = 25.4;
  double rounding = 0.0;
  std::string prefix;
  std::string suffix;
  std::uint8_t zero_suppression = 0;
  std::uint8_t placement = 0;
  bool operator==(const DimAlternateUnits&) const = default;
};

struct DimTolerances {
  ToleranceMethod method = ToleranceMethod::None;
  std::uint8_t precision = 4;
  double upper = 0.0;
  double lower = 0.0;
  double height_scale = 1.0;
  std::uint8_t vertical_position = 1;
  std::uint8_t further1 = 1;
  std::uint8_t further2 = 0;
  std::uint8_t alt_precision = 2;
  std::uint8_t alt_zero_suppression = 0;
  bool operator==(const DimTolerances&) const = default;
};

struct DimensionStyle {
  std::string name;
  std::string description;
  DimLines lines;
  DimArrows arrows;
  DimText text;
  DimFit fit;
  DimPrimaryUnits primary_units;
  DimAlternateUnits alternate_units;
  DimTolerances tolerances;

  DimensionStyle() = default;
  explicit DimensionStyle(std::string style_name) : name(std::move(style_name)) {}
  bool operator==(const DimensionStyle&) const = default;
};

struct DimensionStyleTable {
  std::string current = "Standard";
  std::optional<DimensionStyle> override_style;
  std::map<std::string, DimensionStyle> styles;

  // "Standard", "ISO-25" and "Annotative" with their descriptions; current "Standard".
  static DimensionStyleTable with_defaults();

  // The override when the name equals the current name exactly; else exact key; else the first key
  // equal ignoring ASCII case.
  const DimensionStyle* get(std::string_view name) const;
  // Map names (not the override), sorted bytewise.
  std::vector<std::string> names() const;
  // Exact key, else the first key equal ignoring ASCII case (current takes the stored spelling).
  bool set_current(std::string_view name);
};

// Arrowhead of a DXF arrow block name (ASCII case ignored); unknown and empty names give ClosedFilled.
ArrowheadKind arrowhead_from_block_name(std::string_view name, std::optional<std::string_view> alternative,
                                        bool use_alternative);
// DIMPOST split at the first "<>" into (prefix, suffix); without "<>" all of it is the suffix.
std::pair<std::string, std::string> split_dimpost(std::string_view text);

}  // namespace orvo::core::document
