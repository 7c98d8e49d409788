// ENTITIES and BLOCKS section readers and the entity parsers.
#include "dxf_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using tarsk_test::dxf;

struct Section {
  std::string text;
  tarsk::ReadDiagnostics diag;
  tarsk::DxfResult<std::vector<tarsk::DxfEntityBox>> entities = std::vector<tarsk::DxfEntityBox>{};
};

template <class Policy = tarsk::AsciiPolicy>
std::unique_ptr<Section> read_entities(const std::string& body) {
  auto s = std::make_unique<Section>();
  s->text = body;
  auto reader = tarsk::make_ascii_reader(s->text);
  s->entities = tarsk::read_entities_section<tarsk::AsciiReader, Policy>(reader, s->diag);
  return s;
}

template <class R>
const R& only(const Section& s, std::size_t index = 0) {
  EXPECT_TRUE(s.entities.has_value()) << s.entities.error().to_string();
  const R* r = tarsk::entity_cast<R>(*s.entities->at(index));
  EXPECT_NE(r, nullptr) << s.entities->at(index)->type_name();
  return *r;
}

TEST(EntitiesSection, SimpleKindsAndCommonCodes) {
  auto s = read_entities(dxf({{0, "line"}, {5, "2F"}, {8, "Walls"}, {62, "-7"}, {39, "5"}, {10, "1"}, {20, "2"},
                              {11, "3"}, {21, "4"}, {100, "AcDbEntity"}, {330, "1F"}, {100, "AcDbLine"}, {330, "20"},
                              {1001, "APP"}, {1010, "1.0"}, {1020, "2.0"}, {1030, "3.0"}, {1040, "4"},
                              {1001, "APP"}, {1070, "5"},
                              {0, " Arc "}, {10, "0"}, {40, "2"},
                              {0, "TEXT"}, {1, "  hi"}, {7, " S "}, {71, "6"}, {72, "7"}, {21, "1"},
                              {0, "ENDSEC"}, {0, "AFTER"}}));
  ASSERT_TRUE(s->entities.has_value());
  ASSERT_EQ(s->entities->size(), 3u);
  const auto& line = only<tarsk::Line>(*s);
  EXPECT_EQ(line.common.handle, 0x2Fu);
  EXPECT_EQ(line.common.layer, "Walls");
  EXPECT_EQ(line.common.color, tarsk::Color(tarsk::color::Index{7}));
  EXPECT_EQ(line.common.thickness, 5.0);
  EXPECT_EQ(line.thickness, 5.0);   // mirrors the common 39, as in every reader instance
  EXPECT_EQ(line.end, (tarsk::Point3D{3, 4, 0}));
  EXPECT_EQ(line.common.pointers.owner, 0x1Fu);
  EXPECT_EQ(line.common.subclass_330_handles, std::vector<tarsk::Handle>{0x20});
  ASSERT_EQ(line.common.xdata.blocks.size(), 1u);
  const auto& values = line.common.xdata.blocks[0].values;
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0], tarsk::XDataValue(tarsk::xdata::Point3D{{1, 2, 3}}));
  EXPECT_EQ(values[2], tarsk::XDataValue(tarsk::xdata::Integer16{5}));
  EXPECT_EQ(only<tarsk::Arc>(*s, 1).end_angle, 360.0);
  const auto& text = only<tarsk::Text>(*s, 2);
  EXPECT_EQ(text.content, "  hi");
  EXPECT_EQ(text.style, "S");
  EXPECT_TRUE(text.backward && text.upside_down);
  EXPECT_EQ(text.halign, tarsk::TextHAlign::Left);
  EXPECT_FALSE(text.alignment_point.has_value());
}

