// The DXF writers: value texts, the whole-file rule, and round trips of every real drawing of
// the shared test data through every written version, read back by our reader.
#include <tarsk/entities/hatch.hpp>
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/reader/import.hpp>
#include <tarsk/writer/legacy_names.hpp>
#include <tarsk/writer/writer.hpp>

#include "support/temp_dir.hpp"
#include "support/testdata.hpp"
#include "writer_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <string>

namespace {

using namespace tarsk;
using namespace tarsk::writer;
using tarsk_writer_test::Counts;
using tarsk_writer_test::binary_to_ascii;
using tarsk_writer_test::count_types;
using tarsk_writer_test::near;
using tarsk_writer_test::pairs_of;

TEST(FormatReal, Table) {
  const std::vector<std::pair<double, std::string>> cases{
      {0.0, "0.0"}, {-0.0, "0.0"}, {std::nan(""), "0.0"}, {std::numeric_limits<double>::infinity(), "0.0"}, {3.0, "3.0"}, {-2.0, "-2.0"},
      {420.0, "420.0"}, {0.1, "0.1"}, {0.5, "0.5"}, {-1.25, "-1.25"}, {1.0 / 3.0, "0.3333333333333333"},
      {2.675, "2.6749999999999998"}, {1e-17, "0.00000000000000001"}, {1e-25, "1.0E-25"}, {-2.220446049250313e-16, "-2.220446049250313E-16"},
      {0.07272604338846811, "0.07272604338846811"}, {999999999999999.0, "999999999999999.0"},
      {1e15, "1.0000000000000000E+15"}, {1e20, "1.0000000000000000E+20"}, {-2.5e16, "-2.5000000000000000E+16"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(format_real(value), text) << value;
  EXPECT_EQ(format_real(1e15, 15), "1.000000000000000E+15");
  // Every value reads back as itself.
  for (double v : {0.07272604338846811, 1.2345678901234567e-9, 3.0e-300, 123456.78901234567, -0.1 / 3.0}) {
    EXPECT_EQ(std::stod(format_real(v)), v) << format_real(v);
  }
}

TEST(PairOutput, AsciiLines) {
  PairOutput out(DxfFormat::Ascii, DxfVersion::R2000, encoding_for_code_page("ANSI_1251"));
  out.string(0, "EOF");
  out.integer(1071, -2);
  out.handle(5, 0x1F);
  out.string(1, "A\r\nB");
  out.string(1, "\xD0\x9F");          // Cyrillic Pe: one byte in windows-1251
  out.real(40, 2.5);
  EXPECT_EQ(out.take(), "  0\r\nEOF\r\n1071\r\n-2\r\n  5\r\n1F\r\n  1\r\nAB\r\n  1\r\n\xCF\r\n 40\r\n2.5\r\n");
}

// R12 files right-align integers in six characters; later ones write them bare.
TEST(PairOutput, R12IntegersRightAligned) {
  PairOutput old(DxfFormat::Ascii, DxfVersion::R12, std::nullopt);
  for (std::int64_t v : {0, 256, -1, -32768, 1234567}) old.integer(70, v);
  EXPECT_EQ(old.take(), " 70\r\n     0\r\n 70\r\n   256\r\n 70\r\n    -1\r\n 70\r\n-32768\r\n 70\r\n1234567\r\n");
  PairOutput modern(DxfFormat::Ascii, DxfVersion::R2000, std::nullopt);
  modern.integer(70, 0);
  EXPECT_EQ(modern.take(), " 70\r\n0\r\n");
}

TEST(PairOutput, UnmappableCharactersUseTheDxfEscape) {
  PairOutput out(DxfFormat::Ascii, DxfVersion::R2000, encoding_for_code_page(" ansi_1252 "));
  out.string(1, "\xE4\xB8\xAD");   // U+4E2D
  EXPECT_EQ(out.take(), "  1\r\n\\U+4E2D\r\n");
  PairOutput utf8(DxfFormat::Ascii, DxfVersion::R2007, std::nullopt);
  utf8.string(1, "\xE4\xB8\xAD");
  EXPECT_EQ(utf8.take(), "  1\r\n\xE4\xB8\xAD\r\n");
}

TEST(PairOutput, BinaryRecordsByCodeType) {
  PairOutput out(DxfFormat::Binary, DxfVersion::R2018, std::nullopt);
  out.string(0, "LINE");
  out.integer(70, 3);
  out.real(10, 1.5);
  out.raw(290, "1");
  out.raw(310, "0A1F");
  const std::string bytes = out.take();
  ASSERT_TRUE(bytes.starts_with(kBinarySentinel));
  const auto text = binary_to_ascii(bytes);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(pairs_of(*text), (std::vector<std::pair<int, std::string>>{
                                 {0, "LINE"}, {70, "3"}, {10, "1.5"}, {290, "1"}, {310, "0A1F"}}));
}

TEST(WriteFile, FailedWriteLeavesTheTargetAsItWas) {
  talvern::test::TempDir dir;
  const auto target = dir / "keep.dxf";
  talvern::test::write_file(target, "old content");
  // The temporary file cannot be created where a folder of its name stands.
  std::filesystem::create_directory(dir / "keep.dxf.orvotmp");
  DxfDocument doc;
  auto result = write_fast_ascii_dxf(doc, target, DxfVersion::R2018);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().code(), DxfErrc::Io);
  EXPECT_EQ(talvern::test::read_file(target), "old content");
}

TEST(WriteFile, WritesAndReplaces) {
  talvern::test::TempDir dir;
  const auto target = dir / "new.dxf";
  talvern::test::write_file(target, "old content");
  DxfDocument doc;
  Line line;
  line.end = {10.0, 5.0, 0.0};
  doc.entities.push_back(make_entity(line));
  auto result = write_binary_dxf(doc, target, DxfVersion::R2018);
  ASSERT_TRUE(result) << result.error().to_string();
  EXPECT_TRUE(talvern::test::read_file(target).starts_with(kBinarySentinel));
  EXPECT_FALSE(std::filesystem::exists(dir / "new.dxf.orvotmp"));
}

// What reaches the file is exactly the drawing's bytes, also when a second code page had to be
// tried, and nothing is left beside it.
TEST(WriteFile, StreamedFileEqualsTheDrawingsBytes) {
  talvern::test::TempDir dir;
  DxfDocument doc;
  for (int i = 0; i < 4000; ++i) {
    Line line;
    line.start = {static_cast<double>(i), 0.5, 0.0};
    line.end = {static_cast<double>(i), 100.25, 0.0};
    doc.entities.push_back(make_entity(line));
  }
  Text greek;
  greek.content = "\xce\xb1\xce\xb2\xce\xb3";   // needs ANSI_1253 before R2007
  doc.entities.push_back(make_entity(greek));
  const struct {
    DxfVersion version;
    DxfFormat format;
  } cases[] = {{DxfVersion::R2018, DxfFormat::Ascii}, {DxfVersion::R2018, DxfFormat::Binary},
               {DxfVersion::R2004, DxfFormat::Ascii}, {DxfVersion::R12, DxfFormat::Ascii}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(acadver_of(c.version)));
    const auto target = dir / "big.dxf";
    DxfDocument in_memory = tarsk::writer::detail::copy_document(doc);
    const WrittenDxf expected = write_dxf_bytes(in_memory, c.version, c.format);
    ASSERT_GT(expected.bytes.size(), 4 * PairOutput::kPendingCapacity);
    auto result = c.format == DxfFormat::Ascii ? write_fast_ascii_dxf(doc, target, c.version)
                                               : write_binary_dxf(doc, target, c.version);
    ASSERT_TRUE(result) << result.error().to_string();
    EXPECT_EQ(result->bytes, expected.bytes.size());
    EXPECT_TRUE(talvern::test::read_file(target) == expected.bytes);
    EXPECT_FALSE(std::filesystem::exists(dir / "big.dxf.orvotmp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "big.dxf.orvobody"));
  }
}

// A body too large to hold in memory goes beside the target while it is written; the file is
// still the drawing's exact bytes, and when that side file cannot be made the target stays.
TEST(WriteFile, LargeBodyGoesBesideTheTarget) {
  talvern::test::TempDir dir;
  DxfDocument doc;
  for (int i = 0; i < 150000; ++i) {
    Line line;
    line.start = {static_cast<double>(i), 0.5, 0.0};
    line.end = {static_cast<double>(i), 100.25, 0.0};
    doc.entities.push_back(make_entity(line));
  }
  const auto target = dir / "large.dxf";
  talvern::test::write_file(target, "old content");
  std::filesystem::create_directory(dir / "large.dxf.orvobody");
  auto failed = write_fast_ascii_dxf(doc, target, DxfVersion::R2018);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().code(), DxfErrc::Io);
  EXPECT_EQ(talvern::test::read_file(target), "old content");
  EXPECT_TRUE(std::filesystem::is_directory(dir / "large.dxf.orvobody"));   // not ours to remove

  std::filesystem::remove(dir / "large.dxf.orvobody");
  DxfDocument in_memory = tarsk::writer::detail::copy_document(doc);
  const WrittenDxf expected = write_dxf_bytes(in_memory, DxfVersion::R2018, DxfFormat::Ascii);
  auto result = write_fast_ascii_dxf(doc, target, DxfVersion::R2018);
  ASSERT_TRUE(result) << result.error().to_string();
  ASSERT_GT(result->bytes, std::uint64_t{16} << 20);
  EXPECT_TRUE(talvern::test::read_file(target) == expected.bytes);
  EXPECT_FALSE(std::filesystem::exists(dir / "large.dxf.orvobody"));
  EXPECT_FALSE(std::filesystem::exists(dir / "large.dxf.orvotmp"));
}

// \U+XXXX escapes of a text, decoded (readers that do it themselves leave nothing to decode).
std::string decode_unicode_escapes(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, 3) == "\\U+" && i + 7 <= text.size()) {
      std::uint32_t cp = 0;
      if (std::from_chars(text.data() + i + 3, text.data() + i + 7, cp, 16).ptr == text.data() + i + 7) {
        if (cp < 0x800) {
          out += static_cast<char>(0xC0 | (cp >> 6));
        } else {
          out += static_cast<char>(0xE0 | (cp >> 12));
          out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        out += static_cast<char>(0x80 | (cp & 0x3F));
        i += 6;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// No code page holds Chinese, Cyrillic and Greek together: an R2004 file keeps each character
// the page lacks as \U+XXXX, and the text comes back whole.
TEST(CodePage, TextNoPageHoldsSurvivesAsEscapes) {
  const std::string mixed = "\xE4\xB8\xAD\xE6\x96\x87 \xD0\x9C\xD0\xB8\xD1\x80 \xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1";
  DxfDocument doc;
  Text text;
  text.content = mixed;
  text.height = 2.5;
  doc.entities.push_back(make_entity(text));
  const std::string bytes = write_dxf_bytes(doc, DxfVersion::R2004, DxfFormat::Ascii).bytes;
  EXPECT_NE(bytes.find("\\U+4E2D"), std::string::npos);
  auto back = read_dxf_text(bytes);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->document.entities.size(), 1u);
  const Text* read = entity_cast<Text>(*back->document.entities[0]);
  ASSERT_TRUE(read);
  EXPECT_EQ(decode_unicode_escapes(read->content), mixed);
}

// Before R2007 all text shares one code page: a drawing whose text its own page cannot hold is
// written in one that can, and the header names it.
TEST(CodePage, ChosenToHoldTheDrawingsText) {
  for (const auto& [name, page] : std::vector<std::pair<std::string, std::string>>{
           {"\xD0\x9F\xD0\xBB\xD0\xB0\xD0\xBD", "ANSI_1251"}, {"\xE4\xB8\xAD\xE6\x96\x87", "ANSI_932"}}) {
    DxfDocument doc;
    DxfLayer layer;
    layer.name = name;
    doc.add_layer(layer);
    const std::string bytes = write_dxf_bytes(doc, DxfVersion::R2000, DxfFormat::Ascii).bytes;
    EXPECT_EQ(bytes.find("\\U+"), std::string::npos);
    auto back = read_dxf_text(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->document.header.dwgcodepage, page);
  }
}

// R12 has no MTEXT: each line becomes a TEXT, formatting codes dropped, the report says so.
TEST(R12Conversions, MTextBecomesOneTextPerLine) {
  DxfDocument doc;
  MText m;
  m.content = "Top\\P{\\H2x;\\fArial|b1;Bold} 1\\S1/2;";
  m.height = 2.0;
  m.position = {10.0, 20.0, 0.0};
  doc.entities.push_back(make_entity(m));
  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R12, DxfFormat::Ascii);
  EXPECT_EQ(written.report.converted.at("MTEXT"), 1u);
  EXPECT_EQ(written.report.produced.at("TEXT"), 2u);
  EXPECT_EQ(written.report.produced.at("INSERT"), 1u);
  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back);
  // The lines stay together: one INSERT of an anonymous block that holds them.
  ASSERT_EQ(back->document.entities.size(), 1u);
  const Insert* insert = entity_cast<Insert>(*back->document.entities[0]);
  ASSERT_TRUE(insert);
  EXPECT_EQ(insert->block_name, "*U1");
  EXPECT_TRUE(near(insert->position, Point3D{0.0, 0.0, 0.0}));
  const auto& inner = back->document.blocks.at(insert->block_name).entities;
  ASSERT_EQ(inner.size(), 2u);
  const Text* first = entity_cast<Text>(*inner[0]);
  const Text* second = entity_cast<Text>(*inner[1]);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->content, "Top");
  EXPECT_EQ(second->content, "Bold 11/2");
  EXPECT_TRUE(near(first->alignment_point.value_or(Point3D{}), Point3D{10.0, 20.0, 0.0}));
  EXPECT_LT(second->alignment_point.value_or(Point3D{}).y, 20.0);
}

