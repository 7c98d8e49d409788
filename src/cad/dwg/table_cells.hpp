#pragma once
// What a DWG table's cells need from the rest of the drawing, in this order: the texts of loose
// MTEXT entities lying over a table whose cells are all empty, the formulas the application's
// own save keeps in a table's "ORVO_TABLE_FORMULA" extended data, and cells whose content is a
// FIELD holding an expression ("\AcExpr (A1+B1) \f ...") as formula cells, so the document
// recalculates them instead of showing the value last saved.

#include <orvo/cad/entities/table.hpp>
#include <orvo/core/document/document.hpp>

#include <brenk/document.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::cad::dwg {

// A loose MTEXT: the first two coordinates of its insertion point and its stored text.
struct OverlayText {
  double x = 0.0, y = 0.0;
  std::string text;
};

// Each text goes to the cell whose rectangle holds its point (border included) and whose centre is
// nearest (the first in row-major order on a tie); a cell hidden by a merge is no candidate, and
// a text whose cell is taken is dropped. Returns the indices of the texts placed. Nothing happens
// to a table without rows or columns.
std::vector<std::size_t> place_texts_in_empty_table(entities::Table& table, std::span<const OverlayText> texts);

// Every table of the document's store whose cells are all blank takes the loose MTEXT entities of
// the store that lie over it; a text placed in a cell leaves the drawing, so it is drawn once.
// Returns how many texts were placed.
std::uint64_t place_overlay_texts(const brenk::DwgDocument& dwg, core::document::Document& doc);

// Moves the first "ORVO_TABLE_FORMULA" block of every table's extended data into its cells'
// formulas ("row,column,formula" texts) and recalculates. Returns how many tables had one.
std::uint64_t apply_table_formula_xdata(core::document::Document& doc);

// "=" and the expression of a field code that begins with "\AcExpr" (or "AcExpr"), without its
// format part and without one pair of parentheses enclosing the whole expression; none for any
// other code or an empty expression.
std::optional<std::string> field_code_to_formula(std::string_view code);

// Sets the formula of every cell of the drawing's tables whose first content names a FIELD (or
// a child of it) with an expression, then recalculates each table changed. Returns how many
// cells took a formula.
std::uint64_t apply_field_formulas(const brenk::DwgDocument& dwg, core::document::Document& doc);

}  // namespace orvo::cad::dwg
