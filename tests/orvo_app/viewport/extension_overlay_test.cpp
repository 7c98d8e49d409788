// Extension snap sources: which end of a line, arc or polyline is acquired and which way it goes
// on, the dwell that acquires and releases them, and the dashed paths; and the selection's frame
// outlines.
#include <orvo/ui/viewport/paint/extension_overlay.hpp>
#include <orvo/ui/viewport/paint/selected_frames.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::ui::viewport::paint {
namespace {

namespace ent = cad::entities;
namespace op = core::paint::op;
using core::paint::RecordingPainter;
using kit::Vec2;

constexpr double kPi = std::numbers::pi;

core::document::ViewState plan_view(float zoom = 1.0f) {
  core::document::ViewState v;
  v.azimuth = -kPi / 2;
  v.elevation = kPi / 2;
  v.zoom = zoom;
  return v;
}

class Extension : public ::testing::Test {
 protected:
  ent::EntityId add(std::unique_ptr<ent::Entity> e) {
    const ent::EntityId id = e->id();
    doc.add_entity(std::move(e));
    return id;
  }
  // `frames` passes resting on the snap.
  void rest(ExtensionState& s, std::optional<ExtensionSnap> snap, int frames, bool enabled = true) {
    for (int i = 0; i < frames; ++i) {
      RecordingPainter p;
      draw_extension_overlay(p, s, enabled, snap, &doc, plan_view(), {400, 300}, ColourScheme::dark());
    }
  }
  core::document::Document doc{"extension"};
};

TEST_F(Extension, LineEndsGoOnAwayFromTheFarEnd) {
  const ent::EntityId line = add(std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 10, 0));
  const auto angle_at = [&](Vec2 p) { return std::get<ExtensionLineSource>(classify_extension_source(&doc, line, p)).angle; };
  EXPECT_DOUBLE_EQ(angle_at({0, 0}), 180.0);
  EXPECT_DOUBLE_EQ(angle_at({10, 0}), 0.0);
  EXPECT_DOUBLE_EQ(angle_at({5, 0}), 0.0);  // equal distances: end minus start
  EXPECT_TRUE(std::holds_alternative<std::monostate>(classify_extension_source(&doc, ent::EntityId{999}, {0, 0})));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(classify_extension_source(nullptr, line, {0, 0})));
}

TEST_F(Extension, ArcsAndPolylines) {
  const ent::EntityId arc = add(std::make_unique<ent::Arc>(doc.next_entity_id(), 0, 0, 5, 0, kPi / 2));
  const auto a = std::get<ExtensionArcSource>(classify_extension_source(&doc, arc, {0, 5}));
  EXPECT_TRUE(a.from_end);
  EXPECT_DOUBLE_EQ(a.angle, kPi / 2);
  EXPECT_DOUBLE_EQ(a.sweep, kPi / 2);

  // The last segment a half circle (bulge 1): an arc source of sweep pi.
  const ent::EntityId open = add(std::make_unique<ent::Polyline>(
      doc.next_entity_id(), std::vector<ent::PolylineVertex>{{0, 0, 0, 0, 0}, {10, 0, 1, 0, 0}, {20, 0, 0, 0, 0}}, false));
  const auto half = std::get<ExtensionArcSource>(classify_extension_source(&doc, open, {20, 0}));
  EXPECT_NEAR(half.sweep, kPi, 1e-12);
  EXPECT_NEAR(half.point().x, 20.0, 1e-9);
  // Its first segment is straight: the start goes on to the left.
  EXPECT_DOUBLE_EQ(std::get<ExtensionLineSource>(classify_extension_source(&doc, open, {0, 0})).angle, 180.0);
  const ent::EntityId closed = add(std::make_unique<ent::Polyline>(
      doc.next_entity_id(), std::vector<ent::PolylineVertex>{{0, 0, 0, 0, 0}, {10, 0, 0, 0, 0}, {10, 10, 0, 0, 0}}, true));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(classify_extension_source(&doc, closed, {0, 0})));
}

