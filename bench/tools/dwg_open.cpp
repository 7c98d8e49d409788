// dwg_open: opens DWG files as documents end to end (read, parse, import, render-cache build) and
// prints one line per file and mode: path, version, size, seconds, throughput, the entities of the
// document per type, and what did not arrive (records not decoded or of unknown type, entities
// without a document form, entities skipped or failed). Modes: sequential (one thread) and
// parallel (the pool for blocks and entities). Without arguments it opens the largest DWG of each
// version of the test data (ORVO_TESTDATA_DIR, else ../shared/testdata).

#include "support/bench_files.hpp"

#include <orvo/cad/dwg/import.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/num_text.hpp>
#include <kit/stopwatch.hpp>

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace dwg = orvo::cad::dwg;
namespace imp = orvo::cad::dxf::import;

// The six-character version tag at the start of a file, or empty.
std::string version_tag(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  char tag[6] = {};
  if (!in.read(tag, sizeof tag)) return {};
  return std::string(tag, sizeof tag);
}

std::vector<fs::path> largest_per_version() {
  std::map<std::string, std::pair<std::uintmax_t, fs::path>> best;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(talvern::bench::testdata_root() / "dwg", ec)) {
    if (!e.is_regular_file(ec) || e.path().extension() != ".dwg") continue;
    const auto size = e.file_size(ec);
    if (ec) continue;
    auto& slot = best[version_tag(e.path())];
    if (size > slot.first) slot = {size, e.path()};
  }
  std::vector<fs::path> out;
  for (const auto& [tag, entry] : best) out.push_back(entry.second);
  return out;
}

void report(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    fmt::print("{}  error: {}\n", path.string(), ec.message());
    return;
  }
  const double mb = static_cast<double>(size) / 1e6;
  for (const auto& [mode, threading] : {std::pair{"sequential", imp::ImportThreading::Sequential},
                                        std::pair{"parallel", imp::ImportThreading::Parallel}}) {
    // The best of three runs, so the first run's cold caches do not count. The import builds
    // the render cache once; a rebuild of it is timed apart as the "render" column.
    double best = 0, best_render = 0;
    kit::Result<dwg::ImportedDwgDrawing, imp::DxfImportError> result = tl::make_unexpected(imp::DxfImportError::IoError{"not run"});
    for (int i = 0; i < 3; ++i) {
      kit::Stopwatch watch;
      auto r = dwg::import_dwg_document(path.string(), threading);
      const double seconds = watch.elapsed_seconds();
      double render = 0;
      if (r) {
        kit::Stopwatch render_watch;
        r->drawing.document.update_render_cache(threading == imp::ImportThreading::Sequential
                                                    ? orvo::core::document::BuildMode::Sequential
                                                    : orvo::core::document::BuildMode::Parallel);
        render = render_watch.elapsed_seconds();
      }
      if (i == 0 || seconds < best) best = seconds;
      if (i == 0 || render < best_render) best_render = render;
      if (i == 0) result = std::move(r);
      if (!result) break;
    }
    std::string line = fmt::format("{}  {}  {} MB  {} read+import {} s ({} MB/s), render cache {} s", path.filename().string(),
                                   version_tag(path), kit::fixed(mb, 2), mode, kit::fixed(best, 3), kit::fixed(mb / best, 1),
                                   kit::fixed(best_render, 3));
    if (!result) {
      fmt::print("{}  error: {}\n", line, result.error().to_string());
      continue;
    }
    std::map<std::string, std::uint64_t> types;
    for (const auto& [id, e] : result->drawing.document.entities()) ++types[std::string(e->type_name())];
    std::string listed;
    for (const auto& [t, n] : types) listed += fmt::format("{}{} {}", listed.empty() ? "" : ", ", t, n);
    std::string missing;
    for (const auto& [label, n] : result->not_carried) missing += fmt::format(" {} {}", label, n);
    std::string unsupported;
    for (const auto& [kind, n] : result->drawing.entity_stats.detail.unsupported) unsupported += fmt::format(" {} {}", kind, n);
    fmt::print("{}  entities: {}  | placeholders: not decoded {}, unknown type {}, no document form:{}, no document kind:{}, failed {}\n",
               line, listed.empty() ? "-" : listed, result->decode_failures, result->unrecognised_records,
               missing.empty() ? " -" : missing, unsupported.empty() ? " -" : unsupported, result->failed);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) files.emplace_back(argv[i]);
  if (files.empty()) files = largest_per_version();
  if (files.empty()) {
    std::fprintf(stderr, "dwg_open: no DWG files given and none found in the test data\n");
    return 1;
  }
  for (const fs::path& f : files) report(f);
  return 0;
}
