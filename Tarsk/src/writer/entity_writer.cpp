// Entity records: the common head, each kind's own pairs, sub-records (VERTEX, ATTRIB, SEQEND)
// and extended data. Kinds a version lacks are written in an older form where one exists and
// are otherwise left out and counted in the report.
#include <tarsk/writer/context.hpp>
#include <tarsk/writer/entity_parts.hpp>

#include <tarsk/entities/mleader.hpp>
#include <tarsk/entities/mpolygon.hpp>

#include <kit/overloaded.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>

namespace tarsk::writer::detail {

bool default_extrusion(const Point3D& p) { return p.x == 0.0 && p.y == 0.0 && p.z == 1.0; }

namespace {

std::int64_t aci_of(const Color& c) {
  return std::visit(kit::overloaded{[](color::ByBlock) -> std::int64_t { return 0; },
                                    [](color::ByLayer) -> std::int64_t { return 256; },
                                    [](color::Index i) -> std::int64_t { return i.index; },
                                    [](color::TrueColor) -> std::int64_t { return 256; }},
                    c);
}

// Pointer groups and the owner are only meaningful when the objects they name are written.
void write_pointer_groups(WriteContext& ctx, const EntityCommon& c) {
  PairOutput& out = ctx.out;
  if (c.xdictionary_handle && *c.xdictionary_handle != 0 && ctx.object_written(*c.xdictionary_handle)) {
    out.string(102, "{ACAD_XDICTIONARY");
    out.handle(360, *c.xdictionary_handle);
    out.string(102, "}");
  }
  const bool any_reactor = std::any_of(c.pointers.reactors.begin(), c.pointers.reactors.end(),
                                      [&](Handle h) { return ctx.object_written(h); });
  if (any_reactor) {
    out.string(102, "{ACAD_REACTORS");
    for (Handle h : c.pointers.reactors) {
      if (ctx.object_written(h)) out.handle(330, h);
    }
    out.string(102, "}");
  }
}

}  // namespace

// 0 name, then the head every entity shares. Returns the handle written (0 for R10).
Handle write_head(WriteContext& ctx, std::string_view name, const EntityCommon& c, Handle owner) {
  PairOutput& out = ctx.out;
  ++ctx.report.entities;
  if (ctx.modern() && !ctx.record_types.contains(name)) ctx.record_types.emplace(name);
  out.string(0, name);
  Handle h = 0;
  if (ctx.version >= DxfVersion::R12) {
    h = ctx.claim(c.handle);
    out.handle(5, h);
  }
  if (ctx.modern()) {
    write_pointer_groups(ctx, c);
    out.handle(330, owner);
    out.string(100, "AcDbEntity");
  }
  if (c.paper_space) out.integer(67, 1);
  out.string(8, c.layer);
  if (!c.linetype.empty() && c.linetype != "BYLAYER") out.string(6, c.linetype);
  // Material and plot style name objects, which exist only when the source objects are written.
  if (ctx.version >= DxfVersion::R2007 && c.material_handle != 0 && ctx.object_written(c.material_handle)) {
    out.handle(347, c.material_handle);
  }
  if (!std::holds_alternative<color::ByLayer>(c.color)) out.integer(62, aci_of(c.color));
  if (ctx.modern()) {
    if (ctx.version >= DxfVersion::R2004) {
      if (const auto* tc = std::get_if<color::TrueColor>(&c.color)) out.integer(420, (tc->r << 16) | (tc->g << 8) | tc->b);
      if (!c.color_name.empty()) out.string(430, c.color_name);
      if (c.transparency) out.integer(440, *c.transparency);
    }
    if (ctx.version >= DxfVersion::R2000 && c.lineweight != -1) out.integer(370, c.lineweight);
    if (c.linetype_scale != 1.0) out.real(48, c.linetype_scale);
    if (ctx.version >= DxfVersion::R2000 && ctx.keep_objects && c.plot_style_handle != 0) {
      out.handle(390, c.plot_style_handle);
    }
    if (ctx.version >= DxfVersion::R2010 && c.shadow_mode) out.integer(284, *c.shadow_mode);
  }
  if (!c.visible) out.integer(60, 1);
  if (!ctx.modern() && !default_extrusion(c.extrusion)) out.point(210, c.extrusion);
  return h;
}

void write_xdata(WriteContext& ctx, const EntityCommon& c) {
  PairOutput& out = ctx.out;
  for (const XDataBlock& block : c.xdata.blocks) {
    out.string(1001, block.app_name);
    for (const XDataValue& v : block.values) {
      std::visit(kit::overloaded{
                     [&](const xdata::String& s) { out.string(1000, s.text); },
                     [&](const xdata::AppName& s) { out.string(1001, s.text); },
                     [&](const xdata::LayerName& s) { out.string(1003, s.text); },
                     [&](const xdata::BinaryChunk& b) {
                       out.raw(1004, hex_bytes(std::string_view(reinterpret_cast<const char*>(b.bytes.data()), b.bytes.size())));
                     },
                     [&](const xdata::Handle& h) { out.handle(1005, h.value); },
                     [&](const xdata::Point3D& p) { out.point(1010, p.p); },
                     [&](const xdata::WorldSpacePosition& p) { out.point(1011, p.p); },
                     [&](const xdata::WorldSpaceDisplacement& p) { out.point(1012, p.p); },
                     [&](const xdata::Direction& p) { out.point(1013, p.p); },
                     [&](const xdata::Real& r) { out.real(1040, r.value); },
                     [&](const xdata::Distance& r) { out.real(1041, r.value); },
                     [&](const xdata::ScaleFactor& r) { out.real(1042, r.value); },
                     [&](const xdata::Integer16& i) { out.integer(1070, i.value); },
                     [&](const xdata::Integer32& i) { out.integer(1071, i.value); },
                     [&](const xdata::ControlStringOpen&) { out.string(1002, "{"); },
                     [&](const xdata::ControlStringClose&) { out.string(1002, "}"); },
                 },
                 v);
    }
  }
}

void subclass(WriteContext& ctx, std::string_view name) {
  if (ctx.modern()) ctx.out.string(100, name);
}

void thickness(WriteContext& ctx, double own, const EntityCommon& c) {
  const double t = own != 0.0 ? own : c.thickness;
  if (t != 0.0) ctx.out.real(39, t);
}

void extrusion(WriteContext& ctx, const Point3D& e) {
  if (ctx.modern() && !default_extrusion(e)) ctx.out.point(210, e);
}

void seqend(WriteContext& ctx, const EntityCommon& parent, Handle parent_handle) {
  EntityCommon c;
  c.layer = parent.layer;
  c.paper_space = parent.paper_space;
  write_head(ctx, "SEQEND", c, parent_handle);
}

namespace {

// --- Simple kinds ---------------------------------------------------------------------------

void write(WriteContext& ctx, const Line& r) {
  write_head(ctx, "LINE", r.common, ctx.owner);
  subclass(ctx, "AcDbLine");
  thickness(ctx, r.thickness, r.common);
  ctx.out.point(10, r.start);
  ctx.out.point(11, r.end);
  extrusion(ctx, r.common.extrusion);
}

void write(WriteContext& ctx, const Point& r) {
  write_head(ctx, "POINT", r.common, ctx.owner);
  subclass(ctx, "AcDbPoint");
  ctx.out.point(10, r.location);
  thickness(ctx, r.thickness, r.common);
  extrusion(ctx, r.common.extrusion);
  if (r.angle != 0.0) ctx.out.real(50, r.angle);
}

void write(WriteContext& ctx, const Circle& r) {
  write_head(ctx, "CIRCLE", r.common, ctx.owner);
  subclass(ctx, "AcDbCircle");
  thickness(ctx, r.thickness, r.common);
  ctx.out.point(10, r.center);
  ctx.out.real(40, r.radius);
  extrusion(ctx, r.common.extrusion);
}

void write(WriteContext& ctx, const Arc& r) {
  write_head(ctx, "ARC", r.common, ctx.owner);
  subclass(ctx, "AcDbCircle");
  thickness(ctx, r.thickness, r.common);
  ctx.out.point(10, r.center);
  ctx.out.real(40, r.radius);
  extrusion(ctx, r.common.extrusion);
  subclass(ctx, "AcDbArc");
  ctx.out.real(50, r.start_angle);
  ctx.out.real(51, r.end_angle);
}

template <class R>
void write_corners(WriteContext& ctx, std::string_view name, std::string_view marker, const R& r) {
  write_head(ctx, name, r.common, ctx.owner);
  subclass(ctx, marker);
  ctx.out.point(10, r.corner1);
  ctx.out.point(11, r.corner2);
  ctx.out.point(12, r.corner3);
  ctx.out.point(13, r.corner4);
}

void write(WriteContext& ctx, const Solid& r) {
  write_corners(ctx, "SOLID", "AcDbTrace", r);
  thickness(ctx, r.thickness, r.common);
  extrusion(ctx, r.common.extrusion);
}
void write(WriteContext& ctx, const Trace& r) {
  write_corners(ctx, "TRACE", "AcDbTrace", r);
  thickness(ctx, r.thickness, r.common);
  extrusion(ctx, r.common.extrusion);
}
void write(WriteContext& ctx, const Face3D& r) {
  write_corners(ctx, "3DFACE", "AcDbFace", r);
  if (r.edge_flags != 0) ctx.out.integer(70, r.edge_flags);
}

// --- Text kinds -----------------------------------------------------------------------------

struct TextBody {
  const Point3D& position;
  double height;
  std::string_view value;
  double rotation, width_factor, oblique;
  std::string_view style;
  std::int16_t generation;
  TextHAlign halign;
  TextVAlign valign;
  const std::optional<Point3D>& second;
};

void write_text_body(WriteContext& ctx, const TextBody& t, const EntityCommon& c, double own_thickness) {
  PairOutput& out = ctx.out;
  subclass(ctx, "AcDbText");
  thickness(ctx, own_thickness, c);
  out.point(10, t.position);
  out.real(40, t.height);
  out.string(1, t.value);
  if (t.rotation != 0.0) out.real(50, t.rotation);
  if (t.width_factor != 1.0) out.real(41, t.width_factor);
  if (t.oblique != 0.0) out.real(51, t.oblique);
  out.string(7, t.style);
  if (t.generation != 0) out.integer(71, t.generation);
  if (t.halign != TextHAlign::Left) out.integer(72, static_cast<std::int64_t>(t.halign));
  if (t.second) out.point(11, *t.second);
  extrusion(ctx, c.extrusion);
}

void write(WriteContext& ctx, const Text& r) {
  write_head(ctx, "TEXT", r.common, ctx.owner);
  const std::int16_t gen = static_cast<std::int16_t>((r.backward ? 2 : 0) | (r.upside_down ? 4 : 0));
  write_text_body(ctx, {r.position, r.height, r.content, r.rotation, r.width_factor, r.oblique_angle, r.style, gen,
                        r.halign, r.valign, r.alignment_point},
                  r.common, r.thickness);
  subclass(ctx, "AcDbText");
  if (r.valign != TextVAlign::Baseline) ctx.out.integer(73, static_cast<std::int64_t>(r.valign));
}

void write_attrib(WriteContext& ctx, const Attrib& r, Handle owner) {
  write_head(ctx, "ATTRIB", r.common, owner);
  write_text_body(ctx, {r.position, r.height, r.value, r.rotation, r.width_factor, r.oblique_angle, r.style_name,
                        r.text_flags, r.halign, r.valign, r.second_point},
                  r.common, 0.0);
  subclass(ctx, "AcDbAttribute");
  ctx.out.string(2, r.tag);
  ctx.out.integer(70, r.flags);
  if (r.field_length != 0) ctx.out.integer(73, r.field_length);
  if (r.valign != TextVAlign::Baseline) ctx.out.integer(74, static_cast<std::int64_t>(r.valign));
  if (ctx.version >= DxfVersion::R2010 && r.lock_position) ctx.out.integer(280, 1);
}

void write(WriteContext& ctx, const Attrib& r) { write_attrib(ctx, r, ctx.owner); }

void write(WriteContext& ctx, const AttDef& r) {
  write_head(ctx, "ATTDEF", r.common, ctx.owner);
  write_text_body(ctx, {r.position, r.height, r.default_value, r.rotation, r.width_factor, r.oblique_angle,
                        r.style_name, r.text_flags, r.halign, r.valign, r.second_point},
                  r.common, 0.0);
  subclass(ctx, "AcDbAttributeDefinition");
  ctx.out.string(3, r.prompt);
  ctx.out.string(2, r.tag);
  ctx.out.integer(70, r.flags);
  if (r.field_length != 0) ctx.out.integer(73, r.field_length);
  if (r.valign != TextVAlign::Baseline) ctx.out.integer(74, static_cast<std::int64_t>(r.valign));
  if (ctx.version >= DxfVersion::R2010 && r.lock_position) ctx.out.integer(280, 1);
}

void write(WriteContext& ctx, const Insert& r) {
  PairOutput& out = ctx.out;
  const Handle h = write_head(ctx, "INSERT", r.common, ctx.owner);
  subclass(ctx, (r.row_count > 1 || r.column_count > 1) ? "AcDbMInsertBlock" : "AcDbBlockReference");
  const bool attributes = !r.attributes.empty();
  if (attributes) out.integer(66, 1);
  out.string(2, r.block_name);
  out.point(10, r.position);
  if (r.x_scale != 1.0) out.real(41, r.x_scale);
  if (r.y_scale != 1.0) out.real(42, r.y_scale);
  if (r.z_scale != 1.0) out.real(43, r.z_scale);
  if (r.rotation != 0.0) out.real(50, r.rotation);
  if (r.column_count != 1) out.integer(70, r.column_count);
  if (r.row_count != 1) out.integer(71, r.row_count);
  if (r.column_spacing != 0.0) out.real(44, r.column_spacing);
  if (r.row_spacing != 0.0) out.real(45, r.row_spacing);
  extrusion(ctx, r.common.extrusion);
  write_xdata(ctx, r.common);
  if (!attributes) return;
  for (const Attrib& a : r.attributes) {
    write_attrib(ctx, a, h);
    write_xdata(ctx, a.common);
  }
  seqend(ctx, r.common, h);
}

// --- Polylines --------------------------------------------------------------------------------

std::string_view polyline_marker(PolylineType t) {
  switch (t) {
    case PolylineType::Polyline2D: return "AcDb2dPolyline";
    case PolylineType::Polyline3D: return "AcDb3dPolyline";
    case PolylineType::PolygonMesh: return "AcDbPolygonMesh";
    case PolylineType::PolyfaceMesh: return "AcDbPolyFaceMesh";
  }
  return "AcDb2dPolyline";
}

std::int16_t polyline_flags(const Polyline& p) {
  std::int16_t flags = (p.closed ? 1 : 0) | (p.ltype_generation ? 128 : 0);
  switch (p.polyline_type) {
    case PolylineType::Polyline2D: break;
    case PolylineType::Polyline3D: flags |= 8; break;
    case PolylineType::PolygonMesh: flags |= 16; break;
    case PolylineType::PolyfaceMesh: flags |= 64; break;
  }
  return flags;
}

void write_vertex(WriteContext& ctx, const Vertex& v, PolylineType type, Handle owner) {
  PairOutput& out = ctx.out;
  write_head(ctx, "VERTEX", v.common, owner);
  const bool face = v.is_face_record() || (type == PolylineType::PolyfaceMesh && (v.flags & 64) == 0 && (v.flags & 128) != 0);
  subclass(ctx, "AcDbVertex");
  if (face) {
    subclass(ctx, "AcDbFaceRecord");
  } else {
    switch (type) {
      case PolylineType::Polyline2D: subclass(ctx, "AcDb2dVertex"); break;
      case PolylineType::Polyline3D: subclass(ctx, "AcDb3dPolylineVertex"); break;
      case PolylineType::PolygonMesh: subclass(ctx, "AcDbPolygonMeshVertex"); break;
      case PolylineType::PolyfaceMesh: subclass(ctx, "AcDbPolyFaceMeshVertex"); break;
    }
  }
  out.point(10, v.location);
  if (v.start_width != 0.0) out.real(40, v.start_width);
  if (v.end_width != 0.0) out.real(41, v.end_width);
  if (v.bulge != 0.0) out.real(42, v.bulge);
  out.integer(70, v.flags);
  if (v.tangent_direction != 0.0) out.real(50, v.tangent_direction);
  for (std::size_t i = 0; i < v.face_indices.size(); ++i) {
    if (v.face_indices[i] != 0) out.integer(71 + static_cast<std::int32_t>(i), v.face_indices[i]);
  }
  write_xdata(ctx, v.common);
}

void write(WriteContext& ctx, const Polyline& r) {
  PairOutput& out = ctx.out;
  const Handle h = write_head(ctx, "POLYLINE", r.common, ctx.owner);
  subclass(ctx, polyline_marker(r.polyline_type));
  out.integer(66, 1);
  out.point(10, {0.0, 0.0, r.elevation});
  thickness(ctx, r.thickness, r.common);
  out.integer(70, polyline_flags(r));
  if (r.start_width != 0.0) out.real(40, r.start_width);
  if (r.end_width != 0.0) out.real(41, r.end_width);
  if (r.mesh_m_count != 0) out.integer(71, r.mesh_m_count);
  if (r.mesh_n_count != 0) out.integer(72, r.mesh_n_count);
  if (r.smooth_m_density != 0) out.integer(73, r.smooth_m_density);
  if (r.smooth_n_density != 0) out.integer(74, r.smooth_n_density);
  if (r.surface_type != 0) out.integer(75, r.surface_type);
  extrusion(ctx, r.common.extrusion);
  write_xdata(ctx, r.common);
  for (const Vertex& v : r.vertices) write_vertex(ctx, v, r.polyline_type, h);
  seqend(ctx, r.common, h);
}

void write(WriteContext& ctx, const LwPolyline& r) {
  if (ctx.version < DxfVersion::R2000) {
    // Lightweight polylines came with R14's successor format here: older files get the
    // old-style POLYLINE with one VERTEX per point.
    ++ctx.report.converted["LWPOLYLINE"];
    ++ctx.report.produced["POLYLINE"];
    Polyline p = Polyline::from_lwpolyline(r);
    // The lightweight form keeps its normal apart from the common part; the old form reads it
    // from there, and a flipped normal lost here would write the outline mirrored.
    if (!default_extrusion(r.extrusion)) p.common.extrusion = r.extrusion;
    write(ctx, p);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "LWPOLYLINE", r.common, ctx.owner);
  subclass(ctx, "AcDbPolyline");
  out.integer(90, static_cast<std::int64_t>(r.vertices.size()));
  out.integer(70, r.flag);
  if (r.const_width != 0.0) out.real(43, r.const_width);
  if (r.elevation != 0.0) out.real(38, r.elevation);
  thickness(ctx, r.thickness, r.common);
  for (const LwVertex& v : r.vertices) {
    out.point2(10, v.x, v.y);
    if (v.start_width != 0.0) out.real(40, v.start_width);
    if (v.end_width != 0.0) out.real(41, v.end_width);
    if (v.bulge != 0.0) out.real(42, v.bulge);
    if (v.vertex_id && ctx.version >= DxfVersion::R2010) out.integer(91, *v.vertex_id);
  }
  extrusion(ctx, default_extrusion(r.extrusion) ? r.common.extrusion : r.extrusion);
}

// --- MTEXT, DIMENSION, VIEWPORT, RAY, XLINE, MESH ------------------------------------------------

// The lines of an MTEXT as plain text: paragraph breaks split lines, formatting codes go.
std::vector<std::string> mtext_plain_lines(std::string_view content) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < content.size(); ++i) {
    const char c = content[i];
    if (c == '{' || c == '}') continue;
    if (c != '\\' || i + 1 >= content.size()) {
      lines.back().push_back(c);
      continue;
    }
    const char code = content[++i];
    switch (code) {
      case 'P': lines.emplace_back(); break;
      case '~': lines.back().push_back(' '); break;
      case '\\': case '{': case '}': lines.back().push_back(code); break;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k': case 'N': break;
      case 'S': {   // stacked text a^b, a/b, a#b: written side by side
        const std::size_t end = content.find(';', i);
        const std::string_view stack = content.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
        for (char s : stack) lines.back().push_back(s == '^' || s == '#' ? '/' : s);
        i = end == std::string_view::npos ? content.size() : end;
        break;
      }
      default: {   // \A1; \H2.5x; \fArial|b0; \C1; \T1.2; \Q15; \W0.8; \p...;: up to the ';'
        const std::size_t end = content.find(';', i);
        i = end == std::string_view::npos ? content.size() : end;
        break;
      }
    }
  }
  return lines;
}

