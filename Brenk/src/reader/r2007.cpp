#include <brenk/reader/r2007.hpp>

#include <brenk/reader/bit_reader.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/log.hpp>
#include <kit/num.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <optional>

namespace brenk::reader {

namespace {

constexpr std::string_view kLogTarget = "brenk::reader::r2007";

std::uint64_t le64(std::span<const std::uint8_t> d, std::size_t at) {
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | d[at + static_cast<std::size_t>(i)];
  return v;
}

std::uint64_t sat_add(std::uint64_t a, std::uint64_t b) {
  return kit::checked_add(a, b).value_or(std::numeric_limits<std::uint64_t>::max());
}
std::uint64_t sat_mul(std::uint64_t a, std::uint64_t b) {
  return kit::checked_mul(a, b).value_or(std::numeric_limits<std::uint64_t>::max());
}
std::uint64_t round_up8(std::uint64_t v) { return sat_add(v, 7) & ~std::uint64_t{7}; }
std::uint64_t ceil_div(std::uint64_t a, std::uint64_t b) { return a / b + (a % b != 0 ? 1 : 0); }

// The output order of the last r (< 32) bytes of a literal run, as source positions.
struct LiteralOrder {
  std::array<std::array<std::uint8_t, 31>, 32> order{};
};

constexpr LiteralOrder make_literal_order() {
  // Ranges "a-b" rise; single numbers stand alone. Row r lists r positions.
  constexpr std::array<std::string_view, 32> rows{
      "",
      "0",
      "1,0",
      "2,1,0",
      "0-3",
      "4,0-3",
      "5,1-4,0",
      "6,5,1-4,0",
      "0-7",
      "8,0-7",
      "9,1-8,0",
      "10,9,1-8,0",
      "8-11,0-7",
      "12,8-11,0-7",
      "13,9-12,1-8,0",
      "14,13,9-12,1-8,0",
      "8-15,0-7",
      "9-16,8,0-7",
      "17,9-16,1-8,0",
      "18,17,16,8-15,0-7",
      "16-19,8-15,0-7",
      "20,16-19,8-15,0-7",
      "21,20,16-19,8-15,0-7",
      "22,21,20,16-19,8-15,0-7",
      "16-23,8-15,0-7",
      "17-24,16,8-15,0-7",
      "25,17-24,16,8-15,0-7",
      "26,25,17-24,16,8-15,0-7",
      "24-27,16-23,8-15,0-7",
      "28,24-27,16-23,8-15,0-7",
      "29,28,24-27,16-23,8-15,0-7",
      "30,26-29,18-25,10-17,2-9,1,0",
  };
  LiteralOrder t;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::size_t out = 0;
    std::string_view row = rows[r];
    std::size_t i = 0;
    while (i < row.size()) {
      unsigned a = 0;
      while (i < row.size() && row[i] >= '0' && row[i] <= '9') a = a * 10 + static_cast<unsigned>(row[i++] - '0');
      unsigned b = a;
      if (i < row.size() && row[i] == '-') {
        ++i;
        b = 0;
        while (i < row.size() && row[i] >= '0' && row[i] <= '9') b = b * 10 + static_cast<unsigned>(row[i++] - '0');
      }
      for (unsigned v = a; v <= b; ++v) t.order[r][out++] = static_cast<std::uint8_t>(v);
      if (i < row.size() && row[i] == ',') ++i;
    }
  }
  return t;
}

constexpr LiteralOrder kLiteralOrder = make_literal_order();

// The run of n source bytes in the order the format stores literals.
void order_literal(std::span<const std::uint8_t> src, std::vector<std::uint8_t>& out) {
  out.clear();
  const std::size_t n = src.size();
  std::size_t pos = 0;
  while (n - pos >= 32) {
    for (std::size_t block : {24U, 16U, 8U, 0U}) {
      for (std::size_t j = 0; j < 8; ++j) out.push_back(src[pos + block + j]);
    }
    pos += 32;
  }
  const std::size_t r = n - pos;
  for (std::size_t j = 0; j < r; ++j) out.push_back(src[pos + kLiteralOrder.order[r][j]]);
}

struct Match {
  std::uint64_t offset = 0;
  std::uint64_t length = 0;
  std::uint8_t next = 0;
};

}  // namespace

