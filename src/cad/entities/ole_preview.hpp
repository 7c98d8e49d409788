#pragma once
// The preview bitmap of an OLE frame: the pixel area of a device-independent bitmap (24 or 32
// bits per pixel) as an RGBA image, rows top to bottom. Every byte is checked before it is read;
// a bitmap cut short, too large or of another depth gives no image at all.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace orvo::cad::entities {

inline constexpr std::uint64_t kMaxPreviewPixels = 64'000'000;

struct OlePreviewImage {
  std::shared_ptr<const std::vector<std::uint8_t>> pixels;  // width x height x 4
  std::uint32_t width = 0, height = 0;
};

std::optional<OlePreviewImage> decode_dib_pixels(std::span<const std::uint8_t> data, std::size_t pixel_offset,
                                                 std::uint32_t width, std::uint32_t height, std::uint16_t bits_per_pixel,
                                                 bool top_down);

}  // namespace orvo::cad::entities
