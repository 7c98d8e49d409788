// Entity parsers through every reader instance, inside and outside blocks: curves (ELLIPSE,
// SHAPE, TOLERANCE, RAY, XLINE, SPLINE, LEADER, MLINE), modeler geometry, images and wipeouts;
// and the escapes of characters a file's code page cannot hold.
#include <tarsk/reader/import.hpp>
#include <tarsk/reader/unicode_escape.hpp>
#include <tarsk/writer/writer.hpp>

#include "../binary/binary_text.hpp"
#include "../dxf_text.hpp"
#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tarsk_test::dxf;
using tarsk_test::section;

std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> read_everywhere(const std::string& text) {
  std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> out;
  out.push_back(tarsk::read_dxf_text(text));
  out.push_back(tarsk::parse_dxf_text(text));
  out.push_back(tarsk::parse_dxf_text_threaded(text, tarsk::ParallelOptions{4, 4}));
  out.push_back(tarsk::read_dxf_in_memory(text));
  out.push_back(tarsk::read_binary_dxf(tarsk_test::to_binary(text)));
  return out;
}

// The entity of an ENTITIES section and the same entity inside a block, for every reader.
template <class R>
std::vector<R> both_places(tarsk_test::PairList pairs) {
  const std::string entity = dxf(pairs);
  const std::string text = section("BLOCKS", dxf({{0, "BLOCK"}, {2, "B"}}) + entity + dxf({{0, "ENDBLK"}})) +
                           section("ENTITIES", entity);
  std::vector<R> out;
  for (auto& result : read_everywhere(text)) {
    EXPECT_TRUE(result.has_value()) << result.error().to_string();
    if (!result) continue;
    const auto& doc = result->document;
    const auto block = doc.blocks.find("B");
    EXPECT_TRUE(block != doc.blocks.end() && block->second.entities.size() == 1 && doc.entities.size() == 1);
    if (block == doc.blocks.end() || block->second.entities.size() != 1 || doc.entities.size() != 1) continue;
    for (const auto* e : {doc.entities[0].get(), block->second.entities[0].get()}) {
      const R* r = tarsk::entity_cast<R>(*e);
      EXPECT_NE(r, nullptr) << e->type_name();
      if (r != nullptr) out.push_back(*r);
    }
  }
  EXPECT_EQ(out.size(), 10u);
  return out;
}

TEST(CurveParsers, EllipseClampsItsRatioAndKeepsItsNormal) {
  for (const auto& e : both_places<tarsk::Ellipse>({{0, "ELLIPSE"}, {10, "1"}, {20, "2"}, {11, "3"}, {21, "0"},
                                                     {40, "1.5"}, {41, "0.5"}, {210, "0"}, {220, "0"}, {230, "-1"}})) {
    EXPECT_EQ(e.center, (tarsk::Point3D{1, 2, 0}));
    EXPECT_EQ(e.major_axis, (tarsk::Point3D{3, 0, 0}));
    EXPECT_EQ(e.ratio, 1.0);
    EXPECT_EQ(e.start_param, 0.5);
    EXPECT_EQ(e.end_param, 2 * M_PI);
    EXPECT_EQ(e.extrusion, (tarsk::Point3D{0, 0, -1}));
    EXPECT_EQ(e.common.extrusion, e.extrusion);
  }
  for (const auto& e : both_places<tarsk::Ellipse>({{0, "ELLIPSE"}, {40, "-0.2"}})) EXPECT_EQ(e.ratio, 0.0);
  for (const auto& e : both_places<tarsk::Ellipse>({{0, "ELLIPSE"}})) EXPECT_EQ(e.ratio, 0.5);
}

TEST(CurveParsers, EllipseBoxHoldsTheTurnedEllipse) {
  // A circle of radius 2 whose major axis points at 45 degrees: the box is 2 each way, not the
  // 1.41 that taking the larger axis product would give.
  tarsk::Ellipse e;
  e.major_axis = {std::sqrt(2.0), std::sqrt(2.0), 0};
  e.ratio = 1.0;
  const auto box = tarsk::bounds_of(e);
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->max.x, 2.0, 1e-12);
  EXPECT_NEAR(box->max.y, 2.0, 1e-12);
  e.major_axis = {0, 4, 0};
  e.ratio = 0.25;
  EXPECT_NEAR(tarsk::bounds_of(e)->max.x, 1.0, 1e-12);
  EXPECT_NEAR(tarsk::bounds_of(e)->max.y, 4.0, 1e-12);
}

