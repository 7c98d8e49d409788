// Template body: the MPOLYGON parser. Included only through entities_section.ipp by the
// instance files under reader/instances/.
#pragma once

#include <tarsk/entities/mpolygon.hpp>
#include <tarsk/reader/spline_leader_mline_parser.ipp>

namespace tarsk {

// A boundary is whatever vertices arrive between one 92 and the next; the file's counts and
// bulge flags are not trusted.
template <PairSource R>
DxfResult<MPolygon> parse_mpolygon(R& r) {
  MPolygon m;
  bool boundary_mode = false;
  MPolygonBoundary current;
  int gradient_colors = 0;
  const auto close_boundary = [&] {
    if (boundary_mode && !current.vertices.empty()) m.boundaries.push_back(std::move(current));
    current = MPolygonBoundary{};
  };
  auto loop = detail::entity_loop(r, m.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 2: m.pattern_name = std::string(p.value_str()); return {};
      case 10: {
        KIT_TRY_ASSIGN(double x, p.as_f64());
        if (!boundary_mode) {
          m.offset.x = x;
        } else {
          current.vertices.push_back(Point3D{x, 0.0, m.elevation});
          current.bulges.push_back(0.0);
        }
        return {};
      }
      case 20:
        if (!boundary_mode) return detail::f64_into(m.offset.y, p);
        if (current.vertices.empty()) return {};
        return detail::f64_into(current.vertices.back().y, p);
      case 30: return detail::f64_into(m.elevation, p);
      case 11: case 21: case 31: return detail::optional_coord(m.pattern_offset, p);
      case 41: return detail::f64_into(m.pattern_scale, p);
      case 42:
        if (current.bulges.empty()) return {};
        return detail::f64_into(current.bulges.back(), p);
      case 43: case 44: case 45: case 46: case 49: case 53: case 78: case 79:
        m.pattern_def_raw.push_back({p.code, p.value});
        return {};
      case 52: return detail::f64_into(m.pattern_angle, p);
      case 63:
        if (!m.gradient) return detail::i32_into(m.fill_color, p);
        {
          KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
          (m.gradient->color1_aci == 0 ? m.gradient->color1_aci : m.gradient->color2_aci) = v;
        }
        return {};
      case 70: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        m.fill_type = v == 1 ? MPolygonFillType::Solid : MPolygonFillType::Pattern;
        return {};
      }
      case 71: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        m.solid_fill_flag = v;
        return {};
      }
      case 73: return detail::flag_into(current.is_closed, p);
      case 75: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        m.style = v == 1 ? HatchStyle::Outer : v == 2 ? HatchStyle::Ignore : HatchStyle::Normal;
        return {};
      }
      case 76: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        m.pattern_type = v;
        return {};
      }
      case 77: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        m.pattern_double = v;
        return {};
      }
      case 92:
        close_boundary();
        boundary_mode = true;
        return {};
      case 99: {
        KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
        m.num_degenerate = v;
        return {};
      }
      case 421: {
        if (!m.gradient) return {};
        KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
        (gradient_colors++ == 0 ? m.gradient->color1_true : m.gradient->color2_true) = v;
        return {};
      }
      case 450:
        if (p.as_i32().value_or(0) != 0) {
          m.gradient = HatchGradientData{};
          gradient_colors = 0;
        }
        return {};
      case 452:
        if (m.gradient) m.gradient->one_color = p.as_i32().value_or(0) != 0;
        return {};
      case 460: case 461: case 462:
        if (!m.gradient) return {};
        return detail::f64_into(p.code == 460 ? m.gradient->gradient_angle
                                : p.code == 461 ? m.gradient->centered
                                                : m.gradient->tint,
                                p);
      case 470:
        if (m.gradient) m.gradient->gradient_name = std::string(p.value_str());
        return {};
      default: return {};
    }
  });
  if (!loop) return kit::Err(std::move(loop).error());
  close_boundary();
  m.normal = m.common.extrusion;
  m.offset.z = m.elevation;
  return m;
}

}  // namespace tarsk
