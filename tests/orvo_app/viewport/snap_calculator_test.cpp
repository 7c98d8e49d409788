#include <orvo/ui/viewport/snap/snap_calculator.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/light.hpp>
#include <orvo/cad/entities/line.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <numbers>

namespace orvo::ui::viewport::snap {
namespace {

namespace ent = cad::entities;
using core::document::Document;

// Only the listed modes on (every other key present and off).
std::map<OsnapKind, bool> only(std::initializer_list<OsnapKind> on) {
  std::map<OsnapKind, bool> m;
  for (int k = 0; k <= 14; ++k) m[static_cast<OsnapKind>(k)] = false;
  for (OsnapKind k : on) m[k] = true;
  return m;
}

class ObjectSnap : public ::testing::Test {
 protected:
  ent::EntityId line(double x1, double y1, double x2, double y2) {
    auto e = std::make_unique<ent::Line>(doc.next_entity_id(), x1, y1, x2, y2);
    const ent::EntityId id = e->id();
    doc.add_entity(std::move(e));
    return id;
  }
  ent::EntityId circle(double x, double y, double r) {
    auto e = std::make_unique<ent::Circle>(doc.next_entity_id(), x, y, r);
    const ent::EntityId id = e->id();
    doc.add_entity(std::move(e));
    return id;
  }
  // Aperture 10 px at zoom 10: one world unit.
  SnapOutcome snap(float x, float y) {
    query.cursor = {x, y};
    return compute_object_snap(query, doc.entities(), doc.entities().size());
  }
  void SetUp() override {
    query.view_centre = {0, 0};
    query.screen_size = {4000, 4000};
    query.aperture_px = 10;
    query.zoom = 10;
  }