TEST_F(Extension, DwellAcquiresReleasesAndSwitchingOffClears) {
  std::vector<ent::EntityId> lines;
  for (int i = 0; i < 5; ++i) lines.push_back(add(std::make_unique<ent::Line>(doc.next_entity_id(), 0, i, 10, i)));
  ExtensionState s;
  rest(s, ExtensionSnap{ent::SnapPointKind::Midpoint, {5, 0}, lines[0]}, 20);
  EXPECT_TRUE(s.lines.empty());
  const ExtensionSnap end0{ent::SnapPointKind::Endpoint, {10, 0}, lines[0]};
  rest(s, end0, 10);
  EXPECT_TRUE(s.lines.empty());
  rest(s, end0, 1);  // the eleventh pass
  ASSERT_EQ(s.lines.size(), 1u);
  rest(s, end0, 30);  // once only
  EXPECT_EQ(s.lines.size(), 1u);
  rest(s, std::nullopt, 1);
  rest(s, end0, 11);  // dwelling again releases it
  EXPECT_TRUE(s.lines.empty());

  rest(s, std::nullopt, 1);
  for (int i = 0; i < 5; ++i) rest(s, ExtensionSnap{ent::SnapPointKind::Endpoint, {10, double(i)}, lines[i]}, 11);
  EXPECT_EQ(s.lines.size(), kMaxExtensionSources);

  s.line = ExtensionLinePath{{0, 0}, {100, 0}};
  rest(s, std::nullopt, 1, /*enabled=*/false);
  EXPECT_TRUE(s.lines.empty());
  EXPECT_FALSE(s.line);
}

TEST_F(Extension, MarkersAndDashedPaths) {
  ExtensionState s;
  s.lines.push_back({{0, 0}, 0.0, ent::EntityId{1}});
  s.line = ExtensionLinePath{{0, 0}, {20, 0}};  // 20 points: dashes at 0, 8, 16
  RecordingPainter p;
  draw_extension_overlay(p, s, true, std::nullopt, &doc, plan_view(), {400, 300}, ColourScheme::dark());
  const auto lines = p.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 2u + 3u);
  EXPECT_EQ(lines[0].a, (kit::Vec2f{397, 300}));  // the plus marker
  EXPECT_EQ(lines[4].a, (kit::Vec2f{416, 300}));
  EXPECT_EQ(lines[4].b, (kit::Vec2f{420, 300}));
  EXPECT_EQ(lines[0].stroke, (core::paint::Stroke{1.0f, ColourScheme::dark().tracking}));

  // A 3-point arc still has 4 segments; a long one 512.
  const auto arc_segments = [&](double radius) {
    ExtensionState a;
    a.arc = ExtensionArcPath{{0, 0}, radius, 0.0, 1.0, true};
    RecordingPainter q;
    draw_extension_overlay(q, a, true, std::nullopt, &doc, plan_view(), {400, 300}, ColourScheme::dark());
    std::size_t drawn = q.ops_of<op::Line>().size();
    return drawn;
  };
  EXPECT_EQ(arc_segments(3.0), 4u);     // L = 3: all four dash phases are 0
  EXPECT_LE(arc_segments(1e6), 512u);
  EXPECT_GT(arc_segments(1e6), 200u);   // about half of 512 are dashes
}

TEST(SelectedFrames, RectangleAndCircleOutlines) {
  RecordingPainter p;
  const std::vector<FrameShape> frames{{0, {0, 0}, 2.0, 1.0, kPi / 2}};
  draw_frame_shapes(p, frames, plan_view(10.0f), {400, 300});
  const auto sides = p.ops_of<op::Line>();
  ASSERT_EQ(sides.size(), 4u);
  float min_x = 1e9f, max_x = -1e9f, min_y = 1e9f, max_y = -1e9f;
  for (const op::Line& l : sides) {
    EXPECT_EQ(l.stroke, kFrameOutline);
    for (const kit::Vec2f q : {l.a, l.b}) {
      min_x = std::min(min_x, q.x), max_x = std::max(max_x, q.x), min_y = std::min(min_y, q.y), max_y = std::max(max_y, q.y);
    }
  }
  EXPECT_NEAR(max_x - min_x, 20.0f, 1e-3);  // twice b along x
  EXPECT_NEAR(max_y - min_y, 40.0f, 1e-3);  // twice a along y

  p.clear();
  const std::vector<FrameShape> circle{{2, {0, 0}, 1.0, 99.0, 0.0}};
  draw_frame_shapes(p, circle, plan_view(10.0f), {400, 300});
  const auto chords = p.ops_of<op::Line>();
  ASSERT_EQ(chords.size(), 32u);
  EXPECT_NEAR(chords[0].a.x, 410.0f, 1e-4);  // radius a, b ignored
}

}  // namespace
}  // namespace orvo::ui::viewport::paint
