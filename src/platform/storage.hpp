#pragma once
// The shell's key-value storage: one small file of named settings, each value kept as the text
// of its structured form ("Graphite", true, ["a.dxf"], { x = 1.0 }). The file is a TOML table
// of key -> string, read once at start and written whole (temporary file, sync, rename), so a
// crash or a second instance never leaves a torn file behind.

#include <kit/result.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::platform {

class KvStorage {
 public:
  // An in-memory store that never writes (no folder could be made, or tests).
  KvStorage() = default;

  // Opens the store kept in `file`. Never fails: a missing file starts empty; a file that does
  // not parse is renamed to "<file>.bad" with a warning and the store starts empty; a folder
  // that cannot be created leaves an in-memory store.
  static KvStorage open(std::filesystem::path file);

  // "<data>/storage.toml": data = $APPDATA/Talvern/data when APPDATA is set, else
  // ${XDG_DATA_HOME:-$HOME/.local/share}/talvern.
  static std::filesystem::path default_path();

  std::optional<std::string> get(std::string_view key) const;
  void set(std::string key, std::string value_text);
  void remove(std::string_view key);

  // Writes the whole store when something changed since the last flush. An in-memory store
  // succeeds without writing. On failure the old file stays and the temporary file is gone.
  [[nodiscard]] kit::Result<void, std::string> flush();

  const std::optional<std::filesystem::path>& file() const { return file_; }
  const std::map<std::string, std::string, std::less<>>& entries() const { return values_; }

 private:
  std::optional<std::filesystem::path> file_;
  std::map<std::string, std::string, std::less<>> values_;
  bool dirty_ = false;
};

// The storage file's text for `values`: one `"key" = "value"` line per entry, keys sorted.
std::string storage_file_text(const std::map<std::string, std::string, std::less<>>& values);

}  // namespace orvo::platform
