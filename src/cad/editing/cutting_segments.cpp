#include <orvo/cad/editing/cutting_segments.hpp>

namespace orvo::cad::editing {

std::optional<CutSegment> CutSegmentWalk::next() {
  while (next_piece_ >= current_.size()) {
    if (next_edge_ >= edges_.size()) return std::nullopt;
    const entities::EntityId id = edges_[next_edge_++];
    current_.clear();
    next_piece_ = 0;
    if (id == edited_) continue;
    if (const entities::Entity* e = doc_->entity(id)) current_ = entity_cut_segments(*e);
  }
  return current_[next_piece_++];
}

std::vector<CutSegment> cutting_segments(const core::document::Document& doc,
                                         std::span<const entities::EntityId> edges, entities::EntityId edited) {
  std::vector<CutSegment> out;
  CutSegmentWalk walk(doc, edges, edited);
  while (auto piece = walk.next()) out.push_back(*piece);
  return out;
}

}  // namespace orvo::cad::editing
