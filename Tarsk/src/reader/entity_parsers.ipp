// Template bodies: entity parsers. Included only by the instance files under reader/instances/.
#pragma once

#include <tarsk/reader/common_codes.ipp>

#include <kit/text/utf8.hpp>

#include <cmath>

namespace tarsk::detail {

// The entity read loop: common codes first (through `common_handler`), then the kind's own
// codes through `own`; a code-0 pair or the end of the input ends the entity (left held).
template <PairSource R, class CommonHandler, class Own>
DxfResult<void> entity_loop(R& r, EntityCommon& common, CommonHandler&& common_handler, Own&& own) {
  for (;;) {
    KIT_TRY_ASSIGN(bool taken, common_handler(r, common));
    if (taken) continue;
    KIT_TRY_ASSIGN(const DxfPair* p, r.peek_pair());
    if (p == nullptr || p->code == 0) return {};
    KIT_TRY_ASSIGN(std::optional<DxfPair> pair, r.next_pair());
    KIT_TRY(own(*pair));
  }
}

struct FullCommon {
  template <PairSource R>
  DxfResult<bool> operator()(R& r, EntityCommon& c) const { return read_common_entity_code(r, c); }
};
struct BlockCommon {
  template <PairSource R>
  DxfResult<bool> operator()(R& r, EntityCommon& c) const { return read_block_common_code(r, c); }
};

// Appends the bytes of an even run of hexadecimal digits; any other text appends nothing.
inline void append_hex_bytes(std::vector<std::uint8_t>& out, std::string_view hex) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
  };
  if (hex.size() % 2 != 0) return;
  const std::size_t before = out.size();
  out.resize(before + hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int hi = nibble(hex[i]);
    const int lo = nibble(hex[i + 1]);
    if (hi < 0 || lo < 0) {
      out.resize(before);
      return;
    }
    out[before + i / 2] = static_cast<std::uint8_t>((hi << 4) | lo);
  }
}

// The record's own thickness: the common 39 in the ENTITIES section; inside a block it stays 0
// (the value is in the common part only).
template <class Common>
double own_thickness(const EntityCommon& common) {
  if constexpr (std::is_same_v<Common, FullCommon>) {
    return common.thickness;
  } else {
    return 0.0;
  }
}

inline TextHAlign halign_from(std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  return u <= 5 ? static_cast<TextHAlign>(u) : TextHAlign::Left;
}
inline TextVAlign valign_from(std::int16_t v) {
  const auto u = static_cast<std::uint16_t>(v);
  return u <= 3 ? static_cast<TextVAlign>(u) : TextVAlign::Baseline;
}

