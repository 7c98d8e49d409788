#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/dimension/geometry.hpp>
#include <orvo/core/document/dimension_styles.hpp>
#include <orvo/core/document/dimension_text.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::cad::entities {
namespace {

using core::document::DimensionStyle;
using core::document::DimensionStyleTable;
using core::document::VerticalTextPosition;

constexpr double kEps = 1e-9;

void expect_point(Point2 a, Point2 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-9) << what;
  EXPECT_NEAR(a.y, b.y, 1e-9) << what;
}

Dimension linear(Point2 p1, Point2 p2, Point2 line_point, double angle = 0.0) {
  Dimension d(EntityId{1}, DimensionKind::Rotated);
  d.ext1 = p1;
  d.ext2 = p2;
  d.dim_line_point = line_point;
  d.rotation = angle;
  return d;
}

// A style with round sizes: arrow 2.5, offset 0.625, extension 1.25, gap 0.625, scale 1.
DimensionStyle plain_style(VerticalTextPosition vertical = VerticalTextPosition::AboveLine) {
  DimensionStyle s("Standard");
  s.text.vertical = vertical;
  return s;
}

// Known text box so that no font is consulted.
Dimension with_text_box(Dimension d, double w, double h) {
  d.text_box_valid = true;
  d.text_half_width = w;
  d.text_half_height = h;
  return d;
}

TEST(DimensionGeometry, LinearWithoutStyleIsThreePlainSegments) {
  const Dimension d = linear({0, 0}, {10, 5}, {4, 12});
  const auto segs = compute_dimension_geometry(d, nullptr, true);
  ASSERT_EQ(segs.size(), 3u);
  expect_point(segs[0].a, {0, 0}, "ext1 origin");
  expect_point(segs[0].b, {0, 12}, "ext1 end");
  expect_point(segs[1].a, {10, 5}, "ext2 origin");
  expect_point(segs[1].b, {10, 12}, "ext2 end");
  expect_point(segs[2].a, {0, 12}, "dim start");
  expect_point(segs[2].b, {10, 12}, "dim end");
  Dimension suppressed = d;
  suppressed.suppress_ext2 = true;
  EXPECT_EQ(compute_dimension_geometry(suppressed, nullptr, false).size(), 2u);
}

TEST(DimensionGeometry, LinearWithStyleTable) {
  struct Case {
    const char* name;
    Point2 p2;
    bool flip1, flip2;
    VerticalTextPosition vertical;
    std::vector<DimSegment> dim_line;  // the segments after the two extension lines
  };
  const Case cases[] = {
      // 10 long: arrows fit and point inward; the line stops at their bases.
      {"fits", {10, 0}, false, false, VerticalTextPosition::AboveLine, {{{2.5, 10}, {7.5, 10}}}},
      // 4 long (< 2 x 2.5): arrows outside, line whole.
      {"too short", {4, 0}, false, false, VerticalTextPosition::AboveLine, {{{0, 10}, {4, 10}}}},
      // Flipping arrow 1 of the short line turns it inward: pulled in by half the length.
      {"short, flip 1", {4, 0}, true, false, VerticalTextPosition::AboveLine, {{{2, 10}, {4, 10}}}},
      {"fits, flip 2", {10, 0}, false, true, VerticalTextPosition::AboveLine, {{{2.5, 10}, {10, 10}}}},
      // Centered text (half width 2, gap 0.625) needs more room than lies between the arrows.
      {"centred text", {10, 0}, false, false, VerticalTextPosition::Centered, {}},
  };
  for (const Case& c : cases) {
    Dimension d = with_text_box(linear({0, 0}, c.p2, {0, 10}), 2.0, 1.0);
    d.flip_arrow_1 = c.flip1;
    d.flip_arrow_2 = c.flip2;
    const DimensionStyle style = plain_style(c.vertical);
    const auto segs = compute_dimension_geometry(d, &style, false);
    // Extension lines: offset 0.625 from the origin, 1.25 beyond the line.
    ASSERT_GE(segs.size(), 2u) << c.name;
    expect_point(segs[0].a, {0, 0.625}, c.name);
    expect_point(segs[0].b, {0, 11.25}, c.name);
    ASSERT_EQ(segs.size(), 2 + c.dim_line.size()) << c.name;
    for (std::size_t i = 0; i < c.dim_line.size(); ++i) {
      expect_point(segs[2 + i].a, c.dim_line[i].a, c.name);
      expect_point(segs[2 + i].b, c.dim_line[i].b, c.name);
    }
  }
}

