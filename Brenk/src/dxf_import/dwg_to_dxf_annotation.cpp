// Hatches, dimensions, multileaders and tables in DXF form.

#include <brenk/dxf_import/dwg_to_dxf_detail.hpp>
#include <brenk/dxf_import/raw_pairs.hpp>

#include <kit/overloaded.hpp>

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
  p.original_type = std::move(type);
  p.raw_data = pairs.take();
  return tarsk::make_entity(std::move(p));
}

void write_edge(RawPairs& p, const DwgHatchEdge& edge) {
  std::visit(kit::overloaded{
                 [&](const DwgHatchEdge::Line& l) {
                   p.integer(72, 1).point2(10, l.start.x, l.start.y).point2(11, l.end.x, l.end.y);
                 },
                 [&](const DwgHatchEdge::CircularArc& a) {
                   p.integer(72, 2).point2(10, a.center.x, a.center.y).real(40, a.radius);
                   p.real(50, a.start_angle * kDegrees).real(51, a.end_angle * kDegrees).integer(73, a.is_ccw);
                 },
                 [&](const DwgHatchEdge::EllipticArc& a) {
                   p.integer(72, 3).point2(10, a.center.x, a.center.y).point2(11, a.major_axis_end.x, a.major_axis_end.y);
                   // Degrees in DXF, as for circular arcs.
                   p.real(40, a.ratio).real(50, a.start_angle * kDegrees).real(51, a.end_angle * kDegrees);
                   p.integer(73, a.is_ccw);
                 },
                 [&](const DwgHatchEdge::Spline& s) {
                   bool weighted = false;
                   for (const auto& c : s.control_points) weighted = weighted || c.weight_present;
                   p.integer(72, 4).integer(94, s.degree).integer(73, s.rational || weighted ? 1 : 0).integer(74, s.periodic);
                   p.integer(95, static_cast<std::int64_t>(s.knots.size()));
                   p.integer(96, static_cast<std::int64_t>(s.control_points.size()));
                   for (double k : s.knots) p.real(40, k);
                   for (const auto& c : s.control_points) {
                     p.point2(10, c.point.x, c.point.y);
                     if (weighted) p.real(42, c.weight_present ? c.weight : 1.0);
                   }
                   if (!s.fit_points.empty()) {
                     p.integer(97, static_cast<std::int64_t>(s.fit_points.size()));
                     for (const auto& f : s.fit_points) p.point2(11, f.x, f.y);
                     if (s.start_tangent) p.point2(12, s.start_tangent->x, s.start_tangent->y);
                     if (s.end_tangent) p.point2(13, s.end_tangent->x, s.end_tangent->y);
                   }
                 },
             },
             edge.value);
}

}  // namespace

