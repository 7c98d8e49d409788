#include <orvo/cad/entities/insert.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::cad::entities {
namespace {

constexpr double kEps = 1e-9;

void expect_near(Point2 a, Point2 b, double eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

struct AttdispGuard {
  AttributeDisplay saved = attribute_display_mode();
  ~AttdispGuard() { set_attribute_display_mode(saved); }
};

AttributeRecord attribute(std::string value, Point2 at, double height = 1.0) {
  AttributeRecord a;
  a.value = std::move(value);
  a.insertion = at;
  a.height = height;
  return a;
}

Insert line_reference() {
  // A reference whose contents are one segment from (0, 0) to (10, 0), as the preparation caches it.
  Insert ins(EntityId{7}, "B", 0, 0);
  ins.cached_bounds = Bounds2D{{0, 0}, {10, 0}};
  ins.cached_primitives = std::vector<BlockPrimitive>{prim::Segment{{0, 0}, {10, 0}}};
  return ins;
}

TEST(ClipBoundaryPolygon, Cases) {
  using Pts = std::vector<Point2>;
  const std::vector<Point2> rect{{2, 1}, {5, 1}, {5, 4}, {2, 4}};
  EXPECT_EQ(clip_boundary_polygon({{5, 1}, {2, 4}}, false), rect);
  EXPECT_EQ(clip_boundary_polygon({{5, 1}, {5, 4}}, false), std::nullopt);  // no width
  EXPECT_EQ(clip_boundary_polygon({{5, 1}}, false), std::nullopt);
  EXPECT_EQ(clip_boundary_polygon({{5, 1}, {2, 4}}, true), std::nullopt);
  const Pts tri{{0, 0}, {1, 0}, {0, 1}};
  EXPECT_EQ(clip_boundary_polygon(tri, false), tri);  // more than two points: as stored
  EXPECT_EQ(clip_boundary_polygon({{5, 1}, {2, NAN}}, false), std::nullopt);  // NaN takes the first point's y
}

TEST(InsertEntity, NewReferenceAndKindLabels) {
  Insert ins(EntityId{1}, "Door", 3, 4);
  EXPECT_EQ(ins.type_name(), "Block Reference");
  EXPECT_EQ(ins.rotation, 0.0);
  EXPECT_EQ(ins.x_scale, 1.0);
  EXPECT_EQ(ins.z_scale, 1.0);
  EXPECT_EQ(ins.bounds(), (Bounds2D{{3, 4}, {3, 4}}));
  EXPECT_EQ(ins.cache_key(), 0u);
  ins.column_count = 2;
  EXPECT_EQ(ins.type_name(), "Rectangular Array");
  ins.column_count = 1;
  ins.dynamic_block = DynamicBlockData{};
  ins.dynamic_block->actions.emplace_back().kind = DynamicActionKind::Array;
  EXPECT_EQ(ins.type_name(), "Rectangular Array");
  ins.dynamic_block->actions.emplace_back().kind = DynamicActionKind::PolarStretch;
  EXPECT_EQ(ins.type_name(), "Polar Array");
  EXPECT_EQ(insert_unit_name(4), "Millimeters");
  EXPECT_EQ(insert_unit_name(20), "Parsecs");
  EXPECT_EQ(insert_unit_name(21), "");
}

TEST(InsertEntity, BoundsWithAttributesAndClip) {
  AttdispGuard guard;
  Insert ins(EntityId{1}, "B", 0, 0);
  ins.cached_bounds = Bounds2D{{-1, -1}, {1, 1}};
  ins.attributes.push_back(attribute("   ", {50, 50}));
  EXPECT_EQ(ins.bounds(), (Bounds2D{{-1, -1}, {1, 1}}));  // a blank attribute adds nothing
  ins.attributes.push_back(attribute("AB", {5, 0}, 2.0));  // 2 * 0.6 * 2 = 2.4 wide, 2 high
  const Bounds2D with = ins.bounds();
  expect_near(with.min, {-1, -1});
  expect_near(with.max, {7.4, 2});
  set_attribute_display_mode(AttributeDisplay::Off);
  EXPECT_EQ(ins.bounds(), (Bounds2D{{-1, -1}, {1, 1}}));
  ins.cached_primitives = std::vector<BlockPrimitive>{prim::Segment{{-1, -1}, {-0.9, -1}}};
  EXPECT_TRUE(ins.crosses_window({0.9, 0.5}, {6, 1.5}));  // the attribute box still counts
  const auto attributes = std::move(ins.attributes);
  ins.attributes.clear();
  EXPECT_FALSE(ins.crosses_window({0.9, 0.5}, {6, 1.5}));
  ins.attributes = attributes;
  ins.cached_primitives.reset();
  set_attribute_display_mode(AttributeDisplay::Normal);
  ins.attributes[1].flags = 1;  // invisible
  EXPECT_EQ(ins.bounds(), (Bounds2D{{-1, -1}, {1, 1}}));
  set_attribute_display_mode(AttributeDisplay::On);
  expect_near(ins.bounds().max, {7.4, 2});
  set_attribute_display_mode(AttributeDisplay::Normal);
  ins.attributes.clear();

  ins.clip_enabled = true;
  ins.clip_boundary = {{0, 0}, {0.5, 0.5}};
  ins.x_scale = 2;  // the clip maps through the reference: (0,0)-(1,0.5)
  expect_near(ins.bounds().min, {0, 0});
  expect_near(ins.bounds().max, {1, 0.5});
  ins.clip_inverted = true;
  EXPECT_EQ(ins.bounds(), (Bounds2D{{-1, -1}, {1, 1}}));
  ins.clip_inverted = false;
  ins.clip_boundary = {{0.5, 0.5}};
  EXPECT_EQ(ins.bounds(), (Bounds2D{{-1, -1}, {1, 1}}));
}

TEST(InsertEntity, AttributeBoxFollowsAlignment) {
  AttributeRecord a = attribute("ABCD", {0, 0}, 1.0);  // 2.4 wide
  a.alignment_point = Point2{10, 10};
  struct Case { std::uint8_t h, v; Point2 min, max; };
  const Case cases[] = {
      {0, 0, {0, 0}, {2.4, 1}},              // left baseline: the insertion point
      {1, 0, {8.8, 10}, {11.2, 11}},         // centre
      {2, 3, {7.6, 9}, {10, 10}},            // right top
      {4, 0, {8.8, 10 - 1.0 / 3}, {11.2, 10 + 2.0 / 3}},  // middle
      {0, 1, {10, 10 + 1.0 / 3}, {12.4, 11 + 1.0 / 3}},   // bottom
      {0, 2, {10, 9.5}, {12.4, 10.5}},
  };
  for (const Case& c : cases) {
    a.halign = c.h;
    a.valign = c.v;
    const Bounds2D b = a.bounds();
    expect_near(b.min, c.min);
    expect_near(b.max, c.max);
  }
  a.halign = 0;
  a.valign = 0;
  a.known_width = 5.0;
  expect_near(a.bounds().max, {5, 1});
  a.rotation = 90;
  const Bounds2D r = a.bounds();
  expect_near(r.min, {-1, 0});
  expect_near(r.max, {0, 5});
}

TEST(InsertEntity, HitTestTable) {
  struct Case {
    const char* what;
    Point2 p;
    bool hit;
  };
  const Insert plain = line_reference();
  const Case cases[] = {
      {"on the segment", {5, 0.05}, true},
      {"beside the segment, within 2t of nothing", {5, 0.5}, false},
      {"outside the widened box, within 2t of the insertion point", {-0.15, 0.15}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(plain.hit_test(c.p, 0.1), c.hit) << c.what;

  // Two parallel segments: between them lies inside the cached box but off the contents, and
  // the insertion-point fallback does not apply there.
  Insert two = line_reference();
  two.cached_bounds = Bounds2D{{0, 0}, {10, 1}};
  two.cached_primitives->push_back(prim::Segment{{0, 1}, {10, 1}});
  EXPECT_FALSE(two.hit_test({0.15, 0.15}, 0.1));
  EXPECT_TRUE(two.hit_test({5, 0.95}, 0.1));

  Insert bare(EntityId{2}, "B", 0, 0);
  EXPECT_TRUE(bare.hit_test({0.19, -0.19}, 0.1));
  EXPECT_FALSE(bare.hit_test({0.21, 0}, 0.1));

  Insert clipped = line_reference();
  clipped.clip_enabled = true;
  clipped.clip_boundary = {{0, -1}, {4, 1}};
  EXPECT_TRUE(clipped.hit_test({2, 0}, 0.1));
  EXPECT_FALSE(clipped.hit_test({6, 0}, 0.1));  // the line passes, but outside the clip
  clipped.clip_inverted = true;
  EXPECT_TRUE(clipped.hit_test({6, 0}, 0.1));
  EXPECT_FALSE(clipped.hit_test({2, 0}, 0.1));
  clipped.clip_inverted = false;
  clipped.clip_polygonal = true;  // two points flagged as a polygon: no boundary, no clip
  EXPECT_TRUE(clipped.hit_test({6, 0}, 0.1));

  Insert with_attr(EntityId{3}, "B", 100, 100);
  with_attr.attributes.push_back(attribute("X", {0, 0}));
  EXPECT_TRUE(with_attr.hit_test({0.3, 0.5}, 0.01));
}

TEST(BlockPrimitiveHit, ArcAllowanceAndWidePolylines) {
  const double deg = std::numbers::pi / 180;
  const BlockPrimitive arc = prim::Arc{10, 10 * deg, 80 * deg, {0, 0}};
  const auto on_circle = [](double d) { return Point2{10 * std::cos(d * std::numbers::pi / 180), 10 * std::sin(d * std::numbers::pi / 180)}; };
  EXPECT_TRUE(primitive_hit(arc, on_circle(9.5), 0.01));
  EXPECT_FALSE(primitive_hit(arc, on_circle(8), 0.01));
  EXPECT_TRUE(primitive_hit(arc, on_circle(8), 0.5));  // its start point is near
  EXPECT_TRUE(primitive_hit(arc, {0, 0}, 10));         // the centre, radius within reach

  const BlockPrimitive wide = prim::Polyline{false, {{{0, 0}, 2, 2}, {{10, 0}, 0, 0}}};
  EXPECT_TRUE(primitive_hit(wide, {5, 0.9}, 0.01));
  EXPECT_FALSE(primitive_hit(wide, {5, 1.2}, 0.01));
  const BlockPrimitive thin = prim::Polyline{false, {{{0, 0}, 0, 0}, {{10, 0}, 0, 0}}};
  EXPECT_FALSE(primitive_hit(thin, {5, 0.9}, 0.01));
  EXPECT_TRUE(primitive_hit(thin, {5, 0.009}, 0.01));
  // A wide corner: the outer join wedge is hit although neither band covers it.
  const BlockPrimitive corner = prim::Polyline{false, {{{0, 0}, 2, 2}, {{10, 0}, 2, 2}, {{10, 10}, 2, 2}}};
  EXPECT_TRUE(primitive_hit(corner, {10.8, -0.8}, 0.01));

  const BlockPrimitive tri = prim::Quad{{Point2{0, 0}, {4, 0}, {0, 4}, {0, 4}}};
  EXPECT_TRUE(primitive_hit(tri, {1, 1}, 0.01));
  EXPECT_FALSE(primitive_hit(tri, {3, 3}, 0.01));
  const BlockPrimitive hatch = prim::HatchFill{true, false, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}}, {}};
  EXPECT_TRUE(primitive_hit(hatch, {2, 2}, 0.01));
  EXPECT_FALSE(primitive_hit(hatch, {5, 2}, 0.01));
  const BlockPrimitive lines = prim::HatchFill{false, false, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}},
                                               {PatternLine{0, {0, 0}, {0, 1}, {}}}};
  EXPECT_TRUE(primitive_hit(lines, {2, 2.05}, 0.1));
  EXPECT_FALSE(primitive_hit(lines, {2, 2.5}, 0.1));
}

