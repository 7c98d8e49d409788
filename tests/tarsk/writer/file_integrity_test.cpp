// Whole-file checks over every real drawing: handles are unique and below $HANDSEED, every
// pointer names a record of the file, and binary output says the same as ASCII output.
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/writer/writer.hpp>

#include "support/temp_dir.hpp"
#include "support/testdata.hpp"
#include "writer_support.hpp"

#include <kit/num_text.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace tarsk;
using namespace tarsk::writer;
using tarsk_writer_test::binary_to_ascii;
using tarsk_writer_test::pairs_of;

std::vector<std::filesystem::path> drawings(const std::filesystem::path& dir) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.is_regular_file() && entry.path().extension() == ".dxf") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

struct HandleFacts {
  std::size_t duplicates = 0;
  std::set<std::uint64_t> defined;
  std::vector<std::pair<std::string, std::uint64_t>> dangling;   // record name and pointer
  std::optional<std::uint64_t> seed;
  std::uint64_t largest = 0;
};

// Handles defined by records (5, or 105 for DIMSTYLE) and the owner and pointer codes that
// must name one of them. Extended data (1005) may point anywhere, as its application decides.
HandleFacts handle_facts(const std::string& text) {
  const auto pairs = pairs_of(text);
  HandleFacts facts;
  std::set<std::uint64_t>& defined = facts.defined;
  std::vector<std::pair<std::string, std::pair<int, std::uint64_t>>> pointers;
  std::string section;
  std::string record;
  bool handle_seen = false;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto& [code, value] = pairs[i];
    if (code == 0) {
      record = value;
      handle_seen = false;
    }
    if (code == 2 && i > 0 && pairs[i - 1] == std::pair<int, std::string>{0, "SECTION"}) section = value;
    if (i > 0 && pairs[i - 1] == std::pair<int, std::string>{9, "$HANDSEED"}) facts.seed = parse_handle_hex(value);
    if (section == "HEADER") continue;
    // Only a record's first 5 is its handle (later ones, as in SORTENTSTABLE, are data).
    if ((code == 5 && !handle_seen) || code == 105) {
      handle_seen = true;
      const auto h = parse_handle_hex(value);
      if (!h) continue;
      if (!defined.insert(*h).second) {
        ++facts.duplicates;
        if (std::getenv("SHOWDUP")) std::cerr << "dup " << record << " " << value << "\n";
      }
      facts.largest = std::max(facts.largest, *h);
    } else if (code == 330 || code == 340 || code == 360) {
      const auto h = parse_handle_hex(value);
      if (h && *h != 0) pointers.push_back({record, {code, *h}});
    }
  }
  for (const auto& [rec, pointer] : pointers) {
    if (!defined.contains(pointer.second)) {
      if (std::getenv("SHOWDUP")) std::cerr << "dangling " << rec << " " << pointer.first << " " << display_handle(pointer.second) << "\n";
      facts.dangling.push_back({rec + " " + std::to_string(pointer.first), pointer.second});
    }
  }
  return facts;
}

// Drawings that already point at records they lack keep those pointers; every pointer whose
// record the source has must find it in the written file.
TEST(WrittenFiles, HandlesUniqueBelowTheSeedAndEveryPointerResolves) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  for (const auto& path : drawings(dir)) {
    const std::string source_text = talvern::test::read_file(path);
    if (source_text.starts_with(kBinarySentinel.substr(0, 18))) continue;
    const HandleFacts source = handle_facts(source_text);
    for (DxfVersion version : {DxfVersion::R2000, DxfVersion::R2018}) {
      auto doc = read_dxf_file(path);
      if (!doc) break;
      SCOPED_TRACE(path.filename().string() + " as " + std::string(acadver_of(version)));
      const HandleFacts facts = handle_facts(write_dxf_bytes(doc->document, version, DxfFormat::Ascii).bytes);
      EXPECT_EQ(facts.duplicates, 0u);
      ASSERT_TRUE(facts.seed);
      EXPECT_GT(*facts.seed, facts.largest);
      std::vector<std::string> lost;
      for (const auto& [where, handle] : facts.dangling) {
        if (source.defined.contains(handle)) lost.push_back(where + " " + display_handle(handle));
      }
      EXPECT_TRUE(lost.empty()) << lost.size() << " pointers lost their record: " << lost.front() << " ... "
                                << lost.back();
    }
  }
}

