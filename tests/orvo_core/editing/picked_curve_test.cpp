#include <orvo/cad/editing/cutting_segments.hpp>
#include <orvo/cad/editing/picked_curve.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/spline.hpp>

#include "edit_support.hpp"

#include <memory>

namespace orvo::cad::editing {
namespace {

using namespace testing;
using entities::EntityId;

TEST(PickedCurve, SnapshotsFourKinds) {
  entities::Line ray(EntityId{1}, 1, 2, 3, 4);
  ray.kind = entities::LineKind::Ray;
  ray.properties_mut().layer = "Walls";
  const auto line = PickedCurve::from_entity(ray);
  ASSERT_TRUE(line.has_value());
  EXPECT_EQ(line->properties.layer, "Walls");
  expect_point(std::get<PickedLine>(line->shape).end, {3, 4});
  // Later edits of the entity do not reach the snapshot.
  ray.properties_mut().layer = "Doors";
  EXPECT_EQ(line->properties.layer, "Walls");

  const auto full = PickedCurve::from_entity(entities::Ellipse(EntityId{2}, {0, 0}, {10, 0}, 0.5, 0.0, kTwoPi));
  ASSERT_TRUE(full.has_value());
  EXPECT_EQ(std::get<PickedEllipse>(full->shape).end, kTwoPi);
  EXPECT_TRUE(PickedCurve::from_entity(entities::Circle(EntityId{3}, 0, 0, 2.0)).has_value());
  EXPECT_FALSE(PickedCurve::from_entity(entities::Polyline(EntityId{4}, {{0, 0}, {1, 0}}, false)).has_value());
  EXPECT_FALSE(PickedCurve::from_entity(entities::Spline{}).has_value());
}

TEST(CuttingSegments, SkipsTheEditedAndMissingIds) {
  core::document::Document doc("edges");
  doc.add_entity(std::make_unique<entities::Line>(EntityId{1}, 0, 0, 10, 0));
  doc.add_entity(std::make_unique<entities::Polyline>(EntityId{2}, std::vector<entities::PolylineVertex>{{0, 0}, {1, 0}, {1, 1}}, true));
  doc.add_entity(std::make_unique<entities::Line>(EntityId{3}, 5, 5, 6, 6));
  const std::vector<EntityId> edges{EntityId{3}, EntityId{1}, EntityId{99}, EntityId{2}, EntityId{1}};
  const auto pieces = cutting_segments(doc, edges, EntityId{1});
  ASSERT_EQ(pieces.size(), 4u);  // line 3, then the triangle's three sides
  expect_point(std::get<CutLine>(pieces[0]).start, {5, 5});
  expect_point(std::get<CutLine>(pieces[3]).start, {1, 1});
  EXPECT_TRUE(cutting_segments(doc, std::vector<EntityId>{EntityId{1}}, EntityId{1}).empty());
}

}  // namespace
}  // namespace orvo::cad::editing

#include <orvo/cad/editing/fillet_dispatch.hpp>

namespace orvo::cad::editing {
namespace {

using namespace testing;

TEST(FilletDispatch, LineFirstThenArcThenEllipse) {
  const PickedCurve line{{}, PickedLine{{0, 0}, {1, 0}}};
  const PickedCurve arc{{}, PickedArc{{0, 0}, 1, 0, 1}};
  const PickedCurve circ{{}, PickedCircle{{0, 0}, 2}};
  const PickedCurve ell{{}, PickedEllipse{{0, 0}, {2, 0}, 0.5, 0, kTwoPi - 0.0009}};
  struct Case {
    const PickedCurve* a;
    const PickedCurve* b;
    FilletPair pair;
    bool swapped;
  };
  for (const auto& c : {Case{&line, &line, FilletPair::LineLine, false}, Case{&line, &circ, FilletPair::LineArc, false},
                        Case{&arc, &line, FilletPair::LineArc, true}, Case{&circ, &arc, FilletPair::ArcArc, false},
                        Case{&ell, &line, FilletPair::LineEllipse, true}, Case{&circ, &ell, FilletPair::ArcEllipse, false},
                        Case{&ell, &arc, FilletPair::ArcEllipse, true}, Case{&ell, &ell, FilletPair::EllipseEllipse, false}}) {
    const FilletDispatch d = fillet_dispatch(*c.a, *c.b);
    EXPECT_EQ(d.pair, c.pair);
    EXPECT_EQ(d.swapped, c.swapped);
  }
  EXPECT_EQ(picked_arc(circ)->end, kTwoPi);
  EXPECT_TRUE(picked_ellipse(ell)->full);  // within 0.001 of a turn
  const PickedCurve open{{}, PickedEllipse{{0, 0}, {2, 0}, 0.5, 0, kTwoPi - 0.002}};
  EXPECT_FALSE(picked_ellipse(open)->full);
  EXPECT_FALSE(picked_line(arc).has_value());
}

}  // namespace
}  // namespace orvo::cad::editing
