#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/dimension/geometry.hpp>
#include <orvo/core/document/dimension_styles.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <variant>

namespace orvo::cad::entities {
namespace {

using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;
namespace op = core::paint::op;

Dimension linear(Point2 p1, Point2 p2, Point2 line_point, double angle = 0.0) {
  Dimension d(EntityId{1}, DimensionKind::Rotated);
  d.ext1 = p1;
  d.ext2 = p2;
  d.dim_line_point = line_point;
  d.rotation = angle;
  return d;
}

TEST(DimensionEntity, NewLinearAutoChoosesTheDirection) {
  struct Case { Point2 line_point, p2; double angle; };
  const Case cases[] = {
      {{20, 2}, {10, 5}, 90.0},  // right of the box
      {{5, 12}, {10, 5}, 0.0},   // above it
      {{5, 3}, {10, 5}, 0.0},    // inside a box wider than tall
      {{5, 5}, {10, 10}, 90.0},  // inside a square box: ties go vertical
      {{13, 13}, {10, 10}, 90.0},  // diagonal outside, equal distances
  };
  for (const Case& c : cases) {
    const Dimension d = Dimension::new_linear_auto(EntityId{7}, c.line_point, {0, 0}, c.p2);
    EXPECT_EQ(d.rotation, c.angle) << c.line_point.x << "," << c.line_point.y;
    EXPECT_EQ(d.kind, DimensionKind::Rotated);
    EXPECT_EQ(d.style_name, "STANDARD");
    EXPECT_TRUE(d.text_is_automatic());
    EXPECT_EQ(d.id(), EntityId{7});
  }
}

TEST(DimensionEntity, BoundsSnapsAndGrips) {
  Dimension d = linear({0, 0}, {10, 0}, {4, 8});
  d.user_text = "ABC";
  // Automatic text: no text box in the bounds.
  Bounds2D b = d.bounds();
  EXPECT_EQ(b.min, (Point2{0, 0}));
  EXPECT_EQ(b.max, (Point2{10, 8}));
  d.set_text_midpoint({5, 20});
  b = d.bounds();
  // 3 chars x 2.5 x 0.7 / 2 = 2.625 either side, one text height up and down.
  EXPECT_NEAR(b.max.y, 22.5, 1e-12);
  EXPECT_NEAR(b.max.x, 10.0, 1e-12);
  d.set_text_midpoint({-5, 20});
  EXPECT_NEAR(d.bounds().min.x, -7.625, 1e-12);
  // A text of blanks suppresses the text: only the text point counts, no box around it.
  d.user_text = " ";
  b = d.bounds();
  EXPECT_NEAR(b.min.x, -5.0, 1e-12);
  EXPECT_NEAR(b.max.y, 20.0, 1e-12);
  d.user_text = "ABC";
  // Graphic items widen the box too.
  d.graphics.push_back(DimensionGraphicChain{{{-30, 0}, {0, -40}}});
  EXPECT_EQ(d.bounds().min, (Point2{-30, -40}));

  Dimension g = linear({0, 0}, {10, 0}, {4, 8});
  const auto grips = g.grip_points();
  ASSERT_EQ(grips.size(), 5u);
  EXPECT_EQ(grips[2], (SnapPoint{SnapPointKind::Midpoint, 5, 8}));
  EXPECT_EQ(grips[3], (SnapPoint{SnapPointKind::Node, 0, 8}));
  EXPECT_EQ(grips[4], (SnapPoint{SnapPointKind::Node, 10, 8}));
  const auto snaps = g.snap_points();
  ASSERT_EQ(snaps.size(), 4u);
  EXPECT_EQ(snaps[3], (SnapPoint{SnapPointKind::Node, 4, 8}));

  struct KindCase { DimensionKind kind; bool jogged; std::size_t grips, snaps; };
  for (const KindCase c : {KindCase{DimensionKind::Angular, false, 4, 5}, KindCase{DimensionKind::Diametric, false, 3, 5},
                           KindCase{DimensionKind::Radial, false, 3, 5}, KindCase{DimensionKind::Radial, true, 5, 5},
                           KindCase{DimensionKind::Ordinate, false, 3, 4}, KindCase{DimensionKind::ArcLength, false, 3, 5}}) {
    Dimension k(EntityId{1}, c.kind);
    k.jogged = c.jogged;
    EXPECT_EQ(k.grip_points().size(), c.grips) << int(c.kind);
    EXPECT_EQ(k.snap_points().size(), c.snaps) << int(c.kind);
  }
  EXPECT_EQ(Dimension(EntityId{1}, DimensionKind::ArcLength).type_name(), "Arc Length Dimension");
}

TEST(DimensionEntity, TextGripMovesTheLinePerpendicularOnly) {
  Dimension d = linear({0, 0}, {10, 0}, {4, 8});
  d.block_name = "*D1";
  d.stored_measurement = 10.0;
  ASSERT_TRUE(d.move_grip(2, {7, 12}));
  EXPECT_EQ(d.dim_line_point, (Point2{4, 12}));
  EXPECT_EQ(d.text_midpoint(), (Point2{7, 12}));
  EXPECT_TRUE(d.text_moved);
  EXPECT_TRUE(d.block_name.empty());
  EXPECT_TRUE(d.stored_measurement.has_value());  // the text grip keeps the measurement
  // Moving an origin keeps a moved text where it is.
  ASSERT_TRUE(d.move_grip(0, {1, 0}));
  EXPECT_EQ(d.text_midpoint(), (Point2{7, 12}));
  EXPECT_FALSE(d.stored_measurement.has_value());
  // A text never moved returns to automatic.
  Dimension e = linear({0, 0}, {10, 0}, {4, 8});
  e.set_text_midpoint({5, 8});
  ASSERT_TRUE(e.move_grip(1, {12, 0}));
  EXPECT_TRUE(e.text_is_automatic());
  // Dimension-line grips move the line and a set text along with it.
  Dimension f = linear({0, 0}, {10, 0}, {4, 8});
  f.set_text_midpoint({5, 9});
  ASSERT_TRUE(f.move_grip(4, {30, 10}));
  EXPECT_EQ(f.dim_line_point, (Point2{4, 10}));
  EXPECT_EQ(f.text_midpoint(), (Point2{5, 11}));
  // Index 5 is no grip.
  const Dimension before = f;
  EXPECT_FALSE(f.move_grip(5, {0, 0}));
  EXPECT_EQ(f.dim_line_point, before.dim_line_point);
  // Diameter grips keep the centre between the ends.
  Dimension dia(EntityId{1}, DimensionKind::Diametric);
  dia.dim_line_point = {5, 0};
  dia.ext1 = {-5, 0};
  ASSERT_TRUE(dia.move_grip(0, {9, 0}));
  EXPECT_EQ(dia.third, (Point2{2, 0}));
}

TEST(DimensionEntity, Transformations) {
  Dimension d = linear({0, 0}, {10, 0}, {4, 8});
  d.jog_center = {1, 1};
  d.translate(1, 2);
  EXPECT_EQ(d.ext2, (Point2{11, 2}));
  EXPECT_TRUE(d.text_is_automatic());  // automatic stays automatic
  EXPECT_EQ(d.jog_center, (Point2{1, 1}));
  d.set_text_midpoint({5, 5});
  d.rotate({0, 0}, std::numbers::pi / 2);
  EXPECT_NEAR(d.text_midpoint().x, -5, 1e-12);
  EXPECT_NEAR(d.rotation, 90.0, 1e-12);
  EXPECT_NEAR(d.text_rotation, 90.0, 1e-12);
  d.scale({0, 0}, -2.0);
  EXPECT_NEAR(d.text_height, 5.0, 1e-12);
  EXPECT_NEAR(d.arrow_size, 5.0, 1e-12);
  EXPECT_NEAR(d.text_midpoint().x, 10, 1e-12);
  const Point2 p = d.ext1;
  d.mirror({3, 3}, {3, 3});  // coincident axis points: no point moves, angles still negate
  EXPECT_EQ(d.ext1, p);
  EXPECT_NEAR(d.rotation, -90.0, 1e-12);
  EXPECT_NEAR(d.text_rotation, -90.0, 1e-12);
  Dimension a = linear({0, 0}, {10, 0}, {4, 8});
  a.mirror({0, 0}, {1, 0});
  EXPECT_EQ(a.dim_line_point, (Point2{4, -8}));
  EXPECT_TRUE(a.text_is_automatic());
  const auto copy = a.clone_box();
  ASSERT_NE(entity_cast<Dimension>(*copy), nullptr);
  EXPECT_EQ(entity_cast<Dimension>(*copy)->dim_line_point, a.dim_line_point);
  EXPECT_TRUE(a.crosses_window({9, -1}, {20, 1}));
  EXPECT_FALSE(a.inside_window({9, -1}, {20, 1}));
  EXPECT_TRUE(a.inside_window({0, -8}, {10, 0}));
  // The cache key follows override, style name and angle only.
  Dimension k1 = linear({0, 0}, {10, 0}, {4, 8}), k2 = linear({0, 0}, {99, 0}, {4, 8});
  EXPECT_EQ(k1.cache_key(), k2.cache_key());
  k2.user_text = "x";
  EXPECT_NE(k1.cache_key(), k2.cache_key());
}

TEST(DimensionPicking, LinearExtensionMarginAndArrowheads) {
  Dimension d = linear({0, 0}, {10, 0}, {0, 10});
  d.arrow_size = 0.5;  // counts as 1: margin 1.5
  EXPECT_TRUE(d.hit_test({11.4, 10}, 0.05));
  EXPECT_FALSE(d.hit_test({11.6, 10}, 0.05));
  EXPECT_TRUE(d.hit_test({0, 5}, 0.05));  // extension line
  EXPECT_TRUE(d.hit_test({5, 10.5}, 0.01));  // text box at the middle of the line
  EXPECT_FALSE(d.hit_test({5, 13}, 0.01));

  // With a style, the inside of an arrowhead is hit; the entity operation tests no arrowheads.
  core::document::DimensionStyle style("Standard");
  style.arrows.arrow_size = 4.0;
  Dimension far = linear({0, 0}, {40, 0}, {0, 10});
  far.text_box_valid = true;  // small text so that it does not cover the arrow
  far.text_half_width = 0.1;
  far.text_half_height = 0.1;
  const Point2 inside_arrow{2.0, 10.3};
  EXPECT_TRUE(far.hit_test_with_style(inside_arrow, 0.01, &style));
  EXPECT_FALSE(far.hit_test(inside_arrow, 0.01));

  // An imported dimension with graphic items is picked by its items only.
  Dimension imported = linear({0, 0}, {10, 0}, {0, 10});
  imported.graphics.push_back(DimensionGraphicChain{{{100, 100}, {110, 100}}});
  imported.graphics.push_back(DimensionGraphicText{"12", 200, 200, 0.0, 0.0});
  EXPECT_FALSE(imported.hit_test({5, 10}, 0.1));
  EXPECT_TRUE(imported.hit_test({105, 100}, 0.1));
  EXPECT_TRUE(imported.hit_test({203, 202}, 0.1));  // 2 chars x 2.5 x 0.7 wide, 2.5 tall
  EXPECT_FALSE(imported.hit_test({206, 202}, 0.1));
}

TEST(DimensionPicking, TextBoxOfAngularAndOrdinate) {
  Dimension ang(EntityId{1}, DimensionKind::Angular);
  ang.third = {0, 0};
  ang.ext1 = {10, 0};
  ang.ext2 = {0, 10};
  ang.set_text_midpoint({20, 20});
  ang.text_box_valid = true;
  ang.text_half_width = 2;
  ang.text_half_height = 1;
  EXPECT_TRUE(ang.hit_test({21.5, 20.5}, 0.01));
  EXPECT_FALSE(ang.hit_test({23, 20}, 0.01));
  EXPECT_TRUE(ang.hit_test({28.284271247461902, 0}, 0.05));  // on the arc

  Dimension ord(EntityId{2}, DimensionKind::Ordinate);
  ord.dim_line_point = {0, 0};
  ord.ext1 = {0, 20};
  ord.ordinate_x = true;
  ord.text_box_valid = true;
  ord.text_half_width = 3;
  ord.text_half_height = 1;
  // Box beyond the leader end along the leader: centre at ext1 + (0.625 + 3) * (0, 1), turned by 90 degrees.
  EXPECT_TRUE(ord.hit_test({0.5, 23.625 + 2.9}, 0.01));
  EXPECT_FALSE(ord.hit_test({1.5, 23.625}, 0.01));
}

std::vector<std::string> describe(const RecordingPainter& rec) {
  std::vector<std::string> out;
  for (const auto& o : rec.ops()) {
    if (const auto* l = std::get_if<op::Line>(&o)) {
      out.push_back("line " + std::to_string(int(std::lround(l->a.x))) + "," + std::to_string(int(std::lround(l->a.y))) + " " +
                    std::to_string(int(std::lround(l->b.x))) + "," + std::to_string(int(std::lround(l->b.y))));
    } else if (const auto* f = std::get_if<op::FillPolygon>(&o)) {
      out.push_back("arrow " + std::to_string(int(std::lround(f->pts[0].x))) + "," + std::to_string(int(std::lround(f->pts[0].y))));
    } else if (const auto* t = std::get_if<op::Text>(&o)) {
      out.push_back("text " + t->text + " @" + std::to_string(int(std::lround(t->pos.x))) + "," +
                    std::to_string(int(std::lround(t->pos.y))) + " size " + std::to_string(int(std::lround(t->font.size))));
    } else {
      out.push_back("other");
    }
  }
  return out;
}

TEST(DimensionPaint, RecordedPaintOfThreeDimensions) {
  // One world unit per pixel with y up: screen y = 100 - world y, x unchanged.
  const ScreenMap map = ScreenMap::plan({50, 50}, 1.0, 100, 100);
  const Rgba8 c{10, 20, 30, 255};

  Dimension lin = linear({10, 10}, {40, 20}, {20, 30});
  lin.ext_line_offset = 1;
  lin.ext_line_extension = 2;
  lin.suppress_ext1 = true;  // the painter drawing ignores it
  RecordingPainter a;
  lin.draw(a, map, c, false);
  EXPECT_EQ(describe(a), (std::vector<std::string>{"line 10,89 10,68", "line 40,79 40,68", "line 10,70 40,70",
                                                   "arrow 10,70", "arrow 40,70", "text 30.00 @25,70 size 10"}));

  Dimension rad(EntityId{2}, DimensionKind::Radial);
  rad.third = {50, 50};
  rad.ext1 = {50, 50};
  rad.dim_line_point = {70, 50};
  rad.set_text_midpoint({60, 55});
  rad.text_height = 20;  // 20 px on screen: above the 10 px minimum
  RecordingPainter b;
  rad.draw(b, map, c, true);
  EXPECT_EQ(describe(b), (std::vector<std::string>{"line 50,50 70,50", "arrow 70,50", "text R20.00 @60,45 size 20"}));
  EXPECT_EQ(std::get<op::Line>(b.ops()[0]).stroke, (core::paint::Stroke{2.0f, Rgba8{0, 150, 255, 255}}));

  Dimension ord(EntityId{3}, DimensionKind::Ordinate);
  ord.dim_line_point = {30, 10};
  ord.ext1 = {45, 40};
  ord.ordinate_x = true;
  RecordingPainter o;
  ord.draw(o, map, c, false);
  EXPECT_EQ(describe(o), (std::vector<std::string>{"line 30,90 30,60", "line 30,60 45,60", "text 30.00 @45,60 size 10"}));
}

TEST(DimensionPaint, ImportedGraphicsAlone) {
  Dimension d = linear({0, 0}, {10, 0}, {0, 10});
  d.graphics.push_back(DimensionGraphicChain{{{0, 0}, {5, 0}, {5, 5}}});
  d.graphics.push_back(DimensionGraphicPolygon{{{0, 0}, {1, 0}, {0, 1}}});
  d.graphics.push_back(DimensionGraphicPolygon{{{0, 0}, {1, 0}}});  // too few points: nothing
  d.graphics.push_back(DimensionGraphicText{"12.5", 2, 2, 0.0, 0.0});
  d.graphics.push_back(DimensionGraphicText{"", 2, 2, 1.0, 0.0});
  RecordingPainter rec;
  d.draw(rec, ScreenMap::plan({0, 0}, 1.0, 100, 100), Rgba8{4, 5, 6, 255}, false);
  ASSERT_EQ(rec.ops().size(), 4u);
  EXPECT_TRUE(std::holds_alternative<op::Line>(rec.ops()[1]));
  const auto& fill = std::get<op::Path>(rec.ops()[2]);
  EXPECT_TRUE(fill.closed);
  EXPECT_EQ(fill.fill, (Rgba8{4, 5, 6, 255}));
  const auto& text = std::get<op::Text>(rec.ops()[3]);
  EXPECT_EQ(text.text, "12.5");
  EXPECT_EQ(text.font.size, 6.0f);  // 2.5 units at 1 px per unit: the 6 px minimum
}

TEST(DimensionPaint, AngularArcAndTinyArrows) {
  const ScreenMap map = ScreenMap::plan({0, 0}, 2.0, 200, 200);  // chords about 2 px long
  Dimension ang(EntityId{1}, DimensionKind::Angular);
  ang.third = {0, 0};
  ang.ext1 = {10, 0};
  ang.ext2 = {0, 10};
  ang.set_text_midpoint({14.142135623730951, 14.142135623730951});  // radius 20
  RecordingPainter rec;
  ang.draw(rec, map, Rgba8{1, 1, 1, 255}, false);
  std::size_t lines = 0, arrows = 0;
  for (const auto& op : rec.ops()) {
    lines += std::holds_alternative<op::Line>(op);
    arrows += std::holds_alternative<op::FillPolygon>(op);
  }
  EXPECT_EQ(lines, 2u + 32u);  // both rays extended to the arc, 32 chords
  EXPECT_EQ(arrows, 2u);
  // Zoomed far out, the arrows fall within a pixel and are left out.
  RecordingPainter tiny;
  ang.draw(tiny, ScreenMap::plan({0, 0}, 1e-3, 200, 200), Rgba8{1, 1, 1, 255}, false);
  for (const auto& op : tiny.ops()) EXPECT_FALSE(std::holds_alternative<op::FillPolygon>(op));
}

}  // namespace
}  // namespace orvo::cad::entities