DwgResult<std::vector<std::uint8_t>> decode_rs(std::span<const std::uint8_t> bytes, std::uint64_t n, std::uint64_t k) {
  const std::uint64_t need = sat_mul(n, k);
  if (bytes.size() < need) {
    return kit::Err(DwgError::decompression(fmt::format("decode_rs: src too short ({} < {})", bytes.size(), need)));
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(need));
  std::size_t w = 0;
  for (std::uint64_t r = 0; r < n; ++r) {
    for (std::uint64_t j = 0; j < k; ++j) out[w++] = bytes[static_cast<std::size_t>(j * n + r)];
  }
  return out;
}

DwgResult<void> decompress_r2007(std::span<std::uint8_t> dst, std::size_t limit, std::span<const std::uint8_t> src,
                                 std::size_t compressed_length) {
  const std::size_t c = std::min(compressed_length, src.size());
  if (limit == 0 || c <= 1) return kit::Err(DwgError::decompression("decompress_r2007: invalid arguments"));
  const std::size_t cap = std::min(limit, dst.size());
  std::size_t pos = 0;
  std::size_t written = 0;
  auto byte_at = [&](std::size_t i) -> std::uint8_t { return i < c ? src[i] : 0; };

  std::uint64_t pending = 0;
  std::uint8_t opcode = 0;
  if ((src[0] >> 4) == 2) {
    if (c < 4 || (src[3] & 7U) == 0) return kit::Err(DwgError::decompression("decompress_r2007: zero initial length"));
    pending = src[3] & 7U;
    pos = 4;
    if (c <= 4) return {};
  } else {
    opcode = src[0];
    pos = 1;
  }

  auto decode_match = [&](std::uint8_t o) {
    Match m;
    switch (o >> 4) {
      case 0: {
        const std::uint8_t b1 = byte_at(pos), b2 = byte_at(pos + 1);
        pos += 2;
        m.offset = b1 + 1U + ((static_cast<std::uint64_t>(b2) & 0x78U) << 5);
        m.length = (o & 0x0FU) + 19U + ((b2 & 0x80U) != 0 ? 16U : 0U);
        m.next = b2;
        break;
      }
      case 1: {
        const std::uint8_t b1 = byte_at(pos), b2 = byte_at(pos + 1);
        pos += 2;
        m.offset = b1 + 1U + ((static_cast<std::uint64_t>(b2) & 0xF8U) << 5);
        m.length = (o & 0x0FU) + 3U;
        m.next = b2;
        break;
      }
      case 2: {
        const std::uint8_t b1 = byte_at(pos), b2 = byte_at(pos + 1), b3 = byte_at(pos + 2);
        if ((o & 8U) == 0) {
          pos += 3;
          m.offset = b1 + (static_cast<std::uint64_t>(b2) << 8);
          m.length = (o & 7U) + (b3 & 0xF8U);
          m.next = b3;
        } else {
          const std::uint8_t b4 = byte_at(pos + 3);
          pos += 4;
          m.offset = b1 + (static_cast<std::uint64_t>(b2) << 8) + 1U;
          m.length = (o & 7U) + (static_cast<std::uint64_t>(b3) << 3) + ((static_cast<std::uint64_t>(b4) & 0xF8U) << 8) +
                     0x100U;
          m.next = b4;
        }
        break;
      }
      default: {
        const std::uint8_t b1 = byte_at(pos);
        pos += 1;
        m.offset = (o & 0x0FU) + ((static_cast<std::uint64_t>(b1) & 0xF8U) << 1) + 1U;
        m.length = o >> 4;
        m.next = b1;
        break;
      }
    }
    return m;
  };
  auto match_fits = [&](const Match& m) { return m.offset <= written && m.length <= cap - written; };
  auto copy_match = [&](const Match& m) {
    std::size_t from = written - static_cast<std::size_t>(m.offset);
    for (std::uint64_t i = 0; i < m.length; ++i) dst[written++] = dst[from++];
  };

  std::vector<std::uint8_t> ordered;
  while (true) {
    // Literal run.
    std::uint64_t length = pending;
    pending = 0;
    if (length == 0) {
      length = static_cast<std::uint64_t>(opcode) + 8U;
      if (opcode == 0x0F) {
        if (pos >= c) return {};
        const std::uint8_t extra = src[pos++];
        length += extra;
        if (extra == 0xFF) {
          while (true) {
            if (c - pos < 2) return {};
            const std::uint16_t v = static_cast<std::uint16_t>(src[pos] | (src[pos + 1] << 8));
            pos += 2;
            length += v;
            if (v != 0xFFFF) break;
          }
        }
      }
    }
    if (length > c - pos) return {};  // the run passes the input: stop
    order_literal(src.subspan(pos, static_cast<std::size_t>(length)), ordered);
    pos += static_cast<std::size_t>(length);
    const std::size_t fit = std::min<std::size_t>(ordered.size(), cap - written);
    std::copy_n(ordered.begin(), fit, dst.begin() + static_cast<std::ptrdiff_t>(written));
    written += fit;
    if (fit < ordered.size()) return {};  // the run passed the limit: the fitting part is kept
    if (pos >= c) return {};

    // Matches.
    Match m = decode_match(src[pos++]);
    if (!match_fits(m)) return {};
    copy_match(m);
    while (true) {
      if ((m.next & 7U) != 0) {
        pending = m.next & 7U;
        break;
      }
      if (pos >= c) return {};
      std::uint8_t o = src[pos++];
      if ((o >> 4) == 0) {
        opcode = o;
        break;
      }
      if ((o >> 4) == 0x0F) o &= 0x0F;
      m = decode_match(o);
      // A bad match inside a chain is skipped; decoding goes on from its next opcode.
      if (match_fits(m)) copy_match(m);
    }
    if (pos >= c && pending == 0) return {};
  }
}

