#include <orvo/core/document/block_bounds.hpp>
#include <orvo/core/document/block_primitives.hpp>

#include <orvo/cad/entities/viewport.hpp>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::core::document {
namespace {

using cad::entities::Bounds2D;
using cad::entities::Point2;
namespace prim = cad::entities::prim;

constexpr double kEps = 1e-9;

void expect_box(const std::optional<Bounds2D>& b, Point2 min, Point2 max, double eps = kEps) {
  ASSERT_TRUE(b.has_value());
  EXPECT_NEAR(b->min.x, min.x, eps);
  EXPECT_NEAR(b->min.y, min.y, eps);
  EXPECT_NEAR(b->max.x, max.x, eps);
  EXPECT_NEAR(b->max.y, max.y, eps);
}

block::Line line(Point2 a, Point2 b) {
  block::Line l;
  l.start = a;
  l.end = b;
  return l;
}
block::Insert ref(std::string name, Point2 at, double sx = 1, double sy = 1, double rot = 0) {
  block::Insert i;
  i.block_name = std::move(name);
  i.position = at;
  i.x_scale = sx;
  i.y_scale = sy;
  i.rotation = rot;
  return i;
}
BlockDefinition def(std::string name, std::vector<BlockEntity> entities, Point2 base = {0, 0}) {
  BlockDefinition d;
  d.name = std::move(name);
  d.entities = std::move(entities);
  d.base_point = base;
  return d;
}

std::optional<Bounds2D> measure(const BlockDefinition& d, const BlockTable& blocks) {
  return block_bounds_in_state(d, blocks, std::nullopt);
}

// Three levels: OUTER places MID turned by 90 degrees and scaled (2, 1); MID places LEAF at
// (10, 0) scaled (1, 3); LEAF is a unit square outline from its base point (1, 1).
BlockTable three_levels() {
  BlockTable t;
  t["LEAF"] = def("LEAF", {line({1, 1}, {2, 1}), line({2, 1}, {2, 2}), line({2, 2}, {1, 2}), line({1, 2}, {1, 1})}, {1, 1});
  t["MID"] = def("MID", {ref("LEAF", {10, 0}, 1, 3)});
  t["OUTER"] = def("OUTER", {ref("MID", {100, 100}, 2, 1, 90)});
  return t;
}

TEST(BlockBounds, RecordKinds) {
  const BlockTable none;
  struct Case { const char* what; BlockEntity e; Point2 min, max; };
  block::Circle c; c.center = {1, 1}; c.radius = 2;
  block::Arc a; a.center = {0, 0}; a.radius = 1; a.start_angle = 350 * std::numbers::pi / 180; a.end_angle = 10 * std::numbers::pi / 180;
  block::Arc full = a; full.end_angle = full.start_angle;
  block::Polyline flat; flat.vertices = {{0, 0, 1e-10, 0, 0}, {2, 0, 0, 0, 0}};
  block::Polyline bulged; bulged.vertices = {{0, 0, 1, 0, 0}, {2, 0, 0, 0, 0}};  // half circle below the chord
  block::Text text; text.position = {10, 0}; text.alignment_point = Point2{10, 0}; text.text = "AB"; text.height = 2.5;
  text.halign = 1; text.width_factor = 0;
  block::Ray ray; ray.base_point = {3, 4}; ray.direction = {1, 0};
  block::Ellipse el; el.center = {0, 0}; el.major_axis = {3, 4}; el.ratio = 0.5;
  block::Image img; img.insertion = {0, 0}; img.u_vector = {0.5, 0}; img.v_vector = {0, 0.5}; img.width_px = 200; img.height_px = 100;
  block::MLine ml; ml.vertices = {{0, 0}, {10, 0}}; ml.element_offsets = {-1, 1}; ml.scale = 2;
  const Case cases[] = {
      {"circle", c, {-1, -1}, {3, 3}},
      {"arc through 0 degrees", a, {std::cos(10 * std::numbers::pi / 180), -std::sin(10 * std::numbers::pi / 180)}, {1, std::sin(10 * std::numbers::pi / 180)}},
      {"arc with equal angles is a full circle", full, {-1, -1}, {1, 1}},
      {"a tiny bulge adds no samples", flat, {0, 0}, {2, 0}},
      {"bulge 1: the half circle", bulged, {0, -1}, {2, 0}},
      {"centred text AB", text, {8.5, 0}, {11.5, 2.5}},
      {"ray: its base only", ray, {3, 4}, {3, 4}},
      {"ellipse: the circle of its major axis", el, {-5, -5}, {5, 5}},
      {"image", img, {0, 0}, {100, 50}},
      {"multiline elements", ml, {0, -2}, {10, 2}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    expect_box(measure(def("X", {k.e}), none), k.min, k.max);
  }
  block::Point p; p.position = {5, 6};
  expect_box(measure(def("X", {p, kit::Box<block::Surface>()}), none), {0, 0}, {5, 6});

  // The record kinds: RText spans ten heights, arc-aligned text its circle plus offset and height,
  // an MPolygon its loop vertices; the live kinds measure themselves.
  block::RText rtext;
  rtext.record.insertion_point = {1, 2, 0};
  rtext.record.height = 2;
  expect_box(measure(def("X", {rtext}), none), {1, 2}, {21, 4});
  block::ArcAlignedText arc;
  arc.record.center = {10, 10, 0};
  arc.record.radius = 5;
  arc.record.height = 1;
  arc.record.offset = -2;
  expect_box(measure(def("X", {arc}), none), {2, 2}, {18, 18});
  block::MPolygon mp;
  mp.record.boundaries.push_back({{{0, 0, 0}, {4, 0, 0}, {4, 3, 0}}, {}, true, true});
  expect_box(measure(def("X", {mp}), none), {0, 0}, {4, 3});
  cad::entities::ViewportEntity vp(cad::entities::EntityId{1}, {10, 10}, 4, 2);
  expect_box(measure(def("X", {kit::Box<block::Viewport>(vp)}), none), vp.bounds().min, vp.bounds().max);
  const auto prims = block_primitives(def("X", {kit::Box<block::Viewport>(vp), rtext}), {0, 0}, 1, 1, 0, std::nullopt, none, 0);
  ASSERT_EQ(prims.size(), 2u);
  EXPECT_TRUE(std::holds_alternative<prim::Polyline>(prims[0]));
  EXPECT_TRUE(std::holds_alternative<prim::Quad>(prims[1]));
}

TEST(BlockBounds, EmptyStatesAndAttributes) {
  const BlockTable none;
  EXPECT_FALSE(measure(def("E", {}), none));
  block::Attrib loose; loose.position = {0, 0}; loose.value = "TAG"; loose.height = 1;
  EXPECT_FALSE(measure(def("A", {loose}), none));  // unmarked, not constant
  block::Attrib constant = loose; constant.flags = 2;
  expect_box(measure(def("A", {constant}), none), {0, 0}, {1.8, 1});
  // An attribute that follows a reference belongs to it.
  block::Point pt; pt.position = {0, 0};
  const BlockDefinition with_ref = def("R", {ref("MISSING", {9, 9}), loose});
  expect_box(measure(with_ref, none), {0, 0}, {9, 9});
  const BlockDefinition two = def("T", {line({0, 0}, {1, 1}), line({5, 5}, {6, 6})});
  EXPECT_FALSE(block_bounds_in_state(two, none, std::vector<std::uint64_t>{}));
  expect_box(block_bounds_in_state(two, none, std::vector<std::uint64_t>{1}), {5, 5}, {6, 6});
  BlockDefinition hidden = two;
  hidden.entity_shown = {false};  // shorter than the list: the second still counts
  expect_box(measure(hidden, none), {5, 5}, {6, 6});
}

TEST(BlockBounds, ThreeNestedLevelsWithScaleAndRotation) {
  const BlockTable t = three_levels();
  // LEAF box (1,1)-(2,2) less its base -> (0,0)-(1,1); in MID: (10,0)-(11,3).
  expect_box(measure(t.at("MID"), t), {10, 0}, {11, 3});
  // In OUTER: scale (2, 1) gives (20,0)-(22,3), turned by 90 degrees: x' = -y, y' = x, then moved.
  expect_box(measure(t.at("OUTER"), t), {97, 120}, {100, 122});
  // The primitives agree with the box: the four square edges land on its border.
  const auto prims = block_primitives(t.at("OUTER"), {0, 0}, 1, 1, 0, std::nullopt, t, 0);
  ASSERT_EQ(prims.size(), 4u);
  Bounds2D b = Bounds2D::empty();
  for (const auto& p : prims) cad::entities::add_primitive_bounds(b, p);
  expect_box(b, {97, 120}, {100, 122});
  const auto& first = std::get<prim::Segment>(prims[0]);  // LEAF (1,1)-(2,1): along its x axis
  EXPECT_NEAR(first.start.x, 100, kEps);
  EXPECT_NEAR(first.start.y, 120, kEps);
  EXPECT_NEAR(first.end.x, 100, kEps);
  EXPECT_NEAR(first.end.y, 122, kEps);
}

TEST(BlockBounds, SelfReferenceAndDepthLimit) {
  BlockTable t;
  t["SELF"] = def("SELF", {line({0, 0}, {1, 0}), ref("SELF", {10, 0})});
  // Expanded once more inside itself; the reference met at the second level adds its point only.
  expect_box(measure(t.at("SELF"), t), {0, 0}, {20, 0});
  // A chain B0 -> B1 -> ... -> B17, each reference one unit to the right with a point at its origin.
  BlockTable chain;
  for (int i = 0; i <= 17; ++i) {
    block::Point p; p.position = {0, static_cast<double>(i)};
    std::vector<BlockEntity> es{p};
    if (i < 17) es.push_back(ref("B" + std::to_string(i + 1), {1, 0}));
    chain["B" + std::to_string(i)] = def("B" + std::to_string(i), es);
  }
  // B1..B16 expand (x reaches 16 with B16's point at y=16); B17 gives only its insertion point.
  expect_box(measure(chain.at("B0"), chain), {0, 0}, {17, 16});

  // The primitives stop by depth: SELF yields its own line 17 times and then a unit circle.
  const auto prims = block_primitives(t.at("SELF"), {0, 0}, 1, 1, 0, std::nullopt, t, 0);
  ASSERT_EQ(prims.size(), 18u);
  const auto& last = std::get<prim::Circle>(prims.back());
  EXPECT_EQ(last.radius, 1.0);
  EXPECT_EQ(last.center, (Point2{170, 0}));
}

TEST(BlockPrimitives, KindsScalesAndFallbacks) {
  BlockTable t;
  block::Circle c; c.center = {1, 0}; c.radius = 10;
  block::Spline fit; fit.control_points = {{0, 0}, {5, 5}, {10, 0}}; fit.fit_points = {{0, 0}, {10, 0}};
  block::Spline cv = fit; cv.fit_points.clear();
  block::Leader bare; bare.vertices = {{0, 0}, {10, 0}}; bare.arrow_size = 0;
  block::MLeader ml; ml.leader_lines = {{{0, 0}, {10, 0}}}; ml.arrow_size = 0;
  block::Wipeout wipe; wipe.vertices = {{0, 0}, {1, 0}};
  block::Point pt; pt.position = {2, 2};
  block::Polyline arcpoly; arcpoly.vertices = {{0, 0, 1, 0, 0}, {2, 0, 0, 0, 0}};
  t["K"] = def("K", {c, ref("NOPE", {3, 3}, 5, 5), fit, cv, bare, ml, wipe, pt, arcpoly});
  const auto p = block_primitives(t.at("K"), {0, 0}, 2, 1, 0, std::nullopt, t, 0);
  ASSERT_EQ(p.size(), 9u);
  EXPECT_EQ(std::get<prim::Circle>(p[0]), (prim::Circle{15, {2, 0}}));  // average scale 1.5
  EXPECT_EQ(std::get<prim::Circle>(p[1]), (prim::Circle{1, {6, 3}}));   // missing block: unit circle
  EXPECT_EQ(std::get<prim::Polyline>(p[2]).vertices.size(), 2u);        // through the fit points
  EXPECT_EQ(std::get<prim::Polyline>(p[3]).vertices.size(), 3u);        // through the control points
  EXPECT_TRUE(std::holds_alternative<prim::Polyline>(p[4]));            // leader without arrowhead
  EXPECT_TRUE(std::holds_alternative<prim::Polyline>(p[5]));
  const auto& head = std::get<prim::Quad>(p[6]);  // the multileader's 3.5 arrowhead at its first point
  EXPECT_EQ(head.corners[0], (Point2{0, 0}));
  EXPECT_NEAR(head.corners[1].x, 7.0, kEps);  // 3.5 along, scaled by 2 in x
  EXPECT_EQ(head.corners[2], head.corners[3]);
  EXPECT_EQ(std::get<prim::Circle>(p[7]), (prim::Circle{1, {4, 2}}));  // a point: radius 1 at any scale
  EXPECT_EQ(std::get<prim::Polyline>(p[8]).vertices.size(), 2u);        // bulges dropped: the chord

  EXPECT_TRUE(block_primitives(t.at("K"), {0, 0}, 1, 1, 0, std::vector<std::uint64_t>{}, t, 0).empty());
  const auto only = block_primitives(t.at("K"), {0, 0}, 1, 1, 0, std::vector<std::uint64_t>{7}, t, 0);
  ASSERT_EQ(only.size(), 1u);

  block::Hatch thin; thin.loops = {{{{0, 0}, {1, 0}}, 0}};
  block::Hatch solid; solid.solid_fill = true; solid.loops = {{{{0, 0}, {1, 0}, {1, 1}}, 0}};
  solid.pattern_lines = {cad::entities::PatternLine{0, {0, 0}, {0, 1}, {1, -1}}};
  t["H"] = def("H", {thin, solid});
  const auto h = block_primitives(t.at("H"), {5, 0}, 2, 2, 90, std::nullopt, t, 0);
  ASSERT_EQ(h.size(), 1u);
  const auto& fill = std::get<prim::HatchFill>(h[0]);
  EXPECT_TRUE(fill.filled);
  EXPECT_NEAR(fill.pattern_lines[0].angle, 90, kEps);
  EXPECT_EQ(fill.pattern_lines[0].dashes, (std::vector<double>{2, -2}));
  EXPECT_NEAR(fill.pattern_lines[0].offset.x, -2, kEps);
  EXPECT_NEAR(fill.loops[0][1].y, 2, kEps);
}

}  // namespace
}  // namespace orvo::core::document

