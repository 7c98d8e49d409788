#include <brenk/reader/r2004.hpp>

#include <brenk/reader/object_map.hpp>
#include <brenk/writer/object_map.hpp>

#include <kit/crc.hpp>
#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/fs.hpp>
#include <kit/num.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

namespace brenk::reader {

namespace {

constexpr std::uint32_t kPageMapType = 0x41630E3B;
constexpr std::uint32_t kSectionInfoType = 0x4163003B;
constexpr std::uint32_t kDataPageType = 0x4163043B;
constexpr std::uint64_t kMaxPageDecompSize = 0x100000;
constexpr std::uint64_t kMinBudget = 0x400000;

std::uint32_t le32(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint32_t>(d[at]) | (static_cast<std::uint32_t>(d[at + 1]) << 8) |
         (static_cast<std::uint32_t>(d[at + 2]) << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}
std::uint64_t le64(std::span<const std::uint8_t> d, std::size_t at) {
  return static_cast<std::uint64_t>(le32(d, at)) | (static_cast<std::uint64_t>(le32(d, at + 4)) << 32);
}

std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) {
  return kit::checked_add(a, b).value_or(std::numeric_limits<std::uint64_t>::max());
}

// 64 × n, or nullopt when that does not fit (the plausibility tests are then skipped).
std::optional<std::uint64_t> times64(std::uint64_t n) { return kit::checked_mul<std::uint64_t>(n, 64); }

struct SystemPageHeader {
  std::uint32_t type = 0;
  std::uint32_t decompressed = 0;
  std::uint32_t compressed = 0;
  std::uint32_t compression = 0;
};

// Names of the messages of one system page kind.
struct SystemPageTexts {
  const char* compressed_truncated;
  const char* implausible_prefix;
  const char* raw_truncated;
};

// The body of a page map or section info page at `base` (its 20-byte header already checked
// to be in the file).
DwgResult<std::vector<std::uint8_t>> read_system_body(std::span<const std::uint8_t> data, std::uint64_t base,
                                                      const SystemPageHeader& h, const SystemPageTexts& texts) {
  const std::uint64_t body = base + 20;
  if (sat_add(body, h.compressed) > data.size()) return kit::Err(DwgError::decompression(texts.compressed_truncated));
  if (static_cast<std::uint64_t>(h.decompressed) > static_cast<std::uint64_t>(h.compressed) * 64) {
    return kit::Err(DwgError::decompression(
        fmt::format("{} decompressed size {} implausible for {} compressed bytes", texts.implausible_prefix,
                    h.decompressed, h.compressed)));
  }
  if (h.compression == 2) {
    return decompress_r2004(data.subspan(static_cast<std::size_t>(body), h.compressed), h.decompressed);
  }
  if (sat_add(body, h.decompressed) > data.size()) return kit::Err(DwgError::decompression(texts.raw_truncated));
  const auto* p = data.data() + body;
  return std::vector<std::uint8_t>(p, p + h.decompressed);
}

SystemPageHeader read_system_header(std::span<const std::uint8_t> data, std::uint64_t at) {
  const auto i = static_cast<std::size_t>(at);
  return SystemPageHeader{le32(data, i), le32(data, i + 4), le32(data, i + 8), le32(data, i + 12)};
}

void write_file_quietly(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  (void)kit::write_atomically(path, bytes);
}

std::optional<std::filesystem::path> dump_dir() {
  auto v = kit::env::get("BRENK_SECTION_DUMP");
  if (!v) return std::nullopt;
  std::filesystem::path dir(*v);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  return dir;
}

void dump_body(std::string_view file_name, std::span<const std::uint8_t> body) {
  if (auto dir = dump_dir()) write_file_quietly(*dir / std::string(file_name), body);
}

std::span<const std::uint8_t> as_bytes(std::string_view s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

// Reads the R2004 literal length whose first byte is at `pos` (step form: 1..15 → L + 3; 0 →
// zero bytes then a non-zero byte b: 255 × zeros + b + 18). nullopt when the input ends first.
std::optional<std::uint64_t> literal_length(std::span<const std::uint8_t> in, std::size_t& pos) {
  const std::uint8_t first = in[pos++];
  if (first != 0) return static_cast<std::uint64_t>(first) + 3;
  std::uint64_t zeros = 0;
  while (pos < in.size() && in[pos] == 0) {
    ++zeros;
    ++pos;
  }
  if (pos >= in.size()) return std::nullopt;
  const std::uint8_t b = in[pos++];
  return 255 * zeros + b + 18;
}

// The extended match length after opcodes 0x10, 0x18 and 0x20: zero bytes, then a non-zero byte.
std::optional<std::uint64_t> extension(std::span<const std::uint8_t> in, std::size_t& pos) {
  std::uint64_t zeros = 0;
  while (pos < in.size() && in[pos] == 0) {
    ++zeros;
    ++pos;
  }
  if (pos >= in.size()) return std::nullopt;
  return 255 * zeros + in[pos++];
}

std::string section_file_name(std::string_view name) {
  std::string out(name);
  for (char& c : out) {
    if (c == '/' || c == ':' || c == '\\') c = '_';
  }
  return out + ".bin";
}

void dump_sections(const std::filesystem::path& dir, const R2004FileHeader& header,
                   const std::vector<SectionPageEntry>& page_map, const std::vector<SectionInfoEntry>& info,
                   const std::vector<R2004Section>& sections) {
  std::string meta;
  for (const auto& s : sections) {
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(s.data.size(), s.size));
    const std::span<const std::uint8_t> bytes(s.data.data(), n == 0 ? s.data.size() : n);
    write_file_quietly(dir / section_file_name(s.name), bytes);
    meta += fmt::format("{} size={} max_decomp={} unknown={} type={} compressed={} encrypted={} data_len={}\n", s.name,
                        s.size, s.max_decomp_size, s.unknown, s.section_type, s.compressed, s.encrypted,
                        s.data.size());
  }
  write_file_quietly(dir / "_meta.txt", as_bytes(meta));
  std::string container = header.debug_string();
  container += "\n== SECTION INFO ==\n";
  for (const auto& e : info) container += e.debug_string() + "\n";
  container += "== PAGE MAP ==\n";
  for (const auto& p : page_map) container += p.debug_string() + "\n";
  write_file_quietly(dir / "_container.txt", as_bytes(container));
}

void inject_sections(std::string_view items, R2004Sections& out) {
  std::size_t start = 0;
  while (start <= items.size()) {
    const std::size_t end = std::min(items.find(';', start), items.size());
    const std::string_view item = items.substr(start, end - start);
    start = end + 1;
    const std::size_t eq = item.find('=');
    if (eq != std::string_view::npos) {
      const std::string name(kit::utf8::trim(item.substr(0, eq)));
      const std::string path(kit::utf8::trim(item.substr(eq + 1)));
      auto bytes = kit::read_file(std::filesystem::path(path));
      if (bytes) {
        if (name == "AcDb:Header") out.header = *bytes;
        if (name == "AcDb:Classes") out.classes = *bytes;
        if (name == "AcDb:Handles") out.handles = *bytes;
        if (name == "AcDb:AcDbObjects") out.objects = *bytes;
        for (auto& s : out.sections) {
          if (s.name != name) continue;
          kit::diag::eprintln("[section] inject: {} {}B → {}B", name, s.data.size(), bytes->size());
          s.data = *bytes;
          s.size = bytes->size();
        }
      }
    }
    if (end == items.size()) break;
  }
}

// Removes the named handles from the object map before anything decodes it (a diagnostic).
void drop_handles(const kit::HashSet<std::uint64_t>& drop, std::vector<std::uint8_t>& handles) {
  auto map = read_object_map(handles, 0, handles.size());
  if (!map) return;
  std::vector<std::pair<std::uint64_t, std::int64_t>> kept;
  for (const auto& e : map->entries) {
    if (!drop.contains(e.first)) kept.push_back(e);
  }
  kit::diag::eprintln("[objmap] kaynak kapısı: {} girişten {} düştü", map->entries.size(),
                      map->entries.size() - kept.size());
  handles = writer::write_object_map(kept);
}

}  // namespace

std::string SectionPageEntry::debug_string() const {
  return fmt::format("SectionPageEntry {{ page_number: {}, size: {}, address: {} }}", page_number, size, address);
}

std::string SectionInfoEntry::debug_string() const {
  std::string pages_text = "[]";
  if (!pages.empty()) {
    pages_text = "[\n";
    for (const auto& p : pages) {
      pages_text += fmt::format(
          "        SectionInfoPage {{\n            page_number: {},\n            data_size: {},\n"
          "            start_offset: {},\n        }},\n",
          p.page_number, p.data_size, p.start_offset);
    }
    pages_text += "    ]";
  }
  return fmt::format(
      "SectionInfoEntry {{\n    name: {},\n    size: {},\n    page_count: {},\n    max_decomp_size: {},\n"
      "    unknown: {},\n    compressed: {},\n    section_type: {},\n    encrypted: {},\n    pages: {},\n}}",
      debug_quote(name), size, page_count, max_decomp_size, unknown, compressed, section_type, encrypted, pages_text);
}

DwgResult<std::vector<std::uint8_t>> decompress_r2004(std::span<const std::uint8_t> in, std::uint64_t expected) {
  std::vector<std::uint8_t> out;
  const std::size_t n = in.size();
  if (n == 0) return out;
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(expected, 0x10000000)));

  std::size_t pos = 0;
  std::uint8_t opcode = 0;
  if (in[0] <= 0x0F) {
    const auto len = literal_length(in, pos);
    if (!len || *len > n - pos) return kit::Err(DwgError::decompression("initial literal overflow"));
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(pos),
               in.begin() + static_cast<std::ptrdiff_t>(pos + *len));
    pos += static_cast<std::size_t>(*len);
    if (pos == n) return out;
    opcode = in[pos++];
  } else {
    opcode = in[pos++];
  }

  // Copies a literal of `len` bytes from the input; false when it would pass the end.
  auto copy_literal = [&](std::uint64_t len) {
    if (len > n - pos) return false;
    out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(pos),
               in.begin() + static_cast<std::ptrdiff_t>(pos + len));
    pos += static_cast<std::size_t>(len);
    return true;
  };

  while (opcode != 0x11 && out.size() < expected) {
    if (opcode <= 0x0F) {
      --pos;  // the opcode itself is the first length byte
      const auto len = literal_length(in, pos);
      if (!len || !copy_literal(*len)) break;
      if (pos >= n) break;
      opcode = in[pos++];
      continue;
    }
    std::uint64_t length = 0;
    std::uint64_t distance = 0;
    std::uint8_t literal_count = 0;
    if (opcode >= 0x40) {
      if (pos >= n) break;
      const std::uint8_t b = in[pos++];
      length = (opcode >> 4) - 1U;
      distance = ((opcode >> 2) & 3U) + 4U * b + 1U;
      literal_count = opcode & 3U;
    } else {
      if (opcode == 0x20 || opcode == 0x10 || opcode == 0x18) {
        const auto ext = extension(in, pos);
        if (!ext) break;
        length = *ext + (opcode == 0x20 ? 33U : 9U);
      } else if (opcode >= 0x21) {
        length = (opcode & 0x1FU) + 2U;
      } else {
        length = (opcode & 7U) + 2U;
      }
      if (n - pos < 2) break;
      const std::uint8_t b1 = in[pos++];
      const std::uint8_t b2 = in[pos++];
      if (opcode >= 0x20) {
        distance = (b1 >> 2) + 64U * b2 + 1U;
      } else {
        distance = 0x4000U + ((static_cast<std::uint64_t>(opcode) & 8U) << 11) + (b1 >> 2) + 64U * b2;
      }
      literal_count = b1 & 3U;
    }
    if (distance > out.size()) break;
    const std::uint64_t count = std::min<std::uint64_t>(length, expected - out.size());
    std::size_t from = out.size() - static_cast<std::size_t>(distance);
    for (std::uint64_t i = 0; i < count; ++i) out.push_back(out[from++]);
    if (literal_count > 0) {
      if (!copy_literal(literal_count)) break;
    }
    if (pos >= n) break;
    opcode = in[pos++];
  }
  if (out.size() > expected) out.resize(static_cast<std::size_t>(expected));
  return out;
}

