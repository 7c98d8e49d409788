// Anonymous "*D" blocks drawn for dimensions that lack one, for R12 files.
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/writer/dimension_blocks.hpp>
#include <tarsk/writer/dimension_geometry.hpp>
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

Dimension linear_dimension() {
  Dimension d;
  d.common.layer = "DIMS";
  d.dimension_type = DimensionType::Linear;
  d.ext_line1_start = {0, 0, 0};
  d.ext_line2_start = {10, 5, 0};
  d.definition_point = {0, 20, 0};
  return d;
}

const DxfBlock& block_of(const DxfDocument& doc, const DxfEntity& e) {
  const Dimension* d = entity_cast<Dimension>(e);
  EXPECT_NE(d, nullptr);
  return doc.blocks.at(d->block_name);
}

template <class R>
std::vector<const R*> records_of(const DxfBlock& b) {
  std::vector<const R*> out;
  for (const DxfEntityBox& e : b.entities) {
    if (const R* r = entity_cast<R>(*e)) out.push_back(r);
  }
  return out;
}

TEST(DimensionBlocks, LinearDimensionIsDrawnFromItsPoints) {
  DxfDocument doc;
  doc.entities.push_back(make_entity(linear_dimension()));
  EXPECT_TRUE(detail::needs_dimension_blocks(doc, DxfVersion::R12));
  EXPECT_EQ(detail::add_dimension_blocks(doc, DxfVersion::R12).size(), 1u);
  const DxfBlock& b = block_of(doc, *doc.entities[0]);
  EXPECT_EQ(b.name, "*D1");
  EXPECT_EQ(b.flags, 1);
  EXPECT_EQ(b.layer, "DIMS");
  EXPECT_NE(b.handle, 0u);
  const auto lines = records_of<Line>(b);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(near(lines[0]->start, {0, 0.625, 0}) && near(lines[0]->end, {0, 21.25, 0}));
  EXPECT_TRUE(near(lines[1]->start, {10, 5.625, 0}) && near(lines[1]->end, {10, 21.25, 0}));
  EXPECT_TRUE(near(lines[2]->start, {0, 20, 0}) && near(lines[2]->end, {10, 20, 0}));
  EXPECT_EQ(records_of<Solid>(b).size(), 2u);
  const auto texts = records_of<Text>(b);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->content, "10");
  EXPECT_TRUE(near(texts[0]->position, {5, 20.625, 0}));
  EXPECT_EQ(texts[0]->height, 2.5);
  // An aligned text is placed by its alignment point in other programs.
  ASSERT_TRUE(texts[0]->alignment_point.has_value());
  EXPECT_TRUE(near(*texts[0]->alignment_point, {5, 20.625, 0}));
  EXPECT_EQ(texts[0]->common.layer, "DIMS");
}

TEST(DimensionBlocks, NamesCountUpAndExistingBlocksStay) {
  DxfDocument doc;
  for (const char* name : {"*D1", "*D2", "*D7", "*d8", "*U3"}) {
    DxfBlock b;
    b.name = name;
    doc.blocks.emplace(name, std::move(b));
  }
  for (const char* name : {"*D7", "*d8", "*U3", ""}) {
    Dimension d = linear_dimension();
    d.block_name = name;
    doc.entities.push_back(make_entity(std::move(d)));
  }
  Dimension in_paper = linear_dimension();
  doc.paper_space_entities.push_back(make_entity(std::move(in_paper)));
  EXPECT_EQ(detail::add_dimension_blocks(doc, DxfVersion::R12).size(), 4u);
  std::vector<std::string> names;
  for (const DxfEntityBox& e : doc.entities) names.push_back(entity_cast<Dimension>(*e)->block_name);
  names.push_back(entity_cast<Dimension>(*doc.paper_space_entities[0])->block_name);
  EXPECT_EQ(names, (std::vector<std::string>{"*D7", "*D3", "*D4", "*D5", "*D6"}));
  EXPECT_TRUE(doc.blocks.at("*D7").entities.empty());   // kept as it was
  EXPECT_TRUE(doc.blocks.contains("*U3"));
  EXPECT_FALSE(detail::needs_dimension_blocks(doc, DxfVersion::R12));

  DxfDocument modern;
  modern.entities.push_back(make_entity(linear_dimension()));
  const std::size_t blocks_before = modern.blocks.size();
  EXPECT_FALSE(detail::needs_dimension_blocks(modern, DxfVersion::R2000));
  EXPECT_EQ(detail::add_dimension_blocks(modern, DxfVersion::R2000).size(), 0u);
  EXPECT_EQ(modern.blocks.size(), blocks_before);
}

