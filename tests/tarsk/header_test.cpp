// HEADER section reader and the header defaults.
#include "dxf_text.hpp"

#include <gtest/gtest.h>

namespace {

using tarsk_test::dxf;

tarsk::DxfResult<tarsk::DxfHeader> read_header(const std::string& body) {
  auto reader = tarsk::make_ascii_reader(body);
  return tarsk::read_header_section<tarsk::AsciiReader, tarsk::AsciiPolicy>(reader);
}

TEST(DxfHeader, Defaults) {
  const tarsk::DxfHeader h;
  EXPECT_EQ(h.version, tarsk::DxfVersion::R12);
  EXPECT_EQ(h.handseed, 1u);
  EXPECT_EQ(h.extmin, (tarsk::Point3D{1e20, 1e20, 1e20}));
  EXPECT_EQ(h.extmax, (tarsk::Point3D{-1e20, -1e20, -1e20}));
  EXPECT_EQ(h.limmax, (tarsk::Point2{420, 297}));
  EXPECT_EQ(h.dimdsep, U'.');
  EXPECT_EQ(h.cecolor, 256);
  EXPECT_EQ(h.dimlwd, -2);
  EXPECT_EQ(h.osmode, 37);
  EXPECT_EQ(h.treedepth, 3020);
  EXPECT_EQ(h.dwgcodepage, "ANSI_1252");
  EXPECT_EQ(h.dimexo, 0.0625);
  EXPECT_TRUE(h.tilemode && h.fillmode && h.pstylemode && h.extnames);
  EXPECT_FALSE(h.mirrtext || h.hidetext);
}

TEST(HeaderReader, KnownVariables) {
  auto h = read_header(dxf({{9, "$EXTMIN"}, {10, "1.5"}, {20, "2.5"}, {30, "0"},
                            {9, "$acadver"}, {1, "AC1015"},
                            {9, "$HANDSEED"}, {5, "2F"},
                            {9, "$DIMDSEP"}, {70, "44"},
                            {9, "$FILLMODE"}, {70, "0"},
                            {9, "$SORTENTS"}, {70, "127"},
                            {9, "$ACADMAINTVER"}, {90, "105"},
                            {9, "$CLAYER"}, {8, "  Walls  "},
                            {9, "$LIMMAX"}, {10, "100"}, {20, "50"},
                            {0, "ENDSEC"}}));
  ASSERT_TRUE(h.has_value()) << h.error().to_string();
  EXPECT_EQ(h->extmin, (tarsk::Point3D{1.5, 2.5, 0}));
  EXPECT_EQ(h->version, tarsk::DxfVersion::R2000);
  EXPECT_EQ(h->handseed, 0x2Fu);
  EXPECT_EQ(h->dimdsep, U',');
  EXPECT_FALSE(h->fillmode);
  EXPECT_EQ(h->sortents, 127);
  EXPECT_EQ(h->acadmaintver, 105);
  EXPECT_EQ(h->clayer, "Walls");
  EXPECT_EQ(h->limmax, (tarsk::Point2{100, 50}));
}

TEST(HeaderReader, LenientValues) {
  auto h = read_header(dxf({{9, "$ACADVER"}, {1, "AC9999"}, {9, "$HANDSEED"}, {5, "ZZ"}, {9, "$DIMDSEP"}, {70, "200"}}));
  ASSERT_TRUE(h.has_value());
  EXPECT_EQ(h->version, tarsk::DxfVersion::R12);
  EXPECT_EQ(h->handseed, 1u);
  EXPECT_EQ(h->dimdsep, U'.');
}

TEST(HeaderReader, UnknownVariablesAreKept) {
  auto h = read_header(dxf({{9, "$LWDEFAULT"}, {370, "25"}, {9, "$FOO"}, {9, "$BAR"}, {1, "x"}, {0, "ENDSEC"}}));
  ASSERT_TRUE(h.has_value());
  ASSERT_EQ(h->unknown_variables.size(), 2u);
  EXPECT_EQ(h->unknown_variables[0].name, "$LWDEFAULT");
  EXPECT_EQ(h->unknown_variables[0].values, (std::vector<tarsk::RawPair>{{370, "25"}}));
  EXPECT_EQ(h->unknown_variables[1].name, "$BAR");
  ASSERT_NE(h->find_unknown("$lwdefault"), nullptr);
}

TEST(HeaderReader, Errors) {
  const struct { std::string body; const char* message; } cases[] = {
      {dxf({{9, "$EXTMIN"}, {20, "1"}}), "Unexpected group code 20, expected 10"},
      {dxf({{9, "$SORTENTS"}, {290, "1"}}), "Unexpected group code 290, expected 70 or 280"},
      {dxf({{9, "$UCSBASE"}, {1, "MYUCS"}}), "Unexpected group code 1, expected 2"},
      {dxf({{9, "$LTSCALE"}}), "Parse error at line 2: Unexpected EOF, expected group code 40"},
      {dxf({{9, "$LTSCALE"}, {40, "abc"}}), "Invalid value 'abc' for group code 40, expected f64 float"},
  };
  for (const auto& c : cases) {
    auto h = read_header(c.body);
    ASSERT_FALSE(h.has_value()) << c.message;
    EXPECT_EQ(h.error().to_string(), c.message);
  }
}

TEST(DxfVersion, FromAcadver) {
  EXPECT_EQ(tarsk::version_from_acadver(" AC1015 "), tarsk::DxfVersion::R2000);
  EXPECT_EQ(tarsk::version_from_acadver("AC1004"), tarsk::DxfVersion::R10);
  EXPECT_EQ(tarsk::version_from_acadver("ac1015"), std::nullopt);
  EXPECT_EQ(tarsk::version_from_acadver("AC1030"), std::nullopt);
}

}  // namespace