DwgResult<std::vector<SectionPageEntry>> read_section_page_map(std::span<const std::uint8_t> data,
                                                               std::uint64_t section_page_map_address) {
  const std::uint64_t base = sat_add(section_page_map_address, 0x100);
  if (sat_add(base, 20) > data.size()) {
    return kit::Err(DwgError::invalid_header("section page map offset out of bounds"));
  }
  const SystemPageHeader h = read_system_header(data, base);
  if (h.type != kPageMapType) {
    return kit::Err(DwgError::invalid_header("section page map type mismatch (expected 0x41630E3B)"));
  }
  KIT_TRY_ASSIGN(auto body, read_system_body(data, base, h,
                                             {"section page map compressed data truncated", "section page map",
                                              "section page map raw data truncated"}));
  dump_body("_pm_raw.bin", body);
  std::vector<SectionPageEntry> entries;
  entries.reserve(body.size() / 8);
  std::uint64_t address = 0x100;
  std::size_t pos = 0;
  while (body.size() - pos >= 8) {
    const auto number = static_cast<std::int32_t>(le32(body, pos));
    const std::uint32_t size = le32(body, pos + 4);
    entries.push_back(SectionPageEntry{number, size, address});
    address = sat_add(address, size);
    const std::size_t step = number < 0 ? 24 : 8;
    if (body.size() - pos < step) break;
    pos += step;
  }
  return entries;
}

