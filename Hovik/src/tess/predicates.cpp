#include <hovik/tess/predicates.hpp>

#include <cmath>
#include <vector>

namespace hovik::tess {
namespace {

// Expansions are sums of non-overlapping doubles in increasing magnitude (zeros removed); their
// sign is the sign of the last component.
using Expansion = std::vector<double>;

constexpr double kEpsilon = 0x1p-53;
// Filter bounds relative to the permanent (sum of absolute term magnitudes).
constexpr double kOrientBound = (3.0 + 16.0 * kEpsilon) * kEpsilon;
constexpr double kIncircleBound = (10.0 + 96.0 * kEpsilon) * kEpsilon;

void two_sum(double a, double b, double& x, double& y) {
  x = a + b;
  const double bv = x - a;
  const double av = x - bv;
  y = (a - av) + (b - bv);
}

void two_product(double a, double b, double& x, double& y) {
  x = a * b;
  y = std::fma(a, b, -x);
}

Expansion exact_diff(double a, double b) {
  double x = 0.0, y = 0.0;
  two_sum(a, -b, x, y);
  Expansion e;
  if (y != 0.0) e.push_back(y);
  if (x != 0.0) e.push_back(x);
  return e;
}

// Sum of two expansions (Shewchuk's linear-expansion-sum with zero elimination, in the simple
// grow-one-at-a-time form: fine for the rare exact path).
Expansion sum(const Expansion& e, const Expansion& f) {
  Expansion h = e;
  for (double b : f) {
    Expansion next;
    next.reserve(h.size() + 1);
    double q = b;
    for (double a : h) {
      double x = 0.0, y = 0.0;
      two_sum(q, a, x, y);
      if (y != 0.0) next.push_back(y);
      q = x;
    }
    if (q != 0.0) next.push_back(q);
    h = std::move(next);
  }
  return h;
}

Expansion scale(const Expansion& e, double b) {
  Expansion h;
  if (b == 0.0) return h;
  double q = 0.0;
  bool first = true;
  for (double a : e) {
    double p_hi = 0.0, p_lo = 0.0;
    two_product(a, b, p_hi, p_lo);
    if (first) {
      if (p_lo != 0.0) h.push_back(p_lo);
      q = p_hi;
      first = false;
      continue;
    }
    double s = 0.0, s_lo = 0.0;
    two_sum(q, p_lo, s, s_lo);
    if (s_lo != 0.0) h.push_back(s_lo);
    double t = 0.0, t_lo = 0.0;
    two_sum(p_hi, s, t, t_lo);
    if (t_lo != 0.0) h.push_back(t_lo);
    q = t;
  }
  if (q != 0.0) h.push_back(q);
  return h;
}

Expansion product(const Expansion& e, const Expansion& f) {
  Expansion h;
  for (double b : f) h = sum(h, scale(e, b));
  return h;
}

Expansion negate(Expansion e) {
  for (double& x : e) x = -x;
  return e;
}

double sign_of(const Expansion& e) { return e.empty() ? 0.0 : e.back(); }

double orient_exact(kit::Vec2 a, kit::Vec2 b, kit::Vec2 c) {
  const Expansion acx = exact_diff(a.x, c.x), bcy = exact_diff(b.y, c.y);
  const Expansion acy = exact_diff(a.y, c.y), bcx = exact_diff(b.x, c.x);
  return sign_of(sum(product(acx, bcy), negate(product(acy, bcx))));
}

double incircle_exact(kit::Vec2 a, kit::Vec2 b, kit::Vec2 c, kit::Vec2 d) {
  const Expansion adx = exact_diff(a.x, d.x), ady = exact_diff(a.y, d.y);
  const Expansion bdx = exact_diff(b.x, d.x), bdy = exact_diff(b.y, d.y);
  const Expansion cdx = exact_diff(c.x, d.x), cdy = exact_diff(c.y, d.y);
  const auto lift = [](const Expansion& x, const Expansion& y) { return sum(product(x, x), product(y, y)); };
  const auto cross = [](const Expansion& x1, const Expansion& y1, const Expansion& x2, const Expansion& y2) {
    return sum(product(x1, y2), negate(product(y1, x2)));
  };
  const Expansion ta = product(lift(adx, ady), cross(bdx, bdy, cdx, cdy));
  const Expansion tb = product(lift(bdx, bdy), cross(cdx, cdy, adx, ady));
  const Expansion tc = product(lift(cdx, cdy), cross(adx, ady, bdx, bdy));
  return sign_of(sum(sum(ta, tb), tc));
}

}  // namespace

double orient2d(kit::Vec2 a, kit::Vec2 b, kit::Vec2 c) {
  const double left = (a.x - c.x) * (b.y - c.y);
  const double right = (a.y - c.y) * (b.x - c.x);
  const double det = left - right;
  const double bound = kOrientBound * (std::fabs(left) + std::fabs(right));
  if (det > bound || -det > bound) return det;
  return orient_exact(a, b, c);
}

double incircle(kit::Vec2 a, kit::Vec2 b, kit::Vec2 c, kit::Vec2 d) {
  const double adx = a.x - d.x, ady = a.y - d.y;
  const double bdx = b.x - d.x, bdy = b.y - d.y;
  const double cdx = c.x - d.x, cdy = c.y - d.y;
  const double bdxcdy = bdx * cdy, cdxbdy = cdx * bdy;
  const double cdxady = cdx * ady, adxcdy = adx * cdy;
  const double adxbdy = adx * bdy, bdxady = bdx * ady;
  const double alift = adx * adx + ady * ady;
  const double blift = bdx * bdx + bdy * bdy;
  const double clift = cdx * cdx + cdy * cdy;
  const double det = alift * (bdxcdy - cdxbdy) + blift * (cdxady - adxcdy) + clift * (adxbdy - bdxady);
  const double permanent = (std::fabs(bdxcdy) + std::fabs(cdxbdy)) * alift +
                           (std::fabs(cdxady) + std::fabs(adxcdy)) * blift +
                           (std::fabs(adxbdy) + std::fabs(bdxady)) * clift;
  const double bound = kIncircleBound * permanent;
  if (det > bound || -det > bound) return det;
  return incircle_exact(a, b, c, d);
}

}  // namespace hovik::tess
