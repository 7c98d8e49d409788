// Grip glyphs: pixel-snapped squares in their state colours, triangles for kind 6, bars at
// polyline segment midpoints, and the dimension text grip's cross.
#include <orvo/ui/app/renderers/grip_rendering.hpp>

#include <orvo/cad/entities/polyline.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::app::renderers {
namespace {

namespace ent = cad::entities;
namespace op = core::paint::op;
using core::paint::RecordingPainter;

TEST(Grips, SquaresSnapToPixelsInTheirStateColours) {
  const GripPalette pal = GripPalette::for_tone(true);
  struct Case {
    GripState state;
    Rgba8 fill, stroke;
    float width;
  };
  for (const Case& c : {Case{GripState::Cold, {33, 96, 196, 255}, {16, 50, 105, 255}, 1.0f},
                        Case{GripState::Hover, {114, 162, 226, 255}, {255, 136, 0, 255}, 1.5f},
                        Case{GripState::Hot, {204, 51, 51, 255}, {122, 28, 28, 255}, 1.0f}}) {
    RecordingPainter p;
    paint_grip(p, 10.4f, 20.6f, 0, pal, c.state, 5.0f);
    ASSERT_EQ(p.ops().size(), 2u);
    const auto& fill = std::get<op::Rect>(p.ops()[0]);
    const auto& outline = std::get<op::Rect>(p.ops()[1]);
    EXPECT_EQ(fill.r, (core::paint::RectF{{5, 16}, {15, 26}}));
    EXPECT_EQ(fill.fill, c.fill);
    EXPECT_EQ(outline.stroke, (core::paint::Stroke{c.width, c.stroke}));
  }
  RecordingPainter odd;
  paint_grip(odd, 0, 0, 0, pal, GripState::Cold, 4.3f);
  EXPECT_EQ(std::get<op::Rect>(odd.ops()[0]).r, (core::paint::RectF{{-4.5f, -4.5f}, {4.5f, 4.5f}}));
  RecordingPainter tri;
  paint_grip(tri, 0, 0, 6, pal, GripState::Cold, 4.0f);
  ASSERT_EQ(tri.ops().size(), 1u);
  EXPECT_EQ(std::get<op::Path>(tri.ops()[0]).pts.size(), 3u);
}

TEST(Grips, PolylineMidpointBars) {
  core::document::ViewState view;
  view.azimuth = -std::numbers::pi / 2;
  view.elevation = std::numbers::pi / 2;
  view.zoom = 1.0f;
  std::vector<ent::PolylineVertex> v{{0, 0}, {10, 0}, {10, 10}};
  for (const bool closed : {false, true}) {
    ent::Polyline pl(ent::EntityId{1}, v, closed);
    RecordingPainter p;
    draw_entity_grips(p, pl, GripPaneInput{&view, {0, 0}, 5.0f, true, std::nullopt, std::nullopt, {}});
    std::size_t bars = 0;
    for (const auto& o : p.ops()) bars += std::holds_alternative<op::Path>(o) ? 1 : 0;
    EXPECT_EQ(bars, closed ? 3u : 2u);
  }
  // A segment whose ends share one pixel gets a horizontal bar.
  ent::Polyline dot(ent::EntityId{2}, {{0, 0}, {0.0001, 0}}, false);
  RecordingPainter p;
  draw_entity_grips(p, dot, GripPaneInput{&view, {0, 0}, 5.0f, true, std::nullopt, std::nullopt, {}});
  for (const auto& o : p.ops()) {
    if (const auto* bar = std::get_if<op::Path>(&o)) {
      EXPECT_NEAR(bar->pts[1].x - bar->pts[0].x, 11.5f, 1e-4);
    }
  }
}

}  // namespace
}  // namespace orvo::ui::app::renderers
