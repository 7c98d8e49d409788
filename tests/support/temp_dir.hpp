#pragma once
// A fresh temporary folder removed with everything in it when the object goes.

#include <filesystem>
#include <string_view>

namespace talvern::test {

// Makes a new folder "<temp>/<prefix>XXXXXX"; empty path on failure.
std::filesystem::path make_temp_dir(std::string_view prefix);

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

// Whole-file helpers for fixtures.
std::string read_file(const std::filesystem::path& p);
void write_file(const std::filesystem::path& p, std::string_view bytes);

}  // namespace talvern::test
