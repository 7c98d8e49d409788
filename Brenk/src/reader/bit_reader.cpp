#include <brenk/reader/bit_reader.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <bit>

namespace brenk::reader {

BitReader::BitReader(std::span<const std::uint8_t> data, std::uint64_t start_byte, std::uint8_t start_bit,
                     std::optional<std::uint64_t> bit_limit) noexcept
    : data_(data),
      byte_pos_(start_byte),
      bit_limit_(bit_limit ? *bit_limit : static_cast<std::uint64_t>(data.size()) * 8),
      bit_pos_(static_cast<std::uint8_t>(start_bit & 7)) {}

std::uint64_t BitReader::bits_left() const noexcept {
  const std::uint64_t p = position();
  return p >= bit_limit_ ? 0 : bit_limit_ - p;
}

void BitReader::seek_bit(std::uint64_t position) noexcept {
  byte_pos_ = position >> 3;
  bit_pos_ = static_cast<std::uint8_t>(position & 7);
}

DwgResult<std::uint64_t> BitReader::take(unsigned n) noexcept {
  const std::uint64_t start = position();
  const std::uint64_t last = start + n - 1;
  if (n > 0 && last < bit_limit_ && (last >> 3) < data_.size()) {
    // Fast path: every bit is there.
    std::uint64_t v = 0;
    unsigned left = n;
    while (left > 0) {
      const unsigned avail = 8U - bit_pos_;
      const unsigned takes = std::min(avail, left);
      const std::uint8_t byte = data_[byte_pos_];
      const unsigned shift = avail - takes;
      const std::uint64_t bits = (static_cast<unsigned>(byte) >> shift) & ((1U << takes) - 1U);
      v = (takes == 64 ? 0 : (v << takes)) | bits;
      left -= takes;
      bit_pos_ = static_cast<std::uint8_t>(bit_pos_ + takes);
      if (bit_pos_ == 8) {
        bit_pos_ = 0;
        ++byte_pos_;
      }
    }
    return v;
  }
  // Slow path: take bits one by one so the reader stops at the failing bit.
  std::uint64_t v = 0;
  for (unsigned i = 0; i < n; ++i) {
    const std::uint64_t abs = position();
    if (!bit_available(abs)) return kit::Err(DwgError::eof(abs));
    const unsigned bit = (static_cast<unsigned>(data_[byte_pos_]) >> (7 - bit_pos_)) & 1U;
    v = (v << 1) | bit;
    if (++bit_pos_ == 8) {
      bit_pos_ = 0;
      ++byte_pos_;
    }
  }
  return v;
}

DwgResult<bool> BitReader::read_b() noexcept {
  KIT_TRY_ASSIGN(auto v, take(1));
  return v != 0;
}

DwgResult<std::uint8_t> BitReader::read_bits(unsigned n) noexcept {
  if (n < 2 || n > 7) n = 8;
  KIT_TRY_ASSIGN(auto v, take(n));
  return static_cast<std::uint8_t>(v);
}

DwgResult<std::uint8_t> BitReader::read_rc() noexcept {
  if (bits_available(8)) return unchecked_byte();
  KIT_TRY_ASSIGN(auto v, take(8));
  return static_cast<std::uint8_t>(v);
}

DwgResult<std::uint16_t> BitReader::read_rs() noexcept {
  if (bits_available(16)) {
    const std::uint8_t lo = unchecked_byte();
    return static_cast<std::uint16_t>(lo | (unchecked_byte() << 8));
  }
  KIT_TRY_ASSIGN(auto lo, read_rc());
  KIT_TRY_ASSIGN(auto hi, read_rc());
  return static_cast<std::uint16_t>(lo | (hi << 8));
}

DwgResult<std::uint32_t> BitReader::read_rl() noexcept {
  std::uint32_t v = 0;
  if (bits_available(32)) {
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(unchecked_byte()) << (8 * i);
    return v;
  }
  for (int i = 0; i < 4; ++i) {
    KIT_TRY_ASSIGN(auto b, read_rc());
    v |= static_cast<std::uint32_t>(b) << (8 * i);
  }
  return v;
}

DwgResult<double> BitReader::read_rd() noexcept {
  std::uint64_t v = 0;
  if (bits_available(64)) {
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(unchecked_byte()) << (8 * i);
    return std::bit_cast<double>(v);
  }
  for (int i = 0; i < 8; ++i) {
    KIT_TRY_ASSIGN(auto b, read_rc());
    v |= static_cast<std::uint64_t>(b) << (8 * i);
  }
  return std::bit_cast<double>(v);
}

DwgResult<std::vector<std::uint8_t>> BitReader::read_bytes(std::uint64_t count) {
  std::vector<std::uint8_t> out;
  if (count > 0 && count <= bits_left() / 8 && bits_available(count * 8)) {
    out.resize(static_cast<std::size_t>(count));
    if (bit_pos_ == 0) {
      std::copy_n(data_.begin() + static_cast<std::ptrdiff_t>(byte_pos_), out.size(), out.begin());
      byte_pos_ += count;
    } else {
      for (auto& b : out) b = unchecked_byte();
    }
    return out;
  }
  out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, bits_left() / 8)));
  for (std::uint64_t i = 0; i < count; ++i) {
    KIT_TRY_ASSIGN(auto b, read_rc());
    out.push_back(b);
  }
  return out;
}

