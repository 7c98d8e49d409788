// R12 stand-ins for records kept whole as their pairs: curves as polylines through them,
// hatch boundaries as outlines, tables as references to the block that draws them.
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/writer/writer.hpp>

#include "writer_support.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace tarsk;
using namespace tarsk::writer;
using tarsk_writer_test::near;

DxfEntityBox kept(std::string type, std::vector<RawPair> pairs) {
  ProxyEntity p;
  p.original_type = std::move(type);
  p.raw_data = std::move(pairs);
  p.common.layer = "Kept";
  return make_entity(std::move(p));
}

// The R12 file of one record, read back.
std::vector<const Polyline*> polylines_of(const DxfDocument& doc) {
  std::vector<const Polyline*> out;
  for (const DxfEntityBox& e : doc.entities) {
    if (const Polyline* p = entity_cast<Polyline>(*e)) out.push_back(p);
  }
  return out;
}

struct Written {
  WriteReport report;
  DxfDocument back;
};

Written write_r12(DxfDocument& doc) {
  WrittenDxf w = write_dxf_bytes(doc, DxfVersion::R12, DxfFormat::Ascii);
  auto back = read_dxf_text(w.bytes);
  EXPECT_TRUE(back);
  if (!back) return {w.report, {}};
  return {w.report, std::move(back->document)};
}

TEST(R12KeptRecords, EllipseAndSplineBecomePolylinesThroughThem) {
  DxfDocument doc;
  doc.entities.push_back(kept("ELLIPSE", {{100, "AcDbEllipse"}, {10, "5"}, {20, "1"}, {30, "0"}, {11, "2"}, {21, "0"},
                                          {31, "0"}, {40, "0.5"}, {41, "0"}, {42, "6.283185307179586"}}));
  // Degree 3, four control points, a knot vector of the wrong length: sampled on the clamped
  // uniform one.
  doc.entities.push_back(kept("SPLINE", {{70, "8"}, {71, "3"}, {40, "0"}, {40, "1"}, {10, "0"}, {20, "0"}, {30, "0"},
                                         {10, "1"}, {20, "2"}, {30, "0"}, {10, "3"}, {20, "2"}, {30, "0"},
                                         {10, "4"}, {20, "0"}, {30, "0"}}));
  const Written w = write_r12(doc);
  EXPECT_EQ(w.report.converted.at("ELLIPSE"), 1u);
  EXPECT_EQ(w.report.converted.at("SPLINE"), 1u);
  const auto lines = polylines_of(w.back);
  ASSERT_EQ(lines.size(), 2u);
  const auto& ellipse = lines[0]->vertices;
  ASSERT_EQ(ellipse.size(), 129u);
  EXPECT_EQ(lines[0]->common.layer, "KEPT");   // R12 names are upper case
  EXPECT_TRUE(near(ellipse.front().location, Point3D{7.0, 1.0, 0.0}));
  EXPECT_TRUE(near(ellipse.back().location, ellipse.front().location));
  EXPECT_LT(std::fabs(ellipse[32].location.x - 5.0), 1e-9);   // a quarter turn: the minor axis end
  EXPECT_LT(std::fabs(ellipse[32].location.y - 2.0), 1e-9);
  const auto& spline = lines[1]->vertices;
  ASSERT_EQ(spline.size(), 128u);
  EXPECT_TRUE(near(spline.front().location, Point3D{0.0, 0.0, 0.0}));
  EXPECT_LT(std::fabs(spline.back().location.x - 4.0), 1e-6);
  EXPECT_LT(std::fabs(spline.back().location.y), 1e-6);
}

