// Named tables read straight from DWG records, and cell formulas from expression fields.

#include <orvo/cad/dwg/table_cells.hpp>
#include <orvo/cad/dwg/tables.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/table.hpp>

#include <gtest/gtest.h>

#include <numbers>
#include <tuple>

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
  upper.start_angle = std::numbers::pi / 2;
  upper.end_angle = std::numbers::pi / 4;
  upper.fill_color = 3;
  upper.lines = {{0.5, 1, 0}, {-0.5, 256, 0}};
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
  ASSERT_EQ(doc.mline_styles.size(), 1u);
  const orvo::core::document::MLineStyle& ml = doc.mline_styles.at("STANDARD");
  EXPECT_EQ(ml.name, "STANDARD");
  EXPECT_EQ(ml.description, "second");
  EXPECT_EQ(ml.handle, 0x41u);
  EXPECT_NEAR(ml.start_angle, 90.0, 1e-12);
  EXPECT_NEAR(ml.end_angle, 45.0, 1e-12);
  EXPECT_EQ(ml.fill_color, 3);
  EXPECT_EQ(ml.elements, (std::vector<orvo::core::document::MLineStyleElement>{{"", 0.5, 1}, {"", -0.5, 256}}));
  // What the record does not hold takes fixed values.
  EXPECT_EQ(std::tie(ml.flags, ml.value_46, ml.value_74, ml.show_miters, ml.value_72, ml.value_73),
            std::make_tuple(std::int16_t{0}, 1.0, std::int16_t{0}, true, true, true));
  EXPECT_EQ(dwg::import_table_styles(source, doc), 1u);
  EXPECT_EQ(doc.table_styles.at("Schedule").description, "door schedule");
  EXPECT_EQ(doc.table_styles.at("Schedule").title_text_height, 3.5);  // a new style's values

  // A drawing without multiline styles leaves the document's table as it was.
  brenk::DwgDocument empty;
  EXPECT_EQ(dwg::import_mline_styles(empty, doc), 0u);
  EXPECT_EQ(doc.mline_styles.size(), 1u);
}

