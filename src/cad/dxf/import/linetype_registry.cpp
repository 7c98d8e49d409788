#include <orvo/cad/dxf/import/linetype_registry.hpp>

#include <tarsk/sections/document.hpp>

namespace orvo::cad::dxf::import {

LinetypeRegistry& linetype_registry() {
  // The one process-wide value the import shares between its workers.
  static LinetypeRegistry registry;
  return registry;
}

void publish_linetype_registry(const tarsk::DxfDocument& document) {
  auto list = linetype_registry().write();
  list->clear();  // keeps the storage
  list->reserve(document.linetypes.size());
  for (const auto& [name, entry] : document.linetypes) list->push_back(entry);
}

std::optional<tarsk::DxfLinetype> find_published_linetype(std::string_view name) {
  const auto list = linetype_registry().read();
  for (const tarsk::DxfLinetype& lt : *list) {
    if (lt.name == name) return lt;
  }
  return std::nullopt;
}

}  // namespace orvo::cad::dxf::import