// R12 has no LWPOLYLINE: it becomes a POLYLINE whose VERTEXes keep the bulges and widths, with
// the closed flag, elevation and a flipped normal; beside it a multi-line MTEXT gives TEXTs.
TEST(R12Conversions, LwPolylineBecomesPolylineBesideMTextLines) {
  DxfDocument doc;
  LwPolyline lw;
  lw.flag = 1;
  lw.elevation = 3.5;
  lw.extrusion = {0.0, 0.0, -1.0};
  lw.vertices = {LwVertex{0.0, 0.0, 0.5, 1.0, 2.0, {}}, LwVertex{10.0, 0.0, 0.0, 0.0, 0.0, {}},
                 LwVertex{10.0, 5.0, -1.0, 0.25, 0.75, {}}};
  lw.vertex_count = lw.vertices.size();
  doc.entities.push_back(make_entity(lw));
  MText m;
  m.content = "one\\Ptwo\\Pthree";
  m.height = 1.0;
  doc.entities.push_back(make_entity(m));

  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R12, DxfFormat::Ascii);
  EXPECT_TRUE(written.report.dropped.empty());
  EXPECT_EQ(written.report.converted.at("LWPOLYLINE"), 1u);
  EXPECT_EQ(written.report.produced.at("POLYLINE"), 1u);
  EXPECT_EQ(written.report.converted.at("MTEXT"), 1u);
  EXPECT_EQ(written.report.produced.at("TEXT"), 3u);
  const std::string text(written.bytes);
  EXPECT_EQ(text.find("LWPOLYLINE"), std::string::npos);
  EXPECT_EQ(text.find("MTEXT"), std::string::npos);

  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back);
  const auto& entities = back->document.entities;
  ASSERT_EQ(entities.size(), 2u);
  const Polyline* p = entity_cast<Polyline>(*entities[0]);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->polyline_type, PolylineType::Polyline2D);
  EXPECT_TRUE(p->closed);
  EXPECT_TRUE(near(p->elevation, 3.5));
  EXPECT_TRUE(near(p->common.extrusion, Point3D{0.0, 0.0, -1.0}));
  ASSERT_EQ(p->vertices.size(), lw.vertices.size());
  for (std::size_t i = 0; i < lw.vertices.size(); ++i) {
    SCOPED_TRACE(i);
    const Vertex& v = p->vertices[i];
    const LwVertex& want = lw.vertices[i];
    EXPECT_TRUE(near(v.location.x, want.x));
    EXPECT_TRUE(near(v.location.y, want.y));
    EXPECT_TRUE(near(v.bulge, want.bulge));
    EXPECT_TRUE(near(v.start_width, want.start_width));
    EXPECT_TRUE(near(v.end_width, want.end_width));
  }
  const std::array<const char*, 3> lines{"one", "two", "three"};
  const Insert* insert = entity_cast<Insert>(*entities[1]);
  ASSERT_TRUE(insert);
  const auto& inner = back->document.blocks.at(insert->block_name).entities;
  ASSERT_EQ(inner.size(), lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Text* t = entity_cast<Text>(*inner[i]);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->content, lines[i]);
  }
}