TEST(CurveParsers, ShapeToleranceRayAndXline) {
  for (const auto& s : both_places<tarsk::Shape>({{0, "SHAPE"}, {2, "A"}, {2, " B "}, {39, "5"}, {10, "1"}})) {
    EXPECT_EQ(s.name, "B");
    EXPECT_EQ(s.size, 1.0);
    EXPECT_EQ(s.x_scale, 1.0);
    EXPECT_EQ(s.thickness, 5.0);
    EXPECT_EQ(s.common.thickness, 5.0);
  }
  for (const auto& t : both_places<tarsk::Tolerance>({{0, "TOLERANCE"}, {1, "  {\\Fgdt;j}%%v0.1  "}, {10, "4"}})) {
    EXPECT_EQ(t.tolerance_string, "{\\Fgdt;j}%%v0.1");
    EXPECT_EQ(t.dim_style, "STANDARD");
    EXPECT_EQ(t.direction, (tarsk::Point3D{1, 0, 0}));
    EXPECT_EQ(t.insertion_point, (tarsk::Point3D{4, 0, 0}));
  }
  // Directions are made unit length; one too short to turn becomes +x.
  const std::pair<const char*, tarsk::Point3D> directions[] = {
      {"3", {0.6, 0.8, 0}}, {"0", {1, 0, 0}}, {"1e-11", {1, 0, 0}}};
  for (const auto& [x, expected] : directions) {
    for (const auto& r : both_places<tarsk::Ray>({{0, "RAY"}, {11, x}, {21, x == std::string("3") ? "4" : "0"}})) {
      EXPECT_NEAR(r.direction.x, expected.x, 1e-15) << x;
      EXPECT_NEAR(r.direction.y, expected.y, 1e-15) << x;
    }
  }
  for (const auto& l : both_places<tarsk::XLine>({{0, "XLINE"}, {10, "1"}})) {
    EXPECT_EQ(l.base_point, (tarsk::Point3D{1, 0, 0}));
    EXPECT_EQ(l.direction, (tarsk::Point3D{1, 0, 0}));
  }
}

TEST(UnicodeEscapes, DecodedWhereWellFormedAndKeptOtherwise) {
  const std::pair<std::string, std::string> cases[] = {
      {"\\U+4E2D\\U+6587", "\xE4\xB8\xAD\xE6\x96\x87"},
      {"caf\\U+00e9!", "caf\xC3\xA9!"},
      {"\\U+D83D\\U+DE00", "\xF0\x9F\x98\x80"},                // a surrogate pair: one character
      {"\\U+00E9A", "\xC3\xA9" "A"},                          // four digits exactly
      {"\\U+D83D alone", "\\U+D83D alone"},                   // a lone surrogate stays as written
      {"\\U+0000 \\U+12G4 \\U+12", "\\U+0000 \\U+12G4 \\U+12"},
      {"\\P\\U+0041", "\\PA"},
  };
  for (const auto& [in, expected] : cases) {
    std::string value = in;
    tarsk::decode_unicode_escapes(value);
    EXPECT_EQ(value, expected) << in;
  }
}

