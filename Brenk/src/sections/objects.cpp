#include <brenk/sections/objects.hpp>

#include <brenk/reader/bit_reader.hpp>
#include <brenk/reader/object.hpp>
#include <brenk/reader/proxy.hpp>
#include <brenk/sections/document.hpp>
#include <brenk/tables/tables.hpp>

#include <algorithm>

namespace brenk::sections {

namespace {

using reader::BitReader;
using reader::FixedType;
using reader::resolve_handle_ref;

constexpr std::uint32_t kMaxDictionaryItems = 0x100000;

// The reader at the object, and the handle-stream start (R2007 and later) found by probing.
struct Located {
  BitReader reader;
  std::optional<std::uint64_t> handle_stream;
};

DwgResult<Located> locate(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  KIT_TRY_ASSIGN(auto stream, reader::probe_handle_stream(data, offset, v));
  return Located{BitReader(data, offset), stream};
}

// Parent, reactors and (unless missing) the extension dictionary: read and dropped.
DwgResult<void> skip_owner_run(BitReader& r, const reader::ObjectHeader& h) {
  KIT_TRY(r.read_handle());
  for (std::uint64_t i = 0; i < h.reactor_count; ++i) KIT_TRY(r.read_handle());
  if (!h.xdic_missing) KIT_TRY(r.read_handle());
  return {};
}

template <class Record>
void add_named(DwgDocument& doc, std::vector<std::pair<std::uint64_t, Record>>& list, std::uint64_t handle,
               Record record) {
  if (!record.name.empty()) doc.names_by_handle[handle] = record.name;
  list.emplace_back(handle, std::move(record));
}

// Whether the entry's type code is a class with this DXF name.
bool class_named(const DwgDocument& doc, const ObjectIndexEntry& e, std::string_view name) {
  if (e.type_code < 500 || doc.classes.empty()) return false;
  const auto* cls = doc.classes.find(e.type_code);
  return cls && cls->dxf_name == name;
}

template <class Record>
void add(std::vector<std::pair<std::uint64_t, Record>>& list, std::uint64_t handle, DwgResult<Record> record) {
  if (record) list.emplace_back(handle, std::move(*record));
}

// Objects of a class found by its DXF name (compared exactly); other classes are not decoded.
void decode_class_object(DwgDocument& doc, const ObjectIndexEntry& e, std::span<const std::uint8_t> data) {
  const auto* cls = doc.classes.find(e.type_code);
  if (!cls) return;
  const std::string_view name = cls->dxf_name;
  const DwgVersion v = doc.version;
  const std::uint64_t at = e.offset;
  if (name == "ACDBDICTIONARYWDFLT") {
    add(doc.dictionaries, e.handle, decode_dictionary_with_default(data, at, v));
  } else if (name == "SUN") {
    add(doc.suns, e.handle, decode_sun(data, at, v));
  } else if (name == "SCALE") {
    add(doc.scales, e.handle, decode_scale(data, at, v));
  } else if (name == "DBCOLOR") {
    add(doc.db_colors, e.handle, decode_dbcolor(data, at, v));
  } else if (name == "MATERIAL") {
    if (auto m = decode_material(data, at, v)) add_named(doc, doc.materials, e.handle, std::move(*m));
  } else if (name == "IMAGEDEF") {
    add(doc.image_defs, e.handle, decode_imagedef(data, at, v));
  } else if (name == "PDFDEFINITION" || name == "DWFDEFINITION" || name == "DGNDEFINITION") {
    add(doc.underlay_defs, e.handle, decode_underlay_def(data, at, v, name));
  } else if (name == "TABLESTYLE") {
    if (auto t = decode_tablestyle(data, at, v)) add_named(doc, doc.table_styles, e.handle, std::move(*t));
  } else if (name == "VISUALSTYLE") {
    add(doc.visual_styles, e.handle, decode_visualstyle(data, at, v));
  } else if (name == "MLEADERSTYLE") {
    add(doc.mleader_styles, e.handle, decode_mleaderstyle(data, at, v));
  } else if (name == "DICTIONARYVAR") {
    add(doc.dictionary_vars, e.handle, decode_dictionaryvar(data, at, v));
  } else if (name == "SORTENTSTABLE" || name == "ACDBSORTENTSTABLE") {
    add(doc.sortents_tables, e.handle, decode_sortentstable(data, at, v));
  }
}

}  // namespace

DwgResult<DictionaryRecord> decode_dictionary(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  KIT_TRY_ASSIGN(auto at, locate(data, offset, v));
  BitReader& r = at.reader;
  KIT_TRY_ASSIGN(auto h, reader::read_object_header_xdic(r, v));
  DictionaryRecord dict;
  dict.reactor_count = static_cast<std::uint32_t>(h.reactor_count);
  KIT_TRY_ASSIGN(auto raw_count, r.read_bl());
  const auto count = static_cast<std::int32_t>(raw_count);
  if (count < 0 || raw_count > kMaxDictionaryItems) return kit::Err(DwgError::eof(r.position()));
  // R13 stores no byte here; R14 one, R2000 and later the cloning flag and the hard-owner byte.
  if (v == DwgVersion::R14) {
    KIT_TRY(r.read_rc());
  } else if (v != DwgVersion::R13) {
    KIT_TRY(r.read_bs());
    KIT_TRY(r.read_rc());
  }
  dict.entries.reserve(std::min<std::uint64_t>(raw_count, r.bits_left() / 2));
  for (std::uint32_t i = 0; i < raw_count; ++i) {
    KIT_TRY_ASSIGN(auto name, r.read_text(v));
    dict.entries.emplace_back(std::move(name), 0);
  }
  if (at.handle_stream) r.seek_bit(*at.handle_stream);
  KIT_TRY(skip_owner_run(r, h));
  for (auto& entry : dict.entries) {
    if (auto ref = r.read_handle()) entry.second = resolve_handle_ref(ref->value, ref->code, h.handle);
  }
  return dict;
}

DwgResult<GroupRecord> decode_group(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v) {
  KIT_TRY_ASSIGN(auto at, locate(data, offset, v));
  BitReader& r = at.reader;
  KIT_TRY_ASSIGN(auto h, reader::read_object_header_xdic(r, v));
  GroupRecord group;
  KIT_TRY_ASSIGN(group.name, r.read_text(v));
  KIT_TRY_ASSIGN(auto unnamed, r.read_bs());
  KIT_TRY_ASSIGN(auto selectable, r.read_bs());
  group.unnamed = unnamed != 0;
  group.selectable = selectable != 0;
  KIT_TRY_ASSIGN(auto raw_count, r.read_bl());
  const auto count = static_cast<std::int32_t>(raw_count);
  if (at.handle_stream) r.seek_bit(*at.handle_stream);
  KIT_TRY(skip_owner_run(r, h));
  for (std::int32_t i = 0; i < count; ++i) {
    auto ref = r.read_handle();
    if (!ref) break;
    group.entities.push_back(resolve_handle_ref(ref->value, ref->code, h.handle));
  }
  return group;
}

DwgResult<MLineStyleRecord> decode_mline_style(std::span<const std::uint8_t> data, std::uint64_t offset,
                                               DwgVersion v) {
  BitReader r(data, offset);
  KIT_TRY(reader::read_object_header(r, v));
  MLineStyleRecord style;
  KIT_TRY_ASSIGN(style.name, r.read_text(v));
  KIT_TRY_ASSIGN(style.description, r.read_text(v));
  KIT_TRY_ASSIGN(style.flags, r.read_bs());
  KIT_TRY_ASSIGN(style.fill_color, r.read_cmc(v));
  KIT_TRY_ASSIGN(style.start_angle, r.read_bd());
  KIT_TRY_ASSIGN(style.end_angle, r.read_bd());
  KIT_TRY_ASSIGN(auto n, r.read_rc());
  for (std::uint8_t i = 0; i < n; ++i) {
    MLineStyleLine line;
    KIT_TRY_ASSIGN(line.offset, r.read_bd());
    KIT_TRY_ASSIGN(line.color, r.read_cmc(v));
    if (v != DwgVersion::R2018) {
      KIT_TRY_ASSIGN(line.linetype_index, r.read_bs());
    }
    style.lines.push_back(line);
  }
  return style;
}

DwgResult<ProxyObjectRecord> decode_proxy_object(std::span<const std::uint8_t> data, const ObjectIndexEntry& entry,
                                                 DwgVersion v) {
  KIT_TRY_ASSIGN(auto at, locate(data, entry.offset, v));
  KIT_TRY_ASSIGN(auto h, reader::read_object_header_xdic(at.reader, v));
  KIT_TRY_ASSIGN(auto proxy, reader::decode_proxy_record(at.reader, v, at.handle_stream));
  const auto raw = raw_record(data, entry);
  return ProxyObjectRecord{std::move(proxy), h.handle, std::vector<std::uint8_t>(raw.begin(), raw.end())};
}

void decode_objects(DwgDocument& doc) {
  const auto data = doc.objects_bytes();
  const DwgVersion v = doc.version;
  for (const ObjectIndexEntry& e : doc.object_index) {
    const auto& type = e.object_type;
    if (type.is(FixedType::Dictionary)) {
      if (auto d = decode_dictionary(data, e.offset, v)) doc.dictionaries.emplace_back(e.handle, std::move(*d));
    } else if (type.is(FixedType::Group)) {
      if (auto g = decode_group(data, e.offset, v)) doc.groups.emplace_back(e.handle, std::move(*g));
    } else if (type.is(FixedType::MLineStyle)) {
      if (auto s = decode_mline_style(data, e.offset, v)) doc.mline_styles.emplace_back(e.handle, std::move(*s));
    } else if (type.is(FixedType::ProxyObject)) {
      if (auto p = decode_proxy_object(data, e, v)) doc.proxy_objects.emplace_back(e.handle, std::move(*p));
    } else if (type.is(FixedType::XRecord) || class_named(doc, e, "XRECORD")) {
      if (auto x = decode_xrecord(data, e.offset, v)) doc.xrecords.emplace_back(e.handle, std::move(*x));
    } else if (type.is(FixedType::Layout) || class_named(doc, e, "LAYOUT")) {
      if (auto l = decode_layout(data, e.offset, v)) {
        if (!l->layout_name.empty()) doc.names_by_handle[e.handle] = l->layout_name;
        doc.layouts.emplace_back(e.handle, std::move(*l));
      }
    } else if (e.type_code >= 500 && !doc.classes.empty()) {
      decode_class_object(doc, e, data);
    } else if (type.is(FixedType::Layer)) {
      if (auto l = tables::decode_layer(data, e.offset, v)) add_named(doc, doc.layers, e.handle, std::move(*l));
    } else if (type.is(FixedType::View)) {
      if (auto r = tables::decode_view(data, e.offset, v)) add_named(doc, doc.views, e.handle, std::move(*r));
    } else if (type.is(FixedType::Ucs)) {
      if (auto r = tables::decode_ucs(data, e.offset, v)) add_named(doc, doc.ucs_records, e.handle, std::move(*r));
    } else if (type.is(FixedType::Vport)) {
      if (auto r = tables::decode_vport(data, e.offset, v)) add_named(doc, doc.vports, e.handle, std::move(*r));
    } else if (type.is(FixedType::BlockHeader)) {
      if (auto b = tables::decode_block_header(data, e.offset, v)) {
        add_named(doc, doc.block_records, e.handle, std::move(*b));
      }
    } else if (type.is(FixedType::Style)) {
      if (auto s = tables::decode_style(data, e.offset, v)) add_named(doc, doc.text_styles, e.handle, std::move(*s));
    } else if (type.is(FixedType::Ltype)) {
      if (auto l = tables::decode_ltype(data, e.offset, v)) add_named(doc, doc.linetypes, e.handle, std::move(*l));
    } else if (type.is(FixedType::DimStyle)) {
      if (auto d = tables::decode_dimstyle(data, e.offset, v)) add_named(doc, doc.dim_styles, e.handle, std::move(*d));
    } else if (type.is(FixedType::AppId) || type.is(FixedType::VpEntHdr)) {
      if (auto name = tables::decode_record_name(data, e.offset, v); name && !name->empty()) {
        doc.names_by_handle[e.handle] = std::move(*name);
      }
    }
  }
}

}  // namespace brenk::sections
