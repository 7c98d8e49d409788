#pragma once
// Builds small R2004-family files in memory: a masked header block, a raw page map, a raw section
// info and data pages, so the container reader can be tested on exact, known bytes.

#include <brenk/reader/file_header.hpp>

#include <kit/crc.hpp>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace brenk_test {

struct BuiltSection {
  std::string name;
  std::vector<std::uint8_t> page_body;  // empty = a section without pages
  std::uint32_t compressed = 2;
  std::uint32_t encrypted = 0;
  std::uint64_t size = 0;
  std::uint32_t max_decomp_size = 0x7400;
};

inline void put32(std::vector<std::uint8_t>& v, std::size_t at, std::uint32_t x) {
  if (v.size() < at + 4) v.resize(at + 4, 0);
  for (int i = 0; i < 4; ++i) v[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(x >> (8 * i));
}
inline void put64(std::vector<std::uint8_t>& v, std::size_t at, std::uint64_t x) {
  put32(v, at, static_cast<std::uint32_t>(x));
  put32(v, at + 4, static_cast<std::uint32_t>(x >> 32));
}

// Appends without vector::insert, which GCC 12 misreads as out of bounds at -O3.
inline void append(std::vector<std::uint8_t>& to, const std::vector<std::uint8_t>& from) {
  const std::size_t old = to.size();
  to.resize(old + from.size());
  if (!from.empty()) std::memcpy(to.data() + old, from.data(), from.size());
}

// A system page: 20-byte header (raw body) and the body.
inline std::vector<std::uint8_t> system_page(std::uint32_t type, const std::vector<std::uint8_t>& body) {
  std::vector<std::uint8_t> p(20, 0);
  put32(p, 0, type);
  put32(p, 4, static_cast<std::uint32_t>(body.size()));
  put32(p, 8, static_cast<std::uint32_t>(body.size()));
  put32(p, 12, 0);
  append(p, body);
  return p;
}

inline std::vector<std::uint8_t> build_r2004_file(const std::vector<BuiltSection>& sections,
                                                  const char* tag = "AC1018") {
  // Page 1: page map; page 2: section info; pages 3..: data pages, one per section with a body.
  std::vector<std::vector<std::uint8_t>> data_pages;
  std::vector<std::uint8_t> info(20, 0);
  put32(info, 0, static_cast<std::uint32_t>(sections.size()));
  std::int32_t next_page = 3;
  for (const auto& s : sections) {
    std::vector<std::uint8_t> d(96, 0);
    put64(d, 0, s.size);
    put32(d, 8, s.page_body.empty() ? 0 : 1);
    put32(d, 12, s.max_decomp_size);
    put32(d, 20, s.compressed);
    put32(d, 28, s.encrypted);
    std::memcpy(d.data() + 32, s.name.data(), std::min<std::size_t>(s.name.size(), 64));
    if (!s.page_body.empty()) {
      std::vector<std::uint8_t> rec(16, 0);
      put32(rec, 0, static_cast<std::uint32_t>(next_page++));
      put32(rec, 4, static_cast<std::uint32_t>(s.page_body.size()));
      append(d, rec);
      std::vector<std::uint8_t> page(32, 0);
      append(page, s.page_body);
      data_pages.push_back(std::move(page));
    }
    append(info, d);
  }
  const auto info_page = system_page(0x4163003B, info);
  const std::size_t map_body_len = 8 * (2 + data_pages.size());
  const std::size_t map_page_len = 20 + map_body_len;
  std::vector<std::uint8_t> map_body;
  auto add = [&](std::int32_t number, std::size_t size) {
    const std::size_t at = map_body.size();
    put32(map_body, at, static_cast<std::uint32_t>(number));
    put32(map_body, at + 4, static_cast<std::uint32_t>(size));
  };
  add(1, map_page_len);
  add(2, info_page.size());
  for (std::size_t i = 0; i < data_pages.size(); ++i) add(static_cast<std::int32_t>(3 + i), data_pages[i].size());
  const auto map_page = system_page(0x41630E3B, map_body);

  std::vector<std::uint8_t> file(0x100, 0);
  std::memcpy(file.data(), tag, 6);
  append(file, map_page);
  append(file, info_page);
  for (std::size_t i = 0; i < data_pages.size(); ++i) {
    auto page = data_pages[i];
    const auto address = static_cast<std::uint32_t>(file.size());
    const std::uint32_t mask = 0x4164536BU ^ address;
    put32(page, 0, 0x4163043BU ^ mask);
    put32(page, 8, static_cast<std::uint32_t>(page.size() - 32) ^ mask);
    put32(page, 16, 0 ^ mask);
    append(file, page);
  }

  std::vector<std::uint8_t> block(brenk::reader::kR2004HeaderSize, 0);
  std::memcpy(block.data(), "AcFssFcAJMB", 12);
  put64(block, 0x54, 0);  // page map at 0x100
  put32(block, 0x5C, 2);  // section info is page 2
  put32(block, 0x68, kit::crc32(block));
  brenk::reader::apply_r2004_header_mask(block);
  std::memcpy(file.data() + brenk::reader::kR2004HeaderOffset, block.data(), block.size());
  return file;
}

}  // namespace brenk_test
