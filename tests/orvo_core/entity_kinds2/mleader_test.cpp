#include <orvo/cad/entities/mleader.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <variant>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;

MLeader with_text(std::string text, Point2 dogleg = {14, 10}) {
  MLeader m(EntityId{1});
  m.leaders.push_back({dogleg, {{0, 0}, {10, 10}}});
  m.content_kind = MLeaderContent::MText;
  m.text = std::move(text);
  m.content_location = {16, 10};
  return m;
}

TEST(MLeaderText, PlainTextDropsFormatCodes) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"\\fArial|b1|i0;Note\\PLine 2", "Note\nLine 2"},
      {"a \\Lword\\l b", "a word b"},
      {"\\pxi-3,l3;Word", "Word"},
      {"{\\C1;red} and \\{braces\\}", "red and {braces}"},
      {"50\\\\50\\", "50\\50"},
      {"\\H2.5x;big\\Xgone", "biggone"},
  };
  for (const Case& c : cases) EXPECT_EQ(mleader_plain_text(c.in), c.out) << c.in;
}

TEST(MLeaderEntity, NewHasOnlyItsLanding) {
  MLeader m(EntityId{3});
  EXPECT_EQ(m.bounds().min, (Point2{0, 0}));
  EXPECT_EQ(m.bounds().max, (Point2{0, 0}));
  EXPECT_EQ(m.snap_points(), (std::vector<SnapPoint>{{SnapPointKind::Insertion, 0, 0}}));
  ASSERT_TRUE(m.move_grip(0, {4, 5}));
  EXPECT_EQ(m.content_location, (Point2{4, 5}));
  EXPECT_FALSE(m.move_grip(1, {0, 0}));
  EXPECT_EQ(m.type_name(), "MLeader");
}

TEST(MLeaderEntity, LeaderArrowDoglegAndTextBox) {
  MLeader m = with_text("Note");
  // Dogleg hit.
  EXPECT_TRUE(m.hit_test({12, 10}, 0.1));
  // Inside the arrowhead, off the leader line: tip (0,0), base centre 2.5 along the leader.
  EXPECT_TRUE(m.hit_test({1.0, 0.8}, 0.01));
  EXPECT_FALSE(m.hit_test({1.0, 2.0}, 0.01));
  // Estimated text box: 4 chars x 0.75 x 2.5 = 7.5 wide to the right of the landing.
  EXPECT_TRUE(m.hit_test({23.4, 10}, 0.01));
  EXPECT_FALSE(m.hit_test({23.6, 10}, 0.01));
  const Bounds2D b = m.bounds();
  EXPECT_NEAR(b.max.x, 23.5, 1e-12);
  EXPECT_NEAR(b.max.y, 10 + 0.6975 * 2.5, 1e-12);
  // A dogleg pointing left puts the text left of the anchor.
  MLeader left = with_text("Note", {6, 10});
  left.measured_width = 20;
  left.measured_height = 5;
  const auto box = left.text_box();
  ASSERT_TRUE(box);
  EXPECT_EQ(box->first.x, 16 - 20);
  EXPECT_EQ(box->second.x, 16);
  EXPECT_NEAR(box->second.y, 12.5, 1e-12);
  // Height 0 reads as 2.5.
  MLeader zero = with_text("Note");
  zero.text_height = 0;
  EXPECT_EQ(zero.bounds().max.x, m.bounds().max.x);
}

TEST(MLeaderEntity, DrawsLeadersArrowsTextAndMarkers) {
  MLeader m = with_text("Note");
  const ScreenMap map = ScreenMap::plan({0, 0}, 4.0, 200, 200);
  RecordingPainter rec;
  m.draw(rec, map, Rgba8{1, 2, 3, 255}, true);
  std::size_t lines = 0, arrows = 0, texts = 0, markers = 0;
  for (const auto& o : rec.ops()) {
    lines += std::holds_alternative<op::Line>(o);
    arrows += std::holds_alternative<op::FillPolygon>(o);
    markers += std::holds_alternative<op::Rect>(o);
    if (const auto* t = std::get_if<op::Text>(&o)) {
      ++texts;
      EXPECT_EQ(t->text, "Note");
      EXPECT_EQ(t->color, (Rgba8{0, 150, 255, 255}));
    }
  }
  EXPECT_EQ(lines, 2u);    // leader and dogleg
  EXPECT_EQ(arrows, 1u);
  EXPECT_EQ(texts, 1u);
  EXPECT_EQ(markers, 4u);  // two vertices, the dogleg end, the landing
  EXPECT_GT(m.measured_width, 0.0);
  EXPECT_GT(m.measured_height, 0.0);

  // Zoomed out below the mark threshold: one faded bar and the measured sizes drop.
  RecordingPainter far;
  m.draw(far, ScreenMap::plan({0, 0}, 1.2 / 2.5, 200, 200), Rgba8{200, 100, 40, 255}, false);
  const auto& bar = std::get<op::Line>(far.ops().back());
  EXPECT_NEAR(bar.stroke.width, 1.2f, 1e-5f);
  EXPECT_EQ(bar.stroke.color, (Rgba8{150, 75, 30, 191}));
  EXPECT_EQ(m.measured_width, 0.0);
  EXPECT_NEAR((bar.b.x - bar.a.x) / (1.2 / 2.5), 0.85 * 2.5 * 4.5, 1e-3);
}

TEST(MLeaderEntity, BlockContentDrawsNoText) {
  MLeader m = with_text("ignored");
  m.content_kind = MLeaderContent::Block;
  m.block_name = "DETAIL_TAG";
  RecordingPainter rec;
  m.draw(rec, ScreenMap::plan({0, 0}, 4.0, 200, 200), Rgba8{1, 2, 3, 255}, false);
  for (const auto& o : rec.ops()) EXPECT_FALSE(std::holds_alternative<op::Text>(o));
  EXPECT_FALSE(m.text_box());
  EXPECT_FALSE(m.hit_test({18, 10}, 0.01));
  const auto copy = m.clone_box();
  ASSERT_NE(entity_cast<MLeader>(*copy), nullptr);
  EXPECT_EQ(entity_cast<MLeader>(*copy)->block_name, "DETAIL_TAG");
}

TEST(MLeaderEntity, GripsAndTransforms) {
  MLeader m = with_text("Note");
  m.text_location = Point2{20, 0};
  const auto grips = m.grip_points();
  ASSERT_EQ(grips.size(), 4u);
  EXPECT_EQ(grips[2], (SnapPoint{SnapPointKind::Endpoint, 14, 10}));
  ASSERT_TRUE(m.move_grip(2, {15, 10}));
  EXPECT_EQ(*m.leaders[0].dogleg_end, (Point2{15, 10}));
  ASSERT_TRUE(m.move_grip(3, {30, 30}));
  EXPECT_EQ(*m.text_location, (Point2{20, 0}));  // the text anchor stays
  EXPECT_FALSE(m.move_grip(4, {0, 0}));
  m.scale({0, 0}, -2);
  EXPECT_EQ(m.text_height, 5.0);
  EXPECT_EQ(m.arrow_size, 5.0);
  EXPECT_EQ(m.leaders[0].vertices[1], (Point2{-20, -20}));
  m.translate(1, 1);
  EXPECT_EQ(*m.text_location, (Point2{-39, 1}));
  m.mirror({0, 0}, {0, 1e-6});  // too short
  EXPECT_EQ(*m.text_location, (Point2{-39, 1}));
}

}  // namespace
}  // namespace orvo::cad::entities
