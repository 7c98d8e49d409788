#pragma once
// Legacy code pages of drawing text (DXF $DWGCODEPAGE, DWG and DGN code page fields) to and
// from UTF-8, with ICU converters underneath. Safe to call from any thread: each thread keeps
// its own converters.
//
// Every supported page is ASCII-compatible: bytes 0x00..0x7F of a single-byte page always mean
// U+0000..U+007F (Windows' own tables; ICU's IBM tables would swap 0x1A, 0x1C and 0x7F).

#include <kit/result.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kit::codepage {

// Named by the Windows code-page number; the ISO 8859 pages use Windows' 28591.. numbers
// (28600, 28601 and 28604 stand for parts 10, 11 and 14, which Windows does not number).
enum class CodePage : std::uint16_t {
  Dos437 = 437, Dos720 = 720, Dos737 = 737, Dos775 = 775, Dos850 = 850, Dos852 = 852,
  Dos855 = 855, Dos857 = 857, Dos858 = 858, Dos860 = 860, Dos861 = 861, Dos862 = 862,
  Dos863 = 863, Dos864 = 864, Dos865 = 865, Dos866 = 866, Dos869 = 869,
  Ansi874 = 874, Ansi932 = 932, Ansi936 = 936, Ansi949 = 949, Ansi950 = 950,
  Ansi1250 = 1250, Ansi1251 = 1251, Ansi1252 = 1252, Ansi1253 = 1253, Ansi1254 = 1254,
  Ansi1255 = 1255, Ansi1256 = 1256, Ansi1257 = 1257, Ansi1258 = 1258,
  Macintosh = 10000,
  Iso8859_1 = 28591, Iso8859_2 = 28592, Iso8859_3 = 28593, Iso8859_4 = 28594, Iso8859_5 = 28595,
  Iso8859_6 = 28596, Iso8859_7 = 28597, Iso8859_8 = 28598, Iso8859_9 = 28599, Iso8859_10 = 28600,
  Iso8859_11 = 28601, Iso8859_13 = 28603, Iso8859_14 = 28604, Iso8859_15 = 28605,
  Utf8 = 65001,
};

// Every page above, in declaration order (for tables and tests).
[[nodiscard]] std::span<const CodePage> all();

// The DXF name: "ANSI_1252", "DOS437", "ISO8859-1", "MACINTOSH", "UTF-8".
[[nodiscard]] std::string_view name(CodePage page) noexcept;

// DXF names ignoring ASCII case, including the older "DOS932", "BIG5", "GB2312", "KSC5601",
// plus "CP1252", "WINDOWS-1252", "UTF8" and a bare Windows number ("1252"). No trimming.
// Unknown names (among them "ANSI_1361", Johab, which ICU does not carry) give nullopt;
// callers fall back to Ansi1252.
[[nodiscard]] std::optional<CodePage> from_name(std::string_view text) noexcept;
[[nodiscard]] std::optional<CodePage> from_number(std::uint32_t windows_number) noexcept;

// Bytes in `page` to UTF-8. Never fails: a byte or sequence the page does not define becomes
// U+FFFD. For Utf8 the bytes are kept when valid, ill-formed sequences become U+FFFD.
[[nodiscard]] std::string decode(std::span<const std::uint8_t> bytes, CodePage page);
[[nodiscard]] std::string decode(std::string_view bytes, CodePage page);

// What encode does with a character the page cannot represent.
enum class Unmappable : std::uint8_t {
  Fail,            // return EncodeError for the first one
  DxfEscape,       // "\U+" and at least four upper-case hex digits ("\U+4E2D"), which DXF readers decode
  NumericCharRef,  // "&#", the decimal scalar value, ";" ("&#20013;")
  Question,        // '?'
};

struct EncodeError {
  enum class Kind : std::uint8_t { Unmappable, InvalidUtf8 };
  Kind kind = Kind::Unmappable;
  std::size_t offset = 0;        // byte offset in the UTF-8 input
  char32_t code_point = 0;       // the character (Unmappable only)
  CodePage page = CodePage::Ansi1252;

  // "U+4E2D at offset 3 cannot be written in ANSI_1252" / "invalid UTF-8 at offset 3"
  [[nodiscard]] std::string to_string() const;
  bool operator==(const EncodeError&) const = default;
};

// UTF-8 to bytes in `page`. Ill-formed UTF-8 input is an InvalidUtf8 error under Fail and is
// otherwise handled like an unmappable U+FFFD.
[[nodiscard]] Result<std::vector<std::uint8_t>, EncodeError> encode(std::string_view utf8, CodePage page,
                                                                   Unmappable unmappable = Unmappable::Fail);

}  // namespace kit::codepage
