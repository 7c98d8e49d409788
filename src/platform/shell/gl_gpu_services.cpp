#include <orvo/platform/shell/gl_gpu_services.hpp>

#include <orvo/platform/gpu/gl.hpp>
#include <orvo/platform/gpu/offscreen.hpp>

namespace orvo::platform::shell {
namespace {

std::string gl_string(GLenum name) {
  const GLubyte* s = glGetString(name);
  return s == nullptr ? std::string() : std::string(reinterpret_cast<const char*>(s));
}

}  // namespace

GlGpuServices::GlGpuServices() {
  info_.backend = "OpenGL";
  info_.name = gl_string(GL_RENDERER);
  const bool software = info_.name.find("llvmpipe") != std::string::npos ||
                        info_.name.find("softpipe") != std::string::npos ||
                        info_.name.find("swrast") != std::string::npos;
  info_.device_type = software ? "Cpu" : "Other";
  info_.driver = gl_string(GL_VENDOR);
  info_.driver_info = gl_string(GL_VERSION);
}

kit::Result<std::vector<std::uint8_t>, std::string> GlGpuServices::render_offscreen(
    std::uint32_t width, std::uint32_t height, std::array<double, 4> clear, std::optional<kit::Vec2f> reference_px) {
  return gpu::render_offscreen(resources_, width, height, clear, reference_px);
}

}  // namespace orvo::platform::shell