// R12 has no MTEXT: one TEXT per line, aligned as the MTEXT's attachment says.
void write_mtext_as_text(WriteContext& ctx, const MText& r) {
  ++ctx.report.converted["MTEXT"];
  write_text_lines(ctx, r);
}

}  // namespace

void write_text_lines(WriteContext& ctx, const MText& r) {
  const std::vector<std::string> lines = mtext_plain_lines(r.content);
  double angle = r.rotation;
  if (r.x_axis_direction && (r.x_axis_direction->x != 0.0 || r.x_axis_direction->y != 0.0)) {
    angle = std::atan2(r.x_axis_direction->y, r.x_axis_direction->x);
  }
  const int column = (static_cast<int>(r.attachment) - 1) % 3;   // left, centre, right
  const int row = (static_cast<int>(r.attachment) - 1) / 3;      // top, middle, bottom
  const double step = r.height * 5.0 / 3.0 * r.line_spacing_factor;
  const double block = step * static_cast<double>(lines.size() - 1);
  const double first_offset = row == 0 ? 0.0 : row == 1 ? block / 2.0 : block;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const double down = static_cast<double>(i) * step - first_offset;
    Text t;
    t.common = r.common;
    t.common.handle = i == 0 ? r.common.handle : 0;
    if (i > 0) t.common.xdata = {};
    t.position = {r.position.x + std::sin(angle) * down, r.position.y - std::cos(angle) * down, r.position.z};
    t.height = r.height;
    t.content = lines[i];
    t.rotation = angle * 180.0 / std::numbers::pi;
    t.style = r.style;
    t.halign = column == 0 ? TextHAlign::Left : column == 1 ? TextHAlign::Center : TextHAlign::Right;
    t.valign = row == 0 ? TextVAlign::Top : row == 1 ? TextVAlign::Middle : TextVAlign::Bottom;
    if (t.halign != TextHAlign::Left || t.valign != TextVAlign::Baseline) t.alignment_point = t.position;
    write(ctx, t);
    if (i == 0) write_xdata(ctx, t.common);
    ++ctx.report.produced["TEXT"];
  }
}

