#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <cstdlib>

namespace talvern::test {

std::optional<std::filesystem::path> testdata_dir() {
  namespace fs = std::filesystem;
  if (const char* env = std::getenv("ORVO_TESTDATA_DIR"); env != nullptr && *env != '\0') {
    fs::path dir(env);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
      ADD_FAILURE() << "ORVO_TESTDATA_DIR is set to " << dir << " but that folder does not exist";
      return std::nullopt;
    }
    return dir;
  }
  fs::path dir = fs::path(TALVERN_SOURCE_DIR) / ".." / "shared" / "testdata";
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return std::nullopt;
  return fs::weakly_canonical(dir, ec);
}

std::optional<std::filesystem::path> testdata_path(const std::string& relative) {
  auto dir = testdata_dir();
  if (!dir) return std::nullopt;
  auto p = *dir / relative;
  std::error_code ec;
  if (!std::filesystem::exists(p, ec)) {
    if (std::getenv("ORVO_TESTDATA_DIR") != nullptr) {
      ADD_FAILURE() << "test data file missing: " << p;
    }
    return std::nullopt;
  }
  return p;
}

}  // namespace talvern::test
