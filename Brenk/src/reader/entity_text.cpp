// Text, attribute and multiline text decoders, and block references, polylines and vertices.

#include <brenk/reader/entity_kinds.hpp>

#include <algorithm>

namespace brenk::reader::detail {

namespace {

using namespace brenk::entities;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }
bool r13_r14(DwgVersion v) { return !at_least(v, DwgVersion::R2000); }

// The single-line text part shared by TEXT, ATTRIB and ATTDEF.
struct SingleLine {
  double elevation = 0;
  Point2 insertion;
  std::optional<Point2> alignment;  // nullopt: R2000+ flag 0x02 (no alignment point stored)
  Point2 alignment_r14;             // the two values as read by R13 and R14
  Point3 extrusion = kUnitZ;
  double thickness = 0, oblique_angle = 0, rotation = 0, height = 0, width_factor = 1.0;
  std::string text;
  std::int16_t generation = 0;
  std::uint16_t horizontal_alignment = 0;
  std::int16_t vertical_alignment = 0;
};

DwgResult<SingleLine> read_single_line(BitReader& r, DwgVersion v) {
  SingleLine t;
  if (r13_r14(v)) {
    KIT_TRY_ASSIGN(t.elevation, r.read_bd());
    KIT_TRY_ASSIGN(t.insertion, r.read_2rd());
    KIT_TRY_ASSIGN(t.alignment_r14, r.read_2rd());
    KIT_TRY_ASSIGN(t.extrusion, r.read_3bd());
    KIT_TRY_ASSIGN(t.thickness, r.read_bd());
    KIT_TRY_ASSIGN(t.oblique_angle, r.read_bd());
    KIT_TRY_ASSIGN(t.rotation, r.read_bd());
    KIT_TRY_ASSIGN(t.height, r.read_bd());
    KIT_TRY_ASSIGN(t.width_factor, r.read_bd());
    KIT_TRY_ASSIGN(t.text, r.read_text(v));
    KIT_TRY_ASSIGN(auto g, r.read_bs());
    KIT_TRY_ASSIGN(t.horizontal_alignment, r.read_bs());
    KIT_TRY_ASSIGN(auto va, r.read_bs());
    t.generation = static_cast<std::int16_t>(g);
    t.vertical_alignment = static_cast<std::int16_t>(va);
    t.alignment = t.alignment_r14;
    return t;
  }
  KIT_TRY_ASSIGN(auto f, r.read_rc());
  if ((f & 0x01U) == 0) {
    KIT_TRY_ASSIGN(t.elevation, r.read_rd());
  }
  KIT_TRY_ASSIGN(t.insertion, r.read_2rd());
  if ((f & 0x02U) == 0) {
    Point2 a;
    KIT_TRY_ASSIGN(a.x, r.read_dd(t.insertion.x));
    KIT_TRY_ASSIGN(a.y, r.read_dd(t.insertion.y));
    t.alignment = a;
  }
  KIT_TRY_ASSIGN(t.extrusion, r.read_be(v));
  KIT_TRY_ASSIGN(t.thickness, r.read_bt(v));
  if ((f & 0x04U) == 0) {
    KIT_TRY_ASSIGN(t.oblique_angle, r.read_rd());
  }
  if ((f & 0x08U) == 0) {
    KIT_TRY_ASSIGN(t.rotation, r.read_rd());
  }
  KIT_TRY_ASSIGN(t.height, r.read_rd());
  if ((f & 0x10U) == 0) {
    KIT_TRY_ASSIGN(t.width_factor, r.read_rd());
  }
  KIT_TRY_ASSIGN(t.text, r.read_text(v));
  if ((f & 0x20U) == 0) {
    KIT_TRY_ASSIGN(auto g, r.read_bs());
    t.generation = static_cast<std::int16_t>(g);
  }
  if ((f & 0x40U) == 0) {
    KIT_TRY_ASSIGN(t.horizontal_alignment, r.read_bs());
  }
  if ((f & 0x80U) == 0) {
    KIT_TRY_ASSIGN(auto va, r.read_bs());
    t.vertical_alignment = static_cast<std::int16_t>(va);
  }
  return t;
}

}  // namespace

