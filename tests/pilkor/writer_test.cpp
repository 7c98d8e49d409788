// SAT text forms, the record layout of a written body, and the SAB header, history attributes
// and trailer.

#include <pilkor/reader/reader.hpp>
#include <pilkor/writer/writer.hpp>

#include <hovik/topo/sample.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <numbers>

namespace {

using namespace pilkor::writer;

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t start = 0;
  for (;;) {
    const auto end = text.find("\r\n", start);
    if (end == std::string::npos) break;
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

TEST(SatText, NumberForms) {
  struct Case {
    double x;
    const char* text;
  };
  for (const Case& c : {Case{0.0, "0"}, Case{-0.0, "0"}, Case{0.5, "0.5"}, Case{2.0, "2.0"}, Case{100.0, "100.0"},
                        Case{-3.25, "-3.25"}, Case{0.0001, "0.0001"}, Case{0.1 + 0.2, "0.3"},
                        Case{1.0 / 3.0, "0.333333333333333"}, Case{123.456, "123.456000000000003"},
                        Case{25.4, "25.399999999999999"}, Case{5e-5, "5.000000000000000e-5"},
                        Case{1e12, "1.000000000000000e12"}, Case{-2.5e-7, "-2.500000000000000e-7"},
                        Case{0.00009999, "9.999000000000000e-5"}, Case{999999999999.9, "999999999999.9000244140625"},
                        Case{0.5000152587890625, "0.500015258789062"}}) {
    EXPECT_EQ(format_sat_number(c.x), c.text) << c.text;
  }
  EXPECT_EQ(format_exponent(1e-6, 17), "9.99999999999999955e-7");
  EXPECT_EQ(format_exponent(1e-10, 17), "1.00000000000000004e-10");
  EXPECT_EQ(format_sat_vector(1, 0, 0), "1.0 0 0");
  const std::vector<double> clamped{0, 0, 0, 0, 1, 1, 1, 1};
  EXPECT_EQ(format_knot_list(clamped), "0 4 1.0 4");
  const std::vector<double> inner{0, 0, 0, 0.5, 1, 1, 1};
  EXPECT_EQ(format_knot_list(inner), "0 3 0.5 1 1.0 3");
  const std::vector<double> close{0, 1e-13, 2e-12};
  EXPECT_EQ(format_knot_list(close), "0 2 2.000000000000000e-12 1");
}

TEST(SatText, DateAndColourIndex) {
  EXPECT_EQ(acis_date_text(1772694489), "Thu Mar  5 07:08:09 2026");
  EXPECT_EQ(acis_date_text(1709251199), "Thu Feb 29 23:59:59 2024");
  EXPECT_EQ(acis_date_text(-5), "Thu Jan  1 00:00:00 1970");
  EXPECT_EQ(rgb_to_aci(1, 0, 0), 1);
  EXPECT_EQ(rgb_to_aci(0.5f, 0.5f, 0.5f), 8);
  EXPECT_EQ(rgb_to_aci(0, 0, 0), 8);
  EXPECT_EQ(rgb_to_aci(0.9f, 0.1f, 0), 1);
  EXPECT_EQ(rgb_to_aci(0.6f, 0.6f, 0), 2);
}

TEST(SatWriter, BoxRecordsInNumberOrder) {
  hovik::topo::Model model;
  ASSERT_TRUE(hovik::topo::make_box(model, 1, 1, 1, {0, 0, 0}).has_value());
  auto text = write_sat(model);
  ASSERT_TRUE(text.has_value());
  const auto l = lines(*text);
  ASSERT_GE(l.size(), 8u);
  const std::size_t records = l.size() - 3;
  EXPECT_EQ(l[0], "400 " + std::to_string(records) + " 1 0 ");
  EXPECT_EQ(l[1].rfind("21 Orvo3D SAT Writer 1.0 11 ACIS 7.0 NT 24 ", 0), 0u);
  EXPECT_EQ(l[2], "1.0 9.99999999999999955e-7 1.00000000000000004e-10 ");
  EXPECT_EQ(l[3], "body $-1 $2 $-1 $1 #");
  EXPECT_EQ(l[4], "transform $-1 1 0 0 0 1 0 0 0 1 0 0 0 1 no_rotate no_reflect no_shear #");
  EXPECT_EQ(l[5], "lump $-1 $-1 $3 $0 #");
  EXPECT_EQ(l[6], "shell $-1 $-1 $-1 $4 $-1 $2 #");
  EXPECT_EQ(l[7].rfind("face $-1 ", 0), 0u);
  std::size_t edges = 0, curves = 0, vertices = 0, points = 0, coedges = 0, loops = 0;
  for (std::size_t i = 3; i < l.size(); ++i) {
    edges += l[i].rfind("edge ", 0) == 0;
    curves += l[i].rfind("straight-curve ", 0) == 0;
    vertices += l[i].rfind("vertex ", 0) == 0;
    points += l[i].rfind("point ", 0) == 0;
    coedges += l[i].rfind("coedge ", 0) == 0;
    loops += l[i].rfind("loop ", 0) == 0;
  }
  EXPECT_EQ(edges, 12u);
  EXPECT_EQ(curves, 12u);
  EXPECT_EQ(vertices, 8u);
  EXPECT_EQ(points, 8u);
  EXPECT_EQ(coedges, 24u);
  EXPECT_EQ(loops, 6u);
}

TEST(SatWriter, EmptyModelAndBodyWithoutLumps) {
  hovik::topo::Model model;
  auto text = write_sat(model);
  ASSERT_TRUE(text.has_value());
  const auto l = lines(*text);
  ASSERT_EQ(l.size(), 3u);
  EXPECT_EQ(l[0], "400 0 1 0 ");

  (void)model.bodies.insert(hovik::topo::Body{});
  EXPECT_EQ(write_sat(model).error().to_string(), "geometri çevrimi ($-1 body): body'nin lump'u yok");
  EXPECT_EQ(write_sab(model, 22300).error().to_string(), "geometri çevrimi ($-1 body): body'nin lump'u yok");
}

std::vector<std::uint8_t> le32(std::uint32_t v) {
  return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
          static_cast<std::uint8_t>(v >> 24)};
}

TEST(SabWriter, HeaderHistoryAttributesAndTrailer) {
  hovik::topo::Model model;
  ASSERT_TRUE(hovik::topo::make_box(model, 1, 1, 1, {0, 0, 0}).has_value());
  struct Case {
    std::uint32_t version;
    const char* signature;
    bool history;
    const char* trailer;
  };
  const std::string asm_end("\x0E\x03" "End\x0E\x02" "of\x0E\x03" "ASM\x0D\x04" "data", 20);
  const std::string acis_end("\x0E\x03" "End\x0E\x02" "of\x0E\x04" "ACIS\x0D\x04" "data\x11", 22);
  for (const Case& c : {Case{22300, "ASM BinaryFile4", true, asm_end.c_str()},
                        Case{21500, "ACIS BinaryFile", true, acis_end.c_str()},
                        Case{400, "ACIS BinaryFile", false, acis_end.c_str()}}) {
    SCOPED_TRACE(c.version);
    auto bytes = write_sab(model, c.version);
    ASSERT_TRUE(bytes.has_value());
    const std::string s(bytes->begin(), bytes->end());
    EXPECT_EQ(s.substr(0, 15), c.signature);
    EXPECT_EQ(std::vector<std::uint8_t>(bytes->begin() + 15, bytes->begin() + 19), le32(c.version));
    const std::string trailer = c.version >= 22300 ? asm_end : acis_end;
    EXPECT_EQ(s.substr(s.size() - trailer.size()), trailer);
    EXPECT_EQ(s.find("asmheader") != std::string::npos, c.version >= 21000);
    EXPECT_EQ(s.find("acadSolidHistory") != std::string::npos, c.history);

    auto read = pilkor::read_acis(*bytes);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    ASSERT_EQ(read->bodies.size(), 1u);
    // The history attributes are attribute records the mapping leaves aside.
    for (const auto& u : read->unmapped) EXPECT_EQ(u.code, 17) << u.text;
  }
  ::setenv("PILKOR_SKIP_PERSUBENT", "", 1);
  auto skipped = write_sab(model, 22300);
  ::unsetenv("PILKOR_SKIP_PERSUBENT");
  ASSERT_TRUE(skipped.has_value());
  EXPECT_EQ(std::string(skipped->begin(), skipped->end()).find("acadSolidHistory"), std::string::npos);
}

TEST(SabWriter, EmptyModelIsHeaderAndTrailer) {
  hovik::topo::Model model;
  auto bytes = write_sab(model, 22300);
  ASSERT_TRUE(bytes.has_value());
  const std::vector<std::uint8_t> ints(bytes->begin() + 15, bytes->begin() + 31);
  std::vector<std::uint8_t> expected = le32(22300);
  for (std::uint32_t v : {0u, 2u, 4u}) {
    const auto b = le32(v);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  EXPECT_EQ(ints, expected);
  auto read = pilkor::read_acis(*bytes);
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->bodies.empty());
}

}  // namespace