TEST(UnicodeEscapes, TextTheWriterEscapesReadsBackThroughEveryEntry) {
  // Chinese, Hebrew and Arabic together fit no single code page: the writer escapes what the
  // chosen page lacks, and every reader must give the text back; a character beyond U+FFFF goes
  // as its two surrogates.
  const std::string words = "\xE4\xB8\xAD \xD7\x90 \xD8\xA8 caf\xC3\xA9 \xF0\x9D\x84\x9E";
  tarsk::DxfDocument doc;
  tarsk::Text text;
  text.content = words;
  text.common.handle = 0x40;
  doc.entities.push_back(tarsk::make_entity(text));
  for (const auto format : {tarsk::writer::DxfFormat::Ascii, tarsk::writer::DxfFormat::Binary}) {
    for (const auto version : {tarsk::DxfVersion::R12, tarsk::DxfVersion::R2000, tarsk::DxfVersion::R2004}) {
      auto written = tarsk::writer::write_dxf_bytes(doc, version, format);
      SCOPED_TRACE(written.bytes.substr(0, 40));
      if (format == tarsk::writer::DxfFormat::Ascii) {
        EXPECT_NE(written.bytes.find("\\U+"), std::string::npos) << "nothing escaped: the case tests nothing";
      }
      const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(written.bytes.data()),
                                                written.bytes.size());
      std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> reads;
      reads.push_back(tarsk::read_dxf_bytes(bytes));
      if (format == tarsk::writer::DxfFormat::Ascii) {
        const std::string utf8 = tarsk::dxf_bytes_to_utf8(bytes);
        reads.push_back(tarsk::read_dxf_text(utf8));
        reads.push_back(tarsk::parse_dxf_text(utf8));
        reads.push_back(tarsk::read_dxf_in_memory(utf8));
      } else {
        reads.push_back(tarsk::read_binary_dxf(bytes));
      }
      for (auto& r : reads) {
        ASSERT_TRUE(r.has_value()) << r.error().to_string();
        ASSERT_EQ(r->document.entities.size(), 1u);
        const auto* back = tarsk::entity_cast<tarsk::Text>(*r->document.entities[0]);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->content, words);
      }
    }
  }
}

}  // namespace

namespace {

TEST(CurveParsers, SplinePointsTangentsKnotsAndDegree) {
  for (const auto& s : both_places<tarsk::Spline>({{0, "SPLINE"}, {20, "9"}, {71, "15"}, {10, "1"}, {20, "2"},
                                                    {30, "3"}, {10, "4"}, {20, "5"}, {30, "6"}, {10, "7"},
                                                    {22, "8"}, {12, "1"}, {33, "2"}, {11, "5"}, {41, "0.5"},
                                                    {210, "0"}, {220, "0"}, {230, "-1"}})) {
    EXPECT_EQ(s.degree, 11);
    EXPECT_EQ(s.control_points, (std::vector<tarsk::Point3D>{{1, 2, 3}, {4, 5, 6}, {7, 0, 0}}));
    EXPECT_TRUE(s.knots.empty());   // no computed knots when the file gives none
    EXPECT_EQ(s.start_tangent, std::optional<tarsk::Point3D>({1, 0, 0}));
    EXPECT_EQ(s.end_tangent, std::optional<tarsk::Point3D>({0, 0, 2}));
    EXPECT_EQ(s.fit_points, (std::vector<tarsk::Point3D>{{5, 0, 0}}));
    EXPECT_EQ(s.weights, (std::vector<double>{0.5}));
    EXPECT_EQ(s.normal, (tarsk::Point3D{0, 0, -1}));
  }
  for (const auto& s : both_places<tarsk::Spline>({{0, "SPLINE"}, {71, "0"}})) EXPECT_EQ(s.degree, 1);
  const auto made = tarsk::Spline::from_control_points(2, {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}});
  EXPECT_EQ(made.knots, (std::vector<double>{0, 0, 0, 0.5, 1, 1, 1}));
}

TEST(CurveParsers, LeaderAndMlineTakeTheirOwnHandles) {
  for (const auto& l : both_places<tarsk::Leader>({{0, "LEADER"}, {340, "1A"}, {72, "2"}, {71, "0"}, {221, "4"},
                                                    {10, "0"}, {20, "0"}, {10, "5"}, {20, "5"}})) {
    EXPECT_EQ(l.annotation_handle, tarsk::Handle{0x1A});
    EXPECT_TRUE(l.common.pointers.soft_pointers.empty());
    EXPECT_EQ(l.path_type, tarsk::LeaderPathType::Straight);
    EXPECT_FALSE(l.arrowhead);
    EXPECT_EQ(l.dim_style, "STANDARD");
    EXPECT_EQ(l.horizontal_direction, std::optional<tarsk::Point3D>({0, 4, 0}));
    EXPECT_FALSE(l.hookline_offset.has_value());
    EXPECT_EQ(l.vertices.size(), 2u);
  }
  for (const auto& m : both_places<tarsk::MLine>({{0, "MLINE"}, {340, "XYZ"}, {70, "5"}, {71, "10"}, {41, "9"},
                                                   {11, "0"}, {41, "1"}, {41, "2"}, {11, "3"}, {74, "2"},
                                                   {41, "4"}, {75, "1"}, {42, "5"}})) {
    EXPECT_EQ(m.style_handle, tarsk::Handle{0});
    EXPECT_EQ(m.style_name, "Standard");
    EXPECT_EQ(m.justification, tarsk::MLineJustification::Zero);
    EXPECT_EQ(m.flags, (tarsk::MLineFlags{false, true, false, true}));
    ASSERT_EQ(m.vertices.size(), 2u);
    EXPECT_EQ(m.vertices[0].element_parameters, (std::vector<std::vector<double>>{{1, 2}}));
    EXPECT_TRUE(m.vertices[0].area_fill_parameters.empty());
    EXPECT_EQ(m.vertices[1].element_parameters, (std::vector<std::vector<double>>{{4}}));
    EXPECT_EQ(m.vertices[1].area_fill_parameters, (std::vector<std::vector<double>>{{5}}));
    EXPECT_EQ(m.vertices[1].direction, (tarsk::Point3D{1, 0, 0}));
  }
}