// R12 has no XLINE or RAY: each becomes the LINE of its stretch across the drawing's extents
// (the entities' box widened by 1 here: -5 to 5), or over -1000 to 1000 when it misses them.
TEST(R12Conversions, InfiniteLinesBecomeLinesAcrossTheExtents) {
  DxfDocument doc;
  Line box_line;
  box_line.start = {-4.0, -4.0, 0.0};
  box_line.end = {4.0, 4.0, 0.0};
  doc.entities.push_back(make_entity(box_line));
  XLine across;
  across.direction = {1.0, 0.0, 0.0};
  doc.entities.push_back(make_entity(across));
  Ray ray;
  ray.direction = {2.0, 0.0, 0.0};
  doc.entities.push_back(make_entity(ray));
  XLine diagonal;
  diagonal.base_point = {1.0, 0.0, 0.0};
  diagonal.direction = {1.0, 1.0, 0.0};
  doc.entities.push_back(make_entity(diagonal));
  DxfBlock block;
  block.name = "B";
  XLine outside;
  outside.base_point = {0.0, 50.0, 0.0};
  outside.direction = {1.0, 0.0, 0.0};
  block.entities.push_back(make_entity(outside));
  doc.add_block(std::move(block));

  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R12, DxfFormat::Ascii);
  EXPECT_TRUE(written.report.dropped.empty());
  EXPECT_EQ(written.report.converted.at("XLINE"), 3u);
  EXPECT_EQ(written.report.converted.at("RAY"), 1u);
  EXPECT_EQ(written.report.produced.at("LINE"), 4u);
  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back);
  const auto& entities = back->document.entities;
  ASSERT_EQ(entities.size(), 4u);
  const auto found = back->document.blocks.find("B");
  ASSERT_NE(found, back->document.blocks.end());
  const DxfBlock* read_block = &found->second;
  ASSERT_EQ(read_block->entities.size(), 1u);

  struct Case {
    const DxfEntity* entity;
    Point3D start, end;
  };
  const std::array cases{
      Case{entities[1].get(), {-5.0, 0.0, 0.0}, {5.0, 0.0, 0.0}},
      Case{entities[2].get(), {0.0, 0.0, 0.0}, {5.0, 0.0, 0.0}},
      Case{entities[3].get(), {-4.0, -5.0, 0.0}, {5.0, 4.0, 0.0}},   // y limits the start, x the end
      Case{read_block->entities[0].get(), {-1000.0, 50.0, 0.0}, {1000.0, 50.0, 0.0}},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    const Line* line = entity_cast<Line>(*cases[i].entity);
    ASSERT_TRUE(line);
    EXPECT_TRUE(near(line->start, cases[i].start));
    EXPECT_TRUE(near(line->end, cases[i].end));
  }
}

