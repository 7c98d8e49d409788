#include <tarsk/writer/pair_output.hpp>

#include <tarsk/reader/pair.hpp>

#include <kit/num.hpp>
#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace tarsk::writer {

BinaryValue binary_value_of(std::int32_t code) noexcept {
  if (code >= 10 && code <= 59) return BinaryValue::Real;
  if (code >= 60 && code <= 79) return BinaryValue::Int16;
  if (code >= 90 && code <= 99) return BinaryValue::Int32;
  if (code >= 110 && code <= 149) return BinaryValue::Real;
  if (code >= 160 && code <= 169) return BinaryValue::Int64;
  if (code >= 170 && code <= 179) return BinaryValue::Int16;
  if (code >= 210 && code <= 239) return BinaryValue::Real;
  if (code >= 270 && code <= 289) return BinaryValue::Int16;
  if (code >= 290 && code <= 299) return BinaryValue::Bool;
  if (code >= 310 && code <= 319) return BinaryValue::Bytes;
  if (code >= 370 && code <= 389) return BinaryValue::Int16;
  if (code >= 400 && code <= 409) return BinaryValue::Int16;
  if (code >= 420 && code <= 429) return BinaryValue::Int32;
  if (code >= 440 && code <= 459) return BinaryValue::Int32;
  if (code >= 460 && code <= 469) return BinaryValue::Real;
  if (code == 1004) return BinaryValue::Bytes;
  if (code >= 1010 && code <= 1059) return BinaryValue::Real;
  if (code >= 1060 && code <= 1070) return BinaryValue::Int16;
  if (code == 1071) return BinaryValue::Int32;
  return BinaryValue::Text;
}

std::string format_real(double value, int exponent_digits) {
  if (!std::isfinite(value) || value == 0.0) return "0.0";
  std::array<char, 400> buf{};
  if (std::fabs(value) >= 1e15) {
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific, exponent_digits);
    std::string text(buf.data(), res.ptr);
    // to_chars gives "1.0e+15"; the DXF form is an upper-case E with an explicit sign and no padding.
    const auto e = text.find('e');
    std::string mantissa = text.substr(0, e);
    std::string_view exponent = std::string_view(text).substr(e + 1);
    const bool negative = !exponent.empty() && exponent.front() == '-';
    if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) exponent.remove_prefix(1);
    while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
    return mantissa + (negative ? "E-" : "E+") + std::string(exponent);
  }
  if (value == std::trunc(value)) {
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, 1);
    return std::string(buf.data(), res.ptr);
  }
  // Sixteen decimals, or as many more as reading the text back needs to give the same value
  // (small values have fewer significant digits in sixteen decimals).
  for (int decimals = 16; decimals <= 20; ++decimals) {
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
    std::string text(buf.data(), res.ptr);
    double back = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    if (back != value) continue;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.push_back('0');
    return text;
  }
  // Tinier still: the shortest exact exponent form ("1.0E-17").
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::scientific);
  std::string text(buf.data(), res.ptr);
  const auto e = text.find('e');
  std::string mantissa = text.substr(0, e);
  if (mantissa.find('.') == std::string::npos) mantissa += ".0";
  std::string_view exponent = std::string_view(text).substr(e + 1);
  const bool negative = !exponent.empty() && exponent.front() == '-';
  if (!exponent.empty() && (exponent.front() == '+' || exponent.front() == '-')) exponent.remove_prefix(1);
  while (exponent.size() > 1 && exponent.front() == '0') exponent.remove_prefix(1);
  return mantissa + (negative ? "E-" : "E+") + std::string(exponent);
}

std::string escape_line_breaks(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c != '\r' && c != '\n') out.push_back(c);
  }
  return out;
}

std::string display_handle(Handle handle) {
  std::array<char, 20> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), handle, 16);
  std::string text(buf.data(), res.ptr);
  return kit::ascii_upper(text);
}

std::string hex_bytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

