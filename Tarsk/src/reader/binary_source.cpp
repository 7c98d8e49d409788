#include <tarsk/reader/binary_source.hpp>

#include <tarsk/reader/unicode_escape.hpp>

#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tarsk {

namespace {

bool in(std::int32_t code, std::int32_t lo, std::int32_t hi) { return code >= lo && code <= hi; }

}  // namespace

bool is_binary_dxf(std::span<const std::uint8_t> bytes) noexcept {
  return bytes.size() >= kBinaryDxfSentinel.size() &&
         std::equal(kBinaryDxfSentinel.begin(), kBinaryDxfSentinel.end(), bytes.begin());
}

BinaryValueKind binary_value_kind(std::int32_t code) noexcept {
  if (in(code, 10, 59) || in(code, 110, 149) || in(code, 210, 239) || in(code, 460, 469) || in(code, 1010, 1059)) {
    return BinaryValueKind::Double;
  }
  if (in(code, 60, 79) || in(code, 170, 179) || in(code, 270, 289) || in(code, 370, 389) || in(code, 400, 409) ||
      in(code, 1060, 1070)) {
    return BinaryValueKind::Int16;
  }
  if (in(code, 90, 99) || in(code, 420, 429) || in(code, 440, 459) || code == 1071) return BinaryValueKind::Int32;
  if (in(code, 160, 169)) return BinaryValueKind::Int64;
  if (in(code, 290, 299)) return BinaryValueKind::Flag;
  if (in(code, 310, 319) || code == 1004) return BinaryValueKind::Chunk;
  return BinaryValueKind::String;
}

std::string binary_double_text(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  // Fixed notation of the largest doubles needs about 310 digits.
  std::array<char, 400> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed);
  return std::string(buf.data(), res.ptr);
}

BinaryPairDecoder::BinaryPairDecoder(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
  if (is_binary_dxf(bytes_)) bytes_ = bytes_.subspan(kBinaryDxfSentinel.size());
}

std::optional<std::int32_t> BinaryPairDecoder::read_code() {
  const std::size_t left = bytes_.size() - pos_;
  if (two_byte_codes_) {
    if (left < 2) {
      offset_ += left;
      pos_ = bytes_.size();
      return std::nullopt;
    }
    const auto v = static_cast<std::int16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
    pos_ += 2;
    offset_ += 2;
    return v;
  }
  if (left < 1) return std::nullopt;
  const std::uint8_t b = bytes_[pos_++];
  offset_ += 1;
  if (b != 255) return b;
  if (bytes_.size() - pos_ < 2) {
    offset_ += bytes_.size() - pos_;
    pos_ = bytes_.size();
    return std::nullopt;
  }
  const auto v = static_cast<std::int16_t>(bytes_[pos_] | (bytes_[pos_ + 1] << 8));
  pos_ += 2;
  offset_ += 2;
  return v;
}

DxfError BinaryPairDecoder::truncated(std::int32_t code) const {
  return DxfError::Io{fmt::format("unexpected end of file in the value of group code {} at byte {}", code, offset_)};
}

DxfResult<std::string> BinaryPairDecoder::read_value(std::int32_t code) {
  const std::size_t left = bytes_.size() - pos_;
  auto fixed = [&](std::size_t width) -> const std::uint8_t* {
    if (left < width) return nullptr;
    const std::uint8_t* p = bytes_.data() + pos_;
    pos_ += width;
    offset_ += width;
    return p;
  };
  auto little = [](const std::uint8_t* p, std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = 0; i < width; ++i) v |= static_cast<std::uint64_t>(p[i]) << (8 * i);
    return v;
  };
  switch (binary_value_kind(code)) {
    case BinaryValueKind::Double: {
      const std::uint8_t* p = fixed(8);
      if (p == nullptr) return kit::Err(truncated(code));
      return binary_double_text(std::bit_cast<double>(little(p, 8)));
    }
    case BinaryValueKind::Int16: {
      const std::uint8_t* p = fixed(2);
      if (p == nullptr) return kit::Err(truncated(code));
      return std::to_string(static_cast<std::int16_t>(little(p, 2)));
    }
    case BinaryValueKind::Int32: {
      const std::uint8_t* p = fixed(4);
      if (p == nullptr) return kit::Err(truncated(code));
      return std::to_string(static_cast<std::int32_t>(little(p, 4)));
    }
    case BinaryValueKind::Int64: {
      const std::uint8_t* p = fixed(8);
      if (p == nullptr) return kit::Err(truncated(code));
      return std::to_string(static_cast<std::int64_t>(little(p, 8)));
    }
    case BinaryValueKind::Flag: {
      const std::uint8_t* p = fixed(1);
      if (p == nullptr) return kit::Err(truncated(code));
      return std::string(*p != 0 ? "1" : "0");
    }
    case BinaryValueKind::Chunk: {
      const std::uint8_t* len = fixed(1);
      if (len == nullptr) return kit::Err(truncated(code));
      const std::size_t n = *len;
      if (bytes_.size() - pos_ < n) {
        offset_ += bytes_.size() - pos_;
        pos_ = bytes_.size();
        return kit::Err(truncated(code));
      }
      static constexpr char kHex[] = "0123456789ABCDEF";
      std::string text;
      text.reserve(n * 2);
      for (std::size_t i = 0; i < n; ++i) {
        const std::uint8_t b = bytes_[pos_ + i];
        text += kHex[b >> 4];
        text += kHex[b & 0xF];
      }
      pos_ += n;
      offset_ += n;
      return text;
    }
    case BinaryValueKind::String: {
      const std::size_t window = std::min(left, kMaxBinaryStringBytes + 1);
      const void* nul = std::memchr(bytes_.data() + pos_, 0, window);
      if (nul == nullptr) {
        if (left > kMaxBinaryStringBytes) {
          pos_ += kMaxBinaryStringBytes;
          offset_ += kMaxBinaryStringBytes;
          return kit::Err(DxfError::InvalidFormat{"unterminated binary DXF string longer than 1 MiB"});
        }
        offset_ += left;
        pos_ = bytes_.size();
        return kit::Err(truncated(code));
      }
      const auto length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(nul) - (bytes_.data() + pos_));
      const std::span<const std::uint8_t> raw = bytes_.subspan(pos_, length);
      pos_ += length + 1;
      offset_ += length + 1;
      std::string text = kit::utf8::decode_or_latin1(raw);
      if (may_hold_unicode_escape(text)) decode_unicode_escapes(text);
      return text;
    }
  }
  return std::string();
}

DxfResult<std::optional<DxfPair>> BinaryPairDecoder::read_pair() {
  if (!form_known_) {
    form_known_ = true;
    if (bytes_.size() - pos_ < 2) return std::optional<DxfPair>();
    two_byte_codes_ = bytes_[pos_] == 0 && bytes_[pos_ + 1] == 0;
  }
  const auto code = read_code();
  if (!code) return std::optional<DxfPair>();
  KIT_TRY_ASSIGN(std::string value, read_value(*code));
  return std::optional<DxfPair>(DxfPair{offset_, std::move(value), *code});
}

}  // namespace tarsk
