#include <pilkor/reader/sat_lexer.hpp>

#include <kit/text/utf8.hpp>

#include <cctype>
#include <charconv>

namespace pilkor::reader {
namespace {

bool is_sat_space(std::uint8_t b) { return b == 0x20 || b == 0x09 || b == 0x0A || b == 0x0C || b == 0x0D; }

bool iequals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

AcisError syntax(std::uint64_t offset, std::string message) { return AcisError::syntax(offset, std::move(message)); }

}  // namespace

std::optional<double> parse_sat_real_strict(std::string_view token) {
  std::string_view body = token;
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (iequals(body, "inf") || iequals(body, "infinity")) {
    return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
  }
  if (iequals(body, "nan")) return std::numeric_limits<double>::quiet_NaN();
  // Grammar check first: from_chars also takes forms the format does not have.
  std::size_t i = 0;
  std::size_t digits = 0;
  while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
  if (i < body.size() && body[i] == '.') {
    ++i;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
    ++i;
    if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
    std::size_t exp_digits = 0;
    while (i < body.size() && body[i] >= '0' && body[i] <= '9') ++i, ++exp_digits;
    if (exp_digits == 0) return std::nullopt;
  }
  if (i != body.size()) return std::nullopt;
  double value = 0.0;
  const auto res = std::from_chars(body.data(), body.data() + body.size(), value, std::chars_format::general);
  if (res.ptr != body.data() + body.size()) return std::nullopt;
  // Out of range: from_chars reports it; overflow gives infinity, underflow zero (correct rounding).
  if (res.ec == std::errc::result_out_of_range) {
    bool exp_negative = false;
    const auto epos = body.find_first_of("eE");
    if (epos != std::string_view::npos && epos + 1 < body.size() && body[epos + 1] == '-') exp_negative = true;
    value = exp_negative ? 0.0 : std::numeric_limits<double>::infinity();
  } else if (res.ec != std::errc{}) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<std::int64_t> parse_sat_int(std::string_view token) {
  std::string_view body = token;
  bool negative = false;
  if (!body.empty() && (body.front() == '+' || body.front() == '-')) {
    negative = body.front() == '-';
    body.remove_prefix(1);
  }
  if (body.empty()) return std::nullopt;
  for (char c : body) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Parse the magnitude as unsigned so that the most negative value fits.
  std::uint64_t magnitude = 0;
  const auto res = std::from_chars(body.data(), body.data() + body.size(), magnitude);
  if (res.ec != std::errc{} || res.ptr != body.data() + body.size()) return std::nullopt;
  constexpr std::uint64_t kMaxPositive = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (magnitude > kMaxPositive + 1) return std::nullopt;
    return magnitude == kMaxPositive + 1 ? std::numeric_limits<std::int64_t>::min()
                                         : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > kMaxPositive) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

bool SatLexer::skip_whitespace_at_end() {
  while (pos_ < data_.size() && is_sat_space(data_[pos_])) ++pos_;
  return pos_ >= data_.size();
}

AcisResult<std::string_view> SatLexer::token(std::uint64_t& start) {
  start = pos_;
  while (pos_ < data_.size() && is_sat_space(data_[pos_])) ++pos_;
  if (pos_ >= data_.size()) return tl::make_unexpected(syntax(data_.size(), "beklenmedik dosya sonu"));
  const std::uint64_t begin = pos_;
  while (pos_ < data_.size() && !is_sat_space(data_[pos_])) ++pos_;
  return std::string_view(reinterpret_cast<const char*>(data_.data() + begin), pos_ - begin);
}

AcisResult<std::string_view> SatLexer::utf8_token(std::uint64_t& start) {
  KIT_TRY_ASSIGN(std::string_view tok, token(start));
  if (!kit::utf8::is_valid(tok)) return tl::make_unexpected(syntax(start, "geçersiz UTF-8"));
  return tok;
}

AcisResult<std::string> SatLexer::next_word() {
  std::uint64_t start = 0;
  KIT_TRY_ASSIGN(std::string_view tok, utf8_token(start));
  return std::string(tok);
}

AcisResult<std::int64_t> SatLexer::read_int() {
  std::uint64_t start = 0;
  KIT_TRY_ASSIGN(std::string_view tok, utf8_token(start));
  const auto v = parse_sat_int(tok);
  if (!v) return tl::make_unexpected(syntax(start, "geçersiz int: " + std::string(tok)));
  return *v;
}

AcisResult<double> SatLexer::read_real() {
  std::uint64_t start = 0;
  KIT_TRY_ASSIGN(std::string_view tok, utf8_token(start));
  if (const auto v = parse_sat_real_strict(tok)) return *v;
  // Some writers drop the zero next to the point ("." and "-." and "5.").
  std::string copy;
  if (!tok.empty() && tok.front() == '.') {
    copy.append("0").append(tok);
  } else if (tok.size() >= 2 && tok.substr(0, 2) == "-.") {
    copy.append("-0").append(tok.substr(1));
  } else {
    copy.append(tok);
  }
  if (!copy.empty() && copy.back() == '.') copy.push_back('0');
  if (const auto v = parse_sat_real_strict(copy)) return *v;
  return tl::make_unexpected(syntax(start, "geçersiz reel: " + std::string(tok)));
}

AcisResult<Position> SatLexer::read_position() {
  KIT_TRY_ASSIGN(double x, read_real());
  KIT_TRY_ASSIGN(double y, read_real());
  KIT_TRY_ASSIGN(double z, read_real());
  return Position{x, y, z};
}

AcisResult<std::int64_t> SatLexer::read_pointer() {
  std::uint64_t start = 0;
  KIT_TRY_ASSIGN(std::string_view tok, utf8_token(start));
  if (tok.empty() || tok.front() != '$') return tl::make_unexpected(syntax(start, "pointer '$': " + std::string(tok)));
  const auto v = parse_sat_int(tok.substr(1));
  if (!v) return tl::make_unexpected(syntax(start, "geçersiz pointer: " + std::string(tok)));
  return *v;
}

AcisResult<bool> SatLexer::read_logical(std::uint32_t version) {
  std::uint64_t start = 0;
  KIT_TRY_ASSIGN(std::string_view tok, utf8_token(start));
  if (version >= 105) {
    if (tok == "T" || tok == "forward") return true;
    if (tok == "F" || tok == "reversed") return false;
    // Streams written by the first 1.x releases (R13 drawings, version 106) still write 0 and 1.
    if (version >= 200 || !parse_sat_int(tok)) {
      return tl::make_unexpected(syntax(start, "geçersiz logical: " + std::string(tok)));
    }
  }
  const auto v = parse_sat_int(tok);
  if (!v) return tl::make_unexpected(syntax(start, "geçersiz logical(int): " + std::string(tok)));
  return *v != 0;
}

AcisResult<std::string> SatLexer::read_string(std::uint32_t version) {
  std::uint64_t start = 0;
  KIT_TRY_ASSIGN(std::string_view tok, token(start));
  if (version >= 700 && !tok.empty() && tok.front() == '@') {
    std::string_view digits = tok.substr(1);
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    bool ok = !digits.empty() && kit::utf8::is_valid(digits);
    for (char c : digits) ok = ok && c >= '0' && c <= '9';
    std::uint64_t n = 0;
    if (ok) {
      const auto res = std::from_chars(digits.data(), digits.data() + digits.size(), n);
      ok = res.ec == std::errc{} && res.ptr == digits.data() + digits.size();
    }
    if (!ok) return tl::make_unexpected(syntax(start, "geçersiz @len"));
    if (pos_ < data_.size() && is_sat_space(data_[pos_])) ++pos_;
    const std::uint64_t left = data_.size() - pos_;
    const std::uint64_t take = n < left ? n : left;
    std::string_view bytes(reinterpret_cast<const char*>(data_.data() + pos_), take);
    pos_ += take;
    return kit::utf8::sanitize(bytes);
  }
  return kit::utf8::sanitize(tok);
}

AcisResult<IntervalBound> SatLexer::read_interval_bound() {
  std::uint64_t start = 0;
  KIT_TRY_ASSIGN(std::string_view tok, utf8_token(start));
  if (tok == "I") return IntervalBound{};
  if (tok == "F") {
    KIT_TRY_ASSIGN(double v, read_real());
    return IntervalBound{false, v};
  }
  return tl::make_unexpected(syntax(start, "interval ucu I/F: " + std::string(tok)));
}

AcisResult<Interval> SatLexer::read_interval() {
  KIT_TRY_ASSIGN(IntervalBound low, read_interval_bound());
  KIT_TRY_ASSIGN(IntervalBound high, read_interval_bound());
  return Interval{low, high};
}

AcisResult<void> SatLexer::expect_record_end() {
  std::uint64_t start = 0;
  KIT_TRY_ASSIGN(std::string_view tok, utf8_token(start));
  if (tok != "#") return tl::make_unexpected(syntax(start, "record sonu '#' bekleniyordu: " + std::string(tok)));
  return {};
}

AcisResult<void> SatLexer::expect_subtype_open() {
  std::uint64_t start = 0;
  KIT_TRY_ASSIGN(std::string_view tok, utf8_token(start));
  if (tok != "{") return tl::make_unexpected(syntax(start, "subtype '{' bekleniyordu: " + std::string(tok)));
  return {};
}

AcisResult<void> SatLexer::expect_subtype_close() {
  std::uint64_t start = 0;
  KIT_TRY_ASSIGN(std::string_view tok, utf8_token(start));
  if (tok != "}") return tl::make_unexpected(syntax(start, "subtype '}' bekleniyordu: " + std::string(tok)));
  return {};
}

AcisResult<void> SatLexer::skip_optional_int() {
  const std::uint64_t saved = pos_;
  std::uint64_t start = 0;
  auto tok = token(start);
  if (!tok || !kit::utf8::is_valid(*tok) || !parse_sat_int(*tok)) pos_ = saved;
  return {};
}

AcisResult<std::string> SatLexer::read_rest_of_record() {
  std::string text;
  for (;;) {
    std::uint64_t start = 0;
    KIT_TRY_ASSIGN(std::string_view tok, utf8_token(start));
    if (tok == "#") return text;
    if (!text.empty()) text.push_back(' ');
    text.append(tok);
  }
}

AcisResult<std::string> SatLexer::read_subtype_text() {
  std::string text;
  std::uint64_t depth = 1;
  for (;;) {
    std::uint64_t start = 0;
    KIT_TRY_ASSIGN(std::string_view tok, utf8_token(start));
    if (tok == "{") {
      ++depth;
    } else if (tok == "}") {
      if (--depth == 0) return text;
    }
    if (!text.empty()) text.push_back(' ');
    text.append(tok);
  }
}

AcisResult<EnumOrWord> SatLexer::read_enum_or_word() {
  KIT_TRY_ASSIGN(std::string word, next_word());
  return EnumOrWord{std::move(word)};
}

AcisResult<bool> SatLexer::skip_bs3_form_prefix() {
  KIT_TRY(skip_optional_int());
  return false;
}

}  // namespace pilkor::reader