TEST(DimensionGeometry, CenteredTextLeavesAHoleAndAboveDoesNot) {
  Dimension d = with_text_box(linear({0, 0}, {40, 0}, {0, 10}), 3.0, 1.0);
  const DimensionStyle centred = plain_style(VerticalTextPosition::Centered);
  auto segs = compute_dimension_geometry(d, &centred, false);
  ASSERT_EQ(segs.size(), 4u);
  expect_point(segs[2].a, {2.5, 10}, "left piece start");
  expect_point(segs[2].b, {20 - 3.625, 10}, "left piece end");
  expect_point(segs[3].a, {20 + 3.625, 10}, "right piece start");
  expect_point(segs[3].b, {37.5, 10}, "right piece end");
  const DimensionStyle above = plain_style();
  segs = compute_dimension_geometry(d, &above, false);
  ASSERT_EQ(segs.size(), 3u);
  // A text placed well away from the line leaves it whole even when centred.
  d.set_text_midpoint({20, 30});
  EXPECT_EQ(compute_dimension_geometry(d, &centred, false).size(), 3u);
}

TEST(DimensionGeometry, ZeroLengthLinearDimension) {
  const Dimension d = linear({5, 0}, {5, 0}, {5, 10});
  const DimensionStyle style = plain_style();
  const auto segs = compute_dimension_geometry(d, &style, false);
  ASSERT_EQ(segs.size(), 3u);
  expect_point(segs[2].a, {5, 10}, "degenerate line");
  expect_point(segs[2].b, {5, 10}, "degenerate line");
  // No direction to point along: no arrowheads rather than non-finite ones.
  EXPECT_TRUE(dimension_arrowheads(d, style).empty());
}

TEST(DimensionGeometry, ArrowheadsPointInwardOrOutward) {
  const DimensionStyle style = plain_style();
  struct Case { Point2 p2; bool flip1; double base1_x, base2_x; };
  const Case cases[] = {
      {{10, 0}, false, 2.5, 7.5},   // fits: bodies inside the line
      {{4, 0}, false, -2.5, 6.5},   // too short: bodies outside
      {{4, 0}, true, 2.5, 6.5},     // flipped first arrow turns back inside
  };
  for (const Case& c : cases) {
    Dimension d = linear({0, 0}, c.p2, {0, 10});
    d.flip_arrow_1 = c.flip1;
    const auto arrows = dimension_arrowheads(d, style);
    ASSERT_EQ(arrows.size(), 2u);
    expect_point(arrows[0].tip, {0, 10}, "tip 1");
    EXPECT_NEAR((arrows[0].base1.x + arrows[0].base2.x) / 2, c.base1_x, kEps);
    EXPECT_NEAR((arrows[1].base1.x + arrows[1].base2.x) / 2, c.base2_x, kEps);
    // Base is a third of the length: 2.5 / 3 wide.
    EXPECT_NEAR(arrows[0].base1.distance(arrows[0].base2), 2.5 / 3.0, kEps);
  }
}

TEST(DimensionGeometry, DiameterAndRadius) {
  Dimension dia(EntityId{1}, DimensionKind::Diametric);
  dia.third = {0, 0};
  dia.dim_line_point = {5, 0};
  dia.ext1 = {-5, 0};
  dia.set_text_midpoint({0, 2});  // inside: one diameter through the text direction
  auto segs = compute_dimension_geometry(dia, nullptr, false);
  ASSERT_EQ(segs.size(), 1u);
  expect_point(segs[0].a, {0, -5}, "E1");
  expect_point(segs[0].b, {0, 5}, "E2");
  dia.set_text_midpoint({0, 8});  // outside: diameter, leader to text, stub of 2 x arrow size
  segs = compute_dimension_geometry(dia, nullptr, false);
  ASSERT_EQ(segs.size(), 3u);
  expect_point(segs[1].b, {0, 8}, "leader");
  expect_point(segs[2].b, {0, -10}, "stub");

  Dimension rad(EntityId{2}, DimensionKind::Radial);
  rad.ext1 = {0, 0};
  rad.third = {0, 0};
  rad.dim_line_point = {3, 4};
  rad.set_text_midpoint({1, 0});
  segs = compute_dimension_geometry(rad, nullptr, false);
  ASSERT_EQ(segs.size(), 1u);
  expect_point(segs[0].b, {5, 0}, "radius towards the text");
  rad.set_text_midpoint({9, 0});
  segs = compute_dimension_geometry(rad, nullptr, false);
  ASSERT_EQ(segs.size(), 1u);
  expect_point(segs[0].b, {9, 0}, "radius out to the text");

  // Landing form with a style: the text sits right of the circle, horizontal landing before it.
  DimensionStyle style = plain_style();
  style.text.outside_horizontal = true;
  rad = with_text_box(rad, 2.0, 1.0);
  rad.set_text_midpoint({20, 10});
  segs = compute_dimension_geometry(rad, &style, false);
  ASSERT_EQ(segs.size(), 2u);
  // x_e = 20 - (2 + 0.625) = 17.375, x_s = x_e - 2.5
  expect_point(segs[1].a, {14.875, 10}, "landing start");
  expect_point(segs[1].b, {17.375, 10}, "landing end");
  const auto arrows = dimension_arrowheads(rad, style);
  ASSERT_EQ(arrows.size(), 1u);
  EXPECT_NEAR(arrows[0].tip.distance({0, 0}), 5.0, kEps);
}

