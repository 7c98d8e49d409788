#include <orvo/ui/viewport/gpu/world_mesh_resources.hpp>

#include <orvo/platform/gpu/offscreen.hpp>

#include <algorithm>

namespace orvo::ui::viewport::gpu {

kit::Result<WorldMeshGpu*, std::string> ensure_world_mesh_gpu(platform::gpu::ResourceStore& store, Framebuffer target) {
  if (WorldMeshResources* r = store.get<WorldMeshResources>(); r && r->gpu) return r->gpu.get();
  KIT_TRY_ASSIGN(WorldMeshGpu gpu, WorldMeshGpu::create(target));
  WorldMeshResources& r = store.insert(WorldMeshResources{std::make_shared<WorldMeshGpu>(std::move(gpu))});
  return r.gpu.get();
}

void publish_offscreen_painter(platform::gpu::ResourceStore& store, const FrameView& on_screen) {
  const WorldMeshResources* r = store.get<WorldMeshResources>();
  if (!r || !r->gpu) return;
  std::shared_ptr<const WorldMeshGpu> gpu = r->gpu;
  platform::gpu::OffscreenWorldPainter painter;
  painter.paint = [gpu, on_screen](std::uint32_t width, std::uint32_t height, std::optional<kit::Vec2f> reference_px) {
    FrameView view = on_screen;
    view.width_px = width;
    view.height_px = height;
    view.scissor.reset();
    if (reference_px && reference_px->x > 0.0f && reference_px->y > 0.0f) {
      view.zoom *= std::min(static_cast<double>(width) / reference_px->x, static_cast<double>(height) / reference_px->y);
    }
    gpu->draw(view);
  };
  store.insert(std::move(painter));
}

}  // namespace orvo::ui::viewport::gpu
