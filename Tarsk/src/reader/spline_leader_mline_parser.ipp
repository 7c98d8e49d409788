// Template bodies: the SPLINE, LEADER and MLINE parsers. Included only through
// entities_section.ipp by the instance files under reader/instances/.
#pragma once

#include <tarsk/reader/entity_parsers.ipp>

#include <algorithm>

namespace tarsk::detail {

// Points given as repeated code groups: the x code starts the next point (appending the one
// begun before); y and z set the point begun last.
struct PointRun {
  std::vector<Point3D>& list;
  Point3D current;
  bool begun = false;

  void x(double v) {
    if (begun) list.push_back(current);
    current = Point3D{v, 0.0, 0.0};
    begun = true;
  }
  void finish() {
    if (begun) list.push_back(current);
    begun = false;
  }
};

// One coordinate of an optional point, created at (0, 0, 0) by its first code.
inline DxfResult<void> optional_coord(std::optional<Point3D>& point, const DxfPair& p) {
  KIT_TRY_ASSIGN(double v, p.as_f64());
  if (!point) point = Point3D{};
  const int axis = (p.code / 10) % 10;
  (axis == 1 ? point->x : axis == 2 ? point->y : point->z) = v;
  return {};
}

// A 340 handle taken before the common codes would keep it as a soft pointer.
template <PairSource R>
auto own_340_then_common(Handle& handle) {
  return [&handle](R& reader, EntityCommon& c) -> DxfResult<bool> {
    KIT_TRY_ASSIGN(const DxfPair* next, reader.peek_pair());
    if (next != nullptr && next->code == 340) {
      KIT_TRY_ASSIGN(std::optional<DxfPair> taken, reader.next_pair());
      handle = parse_handle_hex(taken->value_str()).value_or(0);
      return true;
    }
    return read_common_entity_code(reader, c);
  };
}

}  // namespace tarsk::detail

namespace tarsk {

template <PairSource R>
DxfResult<Spline> parse_spline(R& r) {
  EntityCommon common;
  std::int16_t degree = 3;
  std::vector<Point3D> controls;
  std::vector<Point3D> fits;
  detail::PointRun control_run{controls, {}, false};
  detail::PointRun fit_run{fits, {}, false};
  Spline read;   // the values read beside the control points
  auto loop = detail::entity_loop(r, common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: {
        KIT_TRY_ASSIGN(double v, p.as_f64());
        control_run.x(v);
        return {};
      }
      case 20: case 30: return detail::coord_into(control_run.current, p);
      case 11: {
        KIT_TRY_ASSIGN(double v, p.as_f64());
        fit_run.x(v);
        return {};
      }
      case 21: case 31: return detail::coord_into(fit_run.current, p);
      case 12: case 13: {
        // The x code makes the tangent anew: y and z read before it are dropped.
        KIT_TRY_ASSIGN(double v, p.as_f64());
        (p.code == 12 ? read.start_tangent : read.end_tangent) = Point3D{v, 0.0, 0.0};
        return {};
      }
      case 22: case 32: return detail::optional_coord(read.start_tangent, p);
      case 23: case 33: return detail::optional_coord(read.end_tangent, p);
      case 40: {
        KIT_TRY_ASSIGN(double v, p.as_f64());
        read.knots.push_back(v);
        return {};
      }
      case 41: {
        KIT_TRY_ASSIGN(double v, p.as_f64());
        read.weights.push_back(v);
        return {};
      }
      case 42: return detail::f64_into(read.knot_tolerance, p);
      case 43: return detail::f64_into(read.control_tolerance, p);
      case 44: return detail::f64_into(read.fit_tolerance, p);
      case 70: return detail::i16_into(read.flags.value, p);
      case 71: return detail::i16_into(degree, p);
      default: return {};
    }
  });
  if (!loop) return kit::Err(std::move(loop).error());
  control_run.finish();
  fit_run.finish();
  Spline s = Spline::from_control_points(degree, std::move(controls));
  s.common = std::move(common);
  s.flags = read.flags;
  s.knots = std::move(read.knots);   // only what the file gave: no computed knots
  s.weights = std::move(read.weights);
  s.fit_points = std::move(fits);
  s.knot_tolerance = read.knot_tolerance;
  s.control_tolerance = read.control_tolerance;
  s.fit_tolerance = read.fit_tolerance;
  s.start_tangent = read.start_tangent;
  s.end_tangent = read.end_tangent;
  s.normal = s.common.extrusion;
  return s;
}

