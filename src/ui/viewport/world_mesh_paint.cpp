#include <orvo/ui/viewport/world_mesh_paint.hpp>

#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/viewport.hpp>

namespace orvo::ui::viewport {

bool refresh_world_mesh(WorldMeshState& state, const core::document::Document& doc) {
  if (state.mesh && state.built_for == &doc && state.built_epoch == doc.epoch() &&
      state.entity_count == doc.entities().size()) {
    return false;
  }
  state.mesh = std::make_shared<const mesh::WorldMesh>(mesh::build_world_mesh(doc, mesh::BuildOptions{}));
  ++state.serial;
  state.built_epoch = doc.epoch();
  state.built_for = &doc;
  state.entity_count = doc.entities().size();
  return true;
}

std::shared_ptr<WorldMeshPaint> world_mesh_payload(const WorldMeshState& state, const core::document::ViewState& view) {
  auto p = std::make_shared<WorldMeshPaint>();
  p->mesh = state.mesh;
  p->mesh_serial = state.serial;
  p->view_center = view.center;
  p->zoom = view.zoom;
  p->twist = view.twist;
  p->three_d = !is_plan_view(view);
  p->azimuth = view.azimuth;
  p->elevation = view.elevation;
  return p;
}

}  // namespace orvo::ui::viewport
