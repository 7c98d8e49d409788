#include <orvo/cad/dwg/groups.hpp>

#include <kit/log.hpp>

#include <charconv>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvo::cad::dwg {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dwg::import";

std::unordered_map<std::uint64_t, std::string> group_names(const brenk::DwgDocument& dwg) {
  std::unordered_map<std::uint64_t, std::string> names;
  std::uint64_t group_dictionary = 0;
  bool found = false;
  for (const auto& [handle, d] : dwg.dictionaries) {
    for (const auto& [name, entry] : d.entries) {
      if (name == "ACAD_GROUP") {
        group_dictionary = entry;
        found = true;
        break;
      }
    }
    if (found) break;
  }
  if (!found) return names;
  for (const auto& [handle, d] : dwg.dictionaries) {
    if (handle != group_dictionary) continue;
    for (const auto& [name, entry] : d.entries) names.insert_or_assign(entry, name);
    break;
  }
  return names;
}

}  // namespace

std::unordered_map<std::uint64_t, core::document::EntityId> entity_ids_by_handle(const core::document::Document& doc) {
  std::unordered_map<std::uint64_t, core::document::EntityId> by_handle;
  for (const auto& [id, e] : doc.entities()) {
    const std::string& text = e->properties().handle;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error == std::errc{} && end == text.data() + text.size() && !text.empty()) by_handle.emplace(value, id);
  }
  return by_handle;
}

std::uint64_t import_groups(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  if (dwg.groups.empty()) return 0;
  const auto names = group_names(dwg);
  if (names.empty()) return 0;
  const auto by_handle = entity_ids_by_handle(doc);
  std::uint64_t created = 0;
  for (const auto& [handle, group] : dwg.groups) {
    const auto name = names.find(handle);
    if (name == names.end()) continue;
    std::vector<core::document::EntityId> members;
    for (const std::uint64_t member : group.entities) {
      if (const auto it = by_handle.find(member); it != by_handle.end()) members.push_back(it->second);
    }
    if (members.empty()) continue;
    doc.add_group(name->second, members);
    ++created;
  }
  if (created != 0) KIT_LOG_DEBUG(kLogTarget, "[DWG] imported {} named groups", created);
  return created;
}

}  // namespace orvo::cad::dwg
