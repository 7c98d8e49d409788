// MULTILEADER: the parser every reader instance shares (context block, leaders, leader lines,
// the file's own pairs), the record's builder and box, and its writers (the pairs read come back
// in order; a multileader made in the program gets a context block; R12 gets lines and text).
#include <tarsk/entities/mleader.hpp>
#include <tarsk/reader/import.hpp>
#include <tarsk/writer/writer.hpp>

#include "../binary/binary_text.hpp"
#include "../dxf_text.hpp"
#include "../writer/writer_support.hpp"

#include <gtest/gtest.h>

namespace tarsk {
inline void PrintTo(const RawPair& p, std::ostream* os) { *os << "(" << p.code << ", \"" << p.value << "\")"; }
}  // namespace tarsk

namespace {

using tarsk::MLeader;
using tarsk::Point3D;
using tarsk::RawPair;
using tarsk_test::dxf;
using tarsk_test::section;

// A multileader as a drawing program writes it: text content, one leader of one line, the
// style part after the context block, and extended data at the end.
const std::string kMLeader = dxf({
    {0, "MULTILEADER"}, {5, "2A"}, {330, "1F"}, {100, "AcDbEntity"}, {8, "Notes"}, {100, "AcDbMLeader"},
    {270, "2"}, {300, "CONTEXT_DATA{"}, {40, "1.0"}, {10, "10"}, {20, "5"}, {30, "0"}, {41, "2.5"},
    {140, "0.5"}, {145, "0.75"}, {290, "1"}, {304, "Valve\\PDN50"}, {11, "0"}, {21, "0"}, {31, "1"},
    {340, "11"}, {12, "11"}, {22, "6"}, {32, "0"}, {13, "1"}, {23, "0"}, {33, "0"}, {42, "0"}, {43, "20"},
    {44, "0"}, {45, "1"}, {170, "1"}, {141, "1.5"}, {110, "0"}, {120, "0"}, {130, "0"}, {297, "0"},
    {302, "LEADER{"}, {290, "1"}, {291, "1"}, {10, "9"}, {20, "5"}, {30, "0"}, {11, "1"}, {21, "0"}, {31, "0"},
    {90, "0"}, {40, "2"}, {304, "LEADER_LINE{"}, {10, "0"}, {20, "0"}, {30, "0"}, {10, "4"}, {20, "3"},
    {30, "0"}, {91, "0"}, {305, "}"}, {303, "}"}, {272, "9"}, {273, "9"}, {301, "}"}, {340, "4E"}, {90, "0"},
    {170, "2"}, {91, "-1056964608"}, {341, "14"}, {171, "-2"}, {290, "1"}, {291, "1"}, {41, "2"}, {42, "0.5"},
    {172, "2"}, {343, "11"}, {173, "1"}, {95, "1"}, {344, "0"}, {45, "1.5"}, {1001, "ACAD_MLEADERVER"},
    {1070, "2"}});

std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> read_everywhere(const std::string& text) {
  std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> out;
  out.push_back(tarsk::read_dxf_text(text));
  out.push_back(tarsk::parse_dxf_text(text));
  out.push_back(tarsk::parse_dxf_text_threaded(text, tarsk::ParallelOptions{2, 1}));
  out.push_back(tarsk::read_dxf_in_memory(text));
  const tarsk_test::Bytes binary = tarsk_test::to_binary(text);
  out.push_back(tarsk::read_binary_dxf(binary));
  return out;
}

const MLeader* first_mleader(const tarsk::DxfResult<tarsk::LenientReadResult>& r) {
  if (!r || r->document.entities.empty()) return nullptr;
  return tarsk::entity_cast<MLeader>(*r->document.entities.front());
}

TEST(ParseMLeader, ContextLeadersAndStyleInEveryReader) {
  for (const auto& result : read_everywhere(section("ENTITIES", kMLeader + dxf({{0, "POINT"}, {10, "1"}})))) {
    ASSERT_TRUE(result.has_value()) << result.error().to_string();
    ASSERT_EQ(result->document.entities.size(), 2u);
    const MLeader* m = first_mleader(result);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(result->document.entities.front()->type_name(), "MULTILEADER");
    EXPECT_EQ(m->common.handle, 0x2Au);
    EXPECT_EQ(m->common.layer, "Notes");
    EXPECT_EQ(m->default_text, "Valve\\PDN50");
    EXPECT_TRUE(m->context.has_text_content);
    EXPECT_EQ(m->context.text_location, (Point3D{10, 5, 0}));
    EXPECT_EQ(m->context.mtext_insert, (Point3D{11, 6, 0}));
    EXPECT_EQ(m->context.text_height, 2.5);
    EXPECT_EQ(m->context.arrow_head_size, 0.5);
    EXPECT_DOUBLE_EQ(m->context.landing_gap, 0.75);
    EXPECT_EQ(m->context.text_width, 20.0);
    ASSERT_EQ(m->context.leaders.size(), 1u);
    const tarsk::MLeaderLeader& leader = m->context.leaders[0];
    EXPECT_EQ(leader.last_leader_point, (Point3D{9, 5, 0}));
    EXPECT_EQ(leader.dogleg_vector, (Point3D{1, 0, 0}));
    EXPECT_EQ(leader.dogleg_length, 2.0);
    EXPECT_TRUE(leader.has_dogleg);
    ASSERT_EQ(leader.lines.size(), 1u);
    EXPECT_EQ(leader.lines[0].vertices, (std::vector<Point3D>{{0, 0, 0}, {4, 3, 0}}));
    // The style part read by what its codes mean after the context block.
    EXPECT_EQ(m->mleader_style_handle, 0x4Eu);
    EXPECT_EQ(m->leader_type, tarsk::MLeaderLineType::Spline);
    EXPECT_EQ(m->content_type, tarsk::MLeaderContentType::MText);
    EXPECT_EQ(m->text_style_handle, 0x11u);
    EXPECT_EQ(m->leader_linetype_handle, 0x14u);
    EXPECT_EQ(m->scale_factor, 1.5);
    // The file's own pairs: the context block through its 301, then everything after it.
    ASSERT_FALSE(m->raw_context_pairs.empty());
    EXPECT_EQ(m->raw_context_pairs.front().code, 40);
    EXPECT_EQ(m->raw_context_pairs.back(), (RawPair{301, "}"}));
    EXPECT_EQ(m->raw_post_context_pairs.front(), (RawPair{340, "4E"}));
    EXPECT_EQ(m->raw_post_context_pairs.back(), (RawPair{1070, "2"}));
    EXPECT_TRUE(m->common.xdata.blocks.empty());   // after the context block it stays a pair
  }
}

MLeader only(const std::string& entity) {
  auto r = tarsk::parse_dxf_text(section("ENTITIES", entity));
  EXPECT_TRUE(r.has_value());
  const MLeader* m = first_mleader(r);
  EXPECT_NE(m, nullptr);
  return m ? *m : MLeader{};
}

// Leaders and lines open and close by the block markers; only lines with vertices under a
// leader are kept, and an unclosed leader is dropped.
TEST(ParseMLeader, LeaderAndLineBlocks) {
  const auto line = [](std::string x) {
    return dxf({{304, "LEADER_LINE{"}, {10, x}, {20, "0"}, {30, "0"}});
  };
  // A line ended by 303 and one ended by 301 are kept; an empty line (305 at once) is not.
  MLeader m = only(dxf({{0, "MULTILEADER"}, {300, "CONTEXT_DATA{"}, {302, "LEADER{"}}) + line("1") +
                   dxf({{303, "}"}, {302, "LEADER{"}, {304, "LEADER_LINE{"}, {305, "}"}}) + line("2") +
                   dxf({{301, "}"}}));
  ASSERT_EQ(m.context.leaders.size(), 2u);
  EXPECT_EQ(m.context.leaders[0].lines.size(), 1u);
  ASSERT_EQ(m.context.leaders[1].lines.size(), 1u);
  EXPECT_EQ(m.context.leaders[1].lines[0].vertices, (std::vector<Point3D>{{2, 0, 0}}));
  // A second LEADER{ without its 303 drops the first; a line outside any leader is dropped.
  m = only(dxf({{0, "MULTILEADER"}, {300, "CONTEXT_DATA{"}}) + line("7") + dxf({{305, "}"}, {302, "LEADER{"}}) +
           line("1") + dxf({{305, "}"}, {302, "LEADER{"}}) + line("2") + dxf({{305, "}"}, {303, "}"}, {301, "}"}}));
  ASSERT_EQ(m.context.leaders.size(), 1u);
  EXPECT_EQ(m.context.leaders[0].lines[0].vertices.front().x, 2.0);
  // A line point takes its y and z from the next two pairs whatever their codes, recorded
  // under the point's own codes.
  m = only(dxf({{0, "MULTILEADER"}, {300, "CONTEXT_DATA{"}, {302, "LEADER{"}, {304, "LEADER_LINE{"}, {10, "1"},
                {21, "2"}, {31, "3"}, {305, "}"}, {303, "}"}, {301, "}"}}));
  ASSERT_EQ(m.context.leaders.size(), 1u);
  EXPECT_EQ(m.context.leaders[0].lines[0].vertices[0], (Point3D{1, 2, 3}));
  EXPECT_EQ(m.raw_context_pairs[3], (RawPair{20, "2"}));
  EXPECT_EQ(m.raw_context_pairs[4], (RawPair{30, "3"}));
  // No context: no leaders, no pairs kept, the insertion point is the text location.
  m = only(dxf({{0, "MULTILEADER"}, {8, "L"}, {270, "7"}}));
  EXPECT_TRUE(m.context.leaders.empty());
  EXPECT_TRUE(m.raw_context_pairs.empty());
  EXPECT_EQ(m.content_type, tarsk::MLeaderContentType::None);
  EXPECT_EQ(m.context.mtext_insert, m.context.text_location);
}

// A point cut off by the end of the entity is an error, and never takes the next entity's pairs:
// the lenient readers skip the multileader with a warning and keep what follows; the strict
// reader fails with the point named.
TEST(ParseMLeader, PointCutOffAtTheNextEntity) {
  const std::string text = section(
      "ENTITIES", dxf({{0, "MULTILEADER"}, {300, "CONTEXT_DATA{"}, {302, "LEADER{"}, {304, "LEADER_LINE{"},
                       {10, "1"}, {20, "2"}, {0, "LINE"}, {10, "1"}, {11, "2"}}));
  auto fast = tarsk::parse_dxf_text(text);
  ASSERT_TRUE(fast.has_value());
  ASSERT_EQ(fast->document.entities.size(), 1u);
  EXPECT_NE(tarsk::entity_cast<tarsk::Line>(*fast->document.entities[0]), nullptr);
  EXPECT_EQ(fast->skipped_entities, 1u);
  auto strict = tarsk::read_dxf_in_memory(text);
  ASSERT_FALSE(strict.has_value());
  EXPECT_EQ(strict.error(), tarsk::mleader_point_eof_error());
  EXPECT_NE(strict.error().to_string().find("MLEADER point coordinate"), std::string::npos);
}

TEST(MLeaderRecord, PushLeaderAndBox) {
  MLeader m;
  m.push_leader({});
  EXPECT_TRUE(m.context.leaders.empty());
  EXPECT_FALSE(tarsk::bounds_of(m).has_value());
  m.push_leader({{0, 0, 0}, {4, -1, 0}, {5, 2, 0}});
  ASSERT_EQ(m.context.leaders.size(), 1u);
  EXPECT_EQ(m.context.leaders[0].last_leader_point, (Point3D{5, 2, 0}));
  EXPECT_TRUE(m.context.leaders[0].has_dogleg);
  m.context.has_text_content = true;
  m.context.text_location = {9, 3, 0};
  const auto box = tarsk::bounds_of(m);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->min, (Point3D{0, -1, 0}));
  EXPECT_EQ(box->max, (Point3D{9, 3, 0}));
}

