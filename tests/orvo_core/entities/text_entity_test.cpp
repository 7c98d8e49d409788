#include <orvo/cad/entities/text.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;

Text text(std::string value, double h = 3.0) { return Text(EntityId{1}, std::move(value), {0, 0}, h); }

TEST(TextEntity, FrameWidthEstimateAndJustification) {
  const Text empty = text("");
  TextFrame f = empty.frame();
  EXPECT_DOUBLE_EQ(f.max_x - f.min_x, 0.85 * 1.5 * 3.0);
  EXPECT_DOUBLE_EQ(f.min_y, -1.0);
  EXPECT_DOUBLE_EQ(f.max_y, 3.0);

  struct Case { TextHAlign h; TextVAlign v; double min_x, min_y; };
  const double w = 0.85 * 2.5 * 3.0;  // "AB"
  const Case cases[] = {{TextHAlign::Right, TextVAlign::Top, -w, -4},
                        {TextHAlign::Center, TextVAlign::Bottom, -w / 2, 0},
                        {TextHAlign::Middle, TextVAlign::Top, -w / 2, -2},  // Middle overrides Top
                        {TextHAlign::Left, TextVAlign::Middle, 0, -2.5}};
  for (const Case& c : cases) {
    Text t = text("AB");
    t.halign = c.h;
    t.valign = c.v;
    t.alignment_point = Point2{5, 5};
    f = t.frame();
    EXPECT_EQ(f.origin, (Point2{5, 5}));
    EXPECT_NEAR(f.min_x, c.min_x, 1e-12);
    EXPECT_NEAR(f.min_y, c.min_y, 1e-12);
  }
  // Insertion resolved: the frame starts at the insertion point as Left/Baseline.
  Text resolved = text("AB");
  resolved.halign = TextHAlign::Right;
  resolved.alignment_point = Point2{5, 5};
  resolved.no_alignment = true;
  f = resolved.frame();
  EXPECT_EQ(f.origin, (Point2{0, 0}));
  EXPECT_DOUBLE_EQ(f.min_x, 0.0);
}

TEST(TextEntity, AlignedFitAndMirroredFrames) {
  Text fit = text("ABC");
  fit.halign = TextHAlign::Fit;
  fit.alignment_point = Point2{0, 4};
  TextFrame f = fit.frame();
  EXPECT_DOUBLE_EQ(f.max_x, 4.0);
  EXPECT_NEAR(f.angle, std::acos(-1.0) / 2, 1e-15);
  fit.alignment_point = Point2{0, 0};  // coincident: estimated width and stored rotation
  f = fit.frame();
  EXPECT_DOUBLE_EQ(f.max_x, 0.85 * 3.5 * 3.0);
  EXPECT_EQ(f.angle, 0.0);

  Text back = text("AB");
  back.generation_flags = 2 | 4;
  f = back.frame();
  EXPECT_LT(f.min_x, 0.0);
  EXPECT_EQ(f.max_x, 0.0);
  EXPECT_DOUBLE_EQ(f.min_y, -3.0);
  EXPECT_DOUBLE_EQ(f.max_y, 1.0);
}

TEST(TextEntity, GripsAndTransforms) {
  Text t = text("abc", 1.0);
  EXPECT_TRUE(t.move_grip(1, {0, 5}));  // no alignment point: index 1 is the rotation handle
  EXPECT_DOUBLE_EQ(t.rotation, 90.0);
  t.alignment_point = Point2{2, 0};
  ASSERT_EQ(t.snap_points().size(), 3u);
  EXPECT_EQ(t.snap_points()[1].kind, SnapPointKind::Endpoint);
  EXPECT_TRUE(t.move_grip(1, {3, 0}));
  EXPECT_EQ(*t.alignment_point, (Point2{3, 0}));
  EXPECT_TRUE(t.move_grip(2, {-1, 0}));
  EXPECT_DOUBLE_EQ(t.rotation, 180.0);
  EXPECT_FALSE(t.move_grip(3, {0, 0}));
  EXPECT_TRUE(t.move_grip(0, {1, 1}));
  EXPECT_EQ(t.insertion, (Point2{1, 1}));
  EXPECT_EQ(*t.alignment_point, (Point2{3, 0}));  // the insertion grip moves only the insertion point
  t.mirror({0, 0}, {0, 0});
  EXPECT_EQ(t.insertion, (Point2{1, 1}));
  EXPECT_DOUBLE_EQ(t.rotation, -180.0);
  t.scale({0, 0}, -2);
  EXPECT_DOUBLE_EQ(t.height, 2.0);
  EXPECT_EQ(t.insertion, (Point2{-2, -2}));
}

TEST(TextEntity, CacheKeyFeedsContentOnly) {
  const Text base = text("abc");
  const auto k = base.cache_key();
  for (int field = 0; field < 5; ++field) {
    Text c = base;
    switch (field) {
      case 0: c.value = "abd"; break;
      case 1: c.style = "OTHER"; break;
      case 2: c.height = 4; break;
      case 3: c.rotation = 1; break;
      default: c.width_factor = 2; break;
    }
    EXPECT_NE(c.cache_key(), k) << field;
  }
  Text moved = base;
  moved.translate(5, 5);
  EXPECT_EQ(moved.cache_key(), k);
}

TEST(TextEntity, DrawsAnUprightLabel) {
  Text t = text("Hi", 2.0);
  t.halign = TextHAlign::Right;
  t.valign = TextVAlign::Top;
  t.alignment_point = Point2{4, 0};
  RecordingPainter p;
  t.draw(p, ScreenMap::plan({0, 0}, 10.0, 100, 100), Rgba8{1, 2, 3, 255}, true);
  ASSERT_EQ(p.ops().size(), 1u);
  const auto& label = std::get<op::Text>(p.ops()[0]);
  EXPECT_EQ(label.text, "Hi");
  EXPECT_EQ(label.anchor, core::paint::Anchor::TopRight);
  EXPECT_EQ(label.pos, (kit::Vec2f{90, 50}));
  EXPECT_FLOAT_EQ(label.font.size, 28.0f);  // 20 px high times 1.4 without registered metrics
  EXPECT_EQ(label.color, (Rgba8{0, 150, 255, 255}));
  // Too small to paint, still selectable.
  RecordingPainter tiny;
  t.draw(tiny, ScreenMap::plan({0, 0}, 0.1, 100, 100), Rgba8{}, false);
  EXPECT_TRUE(tiny.ops().empty());
  EXPECT_TRUE(t.hit_test({3, -1}, 0.01));
}

}  // namespace
}  // namespace orvo::cad::entities
