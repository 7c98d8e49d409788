// dxf_save: writes a drawing as ASCII DXF R2018 and binary DXF R2018 and prints the time and
// throughput of each, beside the time ezdxf (python3-ezdxf, the independent writer) takes to
// save the same drawing in the same run (its load is not counted).
//   dxf_save [FILE] [--out=DIR] [--version=R12|R2000|...|R2018] [--repeat=N] [--large]
// --large also writes the drawing with its model-space entities repeated to about 100 MB.
// Without FILE it takes the largest ASCII DXF of the test data (ORVO_TESTDATA_DIR, else
// ../shared/testdata). The written files stay in DIR (default: a folder under /tmp).

#include "support/bench_files.hpp"
#include "support/ezdxf_save.hpp"

#include <tarsk/reader/document_reader.hpp>
#include <tarsk/writer/writer.hpp>

#include <kit/num_text.hpp>
#include <kit/stopwatch.hpp>

#include <fmt/format.h>


#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using talvern::bench::ezdxf_save_seconds;
using talvern::bench::largest_ascii_dxf;
using talvern::bench::testdata_root;

std::optional<tarsk::DxfVersion> parse_version(std::string_view text) {
  using tarsk::DxfVersion;
  const std::pair<std::string_view, DxfVersion> names[] = {
      {"R10", DxfVersion::R10},     {"R12", DxfVersion::R12},     {"R13", DxfVersion::R13},
      {"R14", DxfVersion::R14},     {"R2000", DxfVersion::R2000}, {"R2004", DxfVersion::R2004},
      {"R2007", DxfVersion::R2007}, {"R2010", DxfVersion::R2010}, {"R2013", DxfVersion::R2013},
      {"R2018", DxfVersion::R2018}};
  for (const auto& [name, v] : names) {
    if (name == text) return v;
  }
  return std::nullopt;
}

constexpr std::size_t kLargeBytes = 100u * 1000u * 1000u;

// Writes the drawing as ASCII and as binary DXF (best of `repeat` runs) and prints the figures;
// returns the path of the ASCII file.
fs::path save_both(tarsk::DxfDocument& doc, const fs::path& out_dir, const std::string& stem,
                   tarsk::DxfVersion version, int repeat) {
  fs::path ascii_path;
  for (const tarsk::writer::DxfFormat format : {tarsk::writer::DxfFormat::Ascii, tarsk::writer::DxfFormat::Binary}) {
    const bool ascii = format == tarsk::writer::DxfFormat::Ascii;
    const fs::path target = out_dir / fmt::format("{}.{}.{}.dxf", stem, tarsk::acadver_of(version), ascii ? "ascii" : "bin");
    if (ascii) ascii_path = target;
    double best = 1e300;
    tarsk::writer::WriteReport report;
    for (int r = 0; r < repeat; ++r) {
      kit::Stopwatch watch;
      auto written = ascii ? tarsk::writer::write_fast_ascii_dxf(doc, target, version)
                           : tarsk::writer::write_binary_dxf(doc, target, version);
      const double seconds = watch.elapsed_seconds();
      if (!written) {
        fmt::print(stderr, "{}: {}\n", target.string(), written.error().to_string());
        return ascii_path;
      }
      report = *written;
      best = std::min(best, seconds);
    }
    const double mb = static_cast<double>(report.bytes) / 1e6;
    std::string dropped;
    for (const auto& [name, n] : report.dropped) dropped += fmt::format(" {}={}", name, n);
    fmt::print("  {} {}: {} MB in {} ms = {} MB/s{}{}\n", ascii ? "ASCII " : "binary", tarsk::acadver_of(version),
               kit::fixed(mb, 2), kit::fixed(best * 1e3, 1), kit::fixed(mb / best, 1),
               dropped.empty() ? "" : "  dropped:", dropped);
  }
  return ascii_path;
}

void print_ezdxf(const fs::path& input, const fs::path& out_dir) {
  std::error_code ec;
  if (auto ezdxf = ezdxf_save_seconds(input, out_dir)) {
    const auto size = fs::file_size(out_dir / "ezdxf_saved.dxf", ec);
    const double mb = static_cast<double>(size) / 1e6;
    fmt::print("  ezdxf saveas: {} MB in {} ms = {} MB/s\n", kit::fixed(mb, 2), kit::fixed(*ezdxf * 1e3, 1),
               kit::fixed(mb / *ezdxf, 1));
  } else {
    fmt::print("  ezdxf saveas: not available\n");
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<fs::path> input;
  fs::path out_dir = fs::temp_directory_path() / "dxf_save";
  tarsk::DxfVersion version = tarsk::DxfVersion::R2018;
  int repeat = 3;
  bool large = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--out=")) {
      out_dir = std::string(arg.substr(6));
    } else if (arg.starts_with("--version=")) {
      auto v = parse_version(arg.substr(10));
      if (!v) {
        fmt::print(stderr, "unknown version {}\n", arg.substr(10));
        return 2;
      }
      version = *v;
    } else if (arg == "--large") {
      large = true;
    } else if (arg.starts_with("--repeat=")) {
      repeat = std::max(1, kit::parse_int<int>(arg.substr(9)).value_or(3));
    } else {
      input = fs::path(std::string(arg));
    }
  }
  if (!input) input = largest_ascii_dxf();
  if (!input) {
    fmt::print(stderr, "no input file (and no test data at {})\n", testdata_root().string());
    return 2;
  }
  std::error_code ec;
  fs::create_directories(out_dir, ec);

  auto read = tarsk::read_dxf_file(*input);
  if (!read) {
    fmt::print(stderr, "{}: {}\n", input->string(), read.error().to_string());
    return 1;
  }
  const std::string stem = input->stem().string();
  fmt::print("{} ({} bytes, {} entities)\n", input->string(), fs::file_size(*input, ec),
             read->document.entities.size());
  const fs::path ascii_out = save_both(read->document, out_dir, stem, version, repeat);
  print_ezdxf(*input, out_dir);
  if (large) {
    // The same drawing with its model-space entities repeated up to about 100 MB of ASCII.
    const std::size_t one = fs::file_size(ascii_out, ec);
    const std::size_t originals = read->document.entities.size();
    auto add_copy = [&] {
      for (std::size_t i = 0; i < originals; ++i) {
        tarsk::DxfEntityBox copy = read->document.entities[i]->clone_box();
        copy->common_mut().handle = 0;
        read->document.entities.push_back(std::move(copy));
      }
    };
    // The bytes one more copy of the entities adds, measured once.
    add_copy();
    const std::size_t two =
        tarsk::writer::write_dxf_bytes(read->document, version, tarsk::writer::DxfFormat::Ascii).bytes.size();
    const std::size_t step = two > one ? two - one : one;
    const std::size_t copies = one >= kLargeBytes ? 1 : std::max<std::size_t>(2, (kLargeBytes - one) / step + 1);
    for (std::size_t c = 2; c < copies; ++c) add_copy();
    fmt::print("{} x{} ({} entities)\n", stem, copies, read->document.entities.size());
    const fs::path big = save_both(read->document, out_dir, stem + "-large", version, 1);
    print_ezdxf(big, out_dir);
  }
  return 0;
}
