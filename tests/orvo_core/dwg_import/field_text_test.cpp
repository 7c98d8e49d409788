// The field code behind a text's extension dictionary.

#include <orvo/cad/dwg/field_text.hpp>

#include <gtest/gtest.h>

namespace {

namespace dwg = orvo::cad::dwg;
using Dictionaries = std::vector<std::pair<std::uint64_t, brenk::DictionaryRecord>>;

brenk::DictionaryRecord dictionary(std::vector<std::pair<std::string, std::uint64_t>> entries) {
  brenk::DictionaryRecord d;
  d.entries = std::move(entries);
  return d;
}

TEST(FieldText, TheCodeWithItsChildrenInPlace) {
  const Dictionaries dictionaries = {
      {0x10, dictionary({{"OTHER", 0x99}, {"ACAD_FIELD", 0x11}})},
      {0x11, dictionary({{"X", 0x21}, {"TEXT", 0x20}})},
      {0x30, dictionary({{"acad_field", 0x11}})},
      {0x40, dictionary({{"ACAD_FIELD", 0x41}})},
      {0x41, dictionary({{"FIRST", 0x22}})},
      {0x50, dictionary({{"ACAD_FIELD", 0x51}})},
      {0x51, dictionary({})},
  };
  std::unordered_map<std::uint64_t, dwg::FieldRecord> records = {
      {0x20, {"Area %<\\_FldIdx 0>% of %<\\_FldIdx 1>%", {0x23, 0x24}}},
      {0x21, {"%<\\AcVar Date>%", {}}},
      {0x22, {"no placeholder", {}}},
      {0x23, {"\\AcVar Filename", {}}},
  };
  // The "TEXT" entry; the second child has no record, so its placeholder stays.
  EXPECT_EQ(dwg::resolve_field_text(0x10, dictionaries, records), "Area %<\\AcVar Filename>% of %<\\_FldIdx 1>%");
  // Without a "TEXT" entry the first entry counts; a code without placeholders changes nothing.
  EXPECT_EQ(dwg::resolve_field_text(0x40, dictionaries, records), std::nullopt);
  records[0x22].code = "%<\\_FldIdx 0>%";
  records[0x22].children = {0x23};
  EXPECT_EQ(dwg::resolve_field_text(0x40, dictionaries, records), "%<\\AcVar Filename>%");
  // Names are compared exactly; missing links give nothing.
  EXPECT_EQ(dwg::resolve_field_text(0x30, dictionaries, records), std::nullopt);
  EXPECT_EQ(dwg::resolve_field_text(0x50, dictionaries, records), std::nullopt);
  EXPECT_EQ(dwg::resolve_field_text(0, dictionaries, records), std::nullopt);
  EXPECT_EQ(dwg::resolve_field_text(0x77, dictionaries, records), std::nullopt);
  EXPECT_EQ(dwg::resolve_field_text(0x10, dictionaries, {}), std::nullopt);
  records[0x20].code = "  ";
  EXPECT_EQ(dwg::resolve_field_text(0x10, dictionaries, records), std::nullopt);
}

}  // namespace
