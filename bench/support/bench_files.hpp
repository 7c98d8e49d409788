#pragma once
// Finding the shared test data from the figure programs in bench/tools.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string_view>

namespace talvern::bench {

// ORVO_TESTDATA_DIR when set, else the folder beside the repository (programs run from its root).
inline std::filesystem::path testdata_root() {
  if (const char* env = std::getenv("ORVO_TESTDATA_DIR"); env != nullptr && *env != '\0') return env;
  return "../shared/testdata";
}

// The largest regular file with `extension` (".dxf") directly in `folder`, or none.
inline std::optional<std::filesystem::path> largest_file(const std::filesystem::path& folder,
                                                         std::string_view extension) {
  std::optional<std::filesystem::path> best;
  std::uintmax_t best_size = 0;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    if (!e.is_regular_file(ec) || e.path().extension() != extension) continue;
    const auto size = e.file_size(ec);
    if (!ec && size > best_size) {
      best_size = size;
      best = e.path();
    }
  }
  return best;
}

inline std::optional<std::filesystem::path> largest_ascii_dxf() {
  return largest_file(testdata_root() / "dxf", ".dxf");
}

}  // namespace talvern::bench