// Cell styles of newer files, row styles of older ones: colours, heights, alignments, border.
TEST(DwgTables, TableStylesTakeCellAndRowStyles) {
  constexpr std::uint32_t kAci = 0xC3000000u, kTrue = 0xC2000000u;
  auto cell = [](std::int32_t id, std::uint32_t text, double height, std::int32_t attachment) {
    brenk::NamedCellStyle s;
    s.style_id = id;
    s.cell_style.content_format.content_color.true_color = text;
    s.cell_style.content_format.text_height = height;
    s.cell_style.content_format.cell_alignment = attachment;
    return s;
  };
  brenk::TableStyleRecord newer;
  newer.name = "Standard";
  newer.cell_format.emplace();
  brenk::NamedCellStyle data = cell(3, kAci | 5, 2.0, 9);
  data.cell_style.horizontal_margin = 0.75;
  data.cell_style.borders.push_back({});
  data.cell_style.borders[0].line_weight = 25;
  data.cell_style.borders[0].color.true_color = kAci | 2;
  newer.cell_format->cell_styles = {cell(1, kTrue | 0x102030, 5.0, 5), cell(2, kAci | 0, 3.0, 1), data};

  brenk::TableStyleRecord older;
  older.name = "Old";
  older.cell_format = newer.cell_format;  // the row styles decide over these
  older.row_format.emplace();
  older.row_format->horizontal_margin = 0.25;
  older.row_format->row_styles[0] = {1.5, kAci | 1, kAci | 4, 3, true, kAci | 6, 0, false};  // data
  older.row_format->row_styles[1] = {4.0, 0, kAci | 4, 2, false, 0, 0, false};              // title
  older.row_format->row_styles[2] = {2.5, 0, 0, 7, false, 0, 0, false};                     // header

  brenk::DwgDocument source;
  source.table_styles = {{0x60, newer}, {0x61, older}};
  Document doc("t");
  orvo::core::document::TableStyle standard = orvo::core::document::TableStyle::named("Standard");
  standard.description = "kept?";
  standard.title_fill_color = orvo::core::document::TableRgb{1, 2, 3};
  doc.table_styles["Standard"] = standard;
  EXPECT_EQ(dwg::import_table_styles(source, doc), 2u);

  const auto& s = doc.table_styles.at("Standard");
  EXPECT_EQ(s.description, "");  // the drawing's description, even when empty
  EXPECT_EQ(s.title_text_color, std::nullopt);  // a true colour has no palette colour
  EXPECT_EQ(s.title_fill_color, std::nullopt);  // the cell style says no fill
  EXPECT_EQ(s.title_alignment, 1);
  EXPECT_EQ(s.header_text_color, (orvo::core::document::TableRgb{255, 0, 0}));  // index 0 read as 1
  EXPECT_EQ(s.header_alignment, 0);
  EXPECT_EQ(s.data_alignment, 2);
  EXPECT_EQ(s.data_text_height, 2.0);
  EXPECT_EQ(s.cell_margin, 0.75);
  EXPECT_EQ(s.border_mode, 3);
  EXPECT_NEAR(s.border_width, 25.0 / 100.0 * 96.0 / 25.4, 1e-6);
  EXPECT_EQ(s.border_color, (orvo::core::document::TableRgb{255, 255, 0}));

  const auto& o = doc.table_styles.at("Old");
  EXPECT_EQ(std::tie(o.data_text_height, o.title_text_height, o.header_text_height), std::make_tuple(1.5, 4.0, 2.5));
  EXPECT_EQ(o.data_fill_color, (orvo::core::document::TableRgb{0, 255, 255}));
  EXPECT_EQ(o.title_fill_color, std::nullopt);  // fill not enabled
  EXPECT_EQ(o.data_text_color, (orvo::core::document::TableRgb{255, 0, 0}));
  EXPECT_EQ(std::tie(o.data_alignment, o.title_alignment, o.header_alignment), std::make_tuple(std::uint8_t{2}, std::uint8_t{1}, std::uint8_t{0}));
  EXPECT_EQ(o.border_mode, 0);
  EXPECT_EQ(o.border_width, 0.1f);  // lineweight 0
  EXPECT_EQ(o.cell_margin, 0.25);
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

namespace {

namespace ent = orvo::cad::entities;

// Two columns of 10 and 20, rows of 5 and 8, hanging down from (0, 0).
ent::Table grid() {
  ent::Table t = ent::Table::with_size(ent::EntityId{7}, {0, 0}, 2, 2, 10, 5);
  t.column_widths = {10, 20};
  t.rows[1].height = 8;
  for (auto& row : t.rows) {
    for (auto& c : row.cells) c.text.clear();
  }
  return t;
}

TEST(DwgTables, LooseTextsFindTheirCells) {
  using dwg::OverlayText;
  struct Case {
    const char* what;
    bool flow_up;
    std::vector<OverlayText> texts;
    std::vector<std::size_t> placed;
    std::vector<std::string> cells;  // row-major
  };
  const std::vector<Case> cases = {
      {"inside", false, {{5, -2, "a"}, {25, -9, "b"}}, {0, 1}, {"a", "", "", "b"}},
      // On the border between the columns: the nearer centre (the narrow left cell's) wins.
      {"border", false, {{10, -2, "c"}}, {0}, {"c", "", "", ""}},
      {"second text in a filled cell is dropped", false, {{1, -1, "x"}, {2, -2, "y"}}, {0}, {"x", "", "", ""}},
      {"outside", false, {{-1, -1, "z"}, {5, 3, "w"}}, {}, {"", "", "", ""}},
      {"rows upward", true, {{5, 2, "u"}, {5, -2, "down"}}, {0}, {"u", "", "", ""}},
  };
  for (const Case& c : cases) {
    ent::Table t = grid();
    t.flow_up = c.flow_up;
    EXPECT_EQ(dwg::place_texts_in_empty_table(t, c.texts), c.placed) << c.what;
    std::vector<std::string> cells;
    for (const auto& row : t.rows) {
      for (const auto& cell : row.cells) cells.push_back(cell.text);
    }
    EXPECT_EQ(cells, c.cells) << c.what;
  }
  // A merged first row hides its second cell: a text there goes nowhere else.
  ent::Table merged = grid();
  merged.rows[0].cells[0].col_span = 1;
  EXPECT_TRUE(dwg::place_texts_in_empty_table(merged, std::vector<OverlayText>{{25, -2, "m"}}).empty());
  EXPECT_EQ(merged.rows[0].cells[1].text, "");
}

TEST(DwgTables, TextsMoveIntoAnEmptyTableAndAreDrawnOnce) {
  Document doc("t");
  auto table = std::make_unique<ent::Table>(grid());
  table->properties_mut().handle = "A0";
  doc.add_entity(std::move(table));
  auto text = std::make_unique<ent::MText>();
  text->set_id(ent::EntityId{8});
  text->properties_mut().handle = "A1";
  doc.add_entity(std::move(text));
  brenk::DwgDocument source;
  brenk::entities::DwgMText loose;
  loose.header.handle = 0xA1;
  loose.insertion_point = {25, -9, 0};
  loose.text = "{\\fArial;Door}";
  brenk::entities::DwgMText in_block = loose;  // no entity of the drawing's spaces carries it
  in_block.header.handle = 0xB1;
  in_block.insertion_point = {5, -2, 0};
  source.entities = {loose, in_block};

  EXPECT_EQ(dwg::place_overlay_texts(source, doc), 1u);
  EXPECT_EQ(doc.entity(ent::EntityId{8}), nullptr);  // drawn by its cell now
  const auto* t = ent::entity_cast<ent::Table>(*doc.entity(ent::EntityId{7}));
  EXPECT_EQ(t->rows[1].cells[1].text, "{\\fArial;Door}");
  EXPECT_EQ(t->rows[0].cells[0].text, "");
  // The table is no longer empty: nothing more is placed.
  EXPECT_EQ(dwg::place_overlay_texts(source, doc), 0u);
}

TEST(DwgTables, OwnFormulaDataBecomesFormulas) {
  Document doc("t");
  auto table = std::make_unique<ent::Table>(grid());
  table->rows[0].cells[0].text = "2";
  table->rows[0].cells[1].text = "3";
  auto& xdata = table->properties_mut().xdata;
  xdata.push_back({"OTHER", {{1000, std::string("keep")}}});
  xdata.push_back({"ORVO_TABLE_FORMULA", {{1000, std::string("1,0,=A1+B1")}, {1070, std::int16_t{4}}, {1000, std::string("9,9,=A1")}}});
  xdata.push_back({"ORVO_TABLE_FORMULA", {{1000, std::string("1,1,=A1")}}});
  doc.add_entity(std::move(table));
  EXPECT_EQ(dwg::apply_table_formula_xdata(doc), 1u);
  const auto* t = ent::entity_cast<ent::Table>(*doc.entity(ent::EntityId{7}));
  EXPECT_EQ(t->rows[1].cells[0].formula, std::optional<std::string>("=A1+B1"));
  EXPECT_EQ(t->rows[1].cells[0].text, "5");
  EXPECT_EQ(t->rows[1].cells[1].formula, std::nullopt);  // the second block stays as data
  ASSERT_EQ(t->properties().xdata.size(), 2u);
  EXPECT_EQ(t->properties().xdata[0].app_name, "OTHER");
  EXPECT_EQ(t->properties().xdata[1].app_name, "ORVO_TABLE_FORMULA");
}

}  // namespace
