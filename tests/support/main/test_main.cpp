// Test entry: each discovered test runs as its own process, and each process gets a private
// HOME with its own XDG folders, so settings, locks and caches never leak between tests or
// into the developer's home. The Windows folder variables are cleared unless a test sets them.

#include "support/temp_dir.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv) {
  // Listing tests (discovery) needs no private home.
  bool listing = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]).rfind("--gtest_list_tests", 0) == 0) listing = true;
  }
  std::filesystem::path home;
  if (!listing) {
    home = talvern::test::make_temp_dir("talvern-home-");
    if (!home.empty()) {
      const std::pair<const char*, const char*> dirs[] = {{"XDG_CONFIG_HOME", ".config"},
                                                          {"XDG_DATA_HOME", ".local/share"},
                                                          {"XDG_CACHE_HOME", ".cache"},
                                                          {"XDG_RUNTIME_DIR", "run"}};
      ::setenv("HOME", home.c_str(), 1);
      for (const auto& [var, sub] : dirs) {
        auto p = home / sub;
        std::error_code ec;
        std::filesystem::create_directories(p, ec);
        std::filesystem::permissions(p, std::filesystem::perms::owner_all, ec);
        ::setenv(var, p.c_str(), 1);
      }
      for (const char* var : {"APPDATA", "LOCALAPPDATA", "WINDIR"}) ::unsetenv(var);
    }
  }
  ::testing::InitGoogleTest(&argc, argv);
  int rc = RUN_ALL_TESTS();
  if (!home.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
  }
  return rc;
}
