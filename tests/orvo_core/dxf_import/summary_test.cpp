// The drawing summary from a DXF file's DWGPROPS record and its custom-property header variables.

#include <orvo/cad/dxf/import/summary.hpp>
#include <orvo/core/document/drawing_summary.hpp>

#include <gtest/gtest.h>

namespace {

namespace imp = orvo::cad::dxf::import;
using orvo::core::document::CustomProperty;
using orvo::core::document::Document;
using Items = std::vector<std::pair<int, std::string>>;

TEST(DrawingSummary, DwgpropsRecord) {
  const Items items{{1, "DWGPROPS COOKIE"}, {2, "Plan"}, {3, "Ground"}, {4, "Ann"}, {6, "two\\Plines"}, {7, "walls"},
                    {8, "bob"}, {9, "4"}, {300, "Client=Acme"}, {301, "="}, {302, "Job="}, {40, "0.5"}, {1, "http://h/"}, {90, "0"}};
  const auto s = orvo::core::document::summary_from_dwgprops(items);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->title, "Plan");
  EXPECT_EQ(s->subject, "Ground");
  EXPECT_EQ(s->author, "Ann");
  EXPECT_EQ(s->comments, "two\\Plines");
  EXPECT_EQ(s->keywords, "walls");
  EXPECT_EQ(s->hyperlink_base, "http://h/");
  EXPECT_EQ(s->custom_properties, (std::vector<CustomProperty>{{"Client", "Acme"}, {"Job", ""}}));
  // Without the cookie it is some other record.
  EXPECT_FALSE(orvo::core::document::summary_from_dwgprops(Items{{1, "other"}, {2, "Plan"}}));
  EXPECT_FALSE(orvo::core::document::summary_from_dwgprops(Items{}));
}

TEST(DrawingSummary, FromTheNamedObjectsAndTheHeader) {
  tarsk::DxfDocument source;
  tarsk::DxfObject::XRecord record;
  record.data = {{1, "DWGPROPS COOKIE"}, {2, "Site"}, {300, "Client=Old"}};
  tarsk::DxfObject props;
  props.object_type = "XRECORD";
  props.handle = 0x20;
  props.record = record;
  source.objects.push_dictionary({{"DWGPROPS", 0x20}}, 0xC, 0, 0);
  source.objects.add(props);
  source.header.unknown_variables = {{"$CUSTOMPROPERTYTAG", {{1, "Client"}}}, {"$CUSTOMPROPERTY", {{1, "New"}}},
                                     {"$CUSTOMPROPERTYTAG", {{1, "Phase"}}}, {"$CUSTOMPROPERTY", {{1, "2"}}}};
  Document doc("t");
  EXPECT_TRUE(imp::import_drawing_summary(source, doc));
  EXPECT_EQ(doc.summary.title, "Site");
  EXPECT_EQ(doc.summary.custom_properties, (std::vector<CustomProperty>{{"Client", "New"}, {"Phase", "2"}}));

  Document untouched("u");
  EXPECT_FALSE(imp::import_drawing_summary(tarsk::DxfDocument{}, untouched));
  EXPECT_EQ(untouched.summary, orvo::core::document::DrawingSummary{});
}

}  // namespace
