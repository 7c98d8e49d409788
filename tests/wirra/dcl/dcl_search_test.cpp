#include <wirra/dcl/dcl_search.hpp>

#include "support/temp_dir.hpp"

#include <kit/fs.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wirra::dcl {
namespace {

using talvern::test::TempDir;

void write(const std::filesystem::path& path, std::string_view text) {
  ASSERT_TRUE(kit::write_atomically(path, text).has_value()) << path;
}

// The label of dialog "d" in the file found for `name`, or "" when none was found.
std::string found_label(std::string_view name, const DclSearchPaths& paths) {
  auto loaded = load_dcl_file(name, paths);
  EXPECT_TRUE(loaded.has_value()) << name;
  if (!loaded || !*loaded) return "";
  const auto it = (*loaded)->file.find("d");
  return it == (*loaded)->file.end() ? "?" : it->second.label;
}

std::string dialog_labelled(std::string_view label) { return "d : dialog { label = \"" + std::string(label) + "\"; }"; }

TEST(DclSearch, ExtensionRule) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {"dlg", false}, {"dlg.dcl", true}, {"dlg.DCL", true}, {"dlg.", true}, {".dcl", false},
      {"..", false},  {"a.b/dlg", false}, {"a/dlg.x", true}, {"", false}, {"a/.hidden", false},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(dcl_name_has_extension(name), expected) << name;
  EXPECT_EQ(dcl_candidate_names("dlg"), (std::vector<std::string>{"dlg.dcl", "dlg"}));
  EXPECT_EQ(dcl_candidate_names("dlg.dcl"), (std::vector<std::string>{"dlg.dcl"}));
}

TEST(DclSearch, DclPathPieces) {
  const DclSearchPaths paths = DclSearchPaths::from_parts("/cur", std::filesystem::path("/exe"), ";;C:\\dcl;");
  EXPECT_EQ(paths.folders, (std::vector<std::filesystem::path>{"/cur", "/exe", "C:\\dcl"}));
  EXPECT_EQ(DclSearchPaths::from_parts("/cur", std::nullopt, std::nullopt).folders.size(), 1U);
}

TEST(DclSearch, SearchOrder) {
  TempDir current, exe, extra;
  const DclSearchPaths paths = DclSearchPaths::from_parts(current.path(), exe.path(), extra.path().string());

  EXPECT_EQ(found_label("dlg", paths), "");   // nowhere yet
  write(extra / "dlg.dcl", dialog_labelled("extra"));
  EXPECT_EQ(found_label("dlg", paths), "extra");
  write(exe / "dlg.dcl", dialog_labelled("exe"));
  EXPECT_EQ(found_label("dlg", paths), "exe");
  write(current / "dlg", dialog_labelled("current, no extension"));
  EXPECT_EQ(found_label("dlg", paths), "current, no extension");
  write(current / "dlg.dcl", dialog_labelled("current"));
  EXPECT_EQ(found_label("dlg", paths), "current");

  // A name with an extension is not extended again; an absolute name stands for itself.
  write(current / "x.dcl.dcl", dialog_labelled("doubled"));
  EXPECT_EQ(found_label("x.dcl", paths), "");
  EXPECT_EQ(found_label((extra / "dlg.dcl").string(), paths), "extra");
}

TEST(DclSearch, ParseErrorIsFinal) {
  TempDir current, extra;
  const DclSearchPaths paths = DclSearchPaths::from_parts(current.path(), std::nullopt, extra.path().string());
  write(current / "bad.dcl", "d : dialog\n  ;");
  write(extra / "bad.dcl", dialog_labelled("good"));
  const auto loaded = load_dcl_file("bad", paths);
  ASSERT_FALSE(loaded.has_value());
  EXPECT_EQ(loaded.error().path, current / "bad.dcl");
  EXPECT_EQ(loaded.error().error.to_string(), "DCL parse error: expected LBrace, got Semicolon");
  EXPECT_EQ(loaded.error().error.pos.line, 2U);
}

TEST(DclSearch, FoldersAndBadBytesAreHandled) {
  TempDir current;
  const DclSearchPaths paths = DclSearchPaths::from_parts(current.path(), std::nullopt, std::nullopt);
  std::filesystem::create_directory(current / "dir.dcl");   // a folder is not a readable file
  EXPECT_EQ(found_label("dir", paths), "");
  write(current / "latin.dcl", "d : dialog { label = \"caf\xE9\"; }");
  EXPECT_EQ(found_label("latin", paths), "caf\xEF\xBF\xBD");
}

}  // namespace
}  // namespace wirra::dcl
