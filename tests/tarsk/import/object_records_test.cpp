// The OBJECTS section's records: which record each type name gets, and the pair rules of each.
#include "../dxf_text.hpp"

#include <tarsk/reader/objects/records.hpp>

#include <gtest/gtest.h>

namespace {

using tarsk::DxfObject;
using tarsk::ObjectTable;
using tarsk::RawPair;
using tarsk_test::dxf;
using tarsk_test::PairList;
using tarsk_test::section;

ObjectTable objects_of(const std::string& body) {
  auto r = tarsk::read_dxf_text(section("OBJECTS", body) + dxf({{0, "EOF"}}));
  EXPECT_TRUE(r.has_value()) << r.error().to_string();
  return r ? std::move(r->document.objects) : ObjectTable{};
}

// One object through the record builder alone.
DxfObject object_of(std::string type, PairList pairs) {
  tarsk::ObjectRecordReader reader(std::move(type));
  for (const auto& [code, value] : pairs) reader.take(tarsk::DxfPair{0, value, code});
  return std::move(reader).finish();
}

TEST(ObjectsSection, TypeNamesChooseTheRecord) {
  struct Case {
    std::string name;
    std::size_t variant;
    std::string type_name;
  };
  const Case cases[] = {
      {" dictionary ", 0, "DICTIONARY"},    {"ACDBDICTIONARYWDFLT", 0, "ACDBDICTIONARYWDFLT"},
      {"Dictionary2", 4, "DICTIONARY2"},     {"LAYOUT", 1, "LAYOUT"},
      {"IMAGEDEF", 2, "IMAGEDEF"},           {"XRECORD", 3, "XRECORD"},
      {"SCALE", 4, "SCALE"},                 {"sectionobject", 5, "SECTIONOBJECT"},
      {"SECTIONOBJECTS", 4, "SECTIONOBJECTS"}, {"GROUP", 6, "GROUP"},
      {"MLINESTYLE", 7, "MLINESTYLE"},       {"MLEADERSTYLE", 8, "MLEADERSTYLE"},
      {"VISUALSTYLE", 9, "VISUALSTYLE"},     {"MATERIAL", 10, "MATERIAL"},
      {"DIMASSOC", 11, "DIMASSOC"},          {"SUNSTUDY", 12, "SUNSTUDY"},
      {"FIELD", 13, "FIELD"},                {"TABLESTYLE", 14, "TABLESTYLE"},
      {"RENDERGLOBAL", 15, "RENDERGLOBAL"},  {"RAPIDRTRENDERSETTINGS", 15, "RAPIDRTRENDERSETTINGS"},
      {"ACDBNAVISWORKSMODELDEF", 16, "ACDBNAVISWORKSMODELDEF"}, {"", 4, ""},
  };
  for (const Case& c : cases) {
    const ObjectTable t = objects_of(dxf({{0, c.name}, {5, "1A"}}));
    ASSERT_EQ(t.items.size(), 1u) << c.name;
    EXPECT_EQ(t.items[0].record.index(), c.variant) << c.name;
    EXPECT_EQ(t.items[0].object_type, c.type_name) << c.name;
    EXPECT_EQ(t.items[0].handle, 0x1Au) << c.name;
  }
}

TEST(ObjectsSection, RootDictionaryIndexAndEndings) {
  // No objects; then a section cut off by the end of the input keeps what was read.
  EXPECT_TRUE(objects_of("").items.empty());
  auto cut = tarsk::read_dxf_text(dxf({{0, "SECTION"}, {2, "OBJECTS"}, {0, "DICTIONARY"}, {5, "C"}}));
  ASSERT_TRUE(cut);
  EXPECT_EQ(cut->document.objects.items.size(), 1u);

  // The first dictionary-kind object is the root, whatever its type; stray pairs are skipped;
  // two objects of one handle both stay and the index names the later.
  const ObjectTable t = objects_of(dxf({{5, "stray"}, {0, "ACDBDICTIONARYWDFLT"}, {5, "C"}, {3, "Normal"},
                                        {350, "E"}, {340, "E"}, {0, "DICTIONARY"}, {5, "D"}, {0, "XRECORD"},
                                        {5, "F"}, {0, "XRECORD"}, {5, "F"}}));
  ASSERT_EQ(t.items.size(), 4u);
  EXPECT_EQ(t.root_handle, 0xCu);
  const auto* root = t.items[0].as<DxfObject::Dictionary>();
  ASSERT_TRUE(root);
  EXPECT_EQ(root->entries, (std::vector<tarsk::DictionaryEntry>{{"Normal", 0xE}}));
  EXPECT_EQ(t.index.at(0xF), 3u);

  // A first dictionary without a handle leaves the root at 0.
  EXPECT_EQ(objects_of(dxf({{0, "DICTIONARY"}, {0, "DICTIONARY"}, {5, "D"}})).root_handle, 0u);
}

TEST(ObjectsSection, DictionaryEntriesNeedANameAndAHandle) {
  struct Case {
    PairList pairs;
    std::vector<tarsk::DictionaryEntry> entries;
  };
  const Case cases[] = {
      {{{3, "A"}, {3, "B"}, {350, "1F"}}, {{"B", 0x1F}}},
      {{{3, "A"}, {350, "zz"}, {350, "20"}}, {}},
      {{{350, "1F"}}, {}},
      {{{3, " Trimmed "}, {360, "2A"}, {3, "left pending"}}, {{"Trimmed", 0x2A}}},
      // The extension dictionary's pointer is no entry.
      {{{102, "{ACAD_XDICTIONARY"}, {360, "40"}, {102, "}"}, {3, "K"}, {350, "41"}}, {{"K", 0x41}}},
  };
  for (const Case& c : cases) {
    const DxfObject o = object_of("DICTIONARY", c.pairs);
    EXPECT_EQ(o.as<DxfObject::Dictionary>()->entries, c.entries);
  }
  const DxfObject flags = object_of("DICTIONARY", {{280, "1"}, {281, "258"}, {330, "5"}, {330, "6"}});
  EXPECT_TRUE(flags.as<DxfObject::Dictionary>()->hard_owner);
  EXPECT_EQ(flags.as<DxfObject::Dictionary>()->cloning, 2u);   // the low byte
  EXPECT_EQ(flags.owner_handle, 6u);
}

TEST(ObjectsSection, GenericObjectsKeepTheirPairs) {
  const DxfObject twice = object_of("SCALE", {{5, "1A"}, {5, "1B"}, {100, "AcDbScale"}});
  EXPECT_EQ(twice.handle, 0x1Au);
  EXPECT_EQ(twice.as<DxfObject::Generic>()->pairs, (std::vector<RawPair>{{5, "1B"}, {100, "AcDbScale"}}));

  const DxfObject owner = object_of("SCALE", {{330, "xyz"}, {330, "1C"}, {330, "1D"}});
  EXPECT_EQ(owner.owner_handle, 0x1Cu);
  EXPECT_EQ(owner.as<DxfObject::Generic>()->pairs, (std::vector<RawPair>{{330, "xyz"}, {330, "1D"}}));

  // A reactor is not the owner: the owner is the pointer after the group.
  const DxfObject reactors =
      object_of("SCALE", {{102, "{ACAD_REACTORS"}, {330, "9"}, {102, "}"}, {330, "7"}});
  EXPECT_EQ(reactors.owner_handle, 7u);
  // Everything read stays verbatim for the writer.
  EXPECT_EQ(reactors.raw_pairs.size(), 4u);
}

TEST(ObjectsSection, GroupsAreNamedByTheGroupDictionary) {
  const ObjectTable t = objects_of(
      dxf({{0, "DICTIONARY"}, {5, "C"}, {3, "ACAD_GROUP"}, {350, "D"},
           {0, "GROUP"}, {5, "20"}, {330, "D"}, {300, "doors"}, {70, "1"}, {71, "0"}, {340, "30"}, {340, "zz"},
           {340, "31"}, {0, "GROUP"}, {5, "21"}, {71, "x"},
           {0, "DICTIONARY"}, {5, "D"}, {3, "*A1"}, {350, "20"}}));
  ASSERT_EQ(t.items.size(), 4u);
  const auto* g = t.items[1].as<DxfObject::Group>();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->name, "*A1");   // the dictionary comes after the group
  EXPECT_EQ(g->description, "doors");
  EXPECT_FALSE(g->selectable);
  EXPECT_EQ(g->entity_handles, (std::vector<tarsk::Handle>{0x30, 0x31}));
  const auto* unnamed = t.items[2].as<DxfObject::Group>();
  EXPECT_EQ(unnamed->name, "");
  EXPECT_TRUE(unnamed->selectable);
}

