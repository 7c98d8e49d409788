// dxf_read: reads DXF files and prints one line per file and reader: path, size, throughput, the
// entities of the ENTITIES section per type and the number of warnings; beside it the time
// ezdxf (python3-ezdxf, the independent reader) takes for the same file and the ratio.
// `--reader=NAME` picks the reader: ascii (the lenient reader), fast (sequential), threaded,
// binary, or all (the default: ascii, fast and threaded, with the threads' speed-up; binary
// files always go to the binary reader).
// Without arguments it reads the largest ASCII DXF of the test data (ORVO_TESTDATA_DIR, else
// ../shared/testdata) and a file of about 100 MB made by repeating that file's ENTITIES section.
// An unreadable file prints its error and the program goes on.

#include "support/bench_files.hpp"

#include <tarsk/reader/ascii_source.hpp>
#include <tarsk/reader/binary_source.hpp>
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/reader/import.hpp>

#include <kit/fs.hpp>
#include <kit/num_text.hpp>
#include <kit/stopwatch.hpp>

#include <fmt/format.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <span>
#include <optional>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kLargeFileBytes = 100u * 1000u * 1000u;

using talvern::bench::largest_ascii_dxf;
using talvern::bench::testdata_root;

// The byte range of the ENTITIES section's body: after its name pair, up to its ENDSEC pair.
std::optional<std::pair<std::size_t, std::size_t>> entities_body(std::string_view text) {
  tarsk::AsciiPairDecoder decoder(text);
  std::optional<std::size_t> begin;
  bool after_section = false;
  for (;;) {
    const std::size_t offset = decoder.offset();
    auto pair = decoder.read_pair();
    if (!pair || !*pair) return std::nullopt;
    const tarsk::DxfPair& p = **pair;
    if (begin && p.is_endsec()) return std::make_pair(*begin, offset);
    if (!begin && after_section && p.code == 2 && p.value_str() == "ENTITIES") begin = decoder.offset();
    after_section = p.is_section();
  }
}

// A large drawing: the source with its ENTITIES section repeated up to about 100 MB.
std::optional<fs::path> make_large_file(const fs::path& source) {
  auto bytes = kit::read_file(source);
  if (!bytes) return std::nullopt;
  const std::string text(bytes->begin(), bytes->end());
  const auto body = entities_body(text);
  if (!body || body->second <= body->first) return std::nullopt;
  const std::string_view entities(text.data() + body->first, body->second - body->first);
  std::string out(text, 0, body->second);
  while (out.size() + (text.size() - body->second) < kLargeFileBytes) out += entities;
  out.append(text, body->second);
  const fs::path target = fs::temp_directory_path() / "talvern-dxf-read-100mb.dxf";
  if (!kit::write_atomically(target, out)) return std::nullopt;
  return target;
}

// Seconds ezdxf takes to read the file, or nullopt when it cannot be run or fails.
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

struct Timed {
  tarsk::DxfResult<tarsk::LenientReadResult> result;
  double seconds = 0;
};

Timed run_reader(std::string_view reader, std::span<const std::uint8_t> bytes) {
  const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  kit::Stopwatch watch;
  if (reader == "binary" || tarsk::is_binary_dxf(bytes)) {
    auto r = tarsk::read_binary_dxf(bytes);
    return {std::move(r), watch.elapsed_seconds()};
  }
  if (reader == "fast") {
    auto r = tarsk::parse_dxf_text(content);
    return {std::move(r), watch.elapsed_seconds()};
  }
  if (reader == "threaded") {
    auto r = tarsk::parse_dxf_text_threaded(content);
    return {std::move(r), watch.elapsed_seconds()};
  }
  auto r = tarsk::read_dxf_text(content);
  return {std::move(r), watch.elapsed_seconds()};
}

void report(const fs::path& path, const std::vector<std::string>& readers) {
  auto bytes = kit::read_file(path);
  if (!bytes) {
    fmt::print("{}  error: {}\n", path.string(), bytes.error().to_string());
    return;
  }
  const double mb = static_cast<double>(bytes->size()) / 1e6;
  const auto ezdxf = ezdxf_seconds(path);
  std::optional<double> fast_seconds;
  for (const std::string& reader : readers) {
    // The best of three runs, so the first run's cold caches do not count.
    Timed timed = run_reader(reader, *bytes);
    for (int i = 0; i < 2 && timed.result; ++i) {
      Timed again = run_reader(reader, *bytes);
      if (again.seconds < timed.seconds) timed = std::move(again);
    }
    const double seconds = timed.seconds;
    std::string line = fmt::format("{}  {} MB  {} {} ms ({} MB/s)", path.string(), kit::fixed(mb, 2), reader,
                                   kit::fixed(seconds * 1e3, 1), kit::fixed(mb / seconds, 1));
    if (reader == "fast") fast_seconds = seconds;
    if (reader == "threaded" && fast_seconds) line += fmt::format("  speed-up {}x", kit::fixed(*fast_seconds / seconds, 2));
    if (ezdxf) {
      line += fmt::format("  ezdxf {} ms  ratio {}x", kit::fixed(*ezdxf * 1e3, 1), kit::fixed(*ezdxf / seconds, 1));
    } else {
      line += "  ezdxf failed";
    }
    if (!timed.result) {
      fmt::print("{}  error: {}\n", line, timed.result.error().to_string());
      continue;
    }
    std::map<std::string, std::size_t> counts;
    for (const tarsk::DxfEntityBox& e : timed.result->document.entities) ++counts[std::string(e->type_name())];
    line += fmt::format("  warnings {}  entities", timed.result->warnings.size());
    for (const auto& [type, n] : counts) line += fmt::format(" {}={}", type, n);
    fmt::print("{}\n", line);
    std::fflush(stdout);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  std::vector<std::string> readers = {"ascii", "fast", "threaded"};
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--reader=")) {
      const std::string_view name = arg.substr(9);
      if (name != "all") readers = {std::string(name)};
      if (name != "all" && name != "ascii" && name != "fast" && name != "threaded" && name != "binary") {
        fmt::print(stderr, "dxf_read: unknown reader '{}' (ascii, fast, threaded, binary, all)\n", name);
        return 2;
      }
      continue;
    }
    files.emplace_back(arg);
  }
  std::optional<fs::path> generated;
  if (files.empty()) {
    const auto largest = largest_ascii_dxf();
    if (!largest) {
      fmt::print(stderr, "dxf_read: no DXF files under {}\n", (testdata_root() / "dxf").string());
      return 1;
    }
    files.push_back(*largest);
    generated = make_large_file(*largest);
    if (generated) {
      files.push_back(*generated);
    } else {
      fmt::print(stderr, "dxf_read: could not build the large file from {}\n", largest->string());
    }
  }
  for (const fs::path& f : files) report(f, readers);
  if (generated) {
    std::error_code ec;
    fs::remove(*generated, ec);
  }
  return 0;
}
