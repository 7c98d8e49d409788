#pragma once
// Bounds-checked reading of binary data. A ByteReader borrows a span (the caller keeps the bytes
// alive) and never reads outside it: every read checks the bytes left first, and a failed read
// leaves the position where it was. Fixed-width numbers are little-endian unless the name says
// _be; f32/f64 are bit copies of IEEE-754 patterns.

#include <kit/result.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace kit {

struct ByteReadError {
  enum class Kind : std::uint8_t {
    UnexpectedEnd,   // a read wanted more bytes than are left
    SeekOutOfRange,  // seek or skip to a position past the end
    Unterminated,    // read_cstring found no NUL before the end
  };
  Kind kind = Kind::UnexpectedEnd;
  std::size_t offset = 0;     // position where the read started
  std::size_t wanted = 0;     // bytes needed (UnexpectedEnd), or the target position (SeekOutOfRange)
  std::size_t available = 0;  // bytes left at offset (the total size for SeekOutOfRange)
  std::string_view what;      // what was being read: "u32", "f64", "bytes", "string", ...

  // "unexpected end of data at offset 12: needed 4 bytes for u32, 2 left"
  // "seek to offset 40 past the end of data (32 bytes)"
  // "unterminated string at offset 5: no NUL in the 3 bytes left"
  [[nodiscard]] std::string to_string() const;
  bool operator==(const ByteReadError&) const = default;
};

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> data) noexcept : data_(data) {}

  [[nodiscard]] std::size_t position() const noexcept { return pos_; }
  [[nodiscard]] std::size_t size() const noexcept { return data_.size(); }
  [[nodiscard]] std::size_t remaining() const noexcept { return data_.size() - pos_; }
  [[nodiscard]] bool at_end() const noexcept { return pos_ == data_.size(); }
  [[nodiscard]] std::span<const std::uint8_t> data() const noexcept { return data_; }
  // The unread bytes.
  [[nodiscard]] std::span<const std::uint8_t> rest() const noexcept { return data_.subspan(pos_); }

  // Moves to an absolute position; the end itself is allowed.
  [[nodiscard]] Result<void, ByteReadError> seek(std::size_t position) noexcept;
  [[nodiscard]] Result<void, ByteReadError> skip(std::size_t count) noexcept;

  [[nodiscard]] Result<std::uint8_t, ByteReadError> read_u8() noexcept;
  [[nodiscard]] Result<std::uint16_t, ByteReadError> read_u16() noexcept;
  [[nodiscard]] Result<std::uint32_t, ByteReadError> read_u32() noexcept;
  [[nodiscard]] Result<std::uint64_t, ByteReadError> read_u64() noexcept;
  [[nodiscard]] Result<std::int8_t, ByteReadError> read_i8() noexcept;
  [[nodiscard]] Result<std::int16_t, ByteReadError> read_i16() noexcept;
  [[nodiscard]] Result<std::int32_t, ByteReadError> read_i32() noexcept;
  [[nodiscard]] Result<std::int64_t, ByteReadError> read_i64() noexcept;
  [[nodiscard]] Result<float, ByteReadError> read_f32() noexcept;
  [[nodiscard]] Result<double, ByteReadError> read_f64() noexcept;

  [[nodiscard]] Result<std::uint16_t, ByteReadError> read_u16_be() noexcept;
  [[nodiscard]] Result<std::uint32_t, ByteReadError> read_u32_be() noexcept;
  [[nodiscard]] Result<std::uint64_t, ByteReadError> read_u64_be() noexcept;
  [[nodiscard]] Result<std::int16_t, ByteReadError> read_i16_be() noexcept;
  [[nodiscard]] Result<std::int32_t, ByteReadError> read_i32_be() noexcept;
  [[nodiscard]] Result<std::int64_t, ByteReadError> read_i64_be() noexcept;
  [[nodiscard]] Result<float, ByteReadError> read_f32_be() noexcept;
  [[nodiscard]] Result<double, ByteReadError> read_f64_be() noexcept;

  // The next `count` bytes, borrowed from the underlying span. Any count is safe: a count larger
  // than what is left (up to SIZE_MAX) is an error, never an overflow.
  [[nodiscard]] Result<std::span<const std::uint8_t>, ByteReadError> read_bytes(std::size_t count) noexcept;
  // Bytes up to a NUL, which is consumed but not returned. The text is not checked for UTF-8.
  [[nodiscard]] Result<std::string_view, ByteReadError> read_cstring() noexcept;

 private:
  enum class Order : std::uint8_t { Little, Big };
  template <class T>
  [[nodiscard]] Result<T, ByteReadError> read_int(std::string_view what, Order order) noexcept;

  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
};

}  // namespace kit
