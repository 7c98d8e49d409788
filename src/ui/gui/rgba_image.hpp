#pragma once
// An 8-bit RGBA image, straight alpha, rows top to bottom, tightly packed.

#include <cstdint>
#include <vector>

namespace orvo::ui::gui {

struct RgbaImage {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> pixels;  // width * height * 4 bytes

  bool empty() const { return width == 0 || height == 0; }
};

}  // namespace orvo::ui::gui
