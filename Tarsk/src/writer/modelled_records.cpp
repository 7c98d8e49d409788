// SPLINE, LEADER, MLINE, ACAD_TABLE, point clouds, OLE2FRAME, RTEXT, ARCALIGNEDTEXT and modeler
// geometry from their modelled records, with the forms older versions take (polylines through
// curves, a table's block reference, TEXT). The records come with the reader's parsers of these
// kinds; a build without them writes these kinds from their pairs (legacy_forms.cpp and the
// record-kept-whole writer). Each writer writes its record's extended data itself.
#include <tarsk/writer/curve_sampling.hpp>
#include <tarsk/writer/entity_parts.hpp>

#include <tarsk/reader/pair.hpp>

#include <kit/num_text.hpp>

#if __has_include(<tarsk/entities/spline_leader_mline.hpp>)
#define TARSK_WRITER_HAS_SPLINE_LEADER_MLINE 1
#include <tarsk/entities/spline_leader_mline.hpp>
#endif
#if __has_include(<tarsk/entities/point_cloud.hpp>)
#define TARSK_WRITER_HAS_POINT_CLOUD 1
#include <tarsk/entities/point_cloud.hpp>
#endif
#if __has_include(<tarsk/entities/table.hpp>)
#define TARSK_WRITER_HAS_TABLE 1
#include <tarsk/entities/table.hpp>
#endif
#if __has_include(<tarsk/entities/modeler.hpp>)
#define TARSK_WRITER_HAS_MODELER 1
#include <tarsk/entities/modeler.hpp>
#endif
#if __has_include(<tarsk/entities/ole2frame.hpp>)
#define TARSK_WRITER_HAS_OLE2FRAME 1
#include <tarsk/entities/ole2frame.hpp>
#endif
#if __has_include(<tarsk/entities/text_records.hpp>)
#define TARSK_WRITER_HAS_TEXT_RECORDS 1
#include <tarsk/entities/text_records.hpp>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace tarsk::writer::detail {

