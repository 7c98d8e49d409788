// One DWG entity in DXF form: the common part, the kinds the DXF library has records for, and
// kept-whole records with their group codes for the kinds it has none for.

#include <brenk/dxf_import/dwg_to_dxf.hpp>
#include <brenk/dxf_import/dwg_to_dxf_detail.hpp>
#include <brenk/dxf_import/raw_pairs.hpp>

#include <brenk/entities/common.hpp>
#include <brenk/reader/underlay.hpp>

#include <tarsk/entities/curves.hpp>

#include <kit/overloaded.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <span>

namespace brenk::dxf_import {

namespace {

using namespace brenk::entities;
using detail::RawPairs;

constexpr double kDegrees = 57.29577951308232;

tarsk::Point3D p3(const Point3& p) { return {p.x, p.y, p.z}; }

tarsk::Color dxf_color(const DwgColor& c) {
  switch (c.kind) {
    case ColorKind::ByLayer: return tarsk::color::ByLayer{};
    case ColorKind::ByBlock: return tarsk::color::ByBlock{};
    case ColorKind::Index: return tarsk::color::Index{c.value[0]};
    case ColorKind::TrueColor: return tarsk::color::TrueColor{c.value[0], c.value[1], c.value[2]};
  }
  return tarsk::color::ByLayer{};
}

std::string name_or(const DwgDocument& doc, std::uint64_t handle, std::string_view fallback) {
  if (handle == 0) return std::string(fallback);
  auto name = dwg_name_of_handle(doc, handle);
  return name && !name->empty() ? *name : std::string(fallback);
}

std::optional<std::string> layer_name(const DwgDocument& doc, std::uint64_t layer) {
  for (const auto& [handle, record] : doc.layers) {
    if (handle == layer) return record.name;
  }
  return std::nullopt;
}

tarsk::XData convert_xdata(const DwgDocument& doc, const DwgEntityHeader& h) {
  tarsk::XData out;
  const auto text = version_index(doc.version) >= version_index(DwgVersion::R2007) ? XDataText::Utf16 : XDataText::Bytes;
  for (const RawXData& raw : h.xdata) {
    const auto app = dwg_name_of_handle(doc, raw.app_handle);
    if (!app) continue;
    const auto items = parse_xdata(raw.data, text);
    if (!items) continue;
    tarsk::XDataBlock block;
    block.app_name = *app;
    for (const XDataItem& item : *items) {
      block.values.push_back(std::visit(
          kit::overloaded{
              [](const XDataItem::String& s) -> tarsk::XDataValue { return tarsk::xdata::String{s.text}; },
              [](const XDataItem::ControlString& c) -> tarsk::XDataValue {
                if (c.open) return tarsk::xdata::ControlStringOpen{};
                return tarsk::xdata::ControlStringClose{};
              },
              [&](const XDataItem::LayerRef& l) -> tarsk::XDataValue {
                return tarsk::xdata::LayerName{dwg_name_of_handle(doc, l.handle).value_or("")};
              },
              [](const XDataItem::BinaryChunk& b) -> tarsk::XDataValue { return tarsk::xdata::BinaryChunk{b.bytes}; },
              [](const XDataItem::Handle& x) -> tarsk::XDataValue { return tarsk::xdata::Handle{x.handle}; },
              [](const XDataItem::Point3D& p) -> tarsk::XDataValue { return tarsk::xdata::Point3D{{p.x, p.y, p.z}}; },
              [](const XDataItem::WorldSpacePosition& p) -> tarsk::XDataValue {
                return tarsk::xdata::WorldSpacePosition{{p.x, p.y, p.z}};
              },
              [](const XDataItem::WorldSpaceDisplacement& p) -> tarsk::XDataValue {
                return tarsk::xdata::WorldSpaceDisplacement{{p.x, p.y, p.z}};
              },
              [](const XDataItem::Direction& p) -> tarsk::XDataValue { return tarsk::xdata::Direction{{p.x, p.y, p.z}}; },
              [](const XDataItem::Real& r) -> tarsk::XDataValue { return tarsk::xdata::Real{r.value}; },
              [](const XDataItem::Distance& r) -> tarsk::XDataValue { return tarsk::xdata::Distance{r.value}; },
              [](const XDataItem::ScaleFactor& r) -> tarsk::XDataValue { return tarsk::xdata::ScaleFactor{r.value}; },
              [](const XDataItem::Integer16& i) -> tarsk::XDataValue { return tarsk::xdata::Integer16{i.value}; },
              [](const XDataItem::Integer32& i) -> tarsk::XDataValue { return tarsk::xdata::Integer32{i.value}; },
          },
          item.value));
    }
    out.blocks.push_back(std::move(block));
  }
  return out;
}

tarsk::EntityCommon dxf_common_from_dwg(const DwgDocument& doc, const DwgEntityHeader& h) {
  tarsk::EntityCommon c;
  c.handle = h.handle;
  c.layer = layer_name(doc, h.layer).value_or("0");
  c.linetype = h.linetype == 0 ? std::string() : dwg_name_of_handle(doc, h.linetype).value_or("");
  c.color = dxf_color(h.color);
  c.linetype_scale = h.linetype_scale;
  c.paper_space = h.entity_mode == 1;
  c.xdata = convert_xdata(doc, h);
  return c;
}

template <class R>
tarsk::DxfEntityBox boxed(R record) {
  return tarsk::make_entity(std::move(record));
}

// A kept-whole record: its DXF type name and pairs.
tarsk::DxfEntityBox kept(const DwgDocument& doc, const DwgEntityHeader& h, std::string type, RawPairs pairs) {
  tarsk::ProxyEntity p;
  p.common = dxf_common_from_dwg(doc, h);
  detail::append_xdata(pairs, p.common.xdata);
  p.common.xdata = {};
  p.original_type = std::move(type);
  p.raw_data = pairs.take();
  return boxed(std::move(p));
}

Point3 unit_or_x(const Point3& d) {
  const double len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  if (!(len > 1e-10)) return {1, 0, 0};
  return {d.x / len, d.y / len, d.z / len};
}

tarsk::TextHAlign halign(unsigned v) { return v <= 5 ? static_cast<tarsk::TextHAlign>(v) : tarsk::TextHAlign::Left; }
tarsk::TextVAlign valign(unsigned v) { return v <= 3 ? static_cast<tarsk::TextVAlign>(v) : tarsk::TextVAlign::Baseline; }

template <class R>
R attribute_to_dxf(const DwgDocument& doc, const DwgAttribute& a) {
  R r;
  if constexpr (std::is_same_v<R, tarsk::AttDef>) {
    r.default_value = a.text;
    r.prompt = a.prompt;
  } else {
    r.value = a.text;
  }
  r.tag = a.tag;
  r.position = {a.insertion_point.x, a.insertion_point.y, a.elevation};
  r.height = a.height;
  r.rotation = a.rotation * kDegrees;
  r.oblique_angle = a.oblique_angle * kDegrees;
  r.width_factor = a.width_factor;
  r.flags = a.flags;
  if (a.alignment_point) r.second_point = tarsk::Point3D{a.alignment_point->x, a.alignment_point->y, a.elevation};
  r.style_name = name_or(doc, a.style_handle, "STANDARD");
  r.halign = halign(a.horizontal_alignment);
  r.valign = valign(a.vertical_alignment);
  return r;
}

tarsk::DxfEntityBox insert_to_dxf(const DwgToDxfContext& ctx, const DwgInsert& e) {
  tarsk::Insert r;
  r.common = dxf_common_from_dwg(ctx.document, e.header);
  // The renumbered name of an anonymous block first: its stored name is shared by all of them.
  const auto block = ctx.block_names.find(e.block_handle);
  r.block_name = block != ctx.block_names.end() ? block->second : name_or(ctx.document, e.block_handle, "0");
  r.position = p3(e.insertion_point);
  r.x_scale = e.scale.x;
  r.y_scale = e.scale.y;
  r.z_scale = e.scale.z;
  r.rotation = e.rotation * kDegrees;
  r.column_count = static_cast<std::uint16_t>(e.column_count);
  r.row_count = static_cast<std::uint16_t>(e.row_count);
  r.column_spacing = e.column_spacing;
  r.row_spacing = e.row_spacing;
  for (const auto& a : e.attributes) r.attributes.push_back(attribute_to_dxf<tarsk::Attrib>(ctx.document, a));
  if (const auto it = ctx.attribute_groups.find(e.header.handle); it != ctx.attribute_groups.end()) {
    for (const DwgEntity* a : it->second) {
      r.attributes.push_back(attribute_to_dxf<tarsk::Attrib>(ctx.document, std::get<DwgAttribute>(*a)));
    }
  }
  r.has_attributes = !r.attributes.empty();
  return boxed(std::move(r));
}

tarsk::Vertex plain_vertex(const DwgVertex& v) {
  tarsk::Vertex out;
  out.location = p3(v.location);
  out.bulge = v.bulge;
  out.start_width = v.start_width;
  out.end_width = v.end_width;
  return out;
}

tarsk::DxfEntityBox polyline_to_dxf(const DwgToDxfContext& ctx, const DwgPolyline& e) {
  tarsk::Polyline r;
  r.common = dxf_common_from_dwg(ctx.document, e.header);
  r.polyline_type = e.kind == 1 ? tarsk::PolylineType::Polyline3D : tarsk::PolylineType::Polyline2D;
  r.closed = (e.flags & 1) != 0;
  r.start_width = e.start_width;
  r.end_width = e.end_width;
  r.elevation = e.elevation;
  r.thickness = e.thickness;
  if (!e.vertices.empty()) {
    for (const auto& v : e.vertices) r.vertices.push_back(plain_vertex(v));
  } else if (const auto it = ctx.vertex_groups.find(e.header.handle); it != ctx.vertex_groups.end()) {
    for (const DwgEntity* v : it->second) r.vertices.push_back(plain_vertex(std::get<DwgVertex>(*v)));
  }
  return boxed(std::move(r));
}

tarsk::DxfEntityBox ellipse_to_dxf(const DwgDocument& doc, const DwgEllipse& e) {
  tarsk::Ellipse r;
  r.common = dxf_common_from_dwg(doc, e.header);
  r.center = p3(e.center);
  r.major_axis = p3(e.major_axis);
  r.ratio = std::clamp(e.axis_ratio, 0.0, 1.0);
  r.start_param = e.start_param;
  r.end_param = e.end_param;
  return boxed(std::move(r));
}

tarsk::DxfEntityBox spline_to_dxf(const DwgDocument& doc, const DwgSpline& e) {
  const std::uint32_t degree = e.degree > 0 ? e.degree : 3;
  int flags = 0;
  if (e.closed) flags |= 1;
  if (e.periodic) flags |= 2;
  if (e.rational || !e.weights.empty()) flags |= 4;
  if (e.degree == 1) flags |= 16;
  RawPairs p;
  p.marker("AcDbSpline").integer(70, flags).integer(71, degree);
  p.integer(72, static_cast<std::int64_t>(e.knots.size())).integer(73, static_cast<std::int64_t>(e.control_points.size()));
  p.integer(74, static_cast<std::int64_t>(e.fit_points.size()));
  p.real(42, 1e-10).real(43, 1e-10).real(44, 1e-10);
  for (double k : e.knots) p.real(40, k);
  if (e.weights.size() == e.control_points.size()) {
    for (double w : e.weights) p.real(41, w);
  }
  for (const auto& c : e.control_points) p.point(10, c);
  for (const auto& f : e.fit_points) p.point(11, f);
  return kept(doc, e.header, "SPLINE", std::move(p));
}

tarsk::DxfEntityBox leader_to_dxf(const DwgDocument& doc, const DwgLeader& e) {
  RawPairs p;
  const bool hookline = e.annotation_type != 3 && e.annotation_handle != 0;
  p.marker("AcDbLeader").text(3, name_or(doc, e.dimstyle_handle, "STANDARD"));
  p.integer(71, e.arrowhead_on ? 1 : 0).integer(72, e.path_type == 1 ? 1 : 0).integer(73, e.annotation_type);
  p.integer(74, e.hookline_on_x_dir).integer(75, hookline ? 1 : 0);
  p.real(40, e.box_height).real(41, e.box_width);
  // Two vertices at least: a leader of one point has no line to draw.
  std::vector<Point3> points = leader_points_with_hook(e, e.dimasz);
  if (points.size() == 1) points.push_back(points.front());
  p.integer(76, static_cast<std::int64_t>(points.size()));
  for (const auto& v : points) p.point(10, v);
  p.point(210, e.extrusion).point(211, e.x_direction);
  return kept(doc, e.header, "LEADER", std::move(p));
}

tarsk::DxfEntityBox mline_to_dxf(const DwgDocument& doc, const DwgMLine& e) {
  RawPairs p;
  int flags = e.vertices.empty() ? 0 : 1;
  if (e.open_closed & 2) flags |= 2;
  if (e.open_closed & 4) flags |= 4;
  if (e.open_closed & 8) flags |= 8;
  const int justification = (e.justification == 0 || e.justification == 2) ? e.justification : 1;
  p.marker("AcDbMline").text(2, name_or(doc, e.style_handle, "Standard"));
  p.real(40, e.scale).integer(70, justification).integer(71, flags);
  p.integer(72, static_cast<std::int64_t>(e.vertices.size())).integer(73, e.line_count);
  p.point(10, e.vertices.empty() ? e.base_point : e.vertices.front().point).point(210, e.extrusion);
  // Per vertex and style line: the element parameters (74 count, 41 values; the first is the
  // line's distance along the miter) and the area fill parameters (75 count, 42 values).
  const auto parameters = [](const std::vector<std::vector<std::vector<double>>>& all, std::size_t vertex,
                             std::size_t line) -> std::span<const double> {
    if (vertex >= all.size() || line >= all[vertex].size()) return {};
    return all[vertex][line];
  };
  for (std::size_t vi = 0; vi < e.vertices.size(); ++vi) {
    const auto& v = e.vertices[vi];
    p.point(11, v.point).point(12, v.vertex_direction).point(13, v.miter_direction);
    for (std::size_t li = 0; li < e.line_count; ++li) {
      const auto segment = parameters(e.segment_parameters, vi, li);
      p.integer(74, static_cast<std::int64_t>(segment.size()));
      for (const double x : segment) p.real(41, x);
      const auto fill = parameters(e.area_fill_parameters, vi, li);
      p.integer(75, static_cast<std::int64_t>(fill.size()));
      for (const double x : fill) p.real(42, x);
    }
  }
  return kept(doc, e.header, "MLINE", std::move(p));
}

tarsk::DxfEntityBox tolerance_to_dxf(const DwgDocument& doc, const DwgTolerance& e) {
  tarsk::Tolerance r;
  r.common = dxf_common_from_dwg(doc, e.header);
  r.tolerance_string = e.text;
  r.insertion_point = p3(e.insertion_point);
  return boxed(std::move(r));
}

tarsk::DxfEntityBox shape_to_dxf(const DwgDocument& doc, const DwgShape& e) {
  tarsk::Shape r;
  r.common = dxf_common_from_dwg(doc, e.header);
  r.name = std::to_string(e.shape_number);
  r.position = p3(e.insertion);
  r.size = e.scale;
  r.rotation = e.rotation * kDegrees;
  r.x_scale = e.width_factor;
  r.oblique_angle = e.oblique_angle * kDegrees;
  r.thickness = e.thickness;
  return boxed(std::move(r));
}

// Bytes as upper-case hexadecimal lines of at most 127 bytes each.
std::vector<std::string> hex_lines(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < bytes.size(); i += 127) {
    std::string line;
    for (std::size_t j = i; j < std::min(bytes.size(), i + 127); ++j) line += fmt::format("{:02X}", bytes[j]);
    lines.push_back(std::move(line));
  }
  return lines;
}

tarsk::DxfEntityBox ole2_to_dxf(const DwgDocument& doc, const DwgOle2Frame& e) {
  RawPairs p;
  p.marker("AcDbOle2Frame").integer(70, 2).text(3, "OLE2.0");
  // The data opens with a two-byte tag and the frame's four corners (x, y, z doubles) from the
  // upper left clockwise; without them the frame is the unit square.
  const auto corner = [&](std::size_t i) {
    double xyz[3];
    std::memcpy(xyz, e.data.data() + 2 + 24 * i, sizeof xyz);
    return Point3{xyz[0], xyz[1], xyz[2]};
  };
  bool framed = e.data.size() >= 2 + 24 * 4;
  for (std::size_t i = 0; framed && i < 4; ++i) {
    const Point3 c = corner(i);
    framed = std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z) && std::abs(c.x) < 1e12 && std::abs(c.y) < 1e12;
  }
  if (framed) {
    p.point(10, corner(0)).point(11, corner(2));
  } else {
    p.point(10, 0, 1, 0).point(11, 1, 0, 0);
  }
  p.integer(71, e.ole_type < 4 && e.ole_type > 0 ? e.ole_type : 2).integer(72, e.mode == 1 ? 1 : 0);
  p.integer(90, static_cast<std::int64_t>(e.data.size()));
  for (auto& line : hex_lines(e.data)) p.text(310, std::move(line));
  p.text(1, "OLE");
  return kept(doc, e.header, "OLE2FRAME", std::move(p));
}