DwgResult<std::uint16_t> BitReader::read_bs() noexcept {
  KIT_TRY_ASSIGN(auto prefix, take(2));
  switch (prefix) {
    case 0: return read_rs();
    case 1: {
      KIT_TRY_ASSIGN(auto b, read_rc());
      return static_cast<std::uint16_t>(b);
    }
    case 2: return static_cast<std::uint16_t>(0);
    default: return static_cast<std::uint16_t>(256);
  }
}

DwgResult<std::uint32_t> BitReader::read_bl() noexcept {
  KIT_TRY_ASSIGN(auto prefix, take(2));
  switch (prefix) {
    case 0: return read_rl();
    case 1: {
      KIT_TRY_ASSIGN(auto b, read_rc());
      return static_cast<std::uint32_t>(b);
    }
    default: return static_cast<std::uint32_t>(0);
  }
}

DwgResult<std::uint64_t> BitReader::read_bll() noexcept {
  KIT_TRY_ASSIGN(auto n, take(3));
  std::uint64_t v = 0;
  for (std::uint64_t i = 0; i < n; ++i) {
    KIT_TRY_ASSIGN(auto b, read_rc());
    v |= static_cast<std::uint64_t>(b) << (8 * i);
  }
  return v;
}

DwgResult<double> BitReader::read_bd() noexcept {
  KIT_TRY_ASSIGN(auto prefix, take(2));
  switch (prefix) {
    case 0: return read_rd();
    case 1: return 1.0;
    default: return 0.0;
  }
}

DwgResult<double> BitReader::read_dd(double default_value) noexcept {
  KIT_TRY_ASSIGN(auto prefix, take(2));
  std::uint64_t bits = std::bit_cast<std::uint64_t>(default_value);
  switch (prefix) {
    case 0: return default_value;
    case 1: {
      for (int i = 0; i < 4; ++i) {
        KIT_TRY_ASSIGN(auto b, read_rc());
        bits = (bits & ~(0xFFULL << (8 * i))) | (static_cast<std::uint64_t>(b) << (8 * i));
      }
      return std::bit_cast<double>(bits);
    }
    case 2: {
      for (int i = 4; i < 6; ++i) {
        KIT_TRY_ASSIGN(auto b, read_rc());
        bits = (bits & ~(0xFFULL << (8 * i))) | (static_cast<std::uint64_t>(b) << (8 * i));
      }
      for (int i = 0; i < 4; ++i) {
        KIT_TRY_ASSIGN(auto b, read_rc());
        bits = (bits & ~(0xFFULL << (8 * i))) | (static_cast<std::uint64_t>(b) << (8 * i));
      }
      return std::bit_cast<double>(bits);
    }
    default: return read_rd();
  }
}

DwgResult<Point2> BitReader::read_2rd() noexcept {
  KIT_TRY_ASSIGN(auto x, read_rd());
  KIT_TRY_ASSIGN(auto y, read_rd());
  return Point2{x, y};
}

DwgResult<Point2> BitReader::read_2bd() noexcept {
  KIT_TRY_ASSIGN(auto x, read_bd());
  KIT_TRY_ASSIGN(auto y, read_bd());
  return Point2{x, y};
}

