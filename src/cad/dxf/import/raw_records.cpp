#include <orvo/cad/dxf/import/raw_records.hpp>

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

}  // namespace orvo::cad::dxf::import