TEST(DimensionGeometry, AngularArcFollowsTheTextSide) {
  Dimension d(EntityId{1}, DimensionKind::Angular);
  d.third = {0, 0};
  d.ext1 = {10, 0};
  d.ext2 = {0, 10};
  d.set_text_midpoint({7.0710678118654755, 7.0710678118654755});  // radius 10, inside the quarter
  auto segs = compute_dimension_geometry(d, nullptr, false);
  ASSERT_EQ(segs.size(), 32u);  // rays reach the arc already: no extension lines
  expect_point(segs[0].a, {10, 0}, "arc start");
  expect_point(segs[31].b, {0, 10}, "arc end");
  // Text across the first ray: the arc goes the long way round (clockwise), through the text.
  d.set_text_midpoint({7.0710678118654755, -7.0710678118654755});
  segs = compute_dimension_geometry(d, nullptr, false);
  ASSERT_EQ(segs.size(), 32u);
  expect_point(segs[0].a, {10, 0}, "arc start");
  EXPECT_LT(segs[0].b.y, 0.0);
  // Text twice as far out: extension lines from each ray point to the arc.
  d.set_text_midpoint({0, 0});
  d.set_text_midpoint({14.142135623730951, 14.142135623730951});
  segs = compute_dimension_geometry(d, nullptr, false);
  ASSERT_EQ(segs.size(), 34u);
  expect_point(segs[0].b, {20, 0}, "ext1 to arc");
  // Text at the vertex: nothing at all.
  d.set_text_midpoint({1e-12, 0});
  d.third = {1e-12, 0};
  EXPECT_TRUE(compute_dimension_geometry(d, nullptr, false).empty());
}

TEST(DimensionGeometry, ArcLengthOfCoincidentRaysIsAFullCircle) {
  Dimension d(EntityId{1}, DimensionKind::ArcLength);
  d.third = {0, 0};
  d.ext1 = {5, 0};
  d.ext2 = {5, 0};
  d.set_text_midpoint({0, 5});
  const auto segs = compute_dimension_geometry(d, nullptr, false);
  ASSERT_EQ(segs.size(), 32u);
  expect_point(segs[0].a, {5, 0}, "start");
  expect_point(segs[31].b, {5, 0}, "closes");
  expect_point(segs[7].b, {0, 5}, "quarter way");
  EXPECT_NEAR(core::document::measurement(d), 2 * std::numbers::pi * 5, 1e-9);
}

TEST(DimensionGeometry, JogLiesBetweenFifteenAndEightyFivePercent) {
  Dimension d(EntityId{1}, DimensionKind::Radial);
  d.jogged = true;
  d.jog_center = {0, 0};
  d.ext1 = {100, 0};  // chord point
  d.third = {0, 0};
  d.text_height = 2.5;
  struct Case { Point2 ext2; double v_x; };
  for (const Case c : {Case{{5, 0}, 15.0}, Case{{50, 3}, 50.0}, Case{{99, 0}, 85.0}}) {
    d.ext2 = c.ext2;
    d.set_text_midpoint({50, 0});
    const auto segs = compute_dimension_geometry(d, nullptr, false);
    ASSERT_EQ(segs.size(), 4u);
    const double j = 2.5 * 0.75;
    expect_point(segs[0].b, {c.v_x - j, 0}, "jog start");
    expect_point(segs[1].b, {c.v_x, 1.2 * j}, "jog peak");
    expect_point(segs[3].b, {100, 0}, "to chord point");
  }
  // A short jog distance caps the height at a fifth of it.
  d.ext1 = {5, 0};
  d.ext2 = {2.5, 0};
  const auto segs = compute_dimension_geometry(d, nullptr, false);
  expect_point(segs[1].b, {2.5, 1.2 * 1.0}, "capped height");
  // A jogged radius measures from its centre to the chord point.
  d.third = {0, 0};
  d.dim_line_point = {1, 0};
  EXPECT_NEAR(core::document::measurement(d), 5.0, 1e-12);
  // Text farther out than the chord point adds a leader.
  d.set_text_midpoint({9, 0});
  EXPECT_EQ(compute_dimension_geometry(d, nullptr, false).size(), 5u);
}