DwgResult<std::vector<SectionInfoEntry>> read_section_info(std::span<const std::uint8_t> data,
                                                           std::uint32_t section_map_id,
                                                           const std::vector<SectionPageEntry>& page_map) {
  const auto it = std::find_if(page_map.begin(), page_map.end(), [&](const SectionPageEntry& e) {
    return static_cast<std::uint32_t>(e.page_number) == section_map_id;
  });
  if (it == page_map.end()) return kit::Err(DwgError::invalid_header("section info page not found in page map"));
  const std::uint64_t a = it->address;
  if (sat_add(a, 20) > data.size()) return kit::Err(DwgError::invalid_header("section info page offset out of bounds"));
  const SystemPageHeader h = read_system_header(data, a);
  if (h.type != kSectionInfoType) {
    return kit::Err(DwgError::invalid_header("section info type mismatch (expected 0x4163003B"));
  }
  KIT_TRY_ASSIGN(auto body, read_system_body(data, a, h,
                                             {"section info compressed data truncated", "section info",
                                              "section info raw data truncated"}));
  dump_body("_si_raw.bin", body);
  if (body.size() < 20) return kit::Err(DwgError::decompression("section info too short for header"));

  const std::uint32_t count = le32(body, 0);
  std::vector<SectionInfoEntry> entries;
  std::size_t pos = 20;
  for (std::uint32_t i = 0; i < count && body.size() - pos >= 96; ++i) {
    SectionInfoEntry e;
    e.size = le64(body, pos);
    e.page_count = le32(body, pos + 8);
    e.max_decomp_size = le32(body, pos + 12);
    e.unknown = le32(body, pos + 16);
    e.compressed = le32(body, pos + 20);
    e.section_type = le32(body, pos + 24);
    e.encrypted = le32(body, pos + 28);
    const auto* name_begin = body.data() + pos + 32;
    const auto* name_end = std::find(name_begin, name_begin + 64, std::uint8_t{0});
    e.name = kit::utf8::sanitize(std::string_view(reinterpret_cast<const char*>(name_begin),
                                                  static_cast<std::size_t>(name_end - name_begin)));
    std::size_t rec = pos + 96;
    while (e.pages.size() < e.page_count && body.size() - rec >= 16) {
      e.pages.push_back(SectionInfoPage{static_cast<std::int32_t>(le32(body, rec)), le32(body, rec + 4),
                                        le64(body, rec + 8)});
      rec += 16;
    }
    pos = rec;
    entries.push_back(std::move(e));
  }
  return entries;
}

