#include <kit/text/utf8.hpp>

#include <kit/assert.hpp>

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/uchar.h>

#include <fmt/format.h>

namespace kit::utf8 {
namespace {

constexpr bool is_continuation(std::uint8_t b) noexcept { return (b & 0xC0) == 0x80; }

// Strict decoding (no overlongs, surrogates or values above U+10FFFF). An error's length is the
// maximal subpart: the lead byte plus the continuation bytes that were still acceptable.
Result<CodePoint, Utf8Error> decode_at(std::string_view text, std::size_t offset) noexcept {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t b0 = byte(offset);
  if (b0 < 0x80) return CodePoint{b0, 1};
  std::size_t need = 0;
  std::uint8_t lo = 0x80;
  std::uint8_t hi = 0xBF;
  char32_t value = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    need = 1;
    value = b0 & 0x1F;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    need = 2;
    value = b0 & 0x0F;
    if (b0 == 0xE0) lo = 0xA0;
    if (b0 == 0xED) hi = 0x9F;  // no surrogates
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    need = 3;
    value = b0 & 0x07;
    if (b0 == 0xF0) lo = 0x90;
    if (b0 == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
  } else {
    return Err(Utf8Error{offset, 1});
  }
  std::size_t taken = 1;
  for (std::size_t k = 0; k < need; ++k) {
    const std::size_t i = offset + taken;
    if (i >= text.size()) return Err(Utf8Error{offset, taken});
    const std::uint8_t b = byte(i);
    const std::uint8_t low = k == 0 ? lo : std::uint8_t{0x80};
    const std::uint8_t high = k == 0 ? hi : std::uint8_t{0xBF};
    if (b < low || b > high) return Err(Utf8Error{offset, taken});
    value = (value << 6) | (b & 0x3F);
    ++taken;
  }
  return CodePoint{value, taken};
}

bool is_white_space(char32_t c) noexcept {
  return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_WHITE_SPACE) != 0;
}

enum class CaseTarget : std::uint8_t { Upper, Lower };

std::string map_case(std::string_view text, CaseTarget target) {
  // ICU wants well-formed input; substitute first so that bad bytes cannot confuse it.
  std::string clean = sanitize(text);
  std::string out;
  out.reserve(clean.size());
  icu::StringByteSink<std::string> sink(&out);
  UErrorCode status = U_ZERO_ERROR;
  const icu::StringPiece piece(clean.data(), static_cast<std::int32_t>(clean.size()));
  switch (target) {
    case CaseTarget::Upper:
      icu::CaseMap::utf8ToUpper("", 0, piece, sink, nullptr, status);
      break;
    case CaseTarget::Lower:
      icu::CaseMap::utf8ToLower("", 0, piece, sink, nullptr, status);
      break;
  }
  // Failure here means ICU itself is broken (no data); keep the text rather than lose it.
  if (U_FAILURE(status)) return clean;
  return out;
}

}  // namespace

std::string Utf8Error::to_string() const {
  return fmt::format("invalid UTF-8 at offset {} ({} byte{})", offset, length, length == 1 ? "" : "s");
}

bool is_valid(std::string_view text) noexcept { return validate(text).has_value(); }

bool is_valid(std::span<const std::uint8_t> bytes) noexcept {
  return is_valid(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

Result<void, Utf8Error> validate(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    // ASCII runs are the common case.
    if (static_cast<std::uint8_t>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    auto cp = decode_at(text, i);
    if (!cp) return Err(cp.error());
    i += cp->length;
  }
  return {};
}

Result<CodePoint, Utf8Error> next_code_point(std::string_view text, std::size_t offset) noexcept {
  KIT_ASSERT(offset < text.size());
  return decode_at(text, offset);
}

std::string decode_or_latin1(std::span<const std::uint8_t> bytes) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (is_valid(text)) return std::string(text);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 2);
  for (std::uint8_t b : bytes) append(out, b);
  return out;
}

std::string decode_or_latin1(std::string_view bytes) {
  return decode_or_latin1(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::string to_upper(std::string_view text) { return map_case(text, CaseTarget::Upper); }
std::string to_lower(std::string_view text) { return map_case(text, CaseTarget::Lower); }

std::string_view trim_start(std::string_view text) noexcept {
  std::size_t i = 0;
  while (i < text.size()) {
    auto cp = decode_at(text, i);
    if (!cp || !is_white_space(cp->value)) break;
    i += cp->length;
  }
  return text.substr(i);
}

std::string_view trim_end(std::string_view text) noexcept {
  std::size_t end = text.size();
  while (end > 0) {
    // Step back to the lead byte of the last sequence (at most 3 continuation bytes).
    std::size_t start = end - 1;
    while (start > 0 && end - start < 4 && is_continuation(static_cast<std::uint8_t>(text[start]))) --start;
    auto cp = decode_at(text.substr(0, end), start);
    if (!cp || start + cp->length != end || !is_white_space(cp->value)) break;
    end = start;
  }
  return text.substr(0, end);
}

std::string_view trim(std::string_view text) noexcept { return trim_end(trim_start(text)); }

std::size_t code_point_count(std::string_view text) noexcept {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    auto cp = decode_at(text, i);
    i += cp ? cp->length : cp.error().length;
    ++count;
  }
  return count;
}

std::u32string decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    auto cp = decode_at(text, i);
    if (cp) {
      out.push_back(cp->value);
      i += cp->length;
    } else {
      out.push_back(kReplacement);
      i += cp.error().length;
    }
  }
  return out;
}

void append(std::string& out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::string encode(std::u32string_view code_points) {
  std::string out;
  out.reserve(code_points.size());
  for (char32_t c : code_points) append(out, c);
  return out;
}

std::string sanitize(std::string_view text) {
  if (is_valid(text)) return std::string(text);
  return encode(decode(text));
}

}  // namespace kit::utf8