namespace {

bool run_start(const XDataValue& v) {
  const auto* s = std::get_if<xdata::String>(&v);
  return s != nullptr && (s->text == "ACAD_MTEXT_BBRT" || s->text == "ACAD_MTEXT_COLUMN_INFO_BEGIN");
}
bool run_end(const XDataValue& v) {
  const auto* s = std::get_if<xdata::String>(&v);
  return s != nullptr && (s->text == "ACAD_MTEXT_BERT" || s->text == "ACAD_MTEXT_COLUMN_INFO_END");
}
bool column_run_start(const XDataValue& v) {
  const auto* s = std::get_if<xdata::String>(&v);
  return s != nullptr && s->text == "ACAD_MTEXT_COLUMN_INFO_BEGIN";
}

// The extended data written with an MTEXT: its background run made afresh from the model
// (the file's run dropped), and its column run dropped when the model has no columns. A
// column run of the file is kept when the model still has columns: it holds the column
// heights, which the model does not keep.
EntityCommon mtext_xdata_for_write(const MText& r) {
  EntityCommon out;
  bool first_acad = true;
  for (const XDataBlock& block : r.common.xdata.blocks) {
    if (block.app_name != "ACAD") {
      out.xdata.blocks.push_back(block);
      continue;
    }
    XDataBlock kept{block.app_name, {}};
    bool inside = false;
    bool keep_run = false;
    bool had_columns = false;
    for (const XDataValue& v : block.values) {
      if (!inside && run_start(v)) {
        inside = true;
        keep_run = column_run_start(v) && r.column_type != 0 && first_acad;
        had_columns = had_columns || keep_run;
        if (keep_run) kept.values.push_back(v);
        continue;
      }
      if (run_end(v)) {
        if (inside && keep_run) kept.values.push_back(v);
        inside = false;
        continue;
      }
      if (!inside || keep_run) kept.values.push_back(v);
    }
    if (first_acad) {
      if (r.background_fill != 0) {
        const std::int32_t colour = r.bg_fill_true_color
                                        ? static_cast<std::int32_t>((static_cast<std::uint32_t>(*r.bg_fill_true_color) & 0xFFFFFFu) | 0xC2000000u)
                                        : static_cast<std::int32_t>((static_cast<std::uint32_t>(r.bg_fill_color) & 0xFFu) | 0xC3000000u);
        kept.values.insert(kept.values.end(),
                           {xdata::String{"ACAD_MTEXT_BBRT"}, xdata::Integer16{91}, xdata::Integer32{r.background_fill},
                            xdata::Integer16{46}, xdata::Real{r.bg_fill_scale}, xdata::Integer16{64},
                            xdata::Integer32{colour}, xdata::Integer16{65},
                            xdata::String{r.bg_fill_color_name.value_or("")}, xdata::Integer16{66}, xdata::String{""},
                            xdata::Integer16{442}, xdata::Integer32{r.bg_fill_transparency},
                            xdata::String{"ACAD_MTEXT_BERT"}});
      }
      if (r.column_type != 0 && !had_columns) {
        kept.values.insert(kept.values.end(),
                           {xdata::String{"ACAD_MTEXT_COLUMN_INFO_BEGIN"}, xdata::Integer16{75},
                            xdata::Integer16{r.column_type}, xdata::Integer16{79},
                            xdata::Integer16{static_cast<std::int16_t>(r.column_auto_height ? 1 : 0)},
                            xdata::Integer16{76}, xdata::Integer16{r.column_count}, xdata::Integer16{78},
                            xdata::Integer16{static_cast<std::int16_t>(r.column_flow_reversed ? 1 : 0)},
                            xdata::Integer16{48}, xdata::Real{r.column_width}, xdata::Integer16{49},
                            xdata::Real{r.column_gutter}, xdata::String{"ACAD_MTEXT_COLUMN_INFO_END"}});
      }
      first_acad = false;
    }
    if (!kept.values.empty()) out.xdata.blocks.push_back(std::move(kept));
  }
  // No ACAD block yet: the runs go into a new one.
  if (first_acad && (r.background_fill != 0 || r.column_type != 0)) {
    MText bare = r;
    bare.common.xdata.blocks.push_back(XDataBlock{"ACAD", {}});
    return mtext_xdata_for_write(bare);
  }
  return out;
}

void write(WriteContext& ctx, const MText& r) {
  if (!ctx.modern()) {
    write_mtext_as_text(ctx, r);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "MTEXT", r.common, ctx.owner);
  subclass(ctx, "AcDbMText");
  out.point(10, r.position);
  out.real(40, r.height);
  out.real(41, r.width);
  if (ctx.version >= DxfVersion::R2007 && r.defined_height != 0.0) out.real(46, r.defined_height);
  out.integer(71, static_cast<std::int64_t>(r.attachment));
  out.integer(72, static_cast<std::int64_t>(r.direction));
  // Long contents go out in 250-byte pieces: every piece but the last under 3.
  std::string_view rest = r.content;
  while (rest.size() > 250) {
    std::size_t cut = 250;
    while (cut > 0 && (static_cast<unsigned char>(rest[cut]) & 0xC0) == 0x80) --cut;   // keep UTF-8 whole
    out.string(3, rest.substr(0, cut));
    rest.remove_prefix(cut);
  }
  out.string(1, rest);
  out.string(7, r.style);
  if (!default_extrusion(r.extrusion)) out.point(210, r.extrusion);
  if (r.x_axis_direction) {
    out.point(11, *r.x_axis_direction);
  } else if (r.rotation != 0.0) {
    out.real(50, r.rotation * 180.0 / std::numbers::pi);
  }
  out.integer(73, r.line_spacing_style);
  out.real(44, r.line_spacing_factor);
  if (ctx.version >= DxfVersion::R2004 && r.background_fill != 0) {
    out.integer(90, r.background_fill);
    out.integer(63, r.bg_fill_color);
    if (r.bg_fill_true_color) out.integer(421, *r.bg_fill_true_color);
    if (r.bg_fill_color_name) out.string(431, *r.bg_fill_color_name);
    out.real(45, r.bg_fill_scale);
    out.integer(441, r.bg_fill_transparency);
  }
  if (ctx.version >= DxfVersion::R2018) {
    for (const RawPair& p : r.trailing_data) out.raw(p.code, p.value);
  }
}

void write_dimension(WriteContext& ctx, const Dimension& r, DxfEntityKind kind) {
  PairOutput& out = ctx.out;
  if (kind != DxfEntityKind::Dimension) {
    // ARC_DIMENSION and LARGE_RADIAL_DIMENSION: R2004 kinds kept as read. R12 gets a reference
    // to the block that draws the dimension, when the file has it.
    if (!ctx.modern()) {
      write_drawing_block_reference(ctx, dxf_name_of_kind(kind), r.common, r.block_name, {});
      return;
    }
    write_head(ctx, dxf_name_of_kind(kind), r.common, ctx.owner);
    bool past_common = false;
    for (const RawPair& p : r.raw_pairs) {
      if (p.code == 100 && p.value != "AcDbEntity") past_common = true;
      if (!past_common || (p.code >= 1000 && p.code <= 1071)) continue;
      out.raw(p.code, p.value);
    }
    return;
  }
  write_head(ctx, "DIMENSION", r.common, ctx.owner);
  subclass(ctx, "AcDbDimension");
  if (ctx.version >= DxfVersion::R2010) out.integer(280, 0);
  out.string(2, r.block_name);
  out.point(10, r.definition_point);
  out.point(11, r.text_midpoint);
  const std::int64_t type = static_cast<std::int64_t>(r.dimension_type) | (r.raw_dim_type & ~0x0F) |
                            (r.flags.block_exclusive ? 32 : 0) | (r.flags.ordinate_y_type ? 64 : 0) |
                            (r.flags.user_text_position ? 128 : 0);
  out.integer(70, type);
  if (ctx.modern()) {
    out.integer(71, r.attachment_point);
    out.integer(72, r.line_spacing_style);
    out.real(41, r.line_spacing_factor);
    if (r.actual_measurement != 0.0) out.real(42, r.actual_measurement);
  }
  out.string(1, r.text);
  if (r.text_rotation != 0.0) out.real(53, r.text_rotation);
  if (ctx.modern() && r.horizontal_direction != 0.0) out.real(51, r.horizontal_direction);
  extrusion(ctx, r.common.extrusion);
  out.string(3, r.style_name);
  switch (r.dimension_type) {
    case DimensionType::Linear:
    case DimensionType::Aligned:
      subclass(ctx, "AcDbAlignedDimension");
      out.point(13, r.ext_line1_start);
      out.point(14, r.ext_line2_start);
      if (r.dimension_type == DimensionType::Linear) {
        out.real(50, r.rotation);
        subclass(ctx, "AcDbRotatedDimension");
      }
      break;
    case DimensionType::Angular:
      subclass(ctx, "AcDb2LineAngularDimension");
      out.point(13, r.ext_line1_start);
      out.point(14, r.ext_line2_start);
      out.point(15, r.chord_point);
      out.point(16, r.arc_center);
      break;
    case DimensionType::Angular3Point:
    case DimensionType::ArcLength:
      subclass(ctx, "AcDb3PointAngularDimension");
      out.point(13, r.ext_line1_start);
      out.point(14, r.ext_line2_start);
      out.point(15, r.chord_point);
      break;
    case DimensionType::Diameter:
      subclass(ctx, "AcDbDiametricDimension");
      out.point(15, r.chord_point);
      out.real(40, r.leader_length);
      break;
    case DimensionType::Radius:
      subclass(ctx, "AcDbRadialDimension");
      out.point(15, r.chord_point);
      out.real(40, r.leader_length);
      break;
    case DimensionType::Ordinate:
      subclass(ctx, "AcDbOrdinateDimension");
      out.point(13, r.ext_line1_start);
      out.point(14, r.ext_line2_start);
      break;
  }
}

bool has_mview_xdata(const EntityCommon& c) {
  const XDataBlock* acad = c.xdata.find("ACAD");
  if (acad == nullptr || acad->values.empty()) return false;
  const auto* first = std::get_if<xdata::String>(&acad->values.front());
  return first != nullptr && first->text == "MVIEW";
}

// R12 keeps a viewport's view in the "ACAD" "MVIEW" extended data; readers of that version
// take the view from there.
void write_r12_viewport_xdata(WriteContext& ctx, const Viewport& r) {
  PairOutput& out = ctx.out;
  if (!has_mview_xdata(r.common)) {
    out.string(1001, "ACAD");
    out.string(1000, "MVIEW");
    out.string(1002, "{");
    out.integer(1070, 16);
    out.point(1010, r.view_target);
    out.point(1010, r.view_direction);
    out.real(1040, r.twist_angle);
    out.real(1040, r.view_height);
    out.real(1040, r.view_center.x);
    out.real(1040, r.view_center.y);
    out.real(1040, r.lens_length);
    out.real(1040, r.front_clip);
    out.real(1040, r.back_clip);
    for (std::int64_t v : {0, 1000, 1, 3, 0, 0, 0, 0}) out.integer(1070, v);   // view mode .. snap isopair
    out.real(1040, r.snap_angle);
    out.real(1040, r.snap_base.x);
    out.real(1040, r.snap_base.y);
    out.real(1040, r.snap_spacing.x);
    out.real(1040, r.snap_spacing.y);
    out.real(1040, r.grid_spacing.x);
    out.real(1040, r.grid_spacing.y);
    out.integer(1070, 0);
    out.string(1002, "{");
    for (const std::string& layer : r.frozen_layer_names) out.string(1003, layer);
    out.string(1002, "}");
    out.string(1002, "}");
    EntityCommon rest;
    for (const XDataBlock& b : r.common.xdata.blocks) {
      if (b.app_name != "ACAD") rest.xdata.blocks.push_back(b);
    }
    write_xdata(ctx, rest);
    return;
  }
  write_xdata(ctx, r.common);
}

void write(WriteContext& ctx, const Viewport& r) {
  PairOutput& out = ctx.out;
  write_head(ctx, "VIEWPORT", r.common, ctx.owner);
  subclass(ctx, "AcDbViewport");
  out.point(10, r.center);
  out.real(40, r.width);
  out.real(41, r.height);
  out.integer(68, r.status);
  out.integer(69, r.id);
  if (!ctx.modern()) {
    write_r12_viewport_xdata(ctx, r);
    return;
  }
  out.point2(12, r.view_center.x, r.view_center.y);
  out.point2(13, r.snap_base.x, r.snap_base.y);
  out.point2(14, r.snap_spacing.x, r.snap_spacing.y);
  out.point2(15, r.grid_spacing.x, r.grid_spacing.y);
  out.point(16, r.view_direction);
  out.point(17, r.view_target);
  out.real(42, r.lens_length);
  out.real(43, r.front_clip);
  out.real(44, r.back_clip);
  out.real(45, r.view_height);
  out.real(50, r.snap_angle);
  out.real(51, r.twist_angle);
  for (const RawPair& p : r.extra_codes) {
    // Handles of other records only hold when the objects and tables they name are the source's.
    if ((p.code == 340 || p.code == 341 || p.code == 345 || p.code == 346 || p.code == 361 || p.code == 331 ||
         p.code == 332 || p.code == 333 || p.code == 334) && !ctx.keep_objects) {
      continue;
    }
    if (ctx.version < DxfVersion::R2000 && p.code >= 280) continue;
    out.raw(p.code, p.value);
  }
}

// An infinite line as the LINE of its stretch across the extents (x and y), or over the
// parameters -1000 (0 for a ray) to 1000 when it misses them or there are none.
Line infinite_line_as_line(const std::optional<BoundingBox>& extents, const Point3D& base, const Point3D& dir,
                           bool is_ray, const EntityCommon& common) {
  const double default_t0 = is_ray ? 0.0 : -1000.0;
  const double default_t1 = 1000.0;
  double t0 = default_t0;
  double t1 = default_t1;
  if (extents) {
    double lo = -std::numeric_limits<double>::infinity();
    double hi = std::numeric_limits<double>::infinity();
    bool missed = false;
    const std::array<std::array<double, 4>, 2> axes{{{base.x, dir.x, extents->min.x, extents->max.x},
                                                     {base.y, dir.y, extents->min.y, extents->max.y}}};
    for (const auto& [b, d, mn, mx] : axes) {
      if (std::fabs(d) < 1e-12) {
        if (b < mn || b > mx) missed = true;
        continue;
      }
      const double a = (mn - b) / d;
      const double c = (mx - b) / d;
      lo = std::max(lo, std::min(a, c));
      hi = std::min(hi, std::max(a, c));
    }
    if (!missed && lo <= hi && std::isfinite(lo) && std::isfinite(hi)) {
      if (is_ray) lo = std::max(lo, 0.0);
      if (lo < hi) {
        t0 = lo;
        t1 = hi;
      }
    }
  }
  Line line;
  line.common = common;
  line.start = {base.x + t0 * dir.x, base.y + t0 * dir.y, base.z + t0 * dir.z};
  line.end = {base.x + t1 * dir.x, base.y + t1 * dir.y, base.z + t1 * dir.z};
  return line;
}

template <class R>
void write_ray_like(WriteContext& ctx, std::string_view name, std::string_view marker, const R& r,
                    const Point3D& base) {
  if (!ctx.modern()) {
    // R12 has no infinite lines: the stretch that crosses the drawing stands in for one.
    ++ctx.report.converted[std::string(name)];
    ++ctx.report.produced["LINE"];
    write(ctx, infinite_line_as_line(ctx.extents, base, r.direction, name == "RAY", r.common));
    return;
  }
  write_head(ctx, name, r.common, ctx.owner);
  subclass(ctx, marker);
  ctx.out.point(10, base);
  ctx.out.point(11, r.direction);
}

// R12 has no MESH: its faces become 3DFACEs (a triangle repeats its last corner, larger faces
// are fanned from their first corner); indices outside the vertex list are skipped.
void write_mesh_as_faces(WriteContext& ctx, const Mesh& r) {
  ++ctx.report.converted["MESH"];
  std::vector<Point3D> corners;
  for (const MeshFace& f : r.faces) {
    corners.clear();
    for (const std::int32_t i : f.vertex_indices) {
      if (i >= 0 && static_cast<std::size_t>(i) < r.vertices.size()) corners.push_back(r.vertices[static_cast<std::size_t>(i)]);
    }
    if (corners.size() < 3) continue;
    const std::size_t last = corners.size() == 4 ? 2 : corners.size() - 1;
    for (std::size_t k = 1; k < last; ++k) {
      Face3D face;
      face.common = r.common;
      face.corner1 = corners[0];
      face.corner2 = corners[k];
      face.corner3 = corners[k + 1];
      face.corner4 = corners.size() == 4 ? corners[3] : corners[k + 1];
      write(ctx, face);
      write_xdata(ctx, face.common);
      ++ctx.report.produced["3DFACE"];
    }
  }
}

void write(WriteContext& ctx, const Mesh& r) {
  if (ctx.version < DxfVersion::R2010) {
    write_mesh_as_faces(ctx, r);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "MESH", r.common, ctx.owner);
  subclass(ctx, "AcDbSubDMesh");
  out.integer(71, r.version);
  out.integer(72, r.blend_crease ? 1 : 0);
  out.integer(91, r.subdivision_level);
  out.integer(92, static_cast<std::int64_t>(r.vertices.size()));
  for (const Point3D& p : r.vertices) out.point(10, p);
  std::int64_t face_list = 0;
  for (const MeshFace& f : r.faces) face_list += 1 + static_cast<std::int64_t>(f.vertex_indices.size());
  out.integer(93, face_list);
  for (const MeshFace& f : r.faces) {
    out.integer(90, static_cast<std::int64_t>(f.vertex_indices.size()));
    for (std::int32_t i : f.vertex_indices) out.integer(90, i);
  }
  out.integer(94, static_cast<std::int64_t>(r.edges.size()));
  for (const MeshEdge& e : r.edges) {
    out.integer(90, e.start_vertex);
    out.integer(90, e.end_vertex);
  }
  out.integer(95, static_cast<std::int64_t>(r.edges.size()));
  for (const MeshEdge& e : r.edges) out.real(140, e.crease);
  for (const RawPair& p : r.property_overrides) out.raw(p.code, p.value);
  write_xdata(ctx, r.common);
}

}  // namespace