DwgResult<Point3> BitReader::read_3bd() noexcept {
  KIT_TRY_ASSIGN(auto x, read_bd());
  KIT_TRY_ASSIGN(auto y, read_bd());
  KIT_TRY_ASSIGN(auto z, read_bd());
  return Point3{x, y, z};
}

DwgResult<Point3> BitReader::read_3dd(Point3 d) noexcept {
  KIT_TRY_ASSIGN(auto x, read_dd(d.x));
  KIT_TRY_ASSIGN(auto y, read_dd(d.y));
  KIT_TRY_ASSIGN(auto z, read_dd(d.z));
  return Point3{x, y, z};
}

DwgResult<Point3> BitReader::read_be(DwgVersion version) noexcept {
  if (version_index(version) >= version_index(DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(auto flag, read_b());
    if (flag) return Point3{0, 0, 1};
  }
  return read_3bd();
}

DwgResult<double> BitReader::read_bt(DwgVersion version) noexcept {
  if (version_index(version) >= version_index(DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(auto flag, read_b());
    if (flag) return 0.0;
  }
  return read_bd();
}

DwgResult<std::uint32_t> BitReader::read_ms() noexcept {
  std::uint32_t v = 0;
  for (int i = 0; i < 3; ++i) {
    KIT_TRY_ASSIGN(auto w, read_rs());
    v |= static_cast<std::uint32_t>(static_cast<std::uint64_t>(w & 0x7FFFU) << (15 * i));
    if ((w & 0x8000U) == 0) return v;
  }
  // The third group had its continuation bit set: one more short is read and ignored.
  KIT_TRY(read_rs());
  return v;
}

DwgResult<std::uint64_t> BitReader::read_umc() noexcept {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) {
    KIT_TRY_ASSIGN(auto b, read_rc());
    v |= static_cast<std::uint64_t>(b & 0x7FU) << (7 * i);
    if ((b & 0x80U) == 0) break;
  }
  return v;
}

DwgResult<std::int64_t> BitReader::read_mc() noexcept {
  std::uint64_t v = 0;
  for (int i = 0; i < 8; ++i) {
    KIT_TRY_ASSIGN(auto b, read_rc());
    if ((b & 0x80U) != 0 && i < 7) {
      v |= static_cast<std::uint64_t>(b & 0x7FU) << (7 * i);
      continue;
    }
    if ((b & 0x80U) != 0) {  // eighth byte still continued: its 7 bits are value, positive
      v |= static_cast<std::uint64_t>(b & 0x7FU) << (7 * i);
      return static_cast<std::int64_t>(v);
    }
    v |= static_cast<std::uint64_t>(b & 0x3FU) << (7 * i);
    const auto magnitude = static_cast<std::int64_t>(v);
    return (b & 0x40U) != 0 ? -magnitude : magnitude;
  }
  return static_cast<std::int64_t>(v);
}

DwgResult<HandleRef> BitReader::read_handle() noexcept {
  if (bits_available(8)) {
    const std::uint8_t head = unchecked_byte();
    const unsigned n = head & 0x0FU;
    if (bits_available(8ULL * n + (n == 0 ? 0 : 0))) {
      std::uint64_t value = 0;
      for (unsigned i = 0; i < n; ++i) value = (value << 8) | unchecked_byte();
      return HandleRef{static_cast<std::uint8_t>(head >> 4), value};
    }
    // Not all of the value is there: step back and let the checked path report where it ends.
    seek_bit(position() - 8);
  }
  KIT_TRY_ASSIGN(auto code, take(4));
  KIT_TRY_ASSIGN(auto n, take(4));
  std::uint64_t value = 0;
  for (std::uint64_t i = 0; i < n; ++i) {
    KIT_TRY_ASSIGN(auto b, read_rc());
    value = (value << 8) | b;
  }
  return HandleRef{static_cast<std::uint8_t>(code), value};
}

std::string latin1_to_utf8(std::span<const std::uint8_t> bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::uint8_t b : bytes) kit::utf8::append(out, static_cast<char32_t>(b));
  return out;
}

