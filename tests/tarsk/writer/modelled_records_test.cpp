// Kinds written from their modelled records (ellipses, hatches, splines, leaders, multilines,
// tables, point clouds, reactive text) read back with their values, and their older forms.
// Each group is built when the reader models those kinds.
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/writer/writer.hpp>

#include "writer_support.hpp"

#include <gtest/gtest.h>

#include <numbers>

#if __has_include(<tarsk/entities/curves.hpp>) && __has_include(<tarsk/entities/hatch.hpp>)
#include <tarsk/entities/curves.hpp>
#include <tarsk/entities/hatch.hpp>
#define TARSK_TEST_CURVES 1
#endif
#if __has_include(<tarsk/entities/spline_leader_mline.hpp>)
#include <tarsk/entities/spline_leader_mline.hpp>
#define TARSK_TEST_SPLINES 1
#endif
#if __has_include(<tarsk/entities/text_records.hpp>)
#include <tarsk/entities/text_records.hpp>
#define TARSK_TEST_TEXT_RECORDS 1
#endif

namespace {

using namespace tarsk;
using namespace tarsk::writer;
using tarsk_writer_test::near;

[[maybe_unused]] DxfDocument round_trip(DxfDocument& doc, DxfVersion version, WriteReport* report = nullptr) {
  const WrittenDxf written = write_dxf_bytes(doc, version, DxfFormat::Ascii);
  if (report != nullptr) *report = written.report;
  auto back = read_dxf_text(written.bytes);
  EXPECT_TRUE(back);
  return back ? std::move(back->document) : DxfDocument{};
}

template <class R>
[[maybe_unused]] const R* first_of(const DxfDocument& doc) {
  for (const DxfEntityBox& e : doc.entities) {
    if (const R* r = entity_cast<R>(*e)) return r;
  }
  return nullptr;
}

#ifdef TARSK_TEST_CURVES
TEST(ModelledRecords, EllipseAndHatch) {
  DxfDocument doc;
  Ellipse ellipse;
  ellipse.center = {5.0, 1.0, 0.0};
  ellipse.major_axis = {2.0, 0.0, 0.0};
  ellipse.ratio = 0.5;
  doc.entities.push_back(make_entity(ellipse));
  HatchBoundaryPath square;
  square.path_type = 2;
  square.is_closed = true;
  square.polyline_vertices = {{{0.0, 0.0, 0.0}, 0.0}, {{4.0, 0.0, 0.0}, 0.5}, {{4.0, 4.0, 0.0}, 0.0}};
  HatchBoundaryPath edges;
  edges.edges = {hatch_edge::Line{{10.0, 0.0, 0.0}, {12.0, 0.0, 0.0}},
                 hatch_edge::Arc{{11.0, 0.0, 0.0}, 1.0, 0.0, 180.0, true}};
  Hatch hatch = Hatch::solid(square);
  hatch.boundary_paths.push_back(edges);
  hatch.elevation = 2.0;
  doc.entities.push_back(make_entity(hatch));

  const DxfDocument back = round_trip(doc, DxfVersion::R2018);
  const Ellipse* e = first_of<Ellipse>(back);
  const Hatch* h = first_of<Hatch>(back);
  ASSERT_TRUE(e && h);
  EXPECT_TRUE(near(e->major_axis, ellipse.major_axis));
  EXPECT_TRUE(near(e->ratio, 0.5));
  ASSERT_EQ(h->boundary_paths.size(), 2u);
  EXPECT_EQ(h->boundary_paths[0].polyline_vertices.size(), 3u);
  EXPECT_TRUE(near(h->boundary_paths[0].polyline_vertices[1].second, 0.5));
  EXPECT_EQ(h->boundary_paths[1].edges.size(), 2u);
  EXPECT_TRUE(h->solid_fill);
  EXPECT_TRUE(near(h->elevation, 2.0));

  WriteReport report;
  const DxfDocument old = round_trip(doc, DxfVersion::R12, &report);
  EXPECT_EQ(report.converted.at("ELLIPSE"), 1u);
  EXPECT_EQ(report.converted.at("HATCH"), 1u);
  EXPECT_EQ(report.produced.at("POLYLINE"), 1u);   // the ellipse; the solid fill is triangles
  EXPECT_GE(report.produced.at("SOLID"), 2u);
}
#endif

#ifdef TARSK_TEST_SPLINES
TEST(ModelledRecords, SplineLeaderAndMultiline) {
  DxfDocument doc;
  Spline spline = Spline::from_control_points(3, {{0.0, 0.0, 0.0}, {1.0, 2.0, 0.0}, {3.0, 2.0, 0.0}, {4.0, 0.0, 0.0}});
  doc.entities.push_back(make_entity(spline));
  Leader leader;
  leader.vertices = {{0.0, 0.0, 0.0}, {2.0, 2.0, 0.0}, {4.0, 2.0, 0.0}};
  doc.entities.push_back(make_entity(leader));
  MLine mline;
  for (double x : {0.0, 5.0, 10.0}) {
    MLineVertex v;
    v.location = {x, 0.0, 0.0};
    v.element_parameters = {{0.5}, {-0.5}};
    mline.vertices.push_back(v);
  }
  doc.entities.push_back(make_entity(mline));

  WriteReport report;
  const DxfDocument back = round_trip(doc, DxfVersion::R2018, &report);
  const Spline* s = first_of<Spline>(back);
  const Leader* l = first_of<Leader>(back);
  ASSERT_TRUE(s && l);
  EXPECT_EQ(s->control_points.size(), 4u);
  EXPECT_EQ(s->knots, spline.knots);
  EXPECT_EQ(l->vertices.size(), 3u);
  // Without the drawing's own objects there is no multiline style: its two lines are written.
  EXPECT_EQ(report.converted.at("MLINE"), 1u);
  std::size_t polylines = 0;
  for (const DxfEntityBox& e : back.entities) polylines += entity_cast<Polyline>(*e) != nullptr ? 1 : 0;
  EXPECT_EQ(polylines, 2u);

  const DxfDocument old = round_trip(doc, DxfVersion::R12, &report);
  EXPECT_EQ(report.converted.at("SPLINE"), 1u);
  EXPECT_EQ(report.converted.at("LEADER"), 1u);
  EXPECT_EQ(report.produced.at("POLYLINE"), 4u);
}
#endif

#ifdef TARSK_TEST_TEXT_RECORDS
TEST(ModelledRecords, ReactiveTextAndItsOlderForm) {
  DxfDocument doc;
  RText rtext;
  rtext.insertion_point = {1.0, 2.0, 0.0};
  rtext.rotation = std::numbers::pi / 2.0;
  rtext.expression = "$(getvar, \"dwgname\")";
  doc.entities.push_back(make_entity(rtext));
  const DxfDocument back = round_trip(doc, DxfVersion::R2018);
  const RText* r = first_of<RText>(back);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->expression, rtext.expression);
  EXPECT_TRUE(near(r->rotation, std::numbers::pi / 2.0));
  const DxfDocument old = round_trip(doc, DxfVersion::R12);
  const Text* t = first_of<Text>(old);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->content, rtext.expression);
  EXPECT_TRUE(near(t->rotation, 90.0));
}
#endif

}  // namespace