TEST(EntitiesSection, InsertGathersItsAttributes) {
  auto s = read_entities(dxf({{0, "INSERT"}, {2, "DOOR"}, {66, "1"}, {0, "attrib"}, {2, "TAG1"}, {1, "  v1"},
                              {0, "ATTRIB"}, {2, "TAG2"}, {11, "1"}, {0, "SEQEND"}, {5, "AA"}, {8, "0"},
                              {0, "LINE"}, {0, "INSERT"}, {2, "X"}, {0, "ATTRIB"}, {2, "LOOSE"}, {0, "SEQEND"}}));
  ASSERT_TRUE(s->entities.has_value());
  ASSERT_EQ(s->entities->size(), 4u);
  const auto& insert = only<tarsk::Insert>(*s);
  ASSERT_EQ(insert.attributes.size(), 2u);
  EXPECT_EQ(insert.attributes[0].value, "  v1");
  EXPECT_TRUE(insert.attributes[1].second_point.has_value());
  EXPECT_EQ(insert.x_scale, 1.0);
  EXPECT_EQ(insert.column_count, 1);
  only<tarsk::Line>(*s, 1);
  EXPECT_TRUE(only<tarsk::Insert>(*s, 2).attributes.empty());   // no 66: its ATTRIB stands alone
  EXPECT_EQ(only<tarsk::Attrib>(*s, 3).tag, "LOOSE");
}

TEST(EntitiesSection, PolylineVerticesAndLwPolyline) {
  auto s = read_entities(dxf({{0, "POLYLINE"}, {70, "9"}, {71, "-1"}, {39, "2.5"},
                              {0, "VERTEX"}, {10, "1"}, {71, "1"}, {72, "-2"}, {73, "3"},
                              {0, "vertex"}, {10, "2"}, {0, "Vertex"}, {10, "3"}, {0, "SEQEND"}, {5, "1"}, {330, "2"},
                              {0, "LWPOLYLINE"}, {90, "5"}, {43, "0.5"}, {10, "0"}, {20, "0"}, {10, "1"}, {20, "0"},
                              {40, "2"}, {41, "2"}, {91, "12"}, {10, "2"}, {20, "1"}, {39, "1"}, {230, "-1"},
                              {0, "3DFACE"}, {10, "1"}, {11, "2"}, {12, "3"}, {70, "5"}}));
  ASSERT_TRUE(s->entities.has_value());
  ASSERT_EQ(s->entities->size(), 3u);
  const auto& pl = only<tarsk::Polyline>(*s);
  EXPECT_TRUE(pl.closed);
  EXPECT_EQ(pl.polyline_type, tarsk::PolylineType::Polyline3D);
  EXPECT_EQ(pl.mesh_m_count, 65535);
  EXPECT_EQ(pl.thickness, 2.5);
  ASSERT_EQ(pl.vertices.size(), 3u);
  EXPECT_EQ(pl.vertices[0].face_indices, (std::array<std::int16_t, 4>{1, -2, 3, 0}));
  const auto& lw = only<tarsk::LwPolyline>(*s, 1);
  ASSERT_EQ(lw.vertex_count, 3u);
  EXPECT_EQ(lw.vertices[0].start_width, 0.5);
  EXPECT_EQ(lw.vertices[1].end_width, 2.0);
  EXPECT_EQ(lw.vertices[1].vertex_id, 12);
  EXPECT_FALSE(lw.vertices[2].vertex_id.has_value());
  EXPECT_EQ(lw.vertices[2].start_width, 0.5);
  EXPECT_EQ(lw.thickness, 1.0);
  EXPECT_EQ(lw.extrusion, (tarsk::Point3D{0, 0, -1}));
  const auto& face = only<tarsk::Face3D>(*s, 2);
  EXPECT_EQ(face.corner4, (tarsk::Point3D{}));
  EXPECT_EQ(face.edge_flags, 5);
}

