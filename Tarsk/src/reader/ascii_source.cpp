#include <tarsk/reader/ascii_source.hpp>

#include <tarsk/reader/unicode_escape.hpp>

#include <kit/text/utf8.hpp>

#include <cstring>

namespace tarsk {

std::optional<std::int32_t> parse_group_code(std::string_view t) {
  std::size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    negative = t[i] == '-';
    ++i;
  }
  if (i == t.size()) return std::nullopt;
  std::int64_t magnitude = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    magnitude = magnitude * 10 + (t[i] - '0');
    if (magnitude > 2147483648LL) return std::nullopt;
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value > 2147483647LL) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::string_view> AsciiPairDecoder::read_text_line() {
  if (pos_ >= content_.size()) return std::nullopt;
  const char* begin = content_.data() + pos_;
  const std::size_t left = content_.size() - pos_;
  const void* lf = std::memchr(begin, '\n', left);
  const std::size_t length = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - begin) : left;
  pos_ += lf ? length + 1 : length;
  std::string_view raw(begin, length);
  // One pass looks for bytes beyond ASCII and for the backslash an escape starts with.
  bool backslash = false;
  for (unsigned char c : raw) {
    if (c >= 0x80) {
      line_may_hold_escape_ = true;
      if (kit::utf8::is_valid(raw)) return raw;
      scratch_ = kit::utf8::decode_or_latin1(raw);
      return std::string_view(scratch_);
    }
    backslash |= c == '\\';
  }
  line_may_hold_escape_ = backslash;
  return raw;
}

DxfResult<std::optional<DxfPair>> AsciiPairDecoder::read_pair() {
  auto code_line = read_text_line();
  if (!code_line) return std::optional<DxfPair>();
  const std::uint64_t n = ++line_;
  const std::string_view trimmed = trim_ws(*code_line);
  const auto code = parse_group_code(trimmed);
  if (!code) return kit::Err(DxfError::parse(n, "Invalid group code: '" + std::string(trimmed) + "'"));
  auto value_line = read_text_line();
  if (!value_line) return kit::Err(DxfError::parse(n, "Unexpected EOF after group code"));
  ++line_;
  // Only the line end goes: blanks at the end of a value are data (an MTEXT chunk that ends
  // between two words).
  std::string_view value = *value_line;
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) value.remove_suffix(1);
  DxfPair pair{n, std::string(value), *code};
  if (line_may_hold_escape_ && may_hold_unicode_escape(pair.value)) decode_unicode_escapes(pair.value);
  return std::optional<DxfPair>(std::move(pair));
}

}  // namespace tarsk
