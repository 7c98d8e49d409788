// The SHX font cache as start-up fills it: SHX folders first, then the embedded fonts for the
// names still missing.
#include <orvo/cad/shx_embedded_fonts.hpp>
#include <orvo/cad/shx_font_cache.hpp>

#include <support/testdata.hpp>
#include <support/temp_dir.hpp>

#include <kit/fs.hpp>

#include <gtest/gtest.h>

#include <fstream>

namespace orvo::cad::shx {
namespace {

class ShxFontCache : public ::testing::Test {
 protected:
  void SetUp() override { reset_for_tests(); }
  void TearDown() override { reset_for_tests(); }
};

TEST_F(ShxFontCache, FolderFontsTakePrecedenceOverEmbeddedOnes) {
  TALVERN_REQUIRE_TESTDATA(dir, "shx");
  EXPECT_EQ(load_font_folder(dir), 3u);
  const SharedFont disk = lookup_font("ISO3098");
  ASSERT_NE(disk, nullptr);

  auto shape_bytes = kit::read_file(dir / "acadsharp-test_shape.shx");
  ASSERT_TRUE(shape_bytes.has_value());
  const std::uint8_t junk[3] = {1, 2, 3};
  const EmbeddedShx table[] = {
      {"iso3098", std::span<const std::uint8_t>(junk)},  // on disk already: not parsed, counted
      {"shapes", *shape_bytes},                          // registered
      {"damaged", std::span<const std::uint8_t>(junk)},  // parse fails: not counted
      {"absent", {}},                                    // no bytes in this build
  };
  EXPECT_EQ(register_embedded_font_table(table), 2u);
  EXPECT_EQ(lookup_font("iso3098"), disk);
  EXPECT_TRUE(is_font_cached("SHAPES"));
  EXPECT_FALSE(is_font_cached("damaged"));
  const SharedFont shapes = lookup_font("shapes");
  EXPECT_EQ(register_embedded_font_table(table), 2u);  // nothing parsed again
  EXPECT_EQ(lookup_font("shapes"), shapes);
}

TEST_F(ShxFontCache, DamagedAndForeignFilesAreSkipped) {
  talvern::test::TempDir tmp;
  std::ofstream(tmp.path() / "BROKEN.SHX") << "not a font";
  std::ofstream(tmp.path() / "readme.txt") << "hello";
  EXPECT_EQ(load_font_folder(tmp.path()), 0u);
  EXPECT_EQ(load_font_folder(tmp.path() / "missing"), 0u);
  EXPECT_FALSE(is_font_cached("broken"));
}

TEST_F(ShxFontCache, EmbeddedTableNamesTheCoreFonts) {
  const auto table = embedded_fonts();
  ASSERT_EQ(table.size(), 7u);
  EXPECT_EQ(table.front().name, "txt");
  EXPECT_EQ(table.back().name, "ltypeshp");
}

}  // namespace
}  // namespace orvo::cad::shx
