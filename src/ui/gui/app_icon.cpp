#include <orvo/ui/gui/app_icon.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::ui::gui {

RgbaImage simple_app_icon(std::uint32_t size) {
  RgbaImage img;
  img.width = img.height = size;
  img.pixels.assign(std::size_t(size) * size * 4, 0);
  const float s = static_cast<float>(size);
  const float radius = s * 0.18f, inset = s * 0.06f;
  for (std::uint32_t y = 0; y < size; ++y) {
    for (std::uint32_t x = 0; x < size; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      // Distance outside the rounded square (negative inside), for a one-pixel soft edge.
      const float qx = std::max(std::fabs(px - s / 2) - (s / 2 - inset - radius), 0.0f);
      const float qy = std::max(std::fabs(py - s / 2) - (s / 2 - inset - radius), 0.0f);
      const float d = std::sqrt(qx * qx + qy * qy) - radius;
      const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
      if (cover <= 0.0f) continue;
      // The stroke: the diagonal from lower left to upper right, 8 % of the size wide.
      const float t = std::clamp(((px - s * 0.25f) + (s * 0.75f - py)) / (2 * s * 0.5f), 0.0f, 1.0f);
      const float lx = s * 0.25f + t * s * 0.5f, ly = s * 0.75f - t * s * 0.5f;
      const float ld = std::hypot(px - lx, py - ly) - s * 0.04f;
      const float stroke = std::clamp(0.5f - ld, 0.0f, 1.0f);
      std::uint8_t* p = &img.pixels[(std::size_t(y) * size + x) * 4];
      p[0] = static_cast<std::uint8_t>(0x10 + (255 - 0x10) * stroke);
      p[1] = static_cast<std::uint8_t>(0x7c + (255 - 0x7c) * stroke);
      p[2] = static_cast<std::uint8_t>(0x41 + (255 - 0x41) * stroke);
      p[3] = static_cast<std::uint8_t>(255.0f * cover + 0.5f);
    }
  }
  return img;
}

}  // namespace orvo::ui::gui
