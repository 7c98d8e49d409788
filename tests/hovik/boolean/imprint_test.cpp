#include <hovik/boolean/assemble.hpp>
#include <hovik/boolean/curve_clip.hpp>
#include <hovik/boolean/face_class.hpp>
#include <hovik/boolean/imprint.hpp>
#include <hovik/topo/sample.hpp>
#include <hovik/topo/validate.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace hovik::boolean {
namespace {

const geom::Plane kXy{geom::Frame{}};

std::vector<Point3> square(double x0, double y0, double side) {
  return {{x0, y0, 0}, {x0 + side, y0, 0}, {x0 + side, y0 + side, 0}, {x0, y0 + side, 0}};
}

// ---- chains ---------------------------------------------------------------------------------

TEST(BuildChains, OpenClosedAndRefusals) {
  const Point3 a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};
  auto one = build_chains(std::vector<PieceEnds>{{a, b}}, 1e-6);
  ASSERT_TRUE(one.has_value());
  EXPECT_EQ(one->open, (std::vector<std::vector<Point3>>{{a, b}}));
  EXPECT_TRUE(one->closed.empty());

  auto tri = build_chains(std::vector<PieceEnds>{{a, b}, {c, b}, {c, a}}, 1e-6);
  ASSERT_TRUE(tri.has_value());
  EXPECT_TRUE(tri->open.empty());
  ASSERT_EQ(tri->closed.size(), 1u);
  EXPECT_EQ(tri->closed[0].size(), 3u);

  // Ends within the tolerance join the node made first.
  auto joined = build_chains(std::vector<PieceEnds>{{a, b}, {Point3{1 + 5e-7, 0, 0}, c}}, 1e-6);
  ASSERT_TRUE(joined.has_value());
  EXPECT_EQ(joined->open, (std::vector<std::vector<Point3>>{{a, b, c}}));

  auto zero = build_chains(std::vector<PieceEnds>{{a, Point3{5e-7, 0, 0}}}, 1e-6);
  ASSERT_FALSE(zero.has_value());
  EXPECT_EQ(zero.error().message(), "chain: sıfır-uzunluk segment");

  auto star = build_chains(std::vector<PieceEnds>{{a, b}, {a, c}, {a, d}}, 1e-6);
  ASSERT_FALSE(star.has_value());
  EXPECT_EQ(star.error().message(), "chain: derece≥3 düğüm (kendiyle-kesişen kesişim)");
}

// The top face of a unit box at the origin (corners (±0.5, ±0.5, 0.5)).
topo::FaceHandle top_face(const topo::Model& m, topo::BodyHandle box) {
  for (topo::FaceHandle f : m.body_faces(box)) {
    const geom::Plane* p = m.surfaces.get(m.faces.get(f)->surface)->as_plane();
    if (p != nullptr && std::abs(p->frame.origin.z - 0.5) < 1e-12 && m.faces.get(f)->same_sense == (p->frame.z.z > 0)) {
      return f;
    }
  }
  return {};
}

TEST(ImprintChain, SplitsEdgesAtEndsAndRefusesBadChains) {
  topo::Model m;
  const topo::BodyHandle box = *topo::make_box(m, 1, 1, 1, {0, 0, 0});
  const topo::FaceHandle top = top_face(m, box);
  const std::size_t vertices_before = m.vertices.count();
  // Ends in the middle of two opposite edges: both edges split, the face divided in two.
  const std::vector<Point3> chain{{0, -0.5, 0.5}, {0, 0.5, 0.5}};
  auto r = imprint_chain(m, top, chain);
  ASSERT_TRUE(r.has_value()) << r.error().debug();
  EXPECT_EQ(m.vertices.count(), vertices_before + 2);
  EXPECT_EQ(topo::validate_model(m), std::vector<std::string>{});

  const topo::BodyHandle fresh = *topo::make_box(m, 1, 1, 1, {0, 0, 0});
  const topo::FaceHandle other_top = top_face(m, fresh);
  auto same = imprint_chain(m, other_top, std::vector<Point3>{{-0.5, -0.5, 0.5}, {0, 0, 0.5}, {-0.5, -0.5, 0.5}});
  ASSERT_FALSE(same.has_value());
  EXPECT_EQ(same.error().message(), "imprint: iki uç aynı vertex'e düştü");
  auto off = imprint_chain(m, other_top, std::vector<Point3>{{-0.3, 0, 0.5}, {-0.1, 0, 0.5}});
  ASSERT_FALSE(off.has_value());
  EXPECT_EQ(off.error().message(), "imprint: segment ucu yüz sınırında değil");
  auto short_chain = imprint_chain(m, other_top, std::vector<Point3>{{0, 0, 0.5}});
  ASSERT_FALSE(short_chain.has_value());
  EXPECT_EQ(short_chain.error().message(), "imprint: zincir en az 2 nokta");
}

