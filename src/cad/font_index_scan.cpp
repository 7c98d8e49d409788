#include <orvo/cad/font_index_scan.hpp>

#include <orvo/cad/font_index.hpp>

#include <kit/duration_text.hpp>
#include <kit/env.hpp>
#include <kit/fs.hpp>
#include <kit/log.hpp>
#include <kit/stopwatch.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>
#include <kit/thread.hpp>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H

#include <atomic>
#include <chrono>
#include <set>
#include <string>

namespace orvo::cad::font_index {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::font_index";

void add_unless_neighbour(std::vector<std::filesystem::path>& out, std::filesystem::path p) {
  if (!out.empty() && out.back() == p) return;
  out.push_back(std::move(p));
}

// The extension after the last '.', none for a name without one or whose only '.' leads.
std::optional<std::string> extension_of(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return std::nullopt;
  return name.substr(dot + 1);
}

std::string stem_of(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

bool accepted_font_file(const std::filesystem::path& p) {
  const auto ext = extension_of(p.filename().string());
  if (!ext || !kit::utf8::is_valid(*ext)) return false;
  const std::string lower = kit::ascii_lower(*ext);
  return lower == "ttf" || lower == "otf" || lower == "ttc";
}

// UTF-16 big-endian to UTF-8; none for an odd length or a bad surrogate pair.
std::optional<std::string> utf16be(const FT_Byte* data, FT_UInt length) {
  if (length % 2 != 0) return std::nullopt;
  std::string out;
  for (FT_UInt i = 0; i < length; i += 2) {
    char32_t u = static_cast<char32_t>((data[i] << 8) | data[i + 1]);
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 3 >= length) return std::nullopt;
      const char32_t low = static_cast<char32_t>((data[i + 2] << 8) | data[i + 3]);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      u = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      return std::nullopt;
    }
    kit::utf8::append(out, u);
  }
  return out;
}

void index_face(FT_Face face, const std::string& path, std::map<FontQuery, std::string>& by_family) {
  bool bold = false, italic = false;
  if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)); os2 && os2->version != 0xFFFF) {
    bold = (os2->fsSelection & (1u << 5)) != 0;
    italic = (os2->fsSelection & 1u) != 0;
  }
  if (const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST)); post && post->italicAngle != 0) {
    italic = true;
  }
  const FT_UInt count = FT_Get_Sfnt_Name_Count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (FT_Get_Sfnt_Name(face, i, &name) != 0) break;
    if (name.platform_id > 4) break;
    if (name.name_id != TT_NAME_ID_FONT_FAMILY && name.name_id != TT_NAME_ID_TYPOGRAPHIC_FAMILY) continue;
    const bool unicode = name.platform_id == TT_PLATFORM_APPLE_UNICODE ||
                         (name.platform_id == TT_PLATFORM_MICROSOFT && name.encoding_id <= 1);
    if (!unicode) continue;
    const auto text = utf16be(name.string, name.string_len);
    if (!text) continue;
    by_family.try_emplace(FontQuery{normalize_family(*text), bold, italic}, path);
  }
}

}  // namespace

std::vector<std::filesystem::path> font_dirs() {
  std::vector<std::filesystem::path> out;
  if (const auto windir = kit::env::get("WINDIR"); windir && !windir->empty()) {
    add_unless_neighbour(out, std::filesystem::path(*windir) / "Fonts");
  }
  if (const auto local = kit::env::get("LOCALAPPDATA"); local && !local->empty()) {
    add_unless_neighbour(out, std::filesystem::path(*local) / "Microsoft" / "Windows" / "Fonts");
  }
  if (FcConfig* config = FcConfigGetCurrent()) {
    if (FcStrList* dirs = FcConfigGetFontDirs(config)) {
      while (FcChar8* dir = FcStrListNext(dirs)) {
        add_unless_neighbour(out, std::filesystem::path(reinterpret_cast<const char*>(dir)));
      }
      FcStrListDone(dirs);
    }
  }
  if (const auto home = kit::env::get("HOME"); home && !home->empty()) {
    add_unless_neighbour(out, std::filesystem::path(*home) / ".local" / "share" / "fonts");
  }
  return out;
}

void scan_font_dirs(std::span<const std::filesystem::path> dirs) {
  const kit::Stopwatch clock;
  namespace fs = std::filesystem;
  // Walk: a stack popped from the end, three levels of subfolders, each real folder once.
  std::vector<std::pair<fs::path, int>> stack;
  for (const fs::path& d : dirs) stack.emplace_back(d, 0);
  std::set<fs::path> visited;
  std::vector<fs::path> files;
  while (!stack.empty()) {
    auto [folder, depth] = std::move(stack.back());
    stack.pop_back();
    std::error_code ec;
    fs::path canonical = fs::canonical(folder, ec);
    if (ec) canonical = folder;
    if (!visited.insert(canonical).second) continue;
    fs::directory_iterator it(folder, ec), end;
    if (ec) continue;
    for (; it != end; it.increment(ec)) {
      if (ec) break;
      const fs::directory_entry& entry = *it;
      std::error_code type_ec;
      bool is_folder = false;
      if (entry.is_symlink(type_ec)) {
        std::error_code target_ec;
        is_folder = fs::is_directory(entry.path(), target_ec) && !target_ec;
      } else {
        is_folder = entry.is_directory(type_ec);
      }
      if (is_folder) {
        if (depth + 1 <= 3) stack.emplace_back(entry.path(), depth + 1);
      } else if (accepted_font_file(entry.path())) {
        files.push_back(entry.path());
      }
    }
  }

  std::map<FontQuery, std::string> by_family;
  std::map<std::string, std::string> by_file;
  std::size_t read = 0;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
  for (const fs::path& path : files) {
    auto bytes = kit::read_file(path);
    if (!bytes) continue;
    ++read;
    const std::string text_path = path.string();
    const std::string stem = stem_of(path.filename().string());
    if (kit::utf8::is_valid(stem)) by_file.try_emplace(kit::ascii_lower(stem), text_path);
    const auto& data = *bytes;
    long faces = 1;
    if (data.size() >= 12 && data[0] == 't' && data[1] == 't' && data[2] == 'c' && data[3] == 'f') {
      faces = static_cast<long>((std::uint32_t{data[8]} << 24) | (std::uint32_t{data[9]} << 16) |
                                (std::uint32_t{data[10]} << 8) | std::uint32_t{data[11]});
    }
    for (long i = 0; lib && i < faces && i < 4096; ++i) {
      FT_Face face = nullptr;
      if (FT_New_Memory_Face(lib, data.data(), static_cast<FT_Long>(data.size()), i, &face) != 0) continue;
      index_face(face, text_path, by_family);
      FT_Done_Face(face);
    }
  }
  if (lib) FT_Done_FreeType(lib);

  const std::size_t entries = by_family.size();
  with_state([&](FontIndexState& s) {
    s.query_index = std::move(by_family);
    s.name_index = std::move(by_file);
  });
  set_font_index_ready();
  KIT_LOG_INFO(kLogTarget, "[font-index] OS taraması bitti: {} dosya, {} (aile,varyant) girdisi, {}", read, entries,
               kit::format_duration(std::chrono::duration_cast<std::chrono::nanoseconds>(clock.elapsed())));
}

void scan_system_fonts() { scan_font_dirs(font_dirs()); }

void start_font_index_scan() {
  static std::atomic<bool> started{false};
  if (started.exchange(true)) return;
  auto thread = kit::spawn(kit::ThreadOptions{"font-index-scan"}, [] { scan_system_fonts(); });
  if (thread) thread->detach();
}

}  // namespace orvo::cad::font_index