tarsk::DxfEntityBox acis_to_dxf(const DwgDocument& doc, const DwgAcis& e) {
  if (e.format_version != 1 || e.is_empty || e.modeler_data.empty()) return nullptr;
  const std::string text = kit::utf8::sanitize(
      std::string_view(reinterpret_cast<const char*>(e.modeler_data.data()), e.modeler_data.size()));
  RawPairs p;
  p.marker("AcDbModelerGeometry").integer(70, 1);
  for (auto& line : split_lines(text)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // A group value holds at most 255 characters; longer lines go on in code 3.
    std::size_t at = 0;
    p.text(1, line.substr(0, 255));
    for (at = 255; at < line.size(); at += 255) p.text(3, line.substr(at, 255));
  }
  static constexpr const char* kTypes[] = {"REGION", "3DSOLID", "BODY"};
  if (e.modeler_kind == 1) p.marker("AcDb3dSolid");
  return kept(doc, e.header, kTypes[std::min<int>(e.modeler_kind, 2)], std::move(p));
}

// IMAGE: the image definition link is not carried, so the DXF library would write only its
// frame; it is kept with its group codes instead.
tarsk::DxfEntityBox image_to_dxf(const DwgDocument& doc, const DwgImage& e) {
  RawPairs p;
  std::vector<Point2> boundary;
  bool rectangle = false;
  if (const auto* polygon = std::get_if<std::vector<Point2>>(&e.clip_boundary)) {
    boundary = *polygon;
  } else {
    const auto& r = std::get<ClipRectangle>(e.clip_boundary);
    rectangle = true;
    boundary = {{r.x1, r.y1}, {r.x2, r.y2}};
  }
  p.marker("AcDbRasterImage").integer(90, 0);
  p.point(10, e.insertion_point).point(11, e.u_vector).point(12, e.v_vector).point2(13, e.size_u, e.size_v);
  p.integer(70, 3).integer(280, rectangle ? 0 : 1).integer(281, 50).integer(282, 50).integer(283, 0);
  p.integer(71, rectangle ? 1 : 2).integer(91, static_cast<std::int64_t>(boundary.size()));
  for (const auto& v : boundary) p.point2(14, v.x, v.y);
  return kept(doc, e.header, "IMAGE", std::move(p));
}

