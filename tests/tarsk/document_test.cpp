// The DXF document: defaults, registries, lookups, handle counter, delta application.
#include <tarsk/sections/document.hpp>

#include <gtest/gtest.h>

namespace {

using namespace tarsk;

template <class T>
T named(std::string name, Handle handle = 0) {
  T record;
  record.name = std::move(name);
  record.handle = handle;
  return record;
}

DxfClass dxf_class(std::string name) {
  DxfClass c;
  c.record_name = std::move(name);
  return c;
}

DxfEntityBox line_with(Handle h, bool paper = false) {
  Line line;
  line.common.handle = h;
  line.common.paper_space = paper;
  return make_entity(std::move(line));
}

TEST(DxfDocument, NewDocumentDefaults) {
  DxfDocument doc;
  EXPECT_EQ(doc.layers.size(), 1u);
  EXPECT_EQ(doc.layers.at("0").handle, 1u);
  EXPECT_EQ(doc.linetypes.at("Continuous").description, "Solid line");
  EXPECT_EQ(doc.vports.size(), 1u);
  EXPECT_EQ(doc.blocks.begin()->first, "*Model_Space");
  EXPECT_EQ(doc.blocks.at("*Paper_Space").handle, 8u);
  EXPECT_EQ(doc.next_handle, 9u);
  EXPECT_TRUE(doc.objects.items.empty());
}

TEST(DxfDocument, RegistriesFoldAsciiCase) {
  DxfDocument doc;
  doc.add_layer(named<DxfLayer>("Walls"));
  DxfLayer lower = named<DxfLayer>("walls");
  lower.linetype = "DASHED";
  doc.add_layer(lower);
  ASSERT_EQ(doc.layers.count("Walls"), 1u);
  EXPECT_EQ(doc.layers.at("Walls").linetype, "DASHED");
  EXPECT_EQ(doc.layers.size(), 2u);

  doc.add_dimstyle(named<DxfDimStyle>("Standard"));
  EXPECT_EQ(doc.dim_styles.size(), 1u);
  EXPECT_EQ(doc.dim_styles.begin()->first, "Standard");

  doc.vports.clear();
  for (const char* n : {"A", "*ACTIVE", "B", "*active"}) doc.vports.push_back(named<DxfVPort>(n));
  doc.add_vport(named<DxfVPort>("*Active"));
  ASSERT_EQ(doc.vports.size(), 3u);
  EXPECT_EQ(doc.vports[1].name, "*Active");

  std::vector<DxfClass> classes;
  DxfDocument::add_class(classes, dxf_class("ACDBDICTIONARYWDFLT"));
  DxfDocument::add_class(classes, dxf_class("AcDbDictionaryWdflt"));
  EXPECT_EQ(classes.size(), 1u);
}

TEST(DxfDocument, LookupsPreferTheExactKey) {
  DxfDocument doc;
  doc.add_block_record(named<DxfBlockRecord>("DOOR"));
  doc.add_block_record(named<DxfBlockRecord>("Door"));
  ASSERT_EQ(doc.block_records.size(), 1u);
  EXPECT_EQ(doc.block_records.begin()->first, "Door");
  EXPECT_NE(doc.find_block_record("dOOR"), nullptr);
  EXPECT_EQ(doc.find_block_record("Door "), nullptr);
  EXPECT_TRUE(doc.has_block("*model_space"));
  doc.layers.clear();
  doc.layers["Walls"] = named<DxfLayer>("Walls");
  doc.layers["walls"] = named<DxfLayer>("walls");
  EXPECT_EQ(doc.layer_mut("WALLS")->name, "Walls");
  EXPECT_EQ(doc.layer_mut("walls")->name, "walls");
}

// Handles from a file raise the counter, so records added later never reuse them.
TEST(DxfDocument, HandleCounterFollowsStoredHandles) {
  DxfDocument doc;
  doc.add_layer(named<DxfLayer>("A", 0x1F));
  EXPECT_EQ(doc.next_handle, 0x20u);
  doc.add_layer(named<DxfLayer>("B"));
  EXPECT_EQ(doc.layers.at("B").handle, 0x20u);
  doc.add_block_record(named<DxfBlockRecord>("R"));
  EXPECT_EQ(doc.block_records.at("R").handle, 0u);
  doc.entities.push_back(line_with(0x300));
  doc.header.handseed = 0x200;
  doc.reconcile_handles();
  EXPECT_EQ(doc.next_handle, 0x301u);
}

TEST(DxfDocument, DefaultDictionaries) {
  DxfDocument doc;
  doc.add_default_dictionaries();
  EXPECT_EQ(doc.objects.root_handle, 9u);
  ASSERT_NE(doc.objects.find_layout("Model"), nullptr);
  EXPECT_EQ(doc.objects.find_layout("Model")->handle, 12u);
  EXPECT_EQ(doc.objects.find_layout("model"), nullptr);
  EXPECT_EQ(doc.next_handle, 14u);
}

TEST(ApplyDelta, EmptyChangeSetTouchesNothing) {
  DxfDocument doc;
  doc.header.handseed = 0x77;
  const DeltaReport report = doc.apply_delta({});
  EXPECT_EQ(report.added + report.removed + report.modified, 0u);
  EXPECT_EQ(doc.header.handseed, 0x77u);
}

TEST(ApplyDelta, ReplaceRemoveAndAdd) {
  DxfDocument doc;
  doc.entities.push_back(line_with(0x10));
  doc.entities.push_back(line_with(0x11));
  doc.entities.push_back(line_with(0x11));
  doc.blocks.at("*Paper_Space").entities.push_back(line_with(0x12));
  doc.blocks["BLK"] = named<DxfBlock>("BLK");
  doc.blocks.at("BLK").entities.push_back(line_with(0x13));
  doc.entities[0]->common_mut().xdata.block_mut("APP").values.push_back(xdata::Integer16{1});

  EntityDelta delta;
  Circle c;
  c.common.handle = 0x10;
  c.radius = 2;
  delta.modified.emplace_back(0x10, make_entity(c));
  Circle in_paper = c;
  in_paper.common.handle = 0x12;
  delta.modified.emplace_back(0x12, make_entity(in_paper));
  delta.removed = {0x11, 0x99};
  delta.added.push_back(line_with(0));
  delta.added.push_back(line_with(0, /*paper=*/true));
  const DeltaReport report = doc.apply_delta(std::move(delta));

  EXPECT_EQ(report.modified, 2u);
  EXPECT_EQ(report.removed, 1u);
  EXPECT_EQ(report.added, 2u);
  EXPECT_EQ(report.not_found, std::vector<Handle>{0x99});
  ASSERT_EQ(doc.entities.size(), 2u);   // the circle, then the added line
  const auto* circle = entity_cast<Circle>(*doc.entities[0]);
  ASSERT_NE(circle, nullptr);
  EXPECT_EQ(circle->common.xdata.blocks.size(), 1u);   // carried over from the old entity
  EXPECT_NE(entity_cast<Circle>(*doc.blocks.at("*Paper_Space").entities[0]), nullptr);
  EXPECT_EQ(doc.paper_space_entities.size(), 1u);
  EXPECT_GT(doc.entities[1]->handle(), 0x13u);
  EXPECT_EQ(doc.header.handseed, doc.next_handle);
}

// An edit whose target cannot be found is kept as a new entity, never destroyed.
TEST(ApplyDelta, UnknownEditIsKept) {
  DxfDocument doc;
  doc.blocks["BLK"] = named<DxfBlock>("BLK");
  doc.blocks.at("BLK").entities.push_back(line_with(0x40));
  EntityDelta delta;
  delta.modified.emplace_back(0x40, line_with(0x40));
  delta.modified.emplace_back(0x41, line_with(0x41));
  const DeltaReport report = doc.apply_delta(std::move(delta));
  EXPECT_EQ(report.not_found, (std::vector<Handle>{0x40, 0x41}));
  EXPECT_EQ(report.added, 2u);
  ASSERT_EQ(doc.entities.size(), 2u);
  EXPECT_NE(doc.entities[0]->handle(), 0x40u);   // 0x40 is taken by the block entity
  EXPECT_EQ(doc.entities[1]->handle(), 0x41u);   // a free handle is kept
}

TEST(ApplyDelta, FreshHandlesNeverCollide) {
  DxfDocument doc;
  doc.header.handseed = 0x100;
  doc.views["V"] = named<DxfView>("V", 0x180);
  doc.entities.push_back(line_with(0x80));
  EntityDelta delta;
  delta.added.push_back(line_with(0));
  delta.added.push_back(line_with(0x80));   // already used by an entity
  doc.apply_delta(std::move(delta));
  EXPECT_EQ(doc.entities[1]->handle(), 0x181u);
  EXPECT_EQ(doc.entities[2]->handle(), 0x182u);
  EXPECT_EQ(doc.header.handseed, 0x183u);
}

TEST(ApplyDelta, HandseedAndObjectRemapping) {
  DxfDocument doc;
  doc.header.handseed = 0x100;
  EntityDelta delta;
  DxfObject def;
  def.object_type = "IMAGEDEF";
  def.handle = 0x50;
  delta.added_objects.push_back(def);
  Image image;
  image.image_def_handle = 0x50;
  delta.added.push_back(make_entity(image));
  delta.added.push_back(line_with(0));
  doc.apply_delta(std::move(delta));
  EXPECT_EQ(doc.objects.items.back().handle, 0x100u);
  EXPECT_EQ(entity_cast<Image>(*doc.entities[0])->image_def_handle, 0x100u);
  EXPECT_EQ(doc.entities[0]->handle(), 0x101u);
  EXPECT_EQ(doc.entities[1]->handle(), 0x102u);
  EXPECT_EQ(doc.header.handseed, 0x103u);
}

TEST(ApplyDelta, ImageDefinitionCarriedOverFromTheSameKind) {
  DxfDocument doc;
  Image old;
  old.common.handle = 0x20;
  old.image_def_handle = 0x2A;
  doc.entities.push_back(make_entity(old));
  doc.entities.push_back(line_with(0x21));
  EntityDelta delta;
  Image edited;
  edited.common.handle = 0x20;
  delta.modified.emplace_back(0x20, make_entity(edited));
  Image other;
  other.common.handle = 0x21;
  delta.modified.emplace_back(0x21, make_entity(other));
  doc.apply_delta(std::move(delta));
  EXPECT_EQ(entity_cast<Image>(*doc.entities[0])->image_def_handle, 0x2Au);
  EXPECT_EQ(entity_cast<Image>(*doc.entities[1])->image_def_handle, 0u);
}

TEST(HandleIndex, RebuildCoversTablesEntitiesAndObjects) {
  DxfDocument doc;
  doc.entities.push_back(line_with(0x30));
  doc.objects.add(DxfObject::dictionary(0x31, 0, {}, 0));
  doc.ucs_table["U"] = named<DxfUcs>("U", 0x90);
  doc.rebuild_handle_index();
  EXPECT_EQ(doc.handle_index.at(0x30), (HandleLocation{HandlePlace::Entity, HandleTable::None, 0}));
  EXPECT_EQ(doc.handle_index.at(0x31).place, HandlePlace::Object);
  EXPECT_EQ(doc.handle_index.at(1).table, HandleTable::Layers);
  EXPECT_EQ(doc.max_handle, 0x31u);
  EXPECT_EQ(doc.next_handle, 0x91u);   // above the UCS handle the index does not hold
}

}  // namespace

