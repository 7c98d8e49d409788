#include <orvo/core/paint/screen_map.hpp>

#include <cmath>

namespace orvo::core::paint {

ScreenMap::ScreenMap() : m_{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1} {}

ScreenMap ScreenMap::plan(kit::Vec2 center, double pixels_per_unit, double width, double height) {
  const double s = pixels_per_unit;
  return ScreenMap(Matrix{s, 0, 0, width * 0.5 - s * center.x,   //
                          0, -s, 0, height * 0.5 + s * center.y,  //
                          0, 0, 1, 0,                             //
                          0, 0, 0, 1});
}

kit::Vec2f ScreenMap::operator()(kit::Vec3 p) const {
  const double x = m_[0] * p.x + m_[1] * p.y + m_[2] * p.z + m_[3];
  const double y = m_[4] * p.x + m_[5] * p.y + m_[6] * p.z + m_[7];
  const double w = m_[12] * p.x + m_[13] * p.y + m_[14] * p.z + m_[15];
  // A point on the camera plane has no screen position; keep it finite-free rather than divide by 0.
  const double inv = (w != 0.0) ? 1.0 / w : 0.0;
  return {static_cast<float>(x * inv), static_cast<float>(y * inv)};
}

ScreenMap ScreenMap::then(const ScreenMap& next) const {
  Matrix out{};
  const Matrix& a = next.m_;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) {
      double sum = 0.0;
      for (int k = 0; k < 4; ++k) sum += a[r * 4 + k] * m_[k * 4 + c];
      out[r * 4 + c] = sum;
    }
  }
  return ScreenMap(out);
}

}  // namespace orvo::core::paint
