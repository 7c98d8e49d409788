#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/paint/recording_painter.hpp>
#include <orvo/core/paint/screen_map.hpp>

#include <gtest/gtest.h>

namespace orvo::core::paint {
namespace {

TEST(ScreenMap, PlanViewAndComposition) {
  const ScreenMap map = ScreenMap::plan({10, 20}, 2.0, 800, 600);
  EXPECT_EQ(map(kit::Vec2{10, 20}), (Vec2f{400, 300}));
  EXPECT_EQ(map(kit::Vec2{11, 21}), (Vec2f{402, 298}));  // y up in the world, down on screen
  const ScreenMap shift(ScreenMap::Matrix{1, 0, 0, 5, 0, 1, 0, -5, 0, 0, 1, 0, 0, 0, 0, 1});
  EXPECT_EQ(map.then(shift)(kit::Vec2{10, 20}), (Vec2f{405, 295}));
  EXPECT_EQ(ScreenMap()(kit::Vec3{3, 4, 9}), (Vec2f{3, 4}));
}

TEST(RecordingPainter, RecordsOpsAndMeasuresByCodePoints) {
  RecordingPainter p;
  p.line({0, 0}, {1, 1}, Stroke{1.0f, Rgba8{1, 2, 3, 255}});
  p.arc({0, 0}, 1.0f, 0.0f, 1.0f, 4, entity_stroke(Rgba8{}, true));
  {
    ClipScope clip(p, RectF{{0, 0}, {5, 5}});
  }
  ASSERT_EQ(p.ops().size(), 4u);
  const auto& poly = std::get<op::Polyline>(p.ops()[1]);
  EXPECT_EQ(poly.pts.size(), 5u);
  EXPECT_EQ(poly.stroke, (Stroke{2.0f, Rgba8{0, 150, 255, 255}}));
  EXPECT_EQ(std::get<op::Clip>(p.ops()[3]).r, (RectF{{0, 0}, {1e6f, 1e6f}}));
  EXPECT_EQ(p.measure_text("\xC3\xA4" "bc", FontSpec{{}, 10.0f}), (Vec2f{18.0f, 10.0f}));
}

TEST(EntityDraw, StrokeRuleAndNoMutation) {
  cad::entities::Dimension d(cad::entities::EntityId{1});
  d.ext2 = {10, 0};
  d.dim_line_point = {0, 5};
  RecordingPainter p;
  const ScreenMap map;
  d.draw(p, map, Rgba8{9, 9, 9, 255}, false);
  d.draw(p, map, Rgba8{9, 9, 9, 255}, true);
  // Two extension lines, the dimension line, two arrows and the text, twice.
  ASSERT_EQ(p.ops().size(), 12u);
  EXPECT_EQ(std::get<op::Line>(p.ops()[2]), (op::Line{{0, 5}, {10, 5}, Stroke{1.0f, Rgba8{9, 9, 9, 255}}}));
  EXPECT_EQ(std::get<op::Line>(p.ops()[6]).stroke, (Stroke{2.0f, Rgba8{0, 150, 255, 255}}));

  const cad::entities::Text t(cad::entities::EntityId{2}, "Hi", {1, 1}, 2.0);
  RecordingPainter tp;
  t.draw(tp, map, Rgba8{}, false);
  ASSERT_EQ(tp.ops().size(), 1u);
  EXPECT_EQ(std::get<op::Text>(tp.ops()[0]).text, "Hi");
  EXPECT_EQ(std::get<op::Text>(tp.ops()[0]).font.size, 2.8f);  // 1.4 em per cap without metrics
}

TEST(TextEntity, SnapsGripsAndTransforms) {
  cad::entities::Text t(cad::entities::EntityId{2}, "abc", {0, 0}, 1.0);
  auto snaps = t.snap_points();
  ASSERT_EQ(snaps.size(), 2u);
  EXPECT_EQ(snaps[0].kind, cad::entities::SnapPointKind::Insertion);
  EXPECT_EQ(snaps[1].kind, cad::entities::SnapPointKind::Node);
  EXPECT_DOUBLE_EQ(snaps[1].x, 3.0);
  EXPECT_FALSE(t.move_grip(5, {1, 1}));
  EXPECT_TRUE(t.move_grip(0, {2, 3}));
  EXPECT_EQ(t.insertion, (kit::Vec2{2, 3}));
  t.rotate({0, 0}, 1.5707963267948966);
  EXPECT_NEAR(t.insertion.x, -3, 1e-12);
  EXPECT_NEAR(t.rotation, 90, 1e-12);
  EXPECT_NE(t.cache_key(), 0u);
  cad::entities::Text same = t;
  EXPECT_EQ(same.cache_key(), t.cache_key());
  same.value = "abd";
  EXPECT_NE(same.cache_key(), t.cache_key());
}

}  // namespace
}  // namespace orvo::core::paint