// --- Modern-only kinds ------------------------------------------------------------------------

bool version_has(WriteContext& ctx, DxfVersion since, std::string_view name) {
  if (ctx.version >= since) return true;
  ++ctx.report.dropped[std::string(name)];
  return false;
}

namespace {

void write_helix_for_r12(WriteContext& ctx, const Helix& h);

void write(WriteContext& ctx, const Helix& r) {
  if (ctx.version < DxfVersion::R2007) {
    write_helix_for_r12(ctx, r);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "HELIX", r.common, ctx.owner);
  subclass(ctx, "AcDbSpline");
  out.integer(70, r.spline_flags);
  out.integer(71, r.degree);
  out.integer(72, static_cast<std::int64_t>(r.knots.size()));
  out.integer(73, static_cast<std::int64_t>(r.control_points.size()));
  out.integer(74, 0);
  out.real(42, 1e-10);
  out.real(43, 1e-10);
  for (double k : r.knots) out.real(40, k);
  for (const Point3D& p : r.control_points) out.point(10, p);
  subclass(ctx, "AcDbHelix");
  out.integer(90, r.major_version);
  out.integer(91, r.maint_version);
  out.point(10, r.axis_base_point);
  out.point(11, r.start_point);
  out.point(12, r.axis_vector);
  out.real(40, r.radius);
  out.real(41, r.turns);
  out.real(42, r.turn_height);
  out.integer(290, r.handedness == HelixHandedness::Left ? 0 : 1);
  out.integer(280, r.constraint == HelixConstraint::ConstrainTurns ? 1
                   : r.constraint == HelixConstraint::ConstrainHeight ? 2 : 0);
  write_xdata(ctx, r.common);
}

void write(WriteContext& ctx, const Light& r) {
  if (ctx.version < DxfVersion::R2007) {   // older files keep where the light stands
    ++ctx.report.converted["LIGHT"];
    ++ctx.report.produced["POINT"];
    Point p;
    p.common = r.common;
    p.location = r.position;
    write(ctx, p);
    write_xdata(ctx, p.common);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "LIGHT", r.common, ctx.owner);
  subclass(ctx, "AcDbLight");
  out.integer(90, 1);
  out.string(1, r.name);
  out.integer(70, static_cast<std::int64_t>(r.light_type));
  out.integer(290, r.is_on ? 1 : 0);
  out.integer(291, r.plot_glyph ? 1 : 0);
  out.real(40, r.intensity);
  out.point(10, r.position);
  out.point(11, r.target);
  out.integer(72, static_cast<std::int64_t>(r.attenuation_type));
  out.integer(292, r.use_attenuation_limits ? 1 : 0);
  out.real(41, r.attenuation_start);
  out.real(42, r.attenuation_end);
  out.real(50, r.hotspot_angle);
  out.real(51, r.falloff_angle);
  out.integer(293, r.cast_shadows ? 1 : 0);
  out.integer(73, static_cast<std::int64_t>(r.shadow_type));
  out.integer(91, r.shadow_map_size);
  out.integer(280, r.shadow_softness);
  out.integer(63, r.color_index);
  if (r.color_rgb) out.integer(421, static_cast<std::int32_t>(*r.color_rgb));
  write_xdata(ctx, r.common);
}

}  // namespace

