#pragma once
// Symbol-table records as LISP lists for tblsearch and tblnext: (0 . table) (2 . name) and the
// record's data groups.

#include <orvo/core/document/document.hpp>

#include <wirra/interp/value.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::core::lisp {

// `table` upper-cased. None for a table that is not accepted or a record that is not there.
std::optional<wirra::Value> table_record(const document::Document& doc, std::string_view table,
                                         std::string_view name);
// The record names in ascending byte order; empty for a table that is not accepted.
std::vector<std::string> table_record_names(const document::Document& doc, std::string_view table);
// The ACI index 1..255 nearest to a colour (first exact match, lower index on ties).
std::int32_t nearest_aci(std::uint8_t r, std::uint8_t g, std::uint8_t b);

}  // namespace orvo::core::lisp
