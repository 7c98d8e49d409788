#pragma once
// Texts that show a field keep, besides the text last displayed, the field itself: the entity's
// extension dictionary holds an "ACAD_FIELD" dictionary whose "TEXT" entry names a FIELD object,
// whose code refers to its child fields through "%<\_FldIdx N>%" placeholders. The complete code,
// every placeholder replaced by its child's code, becomes the text, so the document evaluates the
// field again instead of showing a stale value.

#include <orvo/core/document/document.hpp>

#include <brenk/document.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvo::cad::dwg {

struct FieldRecord {
  std::string code;
  std::vector<std::uint64_t> children;
};

// FIELD handle -> record, for every FIELD object the library could read.
std::unordered_map<std::uint64_t, FieldRecord> field_records_by_handle(const brenk::DwgDocument& dwg);

// The field code behind an extension dictionary, or none when any link is missing, the code is
// blank or it holds no child placeholder.
std::optional<std::string> resolve_field_text(std::uint64_t xdictionary,
                                              const std::vector<std::pair<std::uint64_t, brenk::DictionaryRecord>>& dictionaries,
                                              const std::unordered_map<std::uint64_t, FieldRecord>& records);

// Gives every TEXT, MTEXT and attribute of the drawing's spaces whose field resolves completely
// (no child placeholder left) its code as text; returns how many changed.
std::uint64_t apply_field_texts(const brenk::DwgDocument& dwg, core::document::Document& doc);

}  // namespace orvo::cad::dwg
