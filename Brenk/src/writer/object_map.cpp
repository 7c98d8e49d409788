#include <brenk/writer/object_map.hpp>

#include <brenk/reader/r2004.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/num.hpp>
#include <kit/text/utf8.hpp>

namespace brenk::writer {

namespace {

constexpr std::size_t kBlockBodyLimit = 2015;

void put_umc(std::vector<std::uint8_t>& out, std::uint64_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<std::uint8_t>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(v));
}

void put_mc(std::vector<std::uint8_t>& out, std::int64_t v) {
  const bool negative = v < 0;
  std::uint64_t m = negative ? (~static_cast<std::uint64_t>(v) + 1) : static_cast<std::uint64_t>(v);
  while (m >= 0x40) {
    out.push_back(static_cast<std::uint8_t>((m & 0x7F) | 0x80));
    m >>= 7;
  }
  out.push_back(static_cast<std::uint8_t>(m | (negative ? 0x40 : 0)));
}

std::optional<std::uint64_t> parse_hex(std::string_view part) {
  if (!part.empty() && part.front() == '+') part.remove_prefix(1);
  if (part.empty() || part.size() > 16) {
    // More than 16 digits only fits when the excess digits are leading zeros.
    while (part.size() > 16 && part.front() == '0') part.remove_prefix(1);
    if (part.empty() || part.size() > 16) return std::nullopt;
  }
  std::uint64_t v = 0;
  for (char c : part) {
    unsigned d = 0;
    if (c >= '0' && c <= '9') d = static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f') d = static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F') d = static_cast<unsigned>(c - 'A' + 10);
    else return std::nullopt;
    v = (v << 4) | d;
  }
  return v;
}

}  // namespace

kit::HashSet<std::uint64_t> parse_drop_handles(std::string_view value) {
  kit::HashSet<std::uint64_t> set;
  std::size_t start = 0;
  while (start <= value.size()) {
    const std::size_t end = std::min(value.find(',', start), value.size());
    if (auto h = parse_hex(kit::utf8::trim(value.substr(start, end - start)))) set.insert(*h);
    if (end == value.size()) break;
    start = end + 1;
  }
  return set;
}

std::optional<kit::HashSet<std::uint64_t>> drop_handles_from_env() {
  auto value = kit::env::get("BRENK_DROP_HANDLES");
  if (!value) return std::nullopt;
  return parse_drop_handles(*value);
}

std::vector<std::uint8_t> write_object_map(const std::vector<std::pair<std::uint64_t, std::int64_t>>& entries) {
  const auto drop = drop_handles_from_env();
  std::vector<std::pair<std::uint64_t, std::int64_t>> kept;
  kept.reserve(entries.size());
  for (const auto& e : entries) {
    if (!drop || !drop->contains(e.first)) kept.push_back(e);
  }
  if (drop) kit::diag::eprintln("[objmap] kapı: {} girişten {} düştü", entries.size(), entries.size() - kept.size());

  std::vector<std::uint8_t> out;
  std::vector<std::uint8_t> body;
  std::uint64_t last_handle = 0;
  std::int64_t last_offset = 0;
  for (const auto& [handle, offset] : kept) {
    put_umc(body, kit::wrapping_sub(handle, last_handle));
    put_mc(body, kit::wrapping_sub(offset, last_offset));
    last_handle = handle;
    last_offset = offset;
    if (body.size() > kBlockBodyLimit) {
      reader::append_object_map_block(out, body);
      body.clear();
      last_handle = 0;
      last_offset = 0;
    }
  }
  if (!body.empty()) reader::append_object_map_block(out, body);
  reader::append_object_map_block(out, {});
  return out;
}

}  // namespace brenk::writer