TEST(InsertEntity, GripsInOrderAndGripMoves) {
  Insert ins(EntityId{1}, "B", 1, 1);
  AttributeRecord a = attribute("A", {2, 2});
  AttributeRecord b = attribute("B", {3, 3});
  b.alignment_point = Point2{4, 3};
  ins.attributes = {a, b};
  ins.lookup_labels = {"Small", "Large"};
  const std::vector<SnapPoint> want{
      {SnapPointKind::Insertion, 1, 1}, {SnapPointKind::Insertion, 2, 2}, {SnapPointKind::Insertion, 2, 2},
      {SnapPointKind::Insertion, 3, 3}, {SnapPointKind::Insertion, 4, 3}, {SnapPointKind::Perpendicular, -19, 21}};
  EXPECT_EQ(ins.grip_points(), want);
  EXPECT_EQ(ins.snap_points(), want);

  ins.cached_bounds = Bounds2D{{0, 0}, {1, 1}};
  EXPECT_TRUE(ins.move_grip(4, {5, 4}));  // b's alignment point: both of b's points move by (1, 1)
  EXPECT_EQ(ins.attributes[1].insertion, (Point2{4, 4}));
  EXPECT_EQ(ins.attributes[1].alignment_point, (Point2{5, 4}));
  EXPECT_FALSE(ins.cached_bounds.has_value());
  EXPECT_TRUE(ins.move_grip(0, {11, 1}));
  EXPECT_EQ(ins.insertion_point, (Point2{11, 1}));
  EXPECT_EQ(ins.attributes[0].insertion, (Point2{12, 2}));
  EXPECT_FALSE(ins.move_grip(5, {0, 0}));
}