DwgResult<R2007FileHeader> read_r2007_file_header(std::span<const std::uint8_t> file) {
  const std::uint64_t len = file.size();
  if (len <= 1111) return kit::Err(DwgError::invalid_header("R2007 file too short for RS-encoded header"));
  constexpr std::array<std::pair<std::uint64_t, std::uint64_t>, 6> kPairs{
      {{3, 239}, {4, 239}, {3, 251}, {2, 239}, {4, 251}, {5, 239}}};
  std::optional<R2007FileHeader> best;
  int best_score = 0;
  for (const auto& [n, k] : kPairs) {
    if (n * k > 984) continue;
    auto decoded = decode_rs(file.subspan(0x80, 0x3D8), n, k);
    if (!decoded) continue;
    const auto& d = *decoded;
    if (d.size() < 36) continue;
    const auto comp = static_cast<std::int32_t>(d[0x18] | (d[0x19] << 8) | (d[0x1A] << 16) |
                                                (static_cast<std::uint32_t>(d[0x1B]) << 24));
    if (comp <= 0 || static_cast<std::uint64_t>(comp) > d.size() - 32) continue;
    std::array<std::uint8_t, sizeof(R2007FileHeader)> raw{};
    if (!decompress_r2007(raw, raw.size(), std::span(d).subspan(32), static_cast<std::size_t>(comp))) continue;
    R2007FileHeader h;
    std::memcpy(&h, raw.data(), raw.size());  // 34 little-endian 64-bit fields
    int score = 0;
    if (h.header_size == 0x70 || h.header_size == 0x110) score += 2;
    if (h.file_size == len) score += 2;
    auto in = [](std::uint64_t v, std::uint64_t lo, std::uint64_t hi) { return v >= lo && v <= hi; };
    score += (h.header2_offset == 0 || h.header2_offset < len) ? 1 : 0;
    score += in(h.pages_map_size_comp, 1, len) ? 1 : 0;
    score += in(h.pages_map_size_uncomp, 1, len) ? 1 : 0;
    score += in(h.pages_map_correction, 1, 999) ? 1 : 0;
    score += in(h.pages_amount, 1, 9999) ? 1 : 0;
    score += in(h.sections_amount, 1, 99) ? 1 : 0;
    score += in(h.sections_map_id, 1, 999) ? 1 : 0;
    score += in(h.sections_map_size_comp, 1, len) ? 1 : 0;
    score += in(h.sections_map_size_uncomp, 1, len) ? 1 : 0;
    score += in(h.sections_map_correction, 1, 999) ? 1 : 0;
    score += h.stream_version == 0x60100 ? 1 : 0;
    score += h.pages_map_offset < len ? 1 : 0;
    KIT_LOG_DEBUG(kLogTarget, "R2007 RS({},{}): score={}, header_size={}, file_size={}, pages_map_offset={:#x}", n, k,
                  score, h.header_size, h.file_size, h.pages_map_offset);
    if (score > best_score) {
      best_score = score;
      best = h;
    }
    if (score > 11) break;
  }
  if (!best) return kit::Err(DwgError::invalid_header("R2007: no RS parameter combination produced valid header"));
  R2007FileHeader h = *best;
  KIT_LOG_INFO(kLogTarget, "R2007 header: best RS score={}, header_size={}, file_size={}, pages_map_offset={:#x}",
               best_score, h.header_size, h.file_size, h.pages_map_offset);
  auto clamp = [&](std::uint64_t& field, std::string_view name) {
    if (field <= len) return;
    if (name == "file_size") {
      KIT_LOG_WARN(kLogTarget, "R2007: file_size {:#x} > actual {}, zeroing", field, len);
    } else {
      KIT_LOG_WARN(kLogTarget, "R2007: {} {:#x} > file_size, zeroing", name, field);
    }
    field = 0;
  };
  clamp(h.header_size, "header_size");
  clamp(h.file_size, "file_size");
  clamp(h.pages_map_offset, "pages_map_offset");
  clamp(h.header2_offset, "header2_offset");
  clamp(h.pages_map_size_comp, "pages_map_size_comp");
  clamp(h.pages_map_size_uncomp, "pages_map_size_uncomp");
  clamp(h.pages_maxid, "pages_maxid");
  clamp(h.pages_amount, "pages_amount");
  clamp(h.sections_amount, "sections_amount");
  clamp(h.sections_map_size_comp, "sections_map_size_comp");
  clamp(h.sections_map_size_uncomp, "sections_map_size_uncomp");
  return h;
}

