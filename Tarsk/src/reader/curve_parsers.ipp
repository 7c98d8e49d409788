// Template bodies: the ELLIPSE, SHAPE and TOLERANCE parsers. Included only through
// entities_section.ipp by the instance files under reader/instances/.
#pragma once

#include <tarsk/reader/entity_parsers.ipp>


namespace tarsk {

template <PairSource R>
DxfResult<Ellipse> parse_ellipse(R& r) {
  Ellipse e;
  KIT_TRY(detail::entity_loop(r, e.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 10: case 20: case 30: return detail::coord_into(e.center, p);
      case 11: case 21: case 31: return detail::coord_into(e.major_axis, p);
      case 40: return detail::f64_into(e.ratio, p);
      case 41: return detail::f64_into(e.start_param, p);
      case 42: return detail::f64_into(e.end_param, p);
      default: return {};
    }
  }));
  // The clamp keeps a NaN ratio as it is (neither comparison holds).
  if (e.ratio < 0.0) e.ratio = 0.0;
  if (e.ratio > 1.0) e.ratio = 1.0;
  e.extrusion = e.common.extrusion;
  return e;
}

template <PairSource R>
DxfResult<Shape> parse_shape(R& r) {
  Shape s;
  KIT_TRY(detail::entity_loop(r, s.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 2: s.name = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return detail::coord_into(s.position, p);
      case 40: return detail::f64_into(s.size, p);
      case 41: return detail::f64_into(s.x_scale, p);
      case 50: return detail::f64_into(s.rotation, p);
      case 51: return detail::f64_into(s.oblique_angle, p);
      default: return {};
    }
  }));
  s.thickness = s.common.thickness;
  return s;
}

template <PairSource R>
DxfResult<Tolerance> parse_tolerance(R& r) {
  Tolerance t;
  KIT_TRY(detail::entity_loop(r, t.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 1: t.tolerance_string = std::string(p.value_str()); return {};
      case 3: t.dim_style = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return detail::coord_into(t.insertion_point, p);
      case 11: case 21: case 31: return detail::coord_into(t.direction, p);
      default: return {};
    }
  }));
  t.extrusion = t.common.extrusion;
  return t;
}

}  // namespace tarsk