TEST(InsertEntity, TransformsClearCachesAndCarryAttributes) {
  const auto make = [] {
    Insert ins = line_reference();
    ins.insertion_point = {2, 0};
    AttributeRecord a = attribute("A", {3, 0}, 2.0);
    a.alignment_point = Point2{4, 0};
    ins.attributes = {a};
    ins.column_spacing = 5;
    return ins;
  };
  Insert t = make();
  t.translate(1, 2);
  EXPECT_EQ(t.insertion_point, (Point2{3, 2}));
  EXPECT_EQ(t.attributes[0].alignment_point, (Point2{5, 2}));
  EXPECT_FALSE(t.cached_primitives.has_value());

  Insert r = make();
  r.rotate({0, 0}, std::numbers::pi / 2);
  expect_near(r.insertion_point, {0, 2});
  expect_near(*r.attributes[0].alignment_point, {0, 4});
  EXPECT_NEAR(r.rotation, 90, kEps);
  EXPECT_NEAR(r.attributes[0].rotation, 90, kEps);

  Insert s = make();
  s.scale({0, 0}, -2);
  EXPECT_EQ(s.insertion_point, (Point2{-4, 0}));
  EXPECT_EQ(s.x_scale, -2);
  EXPECT_EQ(s.z_scale, -2);
  EXPECT_EQ(s.column_spacing, 10);
  EXPECT_EQ(s.attributes[0].height, 4);

  Insert m = make();
  m.rotation = 30;
  m.mirror({0, 0}, {0, 0});
  EXPECT_EQ(m.insertion_point, (Point2{2, 0}));
  EXPECT_TRUE(m.cached_bounds.has_value());
  m.mirror({0, -1}, {0, 1});
  EXPECT_EQ(m.insertion_point, (Point2{-2, 0}));
  EXPECT_EQ(m.rotation, -30);
  EXPECT_EQ(m.x_scale, -1);
  EXPECT_FALSE(m.cached_bounds.has_value());
}