DwgResult<DwgText> decode_text(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  KIT_TRY_ASSIGN(auto t, read_single_line(r, v));
  DwgText e;
  e.header = std::move(header);
  e.text = std::move(t.text);
  e.insertion_point = Point3{t.insertion.x, t.insertion.y, t.elevation};
  e.height = t.height;
  e.rotation = t.rotation;
  e.width_factor = t.width_factor;
  e.oblique_angle = t.oblique_angle;
  e.elevation = t.elevation;
  e.thickness = t.thickness;
  e.alignment_point = t.alignment ? *t.alignment : t.insertion;
  e.extrusion = t.extrusion;
  e.generation = t.generation;
  e.vertical_alignment = t.vertical_alignment;
  e.horizontal_alignment = t.horizontal_alignment > 5 ? 0 : static_cast<std::uint8_t>(t.horizontal_alignment);
  return e;
}

DwgResult<DwgAttribute> decode_attribute(BitReader& r, DwgEntityHeader header, DwgVersion v, bool definition) {
  KIT_TRY_ASSIGN(auto t, read_single_line(r, v));
  DwgAttribute e;
  e.header = std::move(header);
  e.is_definition = definition;
  if (r13_r14(v)) {
    if (t.alignment_r14.x != 0 || t.alignment_r14.y != 0) e.alignment_point = t.alignment_r14;
  } else {
    e.alignment_point = t.alignment;
  }
  e.elevation = t.elevation;
  e.text = std::move(t.text);
  e.insertion_point = Point3{t.insertion.x, t.insertion.y, t.elevation};
  e.height = t.height;
  e.rotation = t.rotation;
  e.width_factor = t.width_factor;
  e.oblique_angle = t.oblique_angle;
  e.extrusion = t.extrusion;
  e.thickness = t.thickness;
  e.generation = t.generation;
  e.horizontal_alignment = t.horizontal_alignment;
  e.vertical_alignment = static_cast<std::uint16_t>(t.vertical_alignment);
  if (at_least(v, DwgVersion::R2010)) KIT_TRY(r.read_rc());
  if (v == DwgVersion::R2018) KIT_TRY(r.read_rc());
  KIT_TRY_ASSIGN(e.tag, r.read_text(v));
  KIT_TRY_ASSIGN(auto length, r.read_bs());
  e.field_length = static_cast<std::int16_t>(length);
  KIT_TRY_ASSIGN(e.flags, r.read_rc());
  if (at_least(v, DwgVersion::R2007)) KIT_TRY(r.read_b());
  if (definition) {
    if (at_least(v, DwgVersion::R2010)) {
      KIT_TRY_ASSIGN(e.version, r.read_rc());
    }
    KIT_TRY_ASSIGN(e.prompt, r.read_text(v));
  }
  return e;
}

