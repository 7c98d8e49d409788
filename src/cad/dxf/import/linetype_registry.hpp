#pragma once
// The process-wide linetype table of the drawing being imported. The DXF import publishes each
// drawing's LTYPE entries here before it converts the drawing's entities in parallel, and the
// converting workers look linetype names up here instead of sharing the DXF document.
//
// Publication replaces the whole list under the write lock, so a reader sees one drawing's
// table whole. Overlapping imports share the one registry; the last publication wins.

#include <tarsk/sections/tables.hpp>

#include <kit/sync.hpp>

#include <optional>
#include <string_view>
#include <vector>

namespace tarsk {
class DxfDocument;
}

namespace orvo::cad::dxf::import {

using LinetypeRegistry = kit::RwLock<std::vector<tarsk::DxfLinetype>>;

// The registry, made empty on first use and kept until the process ends.
LinetypeRegistry& linetype_registry();

// Replaces the registry's contents by copies of the document's linetype entries, in the
// table's key order. Never fails.
void publish_linetype_registry(const tarsk::DxfDocument& document);

// A copy of the published entry named exactly `name`, or none.
std::optional<tarsk::DxfLinetype> find_published_linetype(std::string_view name);

}  // namespace orvo::cad::dxf::import