// R12 has no LIGHT or MESH: a light becomes a POINT where it stands, each mesh face a 3DFACE
// (triangles repeat their last corner, larger faces are fanned; bad indices skipped), each with
// the mesh's extended data.
TEST(R12Conversions, LightBecomesPointAndMeshFaces) {
  DxfDocument doc;
  Light light;
  light.position = {1.0, 2.0, 3.0};
  doc.entities.push_back(make_entity(light));
  Mesh mesh;
  mesh.vertices = {{0.0, 0.0, 0.0}, {1.0, 0.0, 0.0}, {1.0, 1.0, 1.0}, {0.0, 1.0, 1.0}};
  mesh.faces = {MeshFace{{0, 1, 2, 3}}, MeshFace{{0, 2, 9, 1}}, MeshFace{{0, 1, 2, 3, 1}}, MeshFace{{1, 1}},
                MeshFace{{-1, 2, 3}}};
  mesh.common.xdata.block_mut("ACAD").values.push_back(xdata::String{"face"});
  doc.entities.push_back(make_entity(mesh));

  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R12, DxfFormat::Ascii);
  std::string record;
  int xdata_blocks = 0;
  for (const auto& [code, value] : pairs_of(written.bytes)) {
    if (code == 0) record = value;
    if (code != 1001) continue;
    ++xdata_blocks;
    EXPECT_EQ(record, "3DFACE");
  }
  EXPECT_EQ(xdata_blocks, 5);
  EXPECT_TRUE(written.report.dropped.empty());
  EXPECT_EQ(written.report.converted.at("LIGHT"), 1u);
  EXPECT_EQ(written.report.converted.at("MESH"), 1u);
  EXPECT_EQ(written.report.produced.at("POINT"), 1u);
  EXPECT_EQ(written.report.produced.at("3DFACE"), 5u);
  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back);
  const auto& entities = back->document.entities;
  ASSERT_EQ(entities.size(), 6u);
  const Point* point = entity_cast<Point>(*entities[0]);
  ASSERT_TRUE(point);
  EXPECT_TRUE(near(point->location, light.position));
  const std::array<std::array<std::size_t, 4>, 5> faces{
      {{0, 1, 2, 3}, {0, 2, 1, 1}, {0, 1, 2, 2}, {0, 2, 3, 3}, {0, 3, 1, 1}}};
  for (std::size_t i = 0; i < faces.size(); ++i) {
    SCOPED_TRACE(i);
    const Face3D* f = entity_cast<Face3D>(*entities[i + 1]);
    ASSERT_TRUE(f);
    EXPECT_TRUE(near(f->corner1, mesh.vertices[faces[i][0]]));
    EXPECT_TRUE(near(f->corner2, mesh.vertices[faces[i][1]]));
    EXPECT_TRUE(near(f->corner3, mesh.vertices[faces[i][2]]));
    EXPECT_TRUE(near(f->corner4, mesh.vertices[faces[i][3]]));
  }
}

// R12 has no IMAGE, WIPEOUT or underlay: images and wipeouts become their closed frame, an
// underlay its clip outline, or a POINT where it sits when it has none.
TEST(R12Conversions, FramesAndUnderlaysBecomeOutlines) {
  DxfDocument doc;
  Image image;
  image.insertion_point = {1.0, 2.0, 0.0};
  image.u_vector = {0.5, 0.0, 0.0};
  image.v_vector = {0.0, 0.25, 0.0};
  image.image_size_u = 4.0;
  image.image_size_v = 8.0;
  doc.entities.push_back(make_entity(image));
  Wipeout wipeout;
  wipeout.insertion_point = {0.0, 0.0, 1.0};
  wipeout.u_vector = {0.0, 1.0, 0.0};
  wipeout.v_vector = {-1.0, 0.0, 0.0};
  wipeout.image_size_u = 1.0;
  wipeout.image_size_v = 1.0;
  doc.entities.push_back(make_entity(wipeout));
  Underlay clipped;
  clipped.boundary_points = {{0.0, 0.0, 0.0}, {3.0, 0.0, 0.0}, {3.0, 3.0, 0.0}};
  doc.entities.push_back(make_entity(clipped));
  Underlay bare;
  bare.underlay_type = UnderlayType::Dgn;
  bare.insertion_point = {7.0, 8.0, 9.0};
  doc.entities.push_back(make_entity(bare));

  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R12, DxfFormat::Ascii);
  EXPECT_TRUE(written.report.dropped.empty());
  EXPECT_EQ(written.report.converted.at("IMAGE"), 1u);
  EXPECT_EQ(written.report.converted.at("WIPEOUT"), 1u);
  EXPECT_EQ(written.report.converted.at("PDFUNDERLAY"), 1u);
  EXPECT_EQ(written.report.converted.at("DGNUNDERLAY"), 1u);
  EXPECT_EQ(written.report.produced.at("POLYLINE"), 3u);
  EXPECT_EQ(written.report.produced.at("POINT"), 1u);
  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back);
  const auto& entities = back->document.entities;
  ASSERT_EQ(entities.size(), 4u);
  const std::array<std::vector<Point3D>, 3> outlines{{
      {{1.0, 2.0, 0.0}, {3.0, 2.0, 0.0}, {3.0, 4.0, 0.0}, {1.0, 4.0, 0.0}},
      {{0.0, 0.0, 1.0}, {0.0, 1.0, 1.0}, {-1.0, 1.0, 1.0}, {-1.0, 0.0, 1.0}},
      clipped.boundary_points,
  }};
  for (std::size_t i = 0; i < outlines.size(); ++i) {
    SCOPED_TRACE(i);
    const Polyline* p = entity_cast<Polyline>(*entities[i]);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->closed);
    ASSERT_EQ(p->vertices.size(), outlines[i].size());
    for (std::size_t k = 0; k < outlines[i].size(); ++k) {
      EXPECT_TRUE(near(p->vertices[k].location, outlines[i][k])) << k;
    }
  }
  const Point* point = entity_cast<Point>(*entities[3]);
  ASSERT_TRUE(point);
  EXPECT_TRUE(near(point->location, bare.insertion_point));
}

