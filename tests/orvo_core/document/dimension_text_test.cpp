#include <orvo/core/document/dimension_text.hpp>

#include <orvo/cad/text_metrics.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::core::document {
namespace {

using cad::entities::Dimension;
using cad::entities::DimensionKind;
using cad::entities::EntityId;

Dimension dim(DimensionKind kind, kit::Vec2 p1, kit::Vec2 p2, kit::Vec2 c = {}, kit::Vec2 d = {}) {
  Dimension x(EntityId{1}, kind);
  x.ext1 = p1;
  x.ext2 = p2;
  x.third = c;
  x.dim_line_point = d;
  return x;
}

TEST(DimensionMeasurement, ByKind) {
  Dimension rot90 = dim(DimensionKind::Rotated, {0, 0}, {10, 0}, {}, {5, 5});
  rot90.rotation = 90;
  EXPECT_NEAR(measurement(rot90), 0.0, 1e-9);
  const Dimension rot0 = dim(DimensionKind::Rotated, {0, 0}, {0, 10}, {}, {5, 5});
  EXPECT_DOUBLE_EQ(measurement(rot0), 10.0);
  EXPECT_DOUBLE_EQ(measurement(dim(DimensionKind::Rotated, {0, 0}, {10, 3}, {}, {0, 5})), 10.0);
  EXPECT_DOUBLE_EQ(measurement(dim(DimensionKind::Aligned, {0, 0}, {3, 4})), 5.0);
  EXPECT_DOUBLE_EQ(measurement(dim(DimensionKind::Diametric, {}, {}, {0, 0}, {3, 4})), 10.0);
  Dimension radial = dim(DimensionKind::Radial, {6, 8}, {}, {0, 0}, {3, 4});
  EXPECT_DOUBLE_EQ(measurement(radial), 5.0);
  radial.radial_to_ext1 = true;
  EXPECT_DOUBLE_EQ(measurement(radial), 10.0);
  Dimension ordinate = dim(DimensionKind::Ordinate, {}, {}, {}, {7, 9});
  EXPECT_EQ(measurement(ordinate), 9.0);
  ordinate.ordinate_x = true;
  EXPECT_EQ(measurement(ordinate), 7.0);
  ordinate.stored_measurement = 3.5;
  EXPECT_EQ(measurement(ordinate), 3.5);
  EXPECT_NEAR(measurement(dim(DimensionKind::ArcLength, {1, 0}, {0, 1}, {0, 0})), std::numbers::pi / 2, 1e-12);

  Dimension angular = dim(DimensionKind::Angular3Point, {1, 0}, {0, 1}, {0, 0});
  EXPECT_NEAR(measurement(angular), 90.0, 1e-9);
  angular.arc_point = {-1, -1};
  EXPECT_NEAR(measurement(angular), 270.0, 1e-9);
  angular.arc_point = {1, 1};
  EXPECT_NEAR(measurement(angular), 90.0, 1e-9);
  EXPECT_NEAR(measurement(dim(DimensionKind::Angular, {1, 0}, {0, -1}, {0, 0})), 90.0, 1e-9);
}

TEST(DimensionLinePoints, VerticalHorizontalAndAligned) {
  Dimension d = dim(DimensionKind::Rotated, {0, 0}, {10, 2}, {}, {4, 6});
  DimensionLine line = line_points(d);
  EXPECT_EQ(line.start, (kit::Vec2{0, 6}));
  EXPECT_EQ(line.end, (kit::Vec2{10, 6}));
  EXPECT_FALSE(line.oblique);
  d.rotation = 270;
  line = line_points(d);
  EXPECT_EQ(line.start, (kit::Vec2{4, 0}));
  EXPECT_EQ(line.end, (kit::Vec2{4, 2}));
  d.rotation = 30;
  EXPECT_TRUE(line_points(d).oblique);
  const Dimension aligned = dim(DimensionKind::Aligned, {0, 0}, {10, 0}, {}, {3, 4});
  line = line_points(aligned);
  EXPECT_EQ(line.start, (kit::Vec2{0, 4}));
  EXPECT_EQ(line.end, (kit::Vec2{10, 4}));
  EXPECT_TRUE(line.oblique);
}

struct FormatCase {
  double value;
  LinearUnitFormat format;
  int precision;
  int zin;
  char32_t sep;
  const char* expected;
};

TEST(FormatLinearMeasurement, TableOfFormats) {
  const std::vector<FormatCase> cases{
      {12.5, LinearUnitFormat::Decimal, 2, 8, U'.', "12.5"},
      {12.5, LinearUnitFormat::Decimal, 2, 8, U',', "12,5"},
      {12.0, LinearUnitFormat::Decimal, 2, 8, U'.', "12"},
      {12.0, LinearUnitFormat::Decimal, 2, 0, U'.', "12.00"},
      {0.5, LinearUnitFormat::Decimal, 2, 12, U'.', ".5"},
      {-0.5, LinearUnitFormat::Decimal, 2, 12, U'.', "-.5"},
      {0.125, LinearUnitFormat::Decimal, 2, 0, U'.', "0.12"},  // ties to even on the exact value
      {1.0 / 3.0, LinearUnitFormat::Decimal, 12, 0, U'.', "0.33333333"},  // at most 8 places
      {1.5, LinearUnitFormat::WindowsDesktop, 1, 0, U'\0', "1.5"},
      {1234.5, LinearUnitFormat::Scientific, 2, 8, U',', "1.23e3"},
      {-0.045, LinearUnitFormat::Scientific, 2, 0, U'.', "-4.50e-2"},
      {30.5, LinearUnitFormat::Engineering, 2, 0, U'.', "2'-6.50\""},
      {6.5, LinearUnitFormat::Architectural, 4, 0, U'.', "6 1/2\""},
      {24.0, LinearUnitFormat::Architectural, 4, 0, U'.', "2'"},
      {30.5, LinearUnitFormat::Architectural, 4, 0, U'.', "2'-6 1/2\""},
      {0.0, LinearUnitFormat::Architectural, 4, 0, U'.', "0\""},
      {24.0, LinearUnitFormat::Architectural, 4, 1, U'.', "2'-0\""},
      {6.7, LinearUnitFormat::ArchitecturalStacked, 0, 0, U'.', "7\""},
      {2.5, LinearUnitFormat::Fractional, 3, 0, U'.', "2 1/2"},
      {0.25, LinearUnitFormat::Fractional, 3, 0, U'.', "1/4"},
      {3.0, LinearUnitFormat::Fractional, 3, 0, U'.', "3"},
      {-2.5, LinearUnitFormat::FractionalStacked, 3, 0, U'.', "-2 1/2"},
  };
  for (const FormatCase& c : cases) {
    DimPrimaryUnits u;
    u.unit_format = c.format;
    u.precision = static_cast<std::uint8_t>(c.precision);
    u.zero_suppression = static_cast<std::uint8_t>(c.zin);
    u.decimal_separator = c.sep;
    EXPECT_EQ(format_linear_measurement(c.value, u), c.expected) << c.value << " format " << static_cast<int>(c.format);
  }
}

TEST(FormatLinearMeasurement, RoundingAndScale) {
  DimPrimaryUnits u;
  u.decimal_separator = U'.';
  u.rounding = 0.25;
  EXPECT_EQ(format_linear_measurement(1.13, u), "1.25");
  u.rounding = 0;
  u.scale_factor = 0;
  EXPECT_EQ(format_linear_measurement(1.5, u), "1.5");
  u.scale_factor = std::nan("");
  EXPECT_EQ(format_linear_measurement(1.5, u), "1.5");
  u.scale_factor = 2;
  EXPECT_EQ(format_linear_measurement(1.5, u), "3");
}

TEST(DimensionText, PlaceholdersAlternateUnitsAndKinds) {
  DimensionStyle style("S");
  style.primary_units.decimal_separator = U'.';
  Dimension d = dim(DimensionKind::Aligned, {0, 0}, {12.5, 0});
  EXPECT_EQ(dimension_text(d, &style), "12.5");
  d.user_text = "<>";
  EXPECT_EQ(dimension_text(d, &style), "12.5");
  d.user_text = "about <> long";
  EXPECT_EQ(dimension_text(d, &style), "about 12.5 long");
  d.user_text = "fixed";
  style.alternate_units.enabled = true;
  EXPECT_EQ(dimension_text(d, &style), "fixed");
  d.user_text = "<>";
  EXPECT_EQ(dimension_text(d, &style), "12.5 [317.50]");
  style.alternate_units.prefix = "(";
  style.alternate_units.suffix = "mm)";
  EXPECT_EQ(dimension_text(d, &style), "12.5 [(317.50mm)]");
  d.user_text = "x<>";
  EXPECT_EQ(dimension_text(d, &style), "x12.5");
  style.alternate_units.enabled = false;

  d.user_text.clear();
  d.style_overrides[277] = 4;
  EXPECT_EQ(dimension_text(d, &style), "1'-0 1/2\"");
  d.style_overrides[277] = 0;
  EXPECT_EQ(dimension_text(d, &style), "12.5");
  d.style_overrides = {{144, 2.0}, {271, 1.0}};
  EXPECT_EQ(dimension_text(d, &style), "25");

  const Dimension diametric = dim(DimensionKind::Diametric, {}, {}, {0, 0}, {2, 0});
  EXPECT_EQ(dimension_text(diametric, &style), "\u22054");
  const Dimension radial = dim(DimensionKind::Radial, {}, {}, {0, 0}, {2, 0});
  EXPECT_EQ(dimension_text(radial, &style), "R2");
  Dimension angular = dim(DimensionKind::Angular3Point, {1, 0}, {0, 1}, {0, 0});
  style.primary_units.angular_precision = 2;
  EXPECT_EQ(dimension_text(angular, &style), "90.00\u00B0");
  style.primary_units.angular_zero_suppression = 2;
  EXPECT_EQ(dimension_text(angular, &style), "90\u00B0");
}

TEST(DimensionText, DefaultTextByKind) {
  Dimension radial = dim(DimensionKind::Radial, {}, {}, {0, 0}, {2.5, 0});
  EXPECT_EQ(dimension_text(radial, nullptr), "R2.50");
  radial.user_text = "<>";
  EXPECT_EQ(default_text(radial), "R2.50");
  radial.user_text = "r=<>";
  EXPECT_EQ(default_text(radial), "r=2.5");
  EXPECT_EQ(default_text(dim(DimensionKind::Aligned, {0, 0}, {12, 0})), "12.00");
  EXPECT_EQ(default_text(dim(DimensionKind::Diametric, {}, {}, {0, 0}, {1, 0})), "\u00D82.00");
  EXPECT_EQ(default_text(dim(DimensionKind::Angular3Point, {1, 0}, {0, 1}, {0, 0})), "90.0\u00B0");
  EXPECT_EQ(default_text(dim(DimensionKind::ArcLength, {1, 0}, {-1, 0}, {0, 0})), "\u23123.14");
}

TEST(DimensionText, InspectionParts) {
  Dimension d(EntityId{1});
  EXPECT_EQ(inspection_text(d, "12.5"), "12.5");
  d.inspection = true;
  EXPECT_EQ(inspection_text(d, "12.5"), "12.5");
  d.inspection_label = "A";
  d.inspection_rate = "100";
  EXPECT_EQ(inspection_text(d, "12.5"), "A | 12.5 | 100%");
  d.inspection_rate = "50%";
  d.inspection_label = "";
  EXPECT_EQ(inspection_text(d, "12.5"), "12.5 | 50%");
}

TEST(DimensionLayout, HeightFromStyleAndOverridesAndBox) {
  const TextStyleTable text_styles = TextStyleTable::with_standard();
  DimensionStyleTable styles = DimensionStyleTable::with_defaults();
  styles.styles.at("Standard").fit.overall_scale = 2.0;
  Dimension d = dim(DimensionKind::Aligned, {0, 0}, {12.5, 0});
  d.style_name = "Standard";
  d.text_height = 1.0;
  layout_text(d, text_styles, styles);
  EXPECT_EQ(d.text_height, 5.0);
  EXPECT_TRUE(d.text_box_valid);
  // "12,5": 4 characters at 0.55 of the height.
  EXPECT_DOUBLE_EQ(d.text_half_width, 4 * 5.0 * 0.55 * 0.5);
  EXPECT_DOUBLE_EQ(d.text_half_height, 3.0);
  EXPECT_EQ(d.text_stats, (std::array<std::uint32_t, 2>{1, 4}));

  d.style_overrides = {{40, -1.0}, {140, 3.0}};
  layout_text(d, text_styles, styles);
  EXPECT_EQ(d.text_height, 3.0);

  Dimension blank = dim(DimensionKind::Aligned, {0, 0}, {1, 0});
  blank.user_text = "   ";
  layout_text(blank, text_styles, styles);
  EXPECT_FALSE(blank.text_box_valid);

  Dimension unstyled = dim(DimensionKind::Aligned, {0, 0}, {1, 0});
  unstyled.style_name = "nothing";
  unstyled.text_height = 0;
  layout_text(unstyled, text_styles, styles);
  EXPECT_EQ(unstyled.text_height, 2.5);
}

// With TrueType metrics loaded, the text box takes the measured advances and the font's descent.
TEST(DimensionLayout, MeasuredWithTheProportionalFontMetrics) {
  cad::text_metrics::reset_for_tests();
  cad::text_metrics::FontMetrics metrics;
  metrics.advances = {{U'1', 0.5f}, {U'2', 0.5f}, {U'5', 0.5f}, {U',', 0.25f}, {U'.', 0.25f}};
  metrics.descent = 0.2f;
  cad::text_metrics::store_metrics(std::string(cad::text_metrics::kProportionalFont), metrics);
  const TextStyleTable text_styles = TextStyleTable::with_standard();
  const DimensionStyleTable styles = DimensionStyleTable::with_defaults();
  Dimension d = dim(DimensionKind::Aligned, {0, 0}, {12.5, 0});
  d.style_name = "Standard";
  d.text_height = 2.0;
  layout_text(d, text_styles, styles);
  cad::text_metrics::reset_for_tests();
  const double h = d.text_height;
  EXPECT_NEAR(d.text_half_width, 1.75 * h * 0.5, 1e-6);
  // The comma of "12,5" descends.
  EXPECT_NEAR(d.text_half_height, (h + 0.2 * h) * 0.5, 1e-6);
}

}  // namespace
}  // namespace orvo::core::document
