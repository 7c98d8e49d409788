// Fitting a world rectangle into a pane: plan and rotated views, zoom limits, degenerate input.

#include <orvo/core/document/view_state.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::core::document {
namespace {

ViewState plan() {
  ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.min_zoom = 0.001f;
  v.max_zoom = 10000.0f;
  return v;
}

TEST(ViewFit, PlanViewFitsTheTighterSide) {
  struct Case {
    float w, h, zoom;
  };
  for (const Case c : {Case{1000, 1000, 9.5f}, Case{1000, 300, 5.7f}}) {
    ViewState v = plan();
    v.twist = 0.7f;  // a twisted plan view fits as if untwisted
    v.zoom_to_rect(0, 0, 100, 50, c.w, c.h);
    EXPECT_NEAR(v.zoom, c.zoom, 1e-5);
    EXPECT_EQ(v.center, (kit::Vec2{50, 25}));
    EXPECT_EQ(v.center_f, (kit::Vec2f{50, 25}));
  }
  ViewState tight = plan();
  tight.max_zoom = 2.0f;
  tight.zoom_to_rect(0, 0, 100, 50, 1000, 1000);
  EXPECT_EQ(tight.zoom, 2.0f);
  tight.min_zoom = tight.max_zoom = 50.0f;
  tight.zoom_to_rect(0, 0, 100, 50, 1000, 1000);
  EXPECT_EQ(tight.zoom, 50.0f);
}

TEST(ViewFit, DegenerateRectanglesChangeNothing) {
  ViewState rotated = plan();
  rotated.azimuth = 0.3;
  for (ViewState v : {plan(), rotated}) {
    const ViewState before = v;
    v.zoom_to_rect(10, 0, 10, 50, 1000, 1000);
    EXPECT_EQ(v, before);
    v.zoom_to_rect(0, 50, 100, 0, 1000, 1000);
    EXPECT_EQ(v, before);
  }
}

TEST(ViewFit, RotatedViewFitsTheProjectedCorners) {
  // A 3D view whose camera basis is the plan one gives the plan result and centre z 0.
  ViewState v = plan();
  v.azimuth = 0.0;
  v.plane_height = 12.0;
  v.zoom_to_rect(0, 0, 100, 50, 1000, 300);
  EXPECT_NEAR(v.zoom, 5.7f, 1e-5);
  EXPECT_EQ(v.plane_height, 0.0);
  // Turned a quarter: the 100 wide side now lies along the screen's height.
  ViewState turned = plan();
  turned.azimuth = 0.0;
  turned.right = {0, 1, 0};
  turned.up = {-1, 0, 0};
  turned.zoom_to_rect(0, 0, 100, 50, 1000, 300);
  EXPECT_NEAR(turned.zoom, 300.0f / 100.0f * 0.95f, 1e-5);
  EXPECT_EQ(turned.center, (kit::Vec2{50, 25}));
}

}  // namespace
}  // namespace orvo::core::document