DwgResult<DwgMText> decode_mtext(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgMText e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(e.insertion_point, r.read_3bd());
  KIT_TRY_ASSIGN(e.extrusion, r.read_3bd());
  KIT_TRY_ASSIGN(e.x_axis_direction, r.read_3bd());
  KIT_TRY_ASSIGN(e.rect_width, r.read_bd());
  if (at_least(v, DwgVersion::R2007)) {
    KIT_TRY_ASSIGN(e.rect_height, r.read_bd());
  }
  KIT_TRY_ASSIGN(e.text_height, r.read_bd());
  KIT_TRY_ASSIGN(auto attachment, r.read_bs());
  KIT_TRY_ASSIGN(auto direction, r.read_bs());
  e.attachment = static_cast<std::int16_t>(attachment);
  e.drawing_direction = static_cast<std::int16_t>(direction);
  KIT_TRY_ASSIGN(e.extents_height, r.read_bd());
  KIT_TRY_ASSIGN(e.extents_width, r.read_bd());
  KIT_TRY_ASSIGN(e.text, r.read_text(v));
  if (!r13_r14(v)) {
    KIT_TRY_ASSIGN(auto style, r.read_bs());
    e.line_spacing_style = static_cast<std::int16_t>(style);
    KIT_TRY_ASSIGN(e.line_spacing_factor, r.read_bd());
    KIT_TRY_ASSIGN(auto bit, r.read_b());
    e.unknown_bit = bit ? 1 : 0;
  }
  if (at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(auto b, r.read_bl());
    e.background_flags = static_cast<std::int32_t>(b);
    const bool has_background = v == DwgVersion::R2018 ? (b & 0x11U) != 0 : (b & 0x01U) != 0;
    if (has_background) {
      KIT_TRY_ASSIGN(e.background_scale_factor, r.read_bd());
      KIT_TRY_ASSIGN(e.background_color, r.read_cmc(v));
      KIT_TRY_ASSIGN(auto alpha, r.read_bl());
      e.background_transparency = static_cast<std::int32_t>(alpha);
    }
  }
  if (v != DwgVersion::R2018) return e;
  KIT_TRY_ASSIGN(auto a, r.read_b());
  e.annotative = a ? 0 : 1;
  e.omit_r2018_block = !a;
  if (!a) return e;
  KIT_TRY_ASSIGN(auto class_version, r.read_bs());
  e.class_version = static_cast<std::int16_t>(class_version);
  KIT_TRY_ASSIGN(auto default_flag, r.read_b());
  e.default_flag = default_flag ? 1 : 0;
  KIT_TRY_ASSIGN(auto attachment_2018, r.read_bl());
  e.attachment_2018 = static_cast<std::int32_t>(attachment_2018);
  KIT_TRY_ASSIGN(e.x_axis_direction_2018, r.read_3bd());
  KIT_TRY_ASSIGN(e.insertion_point_2018, r.read_3bd());
  KIT_TRY_ASSIGN(e.rect_width_2018, r.read_bd());
  KIT_TRY_ASSIGN(e.rect_height_2018, r.read_bd());
  KIT_TRY_ASSIGN(e.extents_width_2018, r.read_bd());
  KIT_TRY_ASSIGN(e.extents_height_2018, r.read_bd());
  KIT_TRY_ASSIGN(auto column_type, r.read_bs());
  e.column_type = static_cast<std::int16_t>(column_type);
  if (e.column_type == 0) return e;
  KIT_TRY_ASSIGN(auto c, r.read_bl());
  const auto count = static_cast<std::int32_t>(c);
  e.column_count = std::max(count, 0);
  KIT_TRY_ASSIGN(e.column_width, r.read_bd());
  KIT_TRY_ASSIGN(e.column_gutter, r.read_bd());
  KIT_TRY_ASSIGN(auto auto_height, r.read_b());
  KIT_TRY_ASSIGN(auto flow_reversed, r.read_b());
  e.auto_height = auto_height ? 1 : 0;
  e.flow_reversed = flow_reversed ? 1 : 0;
  if (count > 0 && e.column_type == 2 && !auto_height) {
    const int n = std::min(e.column_count, 4096);
    e.column_heights.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(n, r.bits_left() / 2)));
    for (int i = 0; i < n; ++i) {
      KIT_TRY_ASSIGN(auto h, r.read_bd());
      e.column_heights.push_back(h);
    }
  }
  return e;
}

DwgResult<DwgInsert> decode_insert(BitReader& r, DwgEntityHeader header, DwgVersion v, bool minsert) {
  DwgInsert e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(e.insertion_point, r.read_3bd());
  if (r13_r14(v)) {
    KIT_TRY_ASSIGN(e.scale, r.read_3bd());
  } else {
    KIT_TRY_ASSIGN(auto code, r.read_bits(2));
    switch (code) {
      case 3: e.scale = Point3{1, 1, 1}; break;
      case 1: {
        e.scale.x = 1.0;
        KIT_TRY_ASSIGN(e.scale.y, r.read_dd(1.0));
        KIT_TRY_ASSIGN(e.scale.z, r.read_dd(1.0));
        break;
      }
      case 2: {
        KIT_TRY_ASSIGN(auto s, r.read_rd());
        e.scale = Point3{s, s, s};
        break;
      }
      default: {
        KIT_TRY_ASSIGN(e.scale.x, r.read_rd());
        KIT_TRY_ASSIGN(e.scale.y, r.read_dd(e.scale.x));
        KIT_TRY_ASSIGN(e.scale.z, r.read_dd(e.scale.x));
        break;
      }
    }
  }
  KIT_TRY_ASSIGN(e.rotation, r.read_bd());
  KIT_TRY_ASSIGN(e.extrusion, r.read_3bd());
  KIT_TRY_ASSIGN(auto has_attributes, r.read_b());
  e.has_attributes = has_attributes ? 1 : 0;
  if (has_attributes && at_least(v, DwgVersion::R2004)) KIT_TRY(r.read_bl());
  if (minsert) {
    KIT_TRY_ASSIGN(auto columns, r.read_bs());
    KIT_TRY_ASSIGN(auto rows, r.read_bs());
    e.column_count = static_cast<std::int16_t>(columns) < 2 ? 1 : static_cast<std::int16_t>(columns);
    e.row_count = static_cast<std::int16_t>(rows) < 2 ? 1 : static_cast<std::int16_t>(rows);
    KIT_TRY_ASSIGN(e.column_spacing, r.read_bd());
    KIT_TRY_ASSIGN(e.row_spacing, r.read_bd());
  }
  return e;
}

