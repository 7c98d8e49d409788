#include <pilkor/reader/sab_lexer.hpp>

#include <pilkor/reader/sat_lexer.hpp>

#include <kit/text/utf8.hpp>

#include <bit>
#include <cstring>

namespace pilkor::reader {
namespace {

AcisError syntax(std::uint64_t offset, std::string message) { return AcisError::syntax(offset, std::move(message)); }

bool is_split_space(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

}  // namespace

std::string hex_tag(std::uint8_t tag) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[tag >> 4], kDigits[tag & 0x0F]};
}

AcisResult<std::uint8_t> SabLexer::tag() {
  if (pos_ >= data_.size()) return tl::make_unexpected(syntax(pos_, "SAB: beklenmedik dosya sonu (byte)"));
  return data_[pos_++];
}

AcisResult<std::int32_t> SabLexer::payload_i32() {
  if (data_.size() - pos_ < 4) return tl::make_unexpected(syntax(pos_, "SAB: beklenmedik dosya sonu (int32)"));
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | data_[pos_ + i];
  pos_ += 4;
  return static_cast<std::int32_t>(v);
}

AcisResult<double> SabLexer::payload_f64() {
  if (data_.size() - pos_ < 8) return tl::make_unexpected(syntax(pos_, "SAB: beklenmedik dosya sonu (double)"));
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | data_[pos_ + i];
  pos_ += 8;
  return std::bit_cast<double>(v);
}

AcisResult<std::string> SabLexer::short_string() {
  if (pos_ >= data_.size()) return tl::make_unexpected(syntax(pos_, "SAB: beklenmedik dosya sonu (byte)"));
  const std::uint64_t len = data_[pos_++];
  const std::uint64_t take = std::min<std::uint64_t>(len, data_.size() - pos_);
  std::string_view bytes(reinterpret_cast<const char*>(data_.data() + pos_), take);
  pos_ += take;
  return kit::utf8::sanitize(bytes);
}

AcisResult<std::string> SabLexer::long_string() {
  KIT_TRY_ASSIGN(std::int32_t n, payload_i32());
  const std::uint64_t len = n < 1 ? 0 : static_cast<std::uint64_t>(n);
  const std::uint64_t take = std::min<std::uint64_t>(len, data_.size() - pos_);
  std::string_view bytes(reinterpret_cast<const char*>(data_.data() + pos_), take);
  pos_ += take;
  return kit::utf8::sanitize(bytes);
}

AcisResult<std::string> SabLexer::next_word() {
  KIT_TRY_ASSIGN(std::uint8_t t, tag());
  if (t == sab_tag::kStr) return short_string();
  if (t == sab_tag::kFalse) return std::string("double");
  if (t == sab_tag::kTrue) return std::string("single");
  if (t == sab_tag::kNameLast || t == sab_tag::kNamePart) {
    --pos_;
    std::string word;
    for (;;) {
      KIT_TRY_ASSIGN(std::uint8_t part_tag, tag());
      if (part_tag != sab_tag::kNameLast && part_tag != sab_tag::kNamePart) {
        return tl::make_unexpected(syntax(pos_, "SAB: entity tip tag'i bekleniyordu (0x0D/0x0E), 0x" +
                                                    hex_tag(part_tag) + " bulundu"));
      }
      KIT_TRY_ASSIGN(std::string part, short_string());
      if (!word.empty()) word.push_back('-');
      word += part;
      if (part_tag == sab_tag::kNameLast) return word;
    }
  }
  return tl::make_unexpected(syntax(pos_, "SAB: ENUM/STR tag bekleniyordu, 0x" + hex_tag(t) + " bulundu"));
}

AcisResult<std::int64_t> SabLexer::read_int() {
  KIT_TRY_ASSIGN(std::uint8_t t, tag());
  if (t != sab_tag::kInt) {
    return tl::make_unexpected(syntax(pos_, "SAB: INT tag (0x04) bekleniyordu, 0x" + hex_tag(t) + " bulundu"));
  }
  KIT_TRY_ASSIGN(std::int32_t v, payload_i32());
  return static_cast<std::int64_t>(v);
}