DwgResult<std::vector<std::uint8_t>> read_section_data(const R2004Context& ctx, std::string_view name) {
  const auto file_len = static_cast<std::uint64_t>(ctx.file.size());
  const auto info = std::find_if(ctx.section_info.begin(), ctx.section_info.end(),
                                 [&](const SectionInfoEntry& e) { return e.name == name; });
  if (info == ctx.section_info.end()) {
    return kit::Err(DwgError::decompression(fmt::format("section '{}' not found in section info", name)));
  }
  if (info->max_decomp_size > kMaxPageDecompSize) {
    return kit::Err(DwgError::decompression(
        fmt::format("section '{}' max_decomp_size {} exceeds plausible page size", name, info->max_decomp_size)));
  }
  const auto bound = times64(file_len);
  if (bound && info->size > *bound) {
    return kit::Err(DwgError::decompression(
        fmt::format("section '{}' size {} implausible for a {}-byte file", name, info->size, file_len)));
  }
  std::vector<std::uint8_t> section(static_cast<std::size_t>(info->size), 0);
  for (const SectionInfoPage& page : info->pages) {
    const auto entry = std::find_if(ctx.page_map.begin(), ctx.page_map.end(),
                                    [&](const SectionPageEntry& e) { return e.page_number == page.page_number; });
    if (entry == ctx.page_map.end()) {
      return kit::Err(DwgError::decompression(
          fmt::format("page {} not found in section page map for section '{}'", page.page_number, name)));
    }
    const std::uint64_t a = entry->address;
    if (sat_add(a, 32) > file_len) {
      return kit::Err(
          DwgError::decompression(fmt::format("page address {:#x} + 32 out of bounds for section '{}'", a, name)));
    }
    const std::uint32_t mask = 0x4164536BU ^ static_cast<std::uint32_t>(a);
    const auto at = static_cast<std::size_t>(a);
    const std::uint32_t type = le32(ctx.file, at) ^ mask;
    if (type != kDataPageType) {
      return kit::Err(DwgError::decompression(
          fmt::format("data page type mismatch: expected 0x4163043B, got {:#010x}", type)));
    }
    const std::uint32_t compressed_size = le32(ctx.file, at + 8) ^ mask;
    const std::uint32_t start_offset = le32(ctx.file, at + 16) ^ mask;
    if (sat_add(a + 32, compressed_size) > file_len) {
      return kit::Err(DwgError::decompression(fmt::format("compressed page data truncated for section '{}'", name)));
    }
    const auto body = ctx.file.subspan(at + 32, compressed_size);
    std::vector<std::uint8_t> decoded;
    std::span<const std::uint8_t> page_bytes = body;
    if (info->compressed == 2) {
      KIT_TRY_ASSIGN(decoded, decompress_r2004(body, info->max_decomp_size));
      page_bytes = decoded;
    }
    const std::uint64_t end = static_cast<std::uint64_t>(start_offset) + page_bytes.size();
    if (bound && end > *bound) {
      return kit::Err(DwgError::decompression(
          fmt::format("page start_offset {} drives dest_end {} beyond plausible bound for section '{}'", start_offset,
                      end, name)));
    }
    if (section.size() < end) section.resize(static_cast<std::size_t>(end), 0);
    std::copy(page_bytes.begin(), page_bytes.end(), section.begin() + start_offset);
  }
  if (ctx.budget < section.size()) {
    return kit::Err(DwgError::decompression(fmt::format(
        "cumulative decompressed size budget exceeded at section '{}' (file looks like an allocation bomb)", name)));
  }
  ctx.budget -= section.size();
  return section;
}

