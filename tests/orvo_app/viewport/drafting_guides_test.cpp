// The drafting aids recorded headless: the base-point band and its labels, the ortho guides and
// the polar ray clipped to the pane with its tooltip.
#include <orvo/ui/viewport/paint/drafting_guides.hpp>
#include <orvo/ui/viewport/paint/paint_pass.hpp>

#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::viewport::paint {
namespace {

namespace op = core::paint::op;
using core::paint::PaintOp;
using core::paint::RecordingPainter;
using core::paint::RectF;
using input::ViewportMode;

core::document::ViewState plan_view() {
  core::document::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = 1.0f;
  return v;
}

const RectF kPane{{0, 0}, {800, 600}};  // world (0, 0) on (400, 300)

TEST(DraftingGuides, DashesOfEightWithGapsOfFive) {
  RecordingPainter painter;
  draw_dashed_segment(painter, {0, 0}, {30, 0}, {1, 2, 3, 255});
  const std::vector<op::Line> dashes = painter.ops_of<op::Line>();
  ASSERT_EQ(dashes.size(), 3u);  // 0-8, 13-21, 26-30
  EXPECT_EQ(dashes[1].a, (Vec2f{13, 0}));
  EXPECT_EQ(dashes[2].b, (Vec2f{30, 0}));
  painter.clear();
  draw_dashed_segment(painter, {5, 5}, {5.005f, 5}, {1, 2, 3, 255});
  EXPECT_TRUE(painter.ops().empty());
}

TEST(DraftingGuides, BandLabels) {
  const ColourScheme dark = ColourScheme::dark();
  struct Case {
    BandLabel mode;
    kit::Vec2 pointer;
    const char* label;  // empty: none
    std::size_t edges;  // dashed runs start at the base, or at each rectangle corner
  };
  const Case cases[] = {{BandLabel::Distance, {3, 4}, "5.0000", 1},
                        {BandLabel::Distance, {0, 0}, "0.0000", 0},
                        {BandLabel::Angle, {0, -10}, "270.00\u00b0", 1},
                        {BandLabel::Rectangle, {40, 30}, "", 4},
                        {BandLabel::None, {40, 30}, "", 1}};
  for (const Case& c : cases) {
    DraftingGuides g;
    g.band = DraftingGuides::BaseBand{{0, 0}, c.mode};
    RecordingPainter painter;
    const Vec2f at{400.0f + static_cast<float>(c.pointer.x), 300.0f - static_cast<float>(c.pointer.y)};
    draw_drafting_guides(painter, g, plan_view(), kPane, at, c.pointer, dark);
    const std::vector<op::Text> texts = painter.ops_of<op::Text>();
    if (*c.label == '\0') {
      EXPECT_TRUE(texts.empty());
    } else {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].text, c.label);
      EXPECT_EQ(texts[0].pos, (Vec2f{at.x + 12, at.y - 12}));
      EXPECT_EQ(texts[0].color, dark.point_band);
    }
    std::size_t starts = 0;
    for (const op::Line& l : painter.ops_of<op::Line>()) {
      const bool corner = (l.a == Vec2f{400, 300}) || (l.a == at) || (l.a == Vec2f{at.x, 300}) || (l.a == Vec2f{400, at.y});
      starts += corner ? 1 : 0;
    }
    EXPECT_EQ(starts, c.edges) << static_cast<int>(c.mode);
  }
}

TEST(DraftingGuides, OrthoGuidesAndPolarRayWithTooltip) {
  EXPECT_TRUE(takes_ortho_guides(ViewportMode::DrawLine));
  EXPECT_TRUE(takes_ortho_guides(ViewportMode::DrawWipeout));
  EXPECT_FALSE(takes_ortho_guides(ViewportMode::DrawSpline));
  EXPECT_FALSE(takes_ortho_guides(ViewportMode::DrawText));

  const ColourScheme dark = ColourScheme::dark();
  DraftingGuides g;
  g.last_point = kit::Vec2{0, 0};
  g.ortho = true;
  RecordingPainter painter;
  draw_drafting_guides(painter, g, plan_view(), kPane, std::nullopt, std::nullopt, dark);
  const std::vector<op::Line> guides = painter.ops_of<op::Line>();
  ASSERT_FALSE(guides.empty());
  EXPECT_EQ(guides.front().a, (Vec2f{400, 300}));
  EXPECT_EQ(guides.front().stroke.color, (Rgba8{120, 200, 255, 70}));

  // 45 degrees from the pane centre: 4-point dashes up to the top edge, the tooltip at the pointer.
  g.ortho = false;
  g.polar_angle = 45.0000001;
  painter.clear();
  draw_drafting_guides(painter, g, plan_view(), kPane, Vec2f{500, 200}, std::nullopt, dark);
  const std::vector<op::Line> ray = painter.ops_of<op::Line>();
  ASSERT_FALSE(ray.empty());
  EXPECT_EQ(ray.front().a, (Vec2f{400, 300}));
  EXPECT_NEAR(ray.back().b.y, 0.0f, 4.0f);
  for (const op::Line& l : ray) EXPECT_EQ(l.stroke, (core::paint::Stroke{1.0f, dark.polar_ray}));
  const std::vector<op::Text> tip = painter.ops_of<op::Text>();
  ASSERT_EQ(tip.size(), 1u);
  EXPECT_EQ(tip[0].text, "45\u00b0");
  EXPECT_EQ(tip[0].pos, (Vec2f{515, 185}));

  // From outside the pane pointing away: no ray, only the tooltip; 22.5 keeps its decimal.
  g.last_point = kit::Vec2{-1000, 0};
  g.polar_angle = 180.0 + 22.5;
  painter.clear();
  draw_drafting_guides(painter, g, plan_view(), kPane, Vec2f{500, 200}, std::nullopt, dark);
  EXPECT_TRUE(painter.ops_of<op::Line>().empty());
  ASSERT_EQ(painter.ops_of<op::Text>().size(), 1u);
  EXPECT_EQ(painter.ops_of<op::Text>()[0].text, "202.5\u00b0");
  // Pointing into the pane, the ray starts at its edge.
  g.polar_angle = 0.0;
  g.show_autotrack_tooltip = false;
  painter.clear();
  draw_drafting_guides(painter, g, plan_view(), kPane, Vec2f{500, 200}, std::nullopt, dark);
  ASSERT_FALSE(painter.ops_of<op::Line>().empty());
  EXPECT_NEAR(painter.ops_of<op::Line>().front().a.x, 0.0f, 1e-3);
  EXPECT_TRUE(painter.ops_of<op::Text>().empty());
}

}  // namespace
}  // namespace orvo::ui::viewport::paint
