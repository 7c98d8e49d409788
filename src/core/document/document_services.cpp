// Document services of the commands and the import: entity-map passes, the current UCS with its
// history, and groups.
#include <orvo/core/document/document.hpp>

#include <kit/text/ascii.hpp>

namespace orvo::core::document {

namespace {

constexpr std::size_t kUcsHistoryLimit = 10;

void push_limited(std::vector<std::string>& history, std::string name) {
  history.push_back(std::move(name));
  if (history.size() > kUcsHistoryLimit) history.erase(history.begin());
}

}  // namespace

void Document::apply_to_entity_maps(kit::FunctionRef<void(EntityMap&)> pass) {
  bump_epoch();
  pass(entities_);
  pass(paper_entities);
  for (auto& [layout_name, map] : layout_entities) pass(map);
}

bool Document::set_current_ucs(std::string_view ucs_name) {
  if (ucs_name.empty() || kit::iequals_ascii(ucs_name, "world")) {
    push_limited(ucs.history, ucs.current);
    ucs.current.clear();
    mark_dirty();
    return true;
  }
  if (!ucs.systems.contains(std::string(ucs_name))) return false;
  push_limited(ucs.history, ucs.current);
  ucs.current = std::string(ucs_name);
  mark_dirty();
  return true;
}

void Document::push_ucs_history() {
  push_limited(ucs.history, ucs.current);
  ucs.current.clear();
}

void Document::add_group(const std::string& group_name, const std::vector<EntityId>& ids) {
  if (ids.empty() || entities_.empty()) return;
  IdSet taken;
  std::vector<EntityId> members;
  for (const EntityId id : ids) {
    if (entities_.contains(id) && taken.insert(id).second) members.push_back(id);
  }
  if (members.empty()) return;
  groups[group_name] = std::move(members);
  mark_dirty();
}

}  // namespace orvo::core::document