tarsk::DxfDocument document_of(MLeader m) {
  tarsk::DxfDocument doc;
  doc.entities.push_back(tarsk::make_entity(std::move(m)));
  return doc;
}

std::string ascii_of(const tarsk::writer::WrittenDxf& w, tarsk::writer::DxfFormat format) {
  if (format == tarsk::writer::DxfFormat::Ascii) return w.bytes;
  return tarsk_writer_test::binary_to_ascii(w.bytes).value_or("");
}

// Read, written (ASCII and binary, each version with multileaders) and read again: the same
// record, its pairs in their order.
TEST(WriteMLeader, ReadMultileaderComesBackPairForPair) {
  auto first = tarsk::parse_dxf_text(section("ENTITIES", kMLeader));
  ASSERT_TRUE(first.has_value());
  const MLeader original = *first_mleader(first);
  for (auto format : {tarsk::writer::DxfFormat::Ascii, tarsk::writer::DxfFormat::Binary}) {
    for (auto version : {tarsk::DxfVersion::R2000, tarsk::DxfVersion::R2007, tarsk::DxfVersion::R2018}) {
      SCOPED_TRACE(static_cast<int>(version));
      tarsk::DxfDocument doc = document_of(original);
      const auto w = tarsk::writer::write_dxf_bytes(doc, version, format);
      auto back = tarsk::parse_dxf_text(ascii_of(w, format));
      ASSERT_TRUE(back.has_value());
      const MLeader* m = first_mleader(back);
      ASSERT_NE(m, nullptr);
      // Binary output carries numbers as numbers: their text comes back in the writer's form.
      // The style it named is not in a drawing without objects: it names the made "Standard" one.
      auto without_style = [](std::vector<tarsk::RawPair> pairs) {
        for (tarsk::RawPair& p : pairs) {
          if (p.code == 340) p.value.clear();
        }
        return pairs;
      };
      const tarsk::DxfObject* style = back->document.objects.find(m->mleader_style_handle);
      ASSERT_NE(style, nullptr);
      EXPECT_EQ(style->object_type, "MLEADERSTYLE");
      if (format == tarsk::writer::DxfFormat::Ascii) {
        EXPECT_EQ(m->raw_context_pairs, original.raw_context_pairs);
        EXPECT_EQ(without_style(m->raw_post_context_pairs), without_style(original.raw_post_context_pairs));
      } else {
        EXPECT_EQ(m->raw_context_pairs.size(), original.raw_context_pairs.size());
        EXPECT_EQ(m->raw_post_context_pairs.size(), original.raw_post_context_pairs.size());
      }
      EXPECT_EQ(m->context, original.context);
      EXPECT_EQ(m->default_text, original.default_text);
    }
  }
}

