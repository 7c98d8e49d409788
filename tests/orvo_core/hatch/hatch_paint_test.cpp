#include <orvo/cad/hatch/hatch_paint.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>

namespace orvo::cad::hatch {
namespace {

using core::paint::RecordingPainter;
namespace op = core::paint::op;

kit::Vec2f identity(Point2 p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

double mesh_area(const op::Triangles& t) {
  double sum = 0.0;
  for (std::size_t i = 0; i + 2 < t.idx.size(); i += 3) {
    const auto a = t.verts[t.idx[i]].pos, b = t.verts[t.idx[i + 1]].pos, c = t.verts[t.idx[i + 2]].pos;
    sum += 0.5 * std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
  }
  return sum;
}

std::vector<std::pair<float, float>> line_spans(const RecordingPainter& p) {
  std::vector<std::pair<float, float>> out;
  for (const auto& o : p.ops()) {
    if (const auto* l = std::get_if<op::Line>(&o)) out.emplace_back(l->a.x, l->b.x);
  }
  return out;
}

TEST(PaintRingFill, EitherOrientationFillsOpaque) {
  const std::vector<Point2> ccw{{0, 0}, {4, 0}, {4, 3}, {0, 3}};
  const std::vector<Point2> cw(ccw.rbegin(), ccw.rend());
  for (const auto& ring : {ccw, cw}) {
    RecordingPainter p;
    paint_ring_fill(p, identity, ring, Rgba8{10, 20, 30, 40});
    ASSERT_EQ(p.ops().size(), 1u);
    const auto& t = std::get<op::Triangles>(p.ops()[0]);
    EXPECT_EQ(t.idx.size(), 6u);
    EXPECT_DOUBLE_EQ(mesh_area(t), 12.0);
    EXPECT_EQ(t.verts[0].color, (Rgba8{10, 20, 30, 255}));
  }
  RecordingPainter none;
  paint_ring_fill(none, identity, std::vector<Point2>{{0, 0}, {1, 1}}, Rgba8{});
  EXPECT_TRUE(none.ops().empty());
}

TEST(PaintRegionFill, SolidAndGradientWithAHole) {
  const std::vector<Point2> outer{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  const std::vector<std::vector<Point2>> holes{{{4, 4}, {4, 6}, {6, 6}, {6, 4}}};
  RecordingPainter solid;
  paint_region_fill(solid, identity, outer, holes, [](Point2) { return Rgba8{200, 0, 0, 255}; });
  const auto& t = std::get<op::Triangles>(solid.ops().at(0));
  EXPECT_NEAR(mesh_area(t), 96.0, 1e-9);

  const LinearGradient g{{0, 0}, {10, 10}, 0.0, Rgba8{0, 0, 0, 255}, Rgba8{255, 255, 255, 255}};
  RecordingPainter grad;
  paint_region_fill(grad, identity, outer, holes, [&](Point2 p) { return g.at(p); });
  const auto& gt = std::get<op::Triangles>(grad.ops().at(0));
  EXPECT_EQ(gt.verts[0].color, (Rgba8{0, 0, 0, 255}));        // x = 0
  EXPECT_EQ(gt.verts[1].color, (Rgba8{255, 255, 255, 255}));  // x = 10
  EXPECT_EQ(gt.verts[4].color, (Rgba8{102, 102, 102, 255}));  // x = 4
  EXPECT_EQ((LinearGradient{{0, 0}, {10, 10}, std::numbers::pi / 2, {}, Rgba8{255, 0, 0, 255}}.at({3, 5}).r), 128);
}

TEST(PaintDashedLine, DashesGapsAndDots) {
  RecordingPainter p;
  const std::vector<double> dash{1, -1};
  paint_dashed_line(p, identity, {0, 0}, {2.5, 0}, dash, Rgba8{});
  EXPECT_EQ(line_spans(p), (std::vector<std::pair<float, float>>{{0, 1}, {2, 2.5}}));

  RecordingPainter gap_first;
  const std::vector<double> gf{-1, 1};
  paint_dashed_line(gap_first, identity, {0, 0}, {3, 0}, gf, Rgba8{});
  EXPECT_EQ(line_spans(gap_first), (std::vector<std::pair<float, float>>{{1, 2}}));

  RecordingPainter dots;
  const std::vector<double> d{0};
  paint_dashed_line(dots, identity, {0, 0}, {5, 0}, d, Rgba8{});
  EXPECT_EQ(dots.ops().size(), 10'001u);
  EXPECT_EQ(std::get<op::Circle>(dots.ops().back()).c, (kit::Vec2f{0, 0}));

  RecordingPainter solid;
  paint_dashed_line(solid, identity, {0, 0}, {3, 0}, {}, Rgba8{});
  EXPECT_EQ(line_spans(solid), (std::vector<std::pair<float, float>>{{0, 3}}));
}

TEST(SubpixelFade, AlphaFollowsScreenLength) {
  const Rgba8 opaque{200, 100, 50, 255};
  struct Case {
    float length;
    bool enabled;
    float floor;
    std::uint8_t alpha;
  };
  const Case cases[] = {
      {0.1f, true, 0.25f, 64}, {0.5f, true, 0.25f, 128}, {1.0f, true, 0.25f, 255},
      {0.1f, false, 0.25f, 255}, {0.001f, true, 0.0f, 1}, {0.1f, true, 1.0f, 255},
  };
  for (const Case& c : cases) {
    const Rgba8 out = subpixel_fade_color_with({0, 0}, {c.length, 0}, opaque, c.enabled, c.floor);
    EXPECT_EQ(out.a, c.alpha) << c.length;
    EXPECT_EQ(out.r, 200);  // straight alpha: the painter applies it
  }
}

TEST(SubpixelFade, FloorSettingText) {
  EXPECT_FLOAT_EQ(parse_subpixel_fade_floor(std::nullopt), 0.25f);
  EXPECT_FLOAT_EQ(parse_subpixel_fade_floor("abc"), 0.25f);
  EXPECT_FLOAT_EQ(parse_subpixel_fade_floor("2"), 1.0f);
  EXPECT_FLOAT_EQ(parse_subpixel_fade_floor("0"), 0.0f);
  EXPECT_FLOAT_EQ(parse_subpixel_fade_floor("0.5"), 0.5f);
}

TEST(SubpixelFade, SwitchMustBeExactlyOne) {
  // Each test runs in its own process, so the once-read switch sees this value.
  setenv("ORVO_SUBPIXEL_FADE", "1 ", 1);
  EXPECT_FALSE(subpixel_fade_enabled());
  EXPECT_EQ(subpixel_fade_color({0, 0}, {0.1f, 0}, Rgba8{1, 2, 3, 255}).a, 255);
}

}  // namespace
}  // namespace orvo::cad::hatch
