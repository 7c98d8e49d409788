#include <brenk/reader/classes.hpp>

#include <brenk/reader/bit_reader.hpp>
#include <brenk/reader/string_stream.hpp>

#include <algorithm>
#include <array>
#include <cstring>

namespace brenk::reader {

namespace {

constexpr std::array<std::uint8_t, 16> kClassesSentinel{0x8D, 0xA1, 0xC4, 0xB8, 0xC4, 0xA9, 0xF8, 0xC5,
                                                        0xC0, 0xDC, 0xF4, 0x5F, 0xE7, 0xCF, 0xB6, 0x8A};

bool has_sentinel(std::span<const std::uint8_t> data, std::uint64_t at) {
  return at + 16 <= data.size() && std::memcmp(data.data() + at, kClassesSentinel.data(), 16) == 0;
}

DwgResult<void> read_r2004_tail(BitReader& r, DwgClass& c) {
  KIT_TRY_ASSIGN(c.instance_count, r.read_bl());
  KIT_TRY_ASSIGN(c.dwg_version, r.read_bl());
  KIT_TRY_ASSIGN(c.maintenance_version, r.read_bl());
  KIT_TRY_ASSIGN(c.unknown1, r.read_bl());
  KIT_TRY_ASSIGN(c.unknown2, r.read_bl());
  return {};
}

DwgResult<DwgClass> read_entry(BitReader& r, DwgVersion version) {
  DwgClass c;
  KIT_TRY_ASSIGN(c.class_number, r.read_bs());
  KIT_TRY_ASSIGN(c.proxy_flags, r.read_bs());
  KIT_TRY_ASSIGN(c.app_name, r.read_text(version));
  KIT_TRY_ASSIGN(c.cpp_class_name, r.read_text(version));
  KIT_TRY_ASSIGN(c.dxf_name, r.read_text(version));
  KIT_TRY_ASSIGN(c.was_zombie, r.read_b());
  KIT_TRY_ASSIGN(c.item_class_id, r.read_bs());
  if (version_index(version) >= version_index(DwgVersion::R2004)) KIT_TRY(read_r2004_tail(r, c));
  return c;
}

}  // namespace

void ClassTable::push(DwgClass c) {
  index[c.class_number] = entries.size();
  entries.push_back(std::move(c));
}

const DwgClass* ClassTable::find(std::uint16_t class_number) const {
  const auto it = index.find(class_number);
  return it == index.end() ? nullptr : &entries[it->second];
}

DwgResult<ClassTable> read_classes(std::span<const std::uint8_t> data, std::uint64_t start, std::uint64_t size,
                                   DwgVersion version) {
  const std::uint64_t end = std::min<std::uint64_t>(data.size(), start + std::min<std::uint64_t>(size, data.size()));
  const std::uint64_t begin = has_sentinel(data, start) ? start + 16 : start;
  BitReader r(data, begin, 0, end * 8);
  KIT_TRY_ASSIGN(auto data_size, r.read_rl());
  const std::uint64_t class_end = (r.byte_pos() + data_size) * 8;
  if (version_index(version) >= version_index(DwgVersion::R2004)) {
    KIT_TRY(r.read_bs());
    KIT_TRY(r.read_rc());
    KIT_TRY(r.read_rc());
    KIT_TRY(r.read_b());
  }
  ClassTable table;
  while (r.position() + 16 <= class_end) {
    auto entry = read_entry(r, version);
    if (!entry) break;
    table.push(std::move(*entry));
  }
  return table;
}

DwgResult<ClassTable> read_classes_r2007(std::span<const std::uint8_t> data, bool has_extra_size) {
  BitReader r(data, has_sentinel(data, 0) ? 16 : 0);
  KIT_TRY(r.read_rl());
  if (has_extra_size) KIT_TRY(r.read_rl());
  const std::uint64_t base = r.byte_pos();
  KIT_TRY_ASSIGN(auto bit_size, r.read_rl());
  KIT_TRY_ASSIGN(auto max_class, r.read_bl());
  KIT_TRY(r.read_b());

  const std::int64_t upper = std::max<std::int64_t>(static_cast<std::int32_t>(max_class), 0) + 100;
  std::vector<DwgClass> kept;
  while (true) {
    DwgClass c;
    auto number = r.read_bs();
    if (!number || *number < 500 || static_cast<std::int64_t>(*number) > upper) break;
    c.class_number = *number;
    auto rest = [&]() -> DwgResult<void> {
      KIT_TRY_ASSIGN(c.proxy_flags, r.read_bs());
      KIT_TRY_ASSIGN(c.was_zombie, r.read_b());
      KIT_TRY_ASSIGN(c.item_class_id, r.read_bs());
      return read_r2004_tail(r, c);
    }();
    if (!rest) break;
    kept.push_back(std::move(c));
  }

  std::vector<std::string> texts;
  if (auto s = read_string_stream(data, base, bit_size)) texts = std::move(*s);
  if (texts.empty()) {
    // Fallback: the texts inline after the entries.
    const std::size_t wanted = kept.size() * 3;
    while (texts.size() < wanted) {
      auto raw = r.read_bs();
      if (!raw) break;
      const auto n = static_cast<std::int16_t>(*raw);
      if (n > 512) break;
      if (n <= 0) {
        texts.emplace_back();
        continue;
      }
      std::vector<std::uint16_t> units;
      bool ok = true;
      for (std::int16_t i = 0; i < n && ok; ++i) {
        auto u = r.read_rs();
        if (!u) ok = false; else units.push_back(*u);
      }
      if (!ok) break;
      texts.push_back(utf16_to_utf8(units));
    }
  }
  ClassTable table;
  for (std::size_t j = 0; j < kept.size(); ++j) {
    DwgClass c = std::move(kept[j]);
    if (3 * j < texts.size()) c.app_name = texts[3 * j];
    if (3 * j + 1 < texts.size()) c.cpp_class_name = texts[3 * j + 1];
    if (3 * j + 2 < texts.size()) c.dxf_name = texts[3 * j + 2];
    table.push(std::move(c));
  }
  return table;
}

}  // namespace brenk::reader
