#include <orvo/cad/entities/ole_preview.hpp>

namespace orvo::cad::entities {

std::optional<OlePreviewImage> decode_dib_pixels(std::span<const std::uint8_t> data, std::size_t pixel_offset,
                                                 std::uint32_t width, std::uint32_t height, std::uint16_t bpp,
                                                 bool top_down) {
  const std::uint64_t count = std::uint64_t{width} * height;
  if (count > kMaxPreviewPixels) return std::nullopt;
  if (bpp != 24 && bpp != 32) return std::nullopt;
  const std::uint64_t bytes_per_pixel = bpp / 8;
  const std::uint64_t stride = bpp == 24 ? (3 * std::uint64_t{width} + 3) / 4 * 4 : 4 * std::uint64_t{width};
  // Every pixel's bytes must lie in the data; checking the last one first spares a large
  // allocation for a header that promises more than the data holds.
  if (count > 0) {
    const std::uint64_t last = pixel_offset + (std::uint64_t{height} - 1) * stride + std::uint64_t{width} * bytes_per_pixel;
    if (last > data.size()) return std::nullopt;
  }
  auto out = std::make_shared<std::vector<std::uint8_t>>(count * 4, 0);
  for (std::uint64_t r = 0; r < height; ++r) {
    const std::uint64_t row = top_down ? r : height - 1 - r;
    for (std::uint64_t x = 0; x < width; ++x) {
      const std::uint64_t at = pixel_offset + r * stride + x * bytes_per_pixel;
      if (at + bytes_per_pixel > data.size()) return std::nullopt;
      std::uint8_t* px = out->data() + (row * width + x) * 4;
      px[0] = data[at + 2];
      px[1] = data[at + 1];
      px[2] = data[at];
      px[3] = 255;
    }
  }
  return OlePreviewImage{std::move(out), width, height};
}

}  // namespace orvo::cad::entities
