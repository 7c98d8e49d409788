// Objects on the way out: records made here written from their fields, and the objects an older
// or newer target would misread left out of a read drawing.
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/reader/import.hpp>
#include <tarsk/writer/writer.hpp>

#include "writer_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace tarsk;
using namespace tarsk::writer;
using tarsk_writer_test::pairs_of;

DxfObject made(std::string type, Handle handle, Handle owner, DxfObject::Record record) {
  DxfObject o;
  o.object_type = std::move(type);
  o.handle = handle;
  o.owner_handle = owner;
  o.record = std::move(record);
  return o;
}

// Records made here carry no pairs: each is written from its fields and reads back the same.
TEST(ObjectWriter, RecordsMadeHereReadBackUnchanged) {
  DxfDocument doc;
  doc.add_default_dictionaries();
  const Handle root = doc.objects.root_handle;
  std::vector<DxfObject> objects;

  DxfObject::Dictionary hard;
  hard.hard_owner = true;
  hard.cloning = 1;
  hard.entries = {{"KEY", 0x910}};
  objects.push_back(made("DICTIONARY", 0x900, root, hard));
  DxfObject::Layout sheet;
  sheet.name = "Sheet 2";
  sheet.plot_config_file = "plotter.pc3";
  sheet.plot_style_sheet = "mono.ctb";
  sheet.paper_width = 420;
  sheet.paper_height = 297;
  sheet.margin_left = 7.5;
  sheet.tab_order = 2;
  sheet.rotation = 1;
  sheet.paper_units = 0;
  sheet.limits_max = {42, 29.7, 0};
  sheet.insertion_base = {1, 2, 3};
  sheet.extents_min = {-1, -2, -3};
  sheet.last_viewport_handle = 0x920;
  objects.push_back(made("LAYOUT", 0x901, root, sheet));
  objects.push_back(made("IMAGEDEF", 0x902, root, DxfObject::ImageDef{"site.png", 640, 480, 0.5, 0.25, 3, 2, false}));
  objects.push_back(made("XRECORD", 0x910, 0x900, DxfObject::XRecord{{{1, "note"}, {40, "2.5"}, {70, "3"}}, 0}));
  objects.push_back(made("SCALE", 0x903, root, DxfObject::Generic{{{100, "AcDbScale"}, {300, "1:2"}, {140, "0.5"}}}));
  objects.push_back(made("SECTIONOBJECT", 0x904, root, DxfObject::SectionObject{{{100, "AcDbSection"}, {1, "A"}}}));
  objects.push_back(made("GROUP", 0x905, root, DxfObject::Group{"", "doors", {0x905, 0x904}, false}));
  objects.push_back(made("MLINESTYLE", 0x906, root,
                         DxfObject::MLineStyle{"WALL", "two lines", {{"BYLAYER", 0.5, 1}, {"HIDDEN", -0.5, 5}},
                                               80.0, 100.0, 1.0, 0, 3, 0, true, true, true}));
  DxfObject::MLeaderStyle leader;
  leader.name = "Notes";
  leader.default_text = "TBD";
  leader.text_style_handle = 0x11;
  leader.first_segment_angle = 15;
  leader.value_42 = 2.5;
  leader.value_143 = 9;
  leader.value_141 = 0.5;
  leader.text_color = 7;
  leader.text_alignment = 2;
  leader.enable_dogleg = false;
  objects.push_back(made("MLEADERSTYLE", 0x907, root, leader));
  DxfObject::VisualStyle visual;
  visual.description = "Shaded";
  visual.face_opacity = 0.5;
  visual.edge_modifiers = 9;
  visual.edge_isoline_count = 4;
  visual.internal_use_only = true;
  objects.push_back(made("VISUALSTYLE", 0x908, root, visual));
  DxfObject::Material material;
  material.name = "Steel";
  material.opacity = 0.5;   // exact in the reader's fast number parse
  material.ambient_color_value = 12;
  material.specular_color_method = 1;
  objects.push_back(made("MATERIAL", 0x909, root, material));
  objects.push_back(made("DIMASSOC", 0x90A, root, DxfObject::DimAssoc{{}, 0x905, 2, 1, true}));
  DxfObject::SunStudy sun;
  sun.name = "Noon";
  sun.sheet_subset_name = "set";
  sun.julian_day = 2451545;
  sun.viewport_columns = 3;
  sun.view_handle = 0x901;
  sun.flag_292 = true;
  objects.push_back(made("SUNSTUDY", 0x90B, root, sun));
  objects.push_back(made("FIELD", 0x90C, root, DxfObject::Field{"AcVar", "%<\\AcVar Date>%", {}}));
  objects.push_back(made("TABLESTYLE", 0x90D, root, DxfObject::TableStyle{"Standard", {}, 0.1, 0.2, 1, 2}));
  objects.push_back(made("RENDERGLOBAL", 0x90E, root, DxfObject::RenderSettings{"Draft", {}}));
  objects.push_back(made("ACDBNAVISWORKSMODELDEF", 0x90F, root, DxfObject::NavisworksModelDef{"model.nwd", {}}));
  for (const DxfObject& o : objects) doc.objects.add(o);

  for (const DxfFormat format : {DxfFormat::Ascii, DxfFormat::Binary}) {
    WrittenDxf written = write_dxf_bytes(doc, DxfVersion::R2018, format);
    auto back = format == DxfFormat::Ascii
                    ? read_dxf_text(written.bytes)
                    : read_binary_dxf(std::span(reinterpret_cast<const std::uint8_t*>(written.bytes.data()),
                                                written.bytes.size()));
    ASSERT_TRUE(back) << back.error().to_string();
    for (const DxfObject& want : objects) {
      const DxfObject* got = back->document.objects.find(want.handle);
      ASSERT_TRUE(got) << want.object_type;
      EXPECT_EQ(got->object_type, want.object_type);
      EXPECT_EQ(got->owner_handle, want.owner_handle) << want.object_type;
      DxfObject::Record record = got->record;
      // The block record a layout names is the one the file writes for it.
      if (auto* l = std::get_if<DxfObject::Layout>(&record)) l->block_record_handle = 0;
      // Records that keep their pairs read their typed fields back with them.
      std::visit([](auto& r) {
        if constexpr (requires { r.pairs; }) {
          if constexpr (!std::is_same_v<std::decay_t<decltype(r)>, DxfObject::Generic> &&
                        !std::is_same_v<std::decay_t<decltype(r)>, DxfObject::SectionObject>) {
            r.pairs.clear();
          }
        }
      }, record);
      EXPECT_TRUE(record == want.record) << want.object_type << " index " << record.index();
    }
  }
}

