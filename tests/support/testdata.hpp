#pragma once
// Where the shared real-file test data lives, and how a test skips without it.

#include <filesystem>
#include <optional>
#include <string>

namespace talvern::test {

// The test-data folder: ORVO_TESTDATA_DIR when set, else <repo>/../shared/testdata.
// Returns nullopt when the folder is absent and ORVO_TESTDATA_DIR is unset (the test should
// skip). When the variable is set but the folder is missing, the calling test fails: CI
// promised the data, so its absence is a fault, not a reason to skip.
std::optional<std::filesystem::path> testdata_dir();

// A file below the test-data folder, or nullopt (with the same fail-or-skip rule as above,
// and also when that one file is missing).
std::optional<std::filesystem::path> testdata_path(const std::string& relative);

}  // namespace talvern::test

// Skips the current test with a clear reason when the test data is not available.
#define TALVERN_REQUIRE_TESTDATA(var, relative)                                             \
  auto var##_opt = ::talvern::test::testdata_path(relative);                                \
  if (!var##_opt) GTEST_SKIP() << "test data not available: " << (relative)                 \
                               << " (set ORVO_TESTDATA_DIR to the shared testdata folder)"; \
  const std::filesystem::path var = *var##_opt