void write_outline(WriteContext& ctx, const EntityCommon& common, bool keep_handle, std::span<const Point3D> points,
                   bool closed) {
  Polyline outline;
  outline.common = common;
  if (!keep_handle) outline.common.handle = 0;
  outline.closed = closed;
  const bool flat = std::all_of(points.begin(), points.end(), [&](const Point3D& p) { return p.z == points[0].z; });
  if (flat && !points.empty()) {
    outline.elevation = points[0].z;
  } else {
    outline.polyline_type = PolylineType::Polyline3D;
  }
  for (const Point3D& p : points) {
    Vertex v;
    v.location = p;
    if (!flat) v.flags = 32;   // 3D polyline vertex
    outline.vertices.push_back(std::move(v));
  }
  write(ctx, outline);
  ++ctx.report.produced["POLYLINE"];
}

void write_record(WriteContext& ctx, const Point& r) { write(ctx, r); }
void write_record(WriteContext& ctx, const Line& r) { write(ctx, r); }
void write_record(WriteContext& ctx, const Text& r) { write(ctx, r); }
void write_record(WriteContext& ctx, const Polyline& r) { write(ctx, r); }
void write_record(WriteContext& ctx, const Insert& r) { write(ctx, r); }
void write_record(WriteContext& ctx, const Viewport& r) { write(ctx, r); }
void write_record(WriteContext& ctx, const Solid& r) { write(ctx, r); }