TEST(InsertEntity, WindowTests) {
  const Insert ins = line_reference();
  EXPECT_TRUE(ins.inside_window({0, 0}, {10, 0}));  // borders count
  EXPECT_FALSE(ins.inside_window({0, 0}, {9, 1}));
  EXPECT_TRUE(ins.crosses_window({4, -1}, {5, 1}));
  EXPECT_FALSE(ins.crosses_window({4, 0.5}, {5, 1}));   // outside the box
  Insert off = ins;
  off.cached_primitives = std::vector<BlockPrimitive>{prim::Segment{{0, 0}, {1, 0}}};
  EXPECT_FALSE(off.crosses_window({4, -1}, {5, 1}));  // the box overlaps, no primitive does
  off.column_count = 2;
  EXPECT_TRUE(off.crosses_window({4, -1}, {5, 1}));  // arrays cross whenever the box does
}

TEST(BlockPrimitiveWindow, EachKindMeetsTheWindow) {
  struct Case { BlockPrimitive p; bool crosses; };
  const Point2 mn{0, 0}, mx{1, 1};
  const Case cases[] = {
      {prim::Segment{{-1, 0.5}, {2, 0.5}}, true},
      {prim::Circle{5, {0, 0}}, false},  // the window lies inside the circle
      {prim::Circle{1, {0, 0}}, true},
      {prim::Arc{1, std::numbers::pi, 1.5 * std::numbers::pi, {0, 0}}, false},
      {prim::Polyline{false, {{{0.5, 0.5}, 0, 0}}}, true},
      {prim::Polyline{true, {{{-1, -1}, 0, 0}, {{2, -1}, 0, 0}, {{-1, 2}, 0, 0}}}, true},  // the closing edge
      {prim::Quad{{Point2{-5, -5}, {5, -5}, {-5, 5}, {5, 5}}}, true},                          // contains the window
      {prim::TextBox{1, 1, nullptr, {1.4, 1.4}}, true},
      {prim::HatchFill{true, false, {{{-1, 0.5}, {2, 0.5}, {2, 3}}}, {}}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(primitive_crosses_window(c.p, mn, mx), c.crosses) << c.p.index();
}

TEST(InsertEntity, DrawsMarkerNameAndHighlight) {
  AttdispGuard guard;
  Insert ins(EntityId{1}, "Door", 0, 0);
  ins.attributes.push_back(attribute("42", {0, 0}, 1.0));
  core::paint::RecordingPainter painter;
  ins.draw(painter, core::paint::ScreenMap(), {255, 0, 0, 255}, true);
  namespace op = core::paint::op;
  const auto& ops = painter.ops();
  ASSERT_EQ(ops.size(), 5u);  // diamond, name, attribute, two squares
  EXPECT_TRUE(std::holds_alternative<op::Polyline>(ops[0]));
  const auto& name = std::get<op::Text>(ops[1]);
  EXPECT_EQ(name.text, "Door");
  EXPECT_EQ(name.pos, (kit::Vec2f{10, 0}));
  EXPECT_EQ(std::get<op::Text>(ops[2]).font.size, 8.0f);  // one unit on screen: at least 8 px
  EXPECT_TRUE(std::holds_alternative<op::Rect>(ops[3]));
}

}  // namespace
}  // namespace orvo::cad::entities