// Counts taken with ezdxf, the independent reader, over the same files.
TEST(CurveParsers, RealSplinesLeadersAndMlinesMatchTheIndependentReader) {
  struct Census {
    std::vector<std::vector<std::size_t>> splines;   // degree, controls, fits, knots
    std::vector<std::size_t> leader_vertices;
    std::vector<std::size_t> mline_vertices;
    bool operator==(const Census&) const = default;
  };
  const std::pair<const char*, Census> cases[] = {
      {"dxf/dxfparser_splines.dxf", {{{3, 5, 3, 9}, {3, 22, 0, 26}}, {}, {}}},
      {"dxf/2013_Leader.dxf", {{}, {3}, {}}},
      {"dxf/sample_AC1032.dxf", {{{3, 4, 0, 8}, {3, 4, 0, 8}}, {4}, {8, 2, 2}}},
      {"dxf-binary/sample_AC1032.dxf", {{{3, 4, 0, 8}, {3, 4, 0, 8}}, {4}, {8, 2, 2}}},
  };
  for (const auto& [file, expected] : cases) {
    TALVERN_REQUIRE_TESTDATA(path, file);
    SCOPED_TRACE(file);
    auto result = tarsk::read_dxf_file(path);
    ASSERT_TRUE(result.has_value()) << result.error().to_string();
    Census got;
    for (const auto& e : result->document.entities) {
      if (e->common().paper_space) continue;
      if (const auto* s = tarsk::entity_cast<tarsk::Spline>(*e)) {
        got.splines.push_back({static_cast<std::size_t>(s->degree), s->control_points.size(), s->fit_points.size(),
                               s->knots.size()});
      } else if (const auto* l = tarsk::entity_cast<tarsk::Leader>(*e)) {
        got.leader_vertices.push_back(l->vertices.size());
      } else if (const auto* m = tarsk::entity_cast<tarsk::MLine>(*e)) {
        got.mline_vertices.push_back(m->vertices.size());
      }
    }
    EXPECT_EQ(got, expected);
  }
}

}  // namespace