// R12 has no HELIX or SECTION: a helix becomes an open 3D POLYLINE through it (128 segments a
// turn, its height kept), a section the closed outline of its section line.
TEST(R12Conversions, HelixAndSectionBecomePolylines) {
  DxfDocument doc;
  Helix right;
  right.start_point = {2.0, 0.0, 0.0};
  right.radius = 2.0;
  right.turns = 1.0;
  right.turn_height = 4.0;
  doc.entities.push_back(make_entity(right));
  Helix left = right;
  left.handedness = HelixHandedness::Left;
  doc.entities.push_back(make_entity(left));
  Section section;
  doc.entities.push_back(make_entity(section));

  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R12, DxfFormat::Ascii);
  EXPECT_TRUE(written.report.dropped.empty());
  EXPECT_EQ(written.report.converted.at("HELIX"), 2u);
  EXPECT_EQ(written.report.converted.at("SECTIONOBJECT"), 1u);
  EXPECT_EQ(written.report.produced.at("POLYLINE"), 3u);
  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back);
  const auto& entities = back->document.entities;
  ASSERT_EQ(entities.size(), 3u);
  const std::array<double, 2> quarter_turn_y{2.0, -2.0};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const Polyline* p = entity_cast<Polyline>(*entities[i]);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->polyline_type, PolylineType::Polyline3D);
    EXPECT_FALSE(p->closed);
    ASSERT_EQ(p->vertices.size(), 129u);
    EXPECT_TRUE(near(p->vertices.front().location, Point3D{2.0, 0.0, 0.0}));
    const Point3D quarter = p->vertices[32].location;
    EXPECT_NEAR(quarter.x, 0.0, 1e-12);
    EXPECT_NEAR(quarter.y, quarter_turn_y[i], 1e-12);
    EXPECT_NEAR(quarter.z, 1.0, 1e-12);
    EXPECT_NEAR(p->vertices.back().location.z, 4.0, 1e-12);
  }
  const Polyline* outline = entity_cast<Polyline>(*entities[2]);
  ASSERT_TRUE(outline);
  EXPECT_TRUE(outline->closed);
  ASSERT_EQ(outline->vertices.size(), section.vertices.size());
  for (std::size_t k = 0; k < section.vertices.size(); ++k) {
    EXPECT_TRUE(near(outline->vertices[k].location, section.vertices[k])) << k;
  }
}

// R12 has no CAMERA or position marker: a camera becomes a POINT where it stands, a marker a
// POINT as tall as its radius with its notes in a TEXT beside it.
TEST(R12Conversions, CameraAndPositionMarkerBecomePoints) {
  DxfDocument doc;
  Camera camera;
  camera.location = {1.0, 2.0, 30.0};
  doc.entities.push_back(make_entity(camera));
  GeoPositionMarker marker;
  marker.position = {5.0, 6.0, 0.0};
  marker.radius = 0.1;
  marker.notes = "Survey pin";
  doc.entities.push_back(make_entity(marker));

  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R12, DxfFormat::Ascii);
  EXPECT_TRUE(written.report.dropped.empty());
  EXPECT_EQ(written.report.converted.at("CAMERA"), 1u);
  EXPECT_EQ(written.report.converted.at("GEOPOSITIONMARKER"), 1u);
  EXPECT_EQ(written.report.produced.at("POINT"), 2u);
  EXPECT_EQ(written.report.produced.at("TEXT"), 1u);
  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back);
  const auto& entities = back->document.entities;
  ASSERT_EQ(entities.size(), 3u);
  const Point* at_camera = entity_cast<Point>(*entities[0]);
  const Point* at_marker = entity_cast<Point>(*entities[1]);
  const Text* notes = entity_cast<Text>(*entities[2]);
  ASSERT_TRUE(at_camera && at_marker && notes);
  EXPECT_TRUE(near(at_camera->location, camera.location));
  EXPECT_TRUE(near(at_marker->location, marker.position));
  EXPECT_TRUE(near(at_marker->thickness != 0.0 ? at_marker->thickness : at_marker->common.thickness, 0.1));
  EXPECT_EQ(notes->content, "Survey pin");
  EXPECT_TRUE(near(notes->position, Point3D{5.1, 6.0, 0.0}));
  EXPECT_TRUE(near(notes->height, 0.1));   // never below 0.1
}

// Objects made in this program carry no pairs read from a file: they are written from their
// modelled values, and the model space's block record names the model layout.
TEST(WriterObjects, ObjectsMadeHereAreWrittenWhole) {
  DxfDocument doc;
  doc.header.version = DxfVersion::R2018;
  doc.add_default_dictionaries();
  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R2018, DxfFormat::Ascii);
  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back);
  const ObjectTable& objects = back->document.objects;
  ASSERT_EQ(objects.items.size(), doc.objects.items.size());
  const DxfObject* model = objects.find_layout("Model");
  ASSERT_TRUE(model);
  const DxfObject* root = nullptr;
  for (const DxfObject& o : objects.items) {
    if (o.handle == objects.root_handle) root = &o;
  }
  ASSERT_TRUE(root);
  ASSERT_TRUE(root->as<DxfObject::Dictionary>());
  EXPECT_EQ(root->as<DxfObject::Dictionary>()->entries.size(), 3u);   // ACAD_GROUP, ACAD_LAYOUT, ACAD_MLINESTYLE
  std::string record;
  std::optional<std::string> model_space_layout;
  for (const auto& [code, value] : pairs_of(written.bytes)) {
    if (code == 2) record = value;
    if (code == 340 && record == "*Model_Space") model_space_layout = value;
  }
  ASSERT_TRUE(model_space_layout);
  EXPECT_EQ(parse_handle_hex(*model_space_layout), model->handle);
}

// A layer, linetype or text style the entities name but the tables lack is added, standard
// linetypes with their pattern, so the file names only records it has.
TEST(WriterTables, RecordsTheEntitiesNameAreAdded) {
  for (DxfVersion version : {DxfVersion::R12, DxfVersion::R2018}) {
    DxfDocument doc;
    Text text;
    text.common.layer = "Notes";
    text.common.linetype = "DASHED";
    text.style = "Titles";
    text.content = "A";
    doc.entities.push_back(make_entity(text));
    auto back = read_dxf_text(write_dxf_bytes(doc, version, DxfFormat::Ascii).bytes);
    ASSERT_TRUE(back);
    const DxfDocument& d = back->document;
    const bool r12 = version == DxfVersion::R12;   // old names are upper case
    EXPECT_TRUE(d.layers.contains(r12 ? "NOTES" : "Notes"));
    ASSERT_TRUE(d.linetypes.contains("DASHED"));
    EXPECT_EQ(d.linetypes.at("DASHED").elements.size(), 2u);
    EXPECT_TRUE(near(d.linetypes.at("DASHED").pattern_length, 0.75));
    EXPECT_TRUE(d.text_styles.contains(r12 ? "TITLES" : "Titles"));
    ASSERT_EQ(d.entities.size(), 1u);
    EXPECT_EQ(d.entities[0]->layer(), r12 ? "NOTES" : "Notes");
    EXPECT_FALSE(doc.layers.contains("Notes"));   // the caller's drawing is not changed
  }
}