// A read drawing: a data table (an R2000 kind) owning an xrecord, a visual style in its
// dictionary, and a table value carrying the additions of newer versions.
std::string drawing(std::string_view acadver) {
  std::string text = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\n" + std::string(acadver) + "\n0\nENDSEC\n";
  text +=
      "0\nSECTION\n2\nOBJECTS\n"
      "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n3\nACAD_GROUP\n350\nD\n3\nTABLES\n360\n20\n"
      "3\nACAD_VISUALSTYLE\n350\n30\n"
      "0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n"
      "0\nACDBDATATABLE\n5\n20\n330\nC\n100\nAcDbDataTable\n3\nKEEP\n360\n21\n"
      "0\nXRECORD\n5\n21\n330\n20\n100\nAcDbXrecord\n1\nowned\n"
      "0\nDICTIONARY\n5\n30\n330\nC\n100\nAcDbDictionary\n3\nShaded\n350\n31\n"
      "0\nVISUALSTYLE\n5\n31\n330\n30\n100\nAcDbVisualStyle\n2\nShaded\n"
      "0\nXRECORD\n5\n40\n330\nC\n100\nAcDbXrecord\n300\nVALUE\n93\n7\n94\n1\n300\nx\n302\ny\n304\nACVALUE_END\n"
      "0\nENDSEC\n0\nEOF\n";
  return text;
}

std::vector<std::string> object_types_written(const std::string& bytes) {
  std::vector<std::string> types;
  bool in_objects = false;
  for (const auto& [code, value] : pairs_of(bytes)) {
    if (code == 2 && value == "OBJECTS") in_objects = true;
    if (in_objects && code == 0 && value == "ENDSEC") break;
    if (in_objects && code == 0) types.push_back(value);
  }
  return types;
}

bool has_pair(const std::string& bytes, int code, std::string_view value) {
  const auto pairs = pairs_of(bytes);
  return std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == code && p.second == value; });
}