template <PairSource R>
DxfResult<Leader> parse_leader(R& r) {
  Leader l;
  detail::PointRun vertex_run{l.vertices, {}, false};
  auto loop = detail::entity_loop(r, l.common, detail::own_340_then_common<R>(l.annotation_handle),
                                  [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 3: l.dim_style = std::string(p.value_str()); return {};
      case 10: {
        KIT_TRY_ASSIGN(double v, p.as_f64());
        vertex_run.x(v);
        return {};
      }
      case 20: case 30: return detail::coord_into(vertex_run.current, p);
      case 40: return detail::f64_into(l.text_height, p);
      case 41: return detail::f64_into(l.text_width, p);
      case 71: return detail::flag_into(l.arrowhead, p);
      case 72: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        l.path_type = v == 1 ? LeaderPathType::Spline : LeaderPathType::Straight;
        return {};
      }
      case 73: return detail::i16_into(l.annotation_type, p);
      case 74: return detail::flag_into(l.hookline_direction, p);
      case 75: return detail::flag_into(l.has_hookline, p);
      case 211: case 221: case 231: return detail::optional_coord(l.horizontal_direction, p);
      case 212: case 222: case 232: return detail::optional_coord(l.hookline_offset, p);
      case 213: case 223: case 233: return detail::optional_coord(l.annotation_offset, p);
      default: return {};
    }
  });
  if (!loop) return kit::Err(std::move(loop).error());
  vertex_run.finish();
  l.normal = l.common.extrusion;
  return l;
}

template <PairSource R>
DxfResult<MLine> parse_mline(R& r) {
  MLine m;
  MLineVertex vertex;
  bool vertex_started = false;
  auto params = [](std::vector<std::vector<double>>& lists, double v) {
    if (lists.empty()) lists.emplace_back();
    lists.back().push_back(v);
  };
  auto loop = detail::entity_loop(r, m.common, detail::own_340_then_common<R>(m.style_handle),
                                  [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 2: m.style_name = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return detail::coord_into(m.start_point, p);
      case 11: {
        KIT_TRY_ASSIGN(double x, p.as_f64());
        if (vertex_started) m.vertices.push_back(std::move(vertex));
        vertex = MLineVertex{};
        vertex.location.x = x;
        vertex_started = true;
        return {};
      }
      case 21: case 31: return detail::coord_into(vertex.location, p);
      case 12: case 22: case 32: return detail::coord_into(vertex.direction, p);
      case 13: case 23: case 33: return detail::coord_into(vertex.miter_direction, p);
      case 40: return detail::f64_into(m.scale, p);
      case 41: case 42: {
        KIT_TRY_ASSIGN(double v, p.as_f64());
        params(p.code == 41 ? vertex.element_parameters : vertex.area_fill_parameters, v);
        return {};
      }
      case 70: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        m.justification = v == 0 ? MLineJustification::Top : v == 2 ? MLineJustification::Bottom
                                                                    : MLineJustification::Zero;
        return {};
      }
      case 71: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        m.flags = MLineFlags{(v & 1) != 0, (v & 2) != 0, (v & 4) != 0, (v & 8) != 0};
        return {};
      }
      case 73: return detail::i16_into(m.num_style_elements, p);
      case 74: case 75: {
        KIT_TRY_ASSIGN(std::int16_t count, p.as_i16());
        auto& lists = p.code == 74 ? vertex.element_parameters : vertex.area_fill_parameters;
        lists.emplace_back().reserve(static_cast<std::size_t>(std::clamp<std::int16_t>(count, 0, 64)));
        return {};
      }
      default: return {};
    }
  });
  if (!loop) return kit::Err(std::move(loop).error());
  if (vertex_started) m.vertices.push_back(std::move(vertex));
  m.normal = m.common.extrusion;
  return m;
}

}  // namespace tarsk
