#include <orvo/ui/viewport/world_mesh_paint.hpp>

#include <orvo/ui/viewport/draw_range_culling.hpp>
#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/mesh/mesh_append.hpp>
#include <orvo/ui/viewport/mesh/selection_overlay.hpp>
#include <orvo/ui/viewport/viewport.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/log.hpp>
#include <kit/stopwatch.hpp>
#include <kit/thread.hpp>

#include <algorithm>

namespace orvo::ui::viewport {
namespace {

constexpr std::string_view kLogTarget = "orvo::ui::viewport::world_mesh_paint";

void cache_insert(WorldMeshState& s, const WorldMeshKey& key, std::shared_ptr<const mesh::WorldMesh> m) {
  // One entry per drawing state; the oldest goes first.
  std::erase_if(s.cache, [&](const auto& e) { return e.first.document == key.document && e.first.epoch == key.epoch; });
  s.cache.emplace_back(key, std::move(m));
  while (s.cache.size() > kWorldMeshCacheSize) s.cache.pop_front();
}

void install(WorldMeshState& s, const WorldMeshKey& key, std::shared_ptr<const mesh::WorldMesh> m) {
  s.mesh = std::move(m);
  s.installed = key;
  ++s.serial;
  s.append_base_serial = 0;
  s.append_first = 0;
}

// Each entity added to a drawing with a current render list advances its epoch by two; anything
// else moves it further or changes the count another way.
constexpr std::uint64_t kEpochStepsPerAdd = 2;

// The entities added since the installed mesh joined onto it, when nothing else changed since.
std::shared_ptr<const mesh::WorldMesh> appended_mesh(const WorldMeshState& state, const core::document::Document& doc,
                                                     const WorldMeshKey& key,
                                                     const std::vector<cad::entities::EntityId>& added) {
  if (!state.mesh || !state.installed || state.installed->document != key.document || added.empty()) return nullptr;
  const WorldMeshKey& from = *state.installed;
  if (key.count != from.count + added.size() || key.epoch != from.epoch + kEpochStepsPerAdd * added.size()) {
    return nullptr;
  }
  std::optional<mesh::WorldMesh> joined = mesh::append_entities_to_mesh(*state.mesh, doc, added);
  if (!joined) return nullptr;
  return std::make_shared<const mesh::WorldMesh>(std::move(*joined));
}

}  // namespace

namespace {

RefreshResult refresh_mesh(WorldMeshState& state, const core::document::SharedDocuments& docs) {
  RefreshResult result;
  // A finished background build.
  if (state.build) {
    auto got = state.build->try_recv();
    if (got) {
      state.build.reset();
      state.in_flight.reset();
      if (got->mesh) cache_insert(state, got->key, got->mesh);
    } else if (got.error() == kit::TryRecvError::Disconnected) {
      state.build.reset();
      state.in_flight.reset();
    }
  }
  WorldMeshKey key;
  std::size_t count = 0;
  bool has_added = false;
  {
    const auto guard = docs->read();
    const core::document::Document* doc = guard->active_document();
    if (doc == nullptr) return result;
    count = doc->entities().size();
    key = WorldMeshKey{doc, doc->epoch(), count};
    has_added = !doc->added_since_mesh().empty();
  }
  // New entities: taken from the drawing in every case (a full build covers them too), and
  // joined onto the installed mesh when that is all that changed.
  if (has_added) {
    std::vector<cad::entities::EntityId> added;
    {
      auto guard = docs->write();
      core::document::Document* doc = guard->active_document();
      if (doc == nullptr) return result;
      added.swap(doc->added_since_mesh());
      key = WorldMeshKey{doc, doc->epoch(), doc->entities().size()};
      count = key.count;
    }
    if (state.installed != key) {
      const auto guard = docs->read();
      const core::document::Document* doc = guard->active_document();
      if (doc != nullptr && WorldMeshKey{doc, doc->epoch(), doc->entities().size()} == key) {
        if (auto joined = appended_mesh(state, *doc, key, added)) {
          const std::uint64_t base_serial = state.serial;
          const auto first = static_cast<std::uint32_t>(state.mesh->lines.size());
          cache_insert(state, key, joined);
          install(state, key, std::move(joined));
          state.append_base_serial = base_serial;
          state.append_first = first;
          result.installed = true;
          result.waiting = state.build.has_value();
          return result;
        }
      }
    }
  }
  if (state.installed == key) {
    result.waiting = state.build.has_value();
    return result;
  }
  // A recent state comes back: install it without building.
  const auto hit = std::find_if(state.cache.begin(), state.cache.end(), [&](const auto& e) { return e.first == key; });
  if (hit != state.cache.end()) {
    install(state, key, hit->second);
    result.installed = true;
    return result;
  }
  if (count < state.synchronous_limit) {
    std::shared_ptr<const mesh::WorldMesh> built;
    {
      const auto guard = docs->read();
      const core::document::Document* doc = guard->active_document();
      if (doc == nullptr) return result;
      built = std::make_shared<const mesh::WorldMesh>(mesh::build_world_mesh(*doc, mesh::BuildOptions{}));
    }
    cache_insert(state, key, built);
    install(state, key, std::move(built));
    result.installed = true;
    return result;
  }
  if (state.in_flight != key) {
    auto [tx, rx] = kit::channel<WorldMeshBuildMessage>();
    auto thread = kit::spawn({.name = "orvo-mesh-build", .stack_size = 0},
                             [docs, key, tx = std::move(tx)]() mutable {
                               WorldMeshBuildMessage msg{key, nullptr};
                               const auto guard = docs->read();
                               const core::document::Document* doc = guard->active_document();
                               // The drawing moved on before the build ran: nothing to build.
                               if (doc != nullptr && WorldMeshKey{doc, doc->epoch(), doc->entities().size()} == key) {
                                 const kit::Stopwatch watch;
                                 msg.mesh = std::make_shared<const mesh::WorldMesh>(
                                     mesh::build_world_mesh(*doc, mesh::BuildOptions{}));
                                 if (kit::env::cached_is_exactly("ORVO_PERF_LOG", "1")) {
                                   kit::diag::eprintln("[PERF] WORLD_VBO: built in {:.1f}ms (async)", watch.elapsed_ms());
                                 }
                               }
                               tx.send(std::move(msg));
                             });
    if (!thread) {
      KIT_LOG_WARN(kLogTarget, "the world-mesh build could not start: {}", thread.error());
      return result;
    }
    thread->detach();
    state.build = std::move(rx);
    state.in_flight = key;
  }
  result.waiting = true;
  return result;
}

}  // namespace

RefreshResult refresh_world_mesh(WorldMeshState& state, const core::document::SharedDocuments& docs) {
  const RefreshResult result = refresh_mesh(state, docs);
  if (state.mesh) {
    const auto guard = docs->read();
    if (const core::document::Document* doc = guard->active_document()) {
      mesh::refresh_selection_overlay(state.overlay, *doc, {}, state.serial, state.mesh->origin, true);
    }
  }
  return result;
}

std::optional<std::vector<mesh::DrawRange>> culled_mesh_ranges(WorldMeshState& state,
                                                               const core::document::ViewState& view,
                                                               core::paint::RectF pane) {
  if (!state.mesh) return std::nullopt;
  if (state.cull_serial != state.serial) {
    const auto& ranges = state.mesh->entity_ranges;
    const bool grew = state.append_base_serial != 0 && state.cull_serial == state.append_base_serial &&
                      state.cull_boxes.size() <= ranges.size();
    if (grew) {
      const auto tail = entity_cull_boxes(*state.mesh, state.cull_boxes.size());
      state.cull_boxes.insert(state.cull_boxes.end(), tail.begin(), tail.end());
    } else {
      state.cull_boxes = entity_cull_boxes(*state.mesh);
    }
    state.cull_serial = state.serial;
  }
  return pane_draw_ranges(*state.mesh, view, pane, state.cull_boxes);
}

std::shared_ptr<WorldMeshPaint> world_mesh_payload(const WorldMeshState& state, const core::document::ViewState& view,
                                                   const paint::FrameShading& shading,
                                                   std::vector<paint::SceneLight> lights) {
  auto p = std::make_shared<WorldMeshPaint>();
  p->mesh = state.mesh;
  p->mesh_serial = state.serial;
  p->append_base_serial = state.append_base_serial;
  p->append_first = state.append_first;
  p->selection_overlay = state.overlay.vertices;
  p->overlay_serial = state.overlay.serial;
  p->select_all = state.overlay.select_all;
  p->view_center = view.center;
  p->zoom = view.zoom;
  p->twist = view.twist;
  // A plan view takes the matrix path only when its visual style asks for depth.
  p->three_d = !is_plan_view(view) || shading.use_matrix;
  p->azimuth = view.azimuth;
  p->elevation = view.elevation;
  p->plane_z = view.plane_height;
  p->shading = shading;
  p->lights = std::move(lights);
  return p;
}

}  // namespace orvo::ui::viewport