// An MTEXT's background run in its ACAD extended data says what the model says: made afresh
// from the fill fields, and gone when the fill is off.
TEST(WriterMText, BackgroundRunFollowsTheModel) {
  DxfDocument doc;
  MText filled;
  filled.content = "A";
  filled.background_fill = 1;
  filled.bg_fill_color = 5;
  doc.entities.push_back(make_entity(filled));
  MText cleared;
  cleared.content = "B";
  XDataBlock& acad = cleared.common.xdata.block_mut("ACAD");
  acad.values = {xdata::String{"ACAD_MTEXT_BBRT"}, xdata::Integer16{91}, xdata::Integer32{1},
                 xdata::String{"ACAD_MTEXT_BERT"}};
  doc.entities.push_back(make_entity(cleared));
  auto back = read_dxf_text(write_dxf_bytes(doc, DxfVersion::R2018, DxfFormat::Ascii).bytes);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->document.entities.size(), 2u);
  const XDataBlock* run = back->document.entities[0]->common().xdata.find("ACAD");
  ASSERT_TRUE(run);
  ASSERT_EQ(run->values.size(), 14u);
  const auto* colour = std::get_if<xdata::Integer32>(&run->values[6]);
  ASSERT_TRUE(colour);
  EXPECT_EQ(colour->value, -1023410171);   // C3000005: colour index 5
  EXPECT_EQ(back->document.entities[1]->common().xdata.find("ACAD"), nullptr);
}

// A drawing without objects (an R12 one) gets the standard multiline style and the "Normal"
// plot style name, which its layers name, with the classes of what was made.
TEST(WriterObjects, MadeObjectsHoldTheStandardStyles) {
  DxfDocument doc;
  auto back = read_dxf_text(write_dxf_bytes(doc, DxfVersion::R2018, DxfFormat::Ascii).bytes);
  ASSERT_TRUE(back);
  Handle placeholder = 0;
  bool mline_style = false;
  for (const DxfObject& o : back->document.objects.items) {
    if (o.object_type == "ACDBPLACEHOLDER") placeholder = o.handle;
    mline_style = mline_style || o.object_type == "MLINESTYLE";
  }
  EXPECT_TRUE(mline_style);
  ASSERT_NE(placeholder, 0u);
  for (const auto& [name, layer] : back->document.layers) {
    EXPECT_EQ(parse_handle_hex(layer.plot_style_handle), placeholder) << name;
  }
  // Object types DXF does not build in are declared as classes.
  std::vector<std::string> classes;
  for (const DxfClass& c : back->document.classes) classes.push_back(c.record_name);
  for (const char* type : {"ACDBDICTIONARYWDFLT", "ACDBPLACEHOLDER", "LAYOUT"}) {
    EXPECT_NE(std::find(classes.begin(), classes.end(), type), classes.end()) << type;
  }
}

// --- Round trips over the real drawings ---------------------------------------------------------

struct Target {
  DxfVersion version;
  DxfFormat format;
  const char* label;
};
constexpr std::array kTargets{
    Target{DxfVersion::R12, DxfFormat::Ascii, "R12"},       Target{DxfVersion::R2000, DxfFormat::Ascii, "R2000"},
    Target{DxfVersion::R2004, DxfFormat::Ascii, "R2004"},   Target{DxfVersion::R2007, DxfFormat::Ascii, "R2007"},
    Target{DxfVersion::R2010, DxfFormat::Ascii, "R2010"},   Target{DxfVersion::R2013, DxfFormat::Ascii, "R2013"},
    Target{DxfVersion::R2018, DxfFormat::Ascii, "R2018"},   Target{DxfVersion::R2018, DxfFormat::Binary, "binary R2018"},
};

std::vector<std::filesystem::path> corpus(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file() && entry.path().extension() == ".dxf") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The written bytes read back by our reader of that format.
DxfResult<LenientReadResult> read_back(const WrittenDxf& written, DxfFormat format) {
  if (format == DxfFormat::Ascii) return read_dxf_text(written.bytes);
  return read_binary_dxf(std::span(reinterpret_cast<const std::uint8_t*>(written.bytes.data()), written.bytes.size()));
}

// The entity counts a written file must give: the source's, less what the version drops, with
// converted kinds counted under their new name.
Counts expected_counts(Counts counts, const WriteReport& report) {
  for (const auto& [name, n] : report.dropped) counts[name] -= n;
  for (const auto& [name, n] : report.converted) counts[name] -= n;
  for (const auto& [name, n] : report.produced) counts[name] += n;
  std::erase_if(counts, [](const auto& kv) { return kv.second == 0; });
  return counts;
}

// The three ways out: the whole file in memory, the ASCII file entry (which hands the body on
// as it is produced) and the binary file entry.
enum class Road : std::uint8_t { Memory, AsciiFile, BinaryFile };

struct RoadTarget {
  DxfVersion version;
  Road road;
  DxfFormat format;
  std::string label;
};

std::vector<RoadTarget> every_road_and_version() {
  std::vector<RoadTarget> out;
  for (const DxfVersion v : {DxfVersion::R12, DxfVersion::R2000, DxfVersion::R2004, DxfVersion::R2007,
                             DxfVersion::R2010, DxfVersion::R2013, DxfVersion::R2018}) {
    const std::string name(acadver_of(v));
    out.push_back({v, Road::Memory, DxfFormat::Ascii, name + " in memory"});
    out.push_back({v, Road::AsciiFile, DxfFormat::Ascii, name + " ASCII file"});
    out.push_back({v, Road::BinaryFile, DxfFormat::Binary, name + " binary file"});
  }
  return out;
}

WrittenDxf write_by(const RoadTarget& t, DxfDocument& doc, const std::filesystem::path& file) {
  if (t.road == Road::Memory) return write_dxf_bytes(doc, t.version, t.format);
  auto report = t.road == Road::AsciiFile ? write_fast_ascii_dxf(doc, file, t.version)
                                          : write_binary_dxf(doc, file, t.version);
  EXPECT_TRUE(report) << report.error().to_string();
  if (!report) return {};
  return {talvern::test::read_file(file), *report};
}