kit::codepage::CodePage encoding_for_code_page(std::string_view name) {
  using kit::codepage::CodePage;
  const std::string key = kit::ascii_upper(trim_ws(name));
  static constexpr std::array<std::pair<std::string_view, CodePage>, 8> kPages{{
      {"ANSI_1250", CodePage::Ansi1250}, {"ANSI_1251", CodePage::Ansi1251}, {"ANSI_1252", CodePage::Ansi1252},
      {"ANSI_1253", CodePage::Ansi1253}, {"ANSI_1254", CodePage::Ansi1254}, {"ANSI_1255", CodePage::Ansi1255},
      {"ANSI_1256", CodePage::Ansi1256}, {"ANSI_1257", CodePage::Ansi1257},
  }};
  for (const auto& [page_name, page] : kPages) {
    if (key == page_name) return page;
  }
  // The other Windows pages a drawing may declare (Thai, Vietnamese, the CJK double-byte
  // pages) are honoured too: writing their text as windows-1252 would garble it.
  if (auto page = kit::codepage::from_name(key)) {
    switch (*page) {
      case CodePage::Ansi874: case CodePage::Ansi932: case CodePage::Ansi936: case CodePage::Ansi949:
      case CodePage::Ansi950: case CodePage::Ansi1258:
        return *page;
      default: break;
    }
  }
  return CodePage::Ansi1252;
}

PairOutput::PairOutput(DxfFormat format, DxfVersion version, std::optional<kit::codepage::CodePage> encoding)
    : format_(format), version_(version), encoding_(encoding) {
  if (format_ == DxfFormat::Binary) out_.append(kBinarySentinel);
}

void PairOutput::code_line(std::int32_t code) {
  std::array<char, 16> buf{};
  auto res = std::to_chars(buf.data(), buf.data() + buf.size(), code);
  const auto len = static_cast<std::size_t>(res.ptr - buf.data());
  if (len < 3) out_.append(3 - len, ' ');
  out_.append(buf.data(), len);
  out_.append("\r\n");
}

void PairOutput::append_encoded(std::string_view text) {
  const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii || !encoding_) {
    out_.append(text);
    return;
  }
  auto encoded = kit::codepage::encode(text, *encoding_, kit::codepage::Unmappable::Fail);
  if (!encoded) {
    // Characters the code page lacks become \U+XXXX, which DXF readers decode back; the
    // numeric character reference form would stay in the drawing as literal text.
    ++escaped_;
    encoded = kit::codepage::encode(text, *encoding_, kit::codepage::Unmappable::DxfEscape);
  }
  if (encoded) out_.append(reinterpret_cast<const char*>(encoded->data()), encoded->size());
}

void PairOutput::text_line(std::string_view text) {
  if (text.find_first_of("\r\n") != std::string_view::npos) {
    append_encoded(escape_line_breaks(text));
  } else {
    append_encoded(text);
  }
  out_.append("\r\n");
}

void PairOutput::binary_le(std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) out_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PairOutput::binary_code(std::int32_t code) {
  if (version_ >= DxfVersion::R13) {
    binary_le(static_cast<std::uint16_t>(code), 2);
  } else if (code >= 0 && code < 255) {
    out_.push_back(static_cast<char>(code));
  } else {
    out_.push_back(static_cast<char>(0xFF));
    binary_le(static_cast<std::uint16_t>(code), 2);
  }
}

void PairOutput::binary_text(std::string_view text) {
  std::string cleaned = escape_line_breaks(text);
  // A NUL inside would end the value early; it cannot be expressed in either form.
  cleaned.erase(std::remove(cleaned.begin(), cleaned.end(), '\0'), cleaned.end());
  append_encoded(cleaned);
  out_.push_back('\0');
}

void PairOutput::binary_chunk(std::string_view hex_text) {
  std::string bytes;
  auto decoded = decode_hex_text(trim_ws(hex_text));
  if (decoded) bytes = std::move(*decoded);
  // The length is one byte: longer data goes out as several chunks of the same code.
  std::size_t at = 0;
  do {
    const std::size_t n = std::min<std::size_t>(bytes.size() - at, 127);
    out_.push_back(static_cast<char>(n));
    out_.append(bytes, at, n);
    at += n;
  } while (at < bytes.size());
}

