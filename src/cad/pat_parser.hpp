#pragma once
// Hatch pattern files (.pat): the standard "acad.pat" (imperial) and "acadiso.pat" (metric) files
// found in the support folders of other CAD products on the machine, parsed once into the
// process-wide pattern library on first use. Values are kept exactly as the files give them
// (offsets in the line's own frame, nothing scaled); the lookup scales and turns them.

#include <tarsk/entities/hatch.hpp>

#include <kit/result.hpp>

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::cad {

using PatternMap = std::map<std::string, std::vector<tarsk::HatchPatternLine>>;  // upper-case names

struct PatternLibrary {
  PatternMap imperial;  // from files named "acad.pat"
  PatternMap metric;    // from files named "acadiso.pat"
};

struct PatternFileEntry {
  std::filesystem::path path;
  bool metric = false;
  bool operator==(const PatternFileEntry&) const = default;
};

// Where discovery looks; the defaults are the installation folders of the products that ship the
// files. APPDATA is read from the environment when `appdata` is empty.
struct PatternSearchRoots {
  std::vector<std::filesystem::path> vendor_folders{"C:\\Program Files\\Autodesk"};
  std::vector<std::filesystem::path> zwsoft_folders{"C:\\Program Files\\ZWSOFT", "C:\\Program Files (x86)\\ZWSOFT"};
  std::filesystem::path qcad_patterns{"C:\\Program Files\\QCAD\\patterns"};
  std::optional<std::filesystem::path> appdata;  // none: the APPDATA variable, if set
};

struct PatParseResult {
  std::size_t stored = 0;         // definitions stored (a name stored twice counts twice)
  std::size_t skipped_lines = 0;  // data lines that did not parse
};

// Parses .pat text (bytes, decoded as UTF-8 with U+FFFD for bad sequences) into `map`; a later
// definition of a name replaces an earlier one. Malformed lines are skipped and counted.
PatParseResult parse_pat_text(std::string_view bytes, PatternMap& map);

// Reads and parses one file; the error text is "Failed to read {path}: {reason}".
[[nodiscard]] kit::Result<std::size_t, std::string> parse_pat_file(const std::filesystem::path& path, PatternMap& map);

// Appends (folder/"acadiso.pat", metric) and then (folder/"acad.pat", imperial) when they exist.
void add_pattern_files_in(const std::filesystem::path& folder, std::vector<PatternFileEntry>& list);

// Finds folders named "Support" (ASCII case ignored) up to `depth` levels below `folder`.
void find_support_folders(const std::filesystem::path& folder, int depth, std::vector<PatternFileEntry>& list);

// The discovery list, sorted by path and without repeats.
[[nodiscard]] std::vector<PatternFileEntry> discover_pattern_files(const PatternSearchRoots& roots);

// Parses every discovered file in list order; logs one line per file read.
[[nodiscard]] PatternLibrary load_pattern_files_from(const PatternSearchRoots& roots);
[[nodiscard]] PatternLibrary load_pattern_files();

// The process-wide library: built by load_pattern_files on first access (other threads wait),
// then read-only for the life of the process.
[[nodiscard]] const PatternLibrary& pattern_library();

}  // namespace orvo::cad
