#include <brenk/reader/entity.hpp>

#include <brenk/reader/bit_reader.hpp>
#include <brenk/reader/entity_common.hpp>
#include <brenk/reader/entity_kinds.hpp>
#include <brenk/reader/object_type.hpp>
#include <brenk/reader/proxy.hpp>
#include <brenk/reader/string_stream.hpp>

#include <algorithm>

#include <kit/diag.hpp>
#include <kit/text/utf8.hpp>

#include <cstdlib>

namespace brenk::reader {

namespace {

using namespace brenk::entities;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

// Where the record's handle stream starts, and whether that is known before the kind's fields.
struct Framing {
  std::uint64_t data_start = 0;  // byte
  std::uint64_t data_bits = 0;
  std::uint16_t type_code = 0;
  [[nodiscard]] std::uint64_t handle_stream_start() const { return data_start * 8 + data_bits; }
};

DwgResult<DwgLine> decode_line(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgLine e{std::move(header), {}, {}, 0, kUnitZ};
  if (!at_least(v, DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(e.start, r.read_3bd());
    KIT_TRY_ASSIGN(e.end, r.read_3bd());
    KIT_TRY_ASSIGN(e.thickness, r.read_bd());
    KIT_TRY_ASSIGN(e.extrusion, r.read_3bd());
    return e;
  }
  KIT_TRY_ASSIGN(auto z_is_zero, r.read_b());
  KIT_TRY_ASSIGN(e.start.x, r.read_rd());
  KIT_TRY_ASSIGN(e.end.x, r.read_dd(e.start.x));
  KIT_TRY_ASSIGN(e.start.y, r.read_rd());
  KIT_TRY_ASSIGN(e.end.y, r.read_dd(e.start.y));
  if (!z_is_zero) {
    KIT_TRY_ASSIGN(e.start.z, r.read_rd());
    KIT_TRY_ASSIGN(e.end.z, r.read_dd(e.start.z));
  }
  KIT_TRY_ASSIGN(e.thickness, r.read_bt(v));
  KIT_TRY_ASSIGN(e.extrusion, r.read_be(v));
  return e;
}

DwgResult<DwgCircle> decode_circle(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgCircle e{std::move(header), {}, 0, 0, kUnitZ};
  KIT_TRY_ASSIGN(e.center, r.read_3bd());
  KIT_TRY_ASSIGN(e.radius, r.read_bd());
  KIT_TRY_ASSIGN(e.thickness, r.read_bt(v));
  KIT_TRY_ASSIGN(e.extrusion, r.read_be(v));
  return e;
}

DwgResult<DwgArc> decode_arc(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgArc e{std::move(header), {}, 0, 0, 0, 0, kUnitZ};
  KIT_TRY_ASSIGN(e.center, r.read_3bd());
  KIT_TRY_ASSIGN(e.radius, r.read_bd());
  KIT_TRY_ASSIGN(e.thickness, r.read_bt(v));
  KIT_TRY_ASSIGN(e.extrusion, r.read_be(v));
  KIT_TRY_ASSIGN(e.start_angle, r.read_bd());
  KIT_TRY_ASSIGN(e.end_angle, r.read_bd());
  return e;
}

DwgResult<DwgPoint> decode_point(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgPoint e{std::move(header), {}, 0, kUnitZ, 0};
  KIT_TRY_ASSIGN(e.position, r.read_3bd());
  KIT_TRY_ASSIGN(e.thickness, r.read_bt(v));
  KIT_TRY_ASSIGN(e.extrusion, r.read_be(v));
  KIT_TRY_ASSIGN(e.x_axis_angle, r.read_bd());
  return e;
}

DwgResult<DwgEllipse> decode_ellipse(BitReader& r, DwgEntityHeader header) {
  DwgEllipse e{std::move(header), {}, {}, kUnitZ, 0, 0, 0};
  KIT_TRY_ASSIGN(e.center, r.read_3bd());
  KIT_TRY_ASSIGN(e.major_axis, r.read_3bd());
  KIT_TRY_ASSIGN(e.extrusion, r.read_3bd());  // three BD in every version
  KIT_TRY_ASSIGN(e.axis_ratio, r.read_bd());
  KIT_TRY_ASSIGN(e.start_param, r.read_bd());
  KIT_TRY_ASSIGN(e.end_param, r.read_bd());
  return e;
}

template <class T>
DwgResult<T> decode_xline_or_ray(BitReader& r, DwgEntityHeader header) {
  T e{std::move(header), {}, {}};
  KIT_TRY_ASSIGN(e.base_point, r.read_3bd());
  KIT_TRY_ASSIGN(e.direction, r.read_3bd());
  return e;
}

template <class T>
DwgResult<T> decode_solid_or_trace(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  T e{std::move(header), {}, 0, kUnitZ};
  KIT_TRY_ASSIGN(e.thickness, r.read_bt(v));
  KIT_TRY_ASSIGN(auto elevation, r.read_bd());
  for (auto& corner : e.corners) {
    KIT_TRY_ASSIGN(auto xy, r.read_2rd());
    corner = Point3{xy.x, xy.y, elevation};
  }
  KIT_TRY_ASSIGN(e.extrusion, r.read_be(v));
  return e;
}

DwgResult<DwgFace3D> decode_face3d(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgFace3D e{std::move(header), {}, 0};
  if (!at_least(v, DwgVersion::R2000)) {
    for (auto& corner : e.corners) {
      KIT_TRY_ASSIGN(corner, r.read_3bd());
    }
    KIT_TRY_ASSIGN(auto flags, r.read_bs());
    e.invisible_edges = static_cast<std::int16_t>(flags);
    return e;
  }
  KIT_TRY_ASSIGN(auto no_flags, r.read_b());
  KIT_TRY_ASSIGN(auto z_is_zero, r.read_b());
  KIT_TRY_ASSIGN(e.corners[0].x, r.read_rd());
  KIT_TRY_ASSIGN(e.corners[0].y, r.read_rd());
  if (!z_is_zero) {
    KIT_TRY_ASSIGN(e.corners[0].z, r.read_rd());
  }
  for (std::size_t i = 1; i < 4; ++i) {
    KIT_TRY_ASSIGN(e.corners[i], r.read_3dd(e.corners[i - 1]));
  }
  if (!no_flags) {
    KIT_TRY_ASSIGN(auto flags, r.read_bs());
    e.invisible_edges = static_cast<std::int16_t>(flags);
  }
  return e;
}

DwgResult<DwgShape> decode_shape(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgShape e{std::move(header), {}, 0, 0, 0, 0, 0, 0, kUnitZ, 0};
  KIT_TRY_ASSIGN(e.insertion, r.read_3bd());
  KIT_TRY_ASSIGN(e.scale, r.read_bd());
  KIT_TRY_ASSIGN(e.rotation, r.read_bd());
  KIT_TRY_ASSIGN(e.width_factor, r.read_bd());
  KIT_TRY_ASSIGN(e.oblique_angle, r.read_bd());
  KIT_TRY_ASSIGN(e.thickness, r.read_bd());
  KIT_TRY_ASSIGN(auto number, r.read_bs());
  e.shape_number = static_cast<std::int16_t>(number);
  KIT_TRY_ASSIGN(e.extrusion, r.read_be(v));
  return e;
}

// Reads one kind-specific reference, resolved against the own handle; an unreadable one is dropped.
void read_kind_handle(BitReader& r, const EntityCommonData& common, std::uint64_t& field) {
  if (auto ref = r.read_handle()) field = resolve_handle_ref(ref->value, ref->code, common.handle);
}

std::optional<std::uint8_t> dimension_kind(std::string_view name) {
  if (name == "DIMENSION_ORDINATE") return 0;
  if (name == "DIMENSION_LINEAR") return 1;
  if (name == "DIMENSION_ALIGNED") return 2;
  if (name == "DIMENSION_ANG3PT") return 3;
  if (name == "DIMENSION_ANG2LN") return 4;
  if (name == "DIMENSION_RADIUS") return 5;
  if (name == "DIMENSION_DIAMETER") return 6;
  if (name == "ARC_DIMENSION") return 7;
  if (name == "LARGE_RADIAL_DIMENSION") return 8;
  return std::nullopt;
}

// A leader's annotation and style: an absolute reference of value 0 is a null reference.
void read_leader_handle(BitReader& r, const EntityCommonData& common, std::uint64_t& field) {
  auto ref = r.read_handle();
  if (!ref) return;
  if (ref->code >= 2 && ref->code <= 5 && ref->value == 0) {
    field = 0;
    return;
  }
  field = resolve_handle_ref(ref->value, ref->code, common.handle);
}

void read_viewport_handles(BitReader& r, const EntityCommonData& common, DwgVersion v, DwgViewport& e) {
  const auto count = static_cast<std::uint64_t>(std::max(e.frozen_layer_count, 0));
  e.frozen_layer_handles.reserve(static_cast<std::size_t>(std::min(count, r.bits_left() / 8)));
  for (std::uint64_t i = 0; i < count; ++i) {
    auto ref = r.read_handle();
    if (!ref) break;  // every later read fails too
    e.frozen_layer_handles.push_back(resolve_handle_ref(ref->value, ref->code, common.handle));
  }
  read_kind_handle(r, common, e.clip_boundary_handle);
  read_kind_handle(r, common, e.named_ucs_handle);
  read_kind_handle(r, common, e.base_ucs_handle);
  if (at_least(v, DwgVersion::R2007)) {
    read_kind_handle(r, common, e.background_handle);
    read_kind_handle(r, common, e.visual_style_handle);
    read_kind_handle(r, common, e.shade_plot_handle);
    read_kind_handle(r, common, e.sun_handle);
  }
}

void read_mleader_handles(BitReader& r, const EntityCommonData& common, DwgVersion v, DwgMLeader& e) {
  if (at_least(v, DwgVersion::R2010)) {
    for (auto& root : e.context.roots) {
      for (auto& line : root.lines) {
        if (auto ref = r.read_handle()) line.arrow_head_handle = ref->value;
        if (auto ref = r.read_handle()) line.extra_handle = ref->value;
      }
    }
  }
  if (e.context.has_text_content == 1) {
    read_kind_handle(r, common, e.text_style_handle);
  } else if (e.context.has_block_content == 1) {
    read_kind_handle(r, common, e.block_handle);
  }
  read_kind_handle(r, common, e.mleader_style_handle);
  read_kind_handle(r, common, e.leader_linetype_handle);
  // These three repeat references of the context; a reference to the entity itself means none.
  auto unless_self = [&](std::uint64_t& field, bool only_if_unset) {
    std::uint64_t value = 0;
    read_kind_handle(r, common, value);
    if (value != common.handle && (!only_if_unset || field == 0)) field = value;
  };
  unless_self(e.arrow_head_handle, false);
  unless_self(e.text_style_handle, true);
  unless_self(e.block_handle, true);
  const std::size_t arrows = std::min<std::size_t>(e.arrow_head_is_default.size(), 1024);
  e.arrow_head_overrides.assign(arrows, 0);
  for (std::uint64_t& h : e.arrow_head_overrides) read_kind_handle(r, common, h);
  const std::size_t labels = std::min<std::size_t>(e.block_labels.size(), 1024);
  for (std::size_t i = 0; i < labels; ++i) read_kind_handle(r, common, e.block_labels[i].attribute_definition);
}

DwgWipeout as_wipeout(DwgImage image) {
  DwgWipeout w;
  w.clip_boundary = std::move(image.clip_boundary);
  w.header = std::move(image.header);
  w.insertion_point = image.insertion_point;
  w.u_vector = image.u_vector;
  w.v_vector = image.v_vector;
  w.size_u = image.size_u;
  w.size_v = image.size_v;
  w.class_version = image.class_version;
  w.display_props = image.display_props;
  w.clipping = image.clipping;
  w.brightness = image.brightness;
  w.contrast = image.contrast;
  w.fade = image.fade;
  return w;
}

DwgEntity unknown(DwgEntityHeader header, std::uint16_t type_code) {
  return DwgUnknown{std::move(header), nullptr, type_code, std::nullopt};
}

// The decoded kind, or nullopt when the name has no decoder of its own here.
DwgResult<std::optional<DwgEntity>> decode_kind(std::string_view name, BitReader& r, DwgEntityHeader header,
                                                DwgVersion v, std::optional<std::uint64_t> handle_stream_start) {
  using Out = std::optional<DwgEntity>;
  auto wrap = [](auto result) -> DwgResult<Out> {
    if (!result) return kit::Err(std::move(result).error());
    return Out(DwgEntity(std::move(*result)));
  };
  if (name == "LINE") return wrap(decode_line(r, std::move(header), v));
  if (name == "CIRCLE") return wrap(decode_circle(r, std::move(header), v));
  if (name == "ARC") return wrap(decode_arc(r, std::move(header), v));
  if (name == "POINT") return wrap(decode_point(r, std::move(header), v));
  if (name == "ELLIPSE") return wrap(decode_ellipse(r, std::move(header)));
  if (name == "XLINE") return wrap(decode_xline_or_ray<DwgXLine>(r, std::move(header)));
  if (name == "RAY") return wrap(decode_xline_or_ray<DwgRay>(r, std::move(header)));
  if (name == "SOLID") return wrap(decode_solid_or_trace<DwgSolid>(r, std::move(header), v));
  if (name == "TRACE") return wrap(decode_solid_or_trace<DwgTrace>(r, std::move(header), v));
  if (name == "3DFACE") return wrap(decode_face3d(r, std::move(header), v));
  if (name == "SHAPE") return wrap(decode_shape(r, std::move(header), v));
  if (name == "TEXT") return wrap(detail::decode_text(r, std::move(header), v));
  if (name == "ATTRIB") return wrap(detail::decode_attribute(r, std::move(header), v, false));
  if (name == "ATTDEF") return wrap(detail::decode_attribute(r, std::move(header), v, true));
  if (name == "MTEXT") return wrap(detail::decode_mtext(r, std::move(header), v));
  if (name == "INSERT") return wrap(detail::decode_insert(r, std::move(header), v, false));
  if (name == "MINSERT") return wrap(detail::decode_insert(r, std::move(header), v, true));
  if (name == "POLYLINE_2D") return wrap(detail::decode_polyline(r, std::move(header), v, false));
  if (name == "POLYLINE_3D") return wrap(detail::decode_polyline(r, std::move(header), v, true));
  if (name == "POLYLINE_PFACE") return wrap(detail::decode_polyface_mesh(r, std::move(header), v));
  if (name == "POLYLINE_MESH") return wrap(detail::decode_polygon_mesh(r, std::move(header), v));
  if (name == "VERTEX_2D") return wrap(detail::decode_vertex(r, std::move(header), v, detail::VertexKind::TwoD));
  if (name == "VERTEX_3D") return wrap(detail::decode_vertex(r, std::move(header), v, detail::VertexKind::ThreeD));
  if (name == "VERTEX_MESH") return wrap(detail::decode_vertex(r, std::move(header), v, detail::VertexKind::Mesh));
  if (name == "VERTEX_PFACE") return wrap(detail::decode_vertex(r, std::move(header), v, detail::VertexKind::PFace));
  if (name == "LWPOLYLINE") return wrap(detail::decode_lwpolyline(r, std::move(header), v));
  if (name == "SPLINE") return wrap(detail::decode_spline(r, std::move(header), v));
  if (name == "HELIX") return wrap(detail::decode_helix(r, std::move(header), v));
  if (name == "HATCH") return wrap(detail::decode_hatch(r, std::move(header), v));
  if (name == "LEADER") return wrap(detail::decode_leader(r, std::move(header), v));
  if (auto kind = dimension_kind(name)) return wrap(detail::decode_dimension(r, std::move(header), v, *kind));
  if (name == "VIEWPORT") return wrap(detail::decode_viewport(r, std::move(header), v, handle_stream_start));
  if (name == "OLEFRAME") return wrap(detail::decode_ole_frame(r, std::move(header)));
  if (name == "OLE2FRAME") return wrap(detail::decode_ole2_frame(r, std::move(header), v));
  if (name == "TOLERANCE") return wrap(detail::decode_tolerance(r, std::move(header), v));
  if (name == "REGION" || name == "3DSOLID" || name == "BODY") {
    DwgAcis e;
    e.header = std::move(header);
    e.modeler_kind = name == "REGION" ? 0 : name == "3DSOLID" ? 1 : 2;
    auto m = read_modeler_data(r);
    e.modeler_data = std::move(m.bytes);
    e.format_version = m.format_version;
    e.is_empty = m.is_empty;
    e.unknown_bit = m.unknown_bit;
    return Out(DwgEntity(std::move(e)));
  }
  if (auto kind = surface_kind_from_class_name(name)) {
    DwgSurface e;
    e.header = std::move(header);
    e.surface_kind = *kind;
    e.class_number = 0;
    auto m = read_modeler_data(r);
    e.modeler_data = std::move(m.bytes);
    e.format_version = m.format_version;
    e.is_empty = m.is_empty;
    if (std::getenv("BRENK_SURFACE_TRACE") != nullptr) {
      const std::size_t head = std::min<std::size_t>(20, e.modeler_data.size());
      kit::diag::eprintln("[surface] {} h={:X} empty={} ver={} sab={} head={}", name, e.header.handle,
                          e.is_empty ? "true" : "false", static_cast<std::int16_t>(e.format_version),
                          e.modeler_data.size(),
                          kit::utf8::sanitize(std::string_view(reinterpret_cast<const char*>(e.modeler_data.data()), head)));
    }
    return Out(DwgEntity(std::move(e)));
  }
  if (name == "MLINE") return wrap(detail::decode_mline(r, std::move(header), v));
  if (name == "MESH") return wrap(detail::decode_mesh(r, std::move(header), v));
  if (name == "LIGHT") return wrap(detail::decode_light(r, std::move(header), v));
  if (name == "SECTIONOBJECT") return wrap(detail::decode_section(r, std::move(header), v));
  if (name == "IMAGE") return wrap(detail::decode_image(r, std::move(header), v));
  if (name == "WIPEOUT") {
    KIT_TRY_ASSIGN(auto image, detail::decode_image(r, std::move(header), v));
    return Out(DwgEntity(as_wipeout(std::move(image))));
  }
  if (name == "MULTILEADER") return wrap(detail::decode_mleader(r, std::move(header), v));
  if (name == "VERTEX_PFACE_FACE") {
    return wrap(detail::decode_vertex(r, std::move(header), v, detail::VertexKind::PFaceFace));
  }
  return Out();
}

}  // namespace

DwgResult<DwgEntity> decode_entity(std::span<const std::uint8_t> data, std::uint64_t offset, DwgVersion v,
                                   std::optional<std::string_view> class_name, bool class_is_entity,
                                   const std::vector<std::string>* strings) {
  BitReader r(data, offset & ((1ULL << 61) - 1));
  KIT_TRY_ASSIGN(auto size, r.read_ms());
  std::uint64_t handle_bits = 0;
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(handle_bits, r.read_umc());
  }
  Framing f;
  f.data_start = r.byte_pos();
  const std::uint64_t data_end_bits = static_cast<std::uint64_t>(data.size()) * 8;
  if (at_least(v, DwgVersion::R2000)) r.set_bit_limit(std::min((f.data_start + size) * 8, data_end_bits));
  KIT_TRY_ASSIGN(f.type_code, r.read_object_type(v));
  if (at_least(v, DwgVersion::R2010)) {
    const std::uint64_t bits = static_cast<std::uint64_t>(size) * 8;
    f.data_bits = handle_bits > bits ? 0 : bits - handle_bits;
  } else if (at_least(v, DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(f.data_bits, r.read_rl());
  }
  const bool stream_known = at_least(v, DwgVersion::R2000);
  if (at_least(v, DwgVersion::R2007)) {
    if (f.data_bits != 0 && strings == nullptr) {
      if (auto found = find_string_stream(data, f.data_start, f.data_bits)) r.set_string_stream(std::move(found->texts));
    } else {
      r.set_string_stream(strings ? *strings : std::vector<std::string>{});
    }
  }

  std::string_view name;
  const ObjectTypeRow* row = type_row_for_code(f.type_code);
  if (row && row->kind == ObjectTypeKind::Entity) {
    name = row->name;
  } else if (f.type_code <= 499) {
    return unknown(DwgEntityHeader{}, f.type_code);
  } else if (class_is_entity && class_name) {
    name = *class_name;
  } else {
    return unknown(DwgEntityHeader{}, f.type_code);
  }

  KIT_TRY_ASSIGN(auto common, read_common_entity_data(r, v));
  if (name == "FIELD") {
    return kit::Err(DwgError(DwgError::NotImplemented{"AcDbField body decode (raw_source MVP carry via fallback)"}));
  }

  std::optional<DwgEntity> entity;
  std::optional<std::uint64_t> proxy_end;
  if (name == "BLOCK") {
    KIT_TRY(r.read_text(v));
    entity = unknown(common.header, f.type_code);
  } else if (name == "ENDBLK" || name == "SEQEND") {
    entity = unknown(common.header, f.type_code);
  } else if (name == "PROXY_ENTITY" || name == "ACAD_PROXY_ENTITY") {
    std::optional<std::uint64_t> end;
    if (stream_known) {
      end = f.handle_stream_start();
    } else if (common.data_bits != 0) {
      end = f.data_start * 8 + common.data_bits;
    }
    auto proxy = decode_proxy_record(r, v, end);
    if (!proxy) return unknown(common.header, f.type_code);
    DwgUnknown u{common.header, nullptr, f.type_code, std::move(*proxy)};
    entity = DwgEntity(std::move(u));
    proxy_end = end;
  } else if (name == "ACAD_TABLE") {
    std::optional<std::uint64_t> start;
    if (stream_known) {
      start = f.handle_stream_start();
    } else if (common.data_bits != 0) {
      start = f.data_start * 8 + common.data_bits;
    }
    KIT_TRY_ASSIGN(auto table, detail::decode_table(r, common.header, v, start, common));
    entity = DwgEntity(std::move(table));
  } else {
    const auto stream_start = stream_known ? std::optional<std::uint64_t>(f.handle_stream_start()) : std::nullopt;
    KIT_TRY_ASSIGN(entity, decode_kind(name, r, common.header, v, stream_start));
    if (!entity) {
      // A kind without its own decoder yet: kept whole by the document read. Its common
      // references are still read where the stream's start is known.
      if (!stream_known && common.data_bits == 0) return unknown(common.header, f.type_code);
      entity = unknown(common.header, f.type_code);
    }
  }

  // The handle stream is read from where it starts whenever that is known: R2000 and later
  // from the framing, R13 and R14 from the common data's size in bits. Reading it where a kind's
  // fields ended would take undecoded trailing data (a solid's wireframe, say) for handles.
  if (proxy_end) {
    r.seek_bit(*proxy_end);
  } else if (stream_known) {
    r.seek_bit(f.handle_stream_start());
  } else if (common.data_bits != 0) {
    r.seek_bit(f.data_start * 8 + common.data_bits);
  }
  read_entity_handles(r, common, v, entities::common(*entity));
  if (auto* shape = std::get_if<DwgShape>(&*entity)) read_kind_handle(r, common, shape->style);
  if (auto* text = std::get_if<DwgText>(&*entity)) read_kind_handle(r, common, text->style_handle);
  if (auto* attrib = std::get_if<DwgAttribute>(&*entity)) read_kind_handle(r, common, attrib->style_handle);
  if (auto* mtext = std::get_if<DwgMText>(&*entity)) read_kind_handle(r, common, mtext->style_handle);
  if (auto* insert = std::get_if<DwgInsert>(&*entity)) read_kind_handle(r, common, insert->block_handle);
  if (auto* hatch = std::get_if<DwgHatch>(&*entity)) {
    std::int32_t total = 0;
    for (const auto& path : hatch->boundary_paths) total += static_cast<std::int32_t>(path.boundary_handle_count);
    for (std::int32_t i = 0; i < total; ++i) {
      auto ref = r.read_handle();
      if (!ref) break;  // every later read fails too
      hatch->boundary_handles.push_back(resolve_handle_ref(ref->value, ref->code, common.handle));
    }
  }
  if (auto* dim = std::get_if<DwgDimension>(&*entity)) {
    read_kind_handle(r, common, dim->dimstyle_handle);
    read_kind_handle(r, common, dim->block_handle);
  }
  if (auto* leader = std::get_if<DwgLeader>(&*entity)) {
    read_leader_handle(r, common, leader->annotation_handle);
    read_leader_handle(r, common, leader->dimstyle_handle);
  }
  if (auto* tolerance = std::get_if<DwgTolerance>(&*entity)) read_kind_handle(r, common, tolerance->dimstyle_handle);
  if (auto* mline = std::get_if<DwgMLine>(&*entity)) read_kind_handle(r, common, mline->style_handle);
  if (auto* image = std::get_if<DwgImage>(&*entity)) {
    read_kind_handle(r, common, image->imagedef_handle);
    read_kind_handle(r, common, image->imagedef_reactor_handle);
  }
  if (auto* wipeout = std::get_if<DwgWipeout>(&*entity)) {
    read_kind_handle(r, common, wipeout->imagedef_handle);
    read_kind_handle(r, common, wipeout->imagedef_reactor_handle);
  }
  if (auto* mleader = std::get_if<kit::Box<DwgMLeader>>(&*entity)) read_mleader_handles(r, common, v, **mleader);
  if (auto* viewport = std::get_if<DwgViewport>(&*entity)) read_viewport_handles(r, common, v, *viewport);
  return std::move(*entity);
}

}  // namespace brenk::reader
