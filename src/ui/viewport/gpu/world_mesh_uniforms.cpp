#include <orvo/ui/viewport/gpu/world_mesh_uniforms.hpp>

#include <orvo/ui/viewport/gpu/world_mesh_gpu.hpp>
#include <orvo/ui/viewport/mesh/view_projection.hpp>

#include <kit/log.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::viewport::gpu {

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::viewport::gpu::world_mesh_uniforms";

}  // namespace

ViewUniform view_uniform(const FrameView& v, kit::Vec2 origin, float snap_guard_length) {
  ViewUniform u;
  const float ppp = std::max(v.px_per_point, 0.01f);
  u.screen_size = {static_cast<float>(v.width_px) / ppp, static_cast<float>(v.height_px) / ppp};
  // Subtracted in double precision so that far-off drawings keep their precision.
  u.view_center = {static_cast<float>(v.view_center.x - origin.x), static_cast<float>(v.view_center.y - origin.y)};
  u.viewport_center = {u.screen_size[0] / 2.0f, u.screen_size[1] / 2.0f};
  u.view_twist = {std::cos(v.twist), std::sin(v.twist)};
  if (v.tint_all) u.color_override = v.selection_color;
  u.zoom = static_cast<float>(v.zoom);
  u.px_per_point = ppp;
  // Snapping to pixel centres would merge lines drawn closer than two pixels apart.
  u.hairline_snap =
      hairline_snap_enabled() && (!std::isfinite(snap_guard_length) || snap_guard_length * u.zoom >= 2.0f) ? 1.0f
                                                                                                            : 0.0f;
  u.shade_mode = v.shade_mode;
  u.edge_mono = v.edge_mono;
  u.color_boost = v.color_boost ? 1.0f : 0.0f;
  u.depth_mode = v.three_d && v.depth ? 1.0f : 0.0f;
  if (v.three_d) {
    mesh::ViewProjectionInput in;
    in.azimuth = v.azimuth;
    in.elevation = v.elevation;
    in.twist_cos = std::cos(v.twist);
    in.twist_sin = std::sin(v.twist);
    in.viewport_cx = u.viewport_center[0];
    in.viewport_cy = u.viewport_center[1];
    in.target_height = v.target_height;
    in.camera_distance = v.camera_distance;
    in.zoom = v.zoom;
    in.perspective = v.perspective;
    in.width = u.screen_size[0];
    in.height = u.screen_size[1];
    u.view_proj = mesh::build_view_proj(in);
    u.use_matrix = 1.0f;
  }
  return u;
}

RenderUniform render_uniform(std::span<const paint::SceneLight> lights, kit::Vec2 origin, const ViewUniform& view) {
  RenderUniform r;
  if (view.use_matrix > 0.5f) {
    // The matrix's third row is the eye direction scaled by -1 / depth range.
    const auto& m = view.view_proj;
    const double x = -m[2], y = -m[6], z = -m[10];
    const double len = std::sqrt(x * x + y * y + z * z);
    if (len >= 1e-12) {
      r.view_dir = {static_cast<float>(x / len), static_cast<float>(y / len), static_cast<float>(z / len), 0.0f};
    }
  }
  if (lights.size() > kMaxRenderLights) {
    KIT_LOG_WARN(kLogTarget, "Rendered scene has {} lights; only the first {} are used (uniform-array bound)",
                 lights.size(), kMaxRenderLights);
  }
  const std::size_t n = std::min(lights.size(), kMaxRenderLights);
  r.light_count[0] = static_cast<float>(n);
  for (std::size_t i = 0; i < n; ++i) {
    const paint::SceneLight& l = lights[i];
    RenderLight& out = r.lights[i];
    out.position = {static_cast<float>(static_cast<double>(l.position[0]) - origin.x),
                    static_cast<float>(static_cast<double>(l.position[1]) - origin.y), l.position[2],
                    static_cast<float>(static_cast<std::uint8_t>(l.kind))};
    const double dx = l.direction[0], dy = l.direction[1], dz = l.direction[2];
    const double dlen = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (std::isfinite(dlen) && dlen >= 1e-12) {
      out.direction = {static_cast<float>(dx / dlen), static_cast<float>(dy / dlen), static_cast<float>(dz / dlen), 0};
    }
    // A light with a non-finite colour or intensity would turn every lit pixel to NaN.
    const float intensity = std::isfinite(l.intensity) ? std::max(l.intensity, 0.0f) : 0.0f;
    for (int c = 0; c < 3; ++c) out.color[c] = std::isfinite(l.colour[c]) ? l.colour[c] * intensity : 0.0f;
    // The drawing's hotspot and falloff angles span the whole cone; the shader compares against
    // the angle from the axis.
    out.color[3] = std::cos(l.cone_inner * 0.5f);
    out.params = {std::cos(l.cone_outer * 0.5f), 4.0f, 0.0f, 0.0f};
  }
  return r;
}

}  // namespace orvo::ui::viewport::gpu
