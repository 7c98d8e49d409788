#pragma once
// Entity kinds the DXF library keeps in raw form (type name and pairs): the few whose geometry
// the import reads from those pairs. Each reader is bounded by the pairs it is given.

#include <tarsk/entities/records.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace orvo::cad::dxf::import {

struct RawEllipse {
  kit::Vec3 center;
  kit::Vec3 major_axis{1, 0, 0};  // relative to the centre
  double ratio = 1.0;
  double start_param = 0.0;
  double end_param = 6.283185307179586;
};
struct RawSpline {
  std::int16_t flags = 0;  // bit 0 closed
  std::uint8_t degree = 3;
  std::vector<double> knots, weights;
  std::vector<kit::Vec3> control_points, fit_points;
};

// IMAGE and WIPEOUT share their groups: the placement, the pixel size, the clip boundary.
struct RawRaster {
  kit::Vec3 insertion;
  kit::Vec3 u_vector{1, 0, 0}, v_vector{0, 1, 0};  // one pixel along a row and a column
  double size_u = 0.0, size_v = 0.0;
  std::int16_t display = 0;        // 70: 1 show, 2 show unaligned, 4 clip, 8 transparent
  bool clipping_on = false;        // 280
  bool clip_inverted = false;      // 290
  std::int16_t clip_type = 1;      // 71: 1 rectangle, 2 polygon
  std::int16_t brightness = 50, contrast = 50, fade = 0;
  std::uint64_t image_def_handle = 0;  // 340
  std::vector<kit::Vec2> clip_vertices;  // 14/24, pixel coordinates
};

// None when the record is not of that DXF type.
std::optional<RawEllipse> read_raw_ellipse(const tarsk::ProxyEntity& raw);
std::optional<RawSpline> read_raw_spline(const tarsk::ProxyEntity& raw);
std::optional<RawRaster> read_raw_raster(const tarsk::ProxyEntity& raw, std::string_view type);

}  // namespace orvo::cad::dxf::import