DwgResult<std::vector<std::uint8_t>> read_system_page(std::span<const std::uint8_t> file, std::uint64_t offset,
                                                      std::uint64_t comp_size, std::uint64_t uncomp_size,
                                                      std::uint64_t correction) {
  const std::uint64_t len = file.size();
  if (static_cast<std::int64_t>(comp_size) < 0 || static_cast<std::int64_t>(uncomp_size) < 0 ||
      static_cast<std::int64_t>(correction) < 0) {
    return kit::Err(DwgError::decompression("read_system_page: negative size parameters"));
  }
  const std::uint64_t block_bytes = sat_mul(round_up8(comp_size), correction);
  const std::uint64_t blocks = ceil_div(block_bytes, 239);
  if (blocks == 0) return kit::Err(DwgError::decompression("read_system_page: zero block count"));
  const std::uint64_t on_disk = round_up8(sat_mul(blocks, 255));
  if (sat_add(offset, on_disk) > len) {
    return kit::Err(DwgError::decompression(
        fmt::format("read_system_page: page at {:#x} + {} exceeds file size {}", offset, on_disk, len)));
  }
  KIT_TRY_ASSIGN(auto decoded, decode_rs(file.subspan(static_cast<std::size_t>(offset),
                                                      static_cast<std::size_t>(on_disk)),
                                         blocks, 239));
  if (uncomp_size > sat_mul(len, 256)) {
    return kit::Err(DwgError::decompression(fmt::format(
        "read_system_page: uncompressed size {} implausible for a {}-byte file", uncomp_size, len)));
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(uncomp_size), 0);
  if (comp_size < uncomp_size) {
    const auto c = static_cast<std::size_t>(std::min<std::uint64_t>(comp_size, sat_mul(blocks, 239)));
    KIT_TRY(decompress_r2007(out, out.size(), decoded, c));
  } else {
    const std::size_t n = std::min(decoded.size(), out.size());
    std::copy_n(decoded.begin(), n, out.begin());
  }
  return out;
}

