#include <orvo/ui/viewport/mesh/instancing.hpp>

#include <orvo/ui/viewport/mesh/block_tessellation.hpp>
#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/diag.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::mesh {

namespace ent = cad::entities;
using core::document::RenderCacheEntry;
using core::document::RenderKind;

namespace {

// Any fill makes a probe's appearance unusable as line geometry.
constexpr PackedColor kFillSignature = 0x04030201u;

std::vector<WorldLineVertex> block_local_lines(const core::document::Document& doc,
                                               const core::document::BlockDefinition& def, const std::string& name,
                                               PackedColor colour, std::vector<FillPiece>& fills) {
  BlockReference ref;
  ref.block = name;
  std::vector<WorldLineVertex> lines;
  tessellate_block_insert_flat(ref, def, colour, lines, fills, doc, 0, viewport_background_color());
  return lines;
}

std::vector<PackedColor> probe_signature(const core::document::Document& doc, const core::document::BlockDefinition& def,
                                         const std::string& name, PackedColor colour) {
  std::vector<FillPiece> fills;
  const std::vector<WorldLineVertex> lines = block_local_lines(doc, def, name, colour, fills);
  if (!fills.empty()) return {kFillSignature};
  std::vector<PackedColor> out;
  out.reserve(lines.size());
  for (const WorldLineVertex& v : lines) out.push_back(v.color);
  return out;
}

}  // namespace

void analyse_block_instancing(const core::document::Document& doc, WorldMesh& mesh) {
  std::map<std::string, bool> instanceable;
  std::size_t prototype_vertices = 0;
  {
    // Probes and prototypes are block-local: the thread origin is (0, 0) while they are built.
    const OriginScope local(kit::Vec2{0, 0});
    for (const RenderCacheEntry& entry : doc.render_cache()) {
      if (entry.shape_kind != RenderKind::Insert || entry.hidden || entry.on_defpoints || entry.paper_space) continue;
      const ent::Entity* e = doc.entity(entry.entity_id);
      const auto* insert = e ? ent::entity_cast<ent::Insert>(*e) : nullptr;
      if (!insert || insert->dynamic_block || insert->column_count >= 2 || insert->row_count >= 2) continue;
      const core::document::BlockDefinition* def = doc.block(insert->block_name);
      if (!def) continue;
      auto [it, first_time] = instanceable.try_emplace(insert->block_name, false);
      if (first_time) {
        const std::vector<PackedColor> red = probe_signature(doc, *def, insert->block_name, pack_rgba(255, 0, 0, 255));
        const std::vector<PackedColor> green = probe_signature(doc, *def, insert->block_name, pack_rgba(0, 255, 0, 255));
        it->second = !red.empty() && red == green;
        if (it->second) {
          std::vector<FillPiece> dropped;
          std::vector<WorldLineVertex> proto = block_local_lines(doc, *def, insert->block_name, entry.color, dropped);
          prototype_vertices += proto.size();
          mesh.prototypes[insert->block_name] = std::move(proto);
        }
      }
      if (!it->second) continue;
      const double r = insert->rotation * std::numbers::pi / 180.0;
      BlockInstance inst;
      inst.block = insert->block_name;
      inst.m00 = static_cast<float>(std::cos(r) * insert->x_scale);
      inst.m01 = static_cast<float>(-std::sin(r) * insert->y_scale);
      inst.m10 = static_cast<float>(std::sin(r) * insert->x_scale);
      inst.m11 = static_cast<float>(std::cos(r) * insert->y_scale);
      inst.translation = {static_cast<float>(insert->insertion_point.x - mesh.origin.x),
                          static_cast<float>(insert->insertion_point.y - mesh.origin.y)};
      inst.colour = entry.color;
      const double order = static_cast<double>(std::max<std::int64_t>(entry.sequence, 0));
      inst.depth = static_cast<float>(
          0.001 + 0.998 * std::min(1.0, order / static_cast<double>(std::max<std::uint64_t>(mesh.max_draw_order, 1))));
      mesh.instances.push_back(std::move(inst));
    }
  }
  kit::diag::eprintln("[INSTANCING] {} instances over {} unique blocks, {} block-local verts", mesh.instances.size(),
                      mesh.prototypes.size(), prototype_vertices);
}

}  // namespace orvo::ui::viewport::mesh
