#pragma once
// A colour + depth render target of its own size and sample count: GL_RGBA8 colour and
// GL_DEPTH_COMPONENT24 depth renderbuffers with S samples, resolved into a single-sample
// colour target when S > 1. The shell draws every frame into one (so the sample count is
// exact even where the X visual offers no multisample config); offscreen renders make their
// own. Needs a current GL 3.3 context; main thread only.

#include <kit/result.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace orvo::platform::gpu {

// S for ORVO_MSAA: 1 when it is exactly "1", else 4.
int sample_count_from_env();

class RenderTarget {
 public:
  RenderTarget() = default;
  ~RenderTarget();
  RenderTarget(RenderTarget&& other) noexcept;
  RenderTarget& operator=(RenderTarget&& other) noexcept;
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  // Makes (or remakes, when the size or samples changed) the target. Samples above
  // GL_MAX_SAMPLES are clamped with a warning.
  [[nodiscard]] kit::Result<void, std::string> ensure(std::uint32_t width, std::uint32_t height, int samples,
                                                      std::string_view label);

  // Binds the drawing framebuffer and sets the viewport to the whole target.
  void bind() const;
  void clear(const float rgba[4]) const;
  // Resolves the samples into the single-sample colour (no-op at S = 1).
  void resolve() const;
  // The resolved colour as RGBA rows, top row first.
  std::vector<std::uint8_t> read_rgba() const;
  // Copies the resolved colour onto framebuffer `dst` (0: the window) of the same size.
  void blit_to(unsigned dst, std::uint32_t dst_width, std::uint32_t dst_height) const;

  std::uint32_t width() const { return width_; }
  std::uint32_t height() const { return height_; }
  int samples() const { return samples_; }

 private:
  void release();
  unsigned resolved_fbo() const { return samples_ > 1 ? resolve_fbo_ : draw_fbo_; }

  std::uint32_t width_ = 0, height_ = 0;
  int samples_ = 0;
  unsigned draw_fbo_ = 0, color_rb_ = 0, depth_rb_ = 0;
  unsigned resolve_fbo_ = 0, resolve_rb_ = 0;
};

}  // namespace orvo::platform::gpu
