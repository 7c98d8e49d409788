#include <brenk/reader/object.hpp>

#include <brenk/reader/string_stream.hpp>

#include <algorithm>

namespace brenk::reader {

namespace {

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

// EED entries: BS size (signed; <= 0 ends), H application, size RC. `keep` null drops them.
DwgResult<void> read_eed(BitReader& r, std::vector<RawEed>* keep) {
  while (true) {
    KIT_TRY_ASSIGN(auto raw_size, r.read_bs());
    const auto size = static_cast<std::int16_t>(raw_size);
    if (size <= 0) return {};
    KIT_TRY_ASSIGN(auto app, r.read_handle());
    KIT_TRY_ASSIGN(auto bytes, r.read_bytes(static_cast<std::uint64_t>(size)));
    if (keep) keep->push_back(RawEed{app.value, std::move(bytes)});
  }
}

DwgResult<ObjectHeader> read_header(BitReader& r, DwgVersion v, bool keep_xdic) {
  ObjectHeader h;
  KIT_TRY_ASSIGN(auto size, r.read_ms());
  std::uint64_t handle_bits = 0;
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(handle_bits, r.read_umc());
  }
  const std::uint64_t data_start = r.byte_pos();
  KIT_TRY(r.read_object_type(v));
  std::uint64_t data_bits = 0;
  if (at_least(v, DwgVersion::R2000) && !at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(data_bits, r.read_rl());
  }
  KIT_TRY_ASSIGN(auto own, r.read_handle());
  h.handle = own.value;
  KIT_TRY(read_eed(r, nullptr));
  if (!at_least(v, DwgVersion::R2000)) KIT_TRY(r.read_rl());
  KIT_TRY_ASSIGN(auto reactors, r.read_bl());
  h.reactor_count = static_cast<std::int32_t>(reactors) < 0 ? 0 : reactors;
  if (at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(auto missing, r.read_b());
    if (keep_xdic) h.xdic_missing = missing;
  }
  if (at_least(v, DwgVersion::R2013)) KIT_TRY(r.read_b());
  if (at_least(v, DwgVersion::R2007)) {
    if (at_least(v, DwgVersion::R2010)) {
      const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
      data_bits = handle_bits > bits ? 0 : bits - handle_bits;
    }
    if (data_bits != 0) {
      if (auto texts = read_string_stream(r.data(), data_start, data_bits)) r.set_string_stream(std::move(*texts));
    }
  }
  return h;
}

}  // namespace

DwgResult<ObjectHeader> read_object_header(BitReader& r, DwgVersion v) { return read_header(r, v, false); }

DwgResult<ObjectHeader> read_object_header_xdic(BitReader& r, DwgVersion v) { return read_header(r, v, true); }

DwgResult<std::string> read_short_table_header(BitReader& r, DwgVersion v) {
  KIT_TRY(r.read_ms());
  KIT_TRY(r.read_object_type(v));
  KIT_TRY(r.read_handle());
  KIT_TRY(read_eed(r, nullptr));
  KIT_TRY(r.read_rl());
  // Two single bits stand where the reactor count is: exactly the code of a zero count.
  KIT_TRY(r.read_b());
  KIT_TRY(r.read_b());
  return r.read_text(v);
}

DwgResult<void> skip_xref_flags(BitReader& r, DwgVersion v) {
  if (at_least(v, DwgVersion::R2007)) {
    KIT_TRY(r.read_bs());
    return {};
  }
  KIT_TRY(r.read_b());
  KIT_TRY(r.read_bs());
  KIT_TRY(r.read_b());
  return {};
}

std::optional<std::vector<RawEed>> read_object_eed(std::span<const std::uint8_t> bytes, DwgVersion v) {
  if (!at_least(v, DwgVersion::R2007) || bytes.size() < 6) return std::nullopt;
  BitReader r(bytes);
  auto run = [&]() -> DwgResult<std::vector<RawEed>> {
    KIT_TRY(r.read_ms());
    if (at_least(v, DwgVersion::R2010)) KIT_TRY(r.read_umc());
    KIT_TRY(r.read_object_type(v));
    if (v == DwgVersion::R2007) KIT_TRY(r.read_rl());
    KIT_TRY(r.read_handle());
    std::vector<RawEed> out;
    KIT_TRY(read_eed(r, &out));
    return out;
  };
  auto result = run();
  if (!result) return std::nullopt;
  return std::move(*result);
}

