// Hatches, dimensions, multileaders and tables in DXF form.

#include <brenk/dxf_import/dwg_to_dxf_detail.hpp>
#include <brenk/dxf_import/raw_pairs.hpp>

#include <kit/overloaded.hpp>

#include <tarsk/entities/hatch.hpp>

#include <fmt/format.h>

namespace brenk::dxf_import::detail {

namespace {

using namespace brenk::entities;

constexpr double kDegrees = 57.29577951308232;

tarsk::Point3D p3(const Point3& p) { return {p.x, p.y, p.z}; }

std::string name_or(const DwgDocument& doc, std::uint64_t handle, std::string_view fallback) {
  auto name = handle == 0 ? std::nullopt : dwg_name_of_handle(doc, handle);
  return name && !name->empty() ? *name : std::string(fallback);
}

tarsk::DxfEntityBox kept(tarsk::EntityCommon common, std::string type, RawPairs pairs) {
  tarsk::ProxyEntity p;
  p.common = std::move(common);
  append_xdata(pairs, p.common.xdata);
  p.common.xdata = {};
  p.original_type = std::move(type);
  p.raw_data = pairs.take();
  return tarsk::make_entity(std::move(p));
}

tarsk::HatchEdge hatch_edge(const DwgHatchEdge& edge) {
  return std::visit(
      kit::overloaded{
          [](const DwgHatchEdge::Line& l) -> tarsk::HatchEdge {
            return tarsk::hatch_edge::Line{{l.start.x, l.start.y, 0}, {l.end.x, l.end.y, 0}};
          },
          [](const DwgHatchEdge::CircularArc& a) -> tarsk::HatchEdge {
            return tarsk::hatch_edge::Arc{{a.center.x, a.center.y, 0}, a.radius, a.start_angle * kDegrees,
                                          a.end_angle * kDegrees, a.is_ccw != 0};
          },
          [](const DwgHatchEdge::EllipticArc& a) -> tarsk::HatchEdge {
            // Degrees in DXF, as for circular arcs.
            return tarsk::hatch_edge::EllipseArc{{a.center.x, a.center.y, 0},
                                                 {a.major_axis_end.x, a.major_axis_end.y, 0},
                                                 a.ratio,
                                                 a.start_angle * kDegrees,
                                                 a.end_angle * kDegrees,
                                                 a.is_ccw != 0};
          },
          [](const DwgHatchEdge::Spline& sp) -> tarsk::HatchEdge {
            tarsk::hatch_edge::Spline out;
            out.degree = static_cast<std::int16_t>(sp.degree);
            out.rational = sp.rational != 0;
            out.periodic = sp.periodic != 0;
            out.knots = sp.knots;
            for (const auto& c : sp.control_points) {
              out.control_points.push_back({c.point.x, c.point.y, 0});
              if (c.weight_present) out.weights.push_back(c.weight);
            }
            return out;
          },
      },
      edge.value);
}

}  // namespace

tarsk::DxfEntityBox hatch_to_dxf(const DwgToDxfContext&, const DwgHatch& e, tarsk::EntityCommon common) {
  // A handle list is consumed path by path; a path whose count runs past its end gets the rest.
  std::size_t next_handle = 0;
  bool any_handles = false;
  std::vector<tarsk::HatchBoundaryPath> paths;
  for (const auto& path : e.boundary_paths) {
    tarsk::HatchBoundaryPath out;
    const bool polyline = path.is_polyline != 0 || (path.path_flag & 2) != 0;
    out.path_type = static_cast<std::int32_t>(path.path_flag | (polyline ? 2U : 0U));
    out.is_closed = path.closed != 0;
    if (polyline) {
      for (std::size_t j = 0; j < path.polyline_points.size(); ++j) {
        out.polyline_vertices.emplace_back(tarsk::Point3D{path.polyline_points[j].x, path.polyline_points[j].y, 0},
                                           j < path.bulges.size() ? path.bulges[j] : 0.0);
      }
    } else {
      for (const auto& edge : path.edges) out.edges.push_back(hatch_edge(edge));
    }
    for (std::uint32_t i = 0; i < path.boundary_handle_count && next_handle < e.boundary_handles.size(); ++i) {
      out.source_object_handles.push_back(fmt::format("{:X}", e.boundary_handles[next_handle++]));
    }
    any_handles = any_handles || !out.source_object_handles.empty();
    paths.push_back(std::move(out));
  }
  tarsk::Hatch h;
  if (e.solid_fill) {
    h = tarsk::Hatch::solid(paths.empty() ? tarsk::HatchBoundaryPath{} : paths.front());
  } else {
    h.pattern_name = e.pattern_name;
    h.pattern_type = tarsk::HatchPatternType::Predefined;
    h.boundary_paths.push_back(paths.empty() ? tarsk::HatchBoundaryPath{} : paths.front());
  }
  for (std::size_t i = 1; i < paths.size(); ++i) h.boundary_paths.push_back(std::move(paths[i]));
  if (paths.empty()) h.boundary_paths.clear();
  h.common = std::move(common);
  h.pattern_angle = e.pattern_angle * kDegrees;
  h.pattern_scale = e.pattern_scale;
  h.pattern_double = e.pattern_double != 0;
  h.style = e.style == 1 ? tarsk::HatchStyle::Outer : e.style == 2 ? tarsk::HatchStyle::Ignore : tarsk::HatchStyle::Normal;
  h.pattern_type = e.pattern_type == 1   ? tarsk::HatchPatternType::Predefined
                   : e.pattern_type == 2 ? tarsk::HatchPatternType::Custom
                                         : tarsk::HatchPatternType::UserDefined;
  h.elevation = e.elevation;
  h.extrusion = p3(e.extrusion);
  for (const auto& s : e.seed_points) h.seed_points.push_back({s.x, s.y, 0});
  h.associative = e.associative != 0 && any_handles;
  if (e.pattern_type != 0 && e.pixel_size != 0) h.pixel_size = e.pixel_size;
  if (e.is_gradient && e.gradient_colors) {
    tarsk::HatchGradientData g;
    if (!e.gradient_name.empty()) g.gradient_name = e.gradient_name;
    g.gradient_angle = e.gradient_angle;
    g.one_color = e.single_color != 0;
    g.tint = e.gradient_tint;
    g.centered = e.gradient_shift;
    const auto& colors = *e.gradient_colors;
    if (!colors.empty()) {
      g.color1_aci = static_cast<std::int16_t>(colors[0].color_index);
      g.color1_true = static_cast<std::int32_t>(colors[0].rgb_value & 0xFFFFFF);
    }
    if (colors.size() > 1) {
      g.color2_aci = static_cast<std::int16_t>(colors[1].color_index);
      g.color2_true = static_cast<std::int32_t>(colors[1].rgb_value & 0xFFFFFF);
    }
    h.gradient = g;
  }
  for (const auto& line : e.pattern_lines) {
    h.pattern_definitions.push_back(tarsk::HatchPatternLine{line.angle * kDegrees, line.base_point.x, line.base_point.y,
                                                            line.offset.x, line.offset.y, line.dashes});
  }
  return tarsk::make_entity(std::move(h));
}

tarsk::DxfEntityBox dimension_to_dxf(const DwgToDxfContext& ctx, const DwgDimension& e, tarsk::EntityCommon common) {
  static constexpr tarsk::DimensionType kTypes[] = {
      tarsk::DimensionType::Ordinate,      tarsk::DimensionType::Linear,   tarsk::DimensionType::Aligned,
      tarsk::DimensionType::Angular3Point, tarsk::DimensionType::Angular,  tarsk::DimensionType::Radius,
      tarsk::DimensionType::Diameter,      tarsk::DimensionType::ArcLength, tarsk::DimensionType::Radius};
  const auto type = kTypes[std::min<int>(e.kind, 8)];
  tarsk::Dimension d;
  // The points go where a DXF reader puts the same group codes (15 the chord point or vertex,
  // 16 the arc location), so both roads give one dimension.
  if (type == tarsk::DimensionType::Radius) {
    d = tarsk::Dimension::radius(p3(e.definition_point), p3(e.chord_point));
  } else if (type == tarsk::DimensionType::Diameter) {
    d = tarsk::Dimension::diameter(p3(e.definition_point), p3(e.chord_point));
  } else {
    d = tarsk::Dimension::linear(p3(e.definition_point), p3(e.ext_line1_point), p3(e.ext_line2_point));
    d.dimension_type = type;
    if (type == tarsk::DimensionType::Angular3Point) d.chord_point = p3(e.chord_point);
    if (type == tarsk::DimensionType::Angular) {
      d.chord_point = p3(e.chord_point);
      d.arc_center = {e.arc_point.x, e.arc_point.y, e.elevation};
    }
    if (type == tarsk::DimensionType::ArcLength) {
      d.chord_point = p3(e.arc_center);
      d.arc_center = p3(e.leader_point_1);
    }
  }
  d.common = std::move(common);
  d.text_midpoint = {e.text_midpoint.x, e.text_midpoint.y, e.elevation};
  d.text = e.text;
  d.text_rotation = e.text_rotation * kDegrees;
  d.rotation = e.dim_rotation * kDegrees;
  d.horizontal_direction = e.horizontal_direction * kDegrees;
  d.leader_length = e.leader_length;
  d.actual_measurement = e.actual_measurement;
  d.attachment_point = static_cast<std::int16_t>(e.attachment_point);
  d.style_name = name_or(ctx.document, e.dimstyle_handle, "STANDARD");
  if (const auto it = ctx.block_names.find(e.block_handle); it != ctx.block_names.end()) d.block_name = it->second;
  d.flags.block_exclusive = (e.flags & 2) != 0;
  d.flags.ordinate_y_type = e.kind == 0 && (e.flags2 & 1) != 0;
  d.flags.user_text_position = (e.flags & 1) == 0;
  if (type == tarsk::DimensionType::ArcLength) {
    // The DXF library writes arc-length dimensions from their group codes.
    RawPairs p;
    p.marker("AcDbDimension").text(2, d.block_name).point(10, e.definition_point);
    p.point(11, d.text_midpoint.x, d.text_midpoint.y, d.text_midpoint.z);
    p.integer(70, 8 | (d.flags.block_exclusive ? 32 : 0) | (d.flags.user_text_position ? 128 : 0));
    p.integer(71, d.attachment_point).integer(72, 1).real(41, 1.0).real(42, e.actual_measurement);
    p.text(1, e.text).text(3, d.style_name);
    p.marker("AcDbArcDimension").point(13, e.ext_line1_point).point(14, e.ext_line2_point).point(15, e.arc_center);
    p.point(16, e.leader_point_1).point(17, e.leader_point_2);
    p.integer(70, e.is_partial).real(40, e.arc_start_param).real(41, e.arc_end_param).integer(71, e.has_leader);
    d.raw_pairs = p.take();
    d.raw_pairs.insert(d.raw_pairs.begin(), tarsk::RawPair{100, "AcDbEntity"});
  }
  return tarsk::make_entity(std::move(d));
}

tarsk::DxfEntityBox mleader_to_dxf(const DwgToDxfContext&, const DwgMLeader& e, tarsk::EntityCommon common) {
  const auto& c = e.context;
  const bool text = c.has_text_content != 0;
  RawPairs p;
  p.marker("AcDbMLeader").integer(270, 2).text(300, "CONTEXT_DATA{");
  p.real(40, c.overall_scale).point(10, c.content_base_point).real(41, c.text_height);
  p.real(140, e.arrow_head_size).real(145, c.landing_gap).integer(174, 1).integer(175, 1);
  p.integer(176, 0).integer(177, 0).integer(290, text ? 1 : 0);
  if (text) {
    p.text(304, c.label_text).point(11, c.text_normal).point(12, c.text_location).point(13, c.base_direction);
    p.real(42, c.text_rotation).real(43, c.boundary_width).real(44, c.boundary_height).real(45, 1.0);
    p.integer(170, 1).integer(90, -1073741824).integer(171, 1).integer(172, 1).integer(91, -1073741824);
    p.real(141, 1.5).integer(92, 0).integer(291, 0).integer(292, 0).integer(173, 0).integer(293, 0);
    p.real(142, 0).real(143, 0).integer(294, 0).integer(295, 0);
  }
  p.integer(296, 0).point(110, c.content_base_point).point(111, 1, 0, 0).point(112, 0, 1, 0).integer(297, 0);
  bool any = false;
  auto leader = [&](const Point3& from, const Point3& to) {
    p.text(302, "LEADER{").integer(290, 1).integer(291, 1).point(10, to).point(11, 1, 0, 0).integer(90, 0);
    p.real(40, c.landing_gap).text(304, "LEADER_LINE{").point(10, from).integer(91, 0).text(305, "}");
    p.integer(271, 0).text(303, "}");
  };
  for (const auto& root : c.roots) {
    for (const auto& line : root.lines) {
      if (line.points.size() < 2) continue;
      leader(line.points.front(), line.points.back());
      any = true;
    }
  }
  if (!any) leader(c.content_base_point, c.content_base_point);
  p.integer(272, 9).integer(273, 9).text(301, "}");
  p.integer(90, 0).integer(170, 1).integer(91, -1056964608).integer(171, -1).integer(290, 1).integer(291, 1);
  p.real(41, c.landing_gap).real(42, e.arrow_head_size).integer(172, text ? 2 : c.has_block_content ? 1 : 2);
  p.integer(173, 1).integer(95, 1).integer(174, 1).integer(175, 0).integer(92, -1056964608).integer(292, 0);
  p.integer(93, -1056964608).point(10, 1, 1, 1).real(43, 0).integer(176, 0).integer(293, 0).integer(294, 0);
  p.integer(178, 0).integer(179, 1).real(45, c.overall_scale).integer(271, 0).integer(272, 9).integer(273, 9);
  return kept(std::move(common), "MULTILEADER", std::move(p));
}

tarsk::DxfEntityBox table_to_dxf(const DwgToDxfContext& ctx, const DwgTable& e, tarsk::EntityCommon common) {
  const std::size_t columns = std::max<std::size_t>(e.column_widths.size(), 1);
  const std::size_t rows = e.row_heights.size();
  // Cell texts in grid order: the R13-R2007 cells, or the first content of each R2010 cell.
  std::vector<std::string> texts(rows * columns);
  if (e.content) {
    for (std::size_t r = 0; r < std::min(rows, e.content->rows.size()); ++r) {
      const auto& cells = e.content->rows[r].cells;
      for (std::size_t col = 0; col < std::min(columns, cells.size()); ++col) {
        if (!cells[col].contents.empty()) texts[r * columns + col] = cells[col].contents.front().value.text;
      }
    }
  } else {
    for (std::size_t i = 0; i < std::min(texts.size(), e.cells.size()); ++i) texts[i] = e.cells[i].text;
  }
  RawPairs p;
  std::string block;
  if (const auto it = ctx.block_names.find(e.block_header_handle); it != ctx.block_names.end()) block = it->second;
  p.marker("AcDbBlockReference").text(2, block).point(10, e.insertion_point);
  p.marker("AcDbTable").point(11, e.horizontal_direction).integer(90, 22);
  p.integer(91, static_cast<std::int64_t>(rows)).integer(92, static_cast<std::int64_t>(e.column_widths.size()));
  p.integer(93, 0).integer(94, 0).integer(95, 0).integer(96, 0);
  for (double h : e.row_heights) p.real(141, h);
  for (double w : e.column_widths) p.real(142, w);
  if (!e.column_widths.empty()) {
    for (const auto& t : texts) {
      p.integer(171, 1).integer(172, 0).integer(173, 0).integer(174, 0).integer(175, 1).integer(176, 1);
      p.integer(177, 0).integer(178, 0).real(145, 0).text(1, t);
    }
  }
  return kept(std::move(common), "ACAD_TABLE", std::move(p));
}

}  // namespace brenk::dxf_import::detail
