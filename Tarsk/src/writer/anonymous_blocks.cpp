#include <tarsk/writer/anonymous_blocks.hpp>

#include <kit/text/ascii.hpp>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarsk::writer::detail {

namespace {

// The block-name prefix of an entity that moves into a block, or none.
std::string_view prefix_of(const DxfEntity& e) {
  switch (e.kind()) {
    case DxfEntityKind::MText:
    case DxfEntityKind::Leader:
    case DxfEntityKind::Table:
    case DxfEntityKind::MLeader: return "*U";
    case DxfEntityKind::Hatch: return "*X";
    default: return {};
  }
}

bool any_moves(const std::vector<DxfEntityBox>& list) {
  for (const DxfEntityBox& e : list) {
    if (!prefix_of(*e).empty()) return true;
  }
  return false;
}

struct Naming {
  std::set<std::string, std::less<>> existing;   // upper case: block names ignore letter case
  std::map<std::string, std::uint32_t, std::less<>> counters;
  std::vector<DxfBlock> made;

  std::string next(std::string_view prefix) {
    std::uint32_t& counter = counters.try_emplace(std::string(prefix), 1).first->second;
    for (;;) {
      std::string name = std::string(prefix) + std::to_string(counter++);
      if (!existing.contains(name)) {
        existing.insert(name);
        return name;
      }
    }
  }
};

std::size_t convert_list(std::vector<DxfEntityBox>& list, Naming& naming) {
  std::size_t inserts = 0;
  for (DxfEntityBox& e : list) {
    const std::string_view prefix = prefix_of(*e);
    if (prefix.empty()) continue;
    Insert insert;
    insert.common = e->common();
    insert.block_name = naming.next(prefix);
    // The entity inside the block draws at its own coordinates; the INSERT keeps its handle.
    DxfEntityBox inner = e->clone_box();
    inner->common_mut().handle = 0;
    inner->common_mut().paper_space = false;
    DxfBlock block;
    block.name = insert.block_name;
    block.flags = 1;
    block.entities.push_back(std::move(inner));
    naming.made.push_back(std::move(block));
    e = make_entity(std::move(insert));
    ++inserts;
  }
  return inserts;
}

}  // namespace

bool needs_anonymous_blocks(const DxfDocument& doc, DxfVersion version) {
  if (version > DxfVersion::R12) return false;
  if (any_moves(doc.entities) || any_moves(doc.paper_space_entities)) return true;
  for (const auto& [name, block] : doc.blocks) {
    if (any_moves(block.entities)) return true;
  }
  return false;
}

std::size_t move_into_anonymous_blocks(DxfDocument& doc, DxfVersion version) {
  if (version > DxfVersion::R12) return 0;
  Naming naming;
  std::vector<std::string> names;
  for (const auto& [name, block] : doc.blocks) {
    naming.existing.insert(kit::ascii_upper(name));
    names.push_back(name);
  }
  for (const auto& [name, record] : doc.block_records) naming.existing.insert(kit::ascii_upper(name));
  std::size_t inserts = convert_list(doc.entities, naming);
  inserts += convert_list(doc.paper_space_entities, naming);
  for (const std::string& name : names) {
    auto it = doc.blocks.find(name);
    if (it != doc.blocks.end() && any_moves(it->second.entities)) inserts += convert_list(it->second.entities, naming);
  }
  for (DxfBlock& b : naming.made) doc.add_block(std::move(b));
  return inserts;
}

}  // namespace tarsk::writer::detail