namespace {

[[maybe_unused]] constexpr double kDegrees = 180.0 / std::numbers::pi;

[[maybe_unused]] std::int64_t flag(bool b) { return b ? 1 : 0; }

[[maybe_unused]] bool default_normal(const Point3D& n) {
  return n.x == 0.0 && n.y == 0.0 && std::fabs(n.z - 1.0) <= 1e-10;
}

// Older versions' polyline through points, with the record's handle and extended data.
[[maybe_unused]] void stand_in_outline(WriteContext& ctx, std::string_view kind, const EntityCommon& common,
                                       std::span<const Point3D> points, bool closed) {
  if (points.size() < 2) {   // nothing to draw
    ++ctx.report.dropped[std::string(kind)];
    return;
  }
  ++ctx.report.converted[std::string(kind)];
  write_outline(ctx, common, true, points, closed);
  write_xdata(ctx, common);
}

#ifdef TARSK_WRITER_HAS_SPLINE_LEADER_MLINE

void write_spline(WriteContext& ctx, const Spline& r) {
  if (!ctx.modern()) {
    stand_in_outline(ctx, "SPLINE", r.common, spline_points(r.degree, r.knots, r.control_points, r.fit_points),
                     (r.flags.value & 1) != 0);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "SPLINE", r.common, ctx.owner);
  subclass(ctx, "AcDbSpline");
  out.point(210, r.normal);
  out.integer(70, r.flags.value);
  out.integer(71, r.degree);
  out.integer(72, static_cast<std::int64_t>(r.knots.size()));
  out.integer(73, static_cast<std::int64_t>(r.control_points.size()));
  out.integer(74, static_cast<std::int64_t>(r.fit_points.size()));
  out.real(42, r.knot_tolerance);
  out.real(43, r.control_tolerance);
  out.real(44, r.fit_tolerance);
  if (r.start_tangent) out.point(12, *r.start_tangent);
  if (r.end_tangent) out.point(13, *r.end_tangent);
  for (double k : r.knots) out.real(40, k);
  for (double w : r.weights) out.real(41, w);
  for (const Point3D& p : r.control_points) out.point(10, p);
  for (const Point3D& p : r.fit_points) out.point(11, p);
  write_xdata(ctx, r.common);
}

void write_leader(WriteContext& ctx, const Leader& r) {
  if (!ctx.modern()) {
    stand_in_outline(ctx, "LEADER", r.common, r.vertices, false);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "LEADER", r.common, ctx.owner);
  subclass(ctx, "AcDbLeader");
  out.string(3, r.dim_style);
  out.integer(71, flag(r.arrowhead));
  out.integer(72, static_cast<std::int64_t>(r.path_type));
  // The annotation (an MTEXT or tolerance) is a record of the file only with its handle.
  const Handle annotation = ctx.keep_objects ? r.annotation_handle : 0;
  out.integer(73, r.annotation_type == 3 && annotation != 0 ? 0 : r.annotation_type);
  out.integer(74, flag(r.hookline_direction));
  out.integer(75, flag(r.has_hookline));
  out.real(40, r.text_height);
  out.real(41, r.text_width);
  out.integer(76, static_cast<std::int64_t>(r.vertices.size()));
  for (const Point3D& p : r.vertices) out.point(10, p);
  if (!default_normal(r.normal)) out.point(210, r.normal);
  if (r.horizontal_direction) out.point(211, *r.horizontal_direction);
  if (r.hookline_offset) out.point(212, *r.hookline_offset);
  if (r.annotation_offset) out.point(213, *r.annotation_offset);
  out.handle_nonzero(340, annotation);
  write_xdata(ctx, r.common);
}

// One polyline per line element, offset from the vertices along their miter directions by the
// element's first parameter; one through the vertices when there are no elements.
void write_mline_polylines(WriteContext& ctx, const MLine& r) {
  if (r.vertices.size() < 2) {
    ++ctx.report.dropped["MLINE"];
    return;
  }
  ++ctx.report.converted["MLINE"];
  std::size_t elements = 0;
  for (const MLineVertex& v : r.vertices) elements = std::max(elements, v.element_parameters.size());
  for (std::size_t e = 0; e < std::max<std::size_t>(elements, 1); ++e) {
    std::vector<Point3D> points;
    for (const MLineVertex& v : r.vertices) {
      const double k = e < v.element_parameters.size() && !v.element_parameters[e].empty() ? v.element_parameters[e][0] : 0.0;
      points.push_back({v.location.x + k * v.miter_direction.x, v.location.y + k * v.miter_direction.y,
                        v.location.z + k * v.miter_direction.z});
    }
    EntityCommon c = r.common;
    if (e > 0) {
      c.handle = 0;
      c.xdata = {};
    }
    write_outline(ctx, c, true, points, r.flags.closed);
    write_xdata(ctx, c);
  }
}

void write_mline(WriteContext& ctx, const MLine& r) {
  // Without its style object (which comes with the drawing's own objects) a multiline cannot
  // be drawn by a reader: its lines are written instead.
  if (!ctx.modern() || !ctx.keep_objects || r.style_handle == 0) {
    write_mline_polylines(ctx, r);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "MLINE", r.common, ctx.owner);
  subclass(ctx, "AcDbMline");
  out.string(2, r.style_name);
  out.handle(340, r.style_handle);
  out.real(40, r.scale);
  out.integer(70, static_cast<std::int64_t>(r.justification));
  out.integer(71, flag(r.flags.has_vertices) | flag(r.flags.closed) << 1 | flag(r.flags.suppress_start_caps) << 2 |
                      flag(r.flags.suppress_end_caps) << 3);
  out.integer(72, static_cast<std::int16_t>(r.vertices.size()));
  out.integer(73, r.num_style_elements);
  out.point(10, r.start_point);
  out.point(210, r.normal);
  for (const MLineVertex& v : r.vertices) {
    out.point(11, v.location);
    out.point(12, v.direction);
    out.point(13, v.miter_direction);
    for (std::int32_t e = 0; e < r.num_style_elements; ++e) {
      const auto i = static_cast<std::size_t>(e);
      if (i < v.element_parameters.size()) {
        out.integer(74, static_cast<std::int16_t>(v.element_parameters[i].size()));
        for (double p : v.element_parameters[i]) out.real(41, p);
      } else {
        out.integer(74, 0);
      }
      if (i < v.area_fill_parameters.size()) {
        out.integer(75, static_cast<std::int16_t>(v.area_fill_parameters[i].size()));
        for (double p : v.area_fill_parameters[i]) out.real(42, p);
      } else {
        out.integer(75, 0);
      }
    }
  }
  write_xdata(ctx, r.common);
}

#endif

#ifdef TARSK_WRITER_HAS_POINT_CLOUD

// A handle kept as text, written only when the objects it names are.
void text_pointer(WriteContext& ctx, std::int32_t code, const std::string& handle) {
  if (ctx.keep_objects && !handle.empty()) ctx.out.string(code, handle);
}

// Older versions keep a point cloud's extents as their rectangle (nothing for a degenerate one).
void write_extents_outline(WriteContext& ctx, std::string_view kind, const EntityCommon& common, const Point3D& lo,
                           const Point3D& hi) {
  if (std::fabs(hi.x - lo.x) < 1e-9 && std::fabs(hi.y - lo.y) < 1e-9) {
    ++ctx.report.dropped[std::string(kind)];
    return;
  }
  const std::array<Point3D, 4> corners{lo, Point3D{hi.x, lo.y, lo.z}, Point3D{hi.x, hi.y, lo.z},
                                       Point3D{lo.x, hi.y, lo.z}};
  stand_in_outline(ctx, kind, common, corners, true);
}

void write_point_cloud(WriteContext& ctx, const PointCloud& r) {
  if (ctx.version < DxfVersion::R2010) {
    write_extents_outline(ctx, "POINTCLOUD", r.common, r.extents_min, r.extents_max);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "POINTCLOUD", r.common, ctx.owner);
  for (const RawPair& p : r.proxy_graphics) out.raw(p.code, p.value);
  subclass(ctx, "AcDbPointCloud");
  out.integer(70, r.class_version);
  out.point(10, r.origin);
  if (!r.saved_filename.empty()) out.string(1, r.saved_filename);
  out.integer(90, static_cast<std::int64_t>(r.source_files.size()));
  for (const std::string& f : r.source_files) out.string(2, f);
  out.point(11, r.extents_min);
  out.point(12, r.extents_max);
  out.integer(92, r.numpoints);
  if (!r.ucs_name.empty()) out.string(3, r.ucs_name);
  out.point(13, r.ucs_origin);
  out.point(210, r.ucs_x_dir);
  out.point(211, r.ucs_y_dir);
  out.point(212, r.ucs_z_dir);
  if (ctx.version >= DxfVersion::R2013) {
    text_pointer(ctx, 330, r.definition_handle);
    text_pointer(ctx, 360, r.reactor_handle);
    out.integer(71, r.intensity_scheme);
    out.real(40, r.min_intensity);
    out.real(41, r.max_intensity);
    out.real(42, r.intensity_low_threshold);
    out.real(43, r.intensity_high_threshold);
  }
  write_xdata(ctx, r.common);
}

void write_point_cloud_ex(WriteContext& ctx, const PointCloudEx& r) {
  if (ctx.version < DxfVersion::R2013) {
    write_extents_outline(ctx, "POINTCLOUDEX", r.common, r.extents_min, r.extents_max);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "POINTCLOUDEX", r.common, ctx.owner);
  for (const RawPair& p : r.proxy_graphics) out.raw(p.code, p.value);
  subclass(ctx, "AcDbPointCloudEx");
  out.integer(70, r.class_version);
  out.point(10, r.extents_min);
  out.point(11, r.extents_max);
  out.point(12, r.ucs_origin);
  out.point(210, r.ucs_x_dir);
  out.point(211, r.ucs_y_dir);
  out.point(212, r.ucs_z_dir);
  out.integer(290, flag(r.is_locked));
  text_pointer(ctx, 330, r.definition_handle);
  text_pointer(ctx, 360, r.reactor_handle);
  if (!r.name.empty()) out.string(1, r.name);
  out.integer(291, flag(r.show_intensity));
  out.integer(71, r.stylization_type);
  for (const std::string* s : {&r.intensity_colorscheme, &r.cur_colorscheme, &r.classification_colorscheme}) {
    if (!s->empty()) out.string(1, *s);
  }
  out.real(40, r.elevation_min);
  out.real(41, r.elevation_max);
  out.integer(90, r.intensity_min);
  out.integer(91, r.intensity_max);
  out.integer(71, r.intensity_out_of_range_behavior);
  out.integer(72, r.elevation_out_of_range_behavior);
  out.integer(292, flag(r.elevation_apply_to_fixed_range));
  out.integer(293, flag(r.intensity_as_gradient));
  out.integer(294, flag(r.elevation_as_gradient));
  out.integer(295, flag(r.show_cropping));
  out.integer(92, static_cast<std::int64_t>(r.croppings.size()));
  if (r.croppings.empty()) {
    if (r.unknown_bl0) out.integer(93, *r.unknown_bl0);
    if (r.unknown_bl1) out.integer(93, *r.unknown_bl1);
  }
  for (const PointCloudExCropping& c : r.croppings) {
    out.integer(280, c.crop_type);
    out.integer(290, flag(c.is_inside));
    out.integer(290, flag(c.is_inverted));
    out.point(13, c.crop_plane);
    out.point(213, c.crop_x_dir);
    out.point(213, c.crop_y_dir);
    out.integer(93, static_cast<std::int64_t>(c.pts.size()));
    for (const Point3D& p : c.pts) out.point(13, p);
  }
  write_xdata(ctx, r.common);
}

#endif

#ifdef TARSK_WRITER_HAS_TABLE

std::int64_t as_integer(std::string_view text) {
  return kit::parse_int<std::int32_t>(trim_ws(text)).value_or(0);
}
double as_real(std::string_view text) {
  const std::optional<double> v = parse_f64_fast(trim_ws(text));
  return v && std::isfinite(*v) ? *v : 0.0;
}

void write_table_cells(WriteContext& ctx, const Table& r) {
  PairOutput& out = ctx.out;
  if (!r.cell_raw_pairs.empty()) {
    for (const std::vector<RawPair>& cell : r.cell_raw_pairs) {
      for (const RawPair& p : cell) {
        switch (p.code) {
          case 1: case 300: case 301: case 302: case 304: out.string(p.code, p.value); break;
          case 344:   // a field object: a record of the file only with the objects
            if (ctx.keep_objects) out.string(p.code, p.value);
            break;
          case 63: case 64: case 90: case 91: case 92: case 93: case 94: case 170: case 171: case 172: case 173:
          case 174: case 175: case 176: case 177: case 178: case 283:
            out.integer(p.code, as_integer(p.value));
            break;
          case 140: case 141: case 142: case 145: out.real(p.code, as_real(p.value)); break;
          default: break;
        }
      }
    }
    return;
  }
  for (const TableRow& row : r.rows) {
    for (const TableCell& cell : row.cells) {
      const bool block = cell.content_type == TableCellContentType::Block;
      out.integer(171, block ? 2 : 1);
      out.integer(172, 0);
      out.integer(173, 0);
      out.integer(174, 0);
      out.real(175, 0.0);
      out.real(176, 0.0);
      out.integer(91, 0);
      out.integer(178, 0);
      out.real(145, cell.rotation);
      if (block) {
        out.handle(340, cell.block_handle);
        out.real(144, cell.block_scale);
        out.integer(179, 0);
      } else {
        if (ctx.keep_objects) out.handle_nonzero(344, cell.field_handle);
        out.string(1, cell.text_value);
      }
    }
  }
}

void write_table(WriteContext& ctx, const Table& r) {
  if (ctx.version < DxfVersion::R2000) {
    // Older files keep the table as a reference to the block that draws it.
    write_drawing_block_reference(ctx, "ACAD_TABLE", r.common, r.block_name, r.insertion_point);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "ACAD_TABLE", r.common, ctx.owner);
  if (r.binary_data_size) out.integer(160, *r.binary_data_size);
  for (const std::string& chunk : r.binary_data) out.raw(310, chunk);
  subclass(ctx, "AcDbBlockReference");
  if (!r.block_name.empty()) out.string(2, r.block_name);
  out.point(10, r.insertion_point);
  subclass(ctx, "AcDbTable");
  out.integer(280, r.version);
  if (ctx.keep_objects || ctx.table_styles.contains(r.table_style_handle)) out.handle_nonzero(342, r.table_style_handle);
  if (auto it = ctx.block_record_handles.find(r.block_name); !r.block_name.empty() && it != ctx.block_record_handles.end()) {
    out.handle_nonzero(343, it->second);
  }
  out.point(11, r.horizontal_direction);
  const bool raw = !r.binary_data.empty();
  out.integer(90, raw && r.raw_row_count > 0 ? r.raw_row_count : std::max<std::int64_t>(1, static_cast<std::int64_t>(r.rows.size())));
  out.integer(91, static_cast<std::int64_t>(r.rows.size()));
  out.integer(92, raw ? r.raw_merged_count : static_cast<std::int64_t>(r.column_widths.size()));
  out.integer(93, r.table_flags_93);
  out.integer(94, r.flags_94);
  out.integer(95, r.flags_95);
  out.integer(96, r.flags_96);
  out.real(40, r.margin_h);
  out.real(41, r.margin_v);
  for (double v : r.border_sizes) out.real(140, v);
  for (double v : raw && !r.raw_row_heights.empty() ? r.raw_row_heights : r.row_heights) out.real(141, v);
  for (double v : r.column_widths) out.real(142, v);
  write_table_cells(ctx, r);
  write_xdata(ctx, r.common);
}

#endif

#ifdef TARSK_WRITER_HAS_TEXT_RECORDS

void style_pair(PairOutput& out, const std::string& style) {
  if (!style.empty() && style != "Standard") out.string(7, style);
}

void write_rtext(WriteContext& ctx, const RText& r) {
  if (!ctx.modern()) {   // R12 keeps the text as it reads
    ++ctx.report.converted["RTEXT"];
    ++ctx.report.produced["TEXT"];
    Text t;
    t.common = r.common;
    t.position = r.insertion_point;
    t.height = r.height;
    t.rotation = r.rotation * kDegrees;
    t.content = r.expression;
    t.style = r.style.empty() ? "STANDARD" : r.style;
    write_record(ctx, t);
    write_xdata(ctx, t.common);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "RTEXT", r.common, ctx.owner);
  subclass(ctx, "AcDbRText");
  out.point(10, r.insertion_point);
  out.real(40, r.height);
  out.real(50, r.rotation * kDegrees);
  style_pair(out, r.style);
  out.string(1, r.expression);
  out.integer(70, r.type_flags);
  for (const RawPair& p : r.proxy_graphics) out.raw(p.code, p.value);
  write_xdata(ctx, r.common);
}

void write_arc_aligned_text(WriteContext& ctx, const ArcAlignedText& r) {
  if (!ctx.modern()) {   // R12 keeps the words, set along the chord's start
    ++ctx.report.converted["ARCALIGNEDTEXT"];
    ++ctx.report.produced["TEXT"];
    Text t;
    t.common = r.common;
    t.position = {r.center.x + r.radius * std::cos(r.start_angle), r.center.y + r.radius * std::sin(r.start_angle),
                  r.center.z};
    t.height = r.height;
    t.rotation = r.start_angle * kDegrees - 90.0;
    t.content = r.text;
    t.style = r.style.empty() ? "STANDARD" : r.style;
    write_record(ctx, t);
    write_xdata(ctx, t.common);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "ARCALIGNEDTEXT", r.common, ctx.owner);
  subclass(ctx, "AcDbArcAlignedText");
  out.string(1, r.text);
  out.string(2, r.font);
  if (!r.bigfont.empty()) out.string(3, r.bigfont);
  style_pair(out, r.style);
  out.point(10, r.center);
  out.real(40, r.radius);
  out.real(41, r.height);
  out.real(42, r.width_factor);
  out.real(43, r.char_spacing);
  out.real(44, r.offset);
  out.real(45, r.right_offset);
  out.real(46, r.left_offset);
  out.real(50, r.start_angle * kDegrees);
  out.real(51, r.end_angle * kDegrees);
  out.integer(70, flag(r.is_reversed));
  out.integer(71, r.direction);
  out.integer(72, static_cast<std::int64_t>(r.alignment));
  out.integer(73, static_cast<std::int64_t>(r.position));
  out.integer(74, flag(r.bold));
  out.integer(75, flag(r.italic));
  out.integer(76, flag(r.underline));
  if (r.wizard_flag != 0) out.integer(77, r.wizard_flag);
  if (ctx.keep_objects && r.arc_handle) out.string(340, *r.arc_handle);
  write_xdata(ctx, r.common);
}

#endif

#ifdef TARSK_WRITER_HAS_MODELER

// Modeler geometry (solids, regions, bodies, surfaces) as read: its own pairs, the ACIS text
// among them. A record made in the program (no pairs read) gets its version and ACIS lines,
// long lines continued under code 3. R12 has no modeler geometry.
template <class R>
void write_modeler(WriteContext& ctx, std::string_view name, const R& r) {
  if (!version_has(ctx, DxfVersion::R13, name)) return;
  PairOutput& out = ctx.out;
  write_head(ctx, name, r.common, ctx.owner);
  if (!r.raw_modeler_data.empty()) {
    for (const RawPair& p : r.raw_modeler_data) {
      if (p.code == 350 && !ctx.keep_objects) continue;   // the history object goes with the objects
      out.raw(p.code, p.value);
    }
  } else {
    subclass(ctx, "AcDbModelerGeometry");
    out.integer(70, r.version);
    for (const std::string& line : r.acis_data) {
      std::string_view rest = line;
      std::int32_t code = 1;
      do {
        out.string(code, rest.substr(0, 255));
        rest.remove_prefix(std::min<std::size_t>(rest.size(), 255));
        code = 3;
      } while (!rest.empty());
    }
  }
  write_xdata(ctx, r.common);
}

#endif

#ifdef TARSK_WRITER_HAS_OLE2FRAME

void write_ole2frame(WriteContext& ctx, const Ole2Frame& r) {
  if (ctx.version < DxfVersion::R14) {   // older files keep the frame's outline
    const Point3D& a = r.upper_left;
    const Point3D& b = r.lower_right;
    const std::array<Point3D, 4> corners{a, Point3D{b.x, a.y, a.z}, b, Point3D{a.x, b.y, a.z}};
    stand_in_outline(ctx, "OLE2FRAME", r.common, corners, true);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "OLE2FRAME", r.common, ctx.owner);
  subclass(ctx, "AcDbOle2Frame");
  out.integer(70, r.version);
  out.string(3, r.ole_version);
  out.point(10, r.upper_left);
  out.point(11, r.lower_right);
  out.integer(71, static_cast<std::int64_t>(r.ole_type));
  out.integer(72, static_cast<std::int64_t>(r.tile_mode));
  out.integer(73, r.plot_quality);
  if (!r.binary_data.empty()) {
    out.integer(90, static_cast<std::int64_t>(r.binary_data.size()));
    const std::string_view bytes(reinterpret_cast<const char*>(r.binary_data.data()), r.binary_data.size());
    for (std::size_t at = 0; at < bytes.size(); at += 127) out.raw(310, hex_bytes(bytes.substr(at, 127)));
  }
  write_xdata(ctx, r.common);
}

#endif

}  // namespace

