#pragma once
// Writing a finished text back into a table cell: plain text, or a formula (with an optional
// MTEXT formatting wrapper around it); the rows then grow to fit their text, never shrink.

#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/table.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad::editing {

// What the cell editor shows: the text, the formula, or the formula inside its wrapper.
std::string cell_editable_content(const entities::TableCell& cell);

// "{\...;" ... "}" whose first brace closes at the last character.
bool has_format_wrapper(std::string_view text);

// The MText a cell's text is laid out as; none outside the table or without a text anchor.
std::optional<entities::MText> table_cell_mtext(const entities::Table& t, std::size_t row, std::size_t column,
                                                std::string_view font);
// Lines of the cell's text laid out in its width; at least 1.
std::size_t table_cell_line_count(const entities::Table& t, std::size_t row, std::size_t column,
                                  std::string_view font);

// Writes `text` into cell (row, column), re-evaluates the formulas and grows the rows; false (and
// nothing changed) when the text equals the cell's editable content or the cell does not exist.
bool write_table_cell_text(entities::Table& t, std::size_t row, std::size_t column, std::string_view text,
                           std::string_view font);

}  // namespace orvo::cad::editing
