#include <orvo/platform/gpu/offscreen.hpp>

#include <orvo/platform/gpu/gl.hpp>
#include <orvo/platform/gpu/render_target.hpp>

#include <fmt/format.h>

namespace orvo::platform::gpu {
namespace {

// Restores the framebuffer and viewport the caller had bound.
class FramebufferRestore {
 public:
  FramebufferRestore() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw_);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read_);
    glGetIntegerv(GL_VIEWPORT, viewport_);
  }
  ~FramebufferRestore() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(draw_));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read_));
    glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  }
  FramebufferRestore(const FramebufferRestore&) = delete;
  FramebufferRestore& operator=(const FramebufferRestore&) = delete;

 private:
  GLint draw_ = 0, read_ = 0;
  GLint viewport_[4] = {0, 0, 0, 0};
};

}  // namespace

kit::Result<std::vector<std::uint8_t>, std::string> render_offscreen(ResourceStore& resources, std::uint32_t width,
                                                                     std::uint32_t height, std::array<double, 4> clear,
                                                                     std::optional<kit::Vec2f> reference_px) {
  if (width == 0 || height == 0) return tl::make_unexpected(std::string("offscreen render: zero-sized target"));
  if (width > kOffscreenSideLimit || height > kOffscreenSideLimit) {
    return tl::make_unexpected(
        fmt::format("offscreen render: {}x{} exceeds the {}px limit", width, height, kOffscreenSideLimit));
  }
  const int samples = sample_count_from_env();
  OffscreenWorldPainter* painter = resources.get<OffscreenWorldPainter>();
  if (painter == nullptr || !painter->paint) {
    return tl::make_unexpected(std::string("offscreen render: the world mesh has not been prepared yet"));
  }
  const FramebufferRestore restore;
  RenderTarget target;
  if (auto made = target.ensure(width, height, samples, "orvo_offscreen_color"); !made) {
    return tl::make_unexpected("offscreen render: " + made.error());
  }
  target.bind();
  const float rgba[4] = {float(clear[0]), float(clear[1]), float(clear[2]), float(clear[3])};
  target.clear(rgba);
  painter->paint(width, height, reference_px);
  target.resolve();
  glFinish();
  return target.read_rgba();
}

}  // namespace orvo::platform::gpu