// R13 and R14 have no multileaders (counted); R12 gets the leader line through its landing and
// the text, from the record, in a block of their own.
TEST(WriteMLeader, OlderVersions) {
  auto first = tarsk::parse_dxf_text(section("ENTITIES", kMLeader));
  ASSERT_TRUE(first.has_value());
  for (auto version : {tarsk::DxfVersion::R13, tarsk::DxfVersion::R14}) {
    tarsk::DxfDocument doc = document_of(*first_mleader(first));
    const auto w = tarsk::writer::write_dxf_bytes(doc, version, tarsk::writer::DxfFormat::Ascii);
    EXPECT_EQ(w.report.dropped.at("MULTILEADER"), 1u);
    EXPECT_EQ(w.bytes.find("MULTILEADER"), std::string::npos);
  }
  tarsk::DxfDocument doc = document_of(*first_mleader(first));
  const auto w = tarsk::writer::write_dxf_bytes(doc, tarsk::DxfVersion::R12, tarsk::writer::DxfFormat::Ascii);
  EXPECT_EQ(w.report.converted.at("MULTILEADER"), 1u);
  auto back = tarsk::read_dxf_text(w.bytes);
  ASSERT_TRUE(back.has_value());
  std::vector<Point3D> line;
  std::vector<std::string> texts;
  // The pieces stay together in an anonymous block shown by one INSERT.
  ASSERT_EQ(back->document.entities.size(), 1u);
  const auto* insert = tarsk::entity_cast<tarsk::Insert>(*back->document.entities[0]);
  ASSERT_NE(insert, nullptr);
  for (const auto& e : back->document.blocks.at(insert->block_name).entities) {
    if (const auto* p = tarsk::entity_cast<tarsk::Polyline>(*e)) {
      for (const auto& v : p->vertices) line.push_back(v.location);
    }
    if (const auto* t = tarsk::entity_cast<tarsk::Text>(*e)) texts.push_back(t->content);
  }
  EXPECT_EQ(line, (std::vector<Point3D>{{0, 0, 0}, {4, 3, 0}, {9, 5, 0}}));
  EXPECT_EQ(texts, (std::vector<std::string>{"Valve", "DN50"}));
}