TEST(ObjectsSection, LayoutRecords) {
  const DxfObject l = object_of("LAYOUT", {{5, "22"}, {102, "{ACAD_REACTORS"}, {330, "1A"}, {102, "}"},
                                           {330, "1F"}, {100, "AcDbPlotSettings"}, {1, "Setup"}, {2, "dwf.pc3"},
                                           {44, "abc"}, {72, "x"}, {100, "AcDbLayout"}, {1, "Layout1"},
                                           {71, "-1"}, {10, "1"}, {21, "7"}, {34, "3"}, {330, "2A"}, {331, "2B"}});
  const auto* d = l.as<DxfObject::Layout>();
  ASSERT_TRUE(d);
  EXPECT_EQ(l.handle, 0x22u);
  EXPECT_EQ(l.owner_handle, 0x1Fu);
  EXPECT_EQ(d->block_record_handle, 0x2Au);
  EXPECT_EQ(d->last_viewport_handle, 0x2Bu);
  EXPECT_EQ(d->name, "Layout1");
  EXPECT_EQ(d->plot_config_file, "dwf.pc3");
  EXPECT_EQ(d->paper_width, 0.0);      // present but unreadable
  EXPECT_EQ(d->paper_height, 279.4);   // absent
  EXPECT_EQ(d->margin_left, 6.35);
  EXPECT_EQ(d->paper_units, 1);
  EXPECT_EQ(d->tab_order, -1);
  EXPECT_EQ(d->limits_min, (tarsk::Point3D{1, 0, 0}));
  EXPECT_EQ(d->limits_max, (tarsk::Point3D{12, 7, 0}));
  EXPECT_EQ(d->extents_min.z, 3.0);

  // An unreadable first owner pointer still counts as the first.
  const DxfObject bad = object_of("LAYOUT", {{330, "ZZ"}, {330, "1F"}});
  EXPECT_EQ(bad.owner_handle, 0u);
  EXPECT_EQ(bad.as<DxfObject::Layout>()->block_record_handle, 0x1Fu);
}