TEST(WriterRoundTrip, EveryDrawingEveryVersion) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  talvern::test::TempDir tmp;
  const std::vector<RoadTarget> targets = every_road_and_version();
  std::size_t files_read = 0;
  for (const auto& path : corpus(dir)) {
    auto source = read_dxf_file(path);
    if (!source) continue;   // files the reader refuses are the reader's tests' business
    ++files_read;
    const Counts source_counts = count_types(source->document);
    std::string in_memory;
    for (const RoadTarget& t : targets) {
      SCOPED_TRACE(path.filename().string() + " as " + t.label);
      auto again = read_dxf_file(path);
      ASSERT_TRUE(again);
      DxfDocument& doc = again->document;
      const WrittenDxf written = write_by(t, doc, tmp / "out.dxf");
      // The ASCII file holds exactly what the in-memory road gives.
      if (t.road == Road::Memory) in_memory = written.bytes;
      if (t.road == Road::AsciiFile) {
        EXPECT_TRUE(written.bytes == in_memory);
      }
      auto back = read_back(written, t.format);
      ASSERT_TRUE(back) << back.error().to_string();
      EXPECT_EQ(back->skipped, 0u);
      EXPECT_EQ(back->section_errors, 0u);
      EXPECT_EQ(count_types(back->document), expected_counts(source_counts, written.report));
      const DxfHeader& h0 = source->document.header;
      const DxfHeader& h1 = back->document.header;
      EXPECT_EQ(h1.version, t.version);
      // R12 names take the old form (upper case, no spaces); a current layer the source has
      // stays one the file has.
      if (t.version >= DxfVersion::R2000) {
        EXPECT_EQ(h1.clayer, h0.clayer);
        EXPECT_EQ(h1.textstyle, h0.textstyle);
      } else if (source->document.layers.contains(h0.clayer)) {
        EXPECT_TRUE(back->document.layers.contains(h1.clayer)) << h1.clayer;
      }
      EXPECT_TRUE(near(h1.ltscale, h0.ltscale));
      // Extents that are not a box (never set, or inverted as some programs write them) go
      // out as the usual "none".
      const bool extents_set = h0.extmax.x >= h0.extmin.x && h0.extmax.y >= h0.extmin.y && h0.extmax.z >= h0.extmin.z;
      EXPECT_TRUE(near(h1.extmin, extents_set ? h0.extmin : Point3D{1e20, 1e20, 1e20}));
      EXPECT_TRUE(near(h1.extmax, extents_set ? h0.extmax : Point3D{-1e20, -1e20, -1e20}));
      EXPECT_TRUE(near(h1.limmax.x, h0.limmax.x) && near(h1.limmax.y, h0.limmax.y));
      if (t.version >= DxfVersion::R2000) {
        EXPECT_EQ(h1.insunits, h0.insunits);
      }
      // Layers the entities name but the table lacks are added.
      EXPECT_GE(back->document.layers.size(), source->document.layers.size());
      EXPECT_EQ(back->document.blocks.size() >= source->document.blocks.size() - 2, true);
    }
  }
  EXPECT_GT(files_read, 50u);
}

// Every member of a record, in its debug text; a dimension's raw pairs record the pairs of the
// file it was read from, so they are left out.
std::string member_text(const DxfEntity& e) {
  if (const Dimension* d = entity_cast<Dimension>(e)) {
    Dimension copy = *d;
    copy.raw_pairs.clear();
    return debug_text(copy, DebugForm::Compact);
  }
  return e.debug_string();
}

// Written twice, the second write of what was read back is the same file: every value the
// writer puts out survives our reader unchanged, to the last digit of every
// real.
TEST(WriterRoundTrip, RewriteIsStable) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  for (const auto& path : corpus(dir)) {
    auto source = read_dxf_file(path);
    if (!source) continue;
    for (const Target& t : kTargets) {
      SCOPED_TRACE(path.filename().string() + " as " + t.label);
      auto doc = read_dxf_file(path);
      ASSERT_TRUE(doc);
      const WrittenDxf first = write_dxf_bytes(doc->document, t.version, t.format);
      auto back = read_back(first, t.format);
      ASSERT_TRUE(back);
      const WrittenDxf second = write_dxf_bytes(back->document, t.version, t.format);
      auto back2 = read_back(second, t.format);
      ASSERT_TRUE(back2);
      ASSERT_EQ(back2->document.entities.size(), back->document.entities.size());
      std::size_t differing = 0;
      std::size_t unequal = 0;
      for (std::size_t i = 0; i < back->document.entities.size(); ++i) {
        const DxfEntity& a = *back->document.entities[i];
        const DxfEntity& b = *back2->document.entities[i];
        const auto box_a = a.bounding_box();
        const auto box_b = b.bounding_box();
        const bool same_box = box_a.has_value() == box_b.has_value() &&
                              (!box_a || (near(box_a->min, box_b->min) && near(box_a->max, box_b->max)));
        if (a.type_name() != b.type_name() || a.handle() != b.handle() || !same_box) ++differing;
        if (member_text(a) != member_text(b)) {
          ++unequal;
          if (unequal < 3) ADD_FAILURE() << a.debug_string(DebugForm::Pretty) << "\n----\n" << b.debug_string(DebugForm::Pretty);
        }
      }
      EXPECT_EQ(differing, 0u);
      EXPECT_EQ(unequal, 0u);
      EXPECT_TRUE(back2->document.header.unknown_variables == back->document.header.unknown_variables);
      EXPECT_EQ(back2->document.layers.size(), back->document.layers.size());
    }
  }
}

// $HANDSEED lies above every handle of the file; R12 table records carry none.
TEST(WriterHandles, SeedAboveEveryHandleAndNoneInR12Tables) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  for (const auto& path : corpus(dir)) {
    for (const Target& t : kTargets) {
      if (t.format != DxfFormat::Ascii) continue;
      auto doc = read_dxf_file(path);
      if (!doc) break;
      SCOPED_TRACE(path.filename().string() + " as " + t.label);
      const std::string text = write_dxf_bytes(doc->document, t.version, t.format).bytes;
      const auto pairs = pairs_of(text);
      std::optional<std::uint64_t> seed;
      std::uint64_t largest = 0;
      std::string section;
      std::string record;
      std::size_t table_handles = 0;
      for (std::size_t i = 0; i < pairs.size(); ++i) {
        const auto& [code, value] = pairs[i];
        if (code == 2 && i > 0 && pairs[i - 1] == std::pair<int, std::string>{0, "SECTION"}) section = value;
        if (i > 0 && pairs[i - 1] == std::pair<int, std::string>{9, "$HANDSEED"}) seed = parse_handle_hex(value);
        if (code == 0) record = value;
        // Old DIMSTYLE records use code 5 for the arrow block name.
        const bool handle_code = code == 105 || (code == 5 && !(record == "DIMSTYLE" && t.version < DxfVersion::R13));
        if (section != "HEADER" && handle_code) {
          const auto h = parse_handle_hex(value);
          ASSERT_TRUE(h) << value;
          largest = std::max(largest, *h);
          if (section == "TABLES") ++table_handles;
        }
      }
      ASSERT_TRUE(seed);
      EXPECT_GT(*seed, largest);
      if (t.version == DxfVersion::R12) {
        EXPECT_EQ(table_handles, 0u);
      }
    }
  }
}

}  // namespace

namespace {

// The values of a header variable's pairs in written ASCII text.
std::vector<std::string> header_values(const std::string& text, std::string_view name) {
  const auto pairs = tarsk_writer_test::pairs_of(text);
  std::vector<std::string> out;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (pairs[i].first != 9 || pairs[i].second != name) continue;
    for (std::size_t j = i + 1; j < pairs.size() && pairs[j].first != 9 && pairs[j].first != 0; ++j) {
      out.push_back(std::string(tarsk::trim_ws(pairs[j].second)));
    }
    break;
  }
  return out;
}

