#pragma once
// Small constructors and decoders the drawing imports use while turning file records into
// entities: a new table grid of bounded size, extended-data text and colour values, table formula
// records, and the text form of geometric tolerances ("%%v"-separated fields).

#include <orvo/cad/entities/entity_properties.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/cad/entities/tolerance.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::cad::entities {

// Removes the first block of that application and answers its text values.
std::optional<std::vector<std::string>> take_xdata_strings(EntityProperties& properties, std::string_view app);
// "row,column,formula" records; recalculates the table once when any cell received a formula.
void apply_table_formula_records(Table& table, std::span<const std::string> records);
// The next value as text, advancing past it whatever its kind.
std::optional<std::string> next_xdata_string(std::span<const XDataValue>::iterator& it,
                                             std::span<const XDataValue>::iterator end);
// -1 ByLayer, -2 ByBlock, 0..255 an index, bit 24 a true colour, anything else ByLayer.
EntityColor xdata_colour(std::int32_t code);

// Fills symbol, tolerance and the three datums from the file form of a feature control frame.
void set_tolerance_from_text(Tolerance& tolerance, std::string_view text);
// The symbol letter of the GDT font; letters outside the table give Position.
GeometricSymbol symbol_from_gdt_letter(char letter);

}  // namespace orvo::cad::entities
