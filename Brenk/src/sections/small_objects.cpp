// Small class-based objects: each a common header and a short run of leading fields; the rest of
// the object is not read.

#include <brenk/sections/objects.hpp>

#include <brenk/reader/bit_reader.hpp>
#include <brenk/reader/object.hpp>

#include <cmath>

namespace brenk::sections {

namespace {

using reader::BitReader;

constexpr std::uint32_t kMaxDictionaryItems = 0x100000;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

}  // namespace

DwgResult<DictionaryRecord> decode_dictionary_with_default(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                           DwgVersion v) {
  KIT_TRY_ASSIGN(auto handle_stream, reader::probe_handle_stream(data, offset, v));
  BitReader r(data, offset);
  KIT_TRY_ASSIGN(auto h, reader::read_object_header_xdic(r, v));
  DictionaryRecord dict;
  dict.reactor_count = static_cast<std::uint32_t>(h.reactor_count);
  KIT_TRY_ASSIGN(auto count, r.read_bl());
  if (count > kMaxDictionaryItems) return kit::Err(DwgError::eof(r.position()));
  KIT_TRY(r.read_bs());
  KIT_TRY(r.read_rc());
  for (std::uint32_t i = 0; i < count; ++i) {
    KIT_TRY_ASSIGN(auto name, r.read_text(v));
    dict.entries.emplace_back(std::move(name), 0);
  }
  if (handle_stream) r.seek_bit(*handle_stream);
  KIT_TRY(r.read_handle());
  for (std::uint64_t i = 0; i < h.reactor_count; ++i) {
    KIT_TRY(r.read_handle());
  }
  if (!h.xdic_missing) {
    KIT_TRY(r.read_handle());
  }
  for (auto& entry : dict.entries) {
    if (auto ref = r.read_handle()) entry.second = reader::resolve_handle_ref(ref->value, ref->code, h.handle);
  }
  return dict;
}

DwgResult<DictionaryVarRecord> decode_dictionaryvar(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                    DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY(reader::read_object_header(r, v));
  DictionaryVarRecord rec;
  KIT_TRY_ASSIGN(rec.schema, r.read_rc());
  KIT_TRY_ASSIGN(rec.value, r.read_text(v));
  return rec;
}

DwgResult<ScaleRecord> decode_scale(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY(reader::read_object_header(r, v));
  ScaleRecord rec;
  KIT_TRY(r.read_bs());
  KIT_TRY_ASSIGN(rec.name, r.read_text(v));
  KIT_TRY_ASSIGN(rec.paper_units, r.read_bd());
  KIT_TRY_ASSIGN(rec.drawing_units, r.read_bd());
  KIT_TRY_ASSIGN(rec.is_unit_scale, r.read_b());
  return rec;
}

DwgResult<CellColor> decode_dbcolor(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY(reader::read_object_header(r, v));
  CellColor c;
  KIT_TRY_ASSIGN(auto index, r.read_bs());
  c.color_index = static_cast<std::int16_t>(index);
  if (at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(c.true_color, r.read_bl());
    KIT_TRY_ASSIGN(c.color_flags, r.read_rc());
    if (c.color_flags & 1) {
      KIT_TRY_ASSIGN(c.color_name, r.read_text(v));
    }
    if (c.color_flags & 2) {
      KIT_TRY_ASSIGN(c.book_name, r.read_text(v));
    }
  }
  return c;
}

DwgResult<ImageDefRecord> decode_imagedef(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY(reader::read_object_header(r, v));
  ImageDefRecord rec;
  KIT_TRY(r.read_bl());
  KIT_TRY_ASSIGN(rec.image_width, r.read_rd());
  KIT_TRY_ASSIGN(rec.image_height, r.read_rd());
  KIT_TRY_ASSIGN(rec.file_path, r.read_text(v));
  KIT_TRY_ASSIGN(rec.is_loaded, r.read_b());
  KIT_TRY_ASSIGN(rec.resolution_units, r.read_rc());
  KIT_TRY_ASSIGN(auto pixel, r.read_rd());
  // A zero, negative or NaN pixel size would make every image size derived from it unusable.
  rec.pixel_size = pixel > 0 ? pixel : 1.0;
  return rec;
}

DwgResult<UnderlayDefRecord> decode_underlay_def(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v,
                                                 std::string_view class_name) {
  BitReader r(data, offset);
  KIT_TRY(reader::read_object_header(r, v));
  UnderlayDefRecord rec;
  rec.class_name = std::string(class_name);
  KIT_TRY_ASSIGN(rec.file_path, r.read_text(v));
  KIT_TRY_ASSIGN(rec.sheet_name, r.read_text(v));
  return rec;
}

DwgResult<SunRecord> decode_sun(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY(reader::read_object_header(r, v));
  SunRecord s;
  KIT_TRY_ASSIGN(auto class_version, r.read_bl());
  s.class_version = static_cast<std::int32_t>(class_version);
  KIT_TRY_ASSIGN(s.is_on, r.read_b());
  KIT_TRY_ASSIGN(auto color, r.read_bs());
  s.color_index = static_cast<std::int16_t>(color);
  KIT_TRY_ASSIGN(s.intensity, r.read_bd());
  KIT_TRY_ASSIGN(auto day, r.read_bl());
  s.julian_day = static_cast<std::int32_t>(day);
  KIT_TRY_ASSIGN(auto time, r.read_bl());
  s.time = static_cast<std::int32_t>(time);
  KIT_TRY_ASSIGN(s.daylight_savings, r.read_b());
  KIT_TRY_ASSIGN(s.cast_shadows, r.read_b());
  KIT_TRY_ASSIGN(auto shadow_type, r.read_bl());
  s.shadow_type = static_cast<std::int32_t>(shadow_type);
  KIT_TRY_ASSIGN(auto map_size, r.read_bs());
  s.shadow_map_size = static_cast<std::int16_t>(map_size);
  KIT_TRY_ASSIGN(s.shadow_softness, r.read_rc());
  return s;
}

DwgResult<MaterialRecord> decode_material(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY(reader::read_object_header(r, v));
  MaterialRecord m;
  KIT_TRY_ASSIGN(m.name, r.read_text(v));
  KIT_TRY_ASSIGN(m.description, r.read_text(v));
  return m;
}

DwgResult<VisualStyleRecord> decode_visualstyle(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY(reader::read_object_header(r, v));
  VisualStyleRecord s;
  KIT_TRY_ASSIGN(s.description, r.read_text(v));
  for (std::int32_t* field : {&s.style_type, &s.face_lighting_model, &s.face_lighting_quality, &s.face_color_mode,
                              &s.face_modifier}) {
    KIT_TRY_ASSIGN(auto value, r.read_bl());
    *field = static_cast<std::int32_t>(value);
  }
  KIT_TRY_ASSIGN(s.face_opacity, r.read_bd());
  KIT_TRY_ASSIGN(s.face_specular, r.read_bd());
  return s;
}

DwgResult<MLeaderStyleRecord> decode_mleaderstyle(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                  DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY(reader::read_object_header(r, v));
  MLeaderStyleRecord s;
  for (std::int16_t* field : {&s.content_type, &s.mleader_order, &s.leader_order}) {
    KIT_TRY_ASSIGN(auto value, r.read_bs());
    *field = static_cast<std::int16_t>(value);
  }
  KIT_TRY_ASSIGN(auto points, r.read_bl());
  s.max_leader_points = static_cast<std::int32_t>(points);
  KIT_TRY_ASSIGN(s.first_segment_angle, r.read_bd());
  KIT_TRY_ASSIGN(s.second_segment_angle, r.read_bd());
  return s;
}

DwgResult<SortEntsTable> decode_sortentstable(std::span<const std::uint8_t> data, std::uint64_t offset,
                                              DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY_ASSIGN(auto size, r.read_ms());
  std::uint64_t handle_bits = 0;
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(handle_bits, r.read_umc());
  }
  const std::uint64_t after_sizes = r.position();
  KIT_TRY(r.read_object_type(v));
  std::uint64_t data_bits = 0;
  if (at_least(v, DwgVersion::R2000) && !at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(data_bits, r.read_rl());
  }
  KIT_TRY_ASSIGN(auto own, r.read_handle());
  const std::uint64_t self = own.value;
  while (true) {
    KIT_TRY_ASSIGN(auto raw_size, r.read_bs());
    const auto eed_size = static_cast<std::int16_t>(raw_size);
    if (eed_size <= 0) break;
    KIT_TRY(r.read_handle());
    KIT_TRY(r.read_bytes(static_cast<std::uint64_t>(eed_size)));
  }
  if (!at_least(v, DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(data_bits, r.read_rl());
  }
  KIT_TRY_ASSIGN(auto reactors, r.read_bl());
  bool xdic_missing = false;
  if (at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(xdic_missing, r.read_b());
  }
  if (at_least(v, DwgVersion::R2013)) {
    KIT_TRY(r.read_b());
  }
  if (at_least(v, DwgVersion::R2010)) {
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    data_bits = handle_bits > bits ? 0 : bits - handle_bits;
  }
  KIT_TRY_ASSIGN(auto count, r.read_bl());
  if (count > kMaxDictionaryItems) return kit::Err(DwgError::eof(r.position()));
  SortEntsTable table;
  table.entries.reserve(std::min<std::uint64_t>(count, r.bits_left() / 8 + 1));
  for (std::uint32_t i = 0; i < count; ++i) {
    KIT_TRY_ASSIGN(auto ref, r.read_handle());
    table.entries.emplace_back(reader::resolve_handle_ref(ref.value, ref.code, self), 0);
  }
  r.seek_bit(after_sizes + data_bits);
  KIT_TRY(r.read_handle());
  if (static_cast<std::int32_t>(reactors) > 0) {
    for (std::uint32_t i = 0; i < reactors; ++i) {
      KIT_TRY(r.read_handle());
    }
  }
  if (!xdic_missing) {
    KIT_TRY(r.read_handle());
  }
  KIT_TRY_ASSIGN(auto block, r.read_handle());
  table.block_handle = reader::resolve_handle_ref(block.value, block.code, self);
  for (auto& entry : table.entries) {
    KIT_TRY_ASSIGN(auto ref, r.read_handle());
    entry.second = reader::resolve_handle_ref(ref.value, ref.code, self);
  }
  return table;
}

}  // namespace brenk::sections
