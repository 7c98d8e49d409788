// The selection and zoom bands recorded headless: rectangle colours, the lasso's scanline fill and
// outline, the opacity setting, and the zoom rectangle in either drag direction.
#include <orvo/ui/viewport/paint/paint_pass.hpp>
#include <orvo/ui/viewport/paint/selection_bands.hpp>

#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::viewport::paint {
namespace {

namespace op = core::paint::op;
using core::paint::PaintOp;
using core::paint::RecordingPainter;
using core::paint::RectF;

core::document::ViewState plan_view() {
  core::document::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = 1.0f;
  return v;
}

TEST(SelectionBands, RectangleFillThenOutlineInWindowOrCrossingColours) {
  const ColourScheme dark = ColourScheme::dark();
  const core::document::ViewState view = plan_view();
  for (const bool crossing : {false, true}) {
    SelectionBands bands;
    bands.rect = std::array<float, 4>{10, 20, 110, 70};
    bands.crossing = crossing;
    bands.area_effect = false;  // the rectangle keeps its fill
    RecordingPainter painter;
    draw_selection_bands(painter, bands, view, {0, 0}, std::nullopt, dark);
    const std::vector<op::Rect> rects = painter.ops_of<op::Rect>();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].fill, crossing ? dark.crossing_fill : dark.window_fill);
    EXPECT_EQ(rects[1].stroke, (core::paint::Stroke{1.0f, crossing ? dark.crossing_stroke : dark.window_stroke}));
    EXPECT_EQ(rects[1].r, (RectF{{10, 20}, {110, 70}}));
  }
}

TEST(SelectionBands, LassoScanlinesEvenOddAndOpacity) {
  // A square 20 points high: rows at y = 1, 3, ..., 19 from its top, one span each.
  const std::vector<Vec2f> square = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
  const LassoFill fill = lasso_fill(square, {1, 2, 3, 4});
  EXPECT_EQ(fill.vertices.size(), 10u * 4u);
  EXPECT_EQ(fill.indices.size(), 10u * 6u);
  EXPECT_EQ(fill.vertices[0].pos, (Vec2f{0, 0}));
  EXPECT_EQ(fill.vertices[2].pos, (Vec2f{40, 2}));
  // A bow tie crosses itself: two spans per row away from the crossing, by the even-odd rule.
  const std::vector<Vec2f> bow = {{0, 0}, {40, 20}, {40, 0}, {0, 20}};
  const LassoFill bow_fill = lasso_fill(bow, {1, 2, 3, 4});
  ASSERT_FALSE(bow_fill.vertices.empty());
  EXPECT_EQ(bow_fill.vertices.size() % 8, 0u);
  EXPECT_GT(bow_fill.vertices[1].pos.x, 0.0f);
  EXPECT_LT(bow_fill.vertices[1].pos.x, 20.0f);
  // Flatter than a point: nothing to fill.
  EXPECT_TRUE(lasso_fill(std::vector<Vec2f>{{0, 0}, {40, 0.5f}, {10, 0.2f}}, {1, 2, 3, 4}).indices.empty());

  const ColourScheme dark = ColourScheme::dark();
  SelectionBands bands;
  bands.lasso = {{-20, 10}, {20, 10}, {20, -10}, {-20, -10}};
  struct Case {
    std::uint32_t opacity;
    std::optional<std::uint8_t> alpha;  // none: no fill
  };
  const Case cases[] = {{25, dark.window_fill.a}, {100, 120}, {200, 120}, {0, std::nullopt}};
  for (const Case& c : cases) {
    bands.area_opacity = c.opacity;
    RecordingPainter painter;
    draw_selection_bands(painter, bands, plan_view(), {100, 100}, std::nullopt, dark);
    const std::vector<op::Triangles> meshes = painter.ops_of<op::Triangles>();
    ASSERT_EQ(meshes.size(), c.alpha ? 1u : 0u) << c.opacity;
    if (c.alpha) {
      EXPECT_EQ(meshes[0].verts[0].color.a, *c.alpha) << c.opacity;
    }
    const std::vector<op::Polyline> outline = painter.ops_of<op::Polyline>();
    ASSERT_EQ(outline.size(), 1u);
    EXPECT_EQ(outline[0].pts.size(), 5u);  // back to the first point
    EXPECT_EQ(outline[0].pts.front(), (Vec2f{80, 90}));
    EXPECT_EQ(outline[0].stroke, (core::paint::Stroke{1.5f, dark.window_stroke}));
  }
  // Two points: the outline alone.
  bands.lasso = {{0, 0}, {10, 10}};
  RecordingPainter painter;
  draw_selection_bands(painter, bands, plan_view(), {0, 0}, std::nullopt, dark);
  EXPECT_TRUE(painter.ops_of<op::Triangles>().empty());
  EXPECT_EQ(painter.ops_of<op::Polyline>().size(), 1u);
}

TEST(SelectionBands, ZoomWindowEitherWayInThePanePass) {
  PaneScene scene;
  scene.view = plan_view();
  scene.bands.zoom_corner = Vec2f{300, 200};
  scene.pointer = Vec2f{100, 50};  // dragged up and to the left
  RecordingPainter painter(RectF{{0, 0}, {2000, 2000}});
  paint_pane(painter, scene);
  const std::vector<op::Rect> rects = painter.ops_of<op::Rect>();
  ASSERT_EQ(rects.size(), 2u);  // the background, the band
  EXPECT_EQ(rects[1].r, (RectF{{100, 50}, {300, 200}}));
  EXPECT_EQ(rects[1].stroke, (core::paint::Stroke{1.0f, ColourScheme::dark().rubber_band}));
  EXPECT_EQ(rects[1].fill, Rgba8::clear());
}

}  // namespace
}  // namespace orvo::ui::viewport::paint