// WIPEOUT: the frame (insertion point, pixel vectors, size) and the clip boundary in pixels.
tarsk::DxfEntityBox wipeout_to_dxf(const DwgDocument& doc, const DwgWipeout& e) {
  tarsk::Wipeout r;
  r.common = dxf_common_from_dwg(doc, e.header);
  r.insertion_point = p3(e.insertion_point);
  r.u_vector = p3(e.u_vector);
  r.v_vector = p3(e.v_vector);
  r.image_size_u = e.size_u;
  r.image_size_v = e.size_v;
  if (const auto* polygon = std::get_if<std::vector<Point2>>(&e.clip_boundary)) {
    for (const auto& v : *polygon) r.clip_vertices.push_back({v.x, v.y, 0});
    r.clipping_boundary_type = 2;
  } else {
    const auto& rect = std::get<ClipRectangle>(e.clip_boundary);
    r.clip_vertices = {{rect.x1, rect.y1, 0}, {rect.x2, rect.y2, 0}};
    r.clipping_boundary_type = 1;
  }
  r.clipping_on = e.clipping != 0;
  r.brightness = e.brightness;
  r.contrast = e.contrast;
  r.fade = e.fade;
  r.show_frame = (e.display_props & 1) != 0;
  return boxed(std::move(r));
}

