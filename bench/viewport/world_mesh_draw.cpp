// Frames per second of the world-mesh draw pass for a large line drawing, drawn offscreen into a
// 1600 x 1200 target with a hidden OpenGL 3.3 core context. Needs a display:
//   LIBGL_ALWAYS_SOFTWARE=1 xvfb-run -a world_mesh_draw [segments] [frames]   (default 1000000 20)

#include <orvo/ui/viewport/gpu/world_mesh_gpu.hpp>
#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/mesh/mesh_append.hpp>

#include <orvo/cad/entities/line.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/platform/gpu/gl.hpp>
#include <orvo/platform/gpu/render_target.hpp>

#include <kit/stopwatch.hpp>

#include <GLFW/glfw3.h>
#include <fmt/core.h>

#include <charconv>
#include <optional>
#include <span>
#include <cmath>
#include <string_view>

namespace {

std::uint64_t arg_or(int argc, char** argv, int i, std::uint64_t fallback) {
  if (argc <= i) return fallback;
  std::uint64_t v = 0;
  const std::string_view s = argv[i];
  const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc{} && r.ptr == s.data() + s.size() && v > 0 ? v : fallback;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace orvo;
  const std::uint64_t segments = arg_or(argc, argv, 1, 1'000'000);
  const std::uint64_t frames = arg_or(argc, argv, 2, 20);

  core::document::Document doc("bench");
  const auto side = static_cast<std::uint64_t>(std::ceil(std::sqrt(static_cast<double>(segments))));
  for (std::uint64_t i = 0; i < segments; ++i) {
    const double x = static_cast<double>(i % side) * 10.0, y = static_cast<double>(i / side) * 10.0;
    doc.insert_loaded(std::make_unique<cad::entities::Line>(doc.next_entity_id(), x, y, x + 7.0, y + 3.0));
  }
  doc.update_render_cache(core::document::BuildMode::Parallel);
  const ui::viewport::mesh::WorldMesh mesh = ui::viewport::mesh::build_world_mesh(doc, {});

  if (glfwInit() != GLFW_TRUE) {
    fmt::print(stderr, "no display (run under xvfb-run)\n");
    return 1;
  }
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
  GLFWwindow* window = glfwCreateWindow(64, 64, "world_mesh_draw", nullptr, nullptr);
  if (!window) {
    fmt::print(stderr, "no OpenGL 3.3 core context\n");
    glfwTerminate();
    return 1;
  }
  glfwMakeContextCurrent(window);
  fmt::print("renderer: {}\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));

  auto gpu = ui::viewport::gpu::WorldMeshGpu::create(ui::viewport::gpu::Framebuffer::Gamma);
  if (!gpu) {
    fmt::print(stderr, "pipelines: {}\n", gpu.error());
    return 1;
  }
  kit::Stopwatch upload_clock;
  gpu->upload(mesh);
  glFinish();
  fmt::print("upload: {:.1f} ms ({} line vertices)\n", upload_clock.elapsed_seconds() * 1000.0, mesh.lines.size());

  // One line added: joined onto the mesh on the CPU, then sent as an append or as a whole upload.
  auto added = std::make_unique<cad::entities::Line>(doc.next_entity_id(), -10.0, -10.0, -3.0, -7.0);
  const cad::entities::EntityId added_id = added->id();
  doc.add_entity(std::move(added));
  kit::Stopwatch join_clock;
  const std::optional<ui::viewport::mesh::WorldMesh> joined =
      ui::viewport::mesh::append_entities_to_mesh(mesh, doc, std::span(&added_id, 1));
  const double join_ms = join_clock.elapsed_seconds() * 1000.0;
  if (joined) {
    const std::uint64_t before = gpu->bytes_uploaded();
    kit::Stopwatch append_clock;
    gpu->append_lines(std::span(joined->lines).subspan(mesh.lines.size()), joined->draw_ranges);
    glFinish();
    const double append_ms = append_clock.elapsed_seconds() * 1000.0;
    const std::uint64_t appended_bytes = gpu->bytes_uploaded() - before;
    kit::Stopwatch whole_clock;
    gpu->upload(*joined);
    glFinish();
    fmt::print("one added line: join {:.1f} ms; GPU append {:.3f} ms ({} bytes) vs whole re-upload {:.1f} ms\n", join_ms,
               append_ms, appended_bytes, whole_clock.elapsed_seconds() * 1000.0);
  }

  platform::gpu::RenderTarget target;
  if (!target.ensure(1600, 1200, 1, "bench")) return 1;
  const double extent = static_cast<double>(side) * 10.0;
  const ui::viewport::gpu::FrameView view{.view_center = {extent / 2, extent / 2}, .zoom = 1200.0 / extent,
                                          .width_px = 1600, .height_px = 1200};
  const float clear[4] = {0.1f, 0.1f, 0.1f, 1.0f};
  target.bind();
  target.clear(clear);
  gpu->draw(view);  // warm-up
  glFinish();
  kit::Stopwatch clock;
  for (std::uint64_t f = 0; f < frames; ++f) {
    target.bind();
    target.clear(clear);
    gpu->draw(view);
    glFinish();
  }
  const double seconds = clock.elapsed_seconds();
  fmt::print("draw pass: {} frames in {:.2f} s = {:.2f} frames per second (1600 x 1200, whole drawing in view)\n",
             frames, seconds, static_cast<double>(frames) / seconds);
  glfwDestroyWindow(window);
  glfwTerminate();
  return 0;
}
