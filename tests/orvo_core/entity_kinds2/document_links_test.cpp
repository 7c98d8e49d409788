// The document's links to the kinds built here: world outlines of solids and traces in their
// object coordinate system, and the render kinds it recognises by cast.
#include <orvo/cad/entities/attribute.hpp>
#include <orvo/cad/entities/mleader.hpp>
#include <orvo/cad/entities/solid.hpp>
#include <orvo/core/document/geometry.hpp>
#include <orvo/core/document/render_cache.hpp>

#include <gtest/gtest.h>

namespace orvo::cad::entities {
namespace {

TEST(DocumentLinks, SolidAndTraceOutlinesFollowTheirPlane) {
  Solid s(EntityId{1}, {0, 0}, {4, 0}, {0, 3}, {4, 3});
  EXPECT_FALSE(core::document::entity_outline_points(s));  // world plane: no outline needed
  s.properties_mut().extrusion = kit::Vec3{0, 0, -1};
  const auto outline = core::document::entity_outline_points(s);
  ASSERT_TRUE(outline);
  ASSERT_EQ(outline->size(), 5u);
  // A downward normal mirrors x; the outline runs c1, c2, c4, c3 and closes.
  EXPECT_NEAR((*outline)[1].x, -4, 1e-12);
  EXPECT_NEAR((*outline)[2].x, -4, 1e-12);
  EXPECT_NEAR((*outline)[2].y, 3, 1e-12);
  EXPECT_NEAR((*outline)[3].x, 0, 1e-12);
  EXPECT_EQ((*outline)[4], (*outline)[0]);
  Trace t(EntityId{2}, {0, 0}, {4, 0}, {0, 3}, {4, 3});
  t.properties_mut().extrusion = kit::Vec3{0, 0, -1};
  EXPECT_EQ(core::document::entity_outline_points(t), outline);
}

TEST(DocumentLinks, RenderKindsByCast) {
  using core::document::RenderKind;
  EXPECT_EQ(core::document::render_kind_of(Solid(EntityId{1}, {0, 0}, {1, 0}, {0, 1}, {1, 1})), RenderKind::Solid);
  EXPECT_EQ(core::document::render_kind_of(AttDef(EntityId{2}, "T", "P", "D", {0, 0}, 1)), RenderKind::Text);
  EXPECT_EQ(core::document::render_kind_of(MLeader(EntityId{3})), RenderKind::MLeader);
  EXPECT_EQ(core::document::render_kind_of(Attrib(EntityId{4}, "T", "V", {0, 0}, 1)), RenderKind::Other);
}

}  // namespace
}  // namespace orvo::cad::entities