void append_object_map_block(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> body) {
  const std::size_t start = out.size();
  const std::size_t n = body.size() + 2;
  out.push_back(static_cast<std::uint8_t>((n >> 8) & 0xFF));
  out.push_back(static_cast<std::uint8_t>(n & 0xFF));
  out.insert(out.end(), body.begin(), body.end());
  const std::uint16_t crc = kit::crc16_arc(std::span<const std::uint8_t>(out.data() + start, n), 0xC0C1);
  out.push_back(static_cast<std::uint8_t>(crc >> 8));
  out.push_back(static_cast<std::uint8_t>(crc & 0xFF));
}

DwgResult<R2004Sections> read_r2004_sections(std::span<const std::uint8_t> data, const R2004FileHeader& header) {
  KIT_TRY_ASSIGN(auto page_map, read_section_page_map(data, header.section_page_map_address));
  KIT_TRY_ASSIGN(auto info, read_section_info(data, header.section_map_id, page_map));
  std::uint64_t budget =
      std::max(kit::checked_mul<std::uint64_t>(data.size(), 32).value_or(std::numeric_limits<std::uint64_t>::max()),
               kMinBudget);
  const R2004Context ctx{data, page_map, info, budget};

  R2004Sections out;
  KIT_TRY_ASSIGN(out.header, read_section_data(ctx, "AcDb:Header"));
  KIT_TRY_ASSIGN(out.classes, read_section_data(ctx, "AcDb:Classes"));
  KIT_TRY_ASSIGN(out.handles, read_section_data(ctx, "AcDb:Handles"));
  const auto drop = writer::drop_handles_from_env();
  if (drop) drop_handles(*drop, out.handles);
  KIT_TRY_ASSIGN(out.objects, read_section_data(ctx, "AcDb:AcDbObjects"));

  // Every listed section. The four main ones were assembled above from the same (first) entry of
  // their name, so their bytes are reused; the budget is charged again as for a fresh read.
  auto already_read = [&](std::string_view name) -> const std::vector<std::uint8_t>* {
    if (name == "AcDb:Header") return &out.header;
    if (name == "AcDb:Classes") return &out.classes;
    if (name == "AcDb:Handles") return &out.handles;
    if (name == "AcDb:AcDbObjects") return &out.objects;
    return nullptr;
  };
  out.sections.reserve(info.size());
  for (const SectionInfoEntry& e : info) {
    R2004Section s{e.name, {}, e.size, e.max_decomp_size, e.unknown, e.section_type, e.compressed, e.encrypted};
    if (const auto* known = already_read(e.name)) {
      if (budget >= known->size()) {
        budget -= known->size();
        s.data = *known;
      }
    } else if (auto bytes = read_section_data(ctx, e.name)) {
      s.data = std::move(*bytes);
    }
    const bool core = already_read(e.name) != nullptr;
    if (core && e.encrypted != 0) out.encrypted = true;
    out.sections.push_back(std::move(s));
  }

  if (drop && !out.sections.empty()) {
    for (auto& s : out.sections) {
      if (s.name != "AcDb:Handles") continue;
      s.data = out.handles;
      s.size = out.handles.size();
    }
  }
  if (auto dir = dump_dir()) dump_sections(*dir, header, page_map, info, out.sections);
  if (auto items = kit::env::get("BRENK_SECTION_INJECT")) inject_sections(*items, out);
  return out;
}

}  // namespace brenk::reader
