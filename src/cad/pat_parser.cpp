#include <orvo/cad/pat_parser.hpp>

#include <kit/env.hpp>
#include <kit/fs.hpp>
#include <kit/log.hpp>
#include <kit/num_text.hpp>
#include <kit/once_cell.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <system_error>

namespace orvo::cad {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::pat_parser";

struct CurrentPattern {
  std::string name;
  std::vector<tarsk::HatchPatternLine> lines;
};

void store(std::optional<CurrentPattern>& current, PatternMap& map, std::size_t& stored) {
  if (!current || current->lines.empty()) return;
  map[current->name] = std::move(current->lines);
  current->lines.clear();
  ++stored;
}

// A data line: angle, x-origin, y-origin, delta-x, delta-y, then dash lengths. The first five
// must all parse; further fields that do not parse (a trailing comma, a word) are dropped.
std::optional<tarsk::HatchPatternLine> parse_data_line(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = line.find(',', start);
    fields.push_back(kit::utf8::trim(line.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start)));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (fields.size() < 5) return std::nullopt;
  double head[5];
  for (std::size_t i = 0; i < 5; ++i) {
    const auto v = kit::parse_f64(fields[i]);
    if (!v) return std::nullopt;
    head[i] = *v;
  }
  tarsk::HatchPatternLine out{head[0], head[1], head[2], head[3], head[4], {}};
  for (std::size_t i = 5; i < fields.size(); ++i) {
    if (const auto v = kit::parse_f64(fields[i])) out.dash_pattern.push_back(*v);
  }
  return out;
}

// A path exists when its attributes can be read, file or folder alike.
bool path_exists(const std::filesystem::path& p) {
  std::error_code ec;
  const auto st = std::filesystem::status(p, ec);
  return !ec && std::filesystem::exists(st);
}

// Directory entries as the listing yields them; a folder that cannot be listed gives none.
std::vector<std::filesystem::path> list_folder(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> out;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) return out;
  for (const std::filesystem::directory_iterator end; it != end;) {
    out.push_back(it->path());
    it.increment(ec);
    // The iterator cannot step past an entry it failed on, so an error ends the listing either way.
    if (ec) break;
  }
  return out;
}

}  // namespace

PatParseResult parse_pat_text(std::string_view bytes, PatternMap& map) {
  const std::string text = kit::utf8::sanitize(bytes);
  PatParseResult result;
  std::optional<CurrentPattern> current;
  std::size_t line_no = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t lf = text.find('\n', pos);
    std::string_view raw = std::string_view(text).substr(pos, lf == std::string::npos ? std::string::npos : lf - pos);
    pos = lf == std::string::npos ? text.size() : lf + 1;
    ++line_no;
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const std::string_view line = kit::utf8::trim(raw);
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '*') {
      store(current, map, result.stored);
      const std::string_view rest = line.substr(1);
      const std::string name = kit::utf8::to_upper(kit::utf8::trim(rest.substr(0, rest.find(','))));
      if (!name.empty()) current = CurrentPattern{name, {}};
      continue;
    }
    if (!current) continue;
    if (auto parsed = parse_data_line(line)) {
      current->lines.push_back(std::move(*parsed));
    } else {
      ++result.skipped_lines;
      KIT_LOG_DEBUG(kLogTarget, "line {} of pattern {} skipped: not a pattern line", line_no, current->name);
    }
  }
  store(current, map, result.stored);
  return result;
}

kit::Result<std::size_t, std::string> parse_pat_file(const std::filesystem::path& path, PatternMap& map) {
  auto bytes = kit::read_file(path);
  if (!bytes) {
    return tl::make_unexpected(fmt::format("Failed to read {}: {}", path.string(), bytes.error().reason()));
  }
  const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  return parse_pat_text(view, map).stored;
}

void add_pattern_files_in(const std::filesystem::path& folder, std::vector<PatternFileEntry>& list) {
  if (!path_exists(folder)) return;
  if (path_exists(folder / "acadiso.pat")) list.push_back({folder / "acadiso.pat", true});
  if (path_exists(folder / "acad.pat")) list.push_back({folder / "acad.pat", false});
}

void find_support_folders(const std::filesystem::path& folder, int depth, std::vector<PatternFileEntry>& list) {
  if (depth <= 0) return;
  for (const auto& entry : list_folder(folder)) {
    std::error_code ec;
    const auto st = std::filesystem::status(entry, ec);  // follows links
    if (ec || !std::filesystem::is_directory(st)) continue;
    if (kit::iequals_ascii(entry.filename().string(), "Support")) {
      add_pattern_files_in(entry, list);
    } else {
      find_support_folders(entry, depth - 1, list);
    }
  }
}

std::vector<PatternFileEntry> discover_pattern_files(const PatternSearchRoots& roots) {
  std::vector<PatternFileEntry> list;
  for (const auto& vendor : roots.vendor_folders) {
    for (const auto& e : list_folder(vendor)) {
      add_pattern_files_in(e / "UserDataCache" / "en-us" / "Support", list);
      add_pattern_files_in(e / "Support", list);
    }
  }
  std::optional<std::filesystem::path> appdata = roots.appdata;
  if (!appdata) {
    if (auto v = kit::env::get("APPDATA")) appdata = std::filesystem::path(*v);
  }
  if (appdata) {
    for (const auto& e : list_folder(*appdata / "Autodesk")) find_support_folders(e, 3, list);
  }
  for (const auto& zw : roots.zwsoft_folders) {
    for (const auto& e : list_folder(zw)) add_pattern_files_in(e / "Support", list);
  }
  if (path_exists(roots.qcad_patterns)) {
    for (const auto& e : list_folder(roots.qcad_patterns)) add_pattern_files_in(e, list);
  }
  // Paths compare component by component, which std::filesystem::path::compare does.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.path.compare(b.path) < 0; });
  list.erase(std::unique(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.path.compare(b.path) == 0; }),
             list.end());
  return list;
}

PatternLibrary load_pattern_files_from(const PatternSearchRoots& roots) {
  PatternLibrary lib;
  for (const PatternFileEntry& e : discover_pattern_files(roots)) {
    auto count = parse_pat_file(e.path, e.metric ? lib.metric : lib.imperial);
    if (!count) {
      KIT_LOG_DEBUG(kLogTarget, "Could not load {}: {}", e.path.string(), count.error());
      continue;
    }
    KIT_LOG_INFO(kLogTarget, "Loaded {} patterns from {}", *count, e.path.string());
  }
  return lib;
}

PatternLibrary load_pattern_files() { return load_pattern_files_from(PatternSearchRoots{}); }

namespace {
kit::OnceCell<PatternLibrary> g_pattern_library;  // the one process-wide library
}  // namespace

const PatternLibrary& pattern_library() {
  return g_pattern_library.get_or_init([] { return load_pattern_files(); });
}

}  // namespace orvo::cad
