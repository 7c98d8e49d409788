// Named tables read straight from DWG records, and cell formulas from expression fields.

#include <orvo/cad/dwg/table_cells.hpp>
#include <orvo/cad/dwg/tables.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace {

namespace dwg = orvo::cad::dwg;
using orvo::core::document::Document;

TEST(DwgTables, UcsViewsAndStylesArriveByName) {
  brenk::DwgDocument source;
  brenk::UcsRecord ucs;
  ucs.name = "Front";
  ucs.origin = {1, 2, 3};
  ucs.x_direction = {1, 0, 0};
  ucs.y_direction = {0, 0, 1};
  source.ucs_records = {{0x20, ucs}, {0x21, brenk::UcsRecord{}}};
  brenk::ViewRecord view;
  view.name = "Plan";
  view.height = 40;
  view.width = 60;
  view.center = {5, 6};
  view.twist = std::numbers::pi / 2;
  brenk::ViewRecord flat = view;
  flat.name = "Flat";
  flat.height = 0;
  source.views = {{0x30, view}, {0x31, flat}};
  brenk::MLineStyleRecord standard, upper;
  standard.name = "Standard";
  standard.description = "first";
  upper.name = "STANDARD";
  upper.description = "second";
  source.mline_styles = {{0x40, standard}, {0x41, upper}, {0x42, brenk::MLineStyleRecord{}}};
  brenk::TableStyleRecord table_style;
  table_style.name = "Schedule";
  table_style.description = "door schedule";
  source.table_styles = {{0x50, table_style}, {0x51, brenk::TableStyleRecord{}}};

  Document doc("t");
  EXPECT_EQ(dwg::import_ucs_definitions(source, doc), 1u);
  ASSERT_TRUE(doc.ucs.systems.contains("Front"));
  EXPECT_EQ(doc.ucs.systems.at("Front").origin, (kit::Vec3{1, 2, 3}));
  EXPECT_EQ(doc.ucs.systems.at("Front").y_axis, (kit::Vec3{0, 0, 1}));
  EXPECT_TRUE(doc.ucs.systems.contains("WORLD"));  // the document's own stays

  // A view without height is not one; the twist becomes degrees.
  EXPECT_EQ(dwg::import_named_views(source, doc), 1u);
  ASSERT_TRUE(doc.views.contains("Plan"));
  EXPECT_FALSE(doc.views.contains("Flat"));
  EXPECT_NEAR(doc.views.at("Plan").twist, 90.0, 1e-12);
  EXPECT_EQ(doc.views.at("Plan").view_width, 60.0);

  // Standard and STANDARD are one style: the later wins.
  EXPECT_EQ(dwg::import_mline_styles(source, doc), 1u);
  EXPECT_EQ(doc.mline_styles, (std::map<std::string, std::string>{{"STANDARD", "second"}}));
  EXPECT_EQ(dwg::import_table_styles(source, doc), 1u);
  EXPECT_EQ(doc.table_styles.at("Schedule"), "door schedule");

  // A drawing without multiline styles leaves the document's table as it was.
  brenk::DwgDocument empty;
  EXPECT_EQ(dwg::import_mline_styles(empty, doc), 0u);
  EXPECT_EQ(doc.mline_styles.size(), 1u);
}

TEST(DwgTables, FieldCodesGiveFormulas) {
  const std::pair<const char*, std::optional<std::string>> cases[] = {
      {"\\AcExpr (A1+B1) \\f \"%lu2\"", "=A1+B1"},
      {"AcExpr A1*2", "=A1*2"},
      {"  \\AcExpr (Sum(A1:A3))  ", "=Sum(A1:A3)"},
      // Two groups: the outer parentheses are not one pair and stay.
      {"\\AcExpr (1+2)*(3+4)", "=(1+2)*(3+4)"},
      {"\\AcExpr ((1+2)*(3+4))", "=(1+2)*(3+4)"},
      {"\\AcExpr", std::nullopt},
      {"\\AcExpr () \\f x", std::nullopt},
      {"   ", std::nullopt},
      {"\\AcVar Date", std::nullopt},
  };
  for (const auto& [code, formula] : cases) EXPECT_EQ(dwg::field_code_to_formula(code), formula) << code;
}

}  // namespace