TEST(ObjectsSection, ImageDefinitionsAndXrecords) {
  const DxfObject def = object_of("IMAGEDEF", {{1, " site.png "}, {10, "abc"}, {20, "480"}, {280, "x"}, {281, "5"}});
  const auto* d = def.as<DxfObject::ImageDef>();
  EXPECT_EQ(d->file_name, "site.png");
  EXPECT_EQ(d->image_size_u, 1.0);
  EXPECT_EQ(d->image_size_v, 480.0);
  EXPECT_TRUE(d->is_loaded);
  EXPECT_EQ(d->resolution_units, 5);
  EXPECT_FALSE(object_of("IMAGEDEF", {{280, "0"}}).as<DxfObject::ImageDef>()->is_loaded);

  const DxfObject x = object_of("XRECORD", {{5, "A"}, {100, "AcDbXrecord"}, {280, "1"}, {1, "text "},
                                            {40, " 2.5"}, {330, "B"}, {102, "{ACAD_REACTORS"}, {102, "}"}});
  const auto* r = x.as<DxfObject::XRecord>();
  EXPECT_EQ(x.owner_handle, 0xBu);
  EXPECT_EQ(r->cloning, 1u);
  EXPECT_EQ(r->data, (std::vector<RawPair>{{1, "text"}, {40, "2.5"}, {102, "{ACAD_REACTORS"}, {102, "}"}}));
}

TEST(ObjectsSection, MultilineStyles) {
  const DxfObject full = object_of("MLINESTYLE", {{2, "STANDARD"}, {70, "0"}, {3, "two lines"}, {62, "256"},
                                                   {51, "90"}, {52, "90"}, {71, "2"}, {49, "0.5"}, {62, "1"},
                                                   {6, "BYLAYER"}, {49, "-0.5"}, {62, "5"}, {6, "HIDDEN"}});
  const auto* m = full.as<DxfObject::MLineStyle>();
  EXPECT_EQ(m->name, "STANDARD");
  EXPECT_EQ(m->fill_color, 256);
  EXPECT_EQ(m->elements, (std::vector<tarsk::MLineStyleElement>{{"BYLAYER", 0.5, 1}, {"HIDDEN", -0.5, 5}}));

  // Without a count every colour is the fill colour; a linetype before any element is dropped.
  const DxfObject uncounted = object_of("MLINESTYLE", {{6, "DASHED"}, {49, "0.5"}, {62, "1"}});
  const auto* u = uncounted.as<DxfObject::MLineStyle>();
  EXPECT_EQ(u->fill_color, 1);
  EXPECT_EQ(u->elements, (std::vector<tarsk::MLineStyleElement>{{"", 0.5, 0}}));
}

TEST(ObjectsSection, MultileaderStyles) {
  EXPECT_EQ(object_of("MLEADERSTYLE", {}).as<DxfObject::MLeaderStyle>()->name, "Standard");
  EXPECT_EQ(object_of("MLEADERSTYLE", {{3, "Annotative"}}).as<DxfObject::MLeaderStyle>()->name, "Annotative");
  EXPECT_EQ(object_of("MLEADERSTYLE", {{2, "X"}}).as<DxfObject::MLeaderStyle>()->name, "Standard");
  EXPECT_EQ(object_of("MLEADERSTYLE", {{3, ""}, {2, "X"}}).as<DxfObject::MLeaderStyle>()->name, "X");
  const DxfObject o = object_of("MLEADERSTYLE", {{40, "0.0"}, {40, "3.5"}, {91, "x"}, {15, "0.25"}, {342, "11"}});
  const auto* m = o.as<DxfObject::MLeaderStyle>();
  EXPECT_EQ(m->first_segment_angle, 0.0);
  EXPECT_EQ(m->value_143, 3.5);
  EXPECT_EQ(m->leader_line_color, -1056964608);
  EXPECT_EQ(m->value_141, 0.25);
  EXPECT_EQ(m->text_style_handle, 0x11u);
}

