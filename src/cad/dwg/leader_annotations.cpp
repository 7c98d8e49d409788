#include <orvo/cad/dwg/leader_annotations.hpp>

#include <orvo/cad/dwg/groups.hpp>
#include <orvo/cad/entities/leader.hpp>

#include <kit/log.hpp>

#include <variant>

namespace orvo::cad::dwg {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dwg::import";

}  // namespace

std::uint8_t leader_annotation_kind(std::uint16_t dwg_annotation_type) {
  return dwg_annotation_type <= 2 ? static_cast<std::uint8_t>(dwg_annotation_type + 1) : 0;
}

std::uint64_t link_leader_annotations(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  // (leader handle, annotation handle, kind) of the leaders that name an annotation.
  struct Link {
    std::uint64_t leader, annotation;
    std::uint8_t kind;
  };
  std::vector<Link> links;
  for (const brenk::entities::DwgEntity& e : dwg.entities) {
    const auto* leader = std::get_if<brenk::entities::DwgLeader>(&e);
    if (leader == nullptr || leader->annotation_handle == 0 || leader->annotation_type == 3) continue;
    links.push_back({leader->header.handle, leader->annotation_handle, leader_annotation_kind(leader->annotation_type)});
  }
  if (links.empty()) return 0;
  const auto ids = entity_ids_by_handle(doc);
  std::uint64_t linked = 0;
  for (const Link& link : links) {
    const auto leader_id = ids.find(link.leader);
    if (leader_id == ids.end()) continue;
    const auto annotation_id = ids.find(link.annotation);
    if (annotation_id == ids.end()) {
      KIT_LOG_DEBUG(kLogTarget, "[DWG] leader {}: annotation handle {:X} was not imported; leaving the leader unannotated",
                    leader_id->second.value, link.annotation);
      continue;
    }
    entities::Entity* e = doc.entity_mut(leader_id->second);
    auto* leader = e != nullptr ? entities::entity_cast<entities::Leader>(*e) : nullptr;
    if (leader == nullptr) continue;
    leader->aux_kind = link.kind;
    leader->aux_value = annotation_id->second.value;
    ++linked;
  }
  return linked;
}

}  // namespace orvo::cad::dwg