tarsk::DxfEntityBox section_to_dxf(const DwgDocument& doc, const DwgSection& e) {
  tarsk::Section r;
  r.common = dxf_common_from_dwg(doc, e.header);
  r.state = e.state == 2 ? tarsk::SectionState::Boundary
            : e.state == 4 ? tarsk::SectionState::Volume
                           : tarsk::SectionState::Plane;
  r.flags = static_cast<std::int32_t>(e.flags);
  r.name = e.name;
  r.vertical_direction = p3(e.vertical_direction);
  r.vertices.clear();
  for (const auto& v : e.vertices) r.vertices.push_back(p3(v));
  for (const auto& v : e.back_line_vertices) r.back_line_vertices.push_back(p3(v));
  r.top_height = e.top_height;
  r.bottom_height = e.bottom_height;
  r.indicator_transparency = static_cast<std::int16_t>(e.indicator_transparency);
  if (e.indicator_color.kind == ColorKind::Index) r.indicator_color = e.indicator_color.value[0];
  return boxed(std::move(r));
}

// PDF, DWF and DGN underlays: the record is kept raw by the read and its fields read back here.
// A record whose fields do not read (or that names no layer) has nothing trustworthy to place.
tarsk::DxfEntityBox underlay_to_dxf(const DwgDocument& doc, const DwgUnknown& e) {
  if (!e.raw || e.header.layer == 0) return nullptr;
  const reader::DwgClass* cls = doc.classes.find(e.type_code);
  if (cls == nullptr || !reader::is_underlay_class(cls->dxf_name)) return nullptr;
  const auto u = reader::read_underlay(*e.raw, doc.version);
  if (!u) return nullptr;
  tarsk::Underlay r;
  r.common = dxf_common_from_dwg(doc, e.header);
  r.underlay_type = cls->dxf_name == "DWFUNDERLAY"   ? tarsk::UnderlayType::Dwf
                    : cls->dxf_name == "DGNUNDERLAY" ? tarsk::UnderlayType::Dgn
                                                     : tarsk::UnderlayType::Pdf;
  r.insertion_point = p3(u->insertion_point);
  r.scale = p3(u->scale);
  r.rotation = u->rotation * kDegrees;
  r.normal = p3(u->normal);
  const std::uint8_t f = u->flags;
  r.flags = tarsk::UnderlayFlags{(f & 1) != 0, (f & 2) != 0, (f & 4) != 0, (f & 8) != 0, (f & 16) != 0};
  r.contrast = u->contrast;
  r.fade = u->fade;
  r.definition_handle = u->definition_handle;
  if (u->definition_handle != 0) r.common.pointers.soft_pointers.push_back(u->definition_handle);
  for (const auto& p : u->clip_boundary) r.boundary_points.push_back({p.x, p.y, 0});
  return boxed(std::move(r));
}

}  // namespace