DwgResult<std::vector<R2007PageEntry>> read_r2007_pages_map(std::span<const std::uint8_t> file,
                                                            const R2007FileHeader& header) {
  std::uint64_t comp = header.pages_map_size_comp;
  if (comp == 0 && header.pages_map_size_uncomp > 0) {
    KIT_LOG_WARN(kLogTarget, "R2007 pages_map: size_comp=0, assuming uncompressed (size={})",
                 header.pages_map_size_uncomp);
    comp = header.pages_map_size_uncomp;
  }
  KIT_TRY_ASSIGN(auto bytes, read_system_page(file, sat_add(header.pages_map_offset, 0x480), comp,
                                              header.pages_map_size_uncomp, header.pages_map_correction));
  std::vector<R2007PageEntry> pages;
  std::uint64_t offset = 0x480;
  for (std::size_t pos = 0; bytes.size() - pos >= 16; pos += 16) {
    const std::uint64_t size = le64(bytes, pos);
    if (size > 0x100000) break;
    pages.push_back(R2007PageEntry{static_cast<std::int64_t>(le64(bytes, pos + 8)), size, offset});
    offset = sat_add(offset, size);
  }
  return pages;
}

DwgResult<std::vector<R2007Section>> read_r2007_sections_map(std::span<const std::uint8_t> file,
                                                             const R2007FileHeader& header,
                                                             const std::vector<R2007PageEntry>& pages) {
  const auto it = std::find_if(pages.begin(), pages.end(), [&](const R2007PageEntry& p) {
    return static_cast<std::uint64_t>(p.id) == header.sections_map_id;
  });
  if (it == pages.end()) return kit::Err(DwgError::invalid_header("R2007 sections map page not found"));
  KIT_TRY_ASSIGN(auto map, read_system_page(file, it->offset, header.sections_map_size_comp,
                                            header.sections_map_size_uncomp, header.sections_map_correction));
  std::vector<R2007Section> sections;
  if (map.size() < 64) return sections;
  const std::uint64_t len = file.size();
  std::size_t pos = 0;
  while (map.size() - pos >= 64) {
    R2007Section s;
    s.data_size = le64(map, pos);
    s.max_size = le64(map, pos + 8);
    s.encrypted = le64(map, pos + 16);
    s.hash_code = le64(map, pos + 24);
    s.name_length = le64(map, pos + 32);
    s.unknown = le64(map, pos + 40);
    s.encoded = le64(map, pos + 48);
    s.num_pages = le64(map, pos + 56);
    if (s.data_size > sat_mul(len, 10) || s.name_length > std::min<std::uint64_t>(map.size(), 47) ||
        pos + 64 + s.name_length > map.size()) {
      break;
    }
    pos += 64;
    if (s.name_length != 0 && s.name_length % 2 == 0) {
      std::vector<std::uint16_t> units;
      for (std::uint64_t i = 0; i < s.name_length / 2; ++i) {
        const auto u = static_cast<std::uint16_t>(map[pos + 2 * i] | (map[pos + 2 * i + 1] << 8));
        if (u == 0) break;
        units.push_back(u);
      }
      s.name = utf16_to_utf8(units);
    }
    pos += static_cast<std::size_t>(s.name_length);
    if (s.num_pages >= 1 && map.size() - pos >= 56) {
      while (s.pages.size() < s.num_pages && map.size() - pos >= 56) {
        R2007SectionPage p;
        p.offset = le64(map, pos);
        p.size = le64(map, pos + 8);
        p.id = le64(map, pos + 16);
        p.uncomp_size = le64(map, pos + 24);
        p.comp_size = le64(map, pos + 32);
        p.checksum = le64(map, pos + 40);
        p.crc = le64(map, pos + 48);
        s.pages.push_back(p);
        pos += 56;
      }
    }
    sections.push_back(std::move(s));
  }
  return sections;
}

bool r2007_core_section_encrypted(const std::vector<R2007Section>& sections) {
  return std::any_of(sections.begin(), sections.end(), [](const R2007Section& s) {
    return s.encrypted != 0 && (s.name == "AcDb:AcDbObjects" || s.name == "AcDb:Classes" ||
                                s.name == "AcDb:Handles" || s.name == "AcDb:Header");
  });
}