namespace tarsk {
namespace {

// Linetypes named by entities or layers but missing from the table are added once, standard ones
// with their pattern; names already there (in any case) and BYLAYER/BYBLOCK are left alone.
TEST(DxfDocument, AddMissingLinetypes) {
  DxfDocument doc;
  DxfEntityBox dashed = line_with(0x50);
  dashed->common_mut().linetype = "dashed";
  doc.entities.push_back(std::move(dashed));
  DxfEntityBox bylayer = line_with(0x51);
  bylayer->common_mut().linetype = "BYLAYER";
  doc.entities.push_back(std::move(bylayer));
  DxfLayer layer;
  layer.name = "Walls";
  layer.linetype = "MyOwn";
  doc.add_layer(layer);
  const std::size_t before = doc.linetypes.size();
  EXPECT_EQ(doc.add_missing_linetypes(), 2u);
  EXPECT_EQ(doc.linetypes.size(), before + 2);
  EXPECT_EQ(doc.add_missing_linetypes(), 0u);
  bool dashed_has_pattern = false;
  for (const auto& [key, lt] : doc.linetypes) {
    if (lt.name == "dashed") dashed_has_pattern = !lt.elements.empty();
  }
  EXPECT_TRUE(dashed_has_pattern);
}

}  // namespace
}  // namespace tarsk

