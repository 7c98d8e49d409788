#include <orvo/cad/font_index.hpp>
#include <orvo/cad/font_index_scan.hpp>

#include <support/temp_dir.hpp>

#include <kit/log.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace orvo::cad::font_index {
namespace {

namespace fs = std::filesystem;

constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A folder tree laid out by the test: real faces under odd names and depths, a damaged file, an
// empty collection, names that are not font files. Each is indexed (or not) as the scan rules say.
TEST(FontIndexScan, IndexesTheFoldersTheTestLaysOut) {
  if (!fs::exists(kRegular) || !fs::exists(kBold)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  reset_for_tests();
  talvern::test::TempDir root;
  const fs::path a = root / "a", b = root / "b";
  fs::create_directories(a / "one" / "two" / "three" / "four");
  fs::create_directories(b);
  fs::copy_file(kBold, a / "ARIAL.TTF");
  fs::copy_file(kRegular, a / "one" / "two" / "three" / "deep.ttf");               // third level: indexed
  fs::copy_file(kRegular, a / "one" / "two" / "three" / "four" / "deeper.ttf");    // fourth: not
  fs::copy_file(kRegular, b / "plain.otf");
  fs::copy_file(kRegular, b / ".ttf");
  fs::copy_file(kRegular, b / "backup.ttf.bak");
  talvern::test::write_file(b / "broken.ttf", std::string(4096, '\xAB'));
  talvern::test::write_file(b / "empty.ttc", std::string("ttcf\0\1\0\0\0\0\0\0", 12));
  // A second root naming the first through a link: the last root is walked first, the tree once.
  const fs::path c = root / "c";
  fs::create_directory_symlink(a, c);

  kit::log::ScopedCapture log("orvo::cad::font_index=info");
  EXPECT_FALSE(font_index_ready());
  const fs::path dirs[] = {a, b, c};
  scan_font_dirs(dirs);
  EXPECT_TRUE(font_index_ready());

  with_state([&](FontIndexState& s) {
    // by_file: lower-cased stems, the damaged file and the empty collection included.
    for (const char* stem : {"arial", "deep", "plain", "broken", "empty"}) EXPECT_TRUE(s.name_index.contains(stem)) << stem;
    for (const char* stem : {"deeper", "", ".ttf", "backup.ttf", "backup"}) {
      EXPECT_FALSE(s.name_index.contains(stem)) << stem;
    }
    EXPECT_EQ(s.name_index.at("arial"), (c / "ARIAL.TTF").string());
    // by_family: the bold face under its family name, bold; the regular face not bold.
    const auto bold = s.query_index.find(FontQuery{"dejavu sans", true, false});
    ASSERT_NE(bold, s.query_index.end());
    EXPECT_EQ(bold->second, (c / "ARIAL.TTF").string());
    EXPECT_TRUE(s.query_index.contains(FontQuery{"dejavu sans", false, false}));
  });
  const auto messages = log.messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("[font-index] OS taraması bitti: 5 dosya, 2 (aile,varyant) girdisi, ", 0), 0u) << messages[0];
  reset_for_tests();
}

}  // namespace
}  // namespace orvo::cad::font_index