TEST(EntitiesSection, DimensionKeepsEveryPair) {
  auto s = read_entities(dxf({{0, "DIMENSION"}, {5, "A"}, {8, "0"}, {100, "AcDbDimension"}, {2, "*D1"}, {10, "1"},
                              {20, "2"}, {30, "0"}, {70, "40"}, {52, "7"}, {1, "  <>"}, {176, "0"},
                              {1001, "ACAD"}, {1000, "DSTYLE"}}));
  const auto& d = only<tarsk::Dimension>(*s);
  EXPECT_EQ(d.dimension_type, tarsk::DimensionType::ArcLength);
  EXPECT_TRUE(d.flags.block_exclusive);
  EXPECT_EQ(d.raw_dim_type, 40);
  EXPECT_EQ(d.text, "  <>");
  EXPECT_EQ(d.style_name, "STANDARD");
  EXPECT_EQ(d.text_color_override, 0);
  EXPECT_EQ(d.jog_angle, std::numbers::pi / 4);
  ASSERT_EQ(d.raw_pairs.size(), 13u);
  EXPECT_EQ(d.raw_pairs[0], (tarsk::RawPair{5, "A"}));
  EXPECT_EQ(d.raw_pairs[8], (tarsk::RawPair{52, "7"}));
  EXPECT_EQ(d.raw_pairs[12], (tarsk::RawPair{1000, "DSTYLE"}));
  EXPECT_EQ(s->entities->at(0)->kind(), tarsk::DxfEntityKind::ArcDimension);
}

TEST(EntitiesSection, MTextChunksColumnsAndBackground) {
  auto s = read_entities(dxf({{0, "MTEXT"}, {3, "abc"}, {3, " def"}, {1, "gh"}, {71, "9"}, {72, "3"}, {11, "0"},
                              {21, "1"}, {50, "0.3"},
                              {1001, "ACAD"}, {1000, "ACAD_MTEXT_COLUMN_INFO_BEGIN"}, {1070, "75"}, {1070, "2"},
                              {1070, "76"}, {1070, "3"}, {1070, "48"}, {1040, "10.0"}, {1070, "49"}, {1040, "1.5"},
                              {1070, "50"}, {1070, "2"}, {1040, "5.0"}, {1040, "6.0"}, {1070, "78"}, {1070, "1"},
                              {1000, "ACAD_MTEXT_COLUMN_INFO_END"},
                              {1000, "ACAD_MTEXT_BBRT"}, {1070, "91"}, {1071, "1"}, {1070, "64"},
                              {1071, std::to_string(static_cast<std::int32_t>(0xC2FF8000u))}, {1070, "46"},
                              {1040, "1.25"}, {1070, "442"}, {1071, "7"}, {1000, "ACAD_MTEXT_BERT"}}));
  const auto& m = only<tarsk::MText>(*s);
  EXPECT_EQ(m.content, "abc defgh");
  EXPECT_EQ(m.attachment, tarsk::MTextAttachment::BottomRight);
  EXPECT_EQ(m.direction, tarsk::MTextDrawingDirection::TopToBottom);
  EXPECT_DOUBLE_EQ(m.rotation, std::numbers::pi / 2);
  EXPECT_EQ(m.x_axis_direction, (tarsk::Point3D{0, 1, 0}));
  EXPECT_EQ(m.column_type, 2);
  EXPECT_EQ(m.column_count, 3);
  EXPECT_EQ(m.column_width, 10.0);
  EXPECT_EQ(m.column_gutter, 1.5);
  EXPECT_TRUE(m.column_flow_reversed);
  EXPECT_EQ(m.background_fill, 1);
  EXPECT_EQ(m.bg_fill_true_color, 0xFF8000);
  EXPECT_EQ(m.bg_fill_scale, 1.25);
  EXPECT_EQ(m.bg_fill_transparency, 7);

  auto own_fill = read_entities(dxf({{0, "MTEXT"}, {90, "2"}, {101, "Embedded Object"}, {70, "1"},
                                     {1001, "ACAD"}, {1000, "ACAD_MTEXT_BBRT"}, {1070, "91"}, {1071, "1"}}));
  const auto& m2 = only<tarsk::MText>(*own_fill);
  EXPECT_EQ(m2.background_fill, 2);
  EXPECT_EQ(m2.trailing_data.size(), 6u);
  EXPECT_TRUE(m2.common.xdata.blocks.empty());
}