// ---- line clipping and coplanar chains ------------------------------------------------------

TEST(ClipLineToPolygon, SquareCornerAndMiss) {
  const auto sq = square(0, 0, 2);
  EXPECT_EQ(clip_line_to_polygon({-1, 1, 0}, {1, 0, 0}, kXy, sq, 1e-9), (std::vector<LineInterval>{{1.0, 3.0}}));
  // Through a corner of a triangle and the middle of the opposite side: the corner does not count.
  const std::vector<Point3> tri{{0, 0, 0}, {2, 0, 0}, {1, 2, 0}};
  EXPECT_TRUE(clip_line_to_polygon({1, -1, 0}, {0, 1, 0}, kXy, tri, 1e-9).empty());
  EXPECT_TRUE(clip_line_to_polygon({-1, 5, 0}, {1, 0, 0}, kXy, sq, 1e-9).empty());
  EXPECT_TRUE(clip_line_to_polygon({-1, 1, 0}, {1, 0, 0}, kXy, std::vector<Point3>{{0, 0, 0}, {1, 1, 0}}, 1e-9).empty());
}

TEST(CoplanarBoundaryChains, ShiftedSquaresGiveOneThreePointChain) {
  const auto a = square(0, 0, 1), b = square(0.5, 0.5, 1);
  const auto chains = coplanar_boundary_chains(a, b, kXy, 1e-9);
  ASSERT_EQ(chains.size(), 1u);
  // Entry in the middle of a side, the corner inside, the exit.
  EXPECT_EQ(chains[0], (std::vector<Point3>{{0.5, 1, 0}, {0.5, 0.5, 0}, {1, 0.5, 0}}));
}

// A side of one outline that crosses the other from outline to outline (two faces sharing their
// side lines) is a chain too; a side lying along the other outline is not.
TEST(CoplanarBoundaryChains, SideCrossingFromOutlineToOutline) {
  const auto region = square(0, 0, 2);
  const std::vector<Point3> boundary{{1, 0, 0}, {3, 0, 0}, {3, 2, 0}, {1, 2, 0}};
  const auto chains = coplanar_boundary_chains(region, boundary, kXy, 1e-9);
  ASSERT_EQ(chains.size(), 1u);
  EXPECT_EQ(chains[0], (std::vector<Point3>{{1, 2, 0}, {1, 0, 0}}));
  EXPECT_TRUE(coplanar_boundary_chains(region, square(2, 0, 2), kXy, 1e-9).empty());
}

// ---- curve clipping -------------------------------------------------------------------------

TEST(ClipCurveToFace, LineCircleAndDegenerateBoundary) {
  const geom::Surface plane{kXy};
  const auto sq = square(-1, -1, 2);
  const geom::Curve line{geom::Line{{-5, 0.25, 0}, {1, 0, 0}}};
  // The window follows the face: a face far narrower than the line's sampling of +-1000 is found.
  const auto pieces = clip_curve_to_face(line, plane, sq, 1e-6);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_NEAR(pieces[0].start.x, -1, 1e-6);
  EXPECT_NEAR(pieces[0].end.x, 1, 1e-6);

  const geom::Curve circle{geom::Circle{geom::Frame{}, 0.5}};
  const auto thirds = clip_curve_to_face(circle, plane, sq, 1e-6);
  ASSERT_EQ(thirds.size(), 3u);
  EXPECT_NEAR(thirds[2].end.distance({0.5, 0, 0}), 0.0, 1e-12);
  EXPECT_TRUE(clip_curve_to_face(circle, plane, std::vector<Point3>{{0, 0, 0}, {1, 0, 0}}, 1e-6).empty());

  // A circle crossing the square's right side: one arc inside.
  const geom::Curve big{geom::Circle{geom::Frame{.origin = {1.5, 0, 0}}, 1.0}};
  const auto arc = clip_curve_to_face(big, plane, sq, 1e-6);
  ASSERT_EQ(arc.size(), 1u);
  EXPECT_NEAR(arc[0].start.x, 1.0, 1e-6);
  EXPECT_NEAR(arc[0].end.x, 1.0, 1e-6);
}