TEST(WriterHeader, ExtentsInvertedOrUndefinedAreWrittenAsNone) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    tarsk::Point3D min, max;
    bool valid;
  } cases[] = {
      {{0, 0, 0}, {10, 5, 0}, true},
      {{2, 2, 2}, {2, 2, 2}, true},
      {{0, 0, 1}, {10, 5, 0}, false},
      {{0, nan, 0}, {10, 5, 0}, false},
  };
  for (const auto& c : cases) {
    for (tarsk::DxfVersion version : {tarsk::DxfVersion::R12, tarsk::DxfVersion::R2018}) {
      tarsk::DxfDocument doc;
      doc.header.extmin = c.min;
      doc.header.extmax = c.max;
      const std::string text = tarsk::writer::write_dxf_bytes(doc, version, tarsk::writer::DxfFormat::Ascii).bytes;
      const auto lo = header_values(text, "$EXTMIN");
      const auto hi = header_values(text, "$EXTMAX");
      ASSERT_EQ(lo.size(), 3u);
      ASSERT_EQ(hi.size(), 3u);
      for (int i = 0; i < 3; ++i) {
        if (c.valid) {
          EXPECT_DOUBLE_EQ(std::stod(hi[i]), i == 0 ? c.max.x : i == 1 ? c.max.y : c.max.z);
        } else {
          EXPECT_EQ(std::stod(lo[i]), 1e20);
          EXPECT_EQ(std::stod(hi[i]), -1e20);
        }
      }
    }
  }
}

// The names of the header variables in written order.
std::vector<std::string> header_names(const std::string& text) {
  std::vector<std::string> names;
  const auto pairs = tarsk_writer_test::pairs_of(text);
  for (const auto& [code, value] : pairs) {
    if (code == 0 && value == "ENDSEC") break;
    if (code == 9) names.push_back(value);
  }
  return names;
}

TEST(WriterHeader, ModernOrderAndVersionRanges) {
  tarsk::DxfDocument doc;
  doc.header.dimtxsty = "STANDARD";
  const auto index = [](const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) - names.begin();
  };
  for (tarsk::DxfVersion version : {tarsk::DxfVersion::R14, tarsk::DxfVersion::R2000, tarsk::DxfVersion::R2018}) {
    const auto names =
        header_names(tarsk::writer::write_dxf_bytes(doc, version, tarsk::writer::DxfFormat::Ascii).bytes);
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names.front(), "$ACADVER");
    const auto seed = index(names, "$HANDSEED");
    ASSERT_LT(seed, static_cast<std::ptrdiff_t>(names.size()));
    EXPECT_EQ(names[static_cast<std::size_t>(seed) - 1], "$TILEMODE");
    EXPECT_EQ(names[static_cast<std::size_t>(seed) + 1], "$UCSORG");
    const bool has_handling = index(names, "$HANDLING") < static_cast<std::ptrdiff_t>(names.size());
    EXPECT_EQ(has_handling, version == tarsk::DxfVersion::R14);
    EXPECT_EQ(index(names, "$DIMTXSTY"), static_cast<std::ptrdiff_t>(names.size()));
    EXPECT_EQ(std::count(names.begin(), names.end(), "$HANDSEED"), 1);
  }
}

TEST(WriterHeader, MaintenanceVersionAndCodePage) {
  tarsk::DxfDocument doc;
  doc.header.acadmaintver = 105;
  doc.header.dwgcodepage.clear();
  for (tarsk::DxfVersion version : {tarsk::DxfVersion::R14, tarsk::DxfVersion::R2000, tarsk::DxfVersion::R2018}) {
    const std::string text = tarsk::writer::write_dxf_bytes(doc, version, tarsk::writer::DxfFormat::Ascii).bytes;
    const auto maint = header_values(text, "$ACADMAINTVER");
    if (version < tarsk::DxfVersion::R2000) {
      EXPECT_TRUE(maint.empty());
    } else {
      EXPECT_EQ(maint, (std::vector<std::string>{"0"}));
    }
    EXPECT_EQ(header_values(text, "$DWGCODEPAGE"), (std::vector<std::string>{"ANSI_1252"}));
  }
}

}  // namespace

namespace {

using namespace tarsk;
using namespace tarsk::writer;

// Names count per prefix and skip blocks the drawing has; entities inside blocks move too, and
// the caller's drawing is left as it was.
TEST(R12Conversions, AnonymousBlockNamesAndNesting) {
  DxfDocument doc;
  DxfBlock taken;
  taken.name = "*u1";
  doc.add_block(std::move(taken));
  MText m;
  m.content = "A";
  m.common.layer = "NOTES";
  m.common.handle = 0x4F1;
  doc.entities.push_back(make_entity(m));
  HatchBoundaryPath path;
  path.polyline_vertices = {{{0, 0, 0}, 0.0}, {{1, 0, 0}, 0.0}, {{1, 1, 0}, 0.0}};
  doc.entities.push_back(make_entity(Hatch::solid(path)));
  DxfBlock holder;
  holder.name = "HOLDER";
  m.common.handle = 0x4F2;
  holder.entities.push_back(make_entity(m));
  doc.add_block(std::move(holder));
  const std::size_t blocks_before = doc.blocks.size();

  const WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R12, DxfFormat::Ascii);
  EXPECT_EQ(doc.blocks.size(), blocks_before);
  EXPECT_NE(entity_cast<MText>(*doc.entities[0]), nullptr);
  auto back = read_dxf_text(written.bytes);
  ASSERT_TRUE(back);
  const DxfDocument& read = back->document;
  ASSERT_EQ(read.entities.size(), 2u);
  const Insert* text_insert = entity_cast<Insert>(*read.entities[0]);
  const Insert* hatch_insert = entity_cast<Insert>(*read.entities[1]);
  ASSERT_TRUE(text_insert && hatch_insert);
  EXPECT_EQ(text_insert->block_name, "*U2");
  EXPECT_EQ(text_insert->common.layer, "NOTES");
  EXPECT_EQ(text_insert->common.handle, 0x4F1u);
  EXPECT_EQ(hatch_insert->block_name, "*X1");
  EXPECT_FALSE(read.blocks.at("*X1").entities.empty());
  const auto& held = read.blocks.at("HOLDER").entities;
  ASSERT_EQ(held.size(), 1u);
  const Insert* nested = entity_cast<Insert>(*held[0]);
  ASSERT_TRUE(nested);
  EXPECT_EQ(nested->block_name, "*U3");
  EXPECT_NE(entity_cast<Text>(*read.blocks.at("*U3").entities.at(0)), nullptr);
}

}  // namespace
