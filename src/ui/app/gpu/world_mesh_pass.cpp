#include <orvo/ui/app/gpu/world_mesh_pass.hpp>

#include <orvo/ui/viewport/gpu/world_mesh_resources.hpp>
#include <orvo/ui/viewport/world_mesh_paint.hpp>

#include <kit/log.hpp>

#include <algorithm>
#include <cmath>
#include <span>

namespace orvo::ui::app {
namespace {

constexpr std::string_view kLogTarget = "orvo::ui::app::gpu::world_mesh_pass";

struct UploadedSerial {
  std::uint64_t serial = 0;
  std::uint64_t overlay = 0;
};

}  // namespace

std::shared_ptr<bool> register_world_mesh_pass(gui::PaintCallbackHandlers& handlers,
                                               platform::shell::GlGpuServices& gpu) {
  platform::shell::GlGpuServices* services = &gpu;
  auto failed = std::make_shared<bool>(false);
  handlers.on<viewport::WorldMeshPaint>(
      [services, failed](const viewport::WorldMeshPaint& p) {
        if (*failed) return;
        auto made = viewport::gpu::ensure_world_mesh_gpu(services->resources(), viewport::gpu::Framebuffer::Gamma);
        if (!made) {
          KIT_LOG_WARN(kLogTarget, "the GPU world mesh is unavailable ({}); the drawing is painted in 2D", made.error());
          *failed = true;
          return;
        }
        UploadedSerial* uploaded = services->resources().get<UploadedSerial>();
        if (uploaded == nullptr) uploaded = &services->resources().insert(UploadedSerial{});
        if (p.mesh && uploaded->serial != p.mesh_serial) {
          // Entities joined onto the mesh on the GPU: only their vertices travel.
          viewport::gpu::WorldMeshGpu& gpu_mesh = **made;
          const bool appended = p.append_base_serial != 0 && uploaded->serial == p.append_base_serial &&
                                gpu_mesh.line_vertex_count() == p.append_first &&
                                p.append_first <= p.mesh->lines.size() &&
                                gpu_mesh.append_lines(std::span(p.mesh->lines).subspan(p.append_first),
                                                      p.mesh->draw_ranges);
          if (!appended) gpu_mesh.upload(*p.mesh);
          uploaded->serial = p.mesh_serial;
        }
        if (uploaded->overlay != p.overlay_serial) {
          static const std::vector<viewport::mesh::WorldLineVertex> kNone;
          (*made)->upload_selection(p.selection_overlay ? *p.selection_overlay : kNone);
          uploaded->overlay = p.overlay_serial;
        }
      },
      [services](const viewport::WorldMeshPaint& p, const gui::PaintInfo& info) {
        auto* res = services->resources().get<viewport::gpu::WorldMeshResources>();
        if (res == nullptr || !res->gpu) return;
        const float ppp = std::max(0.25f, info.pixels_per_point);
        // The pass projects onto the whole framebuffer around its centre: shift the view so the
        // drawing area's centre shows the view's centre, and cut to the area.
        const double fb_cx = info.framebuffer_px.x * 0.5, fb_cy = info.framebuffer_px.y * 0.5;
        const double area_cx = (info.rect_px.min.x + info.rect_px.max.x) * 0.5;
        const double area_cy = (info.rect_px.min.y + info.rect_px.max.y) * 0.5;
        const double z = std::max(p.zoom, 1e-9);
        viewport::gpu::FrameView v;
        v.zoom = p.zoom;
        v.twist = p.twist;
        v.px_per_point = ppp;
        v.width_px = static_cast<std::uint32_t>(std::max(1.0f, info.framebuffer_px.x));
        v.height_px = static_cast<std::uint32_t>(std::max(1.0f, info.framebuffer_px.y));
        v.view_center = {p.view_center.x - (area_cx - fb_cx) / ppp / z, p.view_center.y + (area_cy - fb_cy) / ppp / z};
        const float x0 = std::max(info.clip_px.min.x, 0.0f), y0 = std::max(info.clip_px.min.y, 0.0f);
        const float x1 = std::max(info.clip_px.max.x, x0), y1 = std::max(info.clip_px.max.y, y0);
        v.scissor = std::array<std::uint32_t, 4>{static_cast<std::uint32_t>(x0), static_cast<std::uint32_t>(y0),
                                                 static_cast<std::uint32_t>(std::ceil(x1 - x0)),
                                                 static_cast<std::uint32_t>(std::ceil(y1 - y0))};
        v.three_d = p.three_d;
        v.depth = p.shading.depth_faces;
        v.shade_mode = p.shading.shade_mode;
        v.edge_mono = p.shading.edge_mono;
        v.color_boost = p.shading.color_boost;
        v.target_height = p.plane_z;
        v.lights = p.lights;
        v.pane = p.pane;
        v.tint_all = p.select_all;
        v.azimuth = p.azimuth;
        v.ranges = p.ranges;
        v.elevation = p.elevation;
        res->gpu->draw(v);
        // Offscreen renders replay the area's own view at the target's size.
        viewport::gpu::FrameView area_view = v;
        area_view.view_center = p.view_center;
        area_view.width_px = static_cast<std::uint32_t>(std::max(1.0f, info.rect_px.max.x - info.rect_px.min.x));
        area_view.height_px = static_cast<std::uint32_t>(std::max(1.0f, info.rect_px.max.y - info.rect_px.min.y));
        viewport::gpu::publish_offscreen_painter(services->resources(), area_view);
      });
  return failed;
}

}  // namespace orvo::ui::app
