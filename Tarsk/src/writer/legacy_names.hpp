#pragma once
// Symbol-table names of the old form for R14 and older files: letters, digits, "$", "-" and
// "_" (asterisks in block and viewport names), at most 31 characters, upper case for R10 and
// R12. Records whose names break this are renamed without collisions, and every reference to
// them follows (internal to writer/).
#include <tarsk/sections/document.hpp>
#include <tarsk/writer/missing_records.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tarsk::writer::detail {

// A deep copy: every entity list is cloned.
[[nodiscard]] DxfDocument copy_document(const DxfDocument& d);

// The name in the old form; never empty (a name with nothing left becomes "_").
[[nodiscard]] std::string legacy_table_name(std::string_view name, bool asterisks, bool upper);
// The name, or the first of name_1, name_2, ... (cut to stay within 31 characters) not taken.
[[nodiscard]] std::string unique_table_name(const std::string& name, const std::set<std::string>& taken);

// A copy of the document with the records it lacks (`missing`) added, every table name in the
// old form for the version and the references renamed with them; none when nothing is missing
// and every name already has that form (the document is written as it is). The source
// document is never changed.
[[nodiscard]] std::optional<DxfDocument> with_legacy_names(const DxfDocument& doc, DxfVersion version,
                                                           const MissingRecords& missing);

}  // namespace tarsk::writer::detail