// A solid fill becomes the SOLID triangles of its boundary.
TEST(R12KeptRecords, SolidHatchBecomesTriangles) {
  DxfDocument doc;
  doc.entities.push_back(kept("HATCH", {{10, "0"}, {20, "0"}, {30, "1"}, {2, "SOLID"}, {70, "1"}, {71, "0"}, {91, "1"},
                                        {92, "3"}, {72, "0"}, {73, "1"}, {93, "4"}, {10, "0"}, {20, "0"}, {10, "4"},
                                        {20, "0"}, {10, "4"}, {20, "4"}, {10, "0"}, {20, "4"}, {97, "0"}}));
  const Written w = write_r12(doc);
  EXPECT_EQ(w.report.produced.at("SOLID"), 2u);
  double area = 0.0;
  for (const DxfEntityBox& e : w.back.entities) {
    const Solid* s = entity_cast<Solid>(*e);
    ASSERT_TRUE(s);
    EXPECT_TRUE(near(s->corner1.z, 1.0));
    area += std::fabs((s->corner2.x - s->corner1.x) * (s->corner3.y - s->corner1.y) -
                      (s->corner3.x - s->corner1.x) * (s->corner2.y - s->corner1.y)) / 2.0;
  }
  EXPECT_TRUE(near(area, 16.0));
}

TEST(R12KeptRecords, HatchBoundariesBecomeOutlines) {
  DxfDocument doc;
  doc.entities.push_back(kept(
      "HATCH", {{100, "AcDbHatch"}, {10, "0"}, {20, "0"}, {30, "2"}, {210, "0"}, {220, "0"}, {230, "1"},
                {2, "ANSI31"}, {70, "0"}, {71, "0"}, {91, "2"},
                // A polyline path with one bulge.
                {92, "7"}, {72, "1"}, {73, "1"}, {93, "3"}, {10, "0"}, {20, "0"}, {42, "0"}, {10, "4"}, {20, "0"},
                {42, "1"}, {10, "4"}, {20, "4"}, {42, "0"}, {97, "0"},
                // An edge path: a line and a counter-clockwise half circle back to its start.
                {92, "1"}, {93, "2"}, {72, "1"}, {10, "10"}, {20, "0"}, {11, "12"}, {21, "0"}, {72, "2"}, {10, "11"},
                {20, "0"}, {40, "1"}, {50, "0"}, {51, "180"}, {73, "1"}, {97, "1"}, {330, "1F"},
                {75, "1"}, {76, "1"}, {98, "0"}}));
  const Written w = write_r12(doc);
  EXPECT_EQ(w.report.converted.at("HATCH"), 1u);
  EXPECT_EQ(w.report.produced.at("POLYLINE"), 2u);
  const auto lines = polylines_of(w.back);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0]->vertices.size(), 3u);
  EXPECT_TRUE(lines[0]->closed);
  EXPECT_TRUE(near(lines[0]->vertices[1].bulge, 1.0));
  EXPECT_TRUE(near(lines[0]->vertices[2].location, Point3D{4.0, 4.0, 2.0}));
  const auto& edges = lines[1]->vertices;
  ASSERT_GE(edges.size(), 4u);
  EXPECT_TRUE(near(edges[1].location, Point3D{12.0, 0.0, 2.0}));
  EXPECT_LT(std::fabs(edges.back().location.x - 10.0), 1e-9);   // the arc ends where the line began
}

// A table draws itself through its block; R12 gets a reference to that block. One whose block
// is missing has nothing to stand for it and is counted as left out.
TEST(R12KeptRecords, TableBecomesAReferenceToItsBlock) {
  DxfDocument doc;
  DxfBlock block;
  block.name = "*T1";
  Line line;
  line.end = {1.0, 1.0, 0.0};
  block.entities.push_back(make_entity(line));
  doc.blocks.emplace(block.name, std::move(block));
  doc.entities.push_back(kept("ACAD_TABLE", {{100, "AcDbBlockReference"}, {2, "*T1"}, {10, "3"}, {20, "4"}, {30, "0"},
                                             {100, "AcDbTable"}, {2, "ignored"}}));
  doc.entities.push_back(kept("ACAD_TABLE", {{2, "*T9"}, {10, "0"}, {20, "0"}, {30, "0"}}));
  const Written w = write_r12(doc);
  EXPECT_EQ(w.report.converted.at("ACAD_TABLE"), 1u);
  EXPECT_EQ(w.report.dropped.at("ACAD_TABLE"), 1u);
  ASSERT_EQ(w.back.entities.size(), 1u);
  const Insert* insert = entity_cast<Insert>(*w.back.entities[0]);
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->block_name, "*T1");
  EXPECT_TRUE(near(insert->position, Point3D{3.0, 4.0, 0.0}));
  EXPECT_TRUE(w.back.has_block("*T1"));
}

