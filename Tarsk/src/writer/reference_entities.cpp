// Records that place outside content (images, wipeouts, OLE frames, coordination models), view
// and light a drawing (camera, sun, section planes), tie it to the earth (geographic data,
// position markers) or annotate centres. Pointers to definition objects are written only when
// the drawing's own objects go with the file, never dangling. Versions before a kind get a
// simpler record that keeps its place (a point, lines); kinds with nothing to draw are left
// out and counted. Each writer writes its record's extended data itself.
#include <tarsk/writer/entity_parts.hpp>

#include <array>
#include <cmath>
#include <numbers>

namespace tarsk::writer::detail {

namespace {

constexpr double kDegrees = 180.0 / std::numbers::pi;

std::int64_t flag(bool b) { return b ? 1 : 0; }

// The frame's clip outline: 71 kind, 91 count, 14/24 each corner.
void write_clip_vertices(PairOutput& out, std::span<const Point3D> vertices) {
  out.integer(91, static_cast<std::int64_t>(vertices.size()));
  for (const Point3D& p : vertices) out.point2(14, p.x, p.y);
}

// Definition and reactor pointers of an image or wipeout, when the objects they name are written.
void write_definition_pointers(WriteContext& ctx, Handle definition, Handle reactor) {
  if (!ctx.keep_objects) return;
  ctx.out.handle_nonzero(340, definition);
  ctx.out.handle_nonzero(360, reactor);
}

void write_subclass_pointers(WriteContext& ctx, const EntityCommon& c) {
  if (!ctx.keep_objects) return;
  for (Handle h : c.subclass_330_handles) ctx.out.handle_nonzero(330, h);
}

// Older files lose these records; a point where they sit keeps the place.
template <class R>
void write_point_stand_in(WriteContext& ctx, std::string_view name, const R& r, const Point3D& where) {
  ++ctx.report.converted[std::string(name)];
  Point p;
  p.common = r.common;
  p.location = where;
  write_record(ctx, p);
  write_xdata(ctx, p.common);
  ++ctx.report.produced["POINT"];
}

template <class Model>
void write_model_reference(WriteContext& ctx, std::string_view name, std::string_view marker, const Model& r) {
  if (ctx.version < DxfVersion::R2013) {
    write_point_stand_in(ctx, name, r, r.insertion_point);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, name, r.common, ctx.owner);
  subclass(ctx, marker);
  if constexpr (std::is_same_v<Model, NavisworksModel>) {
    if (!r.file_path.empty()) out.string(1, r.file_path);
  }
  out.point(10, r.insertion_point);
  out.real(41, r.scale_x);
  out.real(42, r.scale_y);
  out.real(43, r.scale_z);
  out.real(50, r.rotation * kDegrees);
  if constexpr (std::is_same_v<Model, NavisworksModel>) out.integer(90, flag(r.file_found));
  for (std::size_t i = 0; i < r.transform_matrix.size(); ++i) {
    out.real(47 + static_cast<std::int32_t>(i % 3), r.transform_matrix[i]);
  }
  if (ctx.keep_objects) out.handle_nonzero(340, r.definition_handle);
  write_xdata(ctx, r.common);
}

}  // namespace

void write_image(WriteContext& ctx, const Image& r) {
  PairOutput& out = ctx.out;
  const Handle own = write_head(ctx, "IMAGE", r.common, ctx.owner);
  if (r.binary_data_size) out.integer(160, static_cast<std::int64_t>(*r.binary_data_size));
  for (const std::string& chunk : r.binary_data) out.raw(310, chunk);
  subclass(ctx, "AcDbRasterImage");
  out.integer(90, r.class_version);
  out.point(10, r.insertion_point);
  out.point(11, r.u_vector);
  out.point(12, r.v_vector);
  out.point2(13, r.image_size_u, r.image_size_v);
  out.handle(340, r.image_def_handle);
  out.integer(70, flag(r.flags.show_image) | flag(r.flags.show_when_not_aligned) << 1 |
                      flag(r.flags.use_clipping) << 2 | flag(r.flags.transparency) << 3);
  out.integer(280, flag(r.clipping_on));
  out.integer(281, r.brightness);
  out.integer(282, r.contrast);
  out.integer(283, r.fade);
  // The reactor is named only where an object of that handle is written with it.
  if (ctx.keep_objects) {
    out.handle_nonzero(360, r.image_def_reactor_handle);
  } else if (ctx.image_definitions.contains(r.image_def_handle) && own != 0) {
    const Handle reactor = ctx.claim(r.image_def_reactor_handle);
    ctx.image_reactors.emplace_back(reactor, own);
    out.handle(360, reactor);
  }
  if (r.clip_vertices.empty()) {
    // The rectangle over the whole picture, outer corner of the first pixel to that of the last.
    out.integer(71, 1);
    const std::array<Point3D, 2> whole{Point3D{-0.5, -0.5, 0.0}, Point3D{r.image_size_u - 0.5, r.image_size_v - 0.5, 0.0}};
    write_clip_vertices(out, whole);
  } else {
    out.integer(71, r.clip_boundary_type == ClipBoundaryType::Rectangular ? 1 : 2);
    write_clip_vertices(out, r.clip_vertices);
  }
  if (ctx.version >= DxfVersion::R2010) out.integer(290, flag(r.clip_mode));
  write_xdata(ctx, r.common);
}

void write_wipeout(WriteContext& ctx, const Wipeout& r) {
  if (!version_has(ctx, DxfVersion::R2000, "WIPEOUT")) return;
  PairOutput& out = ctx.out;
  write_head(ctx, "WIPEOUT", r.common, ctx.owner);
  subclass(ctx, "AcDbWipeout");
  out.integer(90, 0);
  out.point(10, r.insertion_point);
  out.point(11, r.u_vector);
  out.point(12, r.v_vector);
  out.point2(13, r.image_size_u, r.image_size_v);
  write_definition_pointers(ctx, r.image_def_handle, r.image_def_reactor_handle);
  out.integer(70, 7);
  out.integer(280, flag(r.clipping_on));
  if (ctx.version >= DxfVersion::R2010) out.integer(290, flag(r.clip_mode));
  out.integer(281, r.brightness);
  out.integer(282, r.contrast);
  out.integer(283, r.fade);
  out.integer(71, r.clipping_boundary_type);
  write_clip_vertices(out, r.clip_vertices);
  write_xdata(ctx, r.common);
}

void write_ole_frame(WriteContext& ctx, const OleFrame& r) {
  // R12 has no embedded objects and no outline to draw for this older form.
  if (!version_has(ctx, DxfVersion::R13, "OLEFRAME")) return;
  PairOutput& out = ctx.out;
  write_head(ctx, "OLEFRAME", r.common, ctx.owner);
  subclass(ctx, "AcDbOleFrame");
  out.integer(70, r.ole_version);
  out.integer(90, r.data_length);
  for (const std::string& chunk : r.binary_data) out.raw(310, chunk);
  write_xdata(ctx, r.common);
}

void write_sun(WriteContext& ctx, const Sun& r) {
  if (!version_has(ctx, DxfVersion::R2007, "SUN")) return;
  PairOutput& out = ctx.out;
  write_head(ctx, "SUN", r.common, ctx.owner);
  subclass(ctx, "AcDbSun");
  out.integer(90, 1);
  out.integer(290, flag(r.is_on));
  out.integer(63, r.color_index);
  if (r.color_rgb) out.integer(421, static_cast<std::int32_t>(*r.color_rgb));
  out.real(40, r.intensity);
  out.integer(291, flag(r.cast_shadows));
  out.integer(91, r.julian_day);
  out.integer(92, r.time);
  out.integer(292, flag(r.daylight_savings));
  out.integer(70, r.shadow_type == ShadowType::ShadowMaps ? 1 : 0);
  out.integer(71, r.shadow_map_size);
  out.integer(280, r.shadow_softness);
  write_xdata(ctx, r.common);
}

void write_camera(WriteContext& ctx, const Camera& r) {
  if (!version_has(ctx, DxfVersion::R2007, "CAMERA")) return;
  PairOutput& out = ctx.out;
  write_head(ctx, "CAMERA", r.common, ctx.owner);
  subclass(ctx, "AcDbCamera");
  out.string(1, r.name);
  out.point(10, r.location);
  out.point(11, r.target);
  out.point(12, r.up_vector);
  out.real(40, r.lens_length);
  out.real(41, r.field_of_view);
  out.real(42, r.front_clip);
  out.real(43, r.back_clip);
  out.real(44, r.view_height);
  out.real(50, r.roll_angle);
  out.integer(70, r.projection == CameraProjection::Orthographic ? 1 : 0);
  out.integer(71, flag(r.front_clip_enabled));
  out.integer(72, flag(r.back_clip_enabled));
  out.integer(73, flag(r.plot_glyph));
  write_xdata(ctx, r.common);
}

void write_section(WriteContext& ctx, const Section& r) {
  if (!version_has(ctx, DxfVersion::R2007, "SECTIONOBJECT")) return;
  PairOutput& out = ctx.out;
  // Written under the record name "SECTIONOBJECT": a 0 SECTION pair inside a section would
  // read as the start of a new file section and break the file for every reader.
  write_head(ctx, "SECTIONOBJECT", r.common, ctx.owner);
  subclass(ctx, "AcDbSection");
  out.integer(90, static_cast<std::int64_t>(r.state));
  out.integer(91, r.flags);
  out.string(1, r.name);
  out.point(10, r.vertical_direction);
  out.integer(92, static_cast<std::int64_t>(r.vertices.size()));
  for (const Point3D& p : r.vertices) out.point(11, p);
  out.integer(93, static_cast<std::int64_t>(r.back_line_vertices.size()));
  for (const Point3D& p : r.back_line_vertices) out.point(12, p);
  out.real(40, r.top_height);
  out.real(41, r.bottom_height);
  out.integer(70, r.indicator_transparency);
  out.integer(63, r.indicator_color);
  if (r.indicator_true_color) out.integer(411, *r.indicator_true_color);
  write_xdata(ctx, r.common);
}

void write_geo_data(WriteContext& ctx, const GeoData& r) {
  if (!version_has(ctx, DxfVersion::R2007, "GEODATA")) return;
  PairOutput& out = ctx.out;
  write_head(ctx, "GEODATA", r.common, ctx.owner);
  subclass(ctx, "AcDbGeoData");
  write_subclass_pointers(ctx, r.common);
  out.integer(90, r.version);
  out.integer(70, static_cast<std::int64_t>(r.coordinate_type));
  const std::array<std::pair<std::int32_t, const std::string*>, 5> texts{
      {{301, &r.coord_system_def}, {302, &r.geo_rss_tag}, {305, &r.observation_from}, {306, &r.observation_to},
       {307, &r.observation_coverage}}};
  for (const auto& [code, text] : texts) {
    if (!text->empty()) out.string(code, *text);
  }
  out.point(10, r.design_point);
  out.point(11, r.reference_point);
  out.point2(12, r.north_direction.x, r.north_direction.y);
  out.real(40, r.unit_scale_factor);
  out.real(41, r.vertical_unit_scale);
  out.integer(91, r.horizontal_units);
  out.integer(92, r.vertical_units);
  out.point(210, r.up_direction);
  out.integer(95, static_cast<std::int64_t>(r.scale_estimation));
  out.real(141, r.user_scale_factor);
  out.integer(294, flag(r.sea_level_correction));
  out.real(142, r.sea_level_elevation);
  out.real(143, r.coordinate_projection_radius);
  out.integer(93, static_cast<std::int64_t>(r.source_mesh_points.size()));
  for (const Point3D& p : r.source_mesh_points) out.point2(13, p.x, p.y);
  for (const Point3D& p : r.dest_mesh_points) out.point2(14, p.x, p.y);
  const std::size_t faces = r.face_indices.size() / 3;
  out.integer(96, static_cast<std::int64_t>(faces));
  for (std::size_t f = 0; f < faces; ++f) {
    for (std::int32_t k = 0; k < 3; ++k) out.integer(97 + k, r.face_indices[f * 3 + static_cast<std::size_t>(k)]);
  }
  write_xdata(ctx, r.common);
}

void write_position_marker(WriteContext& ctx, const GeoPositionMarker& r) {
  if (!version_has(ctx, DxfVersion::R2010, "POSITIONMARKER")) return;
  PairOutput& out = ctx.out;
  write_head(ctx, "POSITIONMARKER", r.common, ctx.owner);
  for (const RawPair& p : r.proxy_graphics) out.raw(p.code, p.value);
  subclass(ctx, "AcDbGeoPositionMarker");
  out.integer(90, r.class_version);
  out.point(10, r.position);
  out.real(40, r.radius);
  out.string(1, r.notes);
  out.real(40, r.landing_gap);
  out.integer(290, flag(r.mtext_visible));
  out.integer(280, r.text_alignment);
  out.integer(290, flag(r.enable_frame_text));
  write_xdata(ctx, r.common);
}

void write_coordination_model(WriteContext& ctx, const CoordinationModel& r) {
  write_model_reference(ctx, "COORDINATIONMODEL", "AcDbCoordinationModel", r);
}

void write_navisworks_model(WriteContext& ctx, const NavisworksModel& r) {
  write_model_reference(ctx, "NAVISWORKSMODEL", "AcDbNavisworksModel", r);
}

void write_centerline(WriteContext& ctx, const Centerline& r) {
  if (ctx.version < DxfVersion::R2013) {   // older files keep the line itself
    ++ctx.report.converted["CENTERLINE"];
    Line line;
    line.common = r.common;
    line.start = r.start_point;
    line.end = r.end_point;
    write_record(ctx, line);
    write_xdata(ctx, line.common);
    ++ctx.report.produced["LINE"];
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "CENTERLINE", r.common, ctx.owner);
  subclass(ctx, "AcDbCenterLine");
  write_subclass_pointers(ctx, r.common);
  out.point(10, r.start_point);
  out.point(11, r.end_point);
  out.real(40, r.start_extension);
  out.real(41, r.end_extension);
  out.real(71, r.cross_gap);
  out.real(72, r.cross_length);
  out.integer(90, static_cast<std::int64_t>(r.centerline_type));
  if (ctx.keep_objects) out.handle_nonzero(340, r.action_body_handle);
  write_xdata(ctx, r.common);
}

void write_center_mark(WriteContext& ctx, const CenterMark& r) {
  if (ctx.version < DxfVersion::R2013) {   // older files keep the cross: two lines, turned as the mark
    ++ctx.report.converted["CENTERMARK"];
    const double half = r.cross_size > 0.0 ? r.cross_size : 0.1;
    const double c = std::cos(r.rotation) * half;
    const double s = std::sin(r.rotation) * half;
    const Point3D& o = r.center;
    for (int arm = 0; arm < 2; ++arm) {
      Line line;
      line.common = r.common;
      if (arm == 1) {
        line.common.handle = 0;
        line.common.xdata = {};
      }
      const double dx = arm == 0 ? c : -s;
      const double dy = arm == 0 ? s : c;
      line.start = {o.x - dx, o.y - dy, o.z};
      line.end = {o.x + dx, o.y + dy, o.z};
      write_record(ctx, line);
      write_xdata(ctx, line.common);
      ++ctx.report.produced["LINE"];
    }
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "CENTERMARK", r.common, ctx.owner);
  subclass(ctx, "AcDbCenterMark");
  write_subclass_pointers(ctx, r.common);
  out.point(10, r.center);
  out.real(40, r.cross_size);
  out.real(41, r.cross_gap);
  out.real(42, r.extension_left);
  out.real(43, r.extension_right);
  out.real(44, r.extension_top);
  out.real(45, r.extension_bottom);
  out.real(46, r.associated_radius);
  out.real(50, r.rotation * kDegrees);
  out.integer(90, static_cast<std::int64_t>(r.extension_mode));
  if (ctx.keep_objects) out.handle_nonzero(340, r.action_body_handle);
  write_xdata(ctx, r.common);
}

}  // namespace tarsk::writer::detail
