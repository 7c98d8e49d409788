// Multilines, meshes, lights, section objects, images and wipeouts.

#include <brenk/reader/entity_kinds.hpp>

#include <algorithm>

namespace brenk::reader::detail {

namespace {

using namespace brenk::entities;

constexpr std::uint32_t kMaxMeshCount = 16'777'216;
constexpr std::uint32_t kMaxSectionVertices = 1'048'576;
constexpr std::uint32_t kMaxClipVertices = 65'536;
constexpr std::size_t kMeshReservation = 65'536;
constexpr std::size_t kSectionReservation = 16'384;

// A BL count refused above `limit` before anything is allocated.
DwgResult<std::uint32_t> read_bounded(BitReader& r, std::uint32_t limit) {
  KIT_TRY_ASSIGN(auto n, r.read_bl());
  if (n > limit) return kit::Err(DwgError::eof(r.position()));
  return n;
}

// A BS count whose negative values mean none.
DwgResult<std::int32_t> read_bs_count(BitReader& r) {
  KIT_TRY_ASSIGN(auto raw, r.read_bs());
  return std::max<std::int32_t>(static_cast<std::int16_t>(raw), 0);
}

DwgResult<std::vector<double>> read_parameters(BitReader& r) {
  KIT_TRY_ASSIGN(auto n, read_bs_count(r));
  std::vector<double> out;
  for (std::int32_t i = 0; i < n; ++i) {
    KIT_TRY_ASSIGN(auto d, r.read_bd());
    out.push_back(d);
  }
  return out;
}

DwgResult<std::vector<Point3>> read_points(BitReader& r, std::uint32_t n, std::size_t reservation) {
  std::vector<Point3> out;
  out.reserve(std::min<std::size_t>(n, reservation));
  for (std::uint32_t i = 0; i < n; ++i) {
    KIT_TRY_ASSIGN(auto p, r.read_3bd());
    out.push_back(p);
  }
  return out;
}

}  // namespace

DwgResult<DwgMLine> decode_mline(BitReader& r, DwgEntityHeader header, DwgVersion) {
  DwgMLine e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(e.scale, r.read_bd());
  KIT_TRY_ASSIGN(e.justification, r.read_rc());
  KIT_TRY_ASSIGN(e.base_point, r.read_3bd());
  KIT_TRY_ASSIGN(e.extrusion, r.read_3bd());
  KIT_TRY_ASSIGN(e.open_closed, r.read_bs());
  KIT_TRY_ASSIGN(e.line_count, r.read_rc());
  KIT_TRY_ASSIGN(auto count, read_bs_count(r));
  for (std::int32_t i = 0; i < count; ++i) {
    DwgMLineVertex vertex;
    KIT_TRY_ASSIGN(vertex.point, r.read_3bd());
    KIT_TRY_ASSIGN(vertex.vertex_direction, r.read_3bd());
    KIT_TRY_ASSIGN(vertex.miter_direction, r.read_3bd());
    std::vector<std::vector<double>> segments, fills;
    for (std::uint8_t line = 0; line < e.line_count; ++line) {
      KIT_TRY_ASSIGN(auto seg, read_parameters(r));
      KIT_TRY_ASSIGN(auto fill, read_parameters(r));
      segments.push_back(std::move(seg));
      fills.push_back(std::move(fill));
    }
    e.vertices.push_back(vertex);
    e.segment_parameters.push_back(std::move(segments));
    e.area_fill_parameters.push_back(std::move(fills));
  }
  return e;
}

DwgResult<DwgMesh> decode_mesh(BitReader& r, DwgEntityHeader header, DwgVersion) {
  DwgMesh e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(e.version, r.read_bs());
  KIT_TRY_ASSIGN(auto blend, r.read_b());
  e.blend_crease = blend ? 1 : 0;
  KIT_TRY_ASSIGN(e.subdivision_level, r.read_bl());
  KIT_TRY_ASSIGN(auto vertex_count, read_bounded(r, kMaxMeshCount));
  KIT_TRY_ASSIGN(e.vertices, read_points(r, vertex_count, kMeshReservation));
  KIT_TRY_ASSIGN(auto face_len, read_bounded(r, kMaxMeshCount));
  e.face_list.reserve(std::min<std::size_t>(face_len, kMeshReservation));
  for (std::uint32_t i = 0; i < face_len; ++i) {
    KIT_TRY_ASSIGN(auto v, r.read_bl());
    e.face_list.push_back(static_cast<std::int32_t>(v));
  }
  KIT_TRY_ASSIGN(auto edge_count, read_bounded(r, kMaxMeshCount));
  e.edges.reserve(std::min<std::size_t>(edge_count, kMeshReservation));
  for (std::uint32_t i = 0; i < edge_count; ++i) {
    KIT_TRY_ASSIGN(auto a, r.read_bl());
    KIT_TRY_ASSIGN(auto b, r.read_bl());
    e.edges.emplace_back(static_cast<std::int32_t>(a), static_cast<std::int32_t>(b));
  }
  KIT_TRY_ASSIGN(auto crease_count, read_bounded(r, kMaxMeshCount));
  e.creases.reserve(std::min<std::size_t>(crease_count, kMeshReservation));
  for (std::uint32_t i = 0; i < crease_count; ++i) {
    KIT_TRY_ASSIGN(auto c, r.read_bd());
    e.creases.push_back(c);
  }
  e.decoded = 1;
  return e;
}

DwgResult<DwgLight> decode_light(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgLight e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(e.class_version, r.read_bl());
  KIT_TRY_ASSIGN(e.name, r.read_text(v));
  KIT_TRY_ASSIGN(e.light_type, r.read_bl());
  KIT_TRY_ASSIGN(auto on, r.read_b());
  e.is_on = on ? 1 : 0;
  if (version_index(v) >= version_index(DwgVersion::R2004)) {
    // From R2004 the light's colour is stored as a full colour (index, true colour, flags), not
    // one BL: read as one BL, every later field of real R2004+ files comes out misaligned.
    KIT_TRY_ASSIGN(auto color, r.read_cmc_plain(v));
    e.color_value = color.rgb;
  } else {
    KIT_TRY_ASSIGN(e.color_value, r.read_bl());
  }
  KIT_TRY_ASSIGN(auto glyph, r.read_b());
  e.plot_glyph = glyph ? 1 : 0;
  KIT_TRY_ASSIGN(e.intensity, r.read_bd());
  KIT_TRY_ASSIGN(e.position, r.read_3bd());
  KIT_TRY_ASSIGN(e.target, r.read_3bd());
  KIT_TRY_ASSIGN(e.attenuation_type, r.read_bl());
  KIT_TRY_ASSIGN(auto limits, r.read_b());
  e.use_attenuation_limits = limits ? 1 : 0;
  KIT_TRY_ASSIGN(e.attenuation_start, r.read_bd());
  KIT_TRY_ASSIGN(e.attenuation_end, r.read_bd());
  KIT_TRY_ASSIGN(e.hotspot_angle, r.read_bd());
  KIT_TRY_ASSIGN(e.falloff_angle, r.read_bd());
  KIT_TRY_ASSIGN(auto shadows, r.read_b());
  e.cast_shadows = shadows ? 1 : 0;
  KIT_TRY_ASSIGN(e.shadow_type, r.read_bl());
  KIT_TRY_ASSIGN(e.shadow_map_size, r.read_bs());
  KIT_TRY_ASSIGN(e.shadow_softness, r.read_rc());
  return e;
}

DwgResult<DwgSection> decode_section(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgSection e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(e.state, r.read_bl());
  KIT_TRY_ASSIGN(e.flags, r.read_bl());
  KIT_TRY_ASSIGN(e.name, r.read_text(v));
  KIT_TRY_ASSIGN(e.vertical_direction, r.read_3bd());
  KIT_TRY_ASSIGN(e.top_height, r.read_bd());
  KIT_TRY_ASSIGN(e.bottom_height, r.read_bd());
  KIT_TRY_ASSIGN(e.indicator_transparency, r.read_bs());
  KIT_TRY_ASSIGN(auto color, r.read_cmc(v));
  e.indicator_color = DwgColor::index(static_cast<std::uint8_t>(color & 0xFF));
  KIT_TRY_ASSIGN(auto n, read_bounded(r, kMaxSectionVertices));
  KIT_TRY_ASSIGN(e.vertices, read_points(r, n, kSectionReservation));
  KIT_TRY_ASSIGN(auto back, read_bounded(r, kMaxSectionVertices));
  KIT_TRY_ASSIGN(e.back_line_vertices, read_points(r, back, kSectionReservation));
  e.decoded = 1;
  return e;
}

DwgResult<ImageData> decode_image(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  ImageData e;
  e.header = std::move(header);
  KIT_TRY_ASSIGN(e.class_version, r.read_bl());
  KIT_TRY_ASSIGN(e.insertion_point, r.read_3bd());
  KIT_TRY_ASSIGN(e.u_vector, r.read_3bd());
  KIT_TRY_ASSIGN(e.v_vector, r.read_3bd());
  KIT_TRY_ASSIGN(e.size_u, r.read_rd());
  KIT_TRY_ASSIGN(e.size_v, r.read_rd());
  KIT_TRY_ASSIGN(e.display_props, r.read_bs());
  KIT_TRY_ASSIGN(auto clipping, r.read_b());
  e.clipping = clipping ? 1 : 0;
  KIT_TRY_ASSIGN(e.brightness, r.read_rc());
  KIT_TRY_ASSIGN(e.contrast, r.read_rc());
  KIT_TRY_ASSIGN(e.fade, r.read_rc());
  if (version_index(v) >= version_index(DwgVersion::R2010)) {
    KIT_TRY(r.read_b());
  }
  KIT_TRY_ASSIGN(auto boundary_type, r.read_bs());
  if (boundary_type == 1) {
    ClipRectangle rect;
    KIT_TRY_ASSIGN(rect.x1, r.read_rd());
    KIT_TRY_ASSIGN(rect.y1, r.read_rd());
    KIT_TRY_ASSIGN(rect.x2, r.read_rd());
    KIT_TRY_ASSIGN(rect.y2, r.read_rd());
    e.clip_boundary = rect;
    return e;
  }
  KIT_TRY_ASSIGN(auto raw_count, r.read_bl());
  const auto signed_count = static_cast<std::int32_t>(raw_count);
  const std::uint32_t count = signed_count <= 0 ? 0 : std::min<std::uint32_t>(raw_count, kMaxClipVertices);
  std::vector<Point2> polygon;
  polygon.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    KIT_TRY_ASSIGN(auto x, r.read_rd());
    KIT_TRY_ASSIGN(auto y, r.read_rd());
    polygon.push_back(Point2{x, y});
  }
  e.clip_boundary = std::move(polygon);
  return e;
}

}  // namespace brenk::reader::detail
