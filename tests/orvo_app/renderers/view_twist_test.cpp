// A twisted view turns every layer of a pane the same way: the entity painting map, the screen
// text projection and the world mesh's matrix put one drawing point on one pixel.
#include <orvo/ui/app/renderers/world_plane.hpp>
#include <orvo/ui/viewport/mesh/view_projection.hpp>
#include <orvo/ui/viewport/viewport.hpp>

#include <orvo/core/document/view_state.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::app::renderers {
namespace {

constexpr float kW = 400.0f, kH = 300.0f;

// The world mesh's pixel for a point: clip space from its matrix, then the pane.
kit::Vec2f gpu_pixel(const core::document::ViewState& v, double x, double y) {
  viewport::mesh::ViewProjectionInput in;
  in.azimuth = v.azimuth;
  in.elevation = v.elevation;
  in.twist_cos = std::cos(static_cast<double>(v.twist));
  in.twist_sin = std::sin(static_cast<double>(v.twist));
  in.viewport_cx = kW / 2;
  in.viewport_cy = kH / 2;
  in.zoom = v.zoom;
  in.width = kW;
  in.height = kH;
  const auto m = viewport::mesh::build_view_proj(in);
  const double dx = x - v.center.x, dy = y - v.center.y;
  const double cx = m[0] * dx + m[4] * dy + m[12];
  const double cy = m[1] * dx + m[5] * dy + m[13];
  return {static_cast<float>((cx + 1.0) * kW / 2), static_cast<float>((1.0 - cy) * kH / 2)};
}

TEST(ViewTwist, EveryLayerTurnsAPlanViewTheSameWay) {
  const core::paint::RectF area{{0, 0}, {kW, kH}};
  const kit::Vec2f centre{kW / 2, kH / 2};
  for (const float twist : {0.0f, 0.5f, static_cast<float>(std::numbers::pi / 2), -1.2f}) {
    core::document::ViewState v;
    v.azimuth = -std::numbers::pi / 2;
    v.elevation = std::numbers::pi / 2;
    v.center = {10, 20};
    v.zoom = 4.0f;
    v.twist = twist;
    const auto map = viewport::view_screen_map(v, area);
    for (const kit::Vec2 p : {kit::Vec2{11, 20}, kit::Vec2{10, 25}, kit::Vec2{-3, 7}}) {
      SCOPED_TRACE(testing::Message() << "twist " << twist << " point " << p.x << "," << p.y);
      const kit::Vec2f text = world_to_screen_at(v, centre, p.x, p.y);
      const kit::Vec2f entity = map(kit::Vec3{p.x, p.y, 0});
      const kit::Vec2f mesh = gpu_pixel(v, p.x, p.y);
      EXPECT_NEAR(entity.x, text.x, 1e-3);
      EXPECT_NEAR(entity.y, text.y, 1e-3);
      EXPECT_NEAR(mesh.x, text.x, 1e-2);
      EXPECT_NEAR(mesh.y, text.y, 1e-2);
    }
  }
  // A quarter turn: a point right of the centre shows above it.
  core::document::ViewState quarter;
  quarter.azimuth = -std::numbers::pi / 2;
  quarter.elevation = std::numbers::pi / 2;
  quarter.center = {0, 0};
  quarter.zoom = 10.0f;
  quarter.twist = static_cast<float>(std::numbers::pi / 2);
  const kit::Vec2f up = viewport::view_screen_map(quarter, area)(kit::Vec3{1, 0, 0});
  EXPECT_NEAR(up.x, kW / 2, 1e-3);
  EXPECT_NEAR(up.y, kH / 2 - 10.0f, 1e-3);
}

TEST(ViewTwist, ATwistedThreeDViewAgreesWithTheTextProjection) {
  const core::paint::RectF area{{0, 0}, {kW, kH}};
  const kit::Vec2f centre{kW / 2, kH / 2};
  core::document::ViewState v = core::document::default_view_for_preset(2);
  v.center = {5, -2};
  v.zoom = 3.0f;
  v.twist = 0.4f;
  v.plane_height = 1.5;
  const auto map = viewport::view_screen_map(v, area);
  for (const kit::Vec2 p : {kit::Vec2{6, -2}, kit::Vec2{5, 4}, kit::Vec2{-8, 1}}) {
    const kit::Vec2f text = world_to_screen_at(v, centre, p.x, p.y);
    const kit::Vec2f entity = map(kit::Vec3{p.x, p.y, 0});
    EXPECT_NEAR(entity.x, text.x, 1e-3);
    EXPECT_NEAR(entity.y, text.y, 1e-3);
  }
}

}  // namespace
}  // namespace orvo::ui::app::renderers
