#include <hovik/geom/skin.hpp>

#include <gtest/gtest.h>

namespace hovik::geom {
namespace {

TEST(InterpolateCurve, TwoPointsAndCollinearFive) {
  const std::vector<Point3> two{{0, 0, 0}, {1, 2, 3}};
  const auto c2 = *interpolate_curve(two);
  EXPECT_EQ(c2.degree, 1);
  EXPECT_EQ(c2.knots, (std::vector<double>{0, 0, 1, 1}));
  EXPECT_EQ(c2.control_points, two);

  const std::vector<Point3> five{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  EXPECT_EQ(*chord_length_params(five), (std::vector<double>{0, 0.25, 0.5, 0.75, 1}));
  const auto c5 = *interpolate_curve(five);
  EXPECT_EQ(c5.degree, 3);
  EXPECT_EQ(c5.knots, (std::vector<double>{0, 0, 0, 0, 0.5, 1, 1, 1, 1}));
  for (const Point3& p : c5.control_points) {
    EXPECT_NEAR(p.y, 0, 1e-14);
    EXPECT_NEAR(p.z, 0, 1e-14);
  }
}

TEST(InterpolateCurve, PassesThroughItsPoints) {
  const std::vector<Point3> pts{{0, 0, 0}, {1, 2, 0}, {3, 3, 1}, {4, 1, 2}, {6, 0, 0}, {7, 2, 1}};
  const auto c = *interpolate_curve(pts);
  const auto curve = *BSplineCurve::make(c.degree, c.control_points, c.knots, std::nullopt, false);
  const auto t = *chord_length_params(pts);
  for (std::size_t i = 0; i < pts.size(); ++i) EXPECT_LT((curve.evaluate(t[i]).point - pts[i]).length(), 1e-12);
}

TEST(InterpolateCurve, Errors) {
  EXPECT_EQ(interpolate_curve(std::vector<Point3>{{0, 0, 0}}).error().message(), "interpolate_curve: en az 2 nokta gerekir");
  EXPECT_EQ(interpolate_curve(std::vector<Point3>{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}).error().message(),
            "interpolate_curve: parametre üretilemedi (çakışık noktalar)");
  EXPECT_EQ(interpolate_curve(std::vector<Point3>{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}).error().message(),
            "interpolate_curve: kollocation sistemi tekil");
}

TEST(SkinSurface, BilinearPatchAndErrors) {
  const std::vector<std::vector<Point3>> rows{{{0, 0, 0}, {1, 0, 0}}, {{0, 1, 0}, {1, 1, 0}}};
  const auto s = *skin_surface(rows, 2, 0.0, 0);
  EXPECT_EQ(s.u_degree, 1);
  EXPECT_EQ(s.v_degree, 1);
  EXPECT_EQ(s.u_knots, (std::vector<double>{0, 0, 1, 1}));
  EXPECT_EQ(s.v_knots, (std::vector<double>{0, 0, 1, 1}));
  EXPECT_EQ(s.control_points, (std::vector<Point3>{rows[0][0], rows[1][0], rows[0][1], rows[1][1]}));
  EXPECT_EQ(s.u_isolines, 2u);
  EXPECT_EQ(s.wireframe.size(), 4u);

  const std::vector<std::vector<Point3>> one{{{0, 0, 0}, {1, 0, 0}}};
  EXPECT_EQ(skin_surface(one, 1, 0, 4).error(), "geçersiz geometri: skin_surface: en az 2 satır (eğri) gerekir");
  const std::vector<std::vector<Point3>> uneven{{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}}};
  EXPECT_EQ(skin_surface(uneven, 2, 0, 4).error(),
            "geçersiz geometri: skin_surface: tüm satırlar eşit sayıda nokta taşımalı");
}

TEST(SkinSurface, HeightStepRaisesRowsAndSurfaceInterpolates) {
  std::vector<std::vector<Point3>> rows;
  for (int r = 0; r < 4; ++r) {
    std::vector<Point3> row;
    for (int k = 0; k < 5; ++k) row.push_back({double(k), double(r) * 0.1, std::sin(k * 0.7) * 0.3});
    rows.push_back(row);
  }
  const auto s = *skin_surface(rows, 4, 2.0, 6);
  const auto surf = *BSplineSurface::make(s.u_degree, s.v_degree, s.u_count, s.v_count, s.control_points, s.u_knots,
                                          s.v_knots, std::nullopt);
  // Row 3 was raised by 6; the surface passes through its first and last points (clamped ends).
  EXPECT_LT((surf.evaluate(0, 1).point - Point3{0, 0.3, 6}).length(), 1e-12);
  EXPECT_LT((surf.evaluate(1, 1).point - Point3{4, 0.3, 6 + std::sin(4 * 0.7) * 0.3}).length(), 1e-12);
  EXPECT_EQ(s.wireframe.size(), 6u * 5 + 6u * 5);
}

}  // namespace
}  // namespace hovik::geom