TEST(ObjectsSection, StylesKeepTheirPairsBesideTheirFields) {
  const DxfObject t = object_of("TABLESTYLE", {{5, "7E"}, {330, "7D"}, {100, "AcDbTableStyle"}, {3, "Standard"},
                                               {40, "0.06"}, {41, "bad"}});
  const auto* ts = t.as<DxfObject::TableStyle>();
  EXPECT_EQ(t.handle, 0x7Eu);
  EXPECT_EQ(t.owner_handle, 0x7Du);
  EXPECT_EQ(ts->description, "Standard");
  EXPECT_EQ(ts->vertical_margin, 0.06);
  EXPECT_EQ(ts->pairs, (std::vector<RawPair>{{3, "Standard"}, {40, "0.06"}, {41, "bad"}}));

  const DxfObject v = object_of("VISUALSTYLE", {{5, "A"}, {5, "B"}, {2, "Shaded"}, {291, "1"}, {66, "7"}});
  EXPECT_EQ(v.handle, 0xAu);
  EXPECT_EQ(v.as<DxfObject::VisualStyle>()->pairs.front(), (RawPair{5, "B"}));
  EXPECT_TRUE(v.as<DxfObject::VisualStyle>()->internal_use_only);
  EXPECT_EQ(v.as<DxfObject::VisualStyle>()->edge_color, 7);

  const DxfObject m = object_of("MATERIAL", {{1, "Global"}, {90, "5"}, {90, "7"}, {44, "x"}});
  EXPECT_EQ(m.as<DxfObject::Material>()->ambient_color_value, 5);
  EXPECT_EQ(m.as<DxfObject::Material>()->specular_gloss_factor, 0.5);
  EXPECT_EQ(m.as<DxfObject::Material>()->pairs.size(), 4u);
}

TEST(ObjectsSection, AssociationFieldSunStudyAndSettings) {
  const DxfObject a = object_of("DIMASSOC", {{5, "2F"}, {102, "{ACAD_REACTORS"}, {330, "2E"}, {102, "}"},
                                             {330, "2E"}, {100, "AcDbDimAssoc"}, {330, "2D"}, {90, "2"},
                                             {70, "1"}, {71, "0"}});
  const auto* d = a.as<DxfObject::DimAssoc>();
  EXPECT_EQ(a.owner_handle, 0x2Eu);
  EXPECT_EQ(d->dimension_handle, 0x2Eu);
  EXPECT_EQ(d->associativity, 2);
  EXPECT_TRUE(d->trans_space);
  EXPECT_EQ(d->pairs, (std::vector<RawPair>{{330, "2E"}, {330, "2D"}, {90, "2"}, {70, "1"}, {71, "0"}}));

  const DxfObject f = object_of("FIELD", {{100, "AcDbField"}, {1, "AcVar"}, {2, "%<\\AcVar Date>%"}});
  EXPECT_EQ(f.as<DxfObject::Field>()->evaluator_id, "AcVar");
  EXPECT_EQ(f.as<DxfObject::Field>()->pairs.size(), 2u);

  const DxfObject s = object_of("SUNSTUDY", {{90, "2451545"}, {90, "3"}, {290, "1"}, {290, "0"}, {343, "5"}});
  EXPECT_EQ(s.as<DxfObject::SunStudy>()->julian_day, 2451545);
  EXPECT_FALSE(s.as<DxfObject::SunStudy>()->flag_290);
  EXPECT_EQ(s.as<DxfObject::SunStudy>()->text_style_handle, 5u);
  EXPECT_EQ(s.as<DxfObject::SunStudy>()->pairs.size(), 5u);

  const DxfObject r = object_of("RENDERGLOBAL", {{100, "AcDbRenderGlobal"}, {1, "first"}, {1, "second"}});
  EXPECT_EQ(r.as<DxfObject::RenderSettings>()->name, "first");
  EXPECT_EQ(r.as<DxfObject::RenderSettings>()->pairs.size(), 3u);

  const DxfObject n = object_of("ACDBNAVISWORKSMODELDEF", {{1, "  "}, {1, "model.nwd"}});
  EXPECT_EQ(n.as<DxfObject::NavisworksModelDef>()->file_path, "model.nwd");
}

}  // namespace