TEST(DimensionGeometry, OrdinateAndInspectionFrames) {
  Dimension d(EntityId{1}, DimensionKind::Ordinate);
  d.dim_line_point = {3, 4};
  d.ext1 = {10, 12};
  d.ordinate_x = true;
  auto segs = compute_dimension_geometry(d, nullptr, false);
  ASSERT_EQ(segs.size(), 2u);
  expect_point(segs[0].b, {3, 12}, "corner for X");
  d.ordinate_x = false;
  segs = compute_dimension_geometry(d, nullptr, false);
  expect_point(segs[0].b, {10, 4}, "corner for Y");

  Dimension lin = with_text_box(linear({0, 0}, {10, 0}, {0, 5}), 2.0, 1.0);
  lin.set_text_midpoint({5, 5});
  lin.inspection = true;
  lin.inspection_shape = InspectionShape::Round;
  EXPECT_EQ(compute_dimension_geometry(lin, nullptr, false).size(), 3u + 26u);
  lin.inspection_shape = InspectionShape::Angular;
  EXPECT_EQ(compute_dimension_geometry(lin, nullptr, false).size(), 3u + 6u);
  lin.inspection_shape = InspectionShape::None;
  EXPECT_EQ(compute_dimension_geometry(lin, nullptr, false).size(), 3u);
}

TEST(DimensionTextSize, FallbacksAndKnownExtents) {
  Dimension d = linear({0, 0}, {10, 0}, {0, 5});
  d.user_text = "ABCD";
  d.text_height = 2.5;
  // The proportional metrics are not loaded in this test process: the character estimate.
  const auto [w, h] = dimension_text_size(d, nullptr);
  EXPECT_NEAR(w, 2.75, kEps);
  EXPECT_NEAR(h, 1.5, kEps);
  d.text_height = 0.0;
  EXPECT_NEAR(dimension_text_size(d, nullptr).second, 0.6 * 2.5, kEps);
  DimensionStyle zero = plain_style();
  zero.text.text_height = 0.0;
  zero.fit.overall_scale = 4.0;
  EXPECT_NEAR(dimension_text_size(d, &zero).second, 0.6 * 0.001 * 4.0, 1e-12);
  d = with_text_box(d, 7.0, 3.0);
  EXPECT_EQ(dimension_text_size(d, nullptr), (std::pair{7.0, 3.0}));
  EXPECT_TRUE(d.text_box_contains({6.9, 2.9}, {0, 0}));
  EXPECT_FALSE(d.text_box_contains({7.1, 0}, {0, 0}));
}

TEST(DimensionTextSize, BoxTestMeasuresOnlyTheNumber) {
  Dimension d = linear({0, 0}, {10, 0}, {0, 5});
  d.text_height = 2.5;
  d.user_text = "X<>";
  // "10": two characters, half width 2 * 2.5 * 0.55 / 2 = 1.375.
  EXPECT_TRUE(d.text_box_contains({1.37, 0}, {0, 0}));
  EXPECT_FALSE(d.text_box_contains({1.38, 0}, {0, 0}));
  d.text_rotation = 90.0;
  EXPECT_TRUE(d.text_box_contains({0, 1.37}, {0, 0}));
  EXPECT_FALSE(d.text_box_contains({1.6, 0}, {0, 0}));
}

