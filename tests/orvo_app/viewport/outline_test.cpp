#include <orvo/ui/viewport/mesh/outline.hpp>

#include <orvo/ui/viewport/input/navigation.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/cad/entities/array.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/solid.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/document.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::mesh {
namespace {

using core::document::Document;
namespace ent = cad::entities;

class Outline : public ::testing::Test {
 protected:
  void SetUp() override { tessellation_context() = TessellationContext{}; }
  const std::vector<WorldSegment>& segments(const ent::Entity& e) {
    result = entity_outline_segments(doc, e, {0, 0});
    const auto* s = std::get_if<std::vector<WorldSegment>>(&result);
    if (!s) {
      ADD_FAILURE() << "no segments";
      static const std::vector<WorldSegment> none;
      return none;
    }
    return *s;
  }
  Document doc{"outline"};
  OutlineResult result;
};

TEST_F(Outline, LineIsOneSegmentAboutTheOrigin) {
  const ent::Line line(doc.next_entity_id(), 1000.0, 2000.0, 1010.0, 2005.0);
  const OutlineResult r = entity_outline_segments(doc, line, {1024.0, 2048.0});
  const auto& s = std::get<std::vector<WorldSegment>>(r);
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NEAR(s[0].a.x, 1000.0, 1e-9);
  EXPECT_NEAR(s[0].a.y, 2000.0, 1e-9);
  EXPECT_NEAR(s[0].b.x, 1010.0, 1e-9);
  EXPECT_NEAR(s[0].b.y, 2005.0, 1e-9);
}

TEST_F(Outline, KindsWithoutLinesHaveNone) {
  const ent::Text text(doc.next_entity_id(), "A", {0, 0}, 2.5);
  EXPECT_TRUE(std::holds_alternative<OutlineNone>(entity_outline_segments(doc, text, {0, 0})));
  const ent::Insert missing(doc.next_entity_id(), "NO_SUCH_BLOCK", 0, 0);
  EXPECT_TRUE(std::holds_alternative<OutlineNone>(entity_outline_segments(doc, missing, {0, 0})));
}

TEST_F(Outline, SolidRunsCornersOneTwoFourThree) {
  const ent::Solid solid(doc.next_entity_id(), {0, 0}, {10, 0}, {0, 5}, {10, 5});
  const auto& s = segments(solid);
  ASSERT_EQ(s.size(), 4u);
  const kit::Vec2 expect[4][2] = {{{0, 0}, {10, 0}}, {{10, 0}, {10, 5}}, {{10, 5}, {0, 5}}, {{0, 5}, {0, 0}}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(s[i].a.x, expect[i][0].x, 1e-9) << i;
    EXPECT_NEAR(s[i].a.y, expect[i][0].y, 1e-9) << i;
    EXPECT_NEAR(s[i].b.x, expect[i][1].x, 1e-9) << i;
    EXPECT_NEAR(s[i].b.y, expect[i][1].y, 1e-9) << i;
  }
}

TEST_F(Outline, FilledHatchShowsItsLoopsClosedUnlessOpen) {
  ent::Hatch hatch(doc.next_entity_id(), "SOLID");
  ent::HatchLoop square;
  square.vertices = {{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  hatch.loops = {square};
  EXPECT_EQ(segments(hatch).size(), 4u);
  hatch.loops[0].is_closed = false;
  EXPECT_EQ(segments(hatch).size(), 3u);
}

TEST_F(Outline, VertexCapRefusesOnlyBeyondIt) {
  // n polyline points give 2 (n - 1) vertices: 20001 points reach 40000, 20002 pass the cap.
  for (const std::size_t points : {std::size_t{20001}, std::size_t{20002}}) {
    std::vector<ent::PolylineVertex> v(points);
    for (std::size_t i = 0; i < points; ++i) v[i].x = static_cast<double>(i);
    const ent::Polyline p(doc.next_entity_id(), v, false);
    const OutlineResult r = entity_outline_segments(doc, p, {0, 0});
    if (points == 20001) {
      ASSERT_TRUE(std::holds_alternative<std::vector<WorldSegment>>(r));
      EXPECT_EQ(std::get<std::vector<WorldSegment>>(r).size(), 20000u);
    } else {
      ASSERT_TRUE(std::holds_alternative<OutlineTooMany>(r));
      const auto& raw = std::get<OutlineTooMany>(r).vertices;
      EXPECT_EQ(raw.size(), 40002u);
      EXPECT_EQ(raw.front().color, kOutlineColor);
      EXPECT_EQ(raw.front().depth, kOutlineWidth);
    }
  }
}

TEST_F(Outline, ChordToleranceFollowsTheDrawingAndIsRestored) {
  // Without extents the tolerance is 0.0015: a unit circle takes ceil(pi / acos(1 - 0.0015)) chords.
  const ent::Circle circle(doc.next_entity_id(), 0, 0, 1.0);
  const auto expected = static_cast<std::size_t>(std::ceil(std::numbers::pi / std::acos(1.0 - 0.0015)));
  EXPECT_EQ(segments(circle).size(), expected);
  // A small drawing (diagonal 2, tolerance 1e-5) draws the same circle finer.
  doc.add_entity(std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, std::sqrt(2.0), std::sqrt(2.0)));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  tessellation_context().chord_tolerance = 0.5;
  EXPECT_GT(segments(circle).size(), expected);
  const TessellationContext& ctx = tessellation_context();
  EXPECT_EQ(ctx.chord_tolerance, 0.5);
  EXPECT_FALSE(ctx.outline_mode);
  EXPECT_EQ(ctx.origin, (kit::Vec2{0, 0}));
}

TEST_F(Outline, ArrayRepeatsItsSourcesPerItem) {
  ent::Array array(doc.next_entity_id());
  array.sources.push_back(std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 1, 0));
  array.columns = 3;
  array.column_spacing = 10.0;
  const auto& s = segments(array);
  ASSERT_EQ(s.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(s[i].a.x, 10.0 * static_cast<double>(i), 1e-9);
}

TEST_F(Outline, ScreenOutlineProjectsThroughThePaneView) {
  const ent::EntityId id = doc.next_entity_id();
  doc.add_entity(std::make_unique<ent::Line>(id, 2, 3, 7, 3));
  doc.update_render_cache(core::document::BuildMode::Sequential);
  core::document::ViewState view;
  view.zoom = 4.0;
  const kit::Vec2f centre{400, 300};
  const auto s = entity_screen_outline(view, doc, id, centre);
  ASSERT_TRUE(s.has_value());
  ASSERT_EQ(s->size(), 1u);
  const kit::Vec2f a = input::world_to_screen(view, {2, 3}, centre);
  const kit::Vec2f b = input::world_to_screen(view, {7, 3}, centre);
  EXPECT_NEAR((*s)[0][0], a.x, 1e-3);
  EXPECT_NEAR((*s)[0][1], a.y, 1e-3);
  EXPECT_NEAR((*s)[0][2], b.x, 1e-3);
  EXPECT_NEAR((*s)[0][3], b.y, 1e-3);
  EXPECT_FALSE(entity_screen_outline(view, doc, ent::EntityId{999999}, centre).has_value());
}

}  // namespace
}  // namespace orvo::ui::viewport::mesh
