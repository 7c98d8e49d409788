// MPOLYGON: boundaries as the vertices between one 92 and the next, the fill, pattern and
// gradient; written back (R2000 and later) and read again to the same record.
#include <tarsk/entities/mpolygon.hpp>
#include <tarsk/reader/import.hpp>
#include <tarsk/writer/writer.hpp>

#include "../binary/binary_text.hpp"
#include "../dxf_text.hpp"
#include "../writer/writer_support.hpp"

#include <gtest/gtest.h>

namespace {

using tarsk::MPolygon;
using tarsk::Point3D;
using tarsk_test::dxf;
using tarsk_test::section;

const std::string kMPolygon = dxf({
    {0, "MPOLYGON"}, {5, "3C"}, {8, "Fill"}, {100, "AcDbMPolygon"}, {90, "1"}, {10, "1"}, {20, "2"}, {30, "5"},
    {210, "0"}, {220, "0"}, {230, "1"}, {2, "ANSI31"}, {70, "0"}, {63, "3"}, {52, "45"}, {41, "2"}, {75, "1"},
    {91, "2"}, {92, "2"}, {93, "2"}, {72, "1"}, {73, "1"}, {10, "0"}, {20, "0"}, {42, "0.5"}, {10, "4"}, {20, "0"},
    {42, "0"}, {92, "2"}, {92, "2"}, {93, "3"}, {72, "0"}, {73, "0"}, {10, "1"}, {20, "1"}, {10, "2"}, {20, "1"},
    {10, "2"}, {20, "2"}, {76, "1"}, {77, "0"}, {78, "1"}, {53, "45"}, {43, "0.0"}, {44, "0"}, {45, "-3.175"},
    {46, "3.175"}, {79, "0"}, {11, "0"}, {21, "2"}, {31, "0"}, {99, "0"}, {450, "1"}, {451, "0"}, {460, "0.5"},
    {461, "0"}, {452, "0"}, {462, "0"}, {453, "2"}, {463, "0"}, {63, "5"}, {421, "255"}, {463, "1"}, {63, "2"},
    {421, "65280"}, {470, "LINEAR"}});

void expect_record(const MPolygon& m) {
  EXPECT_EQ(m.pattern_name, "ANSI31");
  EXPECT_EQ(m.fill_type, tarsk::MPolygonFillType::Pattern);
  EXPECT_EQ(m.fill_color, 3);
  EXPECT_EQ(m.style, tarsk::HatchStyle::Outer);
  EXPECT_EQ(m.offset, (Point3D{1, 2, 5}));
  ASSERT_EQ(m.boundaries.size(), 2u);   // the 92 right after another adds none
  EXPECT_EQ(m.boundaries[0].vertices, (std::vector<Point3D>{{0, 0, 5}, {4, 0, 5}}));
  EXPECT_EQ(m.boundaries[0].bulges, (std::vector<double>{0.5, 0.0}));
  EXPECT_TRUE(m.boundaries[0].is_closed);
  EXPECT_EQ(m.boundaries[1].vertices.size(), 3u);
  EXPECT_FALSE(m.boundaries[1].is_closed);
  EXPECT_EQ(m.pattern_type, std::optional<std::int16_t>(1));
  EXPECT_EQ(m.pattern_offset, std::optional<Point3D>(Point3D{0, 2, 0}));
  EXPECT_EQ(m.pattern_def_raw.size(), 7u);
  ASSERT_TRUE(m.gradient.has_value());
  EXPECT_EQ(m.gradient->color1_aci, 5);
  EXPECT_EQ(m.gradient->color2_aci, 2);
  EXPECT_EQ(m.gradient->color2_true, 65280);
  EXPECT_EQ(m.gradient->gradient_angle, 0.5);
  const auto box = tarsk::bounds_of(m);
  ASSERT_TRUE(box.has_value());
  EXPECT_EQ(box->max, (Point3D{4, 2, 5}));
}

TEST(ParseMPolygon, BoundariesFillAndGradientInEveryReader) {
  const std::string text = section("ENTITIES", kMPolygon);
  std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> reads;
  reads.push_back(tarsk::read_dxf_text(text));
  reads.push_back(tarsk::parse_dxf_text(text));
  reads.push_back(tarsk::read_dxf_in_memory(text));
  reads.push_back(tarsk::read_binary_dxf(tarsk_test::to_binary(text)));
  for (const auto& r : reads) {
    ASSERT_TRUE(r.has_value()) << r.error().to_string();
    ASSERT_EQ(r->document.entities.size(), 1u);
    const auto* m = tarsk::entity_cast<MPolygon>(*r->document.entities[0]);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(r->document.entities[0]->type_name(), "MPOLYGON");
    expect_record(*m);
  }
}

TEST(WriteMPolygon, ComesBackFromEveryVersionThatHasIt) {
  auto first = tarsk::parse_dxf_text(section("ENTITIES", kMPolygon));
  ASSERT_TRUE(first.has_value());
  const MPolygon original = *tarsk::entity_cast<MPolygon>(*first->document.entities[0]);
  for (auto format : {tarsk::writer::DxfFormat::Ascii, tarsk::writer::DxfFormat::Binary}) {
    for (auto version : {tarsk::DxfVersion::R2000, tarsk::DxfVersion::R2010, tarsk::DxfVersion::R2018}) {
      tarsk::DxfDocument doc;
      doc.entities.push_back(tarsk::make_entity(original));
      const auto w = tarsk::writer::write_dxf_bytes(doc, version, format);
      const std::string text =
          format == tarsk::writer::DxfFormat::Ascii ? w.bytes : tarsk_writer_test::binary_to_ascii(w.bytes).value_or("");
      auto back = tarsk::parse_dxf_text(text);
      ASSERT_TRUE(back.has_value());
      const MPolygon* m = nullptr;
      for (const auto& e : back->document.entities) {
        if (const auto* found = tarsk::entity_cast<MPolygon>(*e)) m = found;
      }
      ASSERT_NE(m, nullptr);
      expect_record(*m);
    }
  }
  for (auto version : {tarsk::DxfVersion::R12, tarsk::DxfVersion::R14}) {
    tarsk::DxfDocument doc;
    doc.entities.push_back(tarsk::make_entity(original));
    const auto w = tarsk::writer::write_dxf_bytes(doc, version, tarsk::writer::DxfFormat::Ascii);
    EXPECT_EQ(w.report.dropped.at("MPOLYGON"), 1u);
    EXPECT_EQ(w.bytes.find("MPOLYGON"), std::string::npos);
  }
}

}  // namespace
