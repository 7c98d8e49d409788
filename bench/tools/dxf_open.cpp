// dxf_open: opens DXF files as documents end to end (read, parse, import, render-cache build) and
// prints one line per file and mode: path, size, seconds, throughput, the entities of the document
// per type and the number of entities the import skipped; beside it the time ezdxf (python3-ezdxf,
// the independent reader) takes to read the same file, and the ratio. Modes: sequential (one
// thread everywhere) and parallel (the threaded parse, the pool for blocks and entities).
// Without arguments it opens the largest ASCII DXF of the test data (ORVO_TESTDATA_DIR, else
// ../shared/testdata) and a file of about 100 MB made by repeating that file's ENTITIES section.
// The import's own "[PERF]" lines go to standard error; redirect it to keep the table clean.

#include "support/bench_files.hpp"

#include <orvo/cad/dxf/import/import.hpp>

#include <kit/fs.hpp>
#include <kit/num_text.hpp>
#include <kit/stopwatch.hpp>

#include <fmt/format.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
namespace imp = orvo::cad::dxf::import;

constexpr std::size_t kLargeFileBytes = 100u * 1000u * 1000u;

// The drawing with its ENTITIES section repeated up to about 100 MB.
std::optional<fs::path> make_large_file(const fs::path& source) {
  auto bytes = kit::read_file(source);
  if (!bytes) return std::nullopt;
  const std::string text(bytes->begin(), bytes->end());
  const std::size_t name = text.find("\nENTITIES");
  if (name == std::string::npos) return std::nullopt;
  const std::size_t body = text.find('\n', name + 1);
  const std::size_t endsec = text.find("\nENDSEC", body);
  if (body == std::string::npos || endsec == std::string::npos) return std::nullopt;
  // The body ends before the "0" line that opens ENDSEC.
  const std::size_t stop = text.rfind('\n', endsec - 1) + 1;
  if (stop <= body + 1) return std::nullopt;
  const std::string_view entities(text.data() + body + 1, stop - body - 1);
  std::string out(text, 0, stop);
  while (out.size() + (text.size() - stop) < kLargeFileBytes) out += entities;
  out.append(text, stop);
  const fs::path target = fs::temp_directory_path() / "talvern-dxf-open-100mb.dxf";
  if (!kit::write_atomically(target, out)) return std::nullopt;
  return target;
}

// Seconds ezdxf takes to read the file, or none when it cannot be run or fails.
std::optional<double> ezdxf_seconds(const fs::path& path) {
  const std::string python = "/usr/bin/python3";
  const std::string script = "import ezdxf,sys; ezdxf.readfile(sys.argv[1])";
  const std::string file = path.string();
  std::vector<char*> argv{const_cast<char*>(python.c_str()), const_cast<char*>("-c"),
                          const_cast<char*>(script.c_str()), const_cast<char*>(file.c_str()), nullptr};
  kit::Stopwatch watch;
  pid_t pid = 0;
  if (posix_spawn(&pid, python.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return watch.elapsed_seconds();
}

struct Run {
  kit::Result<imp::ImportedDrawing, imp::DxfImportError> result;
  double seconds = 0;
};

Run open_once(const fs::path& path, imp::ImportThreading threading) {
  imp::DxfImportOptions options;
  options.threading = threading;
  kit::Stopwatch watch;
  auto r = imp::import_dxf(path.string(), options);
  return {std::move(r), watch.elapsed_seconds()};
}

void report(const fs::path& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) {
    fmt::print("{}  error: {}\n", path.string(), ec.message());
    return;
  }
  const double mb = static_cast<double>(size) / 1e6;
  const auto ezdxf = ezdxf_seconds(path);
  std::optional<double> sequential_seconds;
  for (const auto& [mode, threading] : {std::pair{"sequential", imp::ImportThreading::Sequential},
                                        std::pair{"parallel", imp::ImportThreading::Auto}}) {
    // The best of three runs, so the first run's cold caches do not count.
    Run best = open_once(path, threading);
    for (int i = 0; i < 2 && best.result; ++i) {
      Run again = open_once(path, threading);
      if (again.seconds < best.seconds) best = std::move(again);
    }
    std::string line = fmt::format("{}  {} MB  {} {} s ({} MB/s)", path.string(), kit::fixed(mb, 2), mode,
                                   kit::fixed(best.seconds, 3), kit::fixed(mb / best.seconds, 1));
    if (threading == imp::ImportThreading::Sequential) sequential_seconds = best.seconds;
    if (threading != imp::ImportThreading::Sequential && sequential_seconds) {
      line += fmt::format("  speed-up {}x", kit::fixed(*sequential_seconds / best.seconds, 2));
    }
    if (ezdxf) {
      line += fmt::format("  ezdxf readfile {} s  ratio {}x", kit::fixed(*ezdxf, 3), kit::fixed(*ezdxf / best.seconds, 1));
    } else {
      line += "  ezdxf failed";
    }
    if (!best.result) {
      fmt::print("{}  error: {}\n", line, best.result.error().to_string());
      continue;
    }
    std::map<std::string, std::size_t> counts;
    for (const auto& [id, e] : best.result->document.entities()) ++counts[std::string(e->type_name())];
    const imp::EntityImportStats& stats = best.result->entity_stats;
    line += fmt::format("  skipped {}  failed {}  entities", stats.skipped, stats.failed);
    for (const auto& [type, n] : counts) line += fmt::format(" {}={}", type, n);
    fmt::print("{}\n", line);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) files.emplace_back(argv[i]);
  std::optional<fs::path> generated;
  if (files.empty()) {
    const auto largest = talvern::bench::largest_ascii_dxf();
    if (!largest) {
      fmt::print(stderr, "dxf_open: no DXF files under {}\n", (talvern::bench::testdata_root() / "dxf").string());
      return 1;
    }
    files.push_back(*largest);
    generated = make_large_file(*largest);
    if (generated) {
      files.push_back(*generated);
    } else {
      fmt::print(stderr, "dxf_open: could not build the large file from {}\n", largest->string());
    }
  }
  for (const fs::path& f : files) report(f);
  if (generated) {
    std::error_code ec;
    fs::remove(*generated, ec);
  }
  return 0;
}
