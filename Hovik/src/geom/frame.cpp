#include <hovik/geom/frame.hpp>
#include <hovik/tolerance.hpp>

#include <cmath>

namespace hovik::geom {

Point3 Transform::apply_point(Point3 p) const {
  Point3 r{m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
           m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
  const double w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  if (w != 0.0) r = r / w;
  return r;
}

Point3 Transform::apply_vector(Point3 d) const {
  return {m[0] * d.x + m[4] * d.y + m[8] * d.z, m[1] * d.x + m[5] * d.y + m[9] * d.z,
          m[2] * d.x + m[6] * d.y + m[10] * d.z};
}

Point3 normalized_or_same(Point3 d) {
  const double len = d.length();
  return len > 0.0 ? d / len : d;
}

Frame Frame::from_origin_normal(Point3 origin, Point3 normal, const Point3* reference) {
  Frame f;
  f.origin = origin;
  const double nl = normal.length();
  f.z = nl > kDirectionFloor ? normal / nl : Point3{0, 0, 1};
  Point3 xp{};
  bool have = false;
  if (reference != nullptr) {
    xp = *reference - f.z * reference->dot(f.z);
    have = xp.length() > kZeroLength;
  }
  if (!have) {
    const Point3 c = std::abs(f.z.x) < 0.9 ? Point3{1, 0, 0} : Point3{0, 1, 0};
    xp = c - f.z * c.dot(f.z);
  }
  f.x = xp / xp.length();
  f.y = f.z.cross(f.x);
  return f;
}

void Frame::reflect(Point3 point, Point3 unit_normal) {
  origin = reflect_point(origin, point, unit_normal);
  x = normalized_or_same(reflect_vector(x, unit_normal));
  y = normalized_or_same(reflect_vector(y, unit_normal));
  z = normalized_or_same(reflect_vector(z, unit_normal));
}

void Frame::transform(const Transform& t) {
  origin = t.apply_point(origin);
  x = normalized_or_same(t.apply_vector(x));
  y = normalized_or_same(t.apply_vector(y));
  z = normalized_or_same(t.apply_vector(z));
}

}  // namespace hovik::geom
