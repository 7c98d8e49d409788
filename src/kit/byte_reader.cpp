#include <kit/byte_reader.hpp>

#include <fmt/format.h>

#include <bit>
#include <type_traits>

namespace kit {

std::string ByteReadError::to_string() const {
  switch (kind) {
    case Kind::UnexpectedEnd:
      return fmt::format("unexpected end of data at offset {}: needed {} byte{} for {}, {} left", offset, wanted,
                         wanted == 1 ? "" : "s", what, available);
    case Kind::SeekOutOfRange:
      return fmt::format("seek to offset {} past the end of data ({} bytes)", wanted, available);
    case Kind::Unterminated:
      return fmt::format("unterminated {} at offset {}: no NUL in the {} bytes left", what, offset, available);
  }
  return {};
}

Result<void, ByteReadError> ByteReader::seek(std::size_t position) noexcept {
  if (position > data_.size()) {
    return Err(ByteReadError{ByteReadError::Kind::SeekOutOfRange, pos_, position, data_.size(), "seek"});
  }
  pos_ = position;
  return {};
}

Result<void, ByteReadError> ByteReader::skip(std::size_t count) noexcept {
  // Compared with what is left, so pos_ + count is never formed when it could overflow.
  if (count > remaining()) {
    return Err(ByteReadError{ByteReadError::Kind::UnexpectedEnd, pos_, count, remaining(), "skip"});
  }
  pos_ += count;
  return {};
}

template <class T>
Result<T, ByteReadError> ByteReader::read_int(std::string_view what, Order order) noexcept {
  using U = std::make_unsigned_t<T>;
  constexpr std::size_t n = sizeof(T);
  if (n > remaining()) return Err(ByteReadError{ByteReadError::Kind::UnexpectedEnd, pos_, n, remaining(), what});
  U value = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t shift = order == Order::Little ? 8 * i : 8 * (n - 1 - i);
    value = static_cast<U>(value | (static_cast<U>(data_[pos_ + i]) << shift));
  }
  pos_ += n;
  return static_cast<T>(value);
}

Result<std::uint8_t, ByteReadError> ByteReader::read_u8() noexcept { return read_int<std::uint8_t>("u8", Order::Little); }
Result<std::uint16_t, ByteReadError> ByteReader::read_u16() noexcept { return read_int<std::uint16_t>("u16", Order::Little); }
Result<std::uint32_t, ByteReadError> ByteReader::read_u32() noexcept { return read_int<std::uint32_t>("u32", Order::Little); }
Result<std::uint64_t, ByteReadError> ByteReader::read_u64() noexcept { return read_int<std::uint64_t>("u64", Order::Little); }
Result<std::int8_t, ByteReadError> ByteReader::read_i8() noexcept { return read_int<std::int8_t>("i8", Order::Little); }
Result<std::int16_t, ByteReadError> ByteReader::read_i16() noexcept { return read_int<std::int16_t>("i16", Order::Little); }
Result<std::int32_t, ByteReadError> ByteReader::read_i32() noexcept { return read_int<std::int32_t>("i32", Order::Little); }
Result<std::int64_t, ByteReadError> ByteReader::read_i64() noexcept { return read_int<std::int64_t>("i64", Order::Little); }

Result<float, ByteReadError> ByteReader::read_f32() noexcept {
  return read_int<std::uint32_t>("f32", Order::Little).map([](std::uint32_t b) { return std::bit_cast<float>(b); });
}
Result<double, ByteReadError> ByteReader::read_f64() noexcept {
  return read_int<std::uint64_t>("f64", Order::Little).map([](std::uint64_t b) { return std::bit_cast<double>(b); });
}

Result<std::uint16_t, ByteReadError> ByteReader::read_u16_be() noexcept { return read_int<std::uint16_t>("u16", Order::Big); }
Result<std::uint32_t, ByteReadError> ByteReader::read_u32_be() noexcept { return read_int<std::uint32_t>("u32", Order::Big); }
Result<std::uint64_t, ByteReadError> ByteReader::read_u64_be() noexcept { return read_int<std::uint64_t>("u64", Order::Big); }
Result<std::int16_t, ByteReadError> ByteReader::read_i16_be() noexcept { return read_int<std::int16_t>("i16", Order::Big); }
Result<std::int32_t, ByteReadError> ByteReader::read_i32_be() noexcept { return read_int<std::int32_t>("i32", Order::Big); }
Result<std::int64_t, ByteReadError> ByteReader::read_i64_be() noexcept { return read_int<std::int64_t>("i64", Order::Big); }

Result<float, ByteReadError> ByteReader::read_f32_be() noexcept {
  return read_int<std::uint32_t>("f32", Order::Big).map([](std::uint32_t b) { return std::bit_cast<float>(b); });
}
Result<double, ByteReadError> ByteReader::read_f64_be() noexcept {
  return read_int<std::uint64_t>("f64", Order::Big).map([](std::uint64_t b) { return std::bit_cast<double>(b); });
}

Result<std::span<const std::uint8_t>, ByteReadError> ByteReader::read_bytes(std::size_t count) noexcept {
  if (count > remaining()) {
    return Err(ByteReadError{ByteReadError::Kind::UnexpectedEnd, pos_, count, remaining(), "bytes"});
  }
  auto out = data_.subspan(pos_, count);
  pos_ += count;
  return out;
}

Result<std::string_view, ByteReadError> ByteReader::read_cstring() noexcept {
  for (std::size_t i = pos_; i < data_.size(); ++i) {
    if (data_[i] == 0) {
      std::string_view text(reinterpret_cast<const char*>(data_.data() + pos_), i - pos_);
      pos_ = i + 1;
      return text;
    }
  }
  return Err(ByteReadError{ByteReadError::Kind::Unterminated, pos_, remaining() + 1, remaining(), "string"});
}

}  // namespace kit