namespace orvo::core::document {
namespace {

// Ten references to the next block at each of twenty levels: 10^20 placements if followed.
BlockTable fan_out() {
  BlockTable t;
  for (int level = 0; level < 20; ++level) {
    BlockDefinition d;
    d.name = fmt::format("F{}", level);
    block::Line l;
    l.start = {0, 0};
    l.end = {1, 0};
    d.entities.emplace_back(l);
    for (int k = 0; k < 10; ++k) {
      block::Insert i;
      i.block_name = fmt::format("F{}", level + 1);
      i.position = {static_cast<double>(k), 1};
      d.entities.emplace_back(i);
    }
    t[d.name] = d;
  }
  return t;
}

TEST(BlockNesting, FanOutStaysBounded) {
  const BlockTable t = fan_out();
  const auto b = block_bounds_in_state(t.at("F0"), t, std::nullopt);
  ASSERT_TRUE(b.has_value());
  EXPECT_EQ(b->min, (cad::entities::Point2{0, 0}));
  const auto prims = block_primitives(t.at("F0"), {0, 0}, 1, 1, 0, std::nullopt, t, 0);
  EXPECT_LE(prims.size(), kBlockPrimitivesRecordBudget);
  EXPECT_GT(prims.size(), 1000u);
}

}  // namespace
}  // namespace orvo::core::document