// A multileader made in the program: a context block is built from its leaders and text, and
// the file reads back with them.
TEST(WriteMLeader, BuiltMultileaderReadsBack) {
  MLeader m;
  m.common.layer = "Notes";
  m.push_leader({{0, 0, 0}, {3, 4, 0}});
  m.push_leader({{10, 0, 0}, {3, 4, 0}});
  m.default_text = "Note";
  m.context.has_text_content = true;
  m.context.text_location = {5, 4, 0};
  for (auto format : {tarsk::writer::DxfFormat::Ascii, tarsk::writer::DxfFormat::Binary}) {
    tarsk::DxfDocument doc = document_of(m);
    const auto w = tarsk::writer::write_dxf_bytes(doc, tarsk::DxfVersion::R2018, format);
    auto back = tarsk::parse_dxf_text(ascii_of(w, format));
    ASSERT_TRUE(back.has_value());
    const MLeader* read = first_mleader(back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->default_text, "Note");
    EXPECT_EQ(read->context.mtext_insert, (Point3D{5, 4, 0}));
    ASSERT_EQ(read->context.leaders.size(), 2u);
    EXPECT_EQ(read->context.leaders[1].lines[0].vertices, (std::vector<Point3D>{{10, 0, 0}, {3, 4, 0}}));
    EXPECT_EQ(read->context.leaders[1].last_leader_point, (Point3D{3, 4, 0}));
  }
}

}  // namespace
