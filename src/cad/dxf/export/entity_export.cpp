#include <orvo/cad/dxf/export/entity_export.hpp>

#include <orvo/cad/dxf/export/tagged_export.hpp>

#include <orvo/cad/entities/acis_body.hpp>
#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/arc_text.hpp>
#include <orvo/cad/entities/helix.hpp>
#include <orvo/cad/entities/mpolygon.hpp>
#include <orvo/cad/entities/section.hpp>
#include <orvo/cad/entities/subd_mesh.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/entities/underlay.hpp>
#include <orvo/cad/entities/attribute.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/face3d.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/image.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mleader.hpp>
#include <orvo/cad/entities/mline.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/ole_frame.hpp>
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/light.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyface_mesh.hpp>
#include <orvo/cad/entities/polygon_mesh.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/shape.hpp>
#include <orvo/cad/entities/solid.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/entities/tolerance.hpp>
#include <orvo/cad/entities/viewport.hpp>
#include <orvo/cad/entities/wipeout.hpp>

#include <tarsk/entities/curves.hpp>
#include <tarsk/entities/hatch.hpp>
#include <tarsk/entities/mleader.hpp>
#include <tarsk/entities/modeler.hpp>
#include <tarsk/entities/mpolygon.hpp>
#include <tarsk/entities/text_records.hpp>
#include <tarsk/entities/ole2frame.hpp>
#include <tarsk/entities/records.hpp>
#include <tarsk/entities/table.hpp>
#include <tarsk/entities/spline_leader_mline.hpp>

#include <kit/overloaded.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <type_traits>

