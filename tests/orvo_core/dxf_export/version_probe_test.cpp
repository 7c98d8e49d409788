#include <orvo/cad/dxf/export/version_probe.hpp>

#include "support/temp_dir.hpp"
#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

namespace dx = orvo::cad::dxf::dxf_export;
using talvern::test::TempDir;
using talvern::test::write_file;

TEST(VersionProbe, ReleaseTable) {
  EXPECT_EQ(dx::dwg_release_name("AC1009"), "R12");
  EXPECT_EQ(dx::dwg_release_name("AC1032"), "2018");
  EXPECT_FALSE(dx::dwg_release_name("ac1032"));   // case matters
  EXPECT_FALSE(dx::dwg_release_name("AC10321"));  // six bytes exactly
  EXPECT_FALSE(dx::dwg_release_name("AC1019"));
  EXPECT_FALSE(dx::is_supported_dwg_release("AC1006"));
  EXPECT_FALSE(dx::is_supported_dwg_release("AC1009"));
  EXPECT_TRUE(dx::is_supported_dwg_release("AC1012"));
  EXPECT_FALSE(dx::is_supported_dwg_release("XXXXXX"));
}

TEST(VersionProbe, DwgFamilyReadsTheVersionCode) {
  TempDir tmp;
  struct Case {
    std::string name, bytes;
    std::optional<std::string> label;
    bool supported;
  };
  const std::vector<Case> cases{
      {"old.dwg", "AC1009rest", "AutoCAD R12 DWG", false},
      {"Plan.DWG", "AC1032\x01\x02", "AutoCAD 2018 DWG", true},
      {"tmpl.dwt", "AC1015", "AutoCAD 2000 DWT", true},
      {"short.dwg", "AC103", std::nullopt, false},
      {"odd.dwg", "AC1019", std::nullopt, false},
      {".dwg", "AC1032", std::nullopt, false},  // the only dot is the first character: no extension
      {"noext", "AC1032", std::nullopt, false},
  };
  for (const Case& c : cases) {
    write_file(tmp / c.name, c.bytes);
    const auto probe = dx::sniff_drawing_version(tmp / c.name);
    ASSERT_EQ(probe.has_value(), c.label.has_value()) << c.name;
    if (!probe) continue;
    EXPECT_EQ(probe->label, *c.label) << c.name;
    EXPECT_TRUE(probe->dwg);
    EXPECT_EQ(probe->supported, c.supported) << c.name;
  }
  EXPECT_FALSE(dx::sniff_drawing_version(tmp / "missing.dwg"));
  EXPECT_FALSE(dx::sniff_drawing_version(tmp.path() / ".."));
}

TEST(VersionProbe, DxfHeaderValueAfterGroupCodeOne) {
  TempDir tmp;
  const std::string head = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n";
  struct Case {
    const char* what;
    std::string text;
    std::optional<std::string> label;
  };
  const std::vector<Case> cases{
      {"plain", head + "  1\r\nAC1015\r\n", "AutoCAD 2000 DXF"},
      {"longer value", head + "  1\r\nAC1032XYZ\r\n", "AutoCAD 2018 DXF"},
      {"blank lines", head + "\n\n  1\n\nAC1009\n", "AutoCAD R12 DXF"},
      {"not AC", head + "  1\r\nXC1015\r\n", std::nullopt},
      {"one character after 1", head + "  1\r\nA\r\nAC1015\r\n", std::nullopt},
      {"unknown code", head + "  1\r\nAC9999\r\n", std::nullopt},
      {"eighth line", head + "xx\nyy\nzz\nww\nvv\n  1\nAC1015\n", "AutoCAD 2000 DXF"},
      {"beyond eight lines", head + "xx\nyy\nzz\nww\nvv\nuu\n  1\nAC1015\n", std::nullopt},
      {"no variable", "  0\nSECTION\n  2\nENTITIES\n", std::nullopt},
      // The sixth byte falls inside a two-byte character.
      {"split character", head + "  1\r\nAC101\xc3\xa9\r\n", std::nullopt},
  };
  for (const Case& c : cases) {
    write_file(tmp / "a.dxf", c.text);
    const auto probe = dx::sniff_drawing_version(tmp / "a.dxf");
    ASSERT_EQ(probe.has_value(), c.label.has_value()) << c.what;
    if (!probe) continue;
    EXPECT_EQ(probe->label, *c.label) << c.what;
    EXPECT_FALSE(probe->dwg);
    EXPECT_TRUE(probe->supported);
  }
}

TEST(VersionProbe, RealFiles) {
  TALVERN_REQUIRE_TESTDATA(dxf, "dxf/2000_TS1.dxf");
  TALVERN_REQUIRE_TESTDATA(dwg, "dwg/2000_TS1.dwg");
  const auto a = dx::sniff_drawing_version(dxf);
  ASSERT_TRUE(a);
  EXPECT_EQ(a->label, "AutoCAD 2000 DXF");
  const auto b = dx::sniff_drawing_version(dwg);
  ASSERT_TRUE(b);
  EXPECT_EQ(b->label, "AutoCAD 2000 DWG");
  EXPECT_TRUE(b->supported);
}

}  // namespace
