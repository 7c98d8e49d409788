#include <orvo/cad/entities/table_formula.hpp>

#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace orvo::cad::entities {
namespace {

std::optional<double> no_names(std::string_view) { return std::nullopt; }

std::optional<double> eval(std::string_view f) { return evaluate_table_formula(f, FormulaResolver{no_names, std::nullopt}); }

// A small table of cell texts, rows of columns; numbers read from the plain text.
struct TableCells {
  std::vector<std::vector<std::string>> rows;
  std::vector<CellRef> asked;

  std::optional<double> cell(CellRef c) {
    asked.push_back(c);
    if (c.row >= rows.size() || c.column >= rows[c.row].size()) return std::nullopt;
    return kit::parse_f64(kit::utf8::trim(strip_cell_codes(rows[c.row][c.column])));
  }
  std::optional<double> eval(std::string_view f) {
    std::uint64_t cols = 0;
    for (const auto& r : rows) cols = std::max<std::uint64_t>(cols, r.size());
    const auto name = [&](std::string_view n) {
      return resolve_cell_name(n, [&](CellRef c) { return cell(c); });
    };
    return evaluate_table_formula(f, FormulaResolver{name, std::pair{std::uint64_t{rows.size()}, cols}});
  }
};

TEST(TableFormula, ArithmeticAndFailures) {
  const std::pair<const char*, std::optional<double>> cases[] = {
      {"=1+2*3", 7},      {"(1+2)*3", 9},       {"==5", 5},          {"2/0", std::nullopt}, {"2/(1-1)", std::nullopt},
      {"1/3*3", 1},       {"-(-3)", 3},         {"+5", 5},           {"3 4", std::nullopt}, {"", std::nullopt},
      {"   ", std::nullopt}, {"SUM()", 0},      {"PRODUCT()", 1},    {"AVERAGE()", std::nullopt}, {"COUNT()", 0},
      {"PI(1)", std::nullopt}, {"PI", std::nullopt}, {"Round(2.5)", 3}, {"ROUND(-2.5)", -3}, {"ROUND(1234.5678,-2)", 1200},
      {"1.2.3+1", std::nullopt}, {"SQRT(-1)", std::nullopt}, {"EXP(1000)", std::nullopt}, {"1/EXP(1000)", 0},
      {"MIN(SQRT(-1),2)", 2}, {"--4", 4},       {"-2*3", -6},        {"POW(2,10)", 1024},  {"ABS(1,2)", std::nullopt},
      {"FOO(1)", std::nullopt}, {"A1:A3", std::nullopt}, {"SUM(1,2", std::nullopt}, {"1+$", std::nullopt},
  };
  for (const auto& [f, want] : cases) EXPECT_EQ(eval(f), want) << f;
  EXPECT_NEAR(*eval("ROUND(1234.5678,2)"), 1234.57, 1e-9);
  EXPECT_DOUBLE_EQ(*eval("PI()"), 3.141592653589793);
  EXPECT_NEAR(*eval("SIN(30)"), 0.5, 1e-12);
  EXPECT_NEAR(*eval("ATAN(1)"), 45.0, 1e-12);
}

TEST(TableFormula, CellNames) {
  EXPECT_EQ(parse_cell_reference("aa10"), (CellRef{9, 26}));
  EXPECT_EQ(parse_cell_reference(" A1 "), (CellRef{0, 0}));
  for (const char* bad : {"A0", "1A", "A1B", "", "A", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAA1"}) EXPECT_FALSE(parse_cell_reference(bad)) << bad;
  EXPECT_EQ(cell_name({9, 26}), "AA10");
  EXPECT_EQ(strip_cell_codes("\\A1;{\\C1;12}\\P3\\\\4"), "12 34");
}

TEST(TableFormula, RangesOverATable) {
  TableCells t{{{"{\\fArial|b0;12}"}, {""}, {"abc"}}, {}};
  EXPECT_EQ(t.eval("SUM(A1:A3)"), 12);
  EXPECT_EQ(t.eval("COUNT(A1:A3)"), 3);
  EXPECT_EQ(t.eval("AVERAGE(A1:A3)"), 4);
  EXPECT_EQ(t.eval("A2+1"), 1);
  EXPECT_EQ(t.eval("TOTAL+1"), std::nullopt);
  EXPECT_EQ(t.eval("SUM(A1:X)"), std::nullopt);

  TableCells grid{{{"1", "2"}, {"3", "4"}}, {}};
  EXPECT_EQ(grid.eval("SUM(B2:A1)"), 10);
  EXPECT_EQ(grid.asked, (std::vector<CellRef>{{0, 0}, {0, 1}, {1, 0}, {1, 1}}));
  // Cells outside the table count as 0 and are never asked for.
  grid.asked.clear();
  EXPECT_EQ(grid.eval("COUNT(A1:C3)"), 9);
  EXPECT_EQ(grid.eval("MIN(A1:C3)"), 0);
  EXPECT_EQ(grid.asked.size(), 8u);
  // A range of billions of cells fails instead of exhausting memory or time.
  EXPECT_EQ(grid.eval("SUM(A1:ZZZZ99999999)"), std::nullopt);
  // No cell names (\AcExpr): ranges fail outright.
  EXPECT_EQ(eval("SUM(A1:A2)"), std::nullopt);
}

TEST(TableFormula, DeepNestingFailsInsteadOfCrashing) {
  for (const char* unit : {"(", "-", "ABS("}) {
    std::string f;
    for (int i = 0; i < 100000; ++i) f += unit;
    f += "1";
    EXPECT_EQ(eval(f), std::nullopt) << unit;
  }
  std::string ok(200, '(');
  ok += "1" + std::string(200, ')');
  EXPECT_EQ(eval(ok), 1);
}

}  // namespace
}  // namespace orvo::cad::entities
