#pragma once
// Table cells whose content is a FIELD holding an expression ("\AcExpr (A1+B1) \f ...") become
// formula cells, so the document recalculates them instead of showing the value last saved.

#include <orvo/core/document/document.hpp>

#include <brenk/document.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad::dwg {

// "=" and the expression of a field code that begins with "\AcExpr" (or "AcExpr"), without its
// format part and without one pair of parentheses enclosing the whole expression; none for any
// other code or an empty expression.
std::optional<std::string> field_code_to_formula(std::string_view code);

// Sets the formula of every cell of the drawing's tables whose first content names a FIELD (or
// a child of it) with an expression, then recalculates each table changed. Returns how many
// cells took a formula.
std::uint64_t apply_field_formulas(const brenk::DwgDocument& dwg, core::document::Document& doc);

}  // namespace orvo::cad::dwg