std::optional<std::vector<std::uint8_t>> read_entity_graphics(std::span<const std::uint8_t> bytes, DwgVersion v) {
  if (bytes.size() < 6) return std::nullopt;
  BitReader r(bytes);
  auto run = [&]() -> DwgResult<std::optional<std::vector<std::uint8_t>>> {
    KIT_TRY(r.read_ms());
    if (at_least(v, DwgVersion::R2010)) KIT_TRY(r.read_umc());
    KIT_TRY(r.read_object_type(v));
    if (at_least(v, DwgVersion::R2000) && !at_least(v, DwgVersion::R2010)) KIT_TRY(r.read_rl());
    KIT_TRY(r.read_handle());
    KIT_TRY(read_eed(r, nullptr));
    KIT_TRY_ASSIGN(auto present, r.read_b());
    if (!present) return std::optional<std::vector<std::uint8_t>>();
    std::uint64_t size = 0;
    if (at_least(v, DwgVersion::R2010)) {
      KIT_TRY_ASSIGN(size, r.read_bll());
    } else {
      KIT_TRY_ASSIGN(size, r.read_rl());
    }
    // A size past the record is damage, not a shorter stream.
    if (size == 0 || size > r.bits_left() / 8) return std::optional<std::vector<std::uint8_t>>();
    KIT_TRY_ASSIGN(auto graphics, r.read_bytes(size));
    return std::optional<std::vector<std::uint8_t>>(std::move(graphics));
  };
  auto result = run();
  if (!result) return std::nullopt;
  return std::move(*result);
}

DwgResult<std::optional<std::uint64_t>> probe_handle_stream(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                            DwgVersion v) {
  if (!at_least(v, DwgVersion::R2007)) return std::optional<std::uint64_t>();
  BitReader r(data, offset);
  KIT_TRY_ASSIGN(auto size, r.read_ms());
  if (v == DwgVersion::R2007) {
    const std::uint64_t after_size = r.byte_pos();
    KIT_TRY(r.read_bs());
    KIT_TRY_ASSIGN(auto bits, r.read_rl());
    return std::optional<std::uint64_t>(after_size * 8 + bits);
  }
  KIT_TRY_ASSIGN(auto handle_bits, r.read_umc());
  const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
  return std::optional<std::uint64_t>(r.byte_pos() * 8 + (handle_bits > bits ? 0 : bits - handle_bits));
}

DwgResult<FieldValue> read_field_value(BitReader& r, DwgVersion v) {
  FieldValue value;
  KIT_TRY_ASSIGN(value.flags, r.read_bl());
  KIT_TRY_ASSIGN(value.data_type, r.read_bl());
  if ((value.flags & 1) == 0) {
    switch (value.data_type) {
      case 0:
      case 1: {
        KIT_TRY_ASSIGN(auto n, r.read_bl());
        value.data = static_cast<std::int32_t>(n);
        break;
      }
      case 2: {
        KIT_TRY_ASSIGN(auto d, r.read_bd());
        value.data = d;
        break;
      }
      case 4:
      case 512: {
        KIT_TRY_ASSIGN(auto raw_length, r.read_bl());
        const std::uint64_t length = static_cast<std::int32_t>(raw_length) < 0 ? 0 : raw_length;
        std::string text;
        // A stored length beyond what is left gives an empty text and consumes nothing more.
        if (length < 2 || r.bits_left() / 8 >= length - 2) {
          std::vector<std::uint16_t> units;
          for (std::uint64_t i = 0; i < length / 2; ++i) {
            KIT_TRY_ASSIGN(auto lo, r.read_rc());
            KIT_TRY_ASSIGN(auto hi, r.read_rc());
            units.push_back(static_cast<std::uint16_t>(lo | (hi << 8)));
          }
          while (!units.empty() && units.back() == 0) units.pop_back();
          text = utf16_to_utf8(units);
        }
        value.data = std::move(text);
        break;
      }
      default: return kit::Err(DwgError::eof(r.position()));
    }
  }
  KIT_TRY_ASSIGN(value.unit_type, r.read_bl());
  KIT_TRY_ASSIGN(value.format, r.read_text(v));
  KIT_TRY_ASSIGN(value.text, r.read_text(v));
  return value;
}

}  // namespace brenk::reader
