#include <orvo/ui/app/image_file.hpp>

#include <kit/fs.hpp>

#include <png.h>
#include <webp/encode.h>

#include <fmt/format.h>

#include <cctype>

namespace orvo::ui::app {
namespace {

void put_u16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put_u16(out, v & 0xFFFF);
  put_u16(out, v >> 16);
}

std::string lower_extension(const std::filesystem::path& path) {
  std::string ext = path.extension().string();
  if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

}  // namespace

kit::Result<std::vector<std::uint8_t>, std::string> encode_png(std::uint32_t width, std::uint32_t height,
                                                               std::span<const std::uint8_t> rgba) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
    return tl::make_unexpected(std::string("PNG encoding failed: ") + image.message);
  }
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr)) {
    return tl::make_unexpected(std::string("PNG encoding failed: ") + image.message);
  }
  out.resize(size);
  return out;
}

std::vector<std::uint8_t> encode_bmp(std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgba) {
  // 32-bit BGRA, bottom-up rows: the form every reader accepts.
  const std::uint32_t image_bytes = width * height * 4;
  std::vector<std::uint8_t> out;
  out.reserve(54 + image_bytes);
  out.push_back('B');
  out.push_back('M');
  put_u32(out, 54 + image_bytes);
  put_u32(out, 0);
  put_u32(out, 54);
  put_u32(out, 40);
  put_u32(out, width);
  put_u32(out, height);
  put_u16(out, 1);
  put_u16(out, 32);
  put_u32(out, 0);
  put_u32(out, image_bytes);
  put_u32(out, 2835);
  put_u32(out, 2835);
  put_u32(out, 0);
  put_u32(out, 0);
  for (std::uint32_t y = height; y-- > 0;) {
    const std::uint8_t* row = rgba.data() + std::size_t(y) * width * 4;
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint8_t* p = row + std::size_t(x) * 4;
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
      out.push_back(p[3]);
    }
  }
  return out;
}

kit::Result<void, std::string> save_color_image(const std::filesystem::path& path, std::uint32_t width,
                                                std::uint32_t height, std::span<const std::uint8_t> rgba) {
  if (width == 0 || height == 0) return tl::make_unexpected(std::string("the image is empty"));
  if (rgba.size() != std::size_t(width) * height * 4) {
    return tl::make_unexpected(fmt::format("the image holds {} bytes, not {}x{}x4", rgba.size(), width, height));
  }
  const std::string ext = lower_extension(path);
  std::vector<std::uint8_t> bytes;
  if (ext == "png") {
    auto png = encode_png(width, height, rgba);
    if (!png) return tl::make_unexpected(png.error());
    bytes = std::move(*png);
  } else if (ext == "bmp") {
    bytes = encode_bmp(width, height, rgba);
  } else if (ext == "webp") {
    std::uint8_t* encoded = nullptr;
    const std::size_t n = WebPEncodeLosslessRGBA(rgba.data(), static_cast<int>(width), static_cast<int>(height),
                                                 static_cast<int>(width * 4), &encoded);
    if (n == 0 || encoded == nullptr) return tl::make_unexpected(std::string("WebP encoding failed"));
    bytes.assign(encoded, encoded + n);
    WebPFree(encoded);
  } else if (ext == "gif") {
    return tl::make_unexpected(std::string("GIF output is not supported"));
  } else {
    return tl::make_unexpected(fmt::format("unsupported image format '{}' (use png, webp or bmp)", ext));
  }
  if (auto w = kit::write_atomically(path, std::span<const std::uint8_t>(bytes)); !w) {
    return tl::make_unexpected(w.error().to_string());
  }
  return {};
}

}  // namespace orvo::ui::app

namespace orvo::ui::app {
kit::Result<void, std::string> save_offscreen_png(const std::filesystem::path& path, std::uint32_t width,
                                                  std::uint32_t height, std::span<const std::uint8_t> rgba) {
  if (rgba.size() != std::size_t(width) * height * 4) return tl::make_unexpected(std::string("pixel count mismatch"));
  auto png = encode_png(width, height, rgba);
  if (!png) return tl::make_unexpected(png.error());
  if (auto w = kit::write_atomically(path, std::span<const std::uint8_t>(*png)); !w) {
    return tl::make_unexpected(w.error().to_string());
  }
  return {};
}
}  // namespace orvo::ui::app