TEST(DimensionBlocks, RadialOrdinateAndArcLengthShapes) {
  DxfDocument doc;
  Dimension radius;
  radius.dimension_type = DimensionType::Radius;
  radius.definition_point = {0, 0, 0};
  radius.chord_point = {5, 0, 0};
  doc.entities.push_back(make_entity(std::move(radius)));
  Dimension diameter;
  diameter.dimension_type = DimensionType::Diameter;
  diameter.definition_point = {-5, 0, 0};
  diameter.chord_point = {5, 0, 0};
  doc.entities.push_back(make_entity(std::move(diameter)));
  Dimension ordinate;
  ordinate.dimension_type = DimensionType::Ordinate;
  ordinate.flags.ordinate_y_type = true;
  ordinate.ext_line1_start = {3, 7, 0};
  ordinate.definition_point = {3, 12, 0};
  doc.entities.push_back(make_entity(std::move(ordinate)));
  Dimension arc;
  arc.dimension_type = DimensionType::ArcLength;
  arc.arc_center = {0, 0, 0};
  arc.ext_line1_start = {10, 0, 0};
  arc.ext_line2_start = {0, 10, 0};
  arc.definition_point = {0, 12, 0};
  doc.entities.push_back(make_entity(std::move(arc)));
  Dimension degenerate;
  degenerate.dimension_type = DimensionType::Aligned;
  doc.entities.push_back(make_entity(std::move(degenerate)));
  ASSERT_EQ(detail::add_dimension_blocks(doc, DxfVersion::R12).size(), 5u);

  const DxfBlock& r = block_of(doc, *doc.entities[0]);
  const auto arrows = records_of<Solid>(r);
  ASSERT_EQ(arrows.size(), 1u);   // at the curve only, pointing back to it
  EXPECT_TRUE(near(arrows[0]->corner1, {5, 0, 0}));
  EXPECT_NEAR(arrows[0]->corner2.x, 7.5, 1e-12);
  EXPECT_EQ(records_of<Text>(r)[0]->content, "R5");
  const DxfBlock& d = block_of(doc, *doc.entities[1]);
  EXPECT_EQ(records_of<Solid>(d).size(), 2u);
  EXPECT_EQ(records_of<Text>(d)[0]->content, "%%c10");
  const DxfBlock& o = block_of(doc, *doc.entities[2]);
  EXPECT_EQ(records_of<Line>(o).size(), 1u);
  EXPECT_TRUE(records_of<Solid>(o).empty());
  EXPECT_EQ(records_of<Text>(o)[0]->content, "7");
  const DxfBlock& a = block_of(doc, *doc.entities[3]);
  EXPECT_EQ(records_of<Line>(a).size(), 22u);   // two extension lines, twenty arc segments
  EXPECT_EQ(records_of<Text>(a)[0]->content, "15.708");
  const auto text = records_of<Text>(a)[0];
  EXPECT_NEAR(std::hypot(text->position.x, text->position.y), 12 + 0.625 + 1.25, 1e-9);   // on the bisector
  // A degenerate dimension still gets its (empty) block.
  EXPECT_TRUE(block_of(doc, *doc.entities[4]).entities.empty());
}