namespace {

TEST(ModelerParsers, OwnPairsKeptAndOnlyFixedCodesCommon) {
  for (const auto& s : both_places<tarsk::Solid3D>({{0, "3DSOLID"}, {8, "L"}, {100, " AcDbEntity "},
                                                     {100, "AcDbModelerGeometry"}, {70, "1"}, {1, " line one "},
                                                     {3, ""}, {39, "5"}, {210, "0"}, {350, "1F"}, {350, "2A"},
                                                     {2, "{GUID}"}, {1005, "3B"}, {1080, "x"}})) {
    EXPECT_EQ(s.common.layer, "L");
    EXPECT_EQ(s.acis_data, (std::vector<std::string>{"line one", ""}));
    EXPECT_EQ(s.history_handle, std::optional<std::string>("2A"));
    EXPECT_EQ(s.acis_guid, std::optional<std::string>("{GUID}"));
    EXPECT_EQ(s.common.thickness, 0.0);   // 39 and 210 are the entity's own here
    EXPECT_EQ(s.common.extrusion, (tarsk::Point3D{0, 0, 1}));
    EXPECT_TRUE(s.common.subclass_markers.empty());
    const std::vector<tarsk::RawPair> expected{{100, "AcDbModelerGeometry"}, {70, "1"}, {1, "line one"}, {3, ""},
                                               {39, "5"}, {210, "0"}, {350, "1F"}, {350, "2A"}, {2, "{GUID}"},
                                               {1080, "x"}};
    EXPECT_EQ(s.raw_modeler_data, expected);
  }
  for (const auto& s : both_places<tarsk::Surface>({{0, "SURFACE"}, {72, "4"}})) {
    EXPECT_EQ(s.u_isolines, 6);
    EXPECT_EQ(s.v_isolines, 4);
    EXPECT_EQ(s.surface_type, tarsk::SurfaceType::Nurbs);
  }
  for (const auto& g : both_places<tarsk::Region>({{0, "REGION"}, {350, "1F"}, {1, "a"}})) {
    EXPECT_EQ(g.acis_data, (std::vector<std::string>{"a"}));
    EXPECT_EQ(g.raw_modeler_data.size(), 2u);
  }
}

TEST(ModelerParsers, RealSolidsKeepEveryAcisLine) {
  TALVERN_REQUIRE_TESTDATA(path, "dxf/3dsolids.dxf");
  auto result = tarsk::read_dxf_file(path);
  ASSERT_TRUE(result.has_value());
  std::vector<std::size_t> lines;
  for (const auto& e : result->document.entities) {
    if (const auto* s = tarsk::entity_cast<tarsk::Solid3D>(*e)) lines.push_back(s->acis_data.size());
  }
  EXPECT_EQ(lines, (std::vector<std::size_t>{225, 184, 194, 164}));
}

}  // namespace

namespace {

TEST(FrameParsers, ImageAndWipeoutOwnTheirDefinitionHandles) {
  for (const auto& img : both_places<tarsk::Image>({{0, "IMAGE"}, {340, "8C4"}, {360, "8C5"}, {70, "7"}, {71, "2"},
                                                     {24, "9"}, {14, "1"}, {24, "2"}, {14, "3"}, {160, "12"},
                                                     {310, "0A"}})) {
    EXPECT_EQ(img.image_def_handle, tarsk::Handle{0x8C4});
    EXPECT_EQ(img.image_def_reactor_handle, tarsk::Handle{0x8C5});
    EXPECT_TRUE(img.common.pointers.soft_pointers.empty());
    EXPECT_EQ(img.flags, (tarsk::ImageFlags{true, true, true, false}));
    EXPECT_EQ(img.clip_boundary_type, tarsk::ClipBoundaryType::Polygonal);
    EXPECT_EQ(img.clip_vertices, (std::vector<tarsk::Point3D>{{1, 2, 0}, {3, 0, 0}}));
    EXPECT_EQ(img.u_vector, (tarsk::Point3D{1, 0, 0}));
    EXPECT_EQ(img.image_size_u, 1.0);
    EXPECT_EQ(img.binary_data_size, std::optional<std::uint64_t>(12));
  }
  for (const auto& w : both_places<tarsk::Wipeout>({{0, "WIPEOUT"}, {14, "1"}})) {
    EXPECT_TRUE(w.clipping_on);
    EXPECT_EQ(w.clipping_boundary_type, 1);
    EXPECT_EQ(w.v_vector, (tarsk::Point3D{0, 1, 0}));
  }
}

// Values taken with ezdxf, the independent reader, over the same files.
TEST(FrameParsers, RealImagesAndWipeouts) {
  TALVERN_REQUIRE_TESTDATA(sample, "dxf/sample_AC1032.dxf");
  auto result = tarsk::read_dxf_file(sample);
  ASSERT_TRUE(result.has_value());
  std::size_t seen = 0;
  for (const auto& e : result->document.entities) {
    if (const auto* img = tarsk::entity_cast<tarsk::Image>(*e)) {
      EXPECT_EQ(img->image_def_handle, tarsk::Handle{0x8C4});
      EXPECT_EQ(img->clip_vertices.size(), 2u);
      EXPECT_EQ(img->image_size_u, 994.0);
      EXPECT_EQ(img->image_size_v, 965.0);
      ++seen;
    } else if (const auto* w = tarsk::entity_cast<tarsk::Wipeout>(*e)) {
      EXPECT_EQ(w->clip_vertices.size(), 5u);
      ++seen;
    }
  }
  EXPECT_EQ(seen, 2u);
  TALVERN_REQUIRE_TESTDATA(images, "dxf/images.dxf");
  auto many = tarsk::read_dxf_file(images);
  ASSERT_TRUE(many.has_value());
  std::size_t count = 0, vertices = 0, transparent = 0;
  for (const auto& e : many->document.entities) {
    if (const auto* img = tarsk::entity_cast<tarsk::Image>(*e); img && !e->common().paper_space) {
      ++count;
      vertices += img->clip_vertices.size();
      transparent += img->flags.transparency ? 1 : 0;
    }
  }
  EXPECT_EQ(count, 59u);
  EXPECT_EQ(vertices, 122u);
  EXPECT_EQ(transparent, 3u);
}

}  // namespace

