#include <orvo/ui/viewport/panes.hpp>
#include <orvo/ui/viewport/viewport_frame.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::viewport {
namespace {

TEST(Panes, ConfigurationNames) {
  struct Case {
    const char* text;
    std::optional<std::uint8_t> code;
  };
  const Case cases[] = {{"single", 1}, {"2", 2}, {"Two Vertical", 2}, {"2-H", 3}, {"three_right", 4}, {"3L", 5},
                        {"above", 6},  {"3b", 7}, {"3v", 8}, {"3H", 9}, {"4", 10}, {"Four-Equal", 10}, {"4r", 11},
                        {"fourleft", 12}, {"5", std::nullopt}, {"", std::nullopt}, {"quad", std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(parse_viewport_configuration(c.text), c.code) << c.text;
}

TEST(Panes, TilesCoverTheArea) {
  for (std::uint8_t code = 2; code <= 12; ++code) {
    const auto tiles = configuration_tiles(code);
    float area = 0;
    for (const auto& t : tiles) area += (t.max.x - t.min.x) * (t.max.y - t.min.y);
    EXPECT_NEAR(area, 1.0f, 1e-5) << int(code);
  }
  EXPECT_TRUE(configuration_tiles(1).empty());
  EXPECT_EQ(configuration_tiles(10).size(), 4u);
  EXPECT_EQ(configuration_tiles(99).size(), 1u);
}

TEST(Panes, ApplyKeepsActivePaneWhenValid) {
  Viewport vp;
  vp.view.zoom = 7.0f;
  apply_viewport_configuration(vp, 10);
  vp.active_pane = 3;
  apply_viewport_configuration(vp, 10);
  EXPECT_EQ(vp.active_pane, 3u);
  for (const Pane& p : vp.panes) EXPECT_EQ(p.view.zoom, 7.0f);
  apply_viewport_configuration(vp, 2);
  EXPECT_EQ(vp.active_pane, 0u);
  apply_viewport_configuration(vp, 1);
  EXPECT_TRUE(vp.panes.empty());
}

TEST(Panes, StandardViewsForFourPanes) {
  Viewport vp;
  apply_viewport_configuration(vp, 10);
  setup_panes_3d(vp, core::paint::RectF{{0, 0}, {100, 50}}, {800, 600});
  constexpr double pi = std::numbers::pi;
  EXPECT_TRUE(is_plan_view(vp.panes[0].view));
  EXPECT_EQ(vp.panes[1].view.elevation, 0.0);
  EXPECT_EQ(vp.panes[1].view.azimuth, -pi / 2);
  EXPECT_EQ(vp.panes[2].view.azimuth, 0.0);
  EXPECT_EQ(vp.panes[3].view.azimuth, -pi / 4);
  // The plan pane (400 x 300 points) fits 100 x 50 with the 0.95 margin.
  EXPECT_FLOAT_EQ(vp.panes[0].view.zoom, 3.8f);
  EXPECT_EQ(vp.panes[0].view.center, (kit::Vec2{50, 25}));
}

TEST(Panes, PressInAnotherPaneOnlyActivatesIt) {
  kit::RwLock<core::document::OpenDocuments> docs{core::document::OpenDocuments{}};
  docs.write()->new_drawing();
  Viewport vp;
  apply_viewport_configuration(vp, 2);
  ViewportInput in;
  in.rect = RectF{{0, 0}, {200, 100}};
  in.pointer = kit::Vec2f{150, 50};
  in.hovered = true;
  vp.pane_env_done = true;
  viewport_frame(vp, in, docs);
  in.primary_down = true;
  const auto r = viewport_frame(vp, in, docs);
  EXPECT_EQ(vp.active_pane, 1u);
  EXPECT_FALSE(r.primary_pressed);
  in.primary_down = false;
  EXPECT_FALSE(viewport_frame(vp, in, docs).click);
}

}  // namespace
}  // namespace orvo::ui::viewport
