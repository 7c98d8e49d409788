// Every ASCII DXF of the shared test data reads without a crash, and the ENTITIES section gives
// the same count of entities per type as an independent reader (the expectation table was
// produced once with ezdxf and is committed as a fixture).
#include <tarsk/reader/document_reader.hpp>

#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

using Counts = std::map<std::string, std::size_t>;

struct Expectation {
  std::string file;
  bool readable = true;   // false: the independent reader refused the file
  Counts counts;
};

std::vector<Expectation> load_expectations() {
  std::ifstream in(std::string(TALVERN_SOURCE_DIR) + "/tests/tarsk/fixtures/ezdxf_entity_counts.tsv");
  std::vector<Expectation> out;
  std::string line;
  while (std::getline(in, line)) {
    const auto tab = line.find('\t');
    if (tab == std::string::npos) continue;
    Expectation e;
    e.file = line.substr(0, tab);
    std::istringstream fields(line.substr(tab + 1));
    std::string field;
    while (fields >> field) {
      if (field.starts_with("!")) {
        e.readable = false;
        continue;
      }
      const auto eq = field.rfind('=');
      e.counts[field.substr(0, eq)] = std::stoul(field.substr(eq + 1));
    }
    out.push_back(std::move(e));
  }
  return out;
}

// Older files store the extra columns of a multi-column MTEXT as MTEXT entities of their own,
// listed by handle in the main entity's "ACAD_MTEXT_COLUMNS_BEGIN" XDATA. We keep each entity
// as the file has it; ezdxf folds the listed ones into the main entity, so they are not counted.
std::size_t linked_column_mtexts(const tarsk::DxfEntity& e) {
  const auto* mtext = tarsk::entity_cast<tarsk::MText>(e);
  if (mtext == nullptr) return 0;
  const tarsk::XDataBlock* acad = mtext->common.xdata.find("ACAD");
  if (acad == nullptr) return 0;
  std::size_t linked = 0;
  bool inside = false;
  for (const tarsk::XDataValue& v : acad->values) {
    if (const auto* s = std::get_if<tarsk::xdata::String>(&v)) {
      if (s->text == "ACAD_MTEXT_COLUMNS_BEGIN") inside = true;
      if (s->text == "ACAD_MTEXT_COLUMNS_END") inside = false;
    } else if (inside && std::holds_alternative<tarsk::xdata::Handle>(v)) {
      ++linked;
    }
  }
  return linked;
}

Counts count_types(const tarsk::DxfDocument& doc) {
  Counts counts;
  std::size_t linked = 0;
  for (const tarsk::DxfEntityBox& e : doc.entities) {
    ++counts[std::string(e->type_name())];
    linked += linked_column_mtexts(*e);
  }
  if (linked > 0) counts["MTEXT"] -= linked;
  return counts;
}

std::string describe(const Counts& counts) {
  std::string out;
  for (const auto& [type, n] : counts) out += type + "=" + std::to_string(n) + " ";
  return out;
}

TEST(DxfCorpus, EveryFileReadsWithEntityCountsOfTheIndependentReader) {
  const auto dir = talvern::test::testdata_dir();
  if (!dir) GTEST_SKIP() << "test data not available";
  const auto expectations = load_expectations();
  ASSERT_GT(expectations.size(), 100u);
  std::size_t compared = 0;
  for (const Expectation& e : expectations) {
    SCOPED_TRACE(e.file);
    auto result = tarsk::read_dxf_file(*dir / "dxf" / e.file);
    ASSERT_TRUE(result.has_value()) << result.error().to_string();
    if (!e.readable) continue;
    EXPECT_EQ(describe(count_types(result->document)), describe(e.counts));
    ++compared;
  }
  EXPECT_GT(compared, 95u);
}

}  // namespace
