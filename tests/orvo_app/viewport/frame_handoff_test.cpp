// What a pane hands the GPU world mesh: shading modes from the visual style, and the scene lights.
#include <orvo/ui/viewport/paint/frame_handoff.hpp>

#include <orvo/cad/entities/light.hpp>
#include <orvo/core/document/document.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::ui::viewport::paint {
namespace {

TEST(FrameShading, ModesFromTheVisualStyle) {
  struct Case {
    VisualStyleRecord style;
    float shade;
  };
  const Case cases[] = {
      {{.face_style = 2}, 0.0f},
      {{.face_opacity = 99.4f, .face_style = 0, .material_display = 1}, 4.0f},  // X-ray wins over materials
      {{.face_opacity = 99.5f, .face_style = 0, .material_display = 1}, 5.0f},
      {{.face_style = 1, .face_colour_mode = 3}, 2.0f},
      {{.face_style = 0, .face_colour_mode = 1}, 3.0f},
      {{.face_style = 0, .face_colour_mode = 3}, 3.0f},
      {{.face_style = 0, .face_colour_mode = 2}, 1.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(frame_shading(c.style, false, true, false).shade_mode, c.shade);

  const VisualStyleRecord edges{.edge_colour_mode = 1, .depth = true};
  EXPECT_EQ(frame_shading(edges, false, true, false).edge_mono, 1.0f);
  EXPECT_EQ(frame_shading(edges, false, false, false).edge_mono, 2.0f);
  EXPECT_EQ(frame_shading({}, false, false, false).edge_mono, 0.0f);
  // A plan view uses the matrix path only when the style asks for depth; other views always do.
  EXPECT_FALSE(frame_shading({}, true, true, false).use_matrix);
  EXPECT_TRUE(frame_shading(edges, true, true, false).use_matrix);
  EXPECT_TRUE(frame_shading({}, false, true, false).use_matrix);
  // The colour boost applies on a dark background only.
  EXPECT_TRUE(frame_shading({}, true, true, true).color_boost);
  EXPECT_FALSE(frame_shading({}, true, false, true).color_boost);
  // The built-in styles: 2D Wireframe draws no faces without depth; X-ray is see-through; unknown
  // kinds fall back to 2D Wireframe.
  EXPECT_EQ(frame_shading(builtin_visual_style(0), true, true, false).shade_mode, 0.0f);
  EXPECT_EQ(frame_shading(builtin_visual_style(9), false, true, false).shade_mode, 4.0f);
  EXPECT_EQ(frame_shading(builtin_visual_style(5), false, true, false).shade_mode, 5.0f);
  EXPECT_FALSE(builtin_visual_style(200).depth);
}

TEST(SceneLights, DrawingLightsWhenRenderedAndTheSunAboveTheHorizon) {
  namespace ent = cad::entities;
  core::document::Document doc{"lights"};
  auto spot = std::make_unique<ent::LightEntity>(doc.next_entity_id(), ent::LightType::Spot, kit::Vec3{0, 0, 10},
                                                 kit::Vec3{0, 0, 0});
  spot->hotspot_angle = 30.0f;
  spot->light_values = {1.0f, 0.5f, 0.25f, 2.0f};
  doc.add_entity(std::move(spot));
  doc.add_entity(std::make_unique<ent::LightEntity>(doc.next_entity_id(), ent::LightType::Point, kit::Vec3{1, 2, 3},
                                                    kit::Vec3{5, 5, 5}));
  // A distant light whose target is its position keeps the default downward direction.
  doc.add_entity(std::make_unique<ent::LightEntity>(doc.next_entity_id(), ent::LightType::Distant, kit::Vec3{1, 1, 1},
                                                    kit::Vec3{1, 1, 1}));
  SunSettings sun;
  EXPECT_TRUE(scene_lights(&doc, 1.0f, sun).empty());
  EXPECT_TRUE(scene_lights(nullptr, 5.0f, sun).empty());
  const std::vector<SceneLight> lights = scene_lights(&doc, 5.0f, sun);
  ASSERT_EQ(lights.size(), 3u);
  std::size_t spots = 0, points = 0, distant = 0;
  for (const SceneLight& l : lights) {
    switch (l.kind) {
      case SceneLightKind::Spot:
        ++spots;
        EXPECT_EQ(l.direction, (std::array<float, 3>{0, 0, -1}));
        EXPECT_NEAR(l.cone_inner, 30.0 * 3.14159265358979 / 180.0, 1e-6);
        EXPECT_EQ(l.colour, (std::array<float, 3>{1.0f, 0.5f, 0.25f}));
        EXPECT_EQ(l.intensity, 2.0f);
        break;
      case SceneLightKind::Point:
        ++points;
        EXPECT_EQ(l.direction, (std::array<float, 3>{0, 0, -1}));  // points shine every way
        EXPECT_EQ(l.position, (std::array<float, 3>{1, 2, 3}));
        break;
      case SceneLightKind::Distant:
        ++distant;
        EXPECT_EQ(l.direction, (std::array<float, 3>{0, 0, -1}));
        break;
    }
  }
  EXPECT_EQ(spots + points + distant, 3u);

  // The sun at noon in summer shines down; at midnight it adds nothing.
  sun.on = true;
  sun.hour = 12;
  sun.month = 6;
  const std::vector<SceneLight> lit = scene_lights(&doc, 1.0f, sun);
  ASSERT_EQ(lit.size(), 1u);
  EXPECT_EQ(lit[0].kind, SceneLightKind::Distant);
  EXPECT_LT(lit[0].direction[2], -0.5f);
  const auto& d = lit[0].direction;
  EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 1.0f, 1e-5);
  sun.hour = 0;
  EXPECT_TRUE(scene_lights(&doc, 1.0f, sun).empty());
}

}  // namespace
}  // namespace orvo::ui::viewport::paint
