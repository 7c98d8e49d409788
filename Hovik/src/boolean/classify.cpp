#include <hovik/boolean/classify.hpp>
#include <hovik/tess/surface_eval.hpp>

namespace hovik::boolean {

BodyClassifier BodyClassifier::from_mesh(std::span<const Point3> positions,
                                         std::span<const std::uint32_t> triangle_indices) {
  std::vector<spatial::Triangle> tris;
  tris.reserve(triangle_indices.size() / 3);
  for (std::size_t i = 0; i + 2 < triangle_indices.size(); i += 3) {
    const std::uint32_t a = triangle_indices[i], b = triangle_indices[i + 1], c = triangle_indices[i + 2];
    if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
    tris.push_back({positions[a], positions[b], positions[c]});
  }
  BodyClassifier out;
  out.bvh_ = spatial::Bvh::build(tris);
  return out;
}

BodyClassifier::BodyClassifier(const topo::Model& model, topo::BodyHandle body, const tess::TessOptions& options) {
  const tess::TessMesh mesh = tess::tessellate_body(model, body, options);
  *this = from_mesh(mesh.positions, mesh.triangle_indices);
}

bool BodyClassifier::ray_parity(Point3 origin, Point3 direction) const {
  std::vector<spatial::RayHit> hits;
  bvh_.ray_hits(origin, direction, hits);
  return hits.size() % 2 == 1;
}

bool BodyClassifier::inside_by_vote(Point3 point) const {
  int votes = 0;
  for (const Point3& d : kClassifyRays) votes += ray_parity(point, d) ? 1 : 0;
  return votes >= 2;
}

}  // namespace hovik::boolean
