#include <orvo/cad/shx_embedded_fonts.hpp>

#include <orvo/cad/shx/parser.hpp>
#include <orvo/cad/shx_font_cache.hpp>

#include <kit/fs.hpp>
#include <kit/log.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace orvo::cad::shx {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::shx";

// The font data of these files is not part of the source tree; an entry stays empty until a
// build supplies its bytes, and the fonts then come only from SHX folders on disk.
constexpr std::array<EmbeddedShx, 7> kEmbedded{{
    {"txt", {}},
    {"simplex", {}},
    {"romans", {}},
    {"romand", {}},
    {"complex", {}},
    {"isocp", {}},
    {"ltypeshp", {}},
}};

}  // namespace

std::span<const EmbeddedShx> embedded_fonts() { return kEmbedded; }

std::size_t register_embedded_font_table(std::span<const EmbeddedShx> table) {
  init_font_cache();
  std::size_t present = 0;
  for (const EmbeddedShx& entry : table) {
    const std::string key = kit::utf8::to_lower(entry.name);
    if (is_font_cached(key)) {
      ++present;
      continue;
    }
    if (entry.bytes.empty()) continue;
    auto parsed = parse_font(entry.bytes);
    if (!parsed) {
      KIT_LOG_WARN(kLogTarget, "Embedded SHX '{}' parse failed: {}", entry.name, parsed.error().to_string());
      continue;
    }
    register_font(key, std::make_shared<const ShxFont>(std::move(*parsed)));
    ++present;
  }
  return present;
}

std::size_t register_embedded_fonts() { return register_embedded_font_table(kEmbedded); }

std::size_t load_font_folder(const std::filesystem::path& folder) {
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    if (kit::utf8::to_lower(p.extension().string()) == ".shx" && it->is_regular_file(ec)) files.push_back(p);
  }
  std::sort(files.begin(), files.end());
  std::size_t loaded = 0;
  for (const std::filesystem::path& p : files) {
    const std::string name = kit::utf8::to_lower(p.stem().string());
    auto bytes = kit::read_file(p);
    if (!bytes) {
      KIT_LOG_WARN(kLogTarget, "Failed to read SHX file {}: {}", p.string(), bytes.error().to_string());
      continue;
    }
    auto parsed = parse_font(*bytes);
    if (!parsed) {
      KIT_LOG_WARN(kLogTarget, "Failed to load SHX font '{}' from {}: {}", name, p.string(), parsed.error().to_string());
      continue;
    }
    register_font(name, std::make_shared<const ShxFont>(std::move(*parsed)));
    KIT_LOG_INFO(kLogTarget, "Loaded SHX font '{}' from {}", name, p.string());
    ++loaded;
  }
  KIT_LOG_INFO(kLogTarget, "Loaded {} SHX fonts from {}", loaded, folder.string());
  return loaded;
}

}  // namespace orvo::cad::shx