template <PairSource R, class Common>
DxfResult<Line> read_line(R& r, Common common_handler) {
  Line line;
  if (auto loop = entity_loop(r, line.common, common_handler, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: case 20: case 30: return coord_into(line.start, p);
      case 11: case 21: case 31: return coord_into(line.end, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  line.thickness = own_thickness<Common>(line.common);
  return line;
}

template <PairSource R, class Common>
DxfResult<Circle> read_circle(R& r, Common common_handler) {
  Circle circle;
  if (auto loop = entity_loop(r, circle.common, common_handler, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: case 20: case 30: return coord_into(circle.center, p);
      case 40: return f64_into(circle.radius, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  circle.thickness = own_thickness<Common>(circle.common);
  return circle;
}

template <PairSource R, class Common>
DxfResult<Arc> read_arc(R& r, Common common_handler) {
  Arc arc;
  if (auto loop = entity_loop(r, arc.common, common_handler, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: case 20: case 30: return coord_into(arc.center, p);
      case 40: return f64_into(arc.radius, p);
      case 50: return f64_into(arc.start_angle, p);
      case 51: return f64_into(arc.end_angle, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  arc.thickness = own_thickness<Common>(arc.common);
  return arc;
}

// `with_angle`: the ENTITIES form reads 50; the block form does not.
template <PairSource R, class Common>
DxfResult<Point> read_point(R& r, Common common_handler, bool with_angle) {
  Point point;
  if (auto loop = entity_loop(r, point.common, common_handler, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: case 20: case 30: return coord_into(point.location, p);
      case 50: return with_angle ? f64_into(point.angle, p) : DxfResult<void>{};
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  point.thickness = own_thickness<Common>(point.common);
  return point;
}

template <class Corners, PairSource R, class Common>
DxfResult<Corners> read_corners(R& r, Common common_handler) {
  Corners c;
  if (auto loop = entity_loop(r, c.common, common_handler, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: case 20: case 30: return coord_into(c.corner1, p);
      case 11: case 21: case 31: return coord_into(c.corner2, p);
      case 12: case 22: case 32: return coord_into(c.corner3, p);
      case 13: case 23: case 33: return coord_into(c.corner4, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  c.thickness = own_thickness<Common>(c.common);
  return c;
}

// `with_flags`: the ENTITIES form reads 71 (backward, upside down); the block form does not.
template <PairSource R, class Common>
DxfResult<Text> read_text(R& r, Common common_handler, bool with_flags, bool trim_style) {
  Text text;
  bool has_alignment = false;
  Point3D alignment;
  if (auto loop = entity_loop(r, text.common, common_handler, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 1: text.content = p.value; return {};
      case 7: text.style = trim_style ? std::string(p.value_str()) : p.value; return {};
      case 10: case 20: case 30: return coord_into(text.position, p);
      case 11: KIT_TRY(f64_into(alignment.x, p)); has_alignment = true; return {};
      case 21: return f64_into(alignment.y, p);
      case 31: return f64_into(alignment.z, p);
      case 40: return f64_into(text.height, p);
      case 41: return f64_into(text.width_factor, p);
      case 50: return f64_into(text.rotation, p);
      case 51: return f64_into(text.oblique_angle, p);
      case 71: {
        if (!with_flags) return {};
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        text.backward = (v & 2) != 0;
        text.upside_down = (v & 4) != 0;
        return {};
      }
      case 72: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); text.halign = halign_from(v); return {}; }
      case 73: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); text.valign = valign_from(v); return {}; }
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  if (has_alignment) text.alignment_point = alignment;
  return text;
}

template <PairSource R>
DxfResult<Insert> read_insert(R& r) {
  Insert insert;
  if (auto loop = entity_loop(r, insert.common, FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 2: insert.block_name = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return coord_into(insert.position, p);
      case 41: return f64_into(insert.x_scale, p);
      case 42: return f64_into(insert.y_scale, p);
      case 43: return f64_into(insert.z_scale, p);
      case 44: return f64_into(insert.column_spacing, p);
      case 45: return f64_into(insert.row_spacing, p);
      case 50: return f64_into(insert.rotation, p);
      case 66: return flag_into(insert.has_attributes, p);
      case 70: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); insert.column_count = static_cast<std::uint16_t>(v); return {}; }
      case 71: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); insert.row_count = static_cast<std::uint16_t>(v); return {}; }
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return insert;
}

template <PairSource R>
DxfResult<Insert> read_block_insert(R& r) {
  Insert insert;
  if (auto loop = entity_loop(r, insert.common, BlockCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 2: insert.block_name = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return coord_into(insert.position, p);
      case 41: return f64_into(insert.x_scale, p);
      case 42: return f64_into(insert.y_scale, p);
      case 43: return f64_into(insert.z_scale, p);
      case 50: return f64_into(insert.rotation, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return insert;
}

template <PairSource R>
DxfResult<Sun> read_sun(R& r) {
  Sun sun;
  if (auto loop = entity_loop(r, sun.common, FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 40: return f64_into(sun.intensity, p);
      case 63: return i16_into(sun.color_index, p);
      case 70: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        sun.shadow_type = v == 1 ? ShadowType::ShadowMaps : ShadowType::RayTraced;
        return {};
      }
      case 71: return i32_into(sun.shadow_map_size, p);
      case 91: return i32_into(sun.julian_day, p);
      case 92: return i32_into(sun.time, p);
      case 280: return i16_into(sun.shadow_softness, p);
      case 290: return flag_into(sun.is_on, p);
      case 291: return flag_into(sun.cast_shadows, p);
      case 292: return flag_into(sun.daylight_savings, p);
      case 421: { KIT_TRY_ASSIGN(std::int32_t v, p.as_i32()); sun.color_rgb = static_cast<std::uint32_t>(v); return {}; }
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return sun;
}

template <PairSource R>
DxfResult<Viewport> read_viewport(R& r) {
  Viewport vp;
  if (auto loop = entity_loop(r, vp.common, FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: case 20: case 30: return coord_into(vp.center, p);
      case 40: return f64_into(vp.width, p);
      case 41: return f64_into(vp.height, p);
      case 12: case 22: return coord_into(vp.view_center, p);
      case 13: case 23: return coord_into(vp.snap_base, p);
      case 14: case 24: return coord_into(vp.snap_spacing, p);
      case 15: case 25: return coord_into(vp.grid_spacing, p);
      case 16: case 26: case 36: return coord_into(vp.view_direction, p);
      case 17: case 27: case 37: return coord_into(vp.view_target, p);
      case 42: return f64_into(vp.lens_length, p);
      case 43: return f64_into(vp.front_clip, p);
      case 44: return f64_into(vp.back_clip, p);
      case 45: return f64_into(vp.view_height, p);
      case 50: return f64_into(vp.snap_angle, p);
      case 51: return f64_into(vp.twist_angle, p);
      case 68: return i16_into(vp.status, p);
      case 69: return i16_into(vp.id, p);
      case 331: {
        std::string h = upper_name(p.value_str());
        if (!h.empty()) vp.frozen_layer_handles.push_back(std::move(h));
        return {};
      }
      default: vp.extra_codes.push_back({p.code, p.value}); return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return vp;
}

template <PairSource R>
DxfResult<GeoPositionMarker> read_geo_position_marker(R& r) {
  GeoPositionMarker m;
  bool radius_seen = false, visible_seen = false;
  if (auto loop = entity_loop(r, m.common, FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 1: m.notes = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return coord_into(m.position, p);
      case 40: {
        double& target = radius_seen ? m.landing_gap : m.radius;
        radius_seen = true;
        return f64_into(target, p);
      }
      case 90: return i32_into(m.class_version, p);
      case 280: return i16_into(m.text_alignment, p);
      case 290: {
        bool& target = visible_seen ? m.enable_frame_text : m.mtext_visible;
        visible_seen = true;
        return flag_into(target, p);
      }
      case 160: case 310: m.proxy_graphics.push_back({p.code, std::string(p.value_str())}); return {};
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return m;
}

// NAVISWORKSMODEL and COORDINATIONMODEL: 47/48/49 and 340 are taken before the common codes.
template <class Model, PairSource R>
DxfResult<Model> read_model_reference(R& r) {
  Model m;
  std::size_t matrix_count = 0;
  auto pre_common = [&](R& reader, EntityCommon& common) -> DxfResult<bool> {
    KIT_TRY_ASSIGN(const DxfPair* p, reader.peek_pair());
    if (p != nullptr && (p->code == 47 || p->code == 48 || p->code == 49 || p->code == 340)) {
      KIT_TRY_ASSIGN(std::optional<DxfPair> pair, reader.next_pair());
      if (pair->code == 340) {
        m.definition_handle = handle_or_zero(*pair);
      } else if (matrix_count < m.transform_matrix.size()) {
        KIT_TRY(f64_into(m.transform_matrix[matrix_count], *pair));
        ++matrix_count;
      }
      return true;
    }
    return read_common_entity_code(reader, common);
  };
  if (auto loop = entity_loop(r, m.common, pre_common, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: case 20: case 30: return coord_into(m.insertion_point, p);
      case 41: return f64_into(m.scale_x, p);
      case 42: return f64_into(m.scale_y, p);
      case 43: return f64_into(m.scale_z, p);
      case 50: {
        KIT_TRY(f64_into(m.rotation, p));
        m.rotation *= 0.017453292519943295;
        return {};
      }
      default: break;
    }
    if constexpr (std::is_same_v<Model, NavisworksModel>) {
      if (p.code == 1) { m.file_path = std::string(p.value_str()); return {}; }
      if (p.code == 90) { KIT_TRY_ASSIGN(std::int32_t v, p.as_i32()); m.file_found = v != 0; return {}; }
    }
    return {};
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return m;
}

template <PairSource R>
DxfResult<Mesh> read_mesh(R& r) {
  enum class List : std::uint8_t { None, Vertices, Faces, Edges, Creases };
  Mesh mesh;
  List list = List::None;
  bool raw_mode = false;
  Point3D vertex;
  std::vector<std::int32_t> face_ints, edge_ints;
  std::vector<double> creases;
  if (auto loop = entity_loop(r, mesh.common, FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    if (raw_mode) {
      mesh.property_overrides.push_back({p.code, p.value});
      return {};
    }
    switch (p.code) {
      case 71: return i16_into(mesh.version, p);
      case 72: return flag_into(mesh.blend_crease, p);
      case 91: return i32_into(mesh.subdivision_level, p);
      case 92: case 93: case 94: case 95: {
        KIT_TRY_ASSIGN(std::int32_t count, p.as_i32());
        (void)count;   // the lists are built from what follows, never from the announced count
        list = p.code == 92 ? List::Vertices : p.code == 93 ? List::Faces : p.code == 94 ? List::Edges : List::Creases;
        return {};
      }
      case 10:
        if (list != List::Vertices) return {};
        vertex.y = 0.0;
        return f64_into(vertex.x, p);
      case 20: return list == List::Vertices ? f64_into(vertex.y, p) : DxfResult<void>{};
      case 30:
        if (list != List::Vertices) return {};
        KIT_TRY(f64_into(vertex.z, p));
        mesh.vertices.push_back(vertex);
        return {};
      case 90: {
        if (list == List::Creases) {
          mesh.property_overrides.push_back({p.code, p.value});
          raw_mode = true;
          list = List::None;
          return {};
        }
        if (list != List::Faces && list != List::Edges) return {};
        KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
        (list == List::Faces ? face_ints : edge_ints).push_back(v);
        return {};
      }
      case 140: {
        if (list != List::Creases) return {};
        KIT_TRY_ASSIGN(double c, p.as_f64());
        creases.push_back(c);
        return {};
      }
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  for (std::size_t i = 0; i < face_ints.size();) {
    const std::int32_t count = face_ints[i];
    if (count < 0) break;
    ++i;
    if (count == 0) continue;
    const auto n = static_cast<std::size_t>(count);
    if (n > face_ints.size() - i) break;
    mesh.faces.push_back(MeshFace{{face_ints.begin() + static_cast<std::ptrdiff_t>(i),
                                   face_ints.begin() + static_cast<std::ptrdiff_t>(i + n)}});
    i += n;
  }
  for (std::size_t j = 0; 2 * j + 1 < edge_ints.size(); ++j) {
    mesh.edges.push_back(MeshEdge{static_cast<std::uint32_t>(edge_ints[2 * j]), static_cast<std::uint32_t>(edge_ints[2 * j + 1]),
                                  j < creases.size() ? creases[j] : 0.0});
  }
  return mesh;
}

template <PairSource R>
DxfResult<Dimension> read_arc_dimension(R& r) {
  Dimension d;
  d.dimension_type = DimensionType::ArcLength;
  d.jog_angle = 0.0;
  bool attachment_seen = false;
  auto recording = [&d](R& reader, EntityCommon& common) { return read_entity_common(reader, common, d.raw_pairs); };
  if (auto loop = entity_loop(r, d.common, recording, [&](const DxfPair& p) -> DxfResult<void> {
    d.raw_pairs.push_back({p.code, p.value});
    switch (p.code) {
      case 1: d.text = p.value; return {};
      case 2: d.block_name = std::string(p.value_str()); return {};
      case 3: d.style_name = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return coord_into(d.definition_point, p);
      case 11: case 21: case 31: return coord_into(d.text_midpoint, p);
      case 13: case 23: case 33: return coord_into(d.ext_line1_start, p);
      case 14: case 24: case 34: return coord_into(d.ext_line2_start, p);
      case 15: case 25: case 35: return coord_into(d.chord_point, p);
      case 16: case 26: case 36: return coord_into(d.arc_center, p);
      case 17: case 27: case 37: return coord_into(d.arc_end_point, p);
      case 40: return f64_into(d.jog_angle, p);
      case 41: return f64_into(d.line_spacing_factor, p);
      case 42: return f64_into(d.actual_measurement, p);
      case 53: return f64_into(d.text_rotation, p);
      case 70: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        d.raw_dim_type = v;
        d.flags = DimensionFlags{(v & 32) != 0, (v & 64) != 0, (v & 128) != 0};
        return {};
      }
      case 71:
        if (!attachment_seen) {
          attachment_seen = true;
          return i16_into(d.attachment_point, p);
        }
        return flag_into(d.arc_has_leader, p);
      case 74: return flag_into(d.flip_arrow_1, p);
      case 75: return flag_into(d.flip_arrow_2, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return d;
}

// RAY and XLINE share one parser: a point (10) and a direction (11).
template <PairSource R>
DxfResult<std::pair<EntityCommon, std::pair<Point3D, Point3D>>> parse_ray_xline(R& r) {
  EntityCommon common;
  Point3D point;
  Point3D direction{1.0, 0.0, 0.0};
  if (auto loop = entity_loop(r, common, FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: case 20: case 30: return coord_into(point, p);
      case 11: case 21: case 31: return coord_into(direction, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  // A direction too short to turn into a unit vector (or NaN) becomes +x.
  const double length = std::sqrt(direction.x * direction.x + direction.y * direction.y + direction.z * direction.z);
  direction = length > 1e-10 ? Point3D{direction.x / length, direction.y / length, direction.z / length}
                             : Point3D{1.0, 0.0, 0.0};
  return std::make_pair(std::move(common), std::make_pair(point, direction));
}

// ATTRIB and ATTDEF share their codes; 3 (prompt) is ATTDEF's only.
template <class Att, PairSource R>
DxfResult<Att> parse_attribute(R& r) {
  Att att;
  bool embedded = false;
  bool has_second = false;
  Point3D second;
  for (;;) {
    if (!embedded) {
      KIT_TRY_ASSIGN(bool taken, read_common_entity_code(r, att.common));
      if (taken) continue;
    }
    KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
    if (peeked == nullptr || peeked->code == 0) break;
    KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
    const DxfPair& p = *taken;
    if (embedded) {
      att.embedded_data.push_back({p.code, p.value});
      continue;
    }
    switch (p.code) {
      case 1:
        if constexpr (std::is_same_v<Att, AttDef>) att.default_value = p.value; else att.value = p.value;
        break;
      case 2: att.tag = std::string(p.value_str()); break;
      case 3: if constexpr (std::is_same_v<Att, AttDef>) att.prompt = p.value; break;
      case 7: att.style_name = std::string(p.value_str()); break;
      case 10: case 20: case 30: KIT_TRY(coord_into(att.position, p)); break;
      case 11: KIT_TRY(f64_into(second.x, p)); has_second = true; break;
      case 21: KIT_TRY(f64_into(second.y, p)); break;
      case 31: KIT_TRY(f64_into(second.z, p)); break;
      case 40: KIT_TRY(f64_into(att.height, p)); break;
      case 41: KIT_TRY(f64_into(att.width_factor, p)); break;
      case 50: KIT_TRY(f64_into(att.rotation, p)); break;
      case 51: KIT_TRY(f64_into(att.oblique_angle, p)); break;
      case 70: KIT_TRY(i16_into(att.flags, p)); break;
      case 71: KIT_TRY(i16_into(att.text_flags, p)); break;
      case 72: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); att.halign = halign_from(v); break; }
      case 73: KIT_TRY(i16_into(att.field_length, p)); break;
      case 74: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); att.valign = valign_from(v); break; }
      case 280: KIT_TRY(flag_into(att.lock_position, p)); break;
      case 101:
        att.embedded_data.push_back({p.code, p.value});
        embedded = true;
        break;
      default: break;
    }
  }
  if (has_second) att.second_point = second;
  return att;
}

}  // namespace tarsk::detail

namespace tarsk {

template <PairSource R>
DxfResult<Line> parse_line(R& r) {
  return detail::read_line(r, detail::FullCommon{});
}

template <PairSource R>
DxfResult<Vertex> parse_vertex(R& r) {
  Vertex v;
  if (auto loop = detail::entity_loop(r, v.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: case 20: case 30: return detail::coord_into(v.location, p);
      case 40: return detail::f64_into(v.start_width, p);
      case 41: return detail::f64_into(v.end_width, p);
      case 42: return detail::f64_into(v.bulge, p);
      case 50: return detail::f64_into(v.tangent_direction, p);
      case 70: return detail::i16_into(v.flags, p);
      case 71: case 72: case 73: case 74:
        return detail::i16_into(v.face_indices[static_cast<std::size_t>(p.code - 71)], p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return v;
}

template <PairSource R>
DxfResult<Polyline> parse_polyline(R& r) {
  Polyline pl;
  std::int16_t flags = 0;
  if (auto loop = detail::entity_loop(r, pl.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 30: return detail::f64_into(pl.elevation, p);
      case 40: return detail::f64_into(pl.start_width, p);
      case 41: return detail::f64_into(pl.end_width, p);
      case 66: return detail::i16_into(pl.vertices_follow, p);
      case 70: return detail::i16_into(flags, p);
      case 71: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); pl.mesh_m_count = static_cast<std::uint16_t>(v); return {}; }
      case 72: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); pl.mesh_n_count = static_cast<std::uint16_t>(v); return {}; }
      case 73: return detail::i16_into(pl.smooth_m_density, p);
      case 74: return detail::i16_into(pl.smooth_n_density, p);
      case 75: return detail::i16_into(pl.surface_type, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  pl.closed = (flags & 1) != 0;
  pl.ltype_generation = (flags & 128) != 0;
  pl.polyline_type = (flags & 64)   ? PolylineType::PolyfaceMesh
                     : (flags & 16) ? PolylineType::PolygonMesh
                     : (flags & 8)  ? PolylineType::Polyline3D
                                    : PolylineType::Polyline2D;
  pl.thickness = pl.common.thickness;
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* p, r.peek_pair());
    if (p == nullptr || !p->is_marker("VERTEX")) break;
    KIT_TRY_ASSIGN(std::optional<DxfPair> name, r.next_pair());
    KIT_TRY_ASSIGN(Vertex v, parse_vertex(r));
    pl.vertices.push_back(std::move(v));
  }
  KIT_TRY_ASSIGN(const DxfPair* p, r.peek_pair());
  if (p != nullptr && p->is_marker("SEQEND")) {
    KIT_TRY_ASSIGN(std::optional<DxfPair> name, r.next_pair());
    KIT_TRY(skip_entity(r));
  }
  return pl;
}

template <PairSource R>
DxfResult<LwPolyline> parse_lwpolyline(R& r) {
  LwPolyline lw;
  LwVertex pending;
  bool x_given = false, y_given = false;
  bool start_given = false, end_given = false;
  auto store = [&] {
    if (!start_given) pending.start_width = lw.const_width;
    if (!end_given) pending.end_width = lw.const_width;
    lw.vertices.push_back(pending);
    pending = LwVertex{};
    start_given = end_given = false;
  };
  if (auto loop = detail::entity_loop(r, lw.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: {
        KIT_TRY_ASSIGN(double x, p.as_f64());
        if (x_given && y_given) store();
        pending.x = x;
        x_given = true;
        y_given = false;
        return {};
      }
      case 20: KIT_TRY(detail::f64_into(pending.y, p)); y_given = true; return {};
      case 38: return detail::f64_into(lw.elevation, p);
      case 40: start_given = true; return detail::f64_into(pending.start_width, p);
      case 41: end_given = true; return detail::f64_into(pending.end_width, p);
      case 42: return detail::f64_into(pending.bulge, p);
      case 43: return detail::f64_into(lw.const_width, p);
      case 70: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); lw.flag = v; return {}; }
      case 90: { KIT_TRY_ASSIGN(std::int32_t unused, p.as_i32()); (void)unused; return {}; }
      case 91: { KIT_TRY_ASSIGN(std::int32_t id, p.as_i32()); pending.vertex_id = id; return {}; }
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  if (x_given && y_given) store();
  lw.vertex_count = lw.vertices.size();
  lw.thickness = lw.common.thickness;
  lw.extrusion = lw.common.extrusion;
  return lw;
}

template <PairSource R>
DxfResult<Face3D> parse_face3d(R& r) {
  Face3D face;
  if (auto loop = detail::entity_loop(r, face.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: case 20: case 30: return detail::coord_into(face.corner1, p);
      case 11: case 21: case 31: return detail::coord_into(face.corner2, p);
      case 12: case 22: case 32: return detail::coord_into(face.corner3, p);
      case 13: case 23: case 33: return detail::coord_into(face.corner4, p);
      case 70: return detail::i16_into(face.edge_flags, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return face;
}

template <PairSource R>
DxfResult<Dimension> parse_dimension(R& r) {
  Dimension d;
  std::int16_t flags70 = 0;
  bool jog_point = false;
  auto recording = [&d](R& reader, EntityCommon& common) { return read_entity_common(reader, common, d.raw_pairs); };
  if (auto loop = detail::entity_loop(r, d.common, recording, [&](const DxfPair& p) -> DxfResult<void> {
    d.raw_pairs.push_back({p.code, p.value});
    switch (p.code) {
      case 1: d.text = p.value; return {};
      case 2: d.block_name = std::string(p.value_str()); return {};
      case 3: d.style_name = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return detail::coord_into(d.definition_point, p);
      case 11: case 21: case 31: return detail::coord_into(d.text_midpoint, p);
      case 12: KIT_TRY(detail::f64_into(d.jog_override_center.x, p)); jog_point = true; return {};
      case 22: case 32: return detail::coord_into(d.jog_override_center, p);
      case 13: case 23: case 33: return detail::coord_into(d.ext_line1_start, p);
      case 14: case 24: case 34: return detail::coord_into(d.ext_line2_start, p);
      case 15: case 25: case 35: return detail::coord_into(d.chord_point, p);
      case 16: case 26: case 36: return detail::coord_into(d.arc_center, p);
      case 40: KIT_TRY(detail::f64_into(d.leader_length, p)); d.jog_angle = d.leader_length; return {};
      case 41: return detail::f64_into(d.line_spacing_factor, p);
      case 42: return detail::f64_into(d.actual_measurement, p);
      case 50: return detail::f64_into(d.rotation, p);
      case 51: return detail::f64_into(d.horizontal_direction, p);
      case 53: return detail::f64_into(d.text_rotation, p);
      case 70: return detail::i16_into(flags70, p);
      case 71: return detail::i16_into(d.attachment_point, p);
      case 72: return detail::i16_into(d.line_spacing_style, p);
      case 73: return detail::flag_into(d.text_inside, p);
      case 74: return detail::flag_into(d.flip_arrow_1, p);
      case 75: return detail::flag_into(d.flip_arrow_2, p);
      case 76: return detail::flag_into(d.suppress_ext1, p);
      case 77: return detail::flag_into(d.suppress_ext2, p);
      case 172: return detail::flag_into(d.text_outside, p);
      case 174: { KIT_TRY_ASSIGN(std::int16_t unused, p.as_i16()); (void)unused; return {}; }
      case 176: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); d.text_color_override = v; return {}; }
      case 177: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); d.dim_line_color_override = v; return {}; }
      case 178: { KIT_TRY_ASSIGN(std::int16_t v, p.as_i16()); d.ext_line_color_override = v; return {}; }
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  d.raw_dim_type = flags70;
  switch (flags70 & 15) {
    case 1: d.dimension_type = DimensionType::Aligned; break;
    case 2: d.dimension_type = DimensionType::Angular; break;
    case 3: d.dimension_type = DimensionType::Diameter; break;
    case 4: d.dimension_type = DimensionType::Radius; break;
    case 5: d.dimension_type = DimensionType::Angular3Point; break;
    case 6: d.dimension_type = DimensionType::Ordinate; break;
    case 8: d.dimension_type = DimensionType::ArcLength; break;
    default: d.dimension_type = DimensionType::Linear; break;
  }
  d.flags = DimensionFlags{(flags70 & 32) != 0, (flags70 & 64) != 0, (flags70 & 128) != 0};
  bool large = false;
  for (const std::string& m : d.common.subclass_markers) large = large || m == "AcDbRadialDimensionLarge";
  d.jogged = jog_point || large;
  return d;
}

template <PairSource R>
DxfResult<MText> parse_mtext_entity(R& r) {
  MText m;
  bool trailing = false;
  bool has_direction = false;
  Point3D direction;
  double rotation = 0.0;
  std::int16_t attachment = 1, drawing = 1;
  for (;;) {
    if (!trailing) {
      KIT_TRY_ASSIGN(bool taken, read_common_entity_code(r, m.common));
      if (taken) continue;
    }
    KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
    if (peeked == nullptr || peeked->code == 0) break;
    KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
    const DxfPair& p = *taken;
    if (trailing) {
      m.trailing_data.push_back({p.code, p.value});
      continue;
    }
    switch (p.code) {
      case 1: case 3: m.content += p.value; break;
      case 7: m.style = std::string(p.value_str()); break;
      case 10: case 20: case 30: KIT_TRY(detail::coord_into(m.position, p)); break;
      case 11: KIT_TRY(detail::f64_into(direction.x, p)); has_direction = true; break;
      case 21: KIT_TRY(detail::f64_into(direction.y, p)); break;
      case 31: KIT_TRY(detail::f64_into(direction.z, p)); break;
      case 40: KIT_TRY(detail::f64_into(m.height, p)); break;
      case 41: KIT_TRY(detail::f64_into(m.width, p)); break;
      case 44: KIT_TRY(detail::f64_into(m.line_spacing_factor, p)); break;
      case 45: KIT_TRY(detail::f64_into(m.bg_fill_scale, p)); break;
      case 46: KIT_TRY(detail::f64_into(m.defined_height, p)); break;
      case 50: KIT_TRY(detail::f64_into(rotation, p)); break;
      case 63: KIT_TRY(detail::i16_into(m.bg_fill_color, p)); break;
      case 71: KIT_TRY(detail::i16_into(attachment, p)); break;
      case 72: KIT_TRY(detail::i16_into(drawing, p)); break;
      case 73: KIT_TRY(detail::i16_into(m.line_spacing_style, p)); break;
      case 75: KIT_TRY(detail::i16_into(m.column_type, p)); break;
      case 76: KIT_TRY(detail::i16_into(m.column_count, p)); break;
      case 78: KIT_TRY(detail::flag_into(m.column_flow_reversed, p)); break;
      case 79: KIT_TRY(detail::flag_into(m.column_auto_height, p)); break;
      case 90: KIT_TRY(detail::i16_into(m.background_fill, p)); break;
      case 101: m.trailing_data.push_back({p.code, p.value}); trailing = true; break;
      case 421: { KIT_TRY_ASSIGN(std::int32_t v, p.as_i32()); m.bg_fill_true_color = v; break; }
      case 431: m.bg_fill_color_name = std::string(p.value_str()); break;
      case 441: KIT_TRY(detail::i32_into(m.bg_fill_transparency, p)); break;
      default: break;
    }
  }
  m.attachment = (attachment >= 2 && attachment <= 9) ? static_cast<MTextAttachment>(attachment) : MTextAttachment::TopLeft;
  m.direction = drawing == 5 ? MTextDrawingDirection::ByStyle
                : drawing == 3 ? MTextDrawingDirection::TopToBottom
                               : MTextDrawingDirection::LeftToRight;
  if (has_direction) {
    m.x_axis_direction = direction;
    m.rotation = std::atan2(direction.y, direction.x);
  } else {
    m.rotation = rotation * 0.017453292519943295;  // group 50 is in degrees; the record holds radians
  }
  m.extrusion = m.common.extrusion;
  read_mtext_column_xdata(m);
  read_mtext_background_xdata(m);
  return m;
}

template <PairSource R>
DxfResult<Attrib> parse_attrib(R& r) {
  return detail::parse_attribute<Attrib>(r);
}
template <PairSource R>
DxfResult<AttDef> parse_attdef(R& r) {
  return detail::parse_attribute<AttDef>(r);
}

template <PairSource R>
DxfResult<ProxyEntity> parse_proxy_entity(R& r, std::string name) {
  ProxyEntity proxy;
  proxy.original_type = std::move(name);
  if (auto loop = detail::entity_loop(r, proxy.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    // Every pair stays in raw_data, the decoded ones too: the writers put an entity kept this
    // way back from raw_data alone, so nothing of it may be missing there.
    proxy.raw_data.push_back({p.code, p.value});
    switch (p.code) {
      case 1: proxy.class_name = std::string(p.value_str()); return {};
      case 90: return detail::i32_into(proxy.proxy_id, p);
      case 93: return detail::i32_into(proxy.proxy_flags, p);
      case 310:
        // A chunk that is not hexadecimal adds nothing; the others still count.
        detail::append_hex_bytes(proxy.graphics_data, p.value_str());
        return {};
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return proxy;
}

template <PairSource R>
DxfResult<Underlay> parse_underlay(R& r, UnderlayType type) {
  Underlay u;
  std::optional<Point3D> open_point;
  std::optional<std::int16_t> flag_bits;
  if (auto loop = detail::entity_loop(r, u.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: case 20: case 30: return detail::coord_into(u.insertion_point, p);
      case 41: return detail::f64_into(u.scale.x, p);
      case 42: return detail::f64_into(u.scale.y, p);
      case 43: return detail::f64_into(u.scale.z, p);
      case 50: return detail::f64_into(u.rotation, p);
      case 11: {
        KIT_TRY_ASSIGN(double x, p.as_f64());
        if (open_point) u.boundary_points.push_back(*open_point);
        open_point = Point3D{x, 0.0, 0.0};
        return {};
      }
      case 21: case 31: {
        KIT_TRY_ASSIGN(double v, p.as_f64());
        if (open_point) (p.code == 21 ? open_point->y : open_point->z) = v;
        return {};
      }
      case 280: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        flag_bits = v;
        return {};
      }
      case 281: return detail::i16_into(u.contrast, p);
      case 282: return detail::i16_into(u.fade, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  if (open_point) u.boundary_points.push_back(*open_point);
  const auto bits = static_cast<std::uint16_t>(flag_bits.value_or(0));
  u.flags = UnderlayFlags{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
  u.definition_handle = u.common.pointers.soft_pointers.empty() ? 0 : u.common.pointers.soft_pointers.front();
  u.normal = Point3D{0.0, 0.0, 1.0};
  u.underlay_type = type;
  return u;
}

template <PairSource R>
DxfResult<Helix> parse_helix(R& r) {
  Helix h;
  std::optional<Point3D> pending;   // the control point being read
  Point3D pending_yz;
  if (auto loop = detail::entity_loop(r, h.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    // Spline and helix parts share codes; the last subclass marker says whose pair it is.
    const bool spline = !h.common.subclass_markers.empty() && h.common.subclass_markers.back() == "AcDbSpline";
    switch (p.code) {
      case 90: return detail::i32_into(h.major_version, p);
      case 91: return detail::i32_into(h.maint_version, p);
      case 280: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        h.constraint = v == 1 ? HelixConstraint::ConstrainTurns
                       : v == 2 ? HelixConstraint::ConstrainHeight
                                : HelixConstraint::ConstrainTurnHeight;
        return {};
      }
      case 290: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        h.handedness = v == 0 ? HelixHandedness::Left : HelixHandedness::Right;
        return {};
      }
      default: break;
    }
    if (spline) {
      switch (p.code) {
        case 71: return detail::i32_into(h.degree, p);
        case 70: return detail::i16_into(h.spline_flags, p);
        case 40: {
          KIT_TRY_ASSIGN(double k, p.as_f64());
          h.knots.push_back(k);
          return {};
        }
        case 10: {
          KIT_TRY_ASSIGN(double x, p.as_f64());
          if (pending) h.control_points.push_back(*pending);
          pending = Point3D{x, 0.0, 0.0};
          return {};
        }
        case 20: case 30: {
          KIT_TRY_ASSIGN(double v, p.as_f64());
          Point3D& target = pending ? *pending : pending_yz;
          (p.code == 20 ? target.y : target.z) = v;
          return {};
        }
        default: return {};
      }
    }
    switch (p.code) {
      case 10: case 20: case 30: return detail::coord_into(h.axis_base_point, p);
      case 11: case 21: case 31: return detail::coord_into(h.start_point, p);
      case 12: case 22: case 32: return detail::coord_into(h.axis_vector, p);
      case 40: return detail::f64_into(h.radius, p);
      case 41: return detail::f64_into(h.turns, p);
      case 42: return detail::f64_into(h.turn_height, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  if (pending) h.control_points.push_back(*pending);
  return h;
}

template <PairSource R>
DxfResult<Light> parse_light(R& r) {
  Light l;
  if (auto loop = detail::entity_loop(r, l.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 1: l.name = std::string(p.value_str()); return {};
      case 70: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        l.light_type = v == 1 ? LightType::Distant : v == 3 ? LightType::Spot : v == 4 ? LightType::Web : LightType::Point;
        return {};
      }
      case 290: return detail::flag_into(l.is_on, p);
      case 291: return detail::flag_into(l.plot_glyph, p);
      case 40: return detail::f64_into(l.intensity, p);
      case 10: case 20: case 30: return detail::coord_into(l.position, p);
      case 11: case 21: case 31: return detail::coord_into(l.target, p);
      case 50: return detail::f64_into(l.hotspot_angle, p);
      case 51: return detail::f64_into(l.falloff_angle, p);
      case 63: return detail::i16_into(l.color_index, p);
      case 421: {
        KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
        l.color_rgb = static_cast<std::uint32_t>(v);
        return {};
      }
      case 72: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        l.attenuation_type = v == 1   ? LightAttenuation::InverseLinear
                             : v == 2 ? LightAttenuation::InverseSquare
                                      : LightAttenuation::None;
        return {};
      }
      case 41: return detail::f64_into(l.attenuation_start, p);
      case 42: return detail::f64_into(l.attenuation_end, p);
      case 292: return detail::flag_into(l.use_attenuation_limits, p);
      case 293: return detail::flag_into(l.cast_shadows, p);
      case 73: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        l.shadow_type = v == 1 ? LightShadowType::ShadowMaps : LightShadowType::RayTraced;
        return {};
      }
      case 91: return detail::i32_into(l.shadow_map_size, p);
      case 280: return detail::i16_into(l.shadow_softness, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return l;
}

template <PairSource R>
DxfResult<Camera> parse_camera(R& r) {
  Camera c;
  if (auto loop = detail::entity_loop(r, c.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 1: c.name = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return detail::coord_into(c.location, p);
      case 11: case 21: case 31: return detail::coord_into(c.target, p);
      case 12: case 22: case 32: return detail::coord_into(c.up_vector, p);
      case 40: return detail::f64_into(c.lens_length, p);
      case 41: return detail::f64_into(c.field_of_view, p);
      case 42: return detail::f64_into(c.front_clip, p);
      case 43: return detail::f64_into(c.back_clip, p);
      case 44: return detail::f64_into(c.view_height, p);
      case 50: return detail::f64_into(c.roll_angle, p);
      case 70: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        c.projection = v == 1 ? CameraProjection::Orthographic : CameraProjection::Perspective;
        return {};
      }
      case 71: return detail::flag_into(c.front_clip_enabled, p);
      case 72: return detail::flag_into(c.back_clip_enabled, p);
      case 73: return detail::flag_into(c.plot_glyph, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return c;
}

template <PairSource R>
DxfResult<OleFrame> parse_ole_frame(R& r) {
  OleFrame o;
  if (auto loop = detail::entity_loop(r, o.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 70: return detail::i16_into(o.ole_version, p);
      case 90: return detail::i32_into(o.data_length, p);
      case 310: o.binary_data.emplace_back(p.value_str()); return {};
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return o;
}

template <PairSource R>
DxfResult<Section> parse_section(R& r) {
  Section s;
  s.vertices.clear();   // a parsed section has only the outline its file gives
  double vx = 0.0, vy = 0.0, bx = 0.0, by = 0.0;
  // After the section's own marker, 62 is the indicator's colour, not the entity's.
  const auto common = [&s](R& reader, EntityCommon& c) -> DxfResult<bool> {
    KIT_TRY_ASSIGN(const DxfPair* next, reader.peek_pair());
    if (next != nullptr && next->code == 62 && !c.subclass_markers.empty() && c.subclass_markers.back() == "AcDbSection") {
      KIT_TRY_ASSIGN(std::optional<DxfPair> taken, reader.next_pair());
      KIT_TRY(detail::i16_into(s.indicator_color, *taken));
      return true;
    }
    return read_common_entity_code(reader, c);
  };
  if (auto loop = detail::entity_loop(r, s.common, common, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 90: {
        KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
        s.state = v == 2 ? SectionState::Boundary : v == 4 ? SectionState::Volume : SectionState::Plane;
        return {};
      }
      case 91: return detail::i32_into(s.flags, p);
      case 1: s.name = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return detail::coord_into(s.vertical_direction, p);
      case 11: return detail::f64_into(vx, p);
      case 21: return detail::f64_into(vy, p);
      case 31: {
        KIT_TRY_ASSIGN(double z, p.as_f64());
        s.vertices.push_back(Point3D{vx, vy, z});
        vx = vy = 0.0;
        return {};
      }
      case 12: return detail::f64_into(bx, p);
      case 22: return detail::f64_into(by, p);
      case 32: {
        KIT_TRY_ASSIGN(double z, p.as_f64());
        s.back_line_vertices.push_back(Point3D{bx, by, z});
        bx = by = 0.0;
        return {};
      }
      case 40: return detail::f64_into(s.top_height, p);
      case 41: return detail::f64_into(s.bottom_height, p);
      case 70: return detail::i16_into(s.indicator_transparency, p);
      case 63: return detail::i16_into(s.indicator_color, p);
      case 411: {
        KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
        s.indicator_true_color = v;
        return {};
      }
      case 92: case 93: {
        // Counts are checked as numbers and not trusted: the lists come from the points.
        KIT_TRY_ASSIGN(std::int32_t count, p.as_i32());
        (void)count;
        return {};
      }
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return s;
}

namespace detail {

// The CENTERLINE and CENTERMARK loop: every 340 is the record's own action-body handle, taken
// before the common codes see it; then common codes, then the record's own codes.
template <PairSource R, class Own>
DxfResult<void> center_entity_loop(R& r, EntityCommon& common, Handle& action_body, Own&& own) {
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* p, r.peek_pair());
    if (p == nullptr) return {};
    if (p->code == 340) {
      KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
      action_body = parse_handle_hex(taken->value).value_or(0);
      continue;
    }
    if (p->code == 0) return {};
    KIT_TRY_ASSIGN(bool was_common, read_common_entity_code(r, common));
    if (was_common) continue;
    KIT_TRY_ASSIGN(std::optional<DxfPair> pair, r.next_pair());
    if (!pair) return {};
    KIT_TRY(own(*pair));
  }
}

}  // namespace detail

template <PairSource R>
DxfResult<Centerline> parse_centerline(R& r) {
  Centerline c;
  if (auto loop = detail::center_entity_loop(r, c.common, c.action_body_handle, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 90: {
        KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
        c.centerline_type = v == 1 ? CenterlineType::AngleBisector : CenterlineType::BetweenLines;
        return {};
      }
      case 10: case 20: case 30: return detail::coord_into(c.start_point, p);
      case 11: case 21: case 31: return detail::coord_into(c.end_point, p);
      case 40: return detail::f64_into(c.start_extension, p);
      case 41: return detail::f64_into(c.end_extension, p);
      case 71: return detail::f64_into(c.cross_gap, p);      // reals here, not 16-bit integers
      case 72: return detail::f64_into(c.cross_length, p);
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return c;
}

template <PairSource R>
DxfResult<CenterMark> parse_center_mark(R& r) {
  CenterMark m;
  if (auto loop = detail::center_entity_loop(r, m.common, m.action_body_handle, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: case 20: case 30: return detail::coord_into(m.center, p);
      case 40: return detail::f64_into(m.cross_size, p);
      case 41: return detail::f64_into(m.cross_gap, p);
      case 90: {
        KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
        m.extension_mode = v == 0 ? CenterMarkExtensionMode::None : CenterMarkExtensionMode::Lines;
        return {};
      }
      case 42: return detail::f64_into(m.extension_left, p);
      case 43: return detail::f64_into(m.extension_right, p);
      case 44: return detail::f64_into(m.extension_top, p);
      case 45: return detail::f64_into(m.extension_bottom, p);
      case 46: return detail::f64_into(m.associated_radius, p);
      case 50: {
        KIT_TRY_ASSIGN(double degrees, p.as_f64());
        m.rotation = degrees * 0.017453292519943295;
        return {};
      }
      default: return {};
    }
  }); !loop) {
    return kit::Err(std::move(loop).error());
  }
  return m;
}

template <PairSource R>
DxfResult<GeoData> parse_geo_data(R& r) {
  GeoData g;
  double source_x = 0.0;
  double dest_x = 0.0;
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
    if (peeked == nullptr) break;
    // 210/220/230 are the up direction here, never the common extrusion.
    if (peeked->code == 210 || peeked->code == 220 || peeked->code == 230) {
      KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
      KIT_TRY_ASSIGN(double v, taken->as_f64());
      (taken->code == 210 ? g.up_direction.x : taken->code == 220 ? g.up_direction.y : g.up_direction.z) = v;
      continue;
    }
    if (peeked->code == 0) break;
    KIT_TRY_ASSIGN(bool was_common, read_common_entity_code(r, g.common));
    if (was_common) continue;
    KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
    if (!taken) break;
    const DxfPair& p = *taken;
    switch (p.code) {
      case 90: KIT_TRY(detail::i32_into(g.version, p)); break;
      case 70: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        g.coordinate_type = v >= 0 && v <= 3 ? static_cast<GeoCoordinateType>(v) : GeoCoordinateType::Unknown;
        break;
      }
      case 301: g.coord_system_def = std::string(p.value_str()); break;
      case 302: g.geo_rss_tag = std::string(p.value_str()); break;
      case 305: g.observation_from = std::string(p.value_str()); break;
      case 306: g.observation_to = std::string(p.value_str()); break;
      case 307: g.observation_coverage = std::string(p.value_str()); break;
      case 10: case 20: case 30: KIT_TRY(detail::coord_into(g.design_point, p)); break;
      case 11: case 21: case 31: KIT_TRY(detail::coord_into(g.reference_point, p)); break;
      case 12: KIT_TRY(detail::f64_into(g.north_direction.x, p)); break;
      case 22: KIT_TRY(detail::f64_into(g.north_direction.y, p)); break;
      case 40: KIT_TRY(detail::f64_into(g.unit_scale_factor, p)); break;
      case 41: KIT_TRY(detail::f64_into(g.vertical_unit_scale, p)); break;
      case 91: KIT_TRY(detail::i32_into(g.horizontal_units, p)); break;
      case 92: KIT_TRY(detail::i32_into(g.vertical_units, p)); break;
      case 95: {
        KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
        const auto low = static_cast<std::uint16_t>(static_cast<std::uint32_t>(v) & 0xFFFF);
        g.scale_estimation = low >= 2 && low <= 4 ? static_cast<GeoScaleEstimation>(low) : GeoScaleEstimation::None;
        break;
      }
      case 141: KIT_TRY(detail::f64_into(g.user_scale_factor, p)); break;
      case 294: KIT_TRY(detail::flag_into(g.sea_level_correction, p)); break;
      case 142: KIT_TRY(detail::f64_into(g.sea_level_elevation, p)); break;
      case 143: KIT_TRY(detail::f64_into(g.coordinate_projection_radius, p)); break;
      case 93: {
        KIT_TRY_ASSIGN(std::int32_t count, p.as_i32());
        g.source_mesh_count = count;   // one count in the file for both lists
        g.dest_mesh_count = count;
        break;
      }
      case 96: { KIT_TRY_ASSIGN(std::int32_t faces, p.as_i32()); (void)faces; break; }
      case 13: KIT_TRY(detail::f64_into(source_x, p)); break;
      case 23: {
        KIT_TRY_ASSIGN(double y, p.as_f64());
        g.source_mesh_points.push_back(Point3D{source_x, y, 0.0});
        source_x = 0.0;
        break;
      }
      case 14: KIT_TRY(detail::f64_into(dest_x, p)); break;
      case 24: {
        KIT_TRY_ASSIGN(double y, p.as_f64());
        g.dest_mesh_points.push_back(Point3D{dest_x, y, 0.0});
        dest_x = 0.0;
        break;
      }
      case 97: case 98: case 99: {
        KIT_TRY_ASSIGN(std::int32_t index, p.as_i32());
        g.face_indices.push_back(index);
        break;
      }
      default: break;
    }
  }
  return g;
}

}  // namespace tarsk