AcisResult<double> SabLexer::read_real() {
  if (!pending_.empty()) {
    const double v = pending_.front();
    pending_.pop_front();
    return v;
  }
  KIT_TRY_ASSIGN(std::uint8_t t, tag());
  if (t == sab_tag::kDouble || t == sab_tag::kPosition || t == sab_tag::kVector) return payload_f64();
  if (t == sab_tag::kStr || t == sab_tag::kLongStr) {
    // Numbers a writer stored as one text (the transform's thirteen numbers). Some writers use
    // the long string form for it (ezdxf-sphere-v22300.sab).
    KIT_TRY_ASSIGN(std::string text, t == sab_tag::kStr ? short_string() : long_string());
    std::vector<std::string> pieces;
    std::string current;
    for (char32_t c : kit::utf8::decode(text)) {
      if (is_split_space(c)) {
        if (!current.empty()) pieces.push_back(std::move(current));
        current.clear();
      } else {
        kit::utf8::append(current, c);
      }
    }
    if (!current.empty()) pieces.push_back(std::move(current));
    if (pieces.empty()) return tl::make_unexpected(syntax(pos_, "SAB: transform string boş"));
    std::vector<double> values;
    values.reserve(pieces.size());
    for (const std::string& piece : pieces) {
      const auto v = parse_sat_real_strict(piece);
      if (!v) return tl::make_unexpected(syntax(pos_, "SAB: transform string içinde geçersiz sayı: \"" + piece + "\""));
      values.push_back(*v);
    }
    pending_.assign(values.begin() + 1, values.end());
    return values.front();
  }
  return tl::make_unexpected(syntax(pos_, "SAB: DOUBLE tag (0x06) bekleniyordu, 0x" + hex_tag(t) + " bulundu"));
}

AcisResult<Position> SabLexer::read_position() {
  // A position stored as text (numbers of a transform in one string, ezdxf-sphere-v22300.sab)
  // is read number by number even in asm mode, so the record stays aligned.
  const bool text_numbers = !pending_.empty() || (pos_ < data_.size() && (data_[pos_] == sab_tag::kStr ||
                                                                           data_[pos_] == sab_tag::kLongStr));
  if (asm_mode_ && !text_numbers) {
    if (pos_ < data_.size() && (data_[pos_] == sab_tag::kPosition || data_[pos_] == sab_tag::kVector)) ++pos_;
    KIT_TRY_ASSIGN(double x, payload_f64());
    KIT_TRY_ASSIGN(double y, payload_f64());
    KIT_TRY_ASSIGN(double z, payload_f64());
    return Position{x, y, z};
  }
  KIT_TRY_ASSIGN(double x, read_real());
  KIT_TRY_ASSIGN(double y, read_real());
  KIT_TRY_ASSIGN(double z, read_real());
  return Position{x, y, z};
}

AcisResult<Position> SabLexer::read_control_point() {
  if (pending_.empty() && pos_ < data_.size() && (data_[pos_] == sab_tag::kPosition || data_[pos_] == sab_tag::kVector)) {
    ++pos_;
    KIT_TRY_ASSIGN(double x, payload_f64());
    KIT_TRY_ASSIGN(double y, payload_f64());
    KIT_TRY_ASSIGN(double z, payload_f64());
    return Position{x, y, z};
  }
  KIT_TRY_ASSIGN(double x, read_real());
  KIT_TRY_ASSIGN(double y, read_real());
  KIT_TRY_ASSIGN(double z, read_real());
  return Position{x, y, z};
}

AcisResult<std::int64_t> SabLexer::read_pointer() {
  KIT_TRY_ASSIGN(std::uint8_t t, tag());
  if (t != sab_tag::kPointer) {
    return tl::make_unexpected(syntax(pos_, "SAB: POINTER tag (0x0C) bekleniyordu, 0x" + hex_tag(t) + " bulundu"));
  }
  KIT_TRY_ASSIGN(std::int32_t v, payload_i32());
  return static_cast<std::int64_t>(v);
}

AcisResult<bool> SabLexer::read_logical(std::uint32_t) {
  KIT_TRY_ASSIGN(std::uint8_t t, tag());
  if (t == sab_tag::kFalse) return false;
  if (t == sab_tag::kTrue) return true;
  return tl::make_unexpected(
      syntax(pos_, "SAB: bayrak tag'i (0x0A/0x0B) bekleniyordu, 0x" + hex_tag(t) + " bulundu"));
}

AcisResult<std::string> SabLexer::read_string(std::uint32_t) {
  KIT_TRY_ASSIGN(std::uint8_t t, tag());
  if (t == sab_tag::kStr) return short_string();
  if (t == sab_tag::kLongStr) return long_string();
  return tl::make_unexpected(syntax(pos_, "SAB: STR tag (0x07/0x12) bekleniyordu, 0x" + hex_tag(t) + " bulundu"));
}

AcisResult<IntervalBound> SabLexer::read_interval_bound() {
  KIT_TRY_ASSIGN(std::uint8_t t, tag());
  if (t == sab_tag::kFalse) {
    if (pos_ < data_.size() && data_[pos_] == sab_tag::kDouble) ++pos_;
    KIT_TRY_ASSIGN(double v, payload_f64());
    return IntervalBound{false, v};
  }
  if (t == sab_tag::kTrue) return IntervalBound{};
  return tl::make_unexpected(syntax(pos_, "SAB: interval bound tag bekleniyordu, 0x" + hex_tag(t) + " bulundu"));
}

