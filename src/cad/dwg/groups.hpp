#pragma once
// The named groups of a DWG drawing: the GROUP objects the "ACAD_GROUP" dictionary names, with
// their members resolved to the document's entities by handle. Anonymous groups come in under the
// name their dictionary entry carries. A group none of whose members arrived is not created.

#include <orvo/core/document/document.hpp>

#include <brenk/document.hpp>

#include <cstdint>
#include <unordered_map>

namespace orvo::cad::dwg {

// The entities of the document's store by the DWG handle their properties carry.
std::unordered_map<std::uint64_t, core::document::EntityId> entity_ids_by_handle(const core::document::Document& doc);

// Returns the number of groups created.
std::uint64_t import_groups(const brenk::DwgDocument& dwg, core::document::Document& doc);

}  // namespace orvo::cad::dwg