tarsk::DxfEntityBox hatch_to_dxf(const DwgToDxfContext&, const DwgHatch& e, tarsk::EntityCommon common) {
  RawPairs p;
  const bool solid = e.solid_fill != 0;
  p.marker("AcDbHatch").point(10, 0, 0, e.elevation).point(210, e.extrusion);
  p.text(2, solid ? "SOLID" : e.pattern_name);
  p.integer(70, solid ? 1 : 0);
  // A handle list is consumed path by path; a path whose count runs past its end gets the rest.
  std::size_t next_handle = 0;
  bool any_handles = false;
  std::vector<std::vector<std::uint64_t>> path_handles;
  for (const auto& path : e.boundary_paths) {
    std::vector<std::uint64_t> handles;
    for (std::uint32_t i = 0; i < path.boundary_handle_count && next_handle < e.boundary_handles.size(); ++i) {
      handles.push_back(e.boundary_handles[next_handle++]);
    }
    any_handles = any_handles || !handles.empty();
    path_handles.push_back(std::move(handles));
  }
  p.integer(71, e.associative && any_handles ? 1 : 0);
  p.integer(91, static_cast<std::int64_t>(e.boundary_paths.size()));
  for (std::size_t i = 0; i < e.boundary_paths.size(); ++i) {
    const auto& path = e.boundary_paths[i];
    const bool polyline = path.is_polyline != 0 || (path.path_flag & 2) != 0;
    p.integer(92, static_cast<std::int64_t>(path.path_flag | (polyline ? 2U : 0U)));
    if (polyline) {
      const bool bulges = !path.bulges.empty();
      p.integer(72, bulges ? 1 : 0).integer(73, path.closed).integer(93, static_cast<std::int64_t>(path.polyline_points.size()));
      for (std::size_t j = 0; j < path.polyline_points.size(); ++j) {
        p.point2(10, path.polyline_points[j].x, path.polyline_points[j].y);
        if (bulges) p.real(42, j < path.bulges.size() ? path.bulges[j] : 0.0);
      }
    } else {
      p.integer(93, static_cast<std::int64_t>(path.edges.size()));
      for (const auto& edge : path.edges) write_edge(p, edge);
    }
    p.integer(97, static_cast<std::int64_t>(path_handles[i].size()));
    for (std::uint64_t h : path_handles[i]) p.handle(330, h);
  }
  p.integer(75, e.style == 1 || e.style == 2 ? e.style : 0);
  p.integer(76, e.pattern_type == 1 || e.pattern_type == 2 ? e.pattern_type : 0);
  if (!solid) {
    p.real(52, e.pattern_angle * kDegrees).real(41, e.pattern_scale).integer(77, e.pattern_double ? 1 : 0);
    p.integer(78, static_cast<std::int64_t>(e.pattern_lines.size()));
    for (const auto& line : e.pattern_lines) {
      p.real(53, line.angle * kDegrees).point2(43, line.base_point.x, line.base_point.y);
      p.point2(45, line.offset.x, line.offset.y).integer(79, static_cast<std::int64_t>(line.dashes.size()));
      for (double d : line.dashes) p.real(49, d);
    }
  }
  if (e.pattern_type != 0 && e.pixel_size != 0) p.real(47, e.pixel_size);
  p.integer(98, static_cast<std::int64_t>(e.seed_points.size()));
  for (const auto& s : e.seed_points) p.point2(10, s.x, s.y);
  if (e.is_gradient && e.gradient_colors) {
    const auto& colors = *e.gradient_colors;
    p.integer(450, 1).integer(451, 0).integer(452, e.single_color ? 1 : 0);
    const std::size_t n = std::min<std::size_t>(colors.size(), 2);
    p.integer(453, static_cast<std::int64_t>(n)).real(460, e.gradient_angle).real(461, e.gradient_shift);
    p.real(462, e.gradient_tint).text(470, e.gradient_name.empty() ? "LINEAR" : e.gradient_name);
    for (std::size_t i = 0; i < n; ++i) {
      p.real(463, colors[i].shift).integer(63, colors[i].color_index ? colors[i].color_index : 7);
      p.integer(421, colors[i].rgb_value & 0xFFFFFF);
    }
  }
  return kept(std::move(common), "HATCH", std::move(p));
}

tarsk::DxfEntityBox dimension_to_dxf(const DwgToDxfContext& ctx, const DwgDimension& e, tarsk::EntityCommon common) {
  static constexpr tarsk::DimensionType kTypes[] = {
      tarsk::DimensionType::Ordinate,      tarsk::DimensionType::Linear,   tarsk::DimensionType::Aligned,
      tarsk::DimensionType::Angular3Point, tarsk::DimensionType::Angular,  tarsk::DimensionType::Radius,
      tarsk::DimensionType::Diameter,      tarsk::DimensionType::ArcLength, tarsk::DimensionType::Radius};
  const auto type = kTypes[std::min<int>(e.kind, 8)];
  tarsk::Dimension d;
  if (type == tarsk::DimensionType::Radius) {
    d = tarsk::Dimension::radius(p3(e.definition_point), {e.arc_point.x, e.arc_point.y, e.elevation});
  } else if (type == tarsk::DimensionType::Diameter) {
    d = tarsk::Dimension::diameter(p3(e.definition_point), {e.arc_point.x, e.arc_point.y, e.elevation});
  } else {
    d = tarsk::Dimension::linear(p3(e.definition_point), p3(e.ext_line1_point), p3(e.ext_line2_point));
    d.dimension_type = type;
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