namespace orvo::cad::dxf::dxf_export {

namespace {

namespace ent = cad::entities;

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180.0;

tarsk::Point3D p3(ent::Point2 p, double z = 0.0) { return {p.x, p.y, z}; }
tarsk::Point3D p3(const kit::Vec3& p) { return {p.x, p.y, p.z}; }

tarsk::Color color_of(const ent::EntityColor& c) {
  return std::visit(kit::overloaded{
                        [](const ent::ColorByLayer&) -> tarsk::Color { return tarsk::color::ByLayer{}; },
                        [](const ent::ColorByBlock&) -> tarsk::Color { return tarsk::color::ByBlock{}; },
                        [](const ent::ColorRgb& r) -> tarsk::Color { return tarsk::color::TrueColor{r.r, r.g, r.b}; },
                        [](const ent::ColorIndex& i) -> tarsk::Color { return tarsk::color::Index{i.index}; },
                    },
                    c);
}

std::string linetype_of(const ent::EntityProperties& props) {
  if (!props.linetype.empty()) return props.linetype;
  switch (props.linetype_pattern.kind) {
    case ent::LinePatternKind::ByBlock: return "BYBLOCK";
    case ent::LinePatternKind::Continuous: return "Continuous";
    default: return {};
  }
}

// Millimetres to the file's hundredths; negative (by layer) is -1.
std::int16_t lineweight_of(float mm) {
  if (!(mm >= 0.0f)) return -1;
  return static_cast<std::int16_t>(std::clamp(std::lround(static_cast<double>(mm) * 100.0), 0L, 211L));
}

template <class R>
tarsk::DxfEntityBox boxed(R record, const ent::EntityProperties& props) {
  record.common = common_from_properties(props);
  return tarsk::make_entity(std::move(record));
}

tarsk::DxfEntityBox line_record(const ent::Line& l) {
  const tarsk::Point3D a = p3(l.start), b = p3(l.end);
  switch (l.kind) {
    case ent::LineKind::Ray: {
      tarsk::Ray r;
      r.start = a;
      r.direction = {b.x - a.x, b.y - a.y, 0.0};
      return boxed(std::move(r), l.properties());
    }
    case ent::LineKind::XLine: {
      // Kept as the segment whose midpoint is the base point.
      tarsk::XLine x;
      x.base_point = {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, 0.0};
      x.direction = {(b.x - a.x) / 2.0, (b.y - a.y) / 2.0, 0.0};
      return boxed(std::move(x), l.properties());
    }
    case ent::LineKind::Line: break;
  }
  tarsk::Line r;
  r.start = a;
  r.end = b;
  r.thickness = l.properties().thickness;
  return boxed(std::move(r), l.properties());
}

tarsk::DxfEntityBox polyline_record(const ent::Polyline& pl) {
  const ent::EntityProperties& props = pl.properties();
  if (pl.is_3d) {
    tarsk::Polyline r;
    r.polyline_type = tarsk::PolylineType::Polyline3D;
    r.closed = pl.closed;
    r.ltype_generation = pl.linetype_generation;
    for (const ent::PolylineVertex& v : pl.vertices) {
      tarsk::Vertex vx;
      vx.location = {v.x, v.y, 0.0};
      vx.flags = 32;
      r.vertices.push_back(std::move(vx));
    }
    return boxed(std::move(r), props);
  }
  tarsk::LwPolyline r;
  r.flag = (pl.closed ? 1 : 0) | (pl.linetype_generation ? 128 : 0);
  r.elevation = props.elevation;
  r.thickness = props.thickness;
  if (props.extrusion) r.extrusion = p3(*props.extrusion);
  for (const ent::PolylineVertex& v : pl.vertices) r.vertices.push_back({v.x, v.y, v.bulge, v.start_width, v.end_width, {}});
  r.vertex_count = r.vertices.size();
  return boxed(std::move(r), props);
}

tarsk::DxfEntityBox text_record(const ent::Text& t) {
  tarsk::Text r;
  r.position = p3(t.insertion);
  if (t.alignment_point) r.alignment_point = p3(*t.alignment_point);
  r.height = t.height;
  r.content = t.value;
  r.rotation = t.rotation;
  r.width_factor = t.width_factor;
  r.oblique_angle = t.oblique_angle;
  r.style = t.style;
  r.halign = static_cast<tarsk::TextHAlign>(t.halign);
  r.valign = static_cast<tarsk::TextVAlign>(t.valign);
  r.backward = (t.generation_flags & 2) != 0;
  r.upside_down = (t.generation_flags & 4) != 0;
  r.thickness = t.properties().thickness;
  return boxed(std::move(r), t.properties());
}

tarsk::DxfEntityBox mtext_record(const ent::MText& t) {
  tarsk::MText r;
  r.position = p3(t.position);
  r.height = t.height;
  r.width = t.width;
  r.attachment = static_cast<tarsk::MTextAttachment>(std::clamp<int>(t.attachment, 1, 9));
  r.direction = static_cast<tarsk::MTextDrawingDirection>(t.direction);
  r.content = t.content;
  r.style = t.style;
  r.rotation = t.rotation * kDegToRad;
  r.line_spacing_style = t.line_spacing_style;
  r.line_spacing_factor = t.line_spacing_factor;
  r.column_type = t.column_type;
  r.column_count = static_cast<std::int16_t>(std::min<std::uint32_t>(t.column_count, 0x7FFF));
  r.column_width = t.column_width;
  r.column_gutter = t.column_gutter;
  r.defined_height = t.defined_height;
  r.background_fill = t.background_fill;
  r.bg_fill_color = t.bg_fill_color;
  if (t.bg_fill_true_color) r.bg_fill_true_color = static_cast<std::int32_t>(*t.bg_fill_true_color & 0xFFFFFFu);
  r.bg_fill_scale = t.bg_fill_scale;
  r.bg_fill_transparency = t.bg_fill_transparency;
  return boxed(std::move(r), t.properties());
}

tarsk::DxfEntityBox spline_record(const ent::Spline& s) {
  tarsk::Spline r;
  r.degree = std::clamp<std::int16_t>(s.degree, 1, 11);
  r.flags.value = static_cast<std::int16_t>((s.closed ? 1 : 0) | (s.weights.empty() ? 0 : 4) | 8);
  r.knots = s.knots;
  r.weights = s.weights;
  for (const ent::Point2& p : s.control_points) r.control_points.push_back(p3(p));
  for (const ent::Point2& p : s.fit_points) r.fit_points.push_back(p3(p));
  return boxed(std::move(r), s.properties());
}

tarsk::DxfEntityBox insert_record(const ent::Insert& in) {
  tarsk::Insert r;
  r.block_name = in.block_name;
  r.position = p3(in.insertion_point);
  r.x_scale = in.x_scale;
  r.y_scale = in.y_scale;
  r.z_scale = in.z_scale;
  r.rotation = in.rotation;
  r.column_count = in.column_count;
  r.row_count = in.row_count;
  r.column_spacing = in.column_spacing;
  r.row_spacing = in.row_spacing;
  for (const ent::AttributeRecord& a : in.attributes) {
    tarsk::Attrib at;
    at.common = common_from_properties(in.properties());
    at.value = a.value;
    at.tag = a.tag;
    at.position = p3(a.insertion);
    if (a.alignment_point) at.second_point = p3(*a.alignment_point);
    at.height = a.height;
    at.rotation = a.rotation;
    at.width_factor = a.width_factor;
    at.halign = static_cast<tarsk::TextHAlign>(std::min<std::uint8_t>(a.halign, 5));
    at.valign = static_cast<tarsk::TextVAlign>(std::min<std::uint8_t>(a.valign, 3));
    at.flags = static_cast<std::int16_t>(a.flags);
    r.attributes.push_back(std::move(at));
  }
  r.has_attributes = !r.attributes.empty();
  return boxed(std::move(r), in.properties());
}

std::int32_t rgb_of_gradient(std::uint32_t c) {
  return static_cast<std::int32_t>(((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

tarsk::DxfEntityBox hatch_record(const ent::Hatch& h) {
  tarsk::Hatch r;
  r.pattern_name = h.pattern_name;
  r.solid_fill = h.solid_fill;
  r.associative = false;  // the boundary objects are not written with it
  r.style = static_cast<tarsk::HatchStyle>(std::min<std::uint8_t>(h.style, 2));
  r.pattern_type = static_cast<tarsk::HatchPatternType>(std::min<std::uint8_t>(h.pattern_type, 2));
  r.pattern_angle = h.pattern_angle;
  r.pattern_scale = h.pattern_scale;
  r.pattern_double = h.pattern_double;
  r.elevation = h.elevation;
  for (const ent::PatternLine& l : h.pattern_lines) {
    r.pattern_definitions.push_back({l.angle, l.base.x, l.base.y, l.offset.x, l.offset.y, l.dashes});
  }
  for (const ent::Point2& p : h.seed_points) r.seed_points.push_back(p3(p));
  r.pixel_size = h.pixel_size;
  if (h.gradient) {
    tarsk::HatchGradientData g;
    g.gradient_name = h.gradient->name;
    g.gradient_angle = h.gradient->angle;
    g.one_color = h.gradient->one_color;
    g.tint = h.gradient->tint;
    g.centered = h.gradient->centered;
    g.color1_true = rgb_of_gradient(h.gradient->color1);
    g.color2_true = rgb_of_gradient(h.gradient->color2);
    r.gradient = std::move(g);
  }
  for (const ent::HatchLoop& loop : h.loops) {
    tarsk::HatchBoundaryPath path;
    if (!loop.vertices.empty() || loop.edges.empty()) {
      path.path_type = static_cast<std::int32_t>(loop.path_type | 2u);
      path.is_closed = true;
      for (const ent::HatchVertex& v : loop.vertices) path.polyline_vertices.push_back({{v.x, v.y, 0.0}, v.bulge});
    } else {
      path.path_type = static_cast<std::int32_t>(loop.path_type & ~2u);
      for (const ent::HatchEdge& edge : loop.edges) {
        std::visit(kit::overloaded{
                       [&](const ent::hatch_edge::Line& l) {
                         path.edges.push_back(tarsk::hatch_edge::Line{p3(l.start), p3(l.end)});
                       },
                       [&](const ent::hatch_edge::CircularArc& a) {
                         path.edges.push_back(tarsk::hatch_edge::Arc{p3(a.center), a.radius, a.start_angle,
                                                                     a.end_angle, a.counter_clockwise});
                       },
                       [&](const ent::hatch_edge::EllipticArc& e) {
                         path.edges.push_back(tarsk::hatch_edge::EllipseArc{p3(e.center), p3(e.major_axis), e.ratio,
                                                                            e.start_angle, e.end_angle,
                                                                            e.counter_clockwise});
                       },
                       [&](const ent::hatch_edge::Spline& s) {
                         tarsk::hatch_edge::Spline out;
                         out.degree = static_cast<std::int16_t>(std::clamp<std::uint32_t>(s.degree, 1, 11));
                         out.knots = s.knots;
                         for (const ent::Point2& p : s.control_points) out.control_points.push_back(p3(p));
                         path.edges.push_back(std::move(out));
                       },
                   },
                   edge);
      }
    }
    r.boundary_paths.push_back(std::move(path));
  }
  return boxed(std::move(r), h.properties());
}

tarsk::DimensionType dimension_type_of(ent::DimensionKind k) {
  switch (k) {
    case ent::DimensionKind::Rotated: return tarsk::DimensionType::Linear;
    case ent::DimensionKind::Aligned: return tarsk::DimensionType::Aligned;
    case ent::DimensionKind::Angular: return tarsk::DimensionType::Angular;
    case ent::DimensionKind::Diametric: return tarsk::DimensionType::Diameter;
    case ent::DimensionKind::Radial: return tarsk::DimensionType::Radius;
    case ent::DimensionKind::Angular3Point: return tarsk::DimensionType::Angular3Point;
    case ent::DimensionKind::Ordinate: return tarsk::DimensionType::Ordinate;
    case ent::DimensionKind::ArcLength: return tarsk::DimensionType::ArcLength;
  }
  return tarsk::DimensionType::Linear;
}

// Arc length and jogged radius dimensions are records of their own kind (ARC_DIMENSION,
// LARGE_RADIAL_DIMENSION), which the writer gives back from their pairs: the pairs are made here
// from the fields, in the order a reader expects them.
void kind_pairs(tarsk::Dimension& r) {
  auto real = [](double v) { return fmt::format("{}", v); };
  auto point = [&](std::int32_t code, const tarsk::Point3D& p) {
    r.raw_pairs.push_back({code, real(p.x)});
    r.raw_pairs.push_back({code + 10, real(p.y)});
    r.raw_pairs.push_back({code + 20, real(p.z)});
  };
  const bool arc = r.dimension_type == tarsk::DimensionType::ArcLength;
  const int type = static_cast<int>(r.dimension_type) | 32 | (r.flags.user_text_position ? 128 : 0);
  r.raw_pairs.push_back({100, "AcDbDimension"});
  r.raw_pairs.push_back({2, r.block_name});
  point(10, r.definition_point);
  point(11, r.text_midpoint);
  r.raw_pairs.push_back({70, std::to_string(type)});
  r.raw_pairs.push_back({71, "5"});
  if (r.actual_measurement != 0.0) r.raw_pairs.push_back({42, real(r.actual_measurement)});
  if (!r.text.empty()) r.raw_pairs.push_back({1, r.text});
  r.raw_pairs.push_back({3, r.style_name});
  if (arc) {
    r.raw_pairs.push_back({100, "AcDbArcDimension"});
    point(13, r.ext_line1_start);
    point(14, r.ext_line2_start);
    point(15, r.chord_point);
    point(16, r.arc_center);
    r.raw_pairs.push_back({71, r.arc_has_leader ? "1" : "0"});
  } else {
    r.raw_pairs.push_back({100, "AcDbRadialDimensionLarge"});
    point(13, r.ext_line1_start);
    point(14, r.ext_line2_start);
    point(15, r.chord_point);
    point(16, r.arc_center);
    point(12, r.jog_override_center);
    r.raw_pairs.push_back({40, real(r.leader_length)});
  }
}

tarsk::DxfEntityBox dimension_record(const ent::Dimension& d) {
  tarsk::Dimension r;
  r.dimension_type = dimension_type_of(d.kind);
  r.definition_point = p3(d.dim_line_point);
  r.ext_line1_start = p3(d.ext1);
  r.ext_line2_start = p3(d.ext2);
  r.arc_center = p3(d.third);
  r.chord_point = p3(d.arc_point);
  r.rotation = d.rotation;
  r.text = d.user_text;
  if (!d.style_name.empty()) r.style_name = d.style_name;
  r.block_name = d.block_name;
  r.text_midpoint = {d.text_position_x, d.text_position_y, 0.0};
  r.flags.ordinate_y_type = d.kind == ent::DimensionKind::Ordinate && !d.ordinate_x;
  r.flags.user_text_position = d.text_moved;
  r.flags.block_exclusive = !d.block_name.empty();  // its *D block draws this dimension alone
  if (d.stored_measurement) r.actual_measurement = *d.stored_measurement;
  r.text_rotation = d.text_rotation;
  r.suppress_ext1 = d.suppress_ext1;
  r.suppress_ext2 = d.suppress_ext2;
  r.flip_arrow_1 = d.flip_arrow_1;
  r.flip_arrow_2 = d.flip_arrow_2;
  r.jogged = d.jogged;
  r.jog_override_center = p3(d.jog_center);
  r.jog_angle = d.jog_angle;
  r.arc_has_leader = d.arc_has_leader;
  r.leader_length = d.leader_length;
  if (r.dimension_type == tarsk::DimensionType::ArcLength || r.jogged) kind_pairs(r);
  return boxed(std::move(r), d.properties());
}

template <class R>
tarsk::DxfEntityBox quad_record(const ent::QuadCorners& q, const ent::EntityProperties& props) {
  R r;
  r.corner1 = p3(q.corner1, props.elevation);
  r.corner2 = p3(q.corner2, props.elevation);
  r.corner3 = p3(q.corner3, props.elevation);
  r.corner4 = p3(q.corner4, props.elevation);
  r.thickness = props.thickness;
  return boxed(std::move(r), props);
}

// An attribute definition, from either the definition kind or the attribute a block keeps.
template <class A>
tarsk::DxfEntityBox attdef_record(const A& a, const std::string& default_value) {
  tarsk::AttDef r;
  r.position = p3(a.place.pos);
  if (a.place.alignment_point) r.second_point = p3(*a.place.alignment_point);
  r.height = a.place.height;
  r.rotation = a.place.rotation;
  r.width_factor = a.place.width_factor;
  r.oblique_angle = a.place.oblique;
  if (!a.place.style.empty()) r.style_name = a.place.style;
  r.halign = static_cast<tarsk::TextHAlign>(std::min<std::uint8_t>(a.place.halign, 5));
  r.valign = static_cast<tarsk::TextVAlign>(std::min<std::uint8_t>(a.place.valign, 3));
  r.default_value = default_value;
  r.tag = a.tag;
  r.prompt = a.prompt;
  r.flags = static_cast<std::int16_t>(a.flags);
  return boxed(std::move(r), a.properties());
}

tarsk::DxfEntityBox leader_record(const ent::Leader& l) {
  tarsk::Leader r;
  for (const ent::Point2& p : l.vertices) r.vertices.push_back(p3(p));
  r.dim_style = l.dim_style;
  r.arrowhead = l.has_arrowhead;
  r.path_type = l.path_type == ent::LeaderPathType::Spline ? tarsk::LeaderPathType::Spline : tarsk::LeaderPathType::Straight;
  r.has_hookline = l.has_hookline;
  r.hookline_direction = l.hookline_direction;
  r.text_height = l.text_height;
  r.text_width = l.text_width;
  return boxed(std::move(r), l.properties());
}

double elevation_at(const std::vector<double>& z, std::size_t i) { return i < z.size() ? z[i] : 0.0; }

tarsk::DxfEntityBox polyface_record(const ent::PolyfaceMesh& m) {
  tarsk::Polyline r;
  r.polyline_type = tarsk::PolylineType::PolyfaceMesh;
  r.mesh_m_count = static_cast<std::uint16_t>(std::min<std::size_t>(m.vertices.size(), 0xFFFF));
  r.mesh_n_count = static_cast<std::uint16_t>(std::min<std::size_t>(m.faces.size(), 0xFFFF));
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    tarsk::Vertex v;
    v.location = p3(m.vertices[i], elevation_at(m.elevations, i));
    v.flags = 128 | 64;
    r.vertices.push_back(std::move(v));
  }
  for (const std::vector<std::int16_t>& face : m.faces) {
    tarsk::Vertex v;
    v.flags = 128;
    for (std::size_t k = 0; k < face.size() && k < 4; ++k) v.face_indices[k] = face[k];
    r.vertices.push_back(std::move(v));
  }
  return boxed(std::move(r), m.properties());
}

tarsk::DxfEntityBox polygon_mesh_record(const ent::PolygonMesh& m) {
  tarsk::Polyline r;
  r.polyline_type = tarsk::PolylineType::PolygonMesh;
  r.mesh_m_count = static_cast<std::uint16_t>(std::min<std::uint64_t>(m.m_count, 0xFFFF));
  r.mesh_n_count = static_cast<std::uint16_t>(std::min<std::uint64_t>(m.n_count, 0xFFFF));
  r.closed = m.closed_m;
  for (std::size_t i = 0; i < m.vertices.size(); ++i) {
    tarsk::Vertex v;
    v.location = p3(m.vertices[i], elevation_at(m.elevations, i));
    v.flags = 64;
    r.vertices.push_back(std::move(v));
  }
  return boxed(std::move(r), m.properties());
}

tarsk::DxfEntityBox viewport_record(const ent::ViewportEntity& v) {
  tarsk::Viewport r;
  r.center = p3(v.center);
  r.width = v.width;
  r.height = v.height;
  r.status = v.status;
  r.id = v.viewport_id;
  r.view_center = p3(v.view_center);
  r.view_target = {0.0, 0.0, 0.0};
  r.view_height = v.view_height;
  r.twist_angle = v.twist_angle;
  r.frozen_layer_names = v.frozen_layers;
  return boxed(std::move(r), v.properties());
}

// The mask's polygon in the frame of a unit image spanning its box: corner (0, 0) of the image
// at the box's low corner, clip vertices in pixel units about the pixel centres.
tarsk::DxfEntityBox wipeout_record(const ent::Wipeout& w) {
  tarsk::Wipeout r;
  double min_x = w.vertices.front().x, min_y = w.vertices.front().y, max_x = min_x, max_y = min_y;
  for (const ent::Point2& p : w.vertices) {
    min_x = std::min(min_x, p.x), max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y), max_y = std::max(max_y, p.y);
  }
  const double width = max_x - min_x > 0.0 ? max_x - min_x : 1.0;
  const double height = max_y - min_y > 0.0 ? max_y - min_y : 1.0;
  r.insertion_point = {min_x, min_y, 0.0};
  r.u_vector = {width, 0.0, 0.0};
  r.v_vector = {0.0, height, 0.0};
  r.image_size_u = 1.0;
  r.image_size_v = 1.0;
  r.clipping_boundary_type = 2;
  r.clipping_on = true;
  r.show_frame = true;
  for (const ent::Point2& p : w.vertices) {
    r.clip_vertices.push_back({(p.x - min_x) / width - 0.5, (p.y - min_y) / height - 0.5, 0.0});
  }
  return boxed(std::move(r), w.properties());
}

// One extended-data value from its group code; none for a value whose kind does not fit its code.
std::optional<tarsk::XDataValue> xdata_value_of(const ent::XDataValue& v) {
  namespace xd = tarsk::xdata;
  const auto* text = std::get_if<std::string>(&v.value);
  const auto* real = std::get_if<double>(&v.value);
  const auto* point = std::get_if<kit::Vec3>(&v.value);
  const auto p = [&] { return tarsk::Point3D{point->x, point->y, point->z}; };
  switch (v.code) {
    case 1000: case 1001: if (text) return xd::String{*text}; break;
    case 1002:
      if (text) {
        if (kit::utf8::trim(*text) == "}") return xd::ControlStringClose{};
        return xd::ControlStringOpen{};
      }
      break;
    case 1003: if (text) return xd::LayerName{*text}; break;
    case 1004:
      if (const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&v.value)) return xd::BinaryChunk{*bytes};
      break;
    case 1005:
      if (text) return xd::Handle{kept_handle(kit::utf8::trim(*text)).value_or(0)};
      break;
    case 1010: if (point) return xd::Point3D{p()}; break;
    case 1011: if (point) return xd::WorldSpacePosition{p()}; break;
    case 1012: if (point) return xd::WorldSpaceDisplacement{p()}; break;
    case 1013: if (point) return xd::Direction{p()}; break;
    case 1040: if (real) return xd::Real{*real}; break;
    case 1041: if (real) return xd::Distance{*real}; break;
    case 1042: if (real) return xd::ScaleFactor{*real}; break;
    case 1070:
      if (const auto* i = std::get_if<std::int16_t>(&v.value)) return xd::Integer16{*i};
      break;
    case 1071:
      if (const auto* i = std::get_if<std::int32_t>(&v.value)) return xd::Integer32{*i};
      if (const auto* i = std::get_if<std::int16_t>(&v.value)) return xd::Integer32{*i};
      break;
    default: break;
  }
  return std::nullopt;
}

// The frame's text: the symbol as its letter of the GDT font, then the fields at their places
// ("%%v" between them), trailing empty ones left off.
std::string tolerance_text(const ent::Tolerance& t) {
  static constexpr std::string_view kLetters = "jeuhgbfadkrtin";
  const auto symbol = static_cast<std::size_t>(t.symbol);
  std::string out = "{\\Fgdt;";
  out += symbol < kLetters.size() ? kLetters[symbol] : 'j';
  out += "}%%v";
  out += t.tolerance1;
  std::vector<const std::string*> rest{&t.datum1, &t.datum2, &t.datum3};
  while (!rest.empty() && rest.back()->empty()) rest.pop_back();
  for (const std::string* field : rest) out += "%%v" + *field;
  return out;
}

tarsk::DxfEntityBox tolerance_record(const ent::Tolerance& t) {
  tarsk::Tolerance r;
  r.dim_style = t.dimension_style.empty() ? std::string("STANDARD") : t.dimension_style;
  r.insertion_point = p3(t.insertion);
  r.direction = p3(t.direction);
  r.tolerance_string = tolerance_text(t);
  if (t.properties().extrusion) r.extrusion = p3(*t.properties().extrusion);
  return boxed(std::move(r), t.properties());
}

// A table with its grid, cells and the block that draws it; what the file gave for each cell
// travels as it was read.
tarsk::DxfEntityBox table_record(const ent::Table& t) {
  tarsk::Table r;
  r.block_name = t.block_name;
  r.insertion_point = p3(t.insertion);
  r.horizontal_direction = p3(t.direction);
  r.flow_direction = t.flow_up ? tarsk::TableFlowDirection::Up : tarsk::TableFlowDirection::Down;
  r.column_widths = t.column_widths;
  r.row_heights = t.row_heights;
  if (r.row_heights.empty()) {
    for (const ent::TableRow& row : t.rows) r.row_heights.push_back(row.height);
  }
  for (const ent::TableRow& row : t.rows) {
    tarsk::TableRow made;
    made.height = row.height;
    for (const ent::TableCell& c : row.cells) {
      tarsk::TableCell cell;
      cell.content_type = c.text.empty() ? tarsk::TableCellContentType::Empty : tarsk::TableCellContentType::Value;
      cell.text_value = c.text;
      cell.numeric_value = c.aux_number;
      cell.text_height = c.text_height;
      cell.rotation = c.rotation;
      cell.merge_right = c.col_span;
      cell.merge_down = c.row_span;
      made.cells.push_back(std::move(cell));
    }
    r.rows.push_back(std::move(made));
  }
  for (const auto& cell : t.cell_raw_pairs) {
    std::vector<tarsk::RawPair> pairs;
    for (const auto& [code, value] : cell) pairs.push_back({code, value});
    r.cell_raw_pairs.push_back(std::move(pairs));
  }
  r.binary_data = t.binary_data;
  r.table_style_handle = kept_handle(t.table_style_handle).value_or(0);
  r.margin_h = t.margin_h;
  r.margin_v = t.margin_v;
  r.border_sizes = t.border_sizes;
  r.table_flags_93 = static_cast<std::int32_t>(t.table_flags_93);
  r.flags_94 = static_cast<std::int32_t>(t.flags_94);
  r.flags_95 = static_cast<std::int32_t>(t.flags_95);
  r.flags_96 = static_cast<std::int32_t>(t.flags_96);
  r.version = static_cast<std::int32_t>(t.version);
  r.raw_row_count = static_cast<std::int32_t>(t.raw_row_count);
  r.raw_merged_count = static_cast<std::int32_t>(t.raw_merged_count);
  return boxed(std::move(r), t.properties());
}

tarsk::DxfEntityBox light_record(const ent::LightEntity& l) {
  tarsk::Light r;
  r.name = l.name.empty() ? std::string("Light1") : l.name;
  switch (static_cast<ent::LightType>(l.light_type)) {
    case ent::LightType::Point: r.light_type = tarsk::LightType::Point; break;
    case ent::LightType::Spot: r.light_type = tarsk::LightType::Spot; break;
    case ent::LightType::Distant: r.light_type = tarsk::LightType::Distant; break;
    default: r.light_type = tarsk::LightType::Distant; break;  // drawn as a distant light
  }
  r.position = p3(l.position);
  r.target = p3(l.target);
  r.hotspot_angle = l.hotspot_angle;
  r.falloff_angle = l.falloff_angle;
  return boxed(std::move(r), l.properties());
}

// The frame only: the embedded object's data is not kept by the program.
tarsk::DxfEntityBox ole_record(const ent::OleFrameEntity& o) {
  tarsk::Ole2Frame r;
  r.upper_left = p3(ent::Point2{std::min(o.corner1.x, o.corner2.x), std::max(o.corner1.y, o.corner2.y)});
  r.lower_right = p3(ent::Point2{std::max(o.corner1.x, o.corner2.x), std::min(o.corner1.y, o.corner2.y)});
  r.ole_version = "OLE2.0";
  r.version = 2;
  r.plot_quality = 100;
  r.tile_mode = tarsk::OleTileMode::InTiledViewports;
  r.lock_aspect_ratio = true;
  r.ole_type = tarsk::OleObjectType::Embedded;
  return boxed(std::move(r), o.properties());
}

// The modeler data as it was read: SAT lines when the file had them, else the binary stream in
// 310 chunks. A solid read from a file that keeps its data apart (ACDSDATA) has neither and
// keeps its place and properties only.
template <class R>
tarsk::DxfEntityBox acis_record_of(const ent::AcisRecord& a, const ent::EntityProperties& props) {
  R r;
  r.version = a.version;
  r.acis_data = a.acis_data;
  if (a.acis_data.empty() && !a.raw_modeler_data.empty()) {
    r.raw_modeler_data.push_back({100, "AcDbModelerGeometry"});
    r.raw_modeler_data.push_back({70, std::to_string(a.version)});
    constexpr std::size_t kChunk = 127;
    for (std::size_t at = 0; at < a.raw_modeler_data.size(); at += kChunk) {
      std::string hex;
      const std::size_t end = std::min(a.raw_modeler_data.size(), at + kChunk);
      hex.reserve((end - at) * 2);
      for (std::size_t i = at; i < end; ++i) fmt::format_to(std::back_inserter(hex), "{:02X}", a.raw_modeler_data[i]);
      r.raw_modeler_data.push_back({310, std::move(hex)});
    }
  }
  if constexpr (requires { r.history_handle; }) {
    if (!a.history_handle.empty()) r.history_handle = a.history_handle;
  }
  if constexpr (requires { r.acis_guid; }) {
    if (!a.acis_guid.empty()) r.acis_guid = a.acis_guid;
  }
  return boxed(std::move(r), props);
}

tarsk::DxfEntityBox acis_record(const ent::AcisEntity& a) {
  switch (a.record.kind) {
    case ent::AcisRecordKind::Region: return acis_record_of<tarsk::Region>(a.record, a.properties());
    case ent::AcisRecordKind::Body: return acis_record_of<tarsk::Body>(a.record, a.properties());
    case ent::AcisRecordKind::Solid3D: break;
  }
  return acis_record_of<tarsk::Solid3D>(a.record, a.properties());
}

}  // namespace

tarsk::DxfEntityBox image_record(const ent::Image& image, tarsk::Handle definition) {
  tarsk::Image r;
  r.insertion_point = p3(image.insertion);
  r.u_vector = p3(image.u_vector);
  r.v_vector = p3(image.v_vector);
  r.image_size_u = image.width_px;
  r.image_size_v = image.height_px;
  r.flags.show_image = image.display_flags[0] != 0;
  r.flags.show_when_not_aligned = image.display_flags[1] != 0;
  r.flags.use_clipping = image.display_flags[2] != 0;
  r.flags.transparency = image.display_flags[3] != 0;
  r.clip_boundary_type = image.flag_b ? tarsk::ClipBoundaryType::Polygonal : tarsk::ClipBoundaryType::Rectangular;
  for (const ent::Point2& p : image.clip_vertices) r.clip_vertices.push_back(p3(p));
  r.clipping_on = image.clipping_on;
  r.clip_mode = image.flag_a;
  r.brightness = static_cast<std::int16_t>(std::min<std::uint16_t>(image.brightness, 100));
  r.contrast = static_cast<std::int16_t>(std::min<std::uint16_t>(image.contrast, 100));
  r.fade = static_cast<std::int16_t>(std::min<std::uint16_t>(image.fade, 100));
  r.image_def_handle = definition;
  tarsk::DxfEntityBox box = boxed(std::move(r), image.properties());
  box->common_mut().extrusion = {0.0, 0.0, 1.0};  // placed by its world vectors
  return box;
}

tarsk::DxfEntityBox mline_record(const ent::MLine& m, tarsk::Handle style) {
  tarsk::MLine r;
  const std::size_t n = m.vertices.size();
  r.style_name = m.style_name;
  r.style_handle = style;
  r.scale = m.scale_factor;
  r.flags.has_vertices = n > 0;
  r.flags.closed = m.closed;
  r.num_style_elements = static_cast<std::int16_t>(std::max<std::size_t>(m.element_offsets.size(), 2));
  if (n > 0) r.start_point = p3(m.vertices.front());
  for (std::size_t i = 0; i < n; ++i) {
    tarsk::MLineVertex v;
    v.location = p3(m.vertices[i]);
    ent::Point2 segment{0.0, 0.0};
    if (i + 1 < n) {
      segment = m.vertices[i + 1] - m.vertices[i];
    } else if (n >= 2) {
      segment = m.closed ? m.vertices[0] - m.vertices[i] : m.vertices[i] - m.vertices[i - 1];
    }
    const double length = std::hypot(segment.x, segment.y);
    const ent::Point2 dir = length > 1e-12 ? ent::Point2{segment.x / length, segment.y / length} : ent::Point2{1.0, 0.0};
    v.direction = p3(dir);
    // Without a stored miter the joint is square to the segment.
    ent::Point2 miter{-dir.y, dir.x};
    double stretch = 1.0;
    if (i < m.miter_directions.size()) {
      miter = m.miter_directions[i];
      const double sine = std::abs(dir.y * miter.x - dir.x * miter.y);
      if (sine > 1e-6) stretch = 1.0 / sine;
    }
    v.miter_direction = p3(miter);
    if (i < m.element_params.size() && !m.element_params[i].empty()) {
      v.element_parameters = m.element_params[i];
    } else {
      for (const double offset : m.element_offsets) v.element_parameters.push_back({offset * m.scale_factor * stretch, 0.0});
    }
    // Every element carries a (possibly empty) fill list so the record's element count holds.
    v.area_fill_parameters.assign(v.element_parameters.size(), {});
    r.vertices.push_back(std::move(v));
  }
  tarsk::DxfEntityBox box = boxed(std::move(r), m.properties());
  box->common_mut().extrusion = {0.0, 0.0, 1.0};
  return box;
}

tarsk::EntityCommon common_from_properties(const ent::EntityProperties& props) {
  tarsk::EntityCommon c;
  c.layer = props.layer.empty() ? std::string("0") : props.layer;
  c.linetype = linetype_of(props);
  c.color = color_of(props.color);
  c.lineweight = lineweight_of(props.lineweight);
  c.visible = props.visible;
  c.paper_space = props.paper_space;
  c.linetype_scale = props.linetype_scale;
  c.thickness = props.thickness;
  if (props.transparency) c.transparency = static_cast<std::int32_t>(0x02000000u | *props.transparency);
  if (props.extrusion) c.extrusion = p3(*props.extrusion);
  if (const auto handle = kept_handle(props.handle)) c.handle = *handle;
  if (!props.xdata.empty()) c.xdata = xdata_of(props.xdata);
  return c;
}

std::optional<tarsk::Handle> kept_handle(std::string_view text) {
  if (text.empty() || text == "+") return std::nullopt;
  if (text.front() == '+') text.remove_prefix(1);
  tarsk::Handle value = 0;
  for (const char ch : text) {
    unsigned digit = 0;
    if (ch >= '0' && ch <= '9') {
      digit = static_cast<unsigned>(ch - '0');
    } else if (ch >= 'a' && ch <= 'f') {
      digit = static_cast<unsigned>(ch - 'a' + 10);
    } else if (ch >= 'A' && ch <= 'F') {
      digit = static_cast<unsigned>(ch - 'A' + 10);
    } else {
      return std::nullopt;
    }
    if (value > (UINT64_MAX >> 4)) return std::nullopt;  // a seventeenth significant digit
    value = (value << 4) | digit;
  }
  if (value == 0) return std::nullopt;
  return value;
}

tarsk::XData xdata_of(const std::vector<ent::XDataGroup>& groups) {
  tarsk::XData out;
  out.blocks.reserve(groups.size());
  for (const ent::XDataGroup& g : groups) {
    tarsk::XDataBlock block;
    block.app_name = g.app_name;
    for (const ent::XDataValue& v : g.values) {
      if (auto value = xdata_value_of(v)) block.values.push_back(std::move(*value));
    }
    out.blocks.push_back(std::move(block));
  }
  return out;
}

namespace {

// The reverse of the import's reading: each path runs from its arrowhead to its landing point
// (the leader's last point), from which the dogleg runs toward the content. Style, block and
// colour overrides keep the record's defaults: the drawing keeps none of them.
tarsk::DxfEntityBox mleader_record(const ent::MLeader& m) {
  const ent::EntityProperties& props = m.properties();
  // A leader drawn on the mirrored plane was read with x turned over.
  const bool mirror = props.extrusion && std::fabs(props.extrusion->x) <= 1e-10 &&
                      std::fabs(props.extrusion->y) <= 1e-10 && props.extrusion->z < 0.0;
  const auto p = [mirror](ent::Point2 v) { return tarsk::Point3D{mirror ? -v.x : v.x, v.y, 0.0}; };
  tarsk::MLeader r;
  tarsk::MLeaderContext& c = r.context;
  r.leader_type = m.arrowhead ? tarsk::MLeaderLineType::Straight : tarsk::MLeaderLineType::Invisible;
  r.enable_landing = m.landing_enabled;
  r.enable_dogleg = m.dogleg_enabled;
  r.arrow_head_size = m.arrow_size;
  c.text_height = m.text_height;
  c.arrow_head_size = m.arrow_size;
  c.text_location = p(m.content_location);
  switch (m.content_kind) {
    case ent::MLeaderContent::MText:
      r.content_type = tarsk::MLeaderContentType::MText;
      if (!m.text.empty()) {
        r.default_text = m.text;
        c.has_text_content = true;
        c.mtext_insert = p(m.text_location.value_or(m.content_location));
      }
      break;
    case ent::MLeaderContent::Block:
      r.content_type = tarsk::MLeaderContentType::Block;
      c.has_block_content = true;
      c.block_content_position = p(m.content_location);
      break;
    case ent::MLeaderContent::Tolerance: r.content_type = tarsk::MLeaderContentType::Tolerance; break;
    case ent::MLeaderContent::None: r.content_type = tarsk::MLeaderContentType::None; break;
  }
  for (const ent::MLeaderPath& path : m.leaders) {
    if (path.vertices.size() < 2) continue;
    tarsk::MLeaderLeader leader;
    tarsk::MLeaderLine line;
    for (std::size_t i = 0; i + 1 < path.vertices.size(); ++i) line.vertices.push_back(p(path.vertices[i]));
    leader.lines.push_back(std::move(line));
    leader.last_leader_point = p(path.vertices.back());
    leader.dogleg_vector = {1.0, 0.0, 0.0};
    if (path.dogleg_end) {
      const tarsk::Point3D end = p(*path.dogleg_end);
      const double dx = end.x - leader.last_leader_point.x, dy = end.y - leader.last_leader_point.y;
      const double length = std::hypot(dx, dy);
      if (length > 0.0 && std::isfinite(length)) {
        leader.dogleg_vector = {dx / length, dy / length, 0.0};
        leader.dogleg_length = length;
        leader.has_dogleg = true;
      }
    }
    c.leaders.push_back(std::move(leader));
  }
  return boxed(std::move(r), props);
}

tarsk::DxfEntityBox mpolygon_record(const ent::MPolygonEntity& m) {
  const ent::MPolygonRecord& in = m.record;
  tarsk::MPolygon r;
  r.pattern_name = in.pattern_name;
  r.fill_type = in.fill_type ? tarsk::MPolygonFillType::Pattern : tarsk::MPolygonFillType::Solid;
  r.solid_fill_flag = static_cast<std::int16_t>(in.fill_type ? 0 : 1);
  r.pattern_angle = in.pattern_angle;
  r.pattern_scale = in.pattern_scale;
  r.normal = p3(in.normal);
  r.elevation = in.elevation;
  r.offset = {in.offset.x, in.offset.y, 0.0};
  if (in.fill_color) r.fill_color = static_cast<std::int32_t>(*in.fill_color);
  if (!in.gradient_name.empty()) {
    tarsk::HatchGradientData g;
    g.gradient_name = in.gradient_name;
    r.gradient = std::move(g);
  }
  for (const ent::MPolygonBoundary& b : in.boundaries) {
    tarsk::MPolygonBoundary out;
    for (const kit::Vec3& v : b.vertices) out.vertices.push_back(p3(v));
    out.bulges = b.bulges;
    out.bulges.resize(out.vertices.size(), 0.0);
    out.is_closed = b.is_closed;
    out.is_outer = b.is_outer;
    r.boundaries.push_back(std::move(out));
  }
  return boxed(std::move(r), m.properties());
}

tarsk::DxfEntityBox rtext_record(const ent::RTextEntity& t) {
  const ent::RTextRecord& in = t.record;
  tarsk::RText r;
  r.insertion_point = p3(in.insertion_point);
  r.height = in.height;
  r.rotation = in.rotation;
  r.style = in.style;
  r.expression = in.expression;
  r.type_flags = in.type_flags;
  return boxed(std::move(r), t.properties());
}

tarsk::DxfEntityBox arc_text_record(const ent::ArcAlignedTextEntity& t) {
  const ent::ArcAlignedTextRecord& in = t.record;
  tarsk::ArcAlignedText r;
  r.text = in.text;
  r.font = in.font;
  r.bigfont = in.bigfont;
  r.style = in.style;
  r.center = p3(in.center);
  r.radius = in.radius;
  r.height = in.height;
  r.width_factor = in.width_factor;
  r.char_spacing = in.char_spacing;
  r.offset = in.offset;
  r.right_offset = in.right_offset;
  r.left_offset = in.left_offset;
  r.start_angle = in.start_angle;
  r.end_angle = in.end_angle;
  r.is_reversed = in.is_reversed;
  r.direction = in.direction;
  r.alignment = static_cast<tarsk::ArcTextAlignment>(std::clamp<std::int16_t>(in.alignment, 1, 4));
  r.position = static_cast<tarsk::ArcTextPosition>(std::clamp<std::int16_t>(in.position, 1, 2));
  r.bold = in.bold;
  r.italic = in.italic;
  r.underline = in.underline;
  r.wizard_flag = in.wizard_flag;
  if (!in.arc_handle.empty()) r.arc_handle = in.arc_handle;
  return boxed(std::move(r), t.properties());
}

// Whether a surface has a body to write: a surface without one makes other programs refuse the
// whole file.
bool surface_has_body(const ent::SurfaceKind& s) {
  if (!s.acis_data.empty() || !s.raw_modeler_data.empty()) return true;
  return std::any_of(s.kind_fields.begin(), s.kind_fields.end(),
                     [](const auto& f) { return f.first == 1 || f.first == 3 || f.first == 310; });
}

// Binary modeler data as 310 pairs of 127 bytes each.
std::vector<tarsk::RawPair> hex_chunks(const std::vector<std::uint8_t>& bytes) {
  constexpr std::size_t kChunk = 127;
  std::vector<tarsk::RawPair> out;
  for (std::size_t at = 0; at < bytes.size(); at += kChunk) {
    std::string hex;
    const std::size_t end = std::min(bytes.size(), at + kChunk);
    hex.reserve((end - at) * 2);
    for (std::size_t i = at; i < end; ++i) fmt::format_to(std::back_inserter(hex), "{:02X}", bytes[i]);
    out.push_back({310, std::move(hex)});
  }
  return out;
}

// A surface made in the program, in the pairs a reader expects: the body, the isolines, then the
// operation's subclass with the values of an operation that is not recorded (identity transforms,
// no draft or twist).
std::vector<tarsk::RawPair> surface_pairs(const ent::SurfaceKind& s) {
  std::vector<tarsk::RawPair> out;
  const auto add = [&](std::int32_t code, auto v) {
    if constexpr (std::is_convertible_v<decltype(v), std::string_view>) {
      out.push_back({code, std::string(v)});
    } else {
      out.push_back({code, fmt::format("{}", v)});
    }
  };
  const auto point = [&](std::int32_t code, double x, double y, double z) {
    add(code, x);
    add(code + 10, y);
    add(code + 20, z);
  };
  const auto identity = [&](std::int32_t code) {
    for (int i = 0; i < 16; ++i) add(code, i % 5 == 0 ? 1.0 : 0.0);
  };
  add(100, "AcDbModelerGeometry");
  add(70, s.version);
  if (!s.acis_data.empty()) {
    for (const std::string& line : s.acis_data) add(1, line);
  } else {
    for (tarsk::RawPair& chunk : hex_chunks(s.raw_modeler_data)) out.push_back(std::move(chunk));
  }
  add(100, "AcDbSurface");
  add(71, s.u_isolines);
  add(72, s.v_isolines);
  const auto sweep_values = [&] {
    for (const std::int32_t code : {42, 43, 44, 45}) add(code, 0.0);
    add(48, 1.0);
    add(49, 0.0);
    identity(46);
    identity(47);
    add(290, 0);
    add(70, 0);
    for (const std::int32_t code : {292, 293, 294, 295, 296}) add(code, 0);
    point(11, 1.0, 0.0, 0.0);
  };
  switch (s.tag) {
    case ent::SurfaceTag::Generic: break;
    case ent::SurfaceTag::Plane: add(100, "AcDbPlaneSurface"); break;
    case ent::SurfaceTag::Extruded:
      add(100, "AcDbExtrudedSurface");
      add(90, 0);
      point(10, 0.0, 0.0, 1.0);
      identity(40);
      sweep_values();
      break;
    case ent::SurfaceTag::Revolved:
      add(100, "AcDbRevolvedSurface");
      add(90, 0);
      point(10, 0.0, 0.0, 0.0);
      point(11, 0.0, 0.0, 1.0);
      add(40, 0.0);
      add(41, 0.0);
      identity(42);
      for (const std::int32_t code : {43, 44, 45, 46}) add(code, 0.0);
      add(290, 0);
      add(291, 0);
      break;
    case ent::SurfaceTag::Swept:
      add(100, "AcDbSweptSurface");
      for (int i = 0; i < 4; ++i) add(90, 0);
      identity(40);
      identity(41);
      sweep_values();
      break;
    case ent::SurfaceTag::Lofted:
      add(100, "AcDbLoftedSurface");
      identity(40);
      add(70, 0);
      for (const std::int32_t code : {41, 42, 43, 44}) add(code, 0.0);
      for (const std::int32_t code : {290, 291, 292, 293, 294, 295, 296, 297}) add(code, 0);
      break;
    case ent::SurfaceTag::Nurbs:
      if (s.nurbs) {
        const ent::NurbSurfaceRecord& n = *s.nurbs;
        add(100, "AcDbNurbSurface");
        add(170, n.u_degree);
        add(171, n.v_degree);
        add(172, n.u_count);
        add(173, n.v_count);
        add(292, n.rational ? 1 : 0);
        for (const double k : n.u_knots) add(40, k);
        for (const double k : n.v_knots) add(41, k);
        for (const kit::Vec3& p : n.control_points) point(10, p.x, p.y, p.z);
        for (const double w : n.weights) add(42, w);
      }
      break;
  }
  return out;
}

template <class R>
tarsk::DxfEntityBox surface_record_of(const ent::SurfaceKind& s, const ent::EntityProperties& props) {
  R r;
  r.version = s.version;
  r.u_isolines = s.u_isolines;
  r.v_isolines = s.v_isolines;
  if (!s.kind_fields.empty()) {
    // Read from a file: its own pairs, in the order they came. A body the file kept apart (in
    // its ACDSDATA section) goes back into the record after the modeler version.
    const bool inline_body = std::any_of(s.kind_fields.begin(), s.kind_fields.end(),
                                         [](const auto& f) { return f.first == 1 || f.first == 3 || f.first == 310; });
    bool in_modeler = false, placed = inline_body || s.raw_modeler_data.empty();
    const auto place = [&] {
      for (tarsk::RawPair& chunk : hex_chunks(s.raw_modeler_data)) r.raw_modeler_data.push_back(std::move(chunk));
      placed = true;
    };
    for (const auto& [code, value] : s.kind_fields) {
      // A subclass without a version (the 2013 form) takes the chunks at its end.
      if (code == 100 && in_modeler && !placed) place();
      r.raw_modeler_data.push_back({code, value});
      if (code == 100) in_modeler = value == "AcDbModelerGeometry";
      if (!placed && in_modeler && code == 70) place();
    }
    if (in_modeler && !placed) place();
    return boxed(std::move(r), props);
  }
  r.raw_modeler_data = surface_pairs(s);
  return boxed(std::move(r), props);
}

std::optional<tarsk::DxfEntityBox> surface_record(const ent::SurfaceEntity& e) {
  const ent::SurfaceKind& s = e.surface;
  if (!surface_has_body(s)) return std::nullopt;
  const ent::EntityProperties& props = e.properties();
  switch (s.tag) {
    case ent::SurfaceTag::Plane: return surface_record_of<tarsk::PlaneSurface>(s, props);
    case ent::SurfaceTag::Extruded: return surface_record_of<tarsk::ExtrudedSurface>(s, props);
    case ent::SurfaceTag::Revolved: return surface_record_of<tarsk::RevolvedSurface>(s, props);
    case ent::SurfaceTag::Swept: return surface_record_of<tarsk::SweptSurface>(s, props);
    case ent::SurfaceTag::Lofted: return surface_record_of<tarsk::LoftedSurface>(s, props);
    case ent::SurfaceTag::Nurbs: return surface_record_of<tarsk::NurbSurface>(s, props);
    case ent::SurfaceTag::Generic: break;
  }
  return surface_record_of<tarsk::Surface>(s, props);
}

// Kinds that keep their file record whole: the record as kept, with the header of the entity's
// current properties (an edit of layer or colour must reach the file).
template <class R>
tarsk::DxfEntityBox kept_record(const R& kept, const ent::EntityProperties& props) {
  return boxed(R(kept), props);
}

}  // namespace

std::optional<tarsk::DxfEntityBox> export_entity(const ent::Entity& e) {
  const ent::EntityProperties& props = e.properties();
  if (const auto* l = ent::entity_cast<ent::Line>(e)) return line_record(*l);
  if (const auto* p = ent::entity_cast<ent::Point>(e)) {
    tarsk::Point r;
    r.location = p3(p->position);
    r.thickness = props.thickness;
    return boxed(std::move(r), props);
  }
  if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    tarsk::Circle r;
    r.center = p3(c->center, props.elevation);
    r.radius = c->radius;
    r.thickness = props.thickness;
    return boxed(std::move(r), props);
  }
  if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    tarsk::Arc r;
    r.center = p3(a->center, props.elevation);
    r.radius = a->radius;
    r.start_angle = a->start_angle * kRadToDeg;
    r.end_angle = a->end_angle * kRadToDeg;
    r.thickness = props.thickness;
    return boxed(std::move(r), props);
  }
  if (const auto* pl = ent::entity_cast<ent::Polyline>(e)) return polyline_record(*pl);
  if (const auto* t = ent::entity_cast<ent::Text>(e)) return text_record(*t);
  if (const auto* m = ent::entity_cast<ent::MText>(e)) return mtext_record(*m);
  if (const auto* el = ent::entity_cast<ent::Ellipse>(e)) {
    tarsk::Ellipse r;
    r.center = p3(el->center);
    r.major_axis = p3(el->major_axis);
    r.ratio = el->ratio;
    r.start_param = el->start_param;
    r.end_param = el->end_param;
    return boxed(std::move(r), props);
  }
  if (const auto* s = ent::entity_cast<ent::Spline>(e)) return spline_record(*s);
  if (const auto* in = ent::entity_cast<ent::Insert>(e)) return insert_record(*in);
  if (const auto* h = ent::entity_cast<ent::Hatch>(e)) return hatch_record(*h);
  if (const auto* d = ent::entity_cast<ent::Dimension>(e)) return dimension_record(*d);
  if (const auto* f = ent::entity_cast<ent::Face3D>(e)) {
    tarsk::Face3D r;
    r.corner1 = p3(f->corner1);
    r.corner2 = p3(f->corner2);
    r.corner3 = p3(f->corner3);
    r.corner4 = p3(f->corner4);
    r.edge_flags = f->edge_flags;
    return boxed(std::move(r), props);
  }
  if (const auto* q = ent::entity_cast<ent::Solid>(e)) return quad_record<tarsk::Solid>(q->quad, props);
  if (const auto* q = ent::entity_cast<ent::Trace>(e)) return quad_record<tarsk::Trace>(q->quad, props);
  if (const auto* a = ent::entity_cast<ent::AttDef>(e)) return attdef_record(*a, a->default_value);
  if (const auto* a = ent::entity_cast<ent::Attrib>(e)) return attdef_record(*a, a->value);
  if (const auto* l = ent::entity_cast<ent::Leader>(e)) return leader_record(*l);
  if (const auto* m = ent::entity_cast<ent::MLeader>(e)) return mleader_record(*m);
  if (const auto* m = ent::entity_cast<ent::PolyfaceMesh>(e)) return polyface_record(*m);
  if (const auto* m = ent::entity_cast<ent::PolygonMesh>(e)) return polygon_mesh_record(*m);
  if (const auto* v = ent::entity_cast<ent::ViewportEntity>(e)) return viewport_record(*v);
  if (const auto* w = ent::entity_cast<ent::Wipeout>(e); w != nullptr && w->vertices.size() >= 3) {
    return wipeout_record(*w);
  }
  if (const auto* o = ent::entity_cast<ent::OleFrameEntity>(e)) return ole_record(*o);
  if (const auto* t = ent::entity_cast<ent::Tolerance>(e)) return tolerance_record(*t);
  if (const auto* l = ent::entity_cast<ent::LightEntity>(e)) return light_record(*l);
  if (const auto* t = ent::entity_cast<ent::Table>(e)) return table_record(*t);
  if (const auto* a = ent::entity_cast<ent::AcisEntity>(e)) return acis_record(*a);
  if (const auto* h = ent::entity_cast<ent::HelixEntity>(e)) return kept_record(h->helix, props);
  if (const auto* m = ent::entity_cast<ent::Mesh>(e)) return kept_record(m->mesh, props);
  if (const auto* s = ent::entity_cast<ent::SectionEntity>(e)) return kept_record(s->section, props);
  if (const auto* u = ent::entity_cast<ent::UnderlayEntity>(e)) return kept_record(u->underlay, props);
  if (const auto* m = ent::entity_cast<ent::MPolygonEntity>(e)) return mpolygon_record(*m);
  if (const auto* t = ent::entity_cast<ent::RTextEntity>(e)) return rtext_record(*t);
  if (const auto* t = ent::entity_cast<ent::ArcAlignedTextEntity>(e)) return arc_text_record(*t);
  if (const auto* s = ent::entity_cast<ent::SurfaceEntity>(e)) return surface_record(*s);
  if (const auto* sh = ent::entity_cast<ent::Shape>(e)) {
    tarsk::Shape r;
    r.position = p3(sh->insertion);
    r.size = sh->size;
    r.name = sh->name;
    r.rotation = sh->rotation;
    r.x_scale = sh->width_factor;
    r.oblique_angle = sh->oblique_angle;
    r.thickness = props.thickness;
    return boxed(std::move(r), props);
  }
  return std::nullopt;
}

std::vector<tarsk::DxfEntityBox> export_entity_records(const ent::Entity& e) {
  std::vector<tarsk::DxfEntityBox> out;
  if (auto carriers = tagged_carriers(e)) {
    for (const std::unique_ptr<ent::Entity>& c : *carriers) {
      for (tarsk::DxfEntityBox& r : export_entity_records(*c)) out.push_back(std::move(r));
    }
    return out;
  }
  if (auto record = export_entity(e)) out.push_back(std::move(*record));
  return out;
}

}  // namespace orvo::cad::dxf::dxf_export
