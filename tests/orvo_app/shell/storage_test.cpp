#include <orvo/platform/storage.hpp>

#include "support/temp_dir.hpp"

#include <kit/log.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

namespace orvo::platform {
namespace {

using talvern::test::read_file;
using talvern::test::TempDir;
using talvern::test::write_file;
using ::testing::HasSubstr;

TEST(KvStorage, RoundTripKeepsEveryValueExactly) {
  TempDir dir;
  const auto file = dir / "data" / "storage.toml";
  {
    KvStorage s = KvStorage::open(file);
    s.set("theme_choice", "\"Graphite\"");
    s.set("recent_files", "[\"a \\\"b\\\".dxf\", \"c\\\\d.dwg\"]");
    s.set("odd key = x", "line1\nline2\t\x01 end");
    ASSERT_TRUE(s.flush());
  }
  const KvStorage back = KvStorage::open(file);
  EXPECT_EQ(back.get("theme_choice"), "\"Graphite\"");
  EXPECT_EQ(back.get("recent_files"), "[\"a \\\"b\\\".dxf\", \"c\\\\d.dwg\"]");
  EXPECT_EQ(back.get("odd key = x"), "line1\nline2\t\x01 end");
  EXPECT_FALSE(back.get("missing"));
  EXPECT_FALSE(std::filesystem::exists(file.string() + ".orvotmp"));
}

TEST(KvStorage, UnchangedStoreIsNotRewritten) {
  TempDir dir;
  const auto file = dir / "storage.toml";
  KvStorage s = KvStorage::open(file);
  s.set("k", "true");
  ASSERT_TRUE(s.flush());
  std::filesystem::remove(file);
  s.set("k", "true");  // same value: nothing changed
  ASSERT_TRUE(s.flush());
  EXPECT_FALSE(std::filesystem::exists(file));
  s.remove("k");
  ASSERT_TRUE(s.flush());
  EXPECT_EQ(read_file(file), "");
}

TEST(KvStorage, DamagedFileGivesEmptyStoreAndWarning) {
  const char* damaged[] = {"key = = broken", "k = 1\n", "[table]\nx = \"y\"\n", "\"a\" = \"b\"\n\"a\" = \"c\"\n"};
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    TempDir dir;
    const auto file = dir / "storage.toml";
    write_file(file, text);
    kit::log::ScopedCapture capture("warn");
    const KvStorage s = KvStorage::open(file);
    EXPECT_TRUE(s.entries().empty());
    EXPECT_TRUE(std::filesystem::exists(file.string() + ".bad"));
    EXPECT_EQ(read_file(file.string() + ".bad"), text);
    ASSERT_EQ(capture.messages().size(), 1u);
    EXPECT_THAT(capture.messages()[0], HasSubstr("damaged"));
  }
}

TEST(KvStorage, FolderThatCannotBeMadeLeavesMemoryStore) {
  TempDir dir;
  write_file(dir / "blocker", "x");  // a file where the folder should be
  KvStorage s = KvStorage::open(dir / "blocker" / "sub" / "storage.toml");
  EXPECT_FALSE(s.file());
  s.set("k", "1");
  EXPECT_EQ(s.get("k"), "1");
  EXPECT_TRUE(s.flush());
}

TEST(KvStorage, FailedFlushKeepsOldFile) {
  TempDir dir;
  const auto sub = dir / "d";
  const auto file = sub / "storage.toml";
  KvStorage s = KvStorage::open(file);
  s.set("k", "1");
  ASSERT_TRUE(s.flush());
  // A read-only folder refuses the temporary file (root ignores the mode, so only check when it bites).
  std::filesystem::permissions(sub, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  s.set("k", "2");
  auto r = s.flush();
  std::filesystem::permissions(sub, std::filesystem::perms::owner_all);
  if (!r) {
    EXPECT_EQ(read_file(file), "\"k\" = \"1\"\n");
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".orvotmp"));
  }
}

TEST(KvStorage, DefaultPathFollowsAppdataThenXdg) {
  ::setenv("XDG_DATA_HOME", "/x/data", 1);
  ::unsetenv("APPDATA");
  EXPECT_EQ(KvStorage::default_path(), std::filesystem::path("/x/data/talvern/storage.toml"));
  ::setenv("APPDATA", "/win/roaming", 1);
  EXPECT_EQ(KvStorage::default_path(), std::filesystem::path("/win/roaming/Talvern/data/storage.toml"));
  ::unsetenv("APPDATA");
}

}  // namespace
}  // namespace orvo::platform