TEST(ObjectWriter, OlderAndNewerTargetsDropWhatTheyWouldMisread) {
  auto r2000 = read_dxf_text(drawing("AC1015"));
  ASSERT_TRUE(r2000);
  // Written at its own version every object stays; only the value additions, which no version
  // up to R2004 reads, go.
  const std::string same = write_dxf_bytes(r2000->document, DxfVersion::R2000, DxfFormat::Ascii).bytes;
  const std::vector<std::string> same_types = object_types_written(same);
  EXPECT_EQ(same_types.size(), 7u);
  EXPECT_FALSE(has_pair(same, 304, "ACVALUE_END"));
  EXPECT_TRUE(has_pair(same, 300, "VALUE"));

  // As R2004: the data table, the xrecord it owns and the root's entry for it go; the value
  // additions go too (R2004 and older).
  const std::string r2004 = write_dxf_bytes(r2000->document, DxfVersion::R2004, DxfFormat::Ascii).bytes;
  const std::vector<std::string> types = object_types_written(r2004);
  EXPECT_EQ(std::count(types.begin(), types.end(), "ACDBDATATABLE"), 0);
  EXPECT_EQ(std::count(types.begin(), types.end(), "XRECORD"), 1);
  EXPECT_FALSE(has_pair(r2004, 3, "TABLES"));
  EXPECT_FALSE(has_pair(r2004, 304, "ACVALUE_END"));
  EXPECT_FALSE(has_pair(r2004, 302, "y"));
  EXPECT_FALSE(has_pair(r2004, 93, "7"));
  EXPECT_TRUE(has_pair(r2004, 3, "ACAD_GROUP"));
  EXPECT_EQ(std::count(types.begin(), types.end(), "VISUALSTYLE"), 1);

  // As R2018: the visual styles, their dictionary and the root's entry for it go as well.
  const std::string r2018 = write_dxf_bytes(r2000->document, DxfVersion::R2018, DxfFormat::Ascii).bytes;
  const std::vector<std::string> newer = object_types_written(r2018);
  EXPECT_EQ(std::count(newer.begin(), newer.end(), "VISUALSTYLE"), 0);
  EXPECT_FALSE(has_pair(r2018, 3, "ACAD_VISUALSTYLE"));
  EXPECT_FALSE(has_pair(r2018, 5, "30"));
  EXPECT_TRUE(has_pair(r2018, 304, "ACVALUE_END"));   // R2007 and later keep the additions

  // The document itself keeps every object, for a later write at its own version.
  EXPECT_EQ(r2000->document.objects.items.size(), 7u);
}

}  // namespace

namespace {

// A table's head keeps its handle and extension dictionary, so the dictionary's owner pointer
// still names the table in the written file.
TEST(ObjectWriter, TableHeadsKeepTheirHandleAndExtensionDictionary) {
  const std::string text =
      "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
      "0\nSECTION\n2\nTABLES\n"
      "0\nTABLE\n2\nLAYER\n5\n2\n102\n{ACAD_XDICTIONARY\n360\n50\n102\n}\n330\n0\n100\nAcDbSymbolTable\n70\n1\n"
      "0\nLAYER\n5\n10\n330\n2\n100\nAcDbSymbolTableRecord\n100\nAcDbLayerTableRecord\n2\n0\n70\n0\n62\n7\n6\nContinuous\n"
      "0\nENDTAB\n0\nENDSEC\n"
      "0\nSECTION\n2\nOBJECTS\n"
      "0\nDICTIONARY\n5\nC\n330\n0\n100\nAcDbDictionary\n3\nACAD_GROUP\n350\nD\n"
      "0\nDICTIONARY\n5\nD\n330\nC\n100\nAcDbDictionary\n"
      "0\nDICTIONARY\n5\n50\n330\n2\n100\nAcDbDictionary\n"
      "0\nENDSEC\n0\nEOF\n";
  auto doc = read_dxf_text(text);
  ASSERT_TRUE(doc);
  ASSERT_FALSE(doc->document.table_heads.empty());
  const std::string bytes = write_dxf_bytes(doc->document, DxfVersion::R2018, DxfFormat::Ascii).bytes;
  const auto pairs = pairs_of(bytes);
  bool layer_table = false;
  bool head_has_dictionary = false;
  for (std::size_t i = 0; i + 1 < pairs.size(); ++i) {
    if (pairs[i] == std::pair<int, std::string>{0, "TABLE"}) layer_table = pairs[i + 1].second == "LAYER";
    if (layer_table && pairs[i].first == 5) {
      EXPECT_EQ(pairs[i].second, "2");
    }
    if (layer_table && pairs[i] == std::pair<int, std::string>{360, "50"}) head_has_dictionary = true;
    if (pairs[i].first == 0 && pairs[i].second != "TABLE") layer_table = false;
  }
  EXPECT_TRUE(head_has_dictionary);
  auto back = read_dxf_text(bytes);
  ASSERT_TRUE(back);
  const DxfObject* xdict = back->document.objects.find(0x50);
  ASSERT_TRUE(xdict);
  EXPECT_EQ(xdict->owner_handle, 2u);
}

}  // namespace
