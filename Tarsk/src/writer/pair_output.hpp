#pragma once
// Group-code/value pairs into a memory buffer, as ASCII DXF lines or as binary DXF records. The
// buffer either holds the whole output or, with a spill target, hands its bytes on whenever a
// record ends past 64 KiB; a pair itself never fails to be written (the target keeps any error).
#include <tarsk/sections/header.hpp>
#include <tarsk/types/point.hpp>

#include <kit/text/codepage.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tarsk::writer {

enum class DxfFormat : std::uint8_t { Ascii = 0, Binary = 1 };

// The value type a group code carries in binary DXF.
enum class BinaryValue : std::uint8_t { Text, Real, Int16, Int32, Int64, Bool, Bytes };
[[nodiscard]] BinaryValue binary_value_of(std::int32_t code) noexcept;

// The sentinel that opens every binary DXF file (22 bytes).
inline constexpr std::string_view kBinarySentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

// Number text of every ASCII real: non-finite -> 0; zero -> "0.0"; |x| >= 1e15 -> exponent form
// with `exponent_digits` digits ("1.000000000000000E+15"); whole values -> one decimal ("420.0");
// otherwise 16 correctly rounded decimals with trailing zeros trimmed ("0.1", "2.6749999999999998"),
// more (up to 20) when 16 do not read back as the same value, and the shortest exact exponent
// form for values tinier still ("1.0E-25"). Every finite value reads back unchanged.
[[nodiscard]] std::string format_real(double value, int exponent_digits = 16);
// The text without CR and LF characters.
[[nodiscard]] std::string escape_line_breaks(std::string_view text);
// Upper-case hexadecimal, no leading zeros ("1F"; 0 gives "0").
[[nodiscard]] std::string display_handle(Handle handle);
// Two upper-case hexadecimal digits per byte.
[[nodiscard]] std::string hex_bytes(std::string_view bytes);
// "ANSI_1250".."ANSI_1258", "ANSI_874", "ANSI_932", "ANSI_936", "ANSI_949", "ANSI_950" (trimmed,
// ASCII case ignored) to that page; anything else ANSI_1252.
[[nodiscard]] kit::codepage::CodePage encoding_for_code_page(std::string_view name);

class PairOutput {
 public:
  // `encoding`: the code page for non-ASCII text (versions before R2007), none for UTF-8.
  PairOutput(DxfFormat format, DxfVersion version, std::optional<kit::codepage::CodePage> encoding);

  void string(std::int32_t code, std::string_view text);
  void integer(std::int32_t code, std::int64_t value);
  void real(std::int32_t code, double value);
  void handle(std::int32_t code, Handle value);
  // Nothing for handle 0.
  void handle_nonzero(std::int32_t code, Handle value);
  // x, y, z under code, code + 10, code + 20.
  void point(std::int32_t code, const Point3D& p);
  void point2(std::int32_t code, double x, double y);
  // A pair kept as text (raw pairs, unknown header variables): written as is in ASCII, converted
  // to the code's binary type in binary output (a number that does not parse becomes 0).
  void raw(std::int32_t code, std::string_view text);

  [[nodiscard]] DxfFormat format() const { return format_; }
  [[nodiscard]] DxfVersion version() const { return version_; }
  [[nodiscard]] std::string& bytes() { return out_; }
  [[nodiscard]] std::string take() { return std::move(out_); }
  // Where pending bytes go once a record ends past the pending capacity; none keeps them all.
  void set_spill(std::function<void(std::string_view)> spill) { spill_ = std::move(spill); }
  // Called at record boundaries: hands the pending bytes on when they fill the capacity.
  void spill_if_full() {
    if (spill_ && out_.size() >= kPendingCapacity) spill_all();
  }
  void spill_all() {
    if (!spill_) return;
    if (!out_.empty()) spill_(out_);
    out_.clear();
  }
  static constexpr std::size_t kPendingCapacity = 65536;
  // Characters written as \U+XXXX because the code page lacks them.
  [[nodiscard]] std::uint64_t escaped() const { return escaped_; }

 private:
  void code_line(std::int32_t code);
  void text_line(std::string_view text);
  void binary_code(std::int32_t code);
  void binary_text(std::string_view text);
  void binary_le(std::uint64_t value, int size);
  void binary_chunk(std::string_view hex_text);
  // The text in the output code page (UTF-8 when there is none); unmappable characters escaped.
  void append_encoded(std::string_view text);

  DxfFormat format_;
  DxfVersion version_;
  std::optional<kit::codepage::CodePage> encoding_;
  std::string out_;
  std::function<void(std::string_view)> spill_;
  std::uint64_t escaped_ = 0;
};

}  // namespace tarsk::writer