void write_drawing_block_reference(WriteContext& ctx, std::string_view kind, const EntityCommon& common,
                                   std::string_view block, const Point3D& position) {
  if (block.empty() || !ctx.block_names.contains(block)) {
    ++ctx.report.dropped[std::string(kind)];
    return;
  }
  Insert insert;
  insert.common = common;
  insert.block_name = std::string(block);
  insert.position = position;
  write(ctx, insert);
  ++ctx.report.converted[std::string(kind)];
  ++ctx.report.produced["INSERT"];
}

namespace {

// Points along a helix from its base to its full height, `segments` + 1 of them, starting in the
// direction of its start point from the axis.
std::vector<Point3D> helix_points(const Helix& h, std::size_t segments) {
  auto sub = [](Point3D a, Point3D b) { return Point3D{a.x - b.x, a.y - b.y, a.z - b.z}; };
  auto scale = [](Point3D a, double k) { return Point3D{a.x * k, a.y * k, a.z * k}; };
  auto dot = [](Point3D a, Point3D b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
  auto cross = [](Point3D a, Point3D b) {
    return Point3D{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  auto length = [&](Point3D a) { return std::sqrt(dot(a, a)); };
  const double axis_length = length(h.axis_vector);
  const Point3D z = axis_length > 1e-10 ? scale(h.axis_vector, 1.0 / axis_length) : Point3D{0.0, 0.0, 1.0};
  Point3D x{1.0, 0.0, 0.0};
  const Point3D v = sub(h.start_point, h.axis_base_point);
  const Point3D rest = sub(v, scale(z, dot(v, z)));
  if (length(rest) > 1e-10) {
    x = scale(rest, 1.0 / length(rest));
  } else {
    const Point3D c = std::fabs(z.x) < 0.9 ? cross(z, {1.0, 0.0, 0.0}) : cross(z, {0.0, 1.0, 0.0});
    if (length(c) > 1e-10) x = scale(c, 1.0 / length(c));
  }
  const Point3D y = cross(z, x);
  std::vector<Point3D> points;
  points.reserve(segments + 1);
  for (std::size_t i = 0; i <= segments; ++i) {
    const double u = static_cast<double>(i) / static_cast<double>(segments);
    double theta = u * h.turns * 2.0 * std::numbers::pi;
    if (h.handedness == HelixHandedness::Left) theta = -theta;
    const double height = u * h.turn_height * h.turns;
    const double c = h.radius * std::cos(theta);
    const double s = h.radius * std::sin(theta);
    const Point3D& b = h.axis_base_point;
    points.push_back({b.x + height * z.x + c * x.x + s * y.x, b.y + height * z.y + c * x.y + s * y.y,
                      b.z + height * z.z + c * x.z + s * y.z});
  }
  return points;
}

// R12 has no HELIX: an open polyline through it, 128 segments a turn (2 to 2000 in all).
void write_helix_for_r12(WriteContext& ctx, const Helix& h) {
  ++ctx.report.converted["HELIX"];
  const double wanted = std::ceil(std::max(std::fabs(h.turns), 1e-6) * 128.0);
  const std::size_t segments = std::isnan(wanted) ? 2000 : static_cast<std::size_t>(std::clamp(wanted, 2.0, 2000.0));
  write_outline(ctx, h.common, true, helix_points(h, segments), false);
}

// R12 has no camera: a POINT where it stands.
void write_camera_for_r12(WriteContext& ctx, const Camera& r) {
  ++ctx.report.converted["CAMERA"];
  Point p;
  p.common = r.common;
  p.location = r.location;
  write(ctx, p);
  write_xdata(ctx, p.common);
  ++ctx.report.produced["POINT"];
}

// R12 has no position marker: a POINT as tall as its radius, and its notes as a TEXT beside it.
void write_geo_marker_for_r12(WriteContext& ctx, const GeoPositionMarker& r) {
  ++ctx.report.converted["GEOPOSITIONMARKER"];
  const double radius = r.radius > 0.0 ? r.radius : 1.0;
  Point p;
  p.common = r.common;
  p.location = r.position;
  p.thickness = radius;
  write(ctx, p);
  write_xdata(ctx, p.common);
  ++ctx.report.produced["POINT"];
  if (r.notes.empty()) return;
  Text t;
  t.common = r.common;
  t.common.handle = 0;
  t.common.xdata = {};
  t.position = {r.position.x + radius, r.position.y, r.position.z};
  t.height = std::max(radius / 2.0, 0.1);
  t.content = r.notes;
  write(ctx, t);
  ++ctx.report.produced["TEXT"];
}

// R12 has no section objects: the closed outline of its section line.
void write_section_for_r12(WriteContext& ctx, const Section& r) {
  ++ctx.report.converted["SECTIONOBJECT"];
  if (r.vertices.size() > 1) {
    write_outline(ctx, r.common, true, r.vertices);
    return;
  }
  const std::array<Point3D, 1> origin{Point3D{0.0, 0.0, 0.0}};
  write_outline(ctx, r.common, true, origin, false);
}

// R12 has no images or wipeouts: their frame, P, P + su U, P + su U + sv V, P + sv V.
template <class R>
void write_frame_for_r12(WriteContext& ctx, std::string_view name, const R& r) {
  ++ctx.report.converted[std::string(name)];
  const Point3D& p = r.insertion_point;
  const Point3D u{r.u_vector.x * r.image_size_u, r.u_vector.y * r.image_size_u, r.u_vector.z * r.image_size_u};
  const Point3D v{r.v_vector.x * r.image_size_v, r.v_vector.y * r.image_size_v, r.v_vector.z * r.image_size_v};
  const std::array<Point3D, 4> corners{p, Point3D{p.x + u.x, p.y + u.y, p.z + u.z},
                                       Point3D{p.x + u.x + v.x, p.y + u.y + v.y, p.z + u.z + v.z},
                                       Point3D{p.x + v.x, p.y + v.y, p.z + v.z}};
  write_outline(ctx, r.common, false, corners);
}

// R12 has no underlays: the clip outline, or a POINT where the underlay sits when it has none.
void write_underlay_for_r12(WriteContext& ctx, std::string_view name, const Underlay& r) {
  ++ctx.report.converted[std::string(name)];
  if (r.boundary_points.size() >= 2) {
    write_outline(ctx, r.common, true, r.boundary_points);
    return;
  }
  Point p;
  p.common = r.common;
  p.location = r.insertion_point;
  write(ctx, p);
  write_xdata(ctx, p.common);
  ++ctx.report.produced["POINT"];
}

void write(WriteContext& ctx, const Underlay& r) {
  const std::string_view name = r.underlay_type == UnderlayType::Pdf   ? "PDFUNDERLAY"
                                : r.underlay_type == UnderlayType::Dwf ? "DWFUNDERLAY"
                                                                       : "DGNUNDERLAY";
  // The reference means nothing without its definition object, which comes with the objects:
  // without one, as in versions before underlays, the outline keeps where it lay.
  if (ctx.version < DxfVersion::R2007 || !ctx.keep_objects || r.definition_handle == 0) {
    write_underlay_for_r12(ctx, name, r);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, name, r.common, ctx.owner);
  subclass(ctx, "AcDbUnderlayReference");
  out.handle(340, r.definition_handle);
  out.point(10, r.insertion_point);
  out.real(41, r.scale.x);
  out.real(42, r.scale.y);
  out.real(43, r.scale.z);
  out.real(50, r.rotation);
  if (!default_extrusion(r.normal)) out.point(210, r.normal);
  const std::int64_t flags = (r.flags.clipping_on ? 1 : 0) | (r.flags.is_on ? 2 : 0) | (r.flags.monochrome ? 4 : 0) |
                             (r.flags.adjust_for_background ? 8 : 0) | (r.flags.clip_inside ? 16 : 0);
  out.integer(280, flags);
  out.integer(281, r.contrast);
  out.integer(282, r.fade);
  for (const Point3D& p : r.boundary_points) out.point2(11, p.x, p.y);
  write_xdata(ctx, r.common);
}

// --- Records kept whole ------------------------------------------------------------------------

// The kinds an R12 file can hold; anything else kept as raw pairs is left out of one.
bool r12_kind(std::string_view name) { return name == "SHAPE"; }

void write(WriteContext& ctx, const ProxyEntity& r) {
  PairOutput& out = ctx.out;
  if (!ctx.modern() && !r12_kind(r.original_type)) {
    if (!write_kept_record_for_r12(ctx, r)) ++ctx.report.dropped[r.original_type];
    return;
  }
  write_head(ctx, r.original_type, r.common, ctx.owner);
  if (ctx.modern()) {
    for (const std::string& marker : r.common.subclass_markers) {
      if (marker != "AcDbEntity") out.string(100, marker);
    }
  }
  for (const RawPair& p : r.raw_data) out.raw(p.code, p.value);
  if (r.common.thickness != 0.0) out.real(39, r.common.thickness);
  if (ctx.modern() && !default_extrusion(r.common.extrusion)) out.point(210, r.common.extrusion);
  if (ctx.keep_objects) {
    for (Handle h : r.common.pointers.soft_pointers) out.handle(340, h);
    for (Handle h : r.common.pointers.arbitrary_pointers) out.handle(350, h);
    for (Handle h : r.common.pointers.hard_pointers) out.handle(360, h);
  }
}

template <class R>
void write_own(WriteContext& ctx, const DxfEntity& e, void (*writer)(WriteContext&, const R&)) {
  if (const R* r = entity_cast<R>(e)) writer(ctx, *r);
}

template <class R>
void write_kind(WriteContext& ctx, const DxfEntity& e) {
  const R* r = entity_cast<R>(e);
  if (r == nullptr) return;
  write(ctx, *r);
}

bool finite_box(const BoundingBox& b) {
  for (const Point3D* p : {&b.min, &b.max}) {
    if (!std::isfinite(p->x) || !std::isfinite(p->y) || !std::isfinite(p->z)) return false;
  }
  return true;
}

}  // namespace

std::optional<BoundingBox> drawing_extents(const DxfDocument& document) {
  std::optional<BoundingBox> box;
  for (const auto* list : {&document.entities, &document.paper_space_entities}) {
    for (const DxfEntityBox& e : *list) {
      const std::optional<BoundingBox> b = e->bounding_box();
      // A box with an infinite or undefined corner would make the extents unusable.
      if (!b || !finite_box(*b)) continue;
      if (!box) {
        box = b;
        continue;
      }
      box->min = {std::min(box->min.x, b->min.x), std::min(box->min.y, b->min.y), std::min(box->min.z, b->min.z)};
      box->max = {std::max(box->max.x, b->max.x), std::max(box->max.y, b->max.y), std::max(box->max.z, b->max.z)};
    }
  }
  if (!box) return box;
  const double margin = std::max(0.05 * std::hypot(box->max.x - box->min.x, box->max.y - box->min.y), 1.0);
  const double m = std::isnan(margin) ? 1.0 : margin;
  box->min = {box->min.x - m, box->min.y - m, box->min.z - m};
  box->max = {box->max.x + m, box->max.y + m, box->max.z + m};
  return box;
}

void write_entity(WriteContext& ctx, const DxfEntity& e) {
  const DxfEntityKind kind = e.kind();
  const std::uint64_t written_before = ctx.report.entities;
  switch (kind) {
    case DxfEntityKind::Line: write_kind<Line>(ctx, e); break;
    case DxfEntityKind::Point: write_kind<Point>(ctx, e); break;
    case DxfEntityKind::Circle: write_kind<Circle>(ctx, e); break;
    case DxfEntityKind::Arc: write_kind<Arc>(ctx, e); break;
    case DxfEntityKind::Text: write_kind<Text>(ctx, e); break;
    case DxfEntityKind::Solid: write_kind<Solid>(ctx, e); break;
    case DxfEntityKind::Trace: write_kind<Trace>(ctx, e); break;
    case DxfEntityKind::Face3D: write_kind<Face3D>(ctx, e); break;
    case DxfEntityKind::AttDef: write_kind<AttDef>(ctx, e); break;
    case DxfEntityKind::Attrib: write_kind<Attrib>(ctx, e); break;
    case DxfEntityKind::Insert: write_kind<Insert>(ctx, e); return;         // writes its own XDATA
    case DxfEntityKind::Polyline: write_kind<Polyline>(ctx, e); return;     // likewise
    case DxfEntityKind::LwPolyline:
      write_kind<LwPolyline>(ctx, e);
      if (ctx.version < DxfVersion::R2000) return;   // the POLYLINE form wrote its XDATA
      break;
    case DxfEntityKind::MText:
      write_kind<MText>(ctx, e);
      // The TEXT form wrote its extended data; MTEXT's says what the model says.
      if (const MText* m = entity_cast<MText>(e); m != nullptr && ctx.modern()) write_xdata(ctx, mtext_xdata_for_write(*m));
      return;
    case DxfEntityKind::Dimension:
    case DxfEntityKind::LargeRadialDimension:
    case DxfEntityKind::ArcDimension:
      if (const Dimension* d = entity_cast<Dimension>(e)) write_dimension(ctx, *d, kind);
      break;
    case DxfEntityKind::Viewport:
      write_kind<Viewport>(ctx, e);
      if (!ctx.modern()) return;   // the R12 form wrote its extended data
      break;
    case DxfEntityKind::Ray:
      if (const Ray* r = entity_cast<Ray>(e)) write_ray_like(ctx, "RAY", "AcDbRay", *r, r->start);
      break;
    case DxfEntityKind::XLine:
      if (const XLine* r = entity_cast<XLine>(e)) write_ray_like(ctx, "XLINE", "AcDbXline", *r, r->base_point);
      break;
    // These write their extended data themselves, in whichever form the version takes.
    case DxfEntityKind::Mesh: write_kind<Mesh>(ctx, e); return;
    case DxfEntityKind::Helix: write_kind<Helix>(ctx, e); return;
    case DxfEntityKind::Light: write_kind<Light>(ctx, e); return;
    case DxfEntityKind::PdfUnderlay:
    case DxfEntityKind::DwfUnderlay:
    case DxfEntityKind::DgnUnderlay: write_kind<Underlay>(ctx, e); return;
    case DxfEntityKind::Camera:
      if (const Camera* camera = entity_cast<Camera>(e)) {
        if (ctx.version >= DxfVersion::R2007) write_camera(ctx, *camera);
        else write_camera_for_r12(ctx, *camera);
      }
      return;
    case DxfEntityKind::GeoPositionMarker:
      if (const GeoPositionMarker* marker = entity_cast<GeoPositionMarker>(e)) {
        if (ctx.version >= DxfVersion::R2010) write_position_marker(ctx, *marker);
        else write_geo_marker_for_r12(ctx, *marker);
      }
      return;
    case DxfEntityKind::Section:
      if (const Section* section = entity_cast<Section>(e)) {
        if (ctx.version >= DxfVersion::R2007) write_section(ctx, *section);
        else write_section_for_r12(ctx, *section);
      }
      return;
    case DxfEntityKind::Image:
      if (const Image* image = entity_cast<Image>(e)) {
        // Without its definition object an image keeps only its frame.
        const bool defined = ctx.keep_objects || ctx.image_definitions.contains(image->image_def_handle);
        if (ctx.version >= DxfVersion::R14 && defined && image->image_def_handle != 0) write_image(ctx, *image);
        else write_frame_for_r12(ctx, "IMAGE", *image);
      }
      return;
    case DxfEntityKind::Wipeout:
      if (const Wipeout* wipeout = entity_cast<Wipeout>(e)) {
        if (ctx.version >= DxfVersion::R2000) write_wipeout(ctx, *wipeout);
        else write_frame_for_r12(ctx, "WIPEOUT", *wipeout);
      }
      return;
    // These write their own extended data.
    case DxfEntityKind::OleFrame: write_own<OleFrame>(ctx, e, write_ole_frame); return;
    case DxfEntityKind::Sun: write_own<Sun>(ctx, e, write_sun); return;
    case DxfEntityKind::GeoData: write_own<GeoData>(ctx, e, write_geo_data); return;
    case DxfEntityKind::CoordinationModel: write_own<CoordinationModel>(ctx, e, write_coordination_model); return;
    case DxfEntityKind::NavisworksModel: write_own<NavisworksModel>(ctx, e, write_navisworks_model); return;
    case DxfEntityKind::Centerline: write_own<Centerline>(ctx, e, write_centerline); return;
    case DxfEntityKind::MLeader: write_own<MLeader>(ctx, e, write_mleader); return;
    case DxfEntityKind::MPolygon: write_own<MPolygon>(ctx, e, write_mpolygon); return;
    case DxfEntityKind::CenterMark: write_own<CenterMark>(ctx, e, write_center_mark); return;
    case DxfEntityKind::Spline:
    case DxfEntityKind::Leader:
    case DxfEntityKind::MLine:
    case DxfEntityKind::Table:
    case DxfEntityKind::PointCloud:
    case DxfEntityKind::PointCloudEx:
    case DxfEntityKind::RText:
    case DxfEntityKind::ArcAlignedText:
    case DxfEntityKind::Ole2Frame:
    case DxfEntityKind::Body:
    case DxfEntityKind::Solid3D:
    case DxfEntityKind::Region:
    case DxfEntityKind::Surface:
    case DxfEntityKind::PlaneSurface:
    case DxfEntityKind::ExtrudedSurface:
    case DxfEntityKind::RevolvedSurface:
    case DxfEntityKind::SweptSurface:
    case DxfEntityKind::LoftedSurface:
    case DxfEntityKind::NurbSurface:
      if (!write_modelled_record(ctx, e)) ++ctx.report.dropped[std::string(e.type_name())];
      return;
    case DxfEntityKind::Ellipse:
    case DxfEntityKind::Shape:
    case DxfEntityKind::Tolerance:
    case DxfEntityKind::Hatch:
      if (!write_modelled_curve(ctx, e)) ++ctx.report.dropped[std::string(e.type_name())];
      return;
    case DxfEntityKind::ProxyEntity:
      write_kind<ProxyEntity>(ctx, e);
      if (!ctx.modern()) return;   // R12 stand-ins write their extended data themselves
      break;
    default:
      // A record kind without a writer (a VERTEX outside its polyline): counted, never
      // silently lost.
      ++ctx.report.dropped[std::string(e.type_name())];
      return;
  }
  // XDATA closes every record that was written (kinds left out are counted in the report).
  if (ctx.report.entities > written_before) write_xdata(ctx, e.common());
  ctx.out.spill_if_full();
}

}  // namespace tarsk::writer::detail
