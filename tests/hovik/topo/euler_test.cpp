#include "body_integrals.hpp"

#include <hovik/topo/edit.hpp>
#include <hovik/topo/sample.hpp>
#include <hovik/topo/validate.hpp>

#include <gtest/gtest.h>

namespace hovik::topo {
namespace {

struct BoxFixture {
  Model m;
  BodyHandle body;
  std::vector<FaceHandle> faces;
  BoxFixture() {
    body = *make_box(m, 2, 2, 2, {0, 0, 0});
    faces = m.body_faces(body);
  }
  std::vector<CoedgeHandle> loop_of(FaceHandle f) const { return m.loop_coedges(m.faces.get(f)->loops[0]); }
  std::size_t euler() const {
    return m.vertices.count() - m.edges.count() + m.faces.count();
  }
};

TEST(SplitEdge, ClosedEdgeKeepsLoopsConsistent) {
  BoxFixture b;
  const EdgeHandle e{0, 0};  // points 0 -> 3, forward in the bottom face, backward in the left face
  const VertexHandle t = b.m.edges.get(e)->end;
  const auto old_radial = b.m.edges.get(e)->coedges;
  const auto r = split_edge(b.m, e, {-1, 0, -1});
  ASSERT_TRUE(r.has_value()) << r.error().debug();
  EXPECT_TRUE(validate_model(b.m).empty());
  EXPECT_EQ(b.m.edges.get(e)->end, r->vertex);
  EXPECT_EQ(b.m.edges.get(r->edge)->start, r->vertex);
  EXPECT_EQ(b.m.edges.get(r->edge)->end, t);
  EXPECT_EQ(b.m.edges.get(r->edge)->curve, b.m.edges.get(e)->curve);
  EXPECT_EQ(b.m.vertices.get(r->vertex)->coedges.size(), 2u);
  // t no longer lists the old reversed coedge.
  const auto& tc = b.m.vertices.get(t)->coedges;
  EXPECT_EQ(std::count(tc.begin(), tc.end(), old_radial[1]), 0);
  EXPECT_EQ(b.loop_of(b.faces[0]).size(), 5u);
  EXPECT_EQ(b.loop_of(b.faces[5]).size(), 5u);
  b.m.coedges.for_each([&](CoedgeHandle h, const Coedge& ce) { EXPECT_EQ(b.m.coedge_end(h), b.m.coedge_start(ce.next)); });
  EXPECT_NEAR(test::integrate_body(b.m, b.body).volume, 8, 1e-9);
}

TEST(SplitEdge, CoincidenceAndStaleEdge) {
  BoxFixture b;
  EXPECT_EQ(split_edge(b.m, {99, 0}, {}).error().message(), "split_edge: tanımsız edge");
  // An edge without coedges: a vertex and an edge, no coedge.
  Model m;
  const VertexHandle a = m.vertices.insert(Vertex{{}, {0, 0, 0}});
  const VertexHandle c = m.vertices.insert(Vertex{{}, {2, 0, 0}});
  const EdgeHandle e = m.edges.insert(Edge{{}, m.curves.insert(geom::line_between({0, 0, 0}, {2, 0, 0})), a, c});
  const double tol = m.linear_tolerance;
  EXPECT_EQ(split_edge(m, e, {tol, 0, 0}).error().message(), "split_edge: nokta start'a çakışık");
  EXPECT_EQ(split_edge(m, e, {2, tol, 0}).error().message(), "split_edge: nokta end'e çakışık");
  ASSERT_TRUE(split_edge(m, e, {1.5 * tol, 0, 0}).has_value());
  EXPECT_EQ(m.coedges.count(), 0u);
  EXPECT_EQ(m.edges.count(), 2u);
}

TEST(SplitFace, OppositeCoedgesOfABoxFace) {
  BoxFixture b;
  const auto loop = b.loop_of(b.faces[1]);
  const auto r = split_face(b.m, loop[0], loop[2]);
  ASSERT_TRUE(r.has_value()) << r.error().debug();
  EXPECT_EQ(r->edges.size(), 1u);
  EXPECT_EQ(b.m.shells.get(b.m.faces.get(b.faces[1])->shell)->faces.size(), 7u);
  EXPECT_EQ(b.loop_of(b.faces[1]).size(), 3u);
  EXPECT_EQ(b.loop_of(r->face).size(), 3u);
  EXPECT_TRUE(validate_model(b.m).empty());
  for (CoedgeHandle c : b.loop_of(r->face)) EXPECT_EQ(b.m.coedges.get(c)->loop_owner, b.m.faces.get(r->face)->loops[0]);
  EXPECT_NEAR(test::integrate_body(b.m, b.body).volume, 8, 1e-9);
}

TEST(SplitFace, ChainWithInteriorPointsAndCurves) {
  BoxFixture b;
  const auto loop = b.loop_of(b.faces[1]);
  const std::vector<Point3> interior{{0, -0.5, 1}, {0, 0.5, 1}};
  const std::vector<std::optional<geom::Curve>> curves{std::nullopt, geom::line_between({0, -0.5, 1}, {0, 0.5, 1}),
                                                       std::nullopt};
  const std::size_t v0 = b.m.vertices.count(), e0 = b.m.edges.count(), c0 = b.m.coedges.count();
  const auto r = split_face_chain_curved(b.m, loop[0], loop[2], interior, curves);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(b.m.vertices.count() - v0, 2u);
  EXPECT_EQ(b.m.edges.count() - e0, 3u);
  EXPECT_EQ(b.m.coedges.count() - c0, 6u);
  EXPECT_EQ(b.m.edges.get(r->edges.front())->start, *b.m.coedge_start(loop[0]));
  EXPECT_EQ(b.m.edges.get(r->edges.back())->end, *b.m.coedge_start(loop[2]));
  EXPECT_TRUE(validate_model(b.m).empty());
}

TEST(SplitFace, RefusalsInOrder) {
  BoxFixture b;
  const auto loop = b.loop_of(b.faces[1]);
  const auto other = b.loop_of(b.faces[0]);
  auto msg = [&](auto r) { return r.error().message(); };
  EXPECT_EQ(msg(split_face(b.m, loop[0], loop[0])), "split_face: ca == cb");
  EXPECT_EQ(msg(split_face(b.m, {999, 0}, loop[0])), "split_face: tanımsız ca");
  EXPECT_EQ(msg(split_face(b.m, loop[0], {999, 0})), "split_face: tanımsız cb");
  EXPECT_EQ(msg(split_face(b.m, loop[0], other[0])), "split_face: ca ve cb aynı loop'ta değil");
  EXPECT_EQ(msg(split_face(b.m, loop[0], loop[1])), "split_face: komşu coedge'ler — chord mevcut kenarla çakışır (digon)");
  EXPECT_EQ(msg(split_face_chain(b.m, loop[0], loop[2], std::vector<Point3>{{-1, -1, 1}})),
            "split_face: ardışık zincir noktası çakışık");
  const std::vector<std::optional<geom::Curve>> one{std::nullopt};
  EXPECT_EQ(msg(split_face_chain_curved(b.m, loop[0], loop[2], std::vector<Point3>{{0, 0, 1}}, one)),
            "split_face_chain_curved: eğri sayısı zincir segment sayısına eşit değil");
  EXPECT_TRUE(split_face_chain(b.m, loop[0], loop[1], std::vector<Point3>{{0, 0, 1}}).has_value());
}

TEST(AddHole, TriangleOnABoxFace) {
  BoxFixture b;
  const std::size_t v0 = b.m.vertices.count(), c0 = b.m.coedges.count();
  const std::vector<Point3> tri{{-0.5, -0.5, 1}, {0.5, -0.5, 1}, {0, 0.5, 1}};
  const auto r = add_hole(b.m, b.faces[1], tri);
  ASSERT_TRUE(r.has_value());
  EXPECT_EQ(b.m.faces.get(b.faces[1])->loops.size(), 2u);
  EXPECT_EQ(b.m.faces.get(r->face)->loops.size(), 1u);
  EXPECT_EQ(b.m.vertices.count() - v0, 3u);
  EXPECT_EQ(b.m.coedges.count() - c0, 6u);
  for (EdgeHandle e : r->edges) EXPECT_EQ(b.m.edges.get(e)->coedges.size(), 2u);
  EXPECT_TRUE(validate_model(b.m).empty());
  EXPECT_NEAR(test::integrate_body(b.m, b.body).volume, 8, 1e-9);
  EXPECT_NEAR(test::integrate_body(b.m, b.body).area, 24, 1e-9);
  // A holed face cannot be split; the face filling the hole can.
  const auto outer = b.loop_of(b.faces[1]);
  EXPECT_EQ(split_face(b.m, outer[0], outer[2]).error().message(), "split_face: yalnız tek-loop'lu yüz (delik yok)");
}

TEST(AddHole, SquareHoleFaceSplitsAndRefusals) {
  BoxFixture b;
  const std::vector<Point3> sq{{-0.5, -0.5, 1}, {0.5, -0.5, 1}, {0.5, 0.5, 1}, {-0.5, 0.5, 1}};
  const auto r = add_hole(b.m, b.faces[1], sq);
  ASSERT_TRUE(r.has_value());
  const auto inner = b.loop_of(r->face);
  EXPECT_TRUE(split_face(b.m, inner[0], inner[2]).has_value());
  EXPECT_TRUE(validate_model(b.m).empty());

  EXPECT_EQ(add_hole(b.m, FaceHandle{999, 0}, std::vector<Point3>{{0, 0, 0}, {1, 0, 0}}).error().message(),
            "add_hole: kapalı loop en az 3 nokta");
  EXPECT_EQ(add_hole(b.m, b.faces[0], std::vector<Point3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}).error().message(),
            "add_hole: ardışık loop noktası çakışık");
  const std::vector<std::optional<geom::Curve>> two(2);
  EXPECT_EQ(add_hole_curved(b.m, b.faces[0], sq, two).error().message(),
            "add_hole_curved: eğri sayısı loop kenar sayısına eşit değil");
  EXPECT_EQ(add_hole(b.m, FaceHandle{999, 0}, sq).error().message(), "add_hole: tanımsız yüz");
}

TEST(Validator, HoleWithoutFillingFaceBreaksEuler) {
  BoxFixture b;
  const std::vector<Point3> tri{{-0.5, -0.5, 1}, {0.5, -0.5, 1}, {0, 0.5, 1}};
  const auto r = add_hole(b.m, b.faces[1], tri);
  ASSERT_TRUE(r.has_value());
  // Drop the filling face: its edges keep one coedge each (stale radial entries removed).
  Shell* shell = b.m.shells.get_mut(b.m.faces.get(r->face)->shell);
  std::erase(shell->faces, r->face);
  for (EdgeHandle e : r->edges) {
    auto& cs = b.m.edges.get_mut(e)->coedges;
    cs.erase(cs.begin());
  }
  const auto findings = validate_model(b.m);
  ASSERT_EQ(findings.size(), 4u);
  for (int i = 0; i < 3; ++i) EXPECT_NE(findings[i].find("radial coedge sayısı 1 (2 bekleniyor)"), std::string::npos);
  EXPECT_EQ(findings[3], "Handle<hovik::topo::model::Shell>(0v0): Euler-Poincaré ihlali V−E+F−R = 1 "
                         "(genus-0 için 2 bekleniyor; V=11 E=15 F=6 R=1)");
}

TEST(Validator, FindingsForBrokenReferences) {
  Model m;
  EXPECT_TRUE(validate_model(m).empty());
  const BodyHandle empty = m.bodies.insert(Body{});
  EXPECT_EQ(validate_model(m), std::vector<std::string>{empty.to_string() + ": lump içermiyor"});
  Model n;
  const BodyHandle b = *make_box(n, 1, 1, 1, {});
  n.bodies.get_mut(b)->lumps.insert(n.bodies.get_mut(b)->lumps.begin(), LumpHandle{5, 2});
  const CoedgeHandle c{0, 0};
  const CoedgeHandle nx = n.coedges.get(c)->next;
  n.coedges.get_mut(nx)->prev = nx;  // next.prev no longer points back
  const auto f = validate_model(n);
  ASSERT_GE(f.size(), 2u);
  EXPECT_EQ(f[0], "Handle<hovik::topo::model::Body>(0v0): dangling lump Handle<hovik::topo::model::Lump>(5v2)");
  EXPECT_EQ(f[1], "Handle<hovik::topo::model::Coedge>(0v0): next.prev tutarsız");
  // An open shell is not checked for radial counts or Euler.
  Model o;
  const BodyHandle ob = *make_box(o, 1, 1, 1, {});
  Shell* s = o.shells.get_mut(o.lumps.get(o.bodies.get(ob)->lumps[0])->shells[0]);
  s->closed = false;
  s->faces.pop_back();
  EXPECT_TRUE(validate_model(o).empty());
}

TEST(Validator, StaleFaceStillCountsInEuler) {
  Model m;
  const BodyHandle b = *make_box(m, 1, 1, 1, {});
  Shell* s = m.shells.get_mut(m.lumps.get(m.bodies.get(b)->lumps[0])->shells[0]);
  const FaceHandle gone = s->faces[1];
  s->faces[1] = FaceHandle{gone.index, gone.generation + 1};
  const auto f = validate_model(m);
  ASSERT_FALSE(f.empty());
  EXPECT_EQ(f[0], "Handle<hovik::topo::model::Shell>(0v0): dangling face Handle<hovik::topo::model::Face>(1v1)");
  // The side faces still reach every vertex and edge, and F counts the stale handle: 8 - 12 + 6 = 2.
  EXPECT_EQ(f.size(), 1u);
}

TEST(RemoveBody, FreesEverythingAndSlotsAreReused) {
  Model m;
  const BodyHandle keep = *make_cylinder(m, 1, 1, {5, 0, 0});
  const auto counts = [&] {
    return std::vector<std::uint64_t>{m.bodies.count(), m.lumps.count(), m.shells.count(), m.faces.count(),
                                      m.loops.count(),  m.coedges.count(), m.edges.count(), m.vertices.count(),
                                      m.curves.count(), m.surfaces.count()};
  };
  const auto before = counts();
  const auto keep_faces = m.body_faces(keep);
  const BodyHandle box = *make_box(m, 1, 1, 1, {});
  const auto box_faces = m.body_faces(box);
  ASSERT_TRUE(remove_body(m, box).has_value());
  EXPECT_EQ(counts(), before);
  for (FaceHandle f : box_faces) EXPECT_FALSE(m.faces.contains(f));
  EXPECT_EQ(m.body_faces(keep), keep_faces);
  EXPECT_TRUE(validate_model(m).empty());
  EXPECT_EQ(remove_body(m, box).error().message(), "remove_body: tanımsız gövde");
  const BodyHandle again = *make_box(m, 1, 1, 1, {});
  EXPECT_EQ(again.index, box.index);
  EXPECT_EQ(again.generation, box.generation + 1);
  EXPECT_TRUE(validate_model(m).empty());
}

TEST(SeparateBody, OneBodyPerExtraLump) {
  Model m;
  const BodyHandle a = *make_box(m, 1, 1, 1, {});
  const BodyHandle b = *make_box(m, 1, 1, 1, {3, 0, 0});
  const BodyHandle c = *make_box(m, 1, 1, 1, {6, 0, 0});
  Body* src = m.bodies.get_mut(a);
  src->color = std::array<float, 4>{1, 0, 0, 1};
  src->lumps.push_back(m.bodies.get(b)->lumps[0]);
  src->lumps.push_back(m.bodies.get(c)->lumps[0]);
  const auto r = separate_body(m, a);
  ASSERT_TRUE(r.has_value());
  ASSERT_EQ(r->size(), 2u);
  EXPECT_EQ(m.bodies.get(a)->lumps.size(), 1u);
  for (BodyHandle nb : *r) {
    const Body* body = m.bodies.get(nb);
    EXPECT_EQ(body->name, "box");
    EXPECT_EQ(body->color, (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(m.lumps.get(body->lumps[0])->body, nb);
  }
  EXPECT_EQ(separate_body(m, (*r)[0]).error().message(),
            "the solid is a single connected piece — nothing to separate");
  EXPECT_EQ(separate_body(m, BodyHandle{77, 0}).error().message(), "separate_body: tanımsız gövde");
}

}  // namespace
}  // namespace hovik::topo