// Pairs of table records this library does not model (extended data, visual styles, block
// units and previews) come back as they were.
TEST(WrittenFiles, TableRecordsKeepTheirUnmodelledPairs) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  std::size_t compared = 0;
  for (const auto& path : drawings(dir)) {
    auto source = read_dxf_file(path);
    if (!source || source->document.header.version < DxfVersion::R2000) continue;
    SCOPED_TRACE(path.filename().string());
    auto doc = read_dxf_file(path);
    ASSERT_TRUE(doc);
    auto back = read_dxf_text(write_dxf_bytes(doc->document, DxfVersion::R2018, DxfFormat::Ascii).bytes);
    ASSERT_TRUE(back);
    const DxfDocument& a = source->document;
    const DxfDocument& b = back->document;
    for (const auto& [name, layer] : a.layers) {
      ASSERT_TRUE(b.layers.contains(name)) << name;
      EXPECT_EQ(b.layers.at(name).extra_codes, layer.extra_codes) << name;
      EXPECT_EQ(b.layers.at(name).transparency, layer.transparency) << name;
      compared += layer.extra_codes.size();
    }
    for (const auto& [name, record] : a.block_records) {
      const DxfBlockRecord* other = b.find_block_record(name);
      if (other == nullptr || !a.has_block(name)) continue;
      EXPECT_EQ(other->extra_codes, record.extra_codes) << name;
      compared += record.extra_codes.size();
    }
    for (const auto& [name, style] : a.dim_styles) {
      ASSERT_TRUE(b.dim_styles.contains(name)) << name;
      EXPECT_EQ(b.dim_styles.at(name).extra_codes, style.extra_codes) << name;
      const DxfDimStyle& other = b.dim_styles.at(name);
      for (Handle DxfDimStyle::*arrow : {&DxfDimStyle::dimldrblk_handle, &DxfDimStyle::dimblk_handle,
                                         &DxfDimStyle::dimblk1_handle, &DxfDimStyle::dimblk2_handle}) {
        const bool resolves = std::any_of(a.block_records.begin(), a.block_records.end(), [&](const auto& kv) {
          return kv.second.handle == style.*arrow && a.has_block(kv.first);
        });
        if (resolves) {
          EXPECT_EQ(other.*arrow, style.*arrow) << name;
        }
      }
      EXPECT_EQ(other.dimjogang, style.dimjogang) << name;
      EXPECT_EQ(other.dimtfill, style.dimtfill) << name;
    }
  }
  EXPECT_GT(compared, 0u);
}

// The modeler data of 3D solids (kept apart from them from R2013 on) and the preview image
// come back with an R2013 or later file.
TEST(WrittenFiles, DataSectionsComeBack) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  std::size_t kept = 0;
  for (const auto& path : drawings(dir)) {
    auto source = read_dxf_file(path);
    if (!source || !source->document.acdsdata_raw || source->document.objects.items.empty()) continue;
    SCOPED_TRACE(path.filename().string());
    auto doc = read_dxf_file(path);
    ASSERT_TRUE(doc);
    auto back = read_dxf_text(write_dxf_bytes(doc->document, DxfVersion::R2018, DxfFormat::Ascii).bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->document.acdsdata_raw, source->document.acdsdata_raw);
    EXPECT_EQ(back->document.thumbnail_raw, source->document.thumbnail_raw);
    ++kept;
  }
  EXPECT_GT(kept, 0u);
}

// A handle at the top of the 32-bit range: new handles go on above it, never back to 0.
TEST(WrittenFiles, HandlesNeverWrap) {
  for (DxfVersion version : {DxfVersion::R12, DxfVersion::R2018}) {
    DxfDocument doc;
    Line high;
    high.common.handle = 0xFFFFFFFFu;
    doc.entities.push_back(make_entity(high));
    doc.entities.push_back(make_entity(Line{}));
    const HandleFacts facts = handle_facts(write_dxf_bytes(doc, version, DxfFormat::Ascii).bytes);
    EXPECT_EQ(facts.duplicates, 0u);
    EXPECT_TRUE(facts.defined.contains(0xFFFFFFFFu));
    EXPECT_GT(facts.largest, 0xFFFFFFFFu);   // the second line's
    ASSERT_TRUE(facts.seed);
    EXPECT_GT(*facts.seed, facts.largest);
  }
}

TEST(WrittenFiles, BinaryAndAsciiSayTheSame) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  for (const auto& path : drawings(dir)) {
    auto doc = read_dxf_file(path);
    if (!doc) continue;
    SCOPED_TRACE(path.filename().string());
    const std::string ascii = write_dxf_bytes(doc->document, DxfVersion::R2018, DxfFormat::Ascii).bytes;
    auto again = read_dxf_file(path);
    ASSERT_TRUE(again);
    const auto decoded = binary_to_ascii(write_dxf_bytes(again->document, DxfVersion::R2018, DxfFormat::Binary).bytes);
    ASSERT_TRUE(decoded);
    // Binary chunks hold at most 127 bytes, so a long 310 line comes back as several.
    auto joined = [](std::vector<std::pair<int, std::string>> pairs) {
      std::vector<std::pair<int, std::string>> out;
      for (auto& p : pairs) {
        if (p.first == 310 && !out.empty() && out.back().first == 310) {
          out.back().second += p.second;
        } else {
          out.push_back(std::move(p));
        }
      }
      return out;
    };
    auto a = joined(pairs_of(ascii));
    auto b = joined(pairs_of(*decoded));
    ASSERT_EQ(a.size(), b.size());
    std::size_t differing = 0;
    std::string first;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] == b[i]) continue;
      // Numbers written from text may differ in form only.
      const auto x = kit::parse_f64(trim_ws(a[i].second));
      const auto y = kit::parse_f64(trim_ws(b[i].second));
      if (a[i].first == b[i].first && x && y && *x == *y) continue;
      if (first.empty()) first = std::to_string(a[i].first) + " '" + a[i].second + "' vs '" + b[i].second + "'";
      ++differing;
    }
    EXPECT_EQ(differing, 0u) << first;
  }
}

}  // namespace
