#pragma once
// Writes an RGBA image (rows top first, straight alpha) to a file whose extension picks the
// format, compared without case: PNG, WebP (lossless) or BMP. The file is written whole
// (temporary file, then rename). Errors are display texts.

#include <kit/result.hpp>

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace orvo::ui::app {

[[nodiscard]] kit::Result<void, std::string> save_color_image(const std::filesystem::path& path, std::uint32_t width,
                                                              std::uint32_t height,
                                                              std::span<const std::uint8_t> rgba);

// The encoded bytes of each format.
[[nodiscard]] kit::Result<std::vector<std::uint8_t>, std::string> encode_png(std::uint32_t width, std::uint32_t height,
                                                                             std::span<const std::uint8_t> rgba);
std::vector<std::uint8_t> encode_bmp(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba);

}  // namespace orvo::ui::app

namespace orvo::ui::app {
// PNG whatever the extension, written whole.
[[nodiscard]] kit::Result<void, std::string> save_offscreen_png(const std::filesystem::path& path, std::uint32_t width,
                                                                std::uint32_t height, std::span<const std::uint8_t> rgba);
}  // namespace orvo::ui::app