// A multileader keeps each leader line, through its vertices to the landing point, and its
// text as TEXT at the text location; an image kept as pairs keeps its frame.
TEST(R12KeptRecords, MultileaderLinesAndTextAndImageFrame) {
  DxfDocument doc;
  doc.entities.push_back(kept(
      "MULTILEADER", {{300, "CONTEXT_DATA{"}, {40, "1"}, {10, "9"}, {20, "9"}, {30, "0"}, {41, "2.5"}, {290, "1"},
                      {304, "Valve\\PDN50"}, {12, "5"}, {22, "6"}, {32, "0"}, {302, "LEADER{"}, {290, "1"},
                      {10, "4"}, {20, "5"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"}, {304, "LEADER_LINE{"},
                      {10, "0"}, {20, "0"}, {30, "0"}, {10, "2"}, {20, "3"}, {30, "0"}, {91, "0"}, {305, "}"},
                      {303, "}"}, {301, "}"}}));
  doc.entities.push_back(kept("IMAGE", {{100, "AcDbRasterImage"}, {90, "0"}, {10, "1"}, {20, "1"}, {30, "0"},
                                        {11, "0.5"}, {21, "0"}, {31, "0"}, {12, "0"}, {22, "0.5"}, {32, "0"},
                                        {13, "640"}, {23, "480"}, {340, "2A"}}));
  const Written w = write_r12(doc);
  EXPECT_EQ(w.report.converted.at("MULTILEADER"), 1u);
  EXPECT_EQ(w.report.converted.at("IMAGE"), 1u);
  const auto lines = polylines_of(w.back);
  ASSERT_EQ(lines.size(), 2u);
  ASSERT_EQ(lines[0]->vertices.size(), 3u);
  EXPECT_TRUE(near(lines[0]->vertices[1].location, Point3D{2.0, 3.0, 0.0}));
  EXPECT_TRUE(near(lines[0]->vertices[2].location, Point3D{4.0, 5.0, 0.0}));
  ASSERT_EQ(lines[1]->vertices.size(), 4u);
  EXPECT_TRUE(near(lines[1]->vertices[2].location, Point3D{321.0, 241.0, 0.0}));
  std::vector<std::string> texts;
  for (const DxfEntityBox& e : w.back.entities) {
    if (const Text* t = entity_cast<Text>(*e)) {
      texts.push_back(t->content);
      EXPECT_TRUE(near(t->height, 2.5));
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"Valve", "DN50"}));
}

// A tolerance frame: its outline and cell separators as LINEs, its cells as TEXT without
// their formatting, sized by the default text height and gap.
TEST(R12KeptRecords, ToleranceBecomesItsFrameAndCells) {
  DxfDocument doc;
  doc.entities.push_back(kept("TOLERANCE", {{100, "AcDbFcf"}, {3, "NONE"}, {10, "10"}, {20, "5"}, {30, "0"},
                                            {11, "1"}, {21, "0"}, {31, "0"}, {1, "{\\Fgdt;j}%%v0.05%%vA"}}));
  const Written w = write_r12(doc);
  EXPECT_EQ(w.report.converted.at("TOLERANCE"), 1u);
  std::vector<std::string> texts;
  std::size_t lines = 0;
  double top = -1e9;
  for (const DxfEntityBox& e : w.back.entities) {
    if (const Text* t = entity_cast<Text>(*e)) texts.push_back(t->content);
    if (const Line* l = entity_cast<Line>(*e)) {
      ++lines;
      top = std::max({top, l->start.y, l->end.y});
    }
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"j", "0.05", "A"}));
  EXPECT_EQ(lines, 6u);   // two separators and the four sides
  EXPECT_TRUE(near(top, 5.0 + (2.5 + 2.0 * 0.625) / 2.0));
}

}  // namespace
