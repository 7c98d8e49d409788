#include <kit/fs.hpp>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using talvern::test::read_file;
using talvern::test::TempDir;
using talvern::test::write_file;

std::vector<std::string> names_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string big_text(std::size_t n) {
  std::string s(n, '\0');
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>('a' + i % 26);
  return s;
}

TEST(IoError, DisplayText) {
  EXPECT_EQ((kit::IoError{kit::IoOp::Write, "/x/y.dxf", ENOSPC}.to_string()),
            "could not write /x/y.dxf: No space left on device");
  EXPECT_EQ((kit::IoError{kit::IoOp::Open, "/a b", ENOENT}.to_string()), "could not open /a b: No such file or directory");
  EXPECT_EQ((kit::IoError{kit::IoOp::Replace, "/t", 0}.to_string()), "could not replace /t");
}

TEST(WriteAtomically, CreatesAndReplacesLeavingNoTemporary) {
  TempDir dir;
  const auto target = dir / "a.dxf";
  ASSERT_TRUE(kit::write_atomically(target, std::string_view("first")));
  EXPECT_EQ(read_file(target), "first");

  // Many small pieces and one piece larger than the writer's buffer, in order.
  const std::string big = big_text(300'000);
  auto written = kit::write_atomically(target, [&](kit::FileWriter& w) -> kit::Result<void, kit::IoError> {
    for (std::size_t i = 0; i < 100'000; i += 1000) KIT_TRY(w.write(std::string_view(big).substr(i, 1000)));
    return w.write(std::string_view(big).substr(100'000));
  });
  ASSERT_TRUE(written) << written.error().to_string();
  EXPECT_EQ(read_file(target), big);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a.dxf"});
}

TEST(WriteAtomically, KeepsPermissionsAndRemovesStaleTemporary) {
  TempDir dir;
  const auto target = dir / "a.dwg";
  write_file(target, "old");
  ::chmod(target.c_str(), 0640);
  write_file(kit::temporary_path_for(target), "stale from a crash");
  EXPECT_EQ(kit::temporary_path_for(target), dir / "a.dwg.orvotmp");

  ASSERT_TRUE(kit::write_atomically(target, std::string_view("new")));
  EXPECT_EQ(read_file(target), "new");
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"a.dwg"});
}

TEST(WriteAtomically, ThroughSymlinkReplacesTheFileItNames) {
  TempDir dir;
  write_file(dir / "real.dxf", "old");
  fs::create_symlink("real.dxf", dir / "link.dxf");
  ASSERT_TRUE(kit::write_atomically(dir / "link.dxf", std::string_view("new")));
  EXPECT_TRUE(fs::is_symlink(dir / "link.dxf"));
  EXPECT_EQ(read_file(dir / "real.dxf"), "new");
  EXPECT_EQ(names_in(dir.path()), (std::vector<std::string>{"link.dxf", "real.dxf"}));
}

struct FailureCase {
  const char* name;
  fs::path (*make_target)(const fs::path& dir);  // leaves "old" in a file target
  kit::IoOp op;
  int errno_value;
};

TEST(WriteAtomically, FailureLeavesTargetUntouchedAndNoTemporary) {
  const FailureCase cases[] = {
      {"callback error", [](const fs::path& d) { write_file(d / "t.dxf", "old"); return d / "t.dxf"; },
       kit::IoOp::Write, ENOSPC},
      {"target is a folder", [](const fs::path& d) { fs::create_directories(d / "t.dxf/inside"); return d / "t.dxf"; },
       kit::IoOp::Replace, EISDIR},
      {"folder missing", [](const fs::path& d) { return d / "missing" / "t.dxf"; }, kit::IoOp::Create, ENOENT},
      {"folder is a file", [](const fs::path& d) { write_file(d / "f", "old"); return d / "f" / "t.dxf"; },
       kit::IoOp::Create, ENOTDIR},
  };
  const std::string big = big_text(200'000);
  for (const auto& c : cases) {
    TempDir dir;
    const auto target = c.make_target(dir.path());
    const auto before = names_in(dir.path());
    const bool fail_in_callback = c.op == kit::IoOp::Write;
    auto result = kit::write_atomically(target, [&](kit::FileWriter& w) -> kit::Result<void, kit::IoError> {
      KIT_TRY(w.write(big));  // reaches the temporary file before the failure
      if (fail_in_callback) return kit::Err(kit::IoError{kit::IoOp::Write, target, ENOSPC});
      return {};
    });
    ASSERT_FALSE(result) << c.name;
    EXPECT_EQ(result.error(), (kit::IoError{c.op, target, c.errno_value})) << c.name << ": " << result.error().to_string();
    EXPECT_EQ(names_in(dir.path()), before) << c.name;
    if (fs::is_regular_file(target)) {
      EXPECT_EQ(read_file(target), "old") << c.name;
    }
  }
}

TEST(WriteAtomically, FailedWriteToTheDiskLeavesTargetUntouched) {
  TempDir dir;
  const auto target = dir / "t.dxf";
  write_file(target, "old");
  // A file size limit makes write() fail with EFBIG, as a full disk fails with ENOSPC.
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limited = saved;
  limited.rlim_cur = 4096;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
  auto result = kit::write_atomically(target, big_text(100'000));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, old_handler);

  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), (kit::IoError{kit::IoOp::Write, target, EFBIG}));
  EXPECT_EQ(read_file(target), "old");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"t.dxf"});
}

TEST(WriteAtomically, ReadOnlyFolderFailsCleanly) {
  if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
  TempDir dir;
  const auto target = dir / "t.dxf";
  write_file(target, "old");
  ::chmod(dir.path().c_str(), 0555);
  auto result = kit::write_atomically(target, std::string_view("new"));
  ::chmod(dir.path().c_str(), 0755);
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error(), (kit::IoError{kit::IoOp::Create, target, EACCES}));
  EXPECT_EQ(read_file(target), "old");
  EXPECT_EQ(names_in(dir.path()), std::vector<std::string>{"t.dxf"});
}

TEST(ReadFile, WholeContentOrError) {
  TempDir dir;
  const std::string big = big_text(150'001);
  write_file(dir / "big", big);
  write_file(dir / "empty", "");
  auto got = kit::read_file(dir / "big");
  ASSERT_TRUE(got);
  EXPECT_EQ(std::string(got->begin(), got->end()), big);
  EXPECT_TRUE(kit::read_file(dir / "empty").value().empty());

  EXPECT_EQ(kit::read_file(dir / "none").error(), (kit::IoError{kit::IoOp::Open, dir / "none", ENOENT}));
  EXPECT_EQ(kit::read_file(dir.path()).error(), (kit::IoError{kit::IoOp::Read, dir.path(), EISDIR}));
}

}  // namespace