namespace {

TEST(SimpleEntities, ThicknessOfTheirOwnOnlyOutsideBlocks) {
  const std::string text = section("BLOCKS", dxf({{0, "BLOCK"}, {2, "B"}, {0, "LINE"}, {39, "5"}, {0, "ENDBLK"}})) +
                           section("ENTITIES", dxf({{0, "LINE"}, {39, "5"}, {0, "CIRCLE"}, {39, "2"}, {0, "ARC"},
                                                    {39, "3"}, {0, "POINT"}, {39, "4"}, {0, "TRACE"}, {39, "6"},
                                                    {0, "TEXT"}, {39, "7"}}));
  for (auto& r : read_everywhere(text)) {
    ASSERT_TRUE(r.has_value());
    const auto& e = r->document.entities;
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(tarsk::entity_cast<tarsk::Line>(*e[0])->thickness, 5.0);
    EXPECT_EQ(tarsk::entity_cast<tarsk::Circle>(*e[1])->thickness, 2.0);
    EXPECT_EQ(tarsk::entity_cast<tarsk::Arc>(*e[2])->thickness, 3.0);
    EXPECT_EQ(tarsk::entity_cast<tarsk::Point>(*e[3])->thickness, 4.0);
    EXPECT_EQ(tarsk::entity_cast<tarsk::Trace>(*e[4])->thickness, 6.0);
    EXPECT_EQ(tarsk::entity_cast<tarsk::Text>(*e[5])->common.thickness, 7.0);
    const auto* in_block = tarsk::entity_cast<tarsk::Line>(*r->document.blocks.at("B").entities[0]);
    EXPECT_EQ(in_block->thickness, 0.0);
    EXPECT_EQ(in_block->common.thickness, 5.0);
  }
}

}  // namespace

namespace {

TEST(FrameParsers, Ole2FrameBytesAndEnumerations) {
  for (const auto& f : both_places<tarsk::Ole2Frame>({{0, "OLE2FRAME"}, {71, "-1"}, {72, "1"}, {90, "9"},
                                                       {310, "0aFF"}, {310, "07AB12"}})) {
    EXPECT_EQ(f.ole_type, tarsk::OleObjectType::Embedded);
    EXPECT_EQ(f.tile_mode, tarsk::OleTileMode::InNonTiledViewports);
    EXPECT_EQ(f.binary_data_length, 9);
    EXPECT_EQ(f.binary_data, (std::vector<std::uint8_t>{0x0A, 0xFF, 0x07, 0xAB, 0x12}));
    EXPECT_EQ(f.lower_right, (tarsk::Point3D{1, 1, 0}));
    EXPECT_EQ(f.ole_version, "OLE2.0");
  }
  // Damaged text chunks (which a binary file cannot hold) lose only their bad pieces.
  auto damaged = tarsk::parse_dxf_text(section("ENTITIES", dxf({{0, "OLE2FRAME"}, {310, "G1+7AB"}, {310, "123"}})));
  ASSERT_TRUE(damaged.has_value());
  EXPECT_EQ(tarsk::entity_cast<tarsk::Ole2Frame>(*damaged->document.entities[0])->binary_data,
            (std::vector<std::uint8_t>{0x07, 0xAB, 0x12}));
}

}  // namespace
