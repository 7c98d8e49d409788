#include <orvo/cad/dwg/draw_order.hpp>

#include <kit/text/ascii.hpp>

#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace orvo::cad::dwg {

namespace {

namespace ent = brenk::entities;

enum class Space : std::uint8_t { Model, CurrentPaper, OtherPaper, Block };

Space space_of(std::string_view block_name) {
  if (kit::iequals_ascii(block_name, "*Model_Space")) return Space::Model;
  if (kit::iequals_ascii(block_name, "*Paper_Space")) return Space::CurrentPaper;
  if (block_name.size() > 12 && kit::iequals_ascii(block_name.substr(0, 12), "*Paper_Space")) return Space::OtherPaper;
  return Space::Block;
}

// Parts of another entity (vertices, attributes of a reference) are drawn with it, not on their
// own; an attribute definition is an entity of its own.
bool drawn_alone(const ent::DwgEntity& e) {
  if (std::holds_alternative<ent::DwgVertex>(e)) return false;
  const auto* attribute = std::get_if<ent::DwgAttribute>(&e);
  return attribute == nullptr || attribute->is_definition;
}

}  // namespace

std::uint64_t apply_draw_order(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  std::uint64_t applied = 0;
  for (const auto& [table_handle, table] : dwg.sortents_tables) {
    bool reordered = false;
    for (const auto& [sort, entity] : table.entries) reordered = reordered || sort != entity;
    if (!reordered) continue;
    const brenk::BlockHeaderRecord* block = nullptr;
    for (const auto& [h, b] : dwg.block_records) {
      if (h == table.block_handle) block = &b;
    }
    if (block == nullptr) continue;
    const Space space = space_of(block->name);
    // Entities inside block definitions keep the order of their definition.
    if (space == Space::Block) continue;
    std::unordered_map<std::uint64_t, std::uint64_t> sort_of;  // entity handle -> sort handle
    for (const auto& [sort, entity] : table.entries) sort_of.insert_or_assign(entity, sort);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs;  // (entity handle, sort handle)
    for (const ent::DwgEntity& e : dwg.entities) {
      const ent::DwgEntityHeader& h = ent::common(e);
      if (h.handle == 0 || !drawn_alone(e)) continue;
      // Entities of model space and of the current layout may name no owner: their mode says where they are.
      const bool implied = h.owner == 0 && ((space == Space::Model && h.entity_mode == 2) ||
                                            (space == Space::CurrentPaper && h.entity_mode == 1));
      const bool member = h.owner == table.block_handle || implied;
      if (!member) continue;
      const auto listed = sort_of.find(h.handle);
      pairs.emplace_back(h.handle, listed == sort_of.end() ? h.handle : listed->second);
    }
    doc.apply_sortents_table(pairs);
    ++applied;
  }
  return applied;
}

}  // namespace orvo::cad::dwg