std::string utf16_to_utf8(std::span<const std::uint16_t> units) {
  std::string out;
  out.reserve(units.size());
  for (std::size_t i = 0; i < units.size(); ++i) {
    const std::uint16_t u = units[i];
    if (u >= 0xD800 && u <= 0xDBFF) {
      if (i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) {
        const char32_t cp = 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00);
        kit::utf8::append(out, cp);
        ++i;
      } else {
        kit::utf8::append(out, U'\uFFFD');
      }
    } else if (u >= 0xDC00 && u <= 0xDFFF) {
      kit::utf8::append(out, U'\uFFFD');
    } else {
      kit::utf8::append(out, static_cast<char32_t>(u));
    }
  }
  return out;
}

DwgResult<std::string> BitReader::read_tv() {
  KIT_TRY_ASSIGN(auto raw, read_bs());
  const auto n = static_cast<std::int16_t>(raw);
  if (n <= 0) return std::string();
  const std::uint64_t remaining = bits_left() / 8;
  if (remaining == 0) return std::string();
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(n), remaining));
  std::vector<std::uint8_t> bytes;
  bytes.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    KIT_TRY_ASSIGN(auto b, read_rc());
    bytes.push_back(b);
  }
  if (!bytes.empty() && bytes.back() == 0) bytes.pop_back();
  return latin1_to_utf8(bytes);
}

DwgResult<std::string> BitReader::read_tu() {
  if (strings_ && string_index_ < strings_->size()) return (*strings_)[string_index_++];
  KIT_TRY_ASSIGN(auto raw, read_bs());
  const auto n = static_cast<std::int16_t>(raw);
  if (n <= 0) return std::string();
  const std::uint64_t remaining = bits_left() / 16;
  if (remaining == 0) return std::string();
  const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(n), remaining));
  std::vector<std::uint16_t> units;
  units.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    KIT_TRY_ASSIGN(auto u, read_rs());
    units.push_back(u);
  }
  std::string text = utf16_to_utf8(units);
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

DwgResult<std::string> BitReader::read_text(DwgVersion version) {
  if (version_index(version) >= version_index(DwgVersion::R2007)) return read_tu();
  return read_tv();
}

DwgResult<std::uint16_t> BitReader::read_object_type(DwgVersion version) noexcept {
  if (version_index(version) < version_index(DwgVersion::R2010)) return read_bs();
  KIT_TRY_ASSIGN(auto prefix, take(2));
  switch (prefix) {
    case 0: {
      KIT_TRY_ASSIGN(auto b, read_rc());
      return static_cast<std::uint16_t>(b);
    }
    case 1: {
      KIT_TRY_ASSIGN(auto b, read_rc());
      return static_cast<std::uint16_t>(b + 0x1F0);
    }
    default: return read_rs();
  }
}

DwgResult<std::uint16_t> BitReader::read_cmc(DwgVersion version) {
  KIT_TRY_ASSIGN(auto index, read_bs());
  if (version_index(version) < version_index(DwgVersion::R2004)) return index;
  KIT_TRY_ASSIGN(auto value, read_bl());
  KIT_TRY_ASSIGN(auto flags, read_rc());
  if ((flags & 1U) != 0) KIT_TRY(read_text(version));
  if ((flags & 2U) != 0) KIT_TRY(read_text(version));
  switch (value >> 24) {
    case 0xC1: return static_cast<std::uint16_t>(0);
    case 0xC3: return static_cast<std::uint16_t>(value & 0x3FFU);
    default: return static_cast<std::uint16_t>(256);
  }
}

DwgResult<void> BitReader::read_cmc_header(DwgVersion version) {
  KIT_TRY(read_bs());
  if (version_index(version) < version_index(DwgVersion::R2004)) return {};
  KIT_TRY(read_bl());
  KIT_TRY_ASSIGN(auto flags, read_rc());
  if (version == DwgVersion::R2004) {
    if ((flags & 1U) != 0) KIT_TRY(read_tv());
    if ((flags & 2U) != 0) KIT_TRY(read_tv());
  }
  return {};
}

DwgResult<CmcPlain> BitReader::read_cmc_plain(DwgVersion version) noexcept {
  CmcPlain c;
  KIT_TRY_ASSIGN(c.index, read_bs());
  if (version_index(version) >= version_index(DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(c.rgb, read_bl());
    KIT_TRY_ASSIGN(c.flags, read_rc());
  }
  return c;
}

void BitReader::set_string_stream(std::vector<std::string> strings) {
  strings_ = std::move(strings);
  string_index_ = 0;
}

}  // namespace brenk::reader
