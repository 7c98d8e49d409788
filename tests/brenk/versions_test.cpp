// The same drawing saved in several versions decodes to the same entities: same handles, layers
// and geometry, whatever container, string stream or field encoding each version uses.

#include <brenk/entities/entity.hpp>
#include <brenk/reader/file_header.hpp>
#include <brenk/sections/document.hpp>

#include <kit/fs.hpp>
#include <kit/text/ascii.hpp>

#include <support/testdata.hpp>

#include "testdata_dwg.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using namespace brenk::entities;

std::optional<brenk::DwgDocument> load(const std::string& rel) { return talvern::test::read_testdata_dwg(rel); }

std::map<std::uint64_t, const DwgEntity*> by_handle(const brenk::DwgDocument& doc) {
  std::map<std::uint64_t, const DwgEntity*> out;
  for (const auto& e : doc.entities) out[common(e).handle] = &e;
  return out;
}

// Table names by handle; R14 stores them upper-cased, so names compare in upper case.
std::string name_of(const brenk::DwgDocument& doc, std::uint64_t handle) {
  const auto it = doc.names_by_handle.find(handle);
  return it == doc.names_by_handle.end() ? "?" : kit::ascii_upper(it->second);
}

TEST(DwgVersions, SampleDrawingDecodesAlikeInEveryVersion) {
  auto base = load("dwg/sample_AC1014.dwg");
  if (!base) GTEST_SKIP() << "test data not available";
  const auto base_map = by_handle(*base);
  for (const char* rel : {"dwg/sample_AC1021.dwg", "dwg/sample_AC1024.dwg", "dwg/sample_AC1027.dwg",
                          "dwg/sample_AC1032.dwg"}) {
    SCOPED_TRACE(rel);
    auto other = load(rel);
    ASSERT_TRUE(other);
    int compared = 0;
    for (const auto& [handle, entity] : by_handle(*other)) {
      const auto it = base_map.find(handle);
      if (it == base_map.end() || it->second->index() != entity->index()) continue;
      // A table whose decode failed is kept as a bare placeholder (see the test data table).
      if (const auto* t = std::get_if<kit::Box<brenk::entities::DwgTable>>(entity); t && !(*t)->content && (*t)->cells.empty()) {
        continue;
      }
      // Layer references point at layers of their own drawing in every version (layer names
      // themselves differ: R14 upper-cases them and replaces characters it does not allow).
      EXPECT_NE(name_of(*base, common(*it->second).layer), "?") << std::hex << handle;
      EXPECT_NE(name_of(*other, common(*entity).layer), "?") << std::hex << handle;
      if (const auto* a = std::get_if<DwgLine>(entity)) {
        const auto& b = std::get<DwgLine>(*it->second);
        EXPECT_EQ(a->start, b.start);
        EXPECT_EQ(a->end, b.end);
      } else if (const auto* c = std::get_if<DwgCircle>(entity)) {
        EXPECT_EQ(c->radius, std::get<DwgCircle>(*it->second).radius);
      } else if (const auto* t = std::get_if<DwgText>(entity)) {
        EXPECT_EQ(t->text, std::get<DwgText>(*it->second).text);
        EXPECT_EQ(name_of(*other, t->style_handle), name_of(*base, std::get<DwgText>(*it->second).style_handle));
      } else if (const auto* i = std::get_if<DwgInsert>(entity)) {
        EXPECT_EQ(name_of(*other, i->block_handle), name_of(*base, std::get<DwgInsert>(*it->second).block_handle));
        EXPECT_EQ(i->scale, std::get<DwgInsert>(*it->second).scale);
      } else if (const auto* p = std::get_if<DwgLwPolyline>(entity)) {
        EXPECT_EQ(p->points.size(), std::get<DwgLwPolyline>(*it->second).points.size());
      } else if (const auto* v = std::get_if<DwgViewport>(entity)) {
        EXPECT_EQ(v->width, std::get<DwgViewport>(*it->second).width);
        EXPECT_EQ(v->height, std::get<DwgViewport>(*it->second).height);
      }
      ++compared;
    }
    EXPECT_GT(compared, 300);
  }
}

}  // namespace
