#include <orvo/cad/entities/import_decoders.hpp>

#include <gtest/gtest.h>

namespace orvo::cad::entities {
namespace {

TEST(ImportDecoders, TableWithSizeDefaultsAndCaps) {
  const Table t = Table::with_size(EntityId{1}, {5, 5}, 3, 4);
  ASSERT_EQ(t.rows.size(), 3u);
  EXPECT_EQ(t.rows[0].height, 11.0);
  EXPECT_EQ(t.rows[2].height, 9.0);
  EXPECT_EQ(t.column_widths, (std::vector<double>(4, 25.0)));
  EXPECT_EQ(t.rows[0].cells.at(3).text_height, 6.0);
  EXPECT_EQ(t.rows[1].cells.at(0).text_height, 4.5);
  EXPECT_EQ(t.rows[1].cells[0].v_align, 1);
  EXPECT_EQ(t.rows[2].cells[0].v_align, 0);
  EXPECT_EQ(t.rows[2].cells[0].h_align, 1);
  const Table tall = Table::with_size(EntityId{2}, {0, 0}, 200000, 50);
  EXPECT_EQ(tall.rows.size(), 100000u);
  EXPECT_EQ(tall.rows[0].cells.size(), 40u);
  const Table wide = Table::with_size(EntityId{3}, {0, 0}, 10, 500000);
  EXPECT_EQ(wide.rows[9].cells.size(), 100000u);
  const Table none = Table::with_size(EntityId{4}, {0, 0}, 0, 7);
  EXPECT_TRUE(none.rows.empty());
  EXPECT_EQ(none.column_widths.size(), 7u);
}

TEST(ImportDecoders, FormulaRecords) {
  Table t = Table::with_size(EntityId{1}, {0, 0}, 3, 3);
  t.rows[0].cells[0].text = "2";
  t.rows[0].cells[1].text = "3";
  const std::vector<std::string> records{"2, 1,=A1+B1", "3,0,=1", "x,0,=1", "-1,0,=1", "1,1,   ", "1,2,=SUM(A1,B1)", "1"};
  apply_table_formula_records(t, records);
  EXPECT_EQ(t.rows[2].cells[1].formula, "=A1+B1");
  EXPECT_EQ(t.rows[2].cells[1].text, "5");
  EXPECT_FALSE(t.rows[1].cells[1].formula.has_value());
  EXPECT_EQ(t.rows[1].cells[2].formula, "=SUM(A1,B1)");  // commas after the second stay
}

TEST(ImportDecoders, ExtendedDataValuesAndColours) {
  EntityProperties p;
  p.xdata = {{"A", {{1000, std::string("a")}}},
             {"ORVO_TABLE_FORMULA", {{1000, std::string("0,0,=1")}, {1070, std::int16_t{3}}, {1000, std::string("x")}}},
             {"ORVO_TABLE_FORMULA", {{1000, std::string("second")}}}};
  const auto got = take_xdata_strings(p, "ORVO_TABLE_FORMULA");
  ASSERT_TRUE(got);
  EXPECT_EQ(*got, (std::vector<std::string>{"0,0,=1", "x"}));
  ASSERT_EQ(p.xdata.size(), 2u);
  EXPECT_EQ(p.xdata[1].values.size(), 1u);
  EXPECT_FALSE(take_xdata_strings(p, "orvo_table_formula"));

  const std::vector<XDataValue> values{{1000, std::string("one")}, {1070, std::int16_t{1}}, {1000, std::string("two")}};
  std::span<const XDataValue> span(values);
  auto it = span.begin();
  EXPECT_EQ(next_xdata_string(it, span.end()), "one");
  EXPECT_FALSE(next_xdata_string(it, span.end()));
  EXPECT_EQ(next_xdata_string(it, span.end()), "two");
  EXPECT_FALSE(next_xdata_string(it, span.end()));

  EXPECT_EQ(xdata_colour(7), (EntityColor{ColorIndex{7}}));
  EXPECT_EQ(xdata_colour(256), (EntityColor{ColorByLayer{}}));
  EXPECT_EQ(xdata_colour(-1), (EntityColor{ColorByLayer{}}));
  EXPECT_EQ(xdata_colour(-2), (EntityColor{ColorByBlock{}}));
  EXPECT_EQ(xdata_colour(0x1000000 | 0xFF8000), (EntityColor{ColorRgb{255, 128, 0}}));
  EXPECT_EQ(xdata_colour(-3), (EntityColor{ColorRgb{255, 255, 253}}));
}

TEST(ImportDecoders, ToleranceText) {
  struct Case {
    const char* name;
    const char* text;
    GeometricSymbol symbol;
    const char* tol;
    const char* d1;
    const char* d2;
    const char* d3;
  };
  const Case cases[] = {
      {"fields", "{\\Fgdt;j}%%v0.05%%vA%%vB%%vC", GeometricSymbol::Position, "0.05", "A", "B", "C"},
      {"trailing value", "{\\Fgdt;e}0.1%%vA%%vB", GeometricSymbol::Flatness, "0.1", "A", "B", ""},
      {"unknown letter", "{\\Fgdt;c}%%v0.2", GeometricSymbol::Position, "0.2", "", "", ""},
      {"no separators", "plain", GeometricSymbol::Runout, "old", "", "", ""},
      {"empty fields", "{\\Fgdt;n}%%v%%v%%vB", GeometricSymbol::Symmetry, "", "", "B", ""},
  };
  for (const Case& c : cases) {
    Tolerance t(EntityId{1}, {0, 0});
    t.symbol = GeometricSymbol::Runout;
    t.tolerance1 = "old";
    t.tolerance2 = "kept";
    t.datum1 = t.datum2 = t.datum3 = "x";
    set_tolerance_from_text(t, c.text);
    EXPECT_EQ(t.symbol, c.symbol) << c.name;
    EXPECT_EQ(t.tolerance1, c.tol) << c.name;
    EXPECT_EQ(t.datum1, c.d1) << c.name;
    EXPECT_EQ(t.datum2, c.d2) << c.name;
    EXPECT_EQ(t.datum3, c.d3) << c.name;
    EXPECT_EQ(t.tolerance2, "kept") << c.name;
  }
}

}  // namespace
}  // namespace orvo::cad::entities
