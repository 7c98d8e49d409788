#include <orvo/ui/viewport/gpu/world_mesh_uniforms.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::gpu {
namespace {

using paint::SceneLight;
using paint::SceneLightKind;

TEST(WorldMeshUniforms, SceneLightsAreRebasedNormalisedAndScaled) {
  SceneLight spot;
  spot.position = {1000000.5f, 2000000.25f, 3.0f};
  spot.direction = {0, 0, -2};
  spot.colour = {1.0f, 0.5f, 0.25f};
  spot.intensity = 2.0f;
  spot.cone_inner = static_cast<float>(60.0 * std::numbers::pi / 180.0);  // whole cones
  spot.cone_outer = static_cast<float>(90.0 * std::numbers::pi / 180.0);
  spot.kind = SceneLightKind::Spot;
  SceneLight flat;  // no direction: straight down
  flat.direction = {0, 0, 0};
  const SceneLight lights[] = {spot, flat};
  const RenderUniform r = render_uniform(lights, {1000000.0, 2000000.0}, ViewUniform{});

  EXPECT_EQ(r.light_count[0], 2.0f);
  const RenderLight& s = r.lights[0];
  EXPECT_FLOAT_EQ(s.position[0], 0.5f);
  EXPECT_FLOAT_EQ(s.position[1], 0.25f);
  EXPECT_FLOAT_EQ(s.position[2], 3.0f);
  EXPECT_EQ(s.position[3], 2.0f);  // spot
  EXPECT_FLOAT_EQ(s.direction[2], -1.0f);
  EXPECT_EQ(s.direction[3], 0.0f);  // unlimited range
  EXPECT_FLOAT_EQ(s.color[0], 2.0f);
  EXPECT_FLOAT_EQ(s.color[1], 1.0f);
  EXPECT_FLOAT_EQ(s.color[2], 0.5f);
  EXPECT_NEAR(s.color[3], std::cos(std::numbers::pi / 6), 1e-6);  // 30 degrees from the axis
  EXPECT_NEAR(s.params[0], std::cos(std::numbers::pi / 4), 1e-6);
  EXPECT_EQ(s.params[1], 4.0f);
  EXPECT_EQ(r.lights[1].position[3], 0.0f);  // distant
  EXPECT_EQ(r.lights[1].direction, (std::array<float, 4>{0, 0, -1, 0}));
  // Unused slots stay zero, pointing down.
  EXPECT_EQ(r.lights[2].color, (std::array<float, 4>{0, 0, 0, 0}));
  EXPECT_EQ(r.lights[2].direction[2], -1.0f);
  // The fixed material and ambient of the rendered style.
  EXPECT_EQ(r.ambient, (std::array<float, 4>{1, 1, 1, 0.28f}));
  EXPECT_EQ(r.material, (std::array<float, 4>{0.5f, 32, 1, 0}));
}

TEST(WorldMeshUniforms, OnlyTheFirstEightLightsAreUsedAndBadValuesGoDark) {
  std::vector<SceneLight> many(9);
  many[8].intensity = 5.0f;
  many[0].intensity = std::nanf("");
  many[1].colour = {INFINITY, 1, 1};
  const RenderUniform r = render_uniform(many, {}, ViewUniform{});
  EXPECT_EQ(r.light_count[0], 8.0f);
  for (float c : r.lights[7].color) EXPECT_TRUE(std::isfinite(c));
  EXPECT_EQ(r.lights[0].color[0], 0.0f);
  EXPECT_EQ(r.lights[1].color[0], 0.0f);
  EXPECT_EQ(r.lights[1].color[1], 1.0f);
}

TEST(WorldMeshUniforms, EyeDirectionComesFromTheViewMatrix) {
  struct Case {
    bool three_d;
    double azimuth, elevation;
    std::array<float, 3> eye;
  };
  const double half_pi = std::numbers::pi / 2;
  const double iso_b = std::asin(1.0 / std::sqrt(3.0));
  const float third = static_cast<float>(1.0 / std::sqrt(3.0));
  for (const Case& c : {Case{false, 0, 0, {0, 0, 1}}, Case{true, -half_pi, half_pi, {0, 0, 1}},
                        Case{true, 0, 0, {1, 0, 0}},
                        Case{true, -3 * std::numbers::pi / 4, iso_b, {-third, -third, third}}}) {
    FrameView view{.width_px = 200, .height_px = 100, .three_d = c.three_d, .azimuth = c.azimuth,
                   .elevation = c.elevation};
    const ViewUniform u = view_uniform(view, {});
    EXPECT_EQ(u.use_matrix, c.three_d ? 1.0f : 0.0f);
    const RenderUniform r = render_uniform({}, {}, u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.view_dir[i], c.eye[i], 1e-5) << c.azimuth << " " << i;
    EXPECT_EQ(r.light_count[0], 0.0f);
  }
}

TEST(WorldMeshUniforms, ViewBlockRebasesTheCentreAndSizesInPoints) {
  const FrameView view{.view_center = {1000000.5, -2000000.25}, .zoom = 4.0, .twist = 0.5f, .width_px = 300,
                       .height_px = 200, .px_per_point = 2.0f, .tint_all = true, .shade_mode = 5.0f,
                       .three_d = true, .depth = true};
  const ViewUniform u = view_uniform(view, {1000000.0, -2000000.0});
  EXPECT_EQ(u.view_center, (std::array<float, 2>{0.5f, -0.25f}));
  EXPECT_EQ(u.screen_size, (std::array<float, 2>{150.0f, 100.0f}));
  EXPECT_EQ(u.viewport_center, (std::array<float, 2>{75.0f, 50.0f}));
  EXPECT_FLOAT_EQ(u.view_twist[0], std::cos(0.5f));
  EXPECT_EQ(u.color_override, view.selection_color);
  EXPECT_EQ(u.depth_mode, 1.0f);
  EXPECT_EQ(u.shade_mode, 5.0f);
  EXPECT_EQ(u.px_per_point, 2.0f);
}

}  // namespace
}  // namespace orvo::ui::viewport::gpu
