// Every real drawing of the test data, text and binary: each entity is read into its own record
// type. What stays a kept record (ProxyEntity: the type name and its pairs) is listed here per
// file with the reason; a kind gaining a parser, or a file gaining a kept record, fails the test.
#include <tarsk/reader/document_reader.hpp>

#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace {

struct Kept {
  std::string_view file;   // under the test data folder
  std::string_view type;
  std::size_t count;
  std::string_view why;
};

constexpr std::string_view kProxy = "a true proxy: the object its class draws is unknown, its graphics are kept";

constexpr Kept kKept[] = {
    {"dxf/2013_gh109_1.dxf", "ACAD_PROXY_ENTITY", 25, kProxy},
    {"dxf/example_r14.dxf", "ACAD_PROXY_ENTITY", 1, kProxy},
    {"dxf/r14_Leader.dxf", "ACAD_PROXY_ENTITY", 1, kProxy},
};

using Table = std::map<std::pair<std::string, std::string>, std::size_t>;

void count_kept(const std::string& file, const std::vector<tarsk::DxfEntityBox>& list, Table& out) {
  for (const tarsk::DxfEntityBox& e : list) {
    if (const auto* p = tarsk::entity_cast<tarsk::ProxyEntity>(*e)) ++out[{file, p->original_type}];
  }
}

std::string describe(const Table& t) {
  std::string out;
  for (const auto& [key, n] : t) out += "  {\"" + key.first + "\", \"" + key.second + "\", " + std::to_string(n) + "},\n";
  return out;
}

TEST(KeptKinds, EveryRealFileReadsItsKindsIntoTheirOwnRecords) {
  const auto root = talvern::test::testdata_dir();
  if (!root) GTEST_SKIP() << "test data not available";
  Table actual;
  std::size_t files = 0;
  for (const char* folder : {"dxf", "dxf-binary"}) {
    for (const auto& entry : std::filesystem::directory_iterator(*root / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".dxf") continue;
      auto result = tarsk::read_dxf_file(entry.path());
      if (!result) continue;   // files no reader can open are the damaged-file tests' concern
      ++files;
      const std::string name = std::string(folder) + "/" + entry.path().filename().string();
      const tarsk::DxfDocument& doc = result->document;
      count_kept(name, doc.entities, actual);
      count_kept(name, doc.paper_space_entities, actual);
      for (const auto& [block_name, block] : doc.blocks) count_kept(name, block.entities, actual);
    }
  }
  EXPECT_GT(files, 100u);
  Table expected;
  for (const Kept& k : kKept) {
    EXPECT_FALSE(k.why.empty());
    expected[{std::string(k.file), std::string(k.type)}] = k.count;
  }
  EXPECT_EQ(actual, expected) << "kept records now:\n" << describe(actual);
}

// Objects without a record of their own are kept whole (type name and pairs) and written back
// as read: the known kinds listed here with the reason, and every name the reader does not know
// (application objects, associative networks, dynamic-block parameters, ...). True proxies are
// listed per file.
struct KeptObject {
  std::string_view type;
  std::string_view why;
};

constexpr std::string_view kNoFields = "no value of it is used here; kept whole and written back as read";

constexpr KeptObject kKeptObjects[] = {
    {"ACDBPLACEHOLDER", "carries nothing but its handle and owner"},
    {"BLOCK_RECORD", kNoFields},
    {"IMAGEDEF_REACTOR", "a back pointer only; written again from the image"},
    {"RASTERVARIABLES", kNoFields},
    {"SCALE", kNoFields},
    {"SORTENTSTABLE", kNoFields},
    {"SPATIAL_FILTER", kNoFields},
    {"SPATIAL_INDEX", kNoFields},
    {"DATATABLE", kNoFields},
    {"ACAD_EVALUATION_GRAPH", kNoFields},
    {"GEODATA", kNoFields},
    {"SUN", kNoFields},
    {"LIGHTLIST", kNoFields},
};

constexpr std::string_view kProxyObject = "a true proxy object: its class is unknown, its data is kept";

constexpr Kept kProxyObjects[] = {
    {"dxf-binary/bin_dxf_r13.dxf", "ACAD_PROXY_OBJECT", 49, kProxyObject},
    {"dxf-binary/bin_dxf_r14.dxf", "ACAD_PROXY_OBJECT", 49, kProxyObject},
    {"dxf/2010_gh209_1.dxf", "ACAD_PROXY_OBJECT", 3, kProxyObject},
    {"dxf/2013_gh109_1.dxf", "ACAD_PROXY_OBJECT", 1, kProxyObject},
    {"dxf/example_r13.dxf", "ACAD_PROXY_OBJECT", 69, kProxyObject},
    {"dxf/example_r14.dxf", "ACAD_PROXY_OBJECT", 68, kProxyObject},
    {"dxf/r14_Leader.dxf", "ACAD_PROXY_OBJECT", 62, kProxyObject},
    {"dxf/sample_r14.dxf", "ACAD_PROXY_OBJECT", 58, kProxyObject},
};

TEST(KeptKinds, EveryRealFileReadsItsObjectsIntoTheirOwnRecords) {
  const auto root = talvern::test::testdata_dir();
  if (!root) GTEST_SKIP() << "test data not available";
  std::map<std::string, std::string_view> listed;
  for (const KeptObject& k : kKeptObjects) listed[std::string(k.type)] = k.why;
  Table proxies;
  for (const char* folder : {"dxf", "dxf-binary"}) {
    for (const auto& entry : std::filesystem::directory_iterator(*root / folder)) {
      if (!entry.is_regular_file() || entry.path().extension() != ".dxf") continue;
      auto result = tarsk::read_dxf_file(entry.path());
      if (!result) continue;
      const std::string name = std::string(folder) + "/" + entry.path().filename().string();
      for (const tarsk::DxfObject& o : result->document.objects.items) {
        // A kind with a record of its own never lands in the kept-whole one.
        const bool own_record = tarsk::object_kind_from_name(o.object_type) != tarsk::ObjectKind::Other ||
                                o.object_type == "SECTIONOBJECT";
        EXPECT_EQ(o.as<tarsk::DxfObject::Generic>() != nullptr, !own_record || listed.contains(o.object_type))
            << name << " " << o.object_type;
        if (o.as<tarsk::DxfObject::Generic>() == nullptr) continue;
        if (o.object_type == "ACAD_PROXY_OBJECT") ++proxies[{name, o.object_type}];
      }
    }
  }
  Table expected;
  for (const Kept& k : kProxyObjects) {
    EXPECT_FALSE(k.why.empty());
    expected[{std::string(k.file), std::string(k.type)}] = k.count;
  }
  EXPECT_EQ(proxies, expected) << "proxy objects now:\n" << describe(proxies);
}

}  // namespace