TEST(EntitiesSection, UnknownKindsAreKeptAsProxies) {
  auto s = read_entities(dxf({{0, "foo"}, {8, "L"}, {90, "3"}, {310, "ABCD"}, {0, ""}, {0, "HATCH"}, {2, "SOLID"},
                              {0, "LINE"}}));
  ASSERT_EQ(s->entities->size(), 4u);
  const auto& foo = only<tarsk::ProxyEntity>(*s);
  EXPECT_EQ(foo.original_type, "FOO");
  EXPECT_EQ(foo.common.layer, "L");
  EXPECT_EQ(foo.raw_data, (std::vector<tarsk::RawPair>{{90, "3"}, {310, "ABCD"}}));
  EXPECT_EQ(only<tarsk::ProxyEntity>(*s, 1).original_type, "");
  EXPECT_EQ(s->entities->at(2)->type_name(), "HATCH");
}

TEST(EntitiesSection, DamagedEntityIsSkippedWithItsLine) {
  const std::string body = dxf({{0, "LINE"}, {10, "1"}, {0, "LINE"}, {10, "abc"}, {20, "2"}, {0, "CIRCLE"}, {40, "1"}});
  auto lenient = read_entities(body);
  ASSERT_TRUE(lenient->entities.has_value());
  ASSERT_EQ(lenient->entities->size(), 2u);
  EXPECT_EQ(lenient->entities->at(1)->kind(), tarsk::DxfEntityKind::Circle);
  ASSERT_EQ(lenient->diag.warnings.size(), 1u);
  EXPECT_EQ(lenient->diag.warnings[0],
            "Line 5: LINE entity skipped: Invalid value 'abc' for group code 10, expected f64 float");
  EXPECT_EQ(lenient->diag.skipped_entities, 1u);

  auto strict = read_entities<tarsk::StrictPolicy>(body);
  ASSERT_FALSE(strict->entities.has_value());
  EXPECT_EQ(strict->entities.error().to_string(), "Invalid value 'abc' for group code 10, expected f64 float");
}

TEST(EntitiesSection, BadGroupCodeLineInsideAnEntity) {
  auto s = read_entities("0\nLINE\n10\n1\nzz\nvalue\n0\nCIRCLE\n40\n3\n");
  ASSERT_TRUE(s->entities.has_value());
  ASSERT_EQ(s->entities->size(), 1u);
  EXPECT_EQ(s->entities->at(0)->kind(), tarsk::DxfEntityKind::Circle);
  ASSERT_EQ(s->diag.warnings.size(), 1u);
  EXPECT_EQ(s->diag.warnings[0], "Line 1: LINE entity skipped: Parse error at line 5: Invalid group code: 'zz'");
}

