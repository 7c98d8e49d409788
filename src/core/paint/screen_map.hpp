#pragma once
// World-to-screen mapping: a 4x4 matrix (row-major, doubles) applied to (x, y, z, 1), followed by
// the perspective divide. Screen space is pixels, y down as the GUI has it.

#include <kit/vec.hpp>

#include <array>

namespace orvo::core::paint {

class ScreenMap {
 public:
  using Matrix = std::array<double, 16>;

  ScreenMap();  // identity
  explicit ScreenMap(const Matrix& m) : m_(m) {}

  // A plan view: world `center` lands on the middle of a `width` x `height` pixel viewport,
  // `pixels_per_unit` pixels per world unit, world y up.
  static ScreenMap plan(kit::Vec2 center, double pixels_per_unit, double width, double height);

  kit::Vec2f operator()(kit::Vec2 world) const { return (*this)(kit::Vec3{world.x, world.y, 0.0}); }
  kit::Vec2f operator()(kit::Vec3 world) const;
  // This mapping followed by `next`.
  ScreenMap then(const ScreenMap& next) const;
  const Matrix& matrix() const { return m_; }

 private:
  Matrix m_;
};

}  // namespace orvo::core::paint
