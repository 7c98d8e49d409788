#pragma once
// The tests' own converters between DXF text and binary DXF: every text pair as the binary
// record of its code (two-byte or one-byte codes), and every binary record back as a text pair
// with the value text the binary pair source gives.
#include <tarsk/reader/ascii_source.hpp>
#include <tarsk/reader/binary_source.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarsk_test {

using Bytes = std::vector<std::uint8_t>;

inline void put_le(Bytes& out, std::uint64_t v, int width) {
  for (int i = 0; i < width; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// One binary record for a text pair (the test's own encoder, two-byte or one-byte codes).
// The double a text names, correctly rounded, so that the shortest text of a binary double reads
// back as that very double (the readers' own fast parser may differ in the last bit).
inline double exact_double(const tarsk::DxfPair& pair) {
  std::string_view t = pair.value_str();
  if (t.starts_with('+')) t.remove_prefix(1);
  double v = 0.0;
  const auto res = std::from_chars(t.data(), t.data() + t.size(), v);
  if (res.ec == std::errc() && res.ptr == t.data() + t.size()) return v;
  return pair.as_f64().value_or(0.0);
}

inline void put_record(Bytes& out, std::int32_t code, std::string_view value, bool two_byte) {
  if (two_byte) {
    put_le(out, static_cast<std::uint16_t>(code), 2);
  } else if (code >= 0 && code < 255) {
    out.push_back(static_cast<std::uint8_t>(code));
  } else {
    out.push_back(255);
    put_le(out, static_cast<std::uint16_t>(code), 2);
  }
  const tarsk::DxfPair pair{0, std::string(value), code};
  switch (tarsk::binary_value_kind(code)) {
    case tarsk::BinaryValueKind::Double: put_le(out, std::bit_cast<std::uint64_t>(exact_double(pair)), 8); break;
    case tarsk::BinaryValueKind::Int16: put_le(out, static_cast<std::uint16_t>(pair.as_i16().value_or(0)), 2); break;
    case tarsk::BinaryValueKind::Int32: put_le(out, static_cast<std::uint32_t>(pair.as_i32().value_or(0)), 4); break;
    case tarsk::BinaryValueKind::Int64: put_le(out, static_cast<std::uint64_t>(pair.as_i32().value_or(0)), 8); break;
    case tarsk::BinaryValueKind::Flag: out.push_back(pair.as_i16().value_or(0) != 0 ? 1 : 0); break;
    case tarsk::BinaryValueKind::Chunk: {
      auto raw = tarsk::decode_hex_text(value).value_or(std::string());
      raw.resize(std::min<std::size_t>(raw.size(), 255));
      out.push_back(static_cast<std::uint8_t>(raw.size()));
      out.insert(out.end(), raw.begin(), raw.end());
      break;
    }
    case tarsk::BinaryValueKind::String:
      out.insert(out.end(), value.begin(), value.end());
      out.push_back(0);
      break;
  }
}

inline Bytes sentinel() { return Bytes(tarsk::kBinaryDxfSentinel.begin(), tarsk::kBinaryDxfSentinel.end()); }

inline Bytes to_binary(std::string_view text, bool two_byte = true) {
  Bytes out = sentinel();
  auto reader = tarsk::make_ascii_reader(text);
  for (;;) {
    auto pair = reader.next_pair();
    if (!pair || !*pair) break;
    // Binary files begin with 0/SECTION, which is how the reader tells the code width; a
    // leading 999 comment of a text file has no place there.
    if (out.size() == tarsk::kBinaryDxfSentinel.size() && (*pair)->code == 999) continue;
    put_record(out, (*pair)->code, (*pair)->value, two_byte);
  }
  return out;
}

// Every record of a binary file as "code\nvalue\n"; the text readers then see the very value texts
// the binary pair source made, except that line breaks inside a string value, which a text line
// cannot hold, are written as ^M and ^J. Stops at the first record the binary source cannot read.
inline std::string binary_to_text(const Bytes& bytes) {
  auto reader = tarsk::make_binary_reader(bytes);
  std::string text;
  for (;;) {
    auto pair = reader.next_pair();
    if (!pair || !*pair) return text;
    text += std::to_string((*pair)->code);
    text += '\n';
    for (char c : (*pair)->value) {
      if (c == '\r') {
        text += "^M";
      } else if (c == '\n') {
        text += "^J";
      } else {
        text += c;
      }
    }
    text += '\n';
  }
}

}  // namespace tarsk_test
