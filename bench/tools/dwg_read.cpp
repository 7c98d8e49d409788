// dwg_read: reads DWG files and prints one line per file: path, version, throughput, the objects
// found per type, and placeholders. Without arguments it reads the largest drawing of each
// container family (R13-R2000 locators, the R2004 page container, R2007) of the test data
// (ORVO_TESTDATA_DIR, else ../shared/testdata). An unreadable file prints its error and the
// program goes on. Each line ends with the DWG-to-DXF conversion: the conversion and the DXF
// writer (R2018 ASCII, in memory) timed together, as MB/s of the DWG file.

#include <brenk/dxf_import/dwg_to_dxf.hpp>
#include <brenk/entities/entity.hpp>
#include <brenk/reader/file_header.hpp>
#include <brenk/sections/document.hpp>

#include <kit/fs.hpp>
#include <kit/num_text.hpp>
#include <kit/stopwatch.hpp>

#include <tarsk/writer/writer.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

enum class Family : std::uint8_t { Locators, PageContainer, R2007 };

std::optional<Family> family_of(const fs::path& path) {
  auto bytes = kit::read_file(path);
  if (!bytes) return std::nullopt;
  auto header = brenk::reader::read_file_header(*bytes);
  if (!header) return std::nullopt;
  if (header->version <= brenk::DwgVersion::R2000) return Family::Locators;
  if (header->version == brenk::DwgVersion::R2007) return Family::R2007;
  return Family::PageContainer;
}

std::vector<fs::path> default_files() {
  fs::path root = "../shared/testdata";
  if (const char* env = std::getenv("ORVO_TESTDATA_DIR")) root = env;
  std::map<Family, std::pair<std::uintmax_t, fs::path>> largest;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(root / "dwg", ec)) {
    if (e.path().extension() != ".dwg") continue;
    const auto family = family_of(e.path());
    if (!family) continue;
    const auto size = e.file_size(ec);
    auto& slot = largest[*family];
    if (size > slot.first) slot = {size, e.path()};
  }
  std::vector<fs::path> files;
  for (const auto& [family, entry] : largest) files.push_back(entry.second);
  return files;
}

// The name of a record type code: its class's DXF name, or the fixed type's name.
struct ObjectIndexLookup {
  const brenk::DwgDocument& doc;
  [[nodiscard]] std::string name_of(std::uint16_t code) const {
    if (code >= 500) {
      if (const auto* cls = doc.classes.find(code)) return cls->dxf_name;
    }
    if (const auto* row = brenk::reader::type_row_for_code(code)) return std::string(row->name);
    return fmt::format("type{}", code);
  }
};

void read_one(const fs::path& path) {
  auto bytes = kit::read_file(path);
  if (!bytes) {
    fmt::print("{}: {}\n", path.string(), bytes.error().to_string());
    return;
  }
  auto header = brenk::reader::read_file_header(*bytes);
  if (!header) {
    fmt::print("{}: {}\n", path.string(), header.error().to_string());
    return;
  }
  // Repeat the read until a quarter second has passed, for a steady figure.
  kit::Stopwatch watch;
  int runs = 0;
  std::optional<brenk::DwgResult<brenk::DwgDocument>> last;
  do {
    last = brenk::sections::read_dwg_document(*header, *bytes);
    ++runs;
  } while (watch.elapsed_seconds() < 0.25 && runs < 1000);
  const double seconds = watch.elapsed_seconds() / runs;
  const double mb_per_s = static_cast<double>(bytes->size()) / 1e6 / seconds;
  if (!*last) {
    fmt::print("{} {} {} MB/s error: {}\n", path.string(), brenk::version_name(header->version),
               kit::fixed(mb_per_s, 1), last->error().to_string());
    return;
  }
  const brenk::DwgDocument& doc = **last;
  // Decoded entities per kind; placeholders (kinds kept as raw records) per record type.
  std::map<std::string, int> decoded;
  std::map<std::string, int> placeholders;
  int placeholder_total = 0;
  for (const auto& e : doc.entities) {
    if (const auto* u = std::get_if<brenk::entities::DwgUnknown>(&e)) {
      ++placeholder_total;
      ObjectIndexLookup lookup{doc};
      ++placeholders[lookup.name_of(u->type_code)];
    } else {
      ++decoded[std::string(brenk::entities::alternative_name(e))];
    }
  }
  std::string per_type;
  for (const auto& [name, count] : decoded) per_type += fmt::format(" {}={}", name, count);
  std::string kept;
  for (const auto& [name, count] : placeholders) kept += fmt::format(" {}={}", name, count);
  // The conversion to DXF, written by the DXF writer, repeated likewise.
  kit::Stopwatch convert_watch;
  int convert_runs = 0;
  std::size_t dxf_bytes = 0;
  std::uint64_t skipped = 0;
  do {
    auto converted = brenk::dxf_import::dwg_to_dxf(doc);
    const auto written = tarsk::writer::write_dxf_bytes(converted.document, tarsk::DxfVersion::R2018,
                                                        tarsk::writer::DxfFormat::Ascii);
    dxf_bytes = written.bytes.size();
    skipped = 0;
    for (const auto& [label, count] : converted.skipped) skipped += count;
    ++convert_runs;
  } while (convert_watch.elapsed_seconds() < 0.25 && convert_runs < 1000);
  const double convert_seconds = convert_watch.elapsed_seconds() / convert_runs;
  const double convert_mb_per_s = static_cast<double>(bytes->size()) / 1e6 / convert_seconds;
  fmt::print("{} {} {} MB/s ({} ms) objects={} decoded:{} placeholders={} ({} ) failures={} | to DXF {} MB/s "
             "({} ms, {} DXF bytes, {} not carried)\n",
             path.string(), brenk::version_name(header->version), kit::fixed(mb_per_s, 1),
             kit::fixed(seconds * 1e3, 2), doc.object_index.size(), per_type, placeholder_total, kept,
             doc.entity_decode_failures, kit::fixed(convert_mb_per_s, 1), kit::fixed(convert_seconds * 1e3, 2),
             dxf_bytes, skipped);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<fs::path> files;
  for (int i = 1; i < argc; ++i) files.emplace_back(argv[i]);
  if (files.empty()) files = default_files();
  if (files.empty()) {
    std::fputs("dwg_read: no DWG files given and none found in the test data\n", stderr);
    return 2;
  }
  for (const auto& f : files) read_one(f);
  return 0;
}