bool write_modelled_record(WriteContext& ctx, const DxfEntity& e) {
#ifdef TARSK_WRITER_HAS_SPLINE_LEADER_MLINE
  if (const auto* r = entity_cast<Spline>(e)) {
    write_spline(ctx, *r);
    return true;
  }
  if (const auto* r = entity_cast<Leader>(e)) {
    write_leader(ctx, *r);
    return true;
  }
  if (const auto* r = entity_cast<MLine>(e)) {
    write_mline(ctx, *r);
    return true;
  }
#endif
#ifdef TARSK_WRITER_HAS_POINT_CLOUD
  if (const auto* r = entity_cast<PointCloud>(e)) {
    write_point_cloud(ctx, *r);
    return true;
  }
  if (const auto* r = entity_cast<PointCloudEx>(e)) {
    write_point_cloud_ex(ctx, *r);
    return true;
  }
#endif
#ifdef TARSK_WRITER_HAS_TABLE
  if (const auto* r = entity_cast<Table>(e)) {
    write_table(ctx, *r);
    return true;
  }
#endif
#ifdef TARSK_WRITER_HAS_OLE2FRAME
  if (const auto* r = entity_cast<Ole2Frame>(e)) {
    write_ole2frame(ctx, *r);
    return true;
  }
#endif
#ifdef TARSK_WRITER_HAS_TEXT_RECORDS
  if (const auto* r = entity_cast<RText>(e)) {
    write_rtext(ctx, *r);
    return true;
  }
  if (const auto* r = entity_cast<ArcAlignedText>(e)) {
    write_arc_aligned_text(ctx, *r);
    return true;
  }
#endif
#ifdef TARSK_WRITER_HAS_MODELER
  if (const auto* r = entity_cast<Body>(e)) {
    write_modeler(ctx, e.type_name(), *r);
    return true;
  }
  if (const auto* r = entity_cast<Solid3D>(e)) {
    write_modeler(ctx, e.type_name(), *r);
    return true;
  }
  if (const auto* r = entity_cast<Region>(e)) {
    write_modeler(ctx, e.type_name(), *r);
    return true;
  }
  if (const auto* r = entity_cast<Surface>(e)) {
    write_modeler(ctx, e.type_name(), *r);
    return true;
  }
  if (const auto* r = entity_cast<PlaneSurface>(e)) {
    write_modeler(ctx, e.type_name(), *r);
    return true;
  }
  if (const auto* r = entity_cast<ExtrudedSurface>(e)) {
    write_modeler(ctx, e.type_name(), *r);
    return true;
  }
  if (const auto* r = entity_cast<RevolvedSurface>(e)) {
    write_modeler(ctx, e.type_name(), *r);
    return true;
  }
  if (const auto* r = entity_cast<SweptSurface>(e)) {
    write_modeler(ctx, e.type_name(), *r);
    return true;
  }
  if (const auto* r = entity_cast<LoftedSurface>(e)) {
    write_modeler(ctx, e.type_name(), *r);
    return true;
  }
  if (const auto* r = entity_cast<NurbSurface>(e)) {
    write_modeler(ctx, e.type_name(), *r);
    return true;
  }
#endif
  (void)ctx;
  (void)e;
  return false;
}

}  // namespace tarsk::writer::detail