TEST(DimensionGeometry, MeasurementTextRulesAndColours) {
  detail::DimStyleContext ctx;
  EXPECT_EQ(detail::dim_measurement_text(ctx, 25.0, ""), "25");
  EXPECT_EQ(detail::dim_measurement_text(ctx, 0.00004, "<>"), "0");
  EXPECT_EQ(detail::dim_measurement_text(ctx, 12.5, ""), "12.5");
  EXPECT_EQ(detail::dim_measurement_text(ctx, 3.0, "R<>"), "R<>");
  ctx.style.dimrnd = 0.5;
  EXPECT_EQ(detail::dim_measurement_text(ctx, 12.3, ""), "12.5");
  ctx.style.dimrnd = 0.0;
  ctx.style.dimlfac = 2.0;
  EXPECT_EQ(detail::dim_measurement_text(ctx, 1.25, ""), "2.5");
  ctx.style.dimlfac = 1.0;
  ctx.style.dimpost = "<> mm";
  EXPECT_EQ(detail::dim_measurement_text(ctx, 10, ""), "10 mm");
  ctx.style.dimpost = " mm";
  EXPECT_EQ(detail::dim_measurement_text(ctx, 10, ""), "10 mm");

  EXPECT_EQ(detail::dim_style_color(-1), Color(color::Index{1}));
  EXPECT_EQ(detail::dim_style_color(300), Color(color::ByLayer{}));
  EXPECT_EQ(detail::dim_style_color(0), Color(color::ByBlock{}));
  EXPECT_EQ(detail::dim_style_color(7), Color(color::Index{7}));
}

TEST(DimensionGeometry, AngularDimensionMeasuresCounterClockwise) {
  detail::DimStyleContext ctx;
  Dimension d;
  d.dimension_type = DimensionType::Angular3Point;
  d.ext_line1_start = {10, 0, 0};
  d.ext_line2_start = {0, 10, 0};
  auto g = detail::angular_dimension_geometry(ctx, d);
  ASSERT_TRUE(g.text.has_value());
  EXPECT_EQ(g.text->content, "90.0%%d");
  EXPECT_NEAR(g.text->position.x, 10 * std::cos(std::numbers::pi / 4), 1e-9);
  EXPECT_EQ(g.lines.size(), 2u + 12u);
  EXPECT_EQ(g.solids.size(), 2u);
  std::swap(d.ext_line1_start, d.ext_line2_start);
  g = detail::angular_dimension_geometry(ctx, d);
  EXPECT_EQ(g.text->content, "270.0%%d");
  EXPECT_EQ(g.lines.size(), 2u + 36u);
  ctx.style.dimtsz = 0.1;
  EXPECT_TRUE(detail::angular_dimension_geometry(ctx, d).solids.empty());
}

TEST(DimensionBlocks, R12FileCarriesTheBlockAndTheDrawingStaysAsItWas) {
  DxfDocument doc;
  doc.entities.push_back(make_entity(linear_dimension()));
  Dimension arc;
  arc.dimension_type = DimensionType::ArcLength;
  arc.ext_line1_start = {10, 0, 0};
  arc.ext_line2_start = {0, 10, 0};
  arc.definition_point = {0, 12, 0};
  doc.entities.push_back(make_entity(std::move(arc)));
  const std::size_t blocks_before = doc.blocks.size();
  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R12, DxfFormat::Ascii);
  EXPECT_EQ(doc.blocks.size(), blocks_before);
  EXPECT_TRUE(entity_cast<Dimension>(*doc.entities[0])->block_name.empty());
  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back) << back.error().to_string();
  const DxfDocument& read = back->document;
  ASSERT_EQ(read.entities.size(), 2u);
  const Dimension* d = entity_cast<Dimension>(*read.entities[0]);
  ASSERT_NE(d, nullptr);
  ASSERT_TRUE(read.blocks.contains(d->block_name)) << d->block_name;
  EXPECT_EQ(read.blocks.at(d->block_name).entities.size(), 6u);
  // The arc-length dimension, which R12 lacks, arrives as a reference to its drawn block.
  const Insert* ins = entity_cast<Insert>(*read.entities[1]);
  ASSERT_NE(ins, nullptr);
  ASSERT_TRUE(read.blocks.contains(ins->block_name));
  EXPECT_FALSE(read.blocks.at(ins->block_name).entities.empty());
}

}  // namespace
