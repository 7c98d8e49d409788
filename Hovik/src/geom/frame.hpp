#pragma once
// Points, orthonormal placements and 4x4 motions of the kernel's geometry.
//
// Point3 is a plain triple of doubles used for points and vectors alike (model units).
// Frame is a right-handed orthonormal placement (origin, x, y, z), y = z x x; only a mirror
// (Frame::reflect) leaves it left-handed on purpose so that surface parameters keep their meaning.
// Transform is a column-major 4x4 matrix: columns 0-2 are the images of x, y, z, column 3
// (m[12..14]) the translation, m[3], m[7], m[11], m[15] the projective row.

#include <kit/vec.hpp>

#include <array>

namespace hovik::geom {

using Point3 = kit::Vec3;

struct Transform {
  std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Transform identity() { return {}; }
  // Maps a point; divides by w = m3 x + m7 y + m11 z + m15 when w is not zero.
  Point3 apply_point(Point3 p) const;
  // Maps a direction by the upper-left 3x3 block alone.
  Point3 apply_vector(Point3 d) const;
  Point3 column(int c) const { return {m[4 * c], m[4 * c + 1], m[4 * c + 2]}; }

  bool operator==(const Transform&) const = default;
};

struct Frame {
  Point3 origin;
  Point3 x{1, 0, 0};
  Point3 y{0, 1, 0};
  Point3 z{0, 0, 1};

  // z = normal/|normal| (world z when |normal| <= 1e-300); x = the reference projected off z,
  // or a world axis (X unless |z.x| >= 0.9, then Y) when no reference is given or its
  // projection is shorter than 1e-12; y = z x x. Never fails.
  static Frame from_origin_normal(Point3 origin, Point3 normal, const Point3* reference = nullptr);
  static Frame from_origin_normal(Point3 origin, Point3 normal, Point3 reference) {
    return from_origin_normal(origin, normal, &reference);
  }

  // Mirror in the plane through `point` with unit `normal`: origin as a point, each axis as a
  // vector, each renormalised; no axis is recomputed, so the result is left-handed.
  void reflect(Point3 point, Point3 unit_normal);
  // Origin as a point (with the w division), each axis by the 3x3 block, renormalised.
  void transform(const Transform& t);

  Point3 to_world(double a, double b, double c) const { return origin + x * a + y * b + z * c; }

  bool operator==(const Frame&) const = default;
};

// Reflects a point or a vector in the plane through `point` with unit normal `n`.
inline Point3 reflect_point(Point3 p, Point3 point, Point3 n) { return p - n * (2.0 * (p - point).dot(n)); }
inline Point3 reflect_vector(Point3 d, Point3 n) { return d - n * (2.0 * d.dot(n)); }

// d/|d|, or d unchanged when it has no length.
Point3 normalized_or_same(Point3 d);

}  // namespace hovik::geom
