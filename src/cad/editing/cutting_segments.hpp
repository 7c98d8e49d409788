#pragma once
// The pieces of every edge in an edge list, in list order, skipping the edited entity and ids the
// document no longer holds. The walk hands out one piece at a time so a per-frame preview does not
// build the whole list; the collected form serves the pick handlers.

#include <orvo/cad/editing/cut_segment.hpp>
#include <orvo/cad/entities/entity_id.hpp>
#include <orvo/core/document/document.hpp>

#include <optional>
#include <span>
#include <vector>

namespace orvo::cad::editing {

class CutSegmentWalk {
 public:
  CutSegmentWalk(const core::document::Document& doc, std::span<const entities::EntityId> edges,
                 entities::EntityId edited)
      : doc_(&doc), edges_(edges), edited_(edited) {}

  std::optional<CutSegment> next();

 private:
  const core::document::Document* doc_;
  std::span<const entities::EntityId> edges_;
  entities::EntityId edited_;
  std::size_t next_edge_ = 0;
  std::vector<CutSegment> current_;
  std::size_t next_piece_ = 0;
};

std::vector<CutSegment> cutting_segments(const core::document::Document& doc,
                                         std::span<const entities::EntityId> edges, entities::EntityId edited);

}  // namespace orvo::cad::editing