tarsk::EntityCommon dxf_common_of(const DwgDocument& document, const entities::DwgEntityHeader& header) {
  return dxf_common_from_dwg(document, header);
}

tarsk::DxfEntityBox dwg_entity_to_dxf(const DwgToDxfContext& ctx, const DwgEntity& entity) {
  const DwgDocument& doc = ctx.document;
  auto common_of = [&](const DwgEntityHeader& h) { return dxf_common_from_dwg(doc, h); };
  return std::visit(
      kit::overloaded{
          [&](const DwgLine& e) -> tarsk::DxfEntityBox {
            tarsk::Line r;
            r.common = common_of(e.header);
            r.start = p3(e.start);
            r.end = p3(e.end);
            return boxed(std::move(r));
          },
          [&](const DwgCircle& e) -> tarsk::DxfEntityBox {
            tarsk::Circle r;
            r.common = common_of(e.header);
            r.center = p3(e.center);
            r.radius = e.radius;
            return boxed(std::move(r));
          },
          [&](const DwgArc& e) -> tarsk::DxfEntityBox {
            tarsk::Arc r;
            r.common = common_of(e.header);
            r.center = p3(e.center);
            r.radius = e.radius;
            r.start_angle = e.start_angle * kDegrees;
            r.end_angle = e.end_angle * kDegrees;
            return boxed(std::move(r));
          },
          [&](const DwgPoint& e) -> tarsk::DxfEntityBox {
            tarsk::Point r;
            r.common = common_of(e.header);
            r.location = p3(e.position);
            return boxed(std::move(r));
          },
          [&](const DwgText& e) -> tarsk::DxfEntityBox {
            tarsk::Text r;
            r.common = common_of(e.header);
            r.content = e.text;
            r.position = {e.insertion_point.x, e.insertion_point.y, e.elevation};
            r.height = e.height;
            r.rotation = e.rotation * kDegrees;
            r.style = name_or(doc, e.style_handle, "STANDARD");
            r.width_factor = e.width_factor;
            r.oblique_angle = e.oblique_angle * kDegrees;
            r.thickness = e.thickness;
            // Aligned, fitted and centred texts are placed by their second point; without it they
            // would fall back to left-aligned text of another width.
            if (e.horizontal_alignment <= 5) r.halign = static_cast<tarsk::TextHAlign>(e.horizontal_alignment);
            if (e.vertical_alignment >= 0 && e.vertical_alignment <= 3) r.valign = static_cast<tarsk::TextVAlign>(e.vertical_alignment);
            if (r.halign != tarsk::TextHAlign::Left || r.valign != tarsk::TextVAlign::Baseline) {
              r.alignment_point = tarsk::Point3D{e.alignment_point.x, e.alignment_point.y, e.elevation};
            }
            r.backward = (e.generation & 2) != 0;
            r.upside_down = (e.generation & 4) != 0;
            return boxed(std::move(r));
          },
          [&](const DwgMText& e) -> tarsk::DxfEntityBox {
            tarsk::MText r;
            r.common = common_of(e.header);
            r.content = e.text;
            r.position = p3(e.insertion_point);
            r.height = e.text_height;
            r.width = e.rect_width;
            r.x_axis_direction = p3(e.x_axis_direction);
            // The DXF library keeps MTEXT rotation in radians.
            r.rotation = std::atan2(e.x_axis_direction.y, e.x_axis_direction.x);
            r.attachment = e.attachment >= 2 && e.attachment <= 9 ? static_cast<tarsk::MTextAttachment>(e.attachment)
                                                                  : tarsk::MTextAttachment::TopLeft;
            r.style = name_or(doc, e.style_handle, "STANDARD");
            return boxed(std::move(r));
          },
          [&](const DwgEllipse& e) { return ellipse_to_dxf(doc, e); },
          [&](const DwgLwPolyline& e) -> tarsk::DxfEntityBox {
            tarsk::LwPolyline r;
            r.common = common_of(e.header);
            for (std::size_t i = 0; i < e.points.size(); ++i) {
              tarsk::LwVertex v;
              v.x = e.points[i].x;
              v.y = e.points[i].y;
              v.bulge = i < e.bulges.size() ? e.bulges[i] : 0.0;
              if (i < e.widths.size()) {
                v.start_width = e.widths[i].first;
                v.end_width = e.widths[i].second;
              }
              r.vertices.push_back(v);
            }
            r.vertex_count = r.vertices.size();
            r.flag = (e.flag & 512) != 0 ? 1 : 0;
            r.const_width = e.const_width;
            r.elevation = e.elevation;
            r.thickness = e.thickness;
            return boxed(std::move(r));
          },
          [&](const DwgSpline& e) { return spline_to_dxf(doc, e); },
          [&](const DwgHatch& e) { return detail::hatch_to_dxf(ctx, e, dxf_common_from_dwg(doc, e.header)); },
          [&](const DwgSolid& e) -> tarsk::DxfEntityBox {
            tarsk::Solid r;
            r.common = common_of(e.header);
            r.corner1 = p3(e.corners[0]);
            r.corner2 = p3(e.corners[1]);
            r.corner3 = p3(e.corners[2]);
            r.corner4 = p3(e.corners[3]);
            r.thickness = e.thickness;
            return boxed(std::move(r));
          },
          [&](const DwgFace3D& e) -> tarsk::DxfEntityBox {
            tarsk::Face3D r;
            r.common = common_of(e.header);
            r.corner1 = p3(e.corners[0]);
            r.corner2 = p3(e.corners[1]);
            r.corner3 = p3(e.corners[2]);
            r.corner4 = p3(e.corners[3]);
            r.edge_flags = e.invisible_edges;
            return boxed(std::move(r));
          },
          [&](const DwgInsert& e) { return insert_to_dxf(ctx, e); },
          [&](const DwgVertex& e) -> tarsk::DxfEntityBox {
            tarsk::Vertex r = plain_vertex(e);
            r.common = common_of(e.header);
            r.flags = e.flags;
            r.face_indices = e.face_indices;
            return boxed(std::move(r));
          },
          [&](const DwgPolyline& e) { return polyline_to_dxf(ctx, e); },
          [&](const DwgAttribute& e) -> tarsk::DxfEntityBox {
            if (e.is_definition) {
              auto r = attribute_to_dxf<tarsk::AttDef>(doc, e);
              r.common = common_of(e.header);
              return boxed(std::move(r));
            }
            auto r = attribute_to_dxf<tarsk::Attrib>(doc, e);
            r.common = common_of(e.header);
            return boxed(std::move(r));
          },
          [&](const DwgXLine& e) -> tarsk::DxfEntityBox {
            tarsk::XLine r;
            r.common = common_of(e.header);
            r.base_point = p3(e.base_point);
            r.direction = p3(unit_or_x(e.direction));
            return boxed(std::move(r));
          },
          [&](const DwgRay& e) -> tarsk::DxfEntityBox {
            tarsk::Ray r;
            r.common = common_of(e.header);
            r.start = p3(e.base_point);
            r.direction = p3(unit_or_x(e.direction));
            return boxed(std::move(r));
          },
          [&](const DwgTrace& e) -> tarsk::DxfEntityBox {
            tarsk::Trace r;
            r.common = common_of(e.header);
            r.corner1 = p3(e.corners[0]);
            r.corner2 = p3(e.corners[1]);
            r.corner3 = p3(e.corners[2]);
            r.corner4 = p3(e.corners[3]);
            r.thickness = e.thickness;
            return boxed(std::move(r));
          },
          [&](const DwgLeader& e) { return leader_to_dxf(doc, e); },
          [&](const DwgMLine& e) { return mline_to_dxf(doc, e); },
          [&](const DwgDimension& e) { return detail::dimension_to_dxf(ctx, e, dxf_common_from_dwg(doc, e.header)); },
          [&](const DwgOle2Frame& e) { return ole2_to_dxf(doc, e); },
          [&](const DwgTolerance& e) { return tolerance_to_dxf(doc, e); },
          [&](const DwgImage& e) { return image_to_dxf(doc, e); },
          [&](const DwgWipeout& e) { return wipeout_to_dxf(doc, e); },
          [&](const DwgShape& e) { return shape_to_dxf(doc, e); },
          [&](const DwgOleFrame& e) -> tarsk::DxfEntityBox {
            tarsk::OleFrame r;
            r.common = common_of(e.header);
            r.ole_version = e.flags;
            r.data_length = static_cast<std::int32_t>(e.data.size());
            r.binary_data = hex_lines(e.data);
            return boxed(std::move(r));
          },
          [&](const DwgPolyfaceMesh& e) -> tarsk::DxfEntityBox {
            tarsk::Polyline r;
            r.common = common_of(e.header);
            r.polyline_type = tarsk::PolylineType::PolyfaceMesh;
            r.mesh_m_count = static_cast<std::uint16_t>(e.vertex_count);
            r.mesh_n_count = static_cast<std::uint16_t>(e.face_count);
            const auto group = ctx.vertex_groups.find(e.header.handle);
            const auto* children = group == ctx.vertex_groups.end() ? nullptr : &group->second;
            if (!e.vertices.empty() || !e.faces.empty() || !children) {
              for (const auto& v : e.vertices) {
                tarsk::Vertex out = plain_vertex(v);
                out.flags = v.flags;
                r.vertices.push_back(out);
              }
              for (const auto& f : e.faces) {
                tarsk::Vertex out;
                out.flags = 128;
                out.face_indices = f;
                r.vertices.push_back(out);
              }
            } else {
              // The vertices and face records are entities of their own, in file order.
              for (const DwgEntity* v : *children) {
                const auto& dv = std::get<DwgVertex>(*v);
                tarsk::Vertex out = plain_vertex(dv);
                out.flags = dv.flags;
                out.face_indices = dv.face_indices;
                r.vertices.push_back(out);
              }
            }
            return boxed(std::move(r));
          },
          [&](const DwgPolygonMesh& e) -> tarsk::DxfEntityBox {
            tarsk::Polyline r;
            r.common = common_of(e.header);
            r.polyline_type = tarsk::PolylineType::PolygonMesh;
            r.closed = (e.flags & 0xFF & 1) != 0;
            r.mesh_m_count = static_cast<std::uint16_t>(e.m_vertex_count);
            r.mesh_n_count = static_cast<std::uint16_t>(e.n_vertex_count);
            const auto group = ctx.vertex_groups.find(e.header.handle);
            const std::vector<DwgVertex>* own = &e.vertices;
            if (own->empty() && group != ctx.vertex_groups.end()) {
              for (const DwgEntity* v : group->second) {
                const auto& dv = std::get<DwgVertex>(*v);
                tarsk::Vertex out = plain_vertex(dv);
                out.flags = dv.flags;
                r.vertices.push_back(out);
              }
            } else {
              for (const auto& v : *own) {
                tarsk::Vertex out = plain_vertex(v);
                out.flags = v.flags;
                r.vertices.push_back(out);
              }
            }
            return boxed(std::move(r));
          },
          [&](const DwgViewport& e) -> tarsk::DxfEntityBox {
            tarsk::Viewport r;
            r.common = common_of(e.header);
            r.center = p3(e.center);
            r.width = e.width;
            r.height = e.height;
            r.view_center = {e.view_center.x, e.view_center.y, 0};
            r.view_target = p3(e.view_target);
            r.view_direction = p3(e.view_direction);
            r.lens_length = e.lens_length;
            r.front_clip = e.front_clip;
            r.back_clip = e.back_clip;
            r.view_height = e.view_height;
            // Radians in DWG, degrees in DXF.
            r.snap_angle = e.snap_angle * kDegrees;
            r.twist_angle = e.twist_angle * kDegrees;
            r.status = static_cast<std::int16_t>(e.status_flags & 0xFFFF);
            return boxed(std::move(r));
          },
          [&](const DwgLight& e) -> tarsk::DxfEntityBox {
            tarsk::Light r;
            r.common = common_of(e.header);
            r.name = e.name;
            static constexpr tarsk::LightType kTypes[] = {tarsk::LightType::Point, tarsk::LightType::Distant,
                                                          tarsk::LightType::Point, tarsk::LightType::Spot,
                                                          tarsk::LightType::Web};
            r.light_type = e.light_type <= 4 ? kTypes[e.light_type] : tarsk::LightType::Point;
            r.is_on = e.is_on != 0;
            r.plot_glyph = e.plot_glyph != 0;
            r.intensity = e.intensity;
            r.position = p3(e.position);
            r.target = p3(e.target);
            // DWG keeps the cone angles in radians, DXF in degrees (a spotlight's 45 degrees is
            // stored as 0.785...): copied unchanged they would describe a needle-thin cone.
            r.hotspot_angle = e.hotspot_angle * kDegrees;
            r.falloff_angle = e.falloff_angle * kDegrees;
            r.attenuation_type = e.attenuation_type <= 2 ? static_cast<tarsk::LightAttenuation>(e.attenuation_type)
                                                         : tarsk::LightAttenuation::None;
            r.use_attenuation_limits = e.use_attenuation_limits != 0;
            r.attenuation_start = e.attenuation_start;
            r.attenuation_end = e.attenuation_end;
            r.cast_shadows = e.cast_shadows != 0;
            r.shadow_type = e.shadow_type == 1 ? tarsk::LightShadowType::ShadowMaps : tarsk::LightShadowType::RayTraced;
            r.shadow_map_size = e.shadow_map_size;
            r.shadow_softness = e.shadow_softness;
            r.color_rgb = 0;
            return boxed(std::move(r));
          },
          [&](const DwgHelix&) -> tarsk::DxfEntityBox { return nullptr; },
          [&](const DwgMesh& e) -> tarsk::DxfEntityBox {
            tarsk::Mesh r;
            r.common = common_of(e.header);
            r.version = static_cast<std::int16_t>(e.version);
            r.blend_crease = e.blend_crease != 0;
            r.subdivision_level = static_cast<std::int32_t>(e.subdivision_level);
            for (const auto& v : e.vertices) r.vertices.push_back(p3(v));
            for (auto& face : split_mesh_faces(e.face_list)) r.faces.push_back(tarsk::MeshFace{std::move(face)});
            for (const auto& [a, b] : e.edges) {
              r.edges.push_back({static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), 0.0});
            }
            return boxed(std::move(r));
          },
          [&](const DwgSection& e) { return section_to_dxf(doc, e); },
          [&](const DwgSurface&) -> tarsk::DxfEntityBox { return nullptr; },
          [&](const DwgField&) -> tarsk::DxfEntityBox { return nullptr; },
          [&](const kit::Box<DwgMLeader>& e) { return detail::mleader_to_dxf(ctx, *e, dxf_common_from_dwg(doc, e->header)); },
          [&](const kit::Box<DwgTable>& e) { return detail::table_to_dxf(ctx, *e, dxf_common_from_dwg(doc, e->header)); },
          [&](const DwgAcis& e) { return acis_to_dxf(doc, e); },
          [&](const DwgUnknown& e) { return underlay_to_dxf(doc, e); },
      },
      entity);
}

tarsk::DxfEntityBox convert_dwg_entity(const DwgToDxfContext& ctx, const DwgEntity& entity) {
  auto out = dwg_entity_to_dxf(ctx, entity);
  if (!out) return out;
  if (const auto it = ctx.reactor_map.find(common(entity).handle); it != ctx.reactor_map.end()) {
    out->common_mut().pointers.reactors.push_back(it->second);
  }
  return out;
}

}  // namespace brenk::dxf_import
