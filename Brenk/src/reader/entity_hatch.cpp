// Hatches: gradient, boundary paths with their edges, pattern lines and seeds.

#include <brenk/reader/entity_kinds.hpp>

#include <fmt/format.h>

#include <algorithm>

namespace brenk::reader::detail {

namespace {

using namespace brenk::entities;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

constexpr std::uint64_t kMaxGradientColors = 256;
constexpr std::uint64_t kMaxElements = 65'536;

// A stored count: negative counts as 0, and at most `cap` elements are read.
DwgResult<std::uint64_t> bl_count(BitReader& r, std::uint64_t cap) {
  KIT_TRY_ASSIGN(auto raw, r.read_bl());
  const auto n = static_cast<std::int32_t>(raw);
  return std::min<std::uint64_t>(n < 0 ? 0 : static_cast<std::uint64_t>(n), cap);
}

// Reserves for a count read from the file no more than the bits left could hold (`min_bits` per
// element); the list still grows while the count is read out.
template <class T>
void reserve_bounded(std::vector<T>& list, std::uint64_t count, const BitReader& r, std::uint64_t min_bits) {
  list.reserve(static_cast<std::size_t>(std::min(count, r.bits_left() / min_bits)));
}

DwgResult<DwgHatchEdge> read_edge(BitReader& r, DwgVersion v) {
  const std::uint64_t at = r.position();
  KIT_TRY_ASSIGN(auto code, r.read_rc());
  switch (code) {
    case 1: {
      DwgHatchEdge::Line line;
      KIT_TRY_ASSIGN(line.start, r.read_2rd());
      KIT_TRY_ASSIGN(line.end, r.read_2rd());
      return DwgHatchEdge{line};
    }
    case 2: {
      DwgHatchEdge::CircularArc arc;
      KIT_TRY_ASSIGN(arc.center, r.read_2rd());
      KIT_TRY_ASSIGN(arc.radius, r.read_bd());
      KIT_TRY_ASSIGN(arc.start_angle, r.read_bd());
      KIT_TRY_ASSIGN(arc.end_angle, r.read_bd());
      KIT_TRY_ASSIGN(auto ccw, r.read_b());
      arc.is_ccw = ccw ? 1 : 0;
      return DwgHatchEdge{arc};
    }
    case 3: {
      DwgHatchEdge::EllipticArc arc;
      KIT_TRY_ASSIGN(arc.center, r.read_2rd());
      KIT_TRY_ASSIGN(arc.major_axis_end, r.read_2rd());
      KIT_TRY_ASSIGN(arc.ratio, r.read_bd());
      KIT_TRY_ASSIGN(arc.start_angle, r.read_bd());
      KIT_TRY_ASSIGN(arc.end_angle, r.read_bd());
      KIT_TRY_ASSIGN(auto ccw, r.read_b());
      arc.is_ccw = ccw ? 1 : 0;
      return DwgHatchEdge{arc};
    }
    case 4: {
      DwgHatchEdge::Spline spline;
      KIT_TRY_ASSIGN(spline.degree, r.read_bs());
      KIT_TRY_ASSIGN(auto rational, r.read_b());
      KIT_TRY_ASSIGN(auto periodic, r.read_b());
      spline.rational = rational ? 1 : 0;
      spline.periodic = periodic ? 1 : 0;
      KIT_TRY_ASSIGN(auto knots, bl_count(r, kMaxElements));
      KIT_TRY_ASSIGN(auto controls, bl_count(r, kMaxElements));
      reserve_bounded(spline.knots, knots, r, 2);
      for (std::uint64_t i = 0; i < knots; ++i) {
        KIT_TRY_ASSIGN(auto k, r.read_bd());
        spline.knots.push_back(k);
      }
      reserve_bounded(spline.control_points, controls, r, 128);
      for (std::uint64_t i = 0; i < controls; ++i) {
        DwgHatchEdge::ControlPoint cp;
        KIT_TRY_ASSIGN(cp.point, r.read_2rd());
        if (rational) {
          cp.weight_present = true;
          KIT_TRY_ASSIGN(cp.weight, r.read_bd());
        }
        spline.control_points.push_back(cp);
      }
      if (at_least(v, DwgVersion::R2010)) {
        KIT_TRY_ASSIGN(auto fits, bl_count(r, kMaxElements));
        if (fits >= 1) {
          reserve_bounded(spline.fit_points, fits, r, 128);
          for (std::uint64_t i = 0; i < fits; ++i) {
            KIT_TRY_ASSIGN(auto p, r.read_2rd());
            spline.fit_points.push_back(p);
          }
          KIT_TRY_ASSIGN(spline.start_tangent, r.read_2rd());
          KIT_TRY_ASSIGN(spline.end_tangent, r.read_2rd());
        }
      }
      return DwgHatchEdge{std::move(spline)};
    }
    default:
      // An unknown code leaves the position of everything after it unknown: the hatch is
      // refused (and kept whole by the document read) rather than decoded from misaligned bits.
      return kit::Err(DwgError(DwgError::Parse{at, fmt::format("unknown hatch edge code {}", code)}));
  }
}

DwgResult<DwgHatchPath> read_path(BitReader& r, DwgVersion v) {
  DwgHatchPath path;
  KIT_TRY_ASSIGN(path.path_flag, r.read_bl());
  if ((path.path_flag & 2U) != 0) {
    path.is_polyline = 1;
    KIT_TRY_ASSIGN(auto has_bulges, r.read_b());
    KIT_TRY_ASSIGN(auto closed, r.read_b());
    path.closed = closed ? 1 : 0;
    KIT_TRY_ASSIGN(auto count, bl_count(r, UINT32_MAX));
    reserve_bounded(path.polyline_points, count, r, 128);
    for (std::uint64_t i = 0; i < count; ++i) {
      KIT_TRY_ASSIGN(auto p, r.read_2rd());
      path.polyline_points.push_back(p);
      if (has_bulges) {
        KIT_TRY_ASSIGN(auto b, r.read_bd());
        path.bulges.push_back(b);
      }
    }
  } else {
    KIT_TRY_ASSIGN(auto count, bl_count(r, UINT32_MAX));
    reserve_bounded(path.edges, count, r, 8);
    for (std::uint64_t i = 0; i < count; ++i) {
      KIT_TRY_ASSIGN(auto edge, read_edge(r, v));
      path.edges.push_back(std::move(edge));
    }
  }
  KIT_TRY_ASSIGN(path.boundary_handle_count, r.read_bl());
  return path;
}

}  // namespace

DwgResult<DwgHatch> decode_hatch(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgHatch e;
  e.header = std::move(header);
  if (at_least(v, DwgVersion::R2004)) {
    KIT_TRY_ASSIGN(auto gradient, r.read_bl());
    e.is_gradient = gradient != 0 ? 1 : 0;
    KIT_TRY_ASSIGN(e.gradient_reserved, r.read_bl());
    KIT_TRY_ASSIGN(e.gradient_angle, r.read_bd());
    KIT_TRY_ASSIGN(e.gradient_shift, r.read_bd());
    KIT_TRY_ASSIGN(auto single, r.read_bl());
    e.single_color = single != 0 ? 1 : 0;
    KIT_TRY_ASSIGN(e.gradient_tint, r.read_bd());
    KIT_TRY_ASSIGN(auto colors, bl_count(r, kMaxGradientColors));
    std::vector<DwgHatchGradientColor> list;
    list.reserve(static_cast<std::size_t>(colors));
    for (std::uint64_t i = 0; i < colors; ++i) {
      DwgHatchGradientColor c;
      KIT_TRY_ASSIGN(c.shift, r.read_bd());
      KIT_TRY_ASSIGN(c.color_index, r.read_bs());
      KIT_TRY_ASSIGN(c.rgb_value, r.read_bl());
      KIT_TRY_ASSIGN(c.color_flags, r.read_rc());
      if ((c.color_flags & 1U) != 0) {
        KIT_TRY_ASSIGN(c.color_name, r.read_text(v));
      }
      if ((c.color_flags & 2U) != 0) {
        KIT_TRY_ASSIGN(c.book_name, r.read_text(v));
      }
      list.push_back(std::move(c));
    }
    e.gradient_colors = std::move(list);
    KIT_TRY_ASSIGN(e.gradient_name, r.read_text(v));
  }
  KIT_TRY_ASSIGN(e.elevation, r.read_bd());
  KIT_TRY_ASSIGN(e.extrusion.x, r.read_bd());
  KIT_TRY_ASSIGN(e.extrusion.y, r.read_bd());
  KIT_TRY_ASSIGN(e.extrusion.z, r.read_bd());
  KIT_TRY_ASSIGN(e.pattern_name, r.read_text(v));
  KIT_TRY_ASSIGN(auto solid, r.read_b());
  KIT_TRY_ASSIGN(auto associative, r.read_b());
  e.solid_fill = solid ? 1 : 0;
  e.associative = associative ? 1 : 0;
  KIT_TRY_ASSIGN(auto paths, bl_count(r, kMaxElements));
  reserve_bounded(e.boundary_paths, paths, r, 8);
  bool pixel_size = false;
  for (std::uint64_t i = 0; i < paths; ++i) {
    KIT_TRY_ASSIGN(auto path, read_path(r, v));
    if ((path.path_flag & 4U) != 0) pixel_size = true;
    e.boundary_paths.push_back(std::move(path));
  }
  KIT_TRY_ASSIGN(e.style, r.read_bs());
  KIT_TRY_ASSIGN(e.pattern_type, r.read_bs());
  if (!solid) {
    KIT_TRY_ASSIGN(e.pattern_angle, r.read_bd());
    KIT_TRY_ASSIGN(e.pattern_scale, r.read_bd());
    KIT_TRY_ASSIGN(auto doubled, r.read_b());
    e.pattern_double = doubled ? 1 : 0;
    KIT_TRY_ASSIGN(auto lines, r.read_bs());
    reserve_bounded(e.pattern_lines, lines, r, 10);
    for (std::uint16_t i = 0; i < lines; ++i) {
      DwgHatchPatternLine line;
      KIT_TRY_ASSIGN(line.angle, r.read_bd());
      KIT_TRY_ASSIGN(line.base_point, r.read_2bd());
      KIT_TRY_ASSIGN(line.offset, r.read_2bd());
      KIT_TRY_ASSIGN(auto dashes, r.read_bs());
      reserve_bounded(line.dashes, dashes, r, 2);
      for (std::uint16_t k = 0; k < dashes; ++k) {
        KIT_TRY_ASSIGN(auto d, r.read_bd());
        line.dashes.push_back(d);
      }
      e.pattern_lines.push_back(std::move(line));
    }
  }
  if (pixel_size) {
    KIT_TRY_ASSIGN(e.pixel_size, r.read_bd());
  }
  KIT_TRY_ASSIGN(auto seeds, bl_count(r, kMaxElements));
  reserve_bounded(e.seed_points, seeds, r, 128);
  for (std::uint64_t i = 0; i < seeds; ++i) {
    KIT_TRY_ASSIGN(auto p, r.read_2rd());
    e.seed_points.push_back(p);
  }
  return e;
}

}  // namespace brenk::reader::detail
