// ELLIPSE, SHAPE, TOLERANCE and HATCH from their modelled records, and their R12 forms (an
// ellipse as the polyline through it, hatch boundaries as outlines). The records come with the
// reader's curve and hatch parsers; a build without them writes these kinds from their pairs
// (legacy_forms.cpp and the record-kept-whole writer).
#include <tarsk/writer/curve_sampling.hpp>
#include <tarsk/writer/entity_parts.hpp>

#if __has_include(<tarsk/entities/curves.hpp>) && __has_include(<tarsk/entities/hatch.hpp>)
#define TARSK_WRITER_HAS_MODELLED_CURVES 1
#include <tarsk/entities/curves.hpp>
#include <tarsk/entities/hatch.hpp>
#endif

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarsk::writer::detail {

#ifdef TARSK_WRITER_HAS_MODELLED_CURVES

namespace {

std::int64_t flag(bool b) { return b ? 1 : 0; }

void write_ellipse(WriteContext& ctx, const Ellipse& r) {
  const double ratio = std::isnan(r.ratio) ? 0.0 : std::clamp(r.ratio, 0.0, 1.0);
  if (!ctx.modern()) {   // R12 has no ellipse: the polyline through it
    ++ctx.report.converted["ELLIPSE"];
    const std::vector<Point3D> points = ellipse_points(r.center, r.major_axis, ratio, r.start_param, r.end_param);
    write_outline(ctx, r.common, true, points, false);
    write_xdata(ctx, r.common);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "ELLIPSE", r.common, ctx.owner);
  subclass(ctx, "AcDbEllipse");
  out.point(10, r.center);
  out.point(11, r.major_axis);
  out.point(210, r.extrusion);
  out.real(40, ratio);
  out.real(41, r.start_param);
  out.real(42, r.end_param);
  write_xdata(ctx, r.common);
}

void write_shape(WriteContext& ctx, const Shape& r) {
  PairOutput& out = ctx.out;
  write_head(ctx, "SHAPE", r.common, ctx.owner);
  subclass(ctx, "AcDbShape");
  const double thickness = r.thickness != 0.0 ? r.thickness : r.common.thickness;
  if (thickness != 0.0) out.real(39, thickness);
  out.point(10, r.position);
  out.real(40, r.size);
  out.string(2, r.name);
  if (r.rotation != 0.0) out.real(50, r.rotation);
  if (r.x_scale != 1.0) out.real(41, r.x_scale);
  if (r.oblique_angle != 0.0) out.real(51, r.oblique_angle);
  if (ctx.modern() && !default_extrusion(r.common.extrusion)) out.point(210, r.common.extrusion);
  write_xdata(ctx, r.common);
}

void write_tolerance(WriteContext& ctx, const Tolerance& r) {
  if (!ctx.modern()) {
    write_tolerance_for_r12(ctx, r.common, r.dim_style, r.tolerance_string, r.insertion_point, r.direction);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "TOLERANCE", r.common, ctx.owner);
  subclass(ctx, "AcDbFcf");
  out.string(3, r.dim_style);
  out.point(10, r.insertion_point);
  if (!default_extrusion(r.extrusion)) out.point(210, r.extrusion);
  out.point(11, r.direction);
  out.string(1, r.tolerance_string);
  write_xdata(ctx, r.common);
}

// Points along an edge path's edges, in order.
std::vector<Point3D> edge_path_points(const HatchBoundaryPath& path) {
  std::vector<Point3D> points;
  auto append = [&](const std::vector<Point3D>& more) { points.insert(points.end(), more.begin(), more.end()); };
  for (const HatchEdge& edge : path.edges) {
    if (const auto* line = std::get_if<hatch_edge::Line>(&edge)) {
      append({line->start, line->end});
    } else if (const auto* arc = std::get_if<hatch_edge::Arc>(&edge)) {
      // Clockwise arcs are stored with mirrored angles.
      append(arc->is_ccw ? arc_points(arc->center, arc->radius, arc->start_angle, arc->end_angle, false)
                         : arc_points(arc->center, arc->radius, -arc->start_angle, -arc->end_angle, true));
    } else if (const auto* ell = std::get_if<hatch_edge::EllipseArc>(&edge)) {
      const double a0 = ell->start_angle * std::numbers::pi / 180.0;
      const double a1 = ell->end_angle * std::numbers::pi / 180.0;
      if (ell->is_ccw) {
        append(ellipse_points(ell->center, ell->major_axis, ell->ratio, a0, a1));
      } else {
        std::vector<Point3D> back = ellipse_points(ell->center, ell->major_axis, ell->ratio, -a1, -a0);
        std::reverse(back.begin(), back.end());
        append(back);
      }
    } else if (const auto* spline = std::get_if<hatch_edge::Spline>(&edge)) {
      append(spline_points(spline->degree, spline->knots, spline->control_points, {}));
    }
  }
  return points;
}

// R12 has no hatch: each boundary path as a closed outline at the hatch's height (polyline
// paths keep their bulges), a solid fill as its SOLID triangles; the first record keeps the
// hatch's handle and extended data.
void write_hatch_outlines(WriteContext& ctx, const Hatch& r) {
  bool first = true;
  for (const HatchBoundaryPath& path : r.boundary_paths) {
    Polyline outline;
    outline.common = r.common;
    if (!first) {
      outline.common.handle = 0;
      outline.common.xdata = {};
    }
    outline.elevation = r.elevation;
    outline.closed = true;
    if (!path.polyline_vertices.empty()) {
      for (const auto& [p, bulge] : path.polyline_vertices) {
        Vertex v;
        v.location = {p.x, p.y, r.elevation};
        v.bulge = std::isfinite(bulge) ? bulge : 0.0;
        outline.vertices.push_back(std::move(v));
      }
    } else {
      for (const Point3D& p : edge_path_points(path)) {
        Vertex v;
        v.location = {p.x, p.y, r.elevation};
        outline.vertices.push_back(std::move(v));
      }
    }
    if (outline.vertices.size() < 2) continue;
    if (r.solid_fill) {
      std::vector<std::pair<Point3D, double>> ring;
      for (const Vertex& v : outline.vertices) ring.emplace_back(v.location, v.bulge);
      if (write_filled_ring(ctx, outline.common, true, bulged_ring_points(ring), r.elevation)) {
        first = false;
        continue;
      }
    }
    write_record(ctx, outline);
    write_xdata(ctx, outline.common);
    ++ctx.report.produced["POLYLINE"];
    first = false;
  }
  if (first) {
    ++ctx.report.dropped["HATCH"];
  } else {
    ++ctx.report.converted["HATCH"];
  }
}

void write_boundary_path(WriteContext& ctx, const HatchBoundaryPath& path) {
  PairOutput& out = ctx.out;
  if (!path.polyline_vertices.empty()) {
    const bool bulges = std::any_of(path.polyline_vertices.begin(), path.polyline_vertices.end(),
                                    [](const auto& v) { return v.second != 0.0; });
    out.integer(92, path.path_type | 2);
    out.integer(72, flag(bulges));
    out.integer(73, flag(path.is_closed));
    out.integer(93, static_cast<std::int64_t>(path.polyline_vertices.size()));
    for (const auto& [p, bulge] : path.polyline_vertices) {
      out.point2(10, p.x, p.y);
      if (bulges) out.real(42, bulge);
    }
  } else {
    out.integer(92, path.path_type & ~std::int32_t{2});
    out.integer(93, static_cast<std::int64_t>(path.edges.size()));
    for (const HatchEdge& edge : path.edges) {
      if (const auto* line = std::get_if<hatch_edge::Line>(&edge)) {
        out.integer(72, 1);
        out.point2(10, line->start.x, line->start.y);
        out.point2(11, line->end.x, line->end.y);
      } else if (const auto* arc = std::get_if<hatch_edge::Arc>(&edge)) {
        out.integer(72, 2);
        out.point2(10, arc->center.x, arc->center.y);
        out.real(40, arc->radius);
        out.real(50, arc->start_angle);
        out.real(51, arc->end_angle);
        out.integer(73, flag(arc->is_ccw));
      } else if (const auto* ell = std::get_if<hatch_edge::EllipseArc>(&edge)) {
        out.integer(72, 3);
        out.point2(10, ell->center.x, ell->center.y);
        out.point2(11, ell->major_axis.x, ell->major_axis.y);
        out.real(40, ell->ratio);
        out.real(50, ell->start_angle);
        out.real(51, ell->end_angle);
        out.integer(73, flag(ell->is_ccw));
      } else if (const auto* spline = std::get_if<hatch_edge::Spline>(&edge)) {
        out.integer(72, 4);
        out.integer(94, spline->degree);
        out.integer(73, flag(spline->rational));
        out.integer(74, flag(spline->periodic));
        out.integer(95, static_cast<std::int64_t>(spline->knots.size()));
        out.integer(96, static_cast<std::int64_t>(spline->control_points.size()));
        for (double k : spline->knots) out.real(40, k);
        for (const Point3D& p : spline->control_points) out.point2(10, p.x, p.y);
        if (spline->rational) {
          for (double w : spline->weights) out.real(42, w);
        }
        if (ctx.version >= DxfVersion::R2010) out.integer(97, 0);
      }
    }
  }
  // The boundary objects exist only when the drawing's own objects and entities go back whole.
  const std::size_t sources = ctx.keep_objects ? path.source_object_handles.size() : 0;
  out.integer(97, static_cast<std::int64_t>(sources));
  for (std::size_t i = 0; i < sources; ++i) out.string(330, path.source_object_handles[i]);
}

void write_hatch(WriteContext& ctx, const Hatch& r) {
  if (!ctx.modern()) {
    write_hatch_outlines(ctx, r);
    return;
  }
  PairOutput& out = ctx.out;
  write_head(ctx, "HATCH", r.common, ctx.owner);
  subclass(ctx, "AcDbHatch");
  out.point(10, {0.0, 0.0, r.elevation});
  out.point(210, r.extrusion);
  out.string(2, r.pattern_name);
  out.integer(70, flag(r.solid_fill));
  out.integer(71, flag(r.associative && ctx.keep_objects));
  out.integer(91, static_cast<std::int64_t>(r.boundary_paths.size()));
  for (const HatchBoundaryPath& path : r.boundary_paths) write_boundary_path(ctx, path);
  out.integer(75, static_cast<std::int64_t>(r.style));
  out.integer(76, static_cast<std::int64_t>(r.pattern_type));
  if (!r.solid_fill) {
    out.real(52, r.pattern_angle);
    out.real(41, r.pattern_scale);
    out.integer(77, flag(r.pattern_double));
    out.integer(78, static_cast<std::int64_t>(r.pattern_definitions.size()));
    for (const HatchPatternLine& line : r.pattern_definitions) {
      out.real(53, line.angle);
      out.real(43, line.base_x);
      out.real(44, line.base_y);
      out.real(45, line.offset_x);
      out.real(46, line.offset_y);
      out.integer(79, static_cast<std::int64_t>(line.dash_pattern.size()));
      for (double d : line.dash_pattern) out.real(49, d);
    }
  }
  if (r.pixel_size) out.real(47, *r.pixel_size);
  out.integer(98, static_cast<std::int64_t>(r.seed_points.size()));
  for (const Point3D& p : r.seed_points) out.point2(10, p.x, p.y);
  if (ctx.version >= DxfVersion::R2004 && r.gradient) {
    const HatchGradientData& g = *r.gradient;
    out.integer(450, 1);
    out.integer(451, 0);
    out.real(460, g.gradient_angle);
    out.real(461, g.centered);
    out.integer(452, flag(g.one_color));
    out.real(462, g.tint);
    out.integer(453, 2);
    out.real(463, 0.0);
    out.integer(63, g.color1_aci);
    out.integer(421, g.color1_true);
    out.real(463, 1.0);
    out.integer(63, g.color2_aci);
    out.integer(421, g.color2_true);
    out.string(470, g.gradient_name);
  }
  write_xdata(ctx, r.common);
}

}  // namespace

bool write_modelled_curve(WriteContext& ctx, const DxfEntity& e) {
  if (const auto* r = entity_cast<Ellipse>(e)) {
    write_ellipse(ctx, *r);
  } else if (const auto* s = entity_cast<Shape>(e)) {
    write_shape(ctx, *s);
  } else if (const auto* t = entity_cast<Tolerance>(e)) {
    write_tolerance(ctx, *t);
  } else if (const auto* h = entity_cast<Hatch>(e)) {
    write_hatch(ctx, *h);
  } else {
    return false;
  }
  return true;
}

#else

bool write_modelled_curve(WriteContext&, const DxfEntity&) { return false; }

#endif

}  // namespace tarsk::writer::detail
