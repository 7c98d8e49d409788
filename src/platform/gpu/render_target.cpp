#include <orvo/platform/gpu/render_target.hpp>

#include <orvo/platform/gpu/gl.hpp>

#include <kit/env.hpp>
#include <kit/log.hpp>

#include <algorithm>
#include <cstring>
#include <utility>

namespace orvo::platform::gpu {
namespace {

constexpr std::string_view kLogTarget = "orvo::platform::gpu::render_target";

}  // namespace

int sample_count_from_env() { return kit::env::is_exactly("ORVO_MSAA", "1") ? 1 : 4; }

RenderTarget::~RenderTarget() { release(); }

RenderTarget::RenderTarget(RenderTarget&& other) noexcept { *this = std::move(other); }

RenderTarget& RenderTarget::operator=(RenderTarget&& other) noexcept {
  if (this != &other) {
    release();
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    samples_ = std::exchange(other.samples_, 0);
    draw_fbo_ = std::exchange(other.draw_fbo_, 0);
    color_rb_ = std::exchange(other.color_rb_, 0);
    depth_rb_ = std::exchange(other.depth_rb_, 0);
    resolve_fbo_ = std::exchange(other.resolve_fbo_, 0);
    resolve_rb_ = std::exchange(other.resolve_rb_, 0);
  }
  return *this;
}

void RenderTarget::release() {
  if (draw_fbo_ != 0) glDeleteFramebuffers(1, &draw_fbo_);
  if (resolve_fbo_ != 0) glDeleteFramebuffers(1, &resolve_fbo_);
  const GLuint rbs[3] = {color_rb_, depth_rb_, resolve_rb_};
  for (GLuint rb : rbs) {
    if (rb != 0) glDeleteRenderbuffers(1, &rb);
  }
  draw_fbo_ = color_rb_ = depth_rb_ = resolve_fbo_ = resolve_rb_ = 0;
  width_ = height_ = 0;
  samples_ = 0;
}

kit::Result<void, std::string> RenderTarget::ensure(std::uint32_t width, std::uint32_t height, int samples,
                                                    std::string_view name) {
  (void)name;  // kept for debug labels once the debug-output layer lands
  GLint max_samples = 1;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  if (samples > max_samples) {
    KIT_LOG_WARN(kLogTarget, "{} samples asked for, the GPU allows {}; using {}", samples, max_samples, max_samples);
    samples = std::max(1, max_samples);
  }
  samples = std::max(1, samples);
  if (width == width_ && height == height_ && samples == samples_ && draw_fbo_ != 0) return {};
  release();
  if (width == 0 || height == 0) return tl::make_unexpected(std::string("zero-sized target"));
  GLint previous_draw = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous_draw);
  const auto w = static_cast<GLsizei>(width);
  const auto h = static_cast<GLsizei>(height);

  glGenFramebuffers(1, &draw_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
  glGenRenderbuffers(1, &color_rb_);
  glBindRenderbuffer(GL_RENDERBUFFER, color_rb_);
  if (samples > 1) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_rb_);
  glGenRenderbuffers(1, &depth_rb_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
  if (samples > 1) {
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
  } else {
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  }
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb_);
  const GLenum draw_status = glCheckFramebufferStatus(GL_FRAMEBUFFER);

  GLenum resolve_status = GL_FRAMEBUFFER_COMPLETE;
  if (samples > 1) {
    glGenFramebuffers(1, &resolve_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
    glGenRenderbuffers(1, &resolve_rb_);
    glBindRenderbuffer(GL_RENDERBUFFER, resolve_rb_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolve_rb_);
    resolve_status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous_draw));
  if (draw_status != GL_FRAMEBUFFER_COMPLETE || resolve_status != GL_FRAMEBUFFER_COMPLETE) {
    release();
    return tl::make_unexpected(std::string("the render target is incomplete"));
  }
  width_ = width;
  height_ = height;
  samples_ = samples;
  return {};
}

void RenderTarget::bind() const {
  glBindFramebuffer(GL_FRAMEBUFFER, draw_fbo_);
  glViewport(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_));
}

void RenderTarget::clear(const float rgba[4]) const {
  glDisable(GL_SCISSOR_TEST);
  glClearColor(rgba[0], rgba[1], rgba[2], rgba[3]);
  glClearDepth(1.0);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void RenderTarget::resolve() const {
  if (samples_ <= 1) return;
  const auto w = static_cast<GLint>(width_);
  const auto h = static_cast<GLint>(height_);
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, draw_fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
  glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

std::vector<std::uint8_t> RenderTarget::read_rgba() const {
  const std::size_t row = std::size_t(width_) * 4;
  std::vector<std::uint8_t> bottom_up(row * height_);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_fbo());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, static_cast<GLsizei>(width_), static_cast<GLsizei>(height_), GL_RGBA, GL_UNSIGNED_BYTE,
               bottom_up.data());
  // GL rows start at the bottom; images start at the top.
  std::vector<std::uint8_t> out(bottom_up.size());
  for (std::uint32_t y = 0; y < height_; ++y) {
    std::memcpy(out.data() + std::size_t(y) * row, bottom_up.data() + std::size_t(height_ - 1 - y) * row, row);
  }
  return out;
}

void RenderTarget::blit_to(unsigned dst, std::uint32_t dst_width, std::uint32_t dst_height) const {
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolved_fbo());
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, dst);
  glBlitFramebuffer(0, 0, static_cast<GLint>(width_), static_cast<GLint>(height_), 0, 0,
                    static_cast<GLint>(dst_width), static_cast<GLint>(dst_height), GL_COLOR_BUFFER_BIT, GL_NEAREST);
}

}  // namespace orvo::platform::gpu