TEST(BlockReader, HeaderEntitiesAndEndblk) {
  const std::string text = dxf({{2, "*A1"}, {3, "*A2"}, {10, "1"}, {20, "2"}, {30, "3"}, {70, "2"}, {1001, "X"},
                                {0, "ARC"}, {10, "0"}, {1001, "APP"}, {1000, "kept?"},
                                {0, "INSERT"}, {2, " DOOR "}, {41, "2"}, {66, "1"}, {70, "3"},
                                {0, "ATTRIB"}, {2, "T"}, {0, "SEQEND"},
                                {0, "ACME_GIZMO"}, {0, "  LINE"}, {0, "TEXT"}, {71, "2"}, {72, "7"},
                                {0, "endblk"}, {5, "F"}, {100, "AcDbBlockEnd"}, {0, "BLOCK"}});
  auto reader = tarsk::make_ascii_reader(text);
  tarsk::ReadDiagnostics diag;
  auto block = tarsk::read_block<tarsk::AsciiReader, tarsk::StrictPolicy>(reader, diag);
  ASSERT_TRUE(block.has_value()) << block.error().to_string();
  EXPECT_EQ(block->name, "*A1");
  EXPECT_EQ(block->base_point, (tarsk::Point3D{1, 2, 3}));
  EXPECT_EQ(block->flags, 2);
  // ARC, INSERT, ATTRIB, LINE (names are trimmed), TEXT; ACME_GIZMO has no parser.
  ASSERT_EQ(block->entities.size(), 5u);
  const auto* arc = tarsk::entity_cast<tarsk::Arc>(*block->entities[0]);
  ASSERT_NE(arc, nullptr);
  EXPECT_TRUE(arc->common.xdata.blocks.empty());
  EXPECT_EQ(arc->end_angle, 360.0);
  const auto* insert = tarsk::entity_cast<tarsk::Insert>(*block->entities[1]);
  EXPECT_EQ(insert->block_name, "DOOR");
  EXPECT_EQ(insert->x_scale, 2.0);
  EXPECT_EQ(insert->column_count, 1);
  EXPECT_TRUE(insert->attributes.empty());
  EXPECT_NE(tarsk::entity_cast<tarsk::Line>(*block->entities[3]), nullptr);
  const auto* text_in_block = tarsk::entity_cast<tarsk::Text>(*block->entities[4]);
  EXPECT_FALSE(text_in_block->backward);
  auto next = reader.next_pair();
  EXPECT_EQ((*next)->value, "BLOCK");

  // The import's policy keeps kinds without a parser as proxies instead of dropping them.
  auto lenient_reader = tarsk::make_ascii_reader(text);
  auto lenient = tarsk::read_block<tarsk::AsciiReader, tarsk::AsciiPolicy>(lenient_reader, diag);
  ASSERT_EQ(lenient->entities.size(), 6u);
  EXPECT_EQ(lenient->entities[3]->type_name(), "ACME_GIZMO");
  EXPECT_EQ(lenient->entities[4]->type_name(), "LINE");
}

}  // namespace

namespace {

TEST(EntitiesSection, MeshListsAndArcDimension) {
  auto s = read_entities(dxf({{0, "MESH"}, {71, "2"}, {91, "1"}, {92, "2"}, {10, "1"}, {20, "2"}, {30, "3"}, {10, "4"},
                              {30, "5"}, {93, "9"}, {90, "3"}, {90, "0"}, {90, "1"}, {90, "1"}, {90, "0"}, {90, "1"}, {90, "9"},
                              {90, "7"}, {94, "5"}, {90, "0"}, {90, "1"}, {90, "1"}, {95, "1"}, {140, "0.5"},
                              {90, "2"}, {8, "x"}, {10, "7"},
                              {0, "ARC_DIMENSION"}, {70, "160"}, {71, "5"}, {71, "1"}, {1, "  t"}, {16, "2"}}));
  ASSERT_TRUE(s->entities.has_value()) << s->entities.error().to_string();
  const auto& mesh = only<tarsk::Mesh>(*s);
  EXPECT_EQ(mesh.vertices, (std::vector<tarsk::Point3D>{{1, 2, 3}, {4, 0, 5}}));
  ASSERT_EQ(mesh.faces.size(), 2u);   // 3 [0 1 1], 0 (empty), 1 [9]; the count 7 overruns
  EXPECT_EQ(mesh.faces[0].vertex_indices, (std::vector<std::int32_t>{0, 1, 1}));
  ASSERT_EQ(mesh.edges.size(), 1u);
  EXPECT_EQ(mesh.edges[0].crease, 0.5);
  EXPECT_EQ(mesh.property_overrides, (std::vector<tarsk::RawPair>{{90, "2"}, {10, "7"}}));
  EXPECT_EQ(mesh.common.layer, "x");
  const auto& arc = only<tarsk::Dimension>(*s, 1);
  EXPECT_EQ(arc.dimension_type, tarsk::DimensionType::ArcLength);
  EXPECT_TRUE(arc.flags.block_exclusive && arc.flags.user_text_position && !arc.flags.ordinate_y_type);
  EXPECT_EQ(arc.attachment_point, 5);
  EXPECT_TRUE(arc.arc_has_leader);
  EXPECT_EQ(arc.jog_angle, 0.0);
  EXPECT_EQ(arc.text, "  t");
  EXPECT_EQ(arc.arc_center.x, 2.0);
  EXPECT_EQ(arc.raw_pairs.size(), 5u);
}

}  // namespace