DwgResult<std::vector<std::uint8_t>> read_r2007_section(std::span<const std::uint8_t> file,
                                                        const std::vector<R2007PageEntry>& pages,
                                                        const std::vector<R2007Section>& sections,
                                                        std::string_view name) {
  const std::uint64_t len = file.size();
  const auto sec = std::find_if(sections.begin(), sections.end(), [&](const R2007Section& s) { return s.name == name; });
  if (sec == sections.end()) {
    return kit::Err(DwgError::decompression(fmt::format("R2007 section '{}' not found", name)));
  }
  const std::uint64_t bound = sat_mul(len, 64);
  if (sec->data_size > bound) {
    return kit::Err(DwgError::decompression(fmt::format("R2007 section '{}' data_size {} implausible for a {}-byte file",
                                                        name, sec->data_size, len)));
  }
  std::vector<std::uint8_t> out(static_cast<std::size_t>(sec->data_size), 0);
  const bool trace = kit::env::is_exactly("BRENK_R2007_PAGE_TRACE", "1");
  for (const R2007SectionPage& page : sec->pages) {
    const auto entry = std::find_if(pages.begin(), pages.end(), [&](const R2007PageEntry& p) {
      return static_cast<std::uint64_t>(p.id) == page.id;
    });
    if (trace) {
      kit::diag::eprintln("[R2007 page] section={} enc={} id={} dest={} comp={} uncomp={} disk={}", name, sec->encoded,
                          page.id, page.offset, page.comp_size, page.uncomp_size, entry == pages.end() ? 0 : entry->size);
    }
    if (entry == pages.end()) {
      return kit::Err(DwgError::decompression(fmt::format("R2007 page {} not found for section '{}'", page.id, name)));
    }
    const std::uint64_t h = entry->offset;
    // The stored (on-disk, before de-interleaving) byte count of the page is its compressed size;
    // the second number of the page record is the page's allotted size, not what is stored.
    const std::uint64_t stored = page.comp_size;
    if (page.uncomp_size != stored) {
      if (stored > len) {
        return kit::Err(DwgError::decompression(
            fmt::format("R2007 data page declares {} compressed bytes, file is {}", stored, len)));
      }
      const std::uint64_t blocks = ceil_div(round_up8(stored), 251);
      const std::uint64_t on_disk = round_up8(sat_mul(blocks, 255));
      if (sat_add(h, on_disk) > len) {
        return kit::Err(DwgError::decompression(fmt::format("R2007 data page at {:#x} + {} exceeds file", h, on_disk)));
      }
      KIT_TRY_ASSIGN(auto decoded, decode_rs(file.subspan(static_cast<std::size_t>(h), static_cast<std::size_t>(on_disk)),
                                             blocks, 251));
      const auto end = kit::checked_add(page.offset, page.uncomp_size);
      if (!end || *end > bound) return kit::Err(DwgError::decompression("R2007 page size implausible"));
      if (out.size() < *end) out.resize(static_cast<std::size_t>(*end), 0);
      const auto c = static_cast<std::size_t>(std::min<std::uint64_t>(stored, sat_mul(blocks, 251)));
      KIT_TRY(decompress_r2007(std::span(out).subspan(static_cast<std::size_t>(page.offset)),
                               static_cast<std::size_t>(page.uncomp_size), decoded, c));
    } else {
      // A stored page. Its size is bounded like a compressed one, with non-wrapping sums.
      if (stored > len) return kit::Err(DwgError::decompression("R2007 page size implausible"));
      const std::uint64_t blocks = ceil_div(round_up8(stored), 251);
      const std::uint64_t on_disk = sec->encoded == 1 ? stored : round_up8(sat_mul(blocks, 255));
      const auto disk_end = kit::checked_add(h, on_disk);
      if (!disk_end || *disk_end > len) return kit::Err(DwgError::decompression("R2007 uncompressed page truncated"));
      const auto end = kit::checked_add(page.offset, stored);
      if (!end || *end > bound) return kit::Err(DwgError::decompression("R2007 page size implausible"));
      if (out.size() < *end) out.resize(static_cast<std::size_t>(*end), 0);
      const auto raw = file.subspan(static_cast<std::size_t>(h), static_cast<std::size_t>(on_disk));
      const auto dest = out.begin() + static_cast<std::ptrdiff_t>(page.offset);
      if (sec->encoded == 1) {
        std::copy(raw.begin(), raw.end(), dest);
      } else {
        KIT_TRY_ASSIGN(auto decoded, decode_rs(raw, blocks, 251));
        const std::size_t n = std::min<std::size_t>(decoded.size(), static_cast<std::size_t>(stored));
        std::copy_n(decoded.begin(), n, dest);
      }
    }
  }
  return out;
}

}  // namespace brenk::reader
