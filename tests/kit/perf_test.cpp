#include <kit/perf.hpp>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

#include <cstdlib>
#include <filesystem>

namespace {

TEST(PerfLog, AppendsLinesOnlyWhenSwitchIsExactlyOne) {
  talvern::test::TempDir dir;
  const auto old_cwd = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const auto log = dir / "talvern_perf.log";

  ::unsetenv("ORVO_PERF_LOG");
  kit::perf::append_line("[PERF] unset");
  ::setenv("ORVO_PERF_LOG", "true", 1);
  kit::perf::append_line("[PERF] not one");
  EXPECT_FALSE(std::filesystem::exists(log));

  ::setenv("ORVO_PERF_LOG", "1", 1);
  kit::perf::append_line("[PERF] first");
  kit::perf::append_line("[PERF] second");
  EXPECT_EQ(talvern::test::read_file(log), "[PERF] first\n[PERF] second\n");

  ::unsetenv("ORVO_PERF_LOG");
  std::filesystem::current_path(old_cwd);
}

}  // namespace
