#include <orvo/cad/dxf/import/groups.hpp>

#include <orvo/cad/dxf/import/properties.hpp>

#include <kit/log.hpp>

#include <kit/text/ascii.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace orvo::cad::dxf::import {

std::uint64_t import_groups(const tarsk::DxfDocument& source, core::document::Document& doc) {
  std::unordered_map<std::string, core::document::EntityId> by_handle;  // upper-case handle text
  std::uint64_t added = 0;
  for (const tarsk::DxfObject& o : source.objects.items) {
    const auto* group = o.as<tarsk::DxfObject::Group>();
    if (group == nullptr || group->name.empty() || group->entity_handles.empty()) continue;
    if (by_handle.empty()) {
      for (const auto& [id, e] : doc.entities()) {
        if (!e->properties().handle.empty()) by_handle.emplace(kit::ascii_upper(e->properties().handle), id);
      }
    }
    std::vector<core::document::EntityId> members;
    for (const tarsk::Handle h : group->entity_handles) {
      if (const auto it = by_handle.find(handle_text(h)); it != by_handle.end()) members.push_back(it->second);
    }
    if (members.empty()) continue;
    doc.add_group(group->name, members);
    ++added;
  }
  if (added != 0) KIT_LOG_DEBUG("orvo::cad::dxf::import", "imported {} named group(s)", added);
  return added;
}

}  // namespace orvo::cad::dxf::import
