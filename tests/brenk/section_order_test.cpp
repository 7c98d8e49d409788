#include <brenk/writer/section_order.hpp>

#include <gtest/gtest.h>

#include <string>

namespace {

struct Named {
  std::string name;
};

std::vector<std::string> names(const std::vector<Named>& v) {
  std::vector<std::string> out;
  for (const auto& n : v) out.push_back(n.name);
  return out;
}

TEST(SectionOrder, FileAndMapOrdersOfNames) {
  const std::vector<Named> input{{"AcDb:Header"}, {"AcDb:Preview"}, {"AcDb:AcDsPrototype_1b"}, {""},
                                 {"AcDb:SummaryInfo"}, {"acdb:header"}};
  auto by_file = input;
  brenk::writer::sort_sections_by_file_order(by_file);
  EXPECT_EQ(names(by_file), (std::vector<std::string>{"", "AcDb:SummaryInfo", "AcDb:Preview", "AcDb:Header",
                                                      "AcDb:AcDsPrototype_1b", "acdb:header"}));
  std::vector<const Named*> by_map;
  for (const auto& n : input) by_map.push_back(&n);
  brenk::writer::sort_section_entries_by_map_order(by_map);
  std::vector<std::string> map_names;
  for (const auto* n : by_map) map_names.push_back(n->name);
  EXPECT_EQ(map_names, (std::vector<std::string>{"", "AcDb:Preview", "AcDb:SummaryInfo", "AcDb:Header",
                                                 "AcDb:AcDsPrototype_1b", "acdb:header"}));
}

TEST(SectionOrder, FirstPagesAndPagePairs) {
  brenk::reader::SectionInfoEntry a, b, c;
  a.pages = {{7, 0, 0}};
  c.pages = {{3, 0, 0}};
  std::vector<const brenk::reader::SectionInfoEntry*> entries{&a, &b, &c};
  brenk::writer::sort_section_entries_by_first_page(entries);
  EXPECT_EQ(entries, (std::vector<const brenk::reader::SectionInfoEntry*>{&c, &a, &b}));

  std::vector<std::pair<std::int32_t, std::uint32_t>> pairs{{5, 1}, {-2, 2}, {1, 3}};
  brenk::writer::sort_page_pairs_by_number(pairs);
  EXPECT_EQ(pairs.front().first, -2);
  EXPECT_EQ(pairs.back().first, 5);
}

}  // namespace
