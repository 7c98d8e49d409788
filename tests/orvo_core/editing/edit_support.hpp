#pragma once
// Shared helpers for the editing geometry tests.

#include <orvo/cad/editing/cut_segment.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace orvo::cad::editing::testing {

inline constexpr double kTol = 1e-9;

inline CutSegment seg(double x0, double y0, double x1, double y1) { return CutLine{{x0, y0}, {x1, y1}}; }
inline CutSegment circle(double cx, double cy, double r) { return CutCircle{{cx, cy}, r}; }

inline void expect_point(Point2 got, Point2 want) {
  EXPECT_NEAR(got.x, want.x, kTol);
  EXPECT_NEAR(got.y, want.y, kTol);
}

inline void expect_angle(double got, double want) {
  // Angles compare modulo a full turn so 0 and 2 pi agree.
  double d = std::fmod(std::abs(got - want), kTwoPi);
  d = std::min(d, kTwoPi - d);
  EXPECT_NEAR(d, 0.0, kTol) << "got " << got << " want " << want;
}

using Verts = std::vector<entities::PolylineVertex>;

inline void expect_vertices(const Verts& got, const Verts& want) {
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, want[i].x, kTol);
    EXPECT_NEAR(got[i].y, want[i].y, kTol);
    EXPECT_NEAR(got[i].bulge, want[i].bulge, kTol);
  }
}

}  // namespace orvo::cad::editing::testing