DwgResult<DwgPolyline> decode_polyline(BitReader& r, DwgEntityHeader header, DwgVersion v, bool is_3d) {
  DwgPolyline e;
  e.header = std::move(header);
  e.kind = is_3d ? 1 : 0;
  if (is_3d) {
    KIT_TRY_ASSIGN(auto flags, r.read_rc());
    KIT_TRY_ASSIGN(auto curve, r.read_rc());
    e.flags = flags;
    e.curve_type = curve;
  } else {
    KIT_TRY_ASSIGN(auto flags, r.read_bs());
    KIT_TRY_ASSIGN(auto curve, r.read_bs());
    e.flags = static_cast<std::int16_t>(flags);
    e.curve_type = static_cast<std::int16_t>(curve);
    KIT_TRY_ASSIGN(e.start_width, r.read_bd());
    KIT_TRY_ASSIGN(e.end_width, r.read_bd());
    KIT_TRY_ASSIGN(e.thickness, r.read_bt(v));
    KIT_TRY_ASSIGN(e.elevation, r.read_bd());
    KIT_TRY_ASSIGN(e.extrusion, r.read_be(v));
  }
  if (at_least(v, DwgVersion::R2004)) KIT_TRY(r.read_bl());
  return e;
}

DwgResult<DwgPolyfaceMesh> decode_polyface_mesh(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgPolyfaceMesh e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(auto vertices, r.read_bs());
  KIT_TRY_ASSIGN(auto faces, r.read_bs());
  e.vertex_count = static_cast<std::int16_t>(vertices);
  e.face_count = static_cast<std::int16_t>(faces);
  if (at_least(v, DwgVersion::R2004)) KIT_TRY(r.read_bl());
  return e;
}

DwgResult<DwgPolygonMesh> decode_polygon_mesh(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgPolygonMesh e;
  e.header = std::move(header);
  std::array<std::int16_t*, 6> fields{&e.flags, &e.curve_type, &e.m_vertex_count, &e.n_vertex_count, &e.m_density,
                                      &e.n_density};
  for (auto* field : fields) {
    KIT_TRY_ASSIGN(auto value, r.read_bs());
    *field = static_cast<std::int16_t>(value);
  }
  if (at_least(v, DwgVersion::R2004)) KIT_TRY(r.read_bl());
  return e;
}

DwgResult<DwgVertex> decode_vertex(BitReader& r, DwgEntityHeader header, DwgVersion v, VertexKind kind) {
  DwgVertex e;
  e.header = std::move(header);
  if (kind == VertexKind::PFaceFace) {
    // The record stores no flags; it is a face record of a polyface mesh, which its flag says
    // (left 0, a reader takes it for a vertex at the origin).
    e.flags = 128;
    for (auto& index : e.face_indices) {
      KIT_TRY_ASSIGN(auto value, r.read_bs());
      index = static_cast<std::int16_t>(value);
    }
    return e;
  }
  KIT_TRY_ASSIGN(e.flags, r.read_rc());
  KIT_TRY_ASSIGN(e.location, r.read_3bd());
  if (kind != VertexKind::TwoD) return e;
  KIT_TRY_ASSIGN(e.start_width, r.read_bd());
  if (e.start_width < 0) {
    e.start_width = -e.start_width;
    e.end_width = e.start_width;
  } else {
    KIT_TRY_ASSIGN(e.end_width, r.read_bd());
  }
  KIT_TRY_ASSIGN(e.bulge, r.read_bd());
  if (at_least(v, DwgVersion::R2010)) KIT_TRY(r.read_bl());
  KIT_TRY_ASSIGN(e.tangent_direction, r.read_bd());
  return e;
}

}  // namespace brenk::reader::detail