// ---- face classification --------------------------------------------------------------------

TEST(FaceGeometry, RingFaceInteriorAndOnFace) {
  topo::Model m;
  const topo::BodyHandle box = *topo::make_box(m, 4, 4, 1, {0, 0, 0});
  const topo::FaceHandle top = top_face(m, box);
  ASSERT_TRUE(m.faces.contains(top));
  std::vector<Point3> hole{{-1, -1, 0.5}, {1, -1, 0.5}, {1, 1, 0.5}, {-1, 1, 0.5}};
  ASSERT_TRUE(topo::add_hole(m, top, hole).has_value());
  const auto p = face_interior_point(m, top);
  ASSERT_TRUE(p.has_value());
  EXPECT_TRUE(point_on_face(m, top, *p));
  EXPECT_FALSE(std::abs(p->x) < 1 && std::abs(p->y) < 1);  // never in the hole
  EXPECT_FALSE(point_on_face(m, top, {0, 0, 0.5}));
  EXPECT_TRUE(point_on_face(m, top, {1.5, 0, 0.5 + 0.9e-6}));
  EXPECT_FALSE(point_on_face(m, top, {1.5, 0, 0.5 + 2e-6}));
  EXPECT_NEAR(inset_point(m, top, {1.5, 0, 0.5}).z, 0.5 - kInsetStep, 1e-15);
}

TEST(FaceGeometry, CylinderFaceAcrossTheSeam) {
  topo::Model m;
  const topo::BodyHandle cyl = *topo::make_cylinder(m, 1, 2, {0, 0, 0});
  for (topo::FaceHandle f : m.body_faces(cyl)) {
    const auto p = face_interior_point(m, f);
    ASSERT_TRUE(p.has_value());
    EXPECT_TRUE(point_on_face(m, f, *p));
  }
}

// ---- stitch ---------------------------------------------------------------------------------

TEST(Stitch, RefusalsAndCopy) {
  topo::Model m;
  auto none = stitch(m, {});
  ASSERT_FALSE(none.has_value());
  EXPECT_EQ(none.error().message(), "stitch: dikilecek yüz yok");
  const std::vector<StitchEntry> stale{{topo::FaceHandle{42, 0}, false}};
  auto bad = stitch(m, stale);
  ASSERT_FALSE(bad.has_value());
  EXPECT_EQ(bad.error().message(), "stitch: yüz < 3 köşe");

  const topo::BodyHandle box = *topo::make_box(m, 1, 2, 3, {0, 0, 0});
  std::vector<StitchEntry> entries;
  for (topo::FaceHandle f : m.body_faces(box)) entries.push_back({f, true});
  auto copy = stitch(m, entries);
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(m.bodies.get(*copy)->name, std::optional<std::string>("boolean"));
  ASSERT_TRUE(topo::remove_body(m, box).has_value());
  EXPECT_EQ(topo::validate_model(m), std::vector<std::string>{});
  // Every face flipped: an inside-out box, 8 vertices and 12 edges shared by two faces each.
  EXPECT_EQ(m.vertices.count(), 8u);
  EXPECT_EQ(m.edges.count(), 12u);
  for (topo::FaceHandle f : m.body_faces(*copy)) EXPECT_FALSE(m.faces.get(f)->same_sense);
}

// Two bodies' faces that share no edge form two shells; a set inside another is its void.
TEST(Stitch, ShellsAndLumps) {
  topo::Model m;
  const topo::BodyHandle outer = *topo::make_box(m, 4, 4, 4, {0, 0, 0});
  const topo::BodyHandle inner = *topo::make_box(m, 1, 1, 1, {0, 0, 0});
  const topo::BodyHandle apart = *topo::make_box(m, 1, 1, 1, {10, 0, 0});
  std::vector<StitchEntry> entries;
  for (topo::BodyHandle b : {outer, inner, apart}) {
    for (topo::FaceHandle f : m.body_faces(b)) entries.push_back({f, b == inner});
  }
  auto r = stitch(m, entries);
  ASSERT_TRUE(r.has_value());
  const topo::Body* body = m.bodies.get(*r);
  ASSERT_EQ(body->lumps.size(), 2u);
  EXPECT_EQ(m.lumps.get(body->lumps[0])->shells.size(), 2u);
  EXPECT_EQ(m.lumps.get(body->lumps[1])->shells.size(), 1u);
}

}  // namespace
}  // namespace hovik::boolean