void PairOutput::string(std::int32_t code, std::string_view text) {
  if (format_ == DxfFormat::Ascii) {
    code_line(code);
    text_line(text);
    return;
  }
  raw(code, text);
}

void PairOutput::integer(std::int32_t code, std::int64_t value) {
  if (format_ == DxfFormat::Ascii) {
    code_line(code);
    std::array<char, 24> buf{};
    auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    // R12 and older files right-align integers in six characters ("     0", "   256").
    const auto digits = static_cast<std::size_t>(res.ptr - buf.data());
    if (version_ <= DxfVersion::R12 && digits < 6) out_.append(6 - digits, ' ');
    out_.append(buf.data(), res.ptr);
    out_.append("\r\n");
    return;
  }
  switch (binary_value_of(code)) {
    case BinaryValue::Int16: binary_code(code); binary_le(static_cast<std::uint16_t>(static_cast<std::int16_t>(value)), 2); return;
    case BinaryValue::Int32: binary_code(code); binary_le(static_cast<std::uint32_t>(static_cast<std::int32_t>(value)), 4); return;
    case BinaryValue::Int64: binary_code(code); binary_le(static_cast<std::uint64_t>(value), 8); return;
    case BinaryValue::Bool: binary_code(code); out_.push_back(value != 0 ? 1 : 0); return;
    case BinaryValue::Real: real(code, static_cast<double>(value)); return;
    case BinaryValue::Text:
    case BinaryValue::Bytes: {
      binary_code(code);
      binary_text(std::to_string(value));
      return;
    }
  }
}

void PairOutput::real(std::int32_t code, double value) {
  if (format_ == DxfFormat::Ascii) {
    code_line(code);
    out_.append(format_real(value, 15));
    out_.append("\r\n");
    return;
  }
  if (binary_value_of(code) != BinaryValue::Real) {
    raw(code, format_real(value, 15));
    return;
  }
  binary_code(code);
  binary_le(std::bit_cast<std::uint64_t>(std::isfinite(value) ? value : 0.0), 8);
}

void PairOutput::handle(std::int32_t code, Handle value) { string(code, display_handle(value)); }

void PairOutput::handle_nonzero(std::int32_t code, Handle value) {
  if (value != 0) handle(code, value);
}

void PairOutput::point(std::int32_t code, const Point3D& p) {
  real(code, p.x);
  real(code + 10, p.y);
  real(code + 20, p.z);
}

void PairOutput::point2(std::int32_t code, double x, double y) {
  real(code, x);
  real(code + 10, y);
}

void PairOutput::raw(std::int32_t code, std::string_view text) {
  if (format_ == DxfFormat::Ascii) {
    code_line(code);
    text_line(text);
    return;
  }
  const std::string_view trimmed = trim_ws(text);
  switch (binary_value_of(code)) {
    case BinaryValue::Text:
      binary_code(code);
      binary_text(text);
      return;
    case BinaryValue::Bytes:
      binary_code(code);
      binary_chunk(trimmed);
      return;
    case BinaryValue::Real: {
      binary_code(code);
      // Correctly rounded, so a value read from binary and written again keeps its bits.
      std::optional<double> parsed = kit::parse_f64(trimmed);
      if (!parsed) parsed = parse_f64_fast(trimmed);
      const double v = parsed && std::isfinite(*parsed) ? *parsed : 0.0;
      binary_le(std::bit_cast<std::uint64_t>(v), 8);
      return;
    }
    case BinaryValue::Int16:
    case BinaryValue::Int32:
    case BinaryValue::Int64:
    case BinaryValue::Bool: {
      std::int64_t v = 0;
      if (auto i = kit::parse_int<std::int64_t>(trimmed)) {
        v = *i;
      } else if (auto f = parse_f64_fast(trimmed)) {
        v = kit::saturating_cast<std::int64_t>(*f);
      }
      integer(code, v);
      return;
    }
  }
}

}  // namespace tarsk::writer