AcisResult<Interval> SabLexer::read_interval() {
  KIT_TRY_ASSIGN(IntervalBound low, read_interval_bound());
  KIT_TRY_ASSIGN(IntervalBound high, read_interval_bound());
  return Interval{low, high};
}

AcisResult<void> SabLexer::expect_record_end() {
  KIT_TRY_ASSIGN(std::uint8_t t, tag());
  if (t != sab_tag::kRecordEnd) {
    return tl::make_unexpected(syntax(pos_, "SAB: RECORD_END tag (0x11) bekleniyordu, 0x" + hex_tag(t) + " bulundu"));
  }
  return {};
}

AcisResult<void> SabLexer::expect_subtype_open() {
  const std::uint64_t at = pos_;
  KIT_TRY_ASSIGN(std::uint8_t t, tag());
  if (t != sab_tag::kSubOpen) {
    return tl::make_unexpected(syntax(at, "subtype başlangıç tag 0x0F bekleniyordu, 0x" + hex_tag(t) + " bulundu"));
  }
  return {};
}

AcisResult<void> SabLexer::expect_subtype_close() {
  const std::uint64_t at = pos_;
  KIT_TRY_ASSIGN(std::uint8_t t, tag());
  if (t != sab_tag::kSubClose) {
    return tl::make_unexpected(syntax(at, "subtype bitiş tag 0x10 bekleniyordu, 0x" + hex_tag(t) + " bulundu"));
  }
  return {};
}

AcisResult<void> SabLexer::skip_optional_int() {
  if (pos_ < data_.size() && data_[pos_] == sab_tag::kInt) {
    KIT_TRY_ASSIGN(std::int64_t ignored, read_int());
    (void)ignored;
  }
  return {};
}

AcisResult<std::string> SabLexer::read_text(bool subtype) {
  std::string text;
  std::uint64_t depth = 1;
  auto append = [&text](std::string_view piece) {
    if (!text.empty()) text.push_back(' ');
    text.append(piece);
  };
  while (pos_ < data_.size()) {
    const std::uint8_t t = data_[pos_++];
    switch (t) {
      case sab_tag::kInt: case sab_tag::kPointer: case sab_tag::kEnum: {
        KIT_TRY_ASSIGN(std::int32_t ignored, payload_i32());
        (void)ignored;
        break;
      }
      case sab_tag::kDouble: {
        KIT_TRY_ASSIGN(double ignored, payload_f64());
        (void)ignored;
        break;
      }
      case sab_tag::kPosition: case sab_tag::kVector: {
        for (int i = 0; i < 3; ++i) {
          KIT_TRY_ASSIGN(double ignored, payload_f64());
          (void)ignored;
        }
        break;
      }
      case sab_tag::kStr: case sab_tag::kNameLast: case sab_tag::kNamePart: {
        KIT_TRY_ASSIGN(std::string s, short_string());
        append(s);
        break;
      }
      case sab_tag::kLongStr: {
        KIT_TRY_ASSIGN(std::string s, long_string());
        append(s);
        break;
      }
      case sab_tag::kFalse: append("true"); break;
      case sab_tag::kTrue: append("false"); break;
      case sab_tag::kSubOpen:
        if (subtype) {
          ++depth;
          append("{");
        }
        break;
      case sab_tag::kSubClose:
        if (subtype) {
          if (--depth == 0) return text;
          append("}");
        }
        break;
      case sab_tag::kRecordEnd:
        if (!subtype) return text;
        append("?0x11");
        break;
      default: append("?0x" + hex_tag(t)); break;
    }
  }
  return text;
}

AcisResult<std::string> SabLexer::read_rest_of_record() { return read_text(false); }
AcisResult<std::string> SabLexer::read_subtype_text() { return read_text(true); }

AcisResult<EnumOrWord> SabLexer::read_enum_or_word() {
  if (pos_ < data_.size() && data_[pos_] == sab_tag::kEnum) {
    ++pos_;
    KIT_TRY_ASSIGN(std::int32_t v, payload_i32());
    return EnumOrWord{v};
  }
  KIT_TRY_ASSIGN(std::string word, next_word());
  return EnumOrWord{std::move(word)};
}

AcisResult<bool> SabLexer::skip_bs3_form_prefix() {
  if (pos_ < data_.size() && data_[pos_] == sab_tag::kInt) {
    KIT_TRY_ASSIGN(std::int64_t ignored, read_int());
    (void)ignored;
  }
  if (pos_ < data_.size() && data_[pos_] == sab_tag::kEnum) {
    ++pos_;
    KIT_TRY_ASSIGN(std::int32_t ignored, payload_i32());
    (void)ignored;
    return true;
  }
  return false;
}

}  // namespace pilkor::reader
