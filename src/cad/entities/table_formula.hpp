#pragma once
// Table-cell formulas ("=SUM(A1:A4)*2"): a tokenizer and a recursive-descent parser that
// evaluates while it parses, a function library, cell ranges and spreadsheet-style cell names.
// Also evaluates \AcExpr field expressions, where no cell name resolves.
//
// Formulas come from drawing files, so both their nesting (kMaxFormulaDepth) and the cells a
// formula may expand (kMaxRangeCells) are bounded; a formula beyond either fails.

#include <kit/function_ref.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orvo::cad::entities {

inline constexpr int kMaxFormulaDepth = 256;           // parentheses, unary signs and calls
inline constexpr std::uint64_t kMaxRangeCells = 1'000'000;  // per formula, over all its ranges

struct CellRef {
  std::uint64_t row = 0;     // zero-based
  std::uint64_t column = 0;  // zero-based
  constexpr bool operator==(const CellRef&) const = default;
};

// What names and ranges resolve to.
struct FormulaResolver {
  // The value of a name that is not a function call; none fails the formula.
  kit::FunctionRef<std::optional<double>(std::string_view)> name;
  // Rows and columns of the table behind cell names: ranges are clamped to it and cells outside
  // count as 0 without being asked for. None when no cell name resolves: a range then fails.
  std::optional<std::pair<std::uint64_t, std::uint64_t>> extent;
};

// The value of `formula`; none when it fails to parse or evaluate, or its value is not finite.
std::optional<double> evaluate_table_formula(std::string_view formula, const FormulaResolver& resolver);
// "AB12" -> row 11, column 27; none when not a cell name.
std::optional<CellRef> parse_cell_reference(std::string_view name);
// The name resolver of table formulas: none for a name that is not a cell name (the formula
// fails), else the cell's number from `cells`, or 0 when the cell has none.
std::optional<double> resolve_cell_name(std::string_view name,
                                        kit::FunctionRef<std::optional<double>(CellRef)> cells);
// The name of a cell: column letters in upper case, then the row from 1.
std::string cell_name(CellRef cell);
// A cell's plain text: braces dropped, coded arguments skipped to ';', \P as a space, other
// escapes dropped.
std::string strip_cell_codes(std::string_view text);

}  // namespace orvo::cad::entities
