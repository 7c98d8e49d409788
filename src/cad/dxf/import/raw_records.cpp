#include <orvo/cad/dxf/import/raw_records.hpp>

#include <tarsk/reader/pair.hpp>

#include <kit/num.hpp>
#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

namespace orvo::cad::dxf::import {

namespace {

double number(const tarsk::RawPair& p, double fallback) {
  const auto v = kit::parse_f64(kit::utf8::trim(p.value));
  return v ? *v : fallback;
}

}  // namespace

std::optional<RawEllipse> read_raw_ellipse(const tarsk::ProxyEntity& raw) {
  if (raw.original_type != "ELLIPSE") return std::nullopt;
  RawEllipse e;
  for (const tarsk::RawPair& p : raw.raw_data) {
    switch (p.code) {
      case 10: e.center.x = number(p, 0.0); break;
      case 20: e.center.y = number(p, 0.0); break;
      case 30: e.center.z = number(p, 0.0); break;
      case 11: e.major_axis.x = number(p, 1.0); break;
      case 21: e.major_axis.y = number(p, 0.0); break;
      case 31: e.major_axis.z = number(p, 0.0); break;
      case 40: e.ratio = number(p, 1.0); break;
      case 41: e.start_param = number(p, 0.0); break;
      case 42: e.end_param = number(p, 6.283185307179586); break;
      default: break;
    }
  }
  return e;
}

std::optional<RawSpline> read_raw_spline(const tarsk::ProxyEntity& raw) {
  if (raw.original_type != "SPLINE") return std::nullopt;
  RawSpline s;
  // Control and fit points arrive as x, then y (and z) pairs: a new x starts a new point.
  for (const tarsk::RawPair& p : raw.raw_data) {
    switch (p.code) {
      case 70: s.flags = kit::saturating_cast<std::int16_t>(number(p, 0.0)); break;
      case 71: s.degree = kit::saturating_cast<std::uint8_t>(number(p, 3.0)); break;
      case 40: s.knots.push_back(number(p, 0.0)); break;
      case 41: s.weights.push_back(number(p, 1.0)); break;
      case 10: s.control_points.push_back({number(p, 0.0), 0.0, 0.0}); break;
      case 20: if (!s.control_points.empty()) s.control_points.back().y = number(p, 0.0); break;
      case 30: if (!s.control_points.empty()) s.control_points.back().z = number(p, 0.0); break;
      case 11: s.fit_points.push_back({number(p, 0.0), 0.0, 0.0}); break;
      case 21: if (!s.fit_points.empty()) s.fit_points.back().y = number(p, 0.0); break;
      case 31: if (!s.fit_points.empty()) s.fit_points.back().z = number(p, 0.0); break;
      default: break;
    }
  }
  return s;
}

std::optional<RawRaster> read_raw_raster(const tarsk::ProxyEntity& raw, std::string_view type) {
  if (raw.original_type != type) return std::nullopt;
  RawRaster r;
  auto i16 = [](const tarsk::RawPair& p, std::int16_t fallback) {
    const auto v = kit::parse_f64(kit::utf8::trim(p.value));
    return v ? kit::saturating_cast<std::int16_t>(*v) : fallback;
  };
  for (const tarsk::RawPair& p : raw.raw_data) {
    switch (p.code) {
      case 10: r.insertion.x = number(p, 0.0); break;
      case 20: r.insertion.y = number(p, 0.0); break;
      case 30: r.insertion.z = number(p, 0.0); break;
      case 11: r.u_vector.x = number(p, 1.0); break;
      case 21: r.u_vector.y = number(p, 0.0); break;
      case 31: r.u_vector.z = number(p, 0.0); break;
      case 12: r.v_vector.x = number(p, 0.0); break;
      case 22: r.v_vector.y = number(p, 1.0); break;
      case 32: r.v_vector.z = number(p, 0.0); break;
      case 13: r.size_u = number(p, 0.0); break;
      case 23: r.size_v = number(p, 0.0); break;
      case 70: r.display = i16(p, 0); break;
      case 71: r.clip_type = i16(p, 1); break;
      case 280: r.clipping_on = i16(p, 0) != 0; break;
      case 290: r.clip_inverted = i16(p, 0) != 0; break;
      case 281: r.brightness = i16(p, 50); break;
      case 282: r.contrast = i16(p, 50); break;
      case 283: r.fade = i16(p, 0); break;
      case 340: r.image_def_handle = tarsk::parse_handle_hex(kit::utf8::trim(p.value)).value_or(0); break;
      case 14: r.clip_vertices.push_back({number(p, 0.0), 0.0}); break;
      case 24: if (!r.clip_vertices.empty()) r.clip_vertices.back().y = number(p, 0.0); break;
      default: break;
    }
  }
  return r;
}

}  // namespace orvo::cad::dxf::import
