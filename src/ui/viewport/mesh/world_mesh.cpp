#include <orvo/ui/viewport/mesh/world_mesh.hpp>

namespace orvo::ui::viewport::mesh {

std::vector<WorldFillVertex> WorldMesh::fill_vertices() const {
  std::vector<WorldFillVertex> out;
  for (std::size_t i = 0; i < fill_pieces.size(); ++i) {
    const float depth = i < fill_depths.size() ? fill_depths[i] : 0.5f;
    for (const FillPieceVertex& v : fill_pieces[i].vertices) out.push_back({v.x, v.y, v.u, v.v, v.color, depth});
  }
  return out;
}

std::vector<std::uint32_t> WorldMesh::fill_indices() const {
  std::vector<std::uint32_t> out;
  std::uint32_t base = 0;
  for (const FillPiece& piece : fill_pieces) {
    for (std::uint32_t index : piece.indices) out.push_back(index + base);
    base += static_cast<std::uint32_t>(piece.vertices.size());
  }
  return out;
}

}  // namespace orvo::ui::viewport::mesh