namespace {

TEST(DxfDocument, WriterViewsOfStylesAndDimensions) {
  DxfDocument doc;
  doc.text_styles.clear();
  DxfTextStyle shape_entry = named<DxfTextStyle>("");
  shape_entry.flags = 1;
  for (DxfTextStyle s : {named<DxfTextStyle>("Annotative"), named<DxfTextStyle>("STANDARD"), shape_entry,
                         named<DxfTextStyle>("Standard")})
    doc.text_styles.emplace(s.name, s);
  std::vector<std::string> order;
  for (const DxfTextStyle* s : doc.text_styles_standard_first()) order.push_back(s->name);
  EXPECT_EQ(order, (std::vector<std::string>{"STANDARD", "Standard", "Annotative", ""}));

  doc.entities.push_back(line_with(1));
  doc.entities.push_back(make_entity(Dimension{}));
  doc.entities.push_back(make_entity(Circle{}));
  Dimension second;
  second.common.handle = 4;
  doc.entities.push_back(make_entity(second));
  doc.paper_space_entities.push_back(line_with(5, true));
  doc.retain_dimensions();
  ASSERT_EQ(doc.entities.size(), 2u);
  EXPECT_EQ(doc.entities[1]->kind(), DxfEntityKind::Dimension);
  EXPECT_EQ(doc.entities[1]->common().handle, 4u);
  EXPECT_EQ(doc.paper_space_entities.size(), 1u);  // only the model-space list was cut
  doc.retain_paper_space_dimensions();
  EXPECT_TRUE(doc.paper_space_entities.empty());

  doc.set_acdsdata_raw("0\nACDSRECORD\n");
  EXPECT_EQ(doc.acdsdata_raw, std::optional<std::string>("0\nACDSRECORD\n"));
}

}  // namespace