TEST(DimensionStyles, CurrentAndApply) {
  DimensionStyleTable table;
  table.styles.emplace("Standard", DimensionStyle("Standard"));
  table.styles.emplace("Mech", DimensionStyle("Mech"));
  table.current = "mech";  // letter case differs: falls back to Standard
  ASSERT_TRUE(current_dimension_style(table).has_value());
  EXPECT_EQ((*current_dimension_style(table))->name, "Standard");
  table.current = "Mech";
  EXPECT_EQ((*current_dimension_style(table))->name, "Mech");
  table.override_style = DimensionStyle("Override");
  EXPECT_EQ((*current_dimension_style(table))->name, "Override");
  const DimensionStyleTable empty{};
  const auto missing = current_dimension_style(empty);
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error(), "Standard style must exist");

  DimensionStyle style("Mech");
  style.text.text_height = 3.5;
  style.arrows.arrow_size = 1.5;
  style.lines.ext_beyond_dim = 2.0;
  style.lines.ext_origin_offset = 0.5;
  style.lines.suppress_ext_line2 = true;
  style.fit.overall_scale = 10.0;  // copied unscaled
  style.primary_units.prefix = "R";
  Dimension d = linear({0, 0}, {10, 0}, {0, 5});
  d.flip_arrow_1 = true;
  d.apply_style(style);
  EXPECT_EQ(d.style_name, "Mech");
  EXPECT_EQ(d.text_height, 3.5);
  EXPECT_EQ(d.arrow_size, 1.5);
  EXPECT_EQ(d.ext_line_extension, 2.0);
  EXPECT_EQ(d.ext_line_offset, 0.5);
  EXPECT_TRUE(d.suppress_ext2);
  EXPECT_TRUE(d.flip_arrow_1);
  EXPECT_EQ(d.user_text, "R<>");
  d.apply_style(style);
  EXPECT_EQ(d.user_text, "R<>");
}

TEST(DimensionText, FormattedWithTheStyle) {
  struct Case { const char* name; double length; DimensionStyle style; const char* user; const char* text; };
  const auto style = [](auto&& edit) {
    DimensionStyle s("S");
    s.primary_units.decimal_separator = U'.';
    s.primary_units.zero_suppression = 0;
    edit(s);
    return s;
  };
  const Case cases[] = {
      {"precision 2", 12.5, style([](DimensionStyle& s) { s.primary_units.precision = 2; }), "", "12.50"},
      {"trailing zeros suppressed", 12.5,
       style([](DimensionStyle& s) { s.primary_units.precision = 3; s.primary_units.zero_suppression = 8; }), "", "12.5"},
      {"leading zero suppressed", 0.5,
       style([](DimensionStyle& s) { s.primary_units.precision = 2; s.primary_units.zero_suppression = 4; }), "", ".50"},
      {"prefix and suffix", 10.0,
       style([](DimensionStyle& s) { s.primary_units.precision = 1; s.primary_units.prefix = "L="; s.primary_units.suffix = " mm"; }),
       "", "L=10.0 mm"},
      {"comma separator", 2.25,
       style([](DimensionStyle& s) { s.primary_units.precision = 2; s.primary_units.decimal_separator = U','; }), "", "2,25"},
      {"placeholder", 10.0, style([](DimensionStyle& s) { s.primary_units.precision = 0; }), "<> TYP", "10 TYP"},
      {"fractional", 1.5,
       style([](DimensionStyle& s) { s.primary_units.unit_format = core::document::LinearUnitFormat::Fractional; s.primary_units.precision = 2; }),
       "", "1 1/2"},
      {"symmetrical tolerance", 10.0,
       style([](DimensionStyle& s) { s.tolerances.method = core::document::ToleranceMethod::Symmetrical; s.tolerances.upper = 0.05; s.tolerances.precision = 2; }),
       "", "10.00\u00B10.05"},
      {"deviation", 10.0,
       style([](DimensionStyle& s) { s.tolerances.method = core::document::ToleranceMethod::Deviation; s.tolerances.upper = 0.05; s.tolerances.lower = 0.02; s.tolerances.precision = 2; }),
       "", "10.00 +0.05 -0.02"},
      {"limits", 10.0,
       style([](DimensionStyle& s) { s.tolerances.method = core::document::ToleranceMethod::Limits; s.tolerances.upper = 0.05; s.tolerances.lower = 0.02; }),
       "", "10.05/9.98"},
      // A style-applied override carries the prefix; it is not added twice.
      {"override with prefix", 10.0, style([](DimensionStyle& s) { s.primary_units.prefix = "L="; }), "L=<>", "L=10.00"},
  };
  for (const Case& c : cases) {
    Dimension d = linear({0, 0}, {c.length, 0}, {0, 5});
    d.user_text = c.user;
    EXPECT_EQ(core::document::dimension_text(d, &c.style), c.text) << c.name;
  }
}

}  // namespace
}  // namespace orvo::cad::entities