  Document doc{"snap"};
  SnapQuery query;
};

void expect_found(const SnapOutcome& o, SnapPointKind kind, double x, double y) {
  ASSERT_EQ(o.status, SnapStatus::Found);
  EXPECT_EQ(o.kind, static_cast<std::uint8_t>(kind));
  EXPECT_NEAR(o.point.x, x, 1e-6);
  EXPECT_NEAR(o.point.y, y, 1e-6);
}

TEST_F(ObjectSnap, PointKindsWithinTheAperture) {
  const ent::EntityId a = line(0, 0, 10, 0);
  circle(50, 50, 10);
  SnapOutcome o = snap(0.3f, 0.2f);
  expect_found(o, SnapPointKind::Endpoint, 0, 0);
  EXPECT_EQ(o.entity, a);
  expect_found(snap(5.2f, 0.1f), SnapPointKind::Midpoint, 5, 0);
  expect_found(snap(50.2f, 60.1f), SnapPointKind::Quadrant, 50, 60);
  expect_found(snap(50.3f, 49.8f), SnapPointKind::Center, 50, 50);
  EXPECT_EQ(snap(1.2f, 0.0f).status, SnapStatus::NoSnap);  // endpoint 1.2 away, aperture 1
}

TEST_F(ObjectSnap, IntersectionBeatsFartherPoints) {
  line(0, 0, 10, 10);
  line(0, 4, 10, 4);
  expect_found(snap(4.1f, 4.1f), SnapPointKind::Intersection, 4, 4);
}

TEST_F(ObjectSnap, IntersectionsNeedAtMost48CollectedEntities) {
  // Short lines through the origin: with 48 the crossing is found, with 50 none is computed.
  for (int i = 0; i < 48; ++i) {
    const double a = std::numbers::pi * i / 50.0;
    line(-std::cos(a), -std::sin(a), std::cos(a), std::sin(a));
  }
  query.running_osnaps = only({OsnapKind::Intersection});
  expect_found(snap(0.1f, 0.05f), SnapPointKind::Intersection, 0, 0);
  line(-1, 0.5, 1, -0.5);
  line(-1, -0.5, 1, 0.5);
  EXPECT_EQ(snap(0.1f, 0.05f).status, SnapStatus::NoSnap);
}

TEST_F(ObjectSnap, PerpendicularAndTangentFromTheLastPoint) {
  line(0, 0, 10, 0);
  circle(0, 20, 5);
  query.picked_points = {{5, 5}};
  query.running_osnaps = only({OsnapKind::Perpendicular, OsnapKind::Tangent});
  expect_found(snap(5.3f, 0.2f), SnapPointKind::Perpendicular, 5, 0);
  query.picked_points = {{10, 20}};
  expect_found(snap(2.6f, 24.3f), SnapPointKind::Tangent, 2.5, 20 + 5 * std::sin(std::numbers::pi / 3));
  query.picked_points.clear();  // no last point: neither is searched
  EXPECT_EQ(snap(2.6f, 24.3f).status, SnapStatus::NoSnap);
}

TEST_F(ObjectSnap, NearestIsTheLastResort) {
  line(0, 0, 10, 0);
  query.running_osnaps = only({OsnapKind::Nearest});
  expect_found(snap(3.3f, 0.4f), SnapPointKind::Nearest, static_cast<double>(3.3f), 0);
  // With endpoints on too an endpoint inside the aperture wins over a nearer nearest point.
  query.running_osnaps = only({OsnapKind::Nearest, OsnapKind::Endpoint});
  expect_found(snap(0.6f, 0.1f), SnapPointKind::Endpoint, 0, 0);
  // An empty map never searches nearest points.
  query.running_osnaps.clear();
  EXPECT_EQ(snap(3.3f, 0.4f).status, SnapStatus::NoSnap);
}

TEST_F(ObjectSnap, CentreOutsideTheApertureLeavesOnlyTheHint) {
  circle(0, 0, 10);
  query.running_osnaps = only({OsnapKind::Center});
  const float d = static_cast<float>(10.0 / std::sqrt(2.0));
  const SnapOutcome o = snap(d, d);
  EXPECT_EQ(o.status, SnapStatus::NoSnap);
  EXPECT_TRUE(o.hint_visible);
  EXPECT_EQ(o.hint, (kit::Vec2{0, 0}));
}

TEST_F(ObjectSnap, LimitsAndOverrides) {
  line(0, 0, 10, 0);
  query.cursor = {0.1f, 0.1f};
  SnapOutcome o = compute_object_snap(query, doc.entities(), 20001);
  EXPECT_EQ(o.status, SnapStatus::TooManyEntities);
  EXPECT_EQ(o.entity_count, 20001u);
  EXPECT_EQ(compute_object_snap(query, doc.entities(), 20000).status, SnapStatus::Found);

  query.snap_override = static_cast<std::uint8_t>(OsnapKind::None);
  EXPECT_EQ(snap(0.1f, 0.1f).status, SnapStatus::NoSnap);
  query.snap_override = static_cast<std::uint8_t>(OsnapKind::Midpoint);
  EXPECT_EQ(snap(0.1f, 0.1f).status, SnapStatus::NoSnap);  // the endpoint is not a midpoint
  expect_found(snap(5.5f, 0.1f), SnapPointKind::Midpoint, 5, 0);
  query.snap_override = static_cast<std::uint8_t>(OsnapKind::Extension);
  expect_found(snap(14.0f, 3.0f), SnapPointKind::Extension, 14, 0);  // whole view, beyond the end
  EXPECT_EQ(snap(6.0f, 3.0f).status, SnapStatus::NoSnap);
}

TEST_F(ObjectSnap, DeferredTangentOnTheOutline) {
  circle(0, 0, 5);
  query.deferred_tangent = true;
  expect_found(snap(7.5f, 0.0f), SnapPointKind::Tangent, 5, 0);  // 2.5 apertures off
  EXPECT_EQ(snap(8.5f, 0.0f).status, SnapStatus::NoSnap);       // 3.5 apertures off
}

// A rectangle stored with its corners the wrong way round still gives its edges to every routine.
TEST_F(ObjectSnap, RectangleEdges) {
  auto r = std::make_unique<ent::Rectangle>(doc.next_entity_id(), kit::Vec2{10, 8}, kit::Vec2{0, 0});
  const ent::EntityId id = r->id();
  doc.add_entity(std::move(r));
  line(5, -5, 5, 20);
  // Where the line crosses the bottom and top edges.
  query.running_osnaps = only({OsnapKind::Intersection});
  expect_found(snap(5.3f, 0.2f), SnapPointKind::Intersection, 5, 0);
  expect_found(snap(4.8f, 7.7f), SnapPointKind::Intersection, 5, 8);
  // Perpendicular from the last point onto the right edge.
  query.running_osnaps = only({OsnapKind::Perpendicular});
  query.picked_points = {{20, 3}};
  SnapOutcome o = snap(9.6f, 3.4f);
  expect_found(o, SnapPointKind::Perpendicular, 10, 3);
  EXPECT_EQ(o.entity, id);
  query.picked_points.clear();
  // Nearest on the left edge; the geometric centre from near the outline.
  query.running_osnaps = only({OsnapKind::Nearest});
  expect_found(snap(-0.4f, 6.0f), SnapPointKind::Nearest, 0, 6);
  query.running_osnaps = only({OsnapKind::GeometricCenter});
  expect_found(snap(4.6f, 4.3f), SnapPointKind::GeometricCenter, 5, 4);
  query.running_osnaps.clear();
  // Override perpendicular: the foot of the cursor on the top edge, searched over the whole view.
  query.snap_override = static_cast<std::uint8_t>(OsnapKind::Perpendicular);
  expect_found(snap(1.0f, 9.5f), SnapPointKind::Perpendicular, 1, 8);
  query.snap_override = kNoOverride;
  // Deferred tangent on the bottom edge within three apertures.
  query.deferred_tangent = true;
  expect_found(snap(8.5f, -2.5f), SnapPointKind::Tangent, 8.5, 0);
}

TEST(CurvePieces, CircleAndArcCrossings) {
  CurvePiece a, b;
  a.kind = b.kind = CurvePiece::Kind::Circle;
  a.radius = b.radius = 5;
  b.centre = {8, 0};
  std::vector<kit::Vec2> p = piece_intersections(a, b);
  ASSERT_EQ(p.size(), 2u);
  EXPECT_NEAR(p[0].x, 4, 1e-9);
  EXPECT_NEAR(p[0].y, -3, 1e-9);  // the + point first: base + h (dy, -dx) / d
  b.kind = CurvePiece::Kind::Arc;  // upper half only
  b.start = 0;
  b.end = std::numbers::pi;
  p = piece_intersections(a, b);
  ASSERT_EQ(p.size(), 1u);
  EXPECT_NEAR(p[0].y, 3, 1e-9);
}

}  // namespace
}  // namespace orvo::ui::viewport::snap
