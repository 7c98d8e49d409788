#include <hovik/topo/model.hpp>

#include <gtest/gtest.h>

namespace hovik::topo {
namespace {

TEST(Arena, GenerationsAndLastFreedFirstReuse) {
  Arena<int> a;
  const Handle<int> h0 = a.insert(1);
  EXPECT_EQ(h0, (Handle<int>{0, 0}));
  a.remove(h0);
  const Handle<int> h1 = a.insert(2);
  EXPECT_EQ(h1, (Handle<int>{0, 1}));
  EXPECT_EQ(a.get(h0), nullptr);
  EXPECT_EQ(*a.get(h1), 2);

  Arena<int> b;
  std::vector<Handle<int>> hs;
  for (int i = 0; i < 6; ++i) hs.push_back(b.insert(i));
  b.remove(hs[3]);
  b.remove(hs[5]);
  b.remove(hs[5]);  // a second remove through the same handle changes nothing
  EXPECT_EQ(b.count(), 4u);
  EXPECT_EQ(b.insert(10).index, 5u);
  EXPECT_EQ(b.insert(11).index, 3u);
  EXPECT_EQ(b.insert(12).index, 6u);
  EXPECT_EQ(b.slot_count(), 7u);
  EXPECT_EQ(Handle<int>{}.index, 0u);
}

TEST(Handle, PrintedForm) {
  EXPECT_EQ((FaceHandle{3, 1}).to_string(), "Handle<hovik::topo::model::Face>(3v1)");
  EXPECT_EQ((SurfaceHandle{0, 0}).to_string(), "Handle<hovik::geom::surface::Surface>(0v0)");
  EXPECT_EQ((CurveHandle{12, 4}).to_string(), "Handle<hovik::geom::curve::Curve>(12v4)");
}

struct TwoEdges {
  Model m;
  VertexHandle a, b, c;
  EdgeHandle e1, e2;
  TwoEdges() {
    a = m.vertices.insert(Vertex{{}, {0, 0, 0}});
    b = m.vertices.insert(Vertex{{}, {1, 0, 0}});
    c = m.vertices.insert(Vertex{{}, {2, 0, 0}});
    const CurveHandle k = m.curves.insert(geom::line_between({0, 0, 0}, {1, 0, 0}));
    e1 = m.edges.insert(Edge{{}, k, a, b});
    e2 = m.edges.insert(Edge{{}, k, c, b});
  }
};

TEST(ModelAddLoop, SingleEntryLinksToItself) {
  TwoEdges t;
  const std::vector<LoopEntry> entries{{t.e1, true}};
  const LoopHandle l = *t.m.add_loop(FaceHandle{}, entries);
  const CoedgeHandle c = t.m.loops.get(l)->coedge;
  EXPECT_EQ(t.m.coedges.get(c)->next, c);
  EXPECT_EQ(t.m.coedges.get(c)->prev, c);
  EXPECT_EQ(t.m.coedges.get(c)->loop_owner, l);
  EXPECT_EQ(t.m.edges.get(t.e1)->coedges, std::vector<CoedgeHandle>{c});
  EXPECT_EQ(t.m.vertices.get(t.a)->coedges, std::vector<CoedgeHandle>{c});
}

TEST(ModelAddLoop, ReversedEntryRegistersAtEdgeEnd) {
  TwoEdges t;
  const std::vector<LoopEntry> entries{{t.e1, true}, {t.e2, false}};
  const LoopHandle l = *t.m.add_loop(FaceHandle{}, entries);
  const CoedgeHandle c1 = t.m.coedges.get(t.m.loops.get(l)->coedge)->next;
  EXPECT_EQ(t.m.vertices.get(t.b)->coedges, std::vector<CoedgeHandle>{c1});  // e2's end
  EXPECT_TRUE(t.m.vertices.get(t.c)->coedges.empty());
}

TEST(ModelAddLoop, Errors) {
  TwoEdges t;
  auto empty = t.m.add_loop(FaceHandle{}, {});
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.error(), KernelError::invalid_topology("boş loop"));
  const std::vector<LoopEntry> entries{{t.e1, true}, {EdgeHandle{7, 0}, true}};
  auto stale = t.m.add_loop(FaceHandle{}, entries);
  ASSERT_FALSE(stale);
  EXPECT_EQ(stale.error().message(), "loop tanımsız edge'e başvuruyor");
  EXPECT_TRUE(t.m.edges.get(t.e1)->coedges.empty());
  EXPECT_TRUE(t.m.vertices.get(t.a)->coedges.empty());
  EXPECT_EQ(t.m.loops.count(), 0u);
}

TEST(ModelBodyFaces, SkipsStaleLumpsAndStaleBodies) {
  Model m;
  EXPECT_TRUE(m.body_faces(BodyHandle{0, 0}).empty());
  const BodyHandle b = m.bodies.insert(Body{});
  const ShellHandle s = m.shells.insert(Shell{{FaceHandle{4, 0}, FaceHandle{4, 0}}, {}, true});
  const LumpHandle l = m.lumps.insert(Lump{{s}, b});
  m.bodies.get_mut(b)->lumps = {LumpHandle{9, 9}, l};
  EXPECT_EQ(m.body_faces(b), (std::vector<FaceHandle>{{4, 0}, {4, 0}}));
}

TEST(ModelCopy, HandlesStayLiveAndRecordsAreIndependent) {
  TwoEdges t;
  t.m.vertices.remove(t.c);
  Model copy = t.m;
  EXPECT_EQ(copy.vertices.count(), t.m.vertices.count());
  EXPECT_TRUE(copy.edges.contains(t.e1));
  EXPECT_FALSE(copy.vertices.contains(t.c));
  // The free list is copied too: the next insert reuses the same slot in both.
  EXPECT_EQ(copy.vertices.insert(Vertex{}), t.m.vertices.insert(Vertex{}));
  copy.vertices.get_mut(t.a)->point = {9, 9, 9};
  EXPECT_EQ(t.m.vertices.get(t.a)->point, (Point3{0, 0, 0}));
}

TEST(KernelErrorForms, DisplayAndDebug) {
  const KernelError e = KernelError::invalid_topology("boş loop");
  EXPECT_EQ(e.to_string(), "geçersiz topoloji: boş loop");
  EXPECT_EQ(e.debug(), "InvalidTopology(\"boş loop\")");
  EXPECT_EQ(e.debug_pretty(), "InvalidTopology(\n    \"boş loop\",\n)");
  EXPECT_EQ(KernelError::invalid_geometry("a \"q\"\\").debug(), "InvalidGeometry(\"a \\\"q\\\"\\\\\")");
  EXPECT_EQ(KernelError::numeric("x").to_string(), "sayısal hata: x");
  EXPECT_EQ(transform_error_name(TransformError::NotRigid), "NotRigid");
}

}  // namespace
}  // namespace hovik::topo
