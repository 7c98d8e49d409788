#include <orvo/cad/dxf/import/linetype_registry.hpp>

#include <tarsk/sections/document.hpp>

#include <gtest/gtest.h>

namespace {

using namespace orvo::cad::dxf::import;

std::vector<std::string> published_names() {
  std::vector<std::string> names;
  for (const tarsk::DxfLinetype& lt : *linetype_registry().read()) names.push_back(lt.name);
  return names;
}

TEST(LinetypeRegistry, PublishesWholeCopiesInKeyOrder) {
  tarsk::DxfDocument doc;
  doc.linetypes.clear();
  tarsk::DxfLinetype dashed;
  dashed.name = "DASHED";
  dashed.description = "__ __";
  dashed.pattern_length = 0.75;
  tarsk::DxfLinetypeElement dash;
  dash.length = 0.5;
  dash.text = "x";
  dashed.elements.push_back(dash);
  doc.linetypes.emplace("DASHED", dashed);
  tarsk::DxfLinetype border;
  border.name = "BORDER";
  doc.linetypes.emplace("BORDER", border);
  publish_linetype_registry(doc);
  publish_linetype_registry(doc);  // a second publication replaces, never appends
  EXPECT_EQ(published_names(), (std::vector<std::string>{"BORDER", "DASHED"}));
  EXPECT_EQ(find_published_linetype("DASHED"), dashed);
  EXPECT_FALSE(find_published_linetype("dashed"));

  tarsk::DxfDocument empty;
  empty.linetypes.clear();
  publish_linetype_registry(empty);
  EXPECT_TRUE(published_names().empty());
}

}  // namespace
