#pragma once
// The world-mesh pass's resources in the GUI renderer's resource store: the GPU mesh (created on
// first use) and, once it has painted on screen, the painter offscreen renders replay it with.

#include <orvo/ui/viewport/gpu/world_mesh_gpu.hpp>

#include <orvo/platform/gpu/resource_store.hpp>

#include <memory>

namespace orvo::ui::viewport::gpu {

struct WorldMeshResources {
  std::shared_ptr<WorldMeshGpu> gpu;  // shared: the store keeps copyable values
};

// The store's GPU mesh, created with its pipelines the first time.
[[nodiscard]] kit::Result<WorldMeshGpu*, std::string> ensure_world_mesh_gpu(platform::gpu::ResourceStore& store,
                                                                            Framebuffer target);

// Lets offscreen renders replay the mesh with the view last painted on screen. With a reference
// size the view is scaled so that the world extent shown in that many pixels fills the target.
void publish_offscreen_painter(platform::gpu::ResourceStore& store, const FrameView& on_screen);

}  // namespace orvo::ui::viewport::gpu
