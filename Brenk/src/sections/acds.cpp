#include <brenk/sections/acds.hpp>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace brenk::sections {

namespace {

constexpr std::uint32_t kMaxSegments = 256;
constexpr std::uint32_t kMaxDataIndexEntries = 4096;
constexpr std::uint64_t kSegmentHeaderSize = 48;

// `width` bytes at `pos` as a little-endian number, or nullopt when they do not all lie inside.
std::optional<std::uint64_t> read_le(std::span<const std::uint8_t> s, std::uint64_t pos, unsigned width) {
  if (pos > s.size() || s.size() - pos < width) return std::nullopt;
  std::uint64_t v = 0;
  for (unsigned i = 0; i < width; ++i) v |= static_cast<std::uint64_t>(s[pos + i]) << (8 * i);
  return v;
}

bool name_at(std::span<const std::uint8_t> s, std::uint64_t pos, std::string_view name) {
  if (pos > s.size() || s.size() - pos < name.size()) return false;
  return std::memcmp(s.data() + pos, name.data(), name.size()) == 0;
}

}  // namespace

std::vector<std::uint32_t> collect_datidx_offsets(std::span<const std::uint8_t> s, std::uint64_t count_pos,
                                                  std::uint32_t count) {
  std::vector<std::uint32_t> offsets;
  for (std::uint64_t j = 0; j < count; ++j) {
    const std::uint64_t entry = count_pos + 4 + 12 * j;
    const auto second = read_le(s, entry + 4, 4);
    const auto third = read_le(s, entry + 8, 4);
    if (!second || !third || *second == 0) continue;
    offsets.push_back(static_cast<std::uint32_t>(*third));
  }
  return offsets;
}

std::vector<AcDsEntry> parse_acds(std::span<const std::uint8_t> s) {
  constexpr std::array<std::uint8_t, 4> kSignature{0x6A, 0x61, 0x72, 0x64};
  if (s.size() < 36 || !std::equal(kSignature.begin(), kSignature.end(), s.begin())) return {};
  const std::uint64_t index_offset = *read_le(s, 24, 4);
  const auto segment_count = static_cast<std::uint32_t>(std::min<std::uint64_t>(*read_le(s, 32, 4), kMaxSegments));
  if (segment_count == 0) return {};
  std::optional<std::uint64_t> data_offset, data_size, datidx_offset;
  for (std::uint32_t i = 0; i < segment_count; ++i) {
    const std::uint64_t entry = index_offset + kSegmentHeaderSize + 12ULL * i;
    const auto offset = read_le(s, entry, 8);
    const auto size = read_le(s, entry + 8, 4);
    if (!offset || !size) return {};
    if (*offset == 0 || *offset > s.size() || s.size() - *offset < 8) continue;
    if (name_at(s, *offset + 2, "_data_")) {
      data_offset = *offset;
      data_size = *size;
    } else if (name_at(s, *offset + 2, "datidx")) {
      datidx_offset = *offset;
    }
  }
  if (!data_offset || !datidx_offset) return {};
  const std::uint64_t data_end = std::min<std::uint64_t>(s.size(), *data_offset + *data_size);
  const auto raw_count = read_le(s, *datidx_offset + 48, 4);
  if (!raw_count) return {};
  const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(*raw_count, kMaxDataIndexEntries));
  const auto offsets = collect_datidx_offsets(s, *datidx_offset + 48, count);
  if (offsets.empty()) return {};
  const std::uint64_t largest = *std::max_element(offsets.begin(), offsets.end());
  const std::uint64_t table_size = (largest / 20 + 1) * 20;
  const std::uint64_t records = *data_offset + kSegmentHeaderSize;
  const std::uint64_t payload_area = records + (table_size + 15) / 16 * 16;
  std::vector<AcDsEntry> out;
  for (const std::uint32_t o : offsets) {
    const auto handle = read_le(s, records + o + 8, 8);
    const auto payload_offset = read_le(s, records + o + 16, 4);
    if (!handle || !payload_offset) return {};
    const std::uint64_t at = payload_area + *payload_offset;
    const auto length = read_le(s, at, 4);
    if (!length) return {};
    if (at + 4 + *length > data_end) continue;
    out.push_back(AcDsEntry{*handle, std::vector<std::uint8_t>(s.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                                               s.begin() + static_cast<std::ptrdiff_t>(at + 4 + *length))});
  }
  return out;
}

}  // namespace brenk::sections
