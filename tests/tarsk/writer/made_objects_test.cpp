// The OBJECTS section a drawing without objects of its own gets: its dictionaries, the records
// they hold and the pointers between those records and the entities, read back by our reader.
#include <tarsk/entities/mleader.hpp>
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/writer/writer.hpp>

#include "support/testdata.hpp"
#include "writer_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using namespace tarsk;
using namespace tarsk::writer;
using tarsk_writer_test::binary_to_ascii;

DxfObject made(std::string type, Handle handle, DxfObject::Record record) {
  DxfObject o;
  o.object_type = std::move(type);
  o.handle = handle;
  o.record = std::move(record);
  return o;
}

DxfDocument read_back(DxfDocument& doc, DxfVersion version, DxfFormat format) {
  const WrittenDxf written = write_dxf_bytes(doc, version, format);
  std::string text = written.bytes;
  if (format == DxfFormat::Binary) {
    const auto ascii = binary_to_ascii(written.bytes);
    EXPECT_TRUE(ascii);
    text = ascii.value_or("");
  }
  auto back = read_dxf_text(text);
  EXPECT_TRUE(back);
  return back ? std::move(back->document) : DxfDocument{};
}

const DxfObject* object(const DxfDocument& doc, Handle h) {
  for (const DxfObject& o : doc.objects.items) {
    if (o.handle == h) return &o;
  }
  return nullptr;
}

const DxfObject::Dictionary& root_of(const DxfDocument& doc) {
  static const DxfObject::Dictionary none;
  const DxfObject* root = object(doc, doc.objects.root_handle);
  return root && root->as<DxfObject::Dictionary>() ? *root->as<DxfObject::Dictionary>() : none;
}

std::vector<std::string> names(const DxfObject::Dictionary& d) {
  std::vector<std::string> out;
  for (const DictionaryEntry& e : d.entries) out.push_back(e.name);
  return out;
}

// The dictionary a root entry names, with its owner checked to be the root.
const DxfObject::Dictionary* named_dictionary(const DxfDocument& doc, std::string_view name) {
  for (const DictionaryEntry& e : root_of(doc).entries) {
    if (e.name != name) continue;
    const DxfObject* o = object(doc, e.handle);
    if (!o || o->owner_handle != doc.objects.root_handle) return nullptr;
    return o->as<DxfObject::Dictionary>();
  }
  return nullptr;
}

Handle dictionary_handle(const DxfDocument& doc, std::string_view name) {
  for (const DictionaryEntry& e : root_of(doc).entries) {
    if (e.name == name) return e.handle;
  }
  return 0;
}

DxfObject group(std::string name, Handle handle) {
  DxfObject::Group g;
  g.name = std::move(name);
  return made("GROUP", handle, g);
}

// R13 and R14 get the root with the groups and the standard multiline style, nothing else of
// the drawing's objects; R12 has no objects at all.
TEST(MadeObjects, OldReleasesGetTheMinimalForm) {
  struct Case {
    DxfVersion version;
    DxfFormat format;
  };
  for (const Case c : {Case{DxfVersion::R13, DxfFormat::Ascii}, Case{DxfVersion::R14, DxfFormat::Ascii},
                       Case{DxfVersion::R14, DxfFormat::Binary}}) {
    DxfDocument doc;
    doc.objects.add(group("Doors", 0x600));
    doc.objects.add(group("Windows", 0));
    DxfObject::MLineStyle own;
    own.name = "Standard";
    doc.objects.add(made("MLINESTYLE", 0x610, own));
    doc.objects.add(made("TABLESTYLE", 0x620, DxfObject::TableStyle{}));
    DxfDocument back = read_back(doc, c.version, c.format);
    SCOPED_TRACE(std::string(acadver_of(c.version)));
    EXPECT_EQ(names(root_of(back)), (std::vector<std::string>{"ACAD_GROUP", "ACAD_MLINESTYLE"}));
    std::vector<std::string> types;
    for (const DxfObject& o : back.objects.items) types.push_back(o.object_type);
    EXPECT_EQ(types, (std::vector<std::string>{"DICTIONARY", "DICTIONARY", "GROUP", "GROUP", "DICTIONARY", "MLINESTYLE"}));
    const DxfObject::Dictionary* groups = named_dictionary(back, "ACAD_GROUP");
    ASSERT_TRUE(groups);
    ASSERT_EQ(names(*groups), (std::vector<std::string>{"Doors", "Windows"}));
    EXPECT_EQ(groups->entries[0].handle, 0x600u);
    for (const DictionaryEntry& e : groups->entries) {
      const DxfObject* g = object(back, e.handle);   // a group without a handle was given one
      ASSERT_TRUE(g && g->as<DxfObject::Group>()) << e.name;
      EXPECT_EQ(g->owner_handle, dictionary_handle(back, "ACAD_GROUP"));
    }
    const DxfObject::Dictionary* mline_styles = named_dictionary(back, "ACAD_MLINESTYLE");
    ASSERT_TRUE(mline_styles && mline_styles->entries.size() == 1);
    const DxfObject* standard = object(back, mline_styles->entries[0].handle);
    ASSERT_TRUE(standard && standard->as<DxfObject::MLineStyle>());
    EXPECT_NE(standard->handle, 0x610u);   // the drawing's own style is not written
    EXPECT_EQ(standard->as<DxfObject::MLineStyle>()->elements.size(), 2u);
    EXPECT_EQ(standard->owner_handle, dictionary_handle(back, "ACAD_MLINESTYLE"));
  }
  DxfDocument doc;
  doc.objects.add(group("Doors", 0x600));
  EXPECT_TRUE(read_back(doc, DxfVersion::R12, DxfFormat::Ascii).objects.items.empty());
}

// A drawing with multileaders gets the "Standard" multileader style, which they name; one
// without gets no such dictionary.
TEST(MadeObjects, MultileadersGetTheStandardStyle) {
  for (const DxfFormat format : {DxfFormat::Ascii, DxfFormat::Binary}) {
    for (const DxfVersion version : {DxfVersion::R2000, DxfVersion::R2018}) {
      DxfDocument doc;
      MLeader leader;
      leader.push_leader({{0.0, 0.0, 0.0}, {10.0, 5.0, 0.0}});
      leader.mleader_style_handle = 0x700;   // names no object of the drawing
      doc.entities.push_back(make_entity(std::move(leader)));
      DxfDocument back = read_back(doc, version, format);
      const std::vector<std::string> root = names(root_of(back));
      EXPECT_EQ(root, (std::vector<std::string>{"ACAD_GROUP", "ACAD_LAYOUT", "ACAD_PLOTSTYLENAME",
                                                "ACAD_MLEADERSTYLE", "ACAD_MLINESTYLE"}));
      const DxfObject::Dictionary* styles = named_dictionary(back, "ACAD_MLEADERSTYLE");
      ASSERT_TRUE(styles);
      ASSERT_EQ(names(*styles), std::vector<std::string>{"Standard"});
      const DxfObject* standard = object(back, styles->entries[0].handle);
      ASSERT_TRUE(standard && standard->as<DxfObject::MLeaderStyle>());
      EXPECT_EQ(standard->owner_handle, dictionary_handle(back, "ACAD_MLEADERSTYLE"));
      ASSERT_EQ(back.entities.size(), 1u);
      const auto* written = entity_cast<MLeader>(*back.entities[0]);
      ASSERT_TRUE(written);
      EXPECT_EQ(written->mleader_style_handle, standard->handle);
    }
  }
  DxfDocument plain;
  EXPECT_FALSE(named_dictionary(read_back(plain, DxfVersion::R2018, DxfFormat::Ascii), "ACAD_MLEADERSTYLE"));
}

// The drawing's table styles go under a dictionary of their own, each named by its description
// ("Standard" when empty); one without a handle gets one, named alike by entry and record.
TEST(MadeObjects, TableStylesGetTheirDictionary) {
  DxfDocument doc;
  doc.objects.add(made("TABLESTYLE", 0, DxfObject::TableStyle{}));
  DxfObject::TableStyle wide;
  wide.description = "Wide";
  wide.horizontal_margin = 0.5;
  doc.objects.add(made("TABLESTYLE", 0x720, wide));
  for (const DxfVersion version : {DxfVersion::R2000, DxfVersion::R2018}) {
    DxfDocument back = read_back(doc, version, DxfFormat::Ascii);
    EXPECT_EQ(names(root_of(back)).back(), "ACAD_TABLESTYLE");
    const DxfObject::Dictionary* styles = named_dictionary(back, "ACAD_TABLESTYLE");
    ASSERT_TRUE(styles);
    ASSERT_EQ(names(*styles), (std::vector<std::string>{"Standard", "Wide"}));
    EXPECT_NE(styles->entries[0].handle, 0u);
    EXPECT_EQ(styles->entries[1].handle, 0x720u);
    for (const DictionaryEntry& e : styles->entries) {
      const DxfObject* style = object(back, e.handle);
      ASSERT_TRUE(style && style->as<DxfObject::TableStyle>()) << e.name;
      EXPECT_EQ(style->owner_handle, dictionary_handle(back, "ACAD_TABLESTYLE"));
    }
    EXPECT_EQ(object(back, 0x720)->as<DxfObject::TableStyle>()->horizontal_margin, 0.5);
  }
  DxfDocument plain;
  EXPECT_FALSE(named_dictionary(read_back(plain, DxfVersion::R2018, DxfFormat::Ascii), "ACAD_TABLESTYLE"));
}

Image image(Handle handle, Handle definition) {
  Image i;
  i.common.handle = handle;
  i.image_def_handle = definition;
  i.u_vector = {1.0, 0.0, 0.0};
  i.v_vector = {0.0, 1.0, 0.0};
  i.image_size_u = 640.0;
  i.image_size_v = 480.0;
  return i;
}

DxfObject definition(std::string path, Handle handle) {
  DxfObject::ImageDef d;
  d.file_name = std::move(path);
  return made("IMAGEDEF", handle, d);
}

// Images that show a definition bring the image dictionary, the definitions under it, and a
// reactor per image that the image names and that names the image.
TEST(MadeObjects, ImagesGetTheirDictionaryAndReactors) {
  DxfDocument doc;
  doc.objects.add(definition("", 0x800));
  doc.objects.add(definition("site/plan.png", 0x801));
  // Only in a block: still enough to bring the dictionary.
  DxfBlock block;
  block.name = "PHOTO";
  block.entities.push_back(make_entity(image(0x810, 0x801)));
  doc.blocks.emplace(block.name, std::move(block));
  Image paper = image(0x811, 0x800);
  paper.common.paper_space = true;
  doc.paper_space_entities.push_back(make_entity(std::move(paper)));
  for (const DxfFormat format : {DxfFormat::Ascii, DxfFormat::Binary}) {
    SCOPED_TRACE(format == DxfFormat::Ascii ? "ascii" : "binary");
    DxfDocument back = read_back(doc, DxfVersion::R2018, format);
    const DxfObject::Dictionary* images = named_dictionary(back, "ACAD_IMAGE_DICT");
    ASSERT_TRUE(images);
    EXPECT_EQ(names(*images), (std::vector<std::string>{"IMAGE0", "site/plan.png"}));
    for (const DictionaryEntry& e : images->entries) {
      const DxfObject* d = object(back, e.handle);
      ASSERT_TRUE(d && d->as<DxfObject::ImageDef>()) << e.name;
      EXPECT_EQ(d->owner_handle, dictionary_handle(back, "ACAD_IMAGE_DICT"));
    }
    std::vector<const Image*> written;
    auto collect = [&](const std::vector<DxfEntityBox>& list) {
      for (const DxfEntityBox& e : list) {
        if (const Image* i = entity_cast<Image>(*e)) written.push_back(i);
      }
    };
    collect(back.entities);
    collect(back.paper_space_entities);
    for (const auto& [name, b] : back.blocks) collect(b.entities);
    ASSERT_EQ(written.size(), 2u);
    for (const Image* i : written) {
      const DxfObject* reactor = object(back, i->image_def_reactor_handle);
      ASSERT_TRUE(reactor) << i->common.handle;
      EXPECT_EQ(reactor->object_type, "IMAGEDEF_REACTOR");
      EXPECT_EQ(reactor->owner_handle, i->common.handle);
    }
  }
  // Nor definitions without an image, nor an image without definitions, bring it.
  DxfDocument unshown;
  unshown.objects.add(definition("a.png", 0x800));
  DxfDocument unknown;
  unknown.entities.push_back(make_entity(image(0x810, 0x800)));
  for (DxfDocument* d : {&unshown, &unknown}) {
    DxfDocument back = read_back(*d, DxfVersion::R2018, DxfFormat::Ascii);
    EXPECT_FALSE(named_dictionary(back, "ACAD_IMAGE_DICT"));
    for (const DxfObject& o : back.objects.items) {
      EXPECT_NE(o.object_type, "IMAGEDEF_REACTOR");
      EXPECT_NE(o.object_type, "IMAGEDEF");
    }
    for (const DxfEntityBox& e : back.entities) EXPECT_FALSE(entity_cast<Image>(*e));   // its frame only
  }
}

DxfObject layout(Handle handle, std::string name, std::int16_t tab, double paper_width) {
  LayoutData l;
  l.name = std::move(name);
  l.tab_order = tab;
  l.paper_width = paper_width;
  return DxfObject::layout(handle, 0, l);
}

// The value of the first pair of `code` after the AcDbLayout marker, or of the first pair when
// `code` comes before it.
std::string pair_value(const DxfObject& o, std::int32_t code) {
  for (const RawPair& p : o.raw_pairs) {
    if (p.code == code) return p.value;
  }
  return {};
}

// Without a root dictionary the drawing's layouts become the written ones: paper-space layouts
// by tab order (equal orders in drawing order), each with the values of the first layout of its
// name and the block record of its place; "MODEL" is neither model space nor a paper space.
TEST(MadeObjects, LayoutsFollowTheDrawingsOwn) {
  DxfDocument doc;
  DxfObject model = layout(0x500, "Model", 0, 500.0);
  model.as<DxfObject::Layout>()->rotation = 1;
  doc.objects.add(std::move(model));
  doc.objects.add(layout(0x501, "B", 2, 300.0));
  DxfObject a = layout(0x502, "A", 1, 100.0);
  a.as<DxfObject::Layout>()->margin_left = 5.0;
  doc.objects.add(std::move(a));
  doc.objects.add(layout(0x503, "C", 2, 250.0));
  doc.objects.add(layout(0x504, "MODEL", 0, 700.0));
  doc.objects.add(layout(0x505, "A", 9, 999.0));
  DxfBlock second_sheet;
  second_sheet.name = "*Paper_Space0";
  doc.blocks.emplace(second_sheet.name, std::move(second_sheet));
  for (const DxfFormat format : {DxfFormat::Ascii, DxfFormat::Binary}) {
    for (const DxfVersion version : {DxfVersion::R2000, DxfVersion::R2018}) {
      SCOPED_TRACE(std::string(acadver_of(version)) + (format == DxfFormat::Ascii ? " ascii" : " binary"));
      DxfDocument back = read_back(doc, version, format);
      const DxfObject::Dictionary* layouts = named_dictionary(back, "ACAD_LAYOUT");
      ASSERT_TRUE(layouts);
      ASSERT_EQ(names(*layouts), (std::vector<std::string>{"Model", "A", "B", "C", "A"}));
      const DxfBlockRecord* paper = back.find_block_record("*Paper_Space");
      const DxfBlockRecord* paper0 = back.find_block_record("*Paper_Space0");
      ASSERT_TRUE(paper && paper0);
      struct Expect {
        double paper_width;
        std::int16_t tab;
        Handle record;
      };
      const std::array<Expect, 4> expected{Expect{100.0, 1, paper->handle}, Expect{300.0, 2, paper0->handle},
                                           Expect{250.0, 2, paper->handle}, Expect{100.0, 1, paper->handle}};
      const DxfObject* m = object(back, layouts->entries[0].handle);
      ASSERT_TRUE(m && m->as<DxfObject::Layout>());
      EXPECT_EQ(m->as<DxfObject::Layout>()->paper_width, 500.0);
      EXPECT_EQ(m->as<DxfObject::Layout>()->rotation, 0);   // model space keeps its rotation under 74
      EXPECT_EQ(pair_value(*m, 74), "1");
      EXPECT_EQ(m->owner_handle, dictionary_handle(back, "ACAD_LAYOUT"));
      for (std::size_t i = 0; i < expected.size(); ++i) {
        const DxfObject* o = object(back, layouts->entries[i + 1].handle);
        ASSERT_TRUE(o && o->as<DxfObject::Layout>()) << i;
        const LayoutData& l = *o->as<DxfObject::Layout>();
        EXPECT_EQ(l.paper_width, expected[i].paper_width) << i;
        EXPECT_EQ(l.tab_order, expected[i].tab) << i;
        EXPECT_EQ(l.block_record_handle, expected[i].record) << i;
        EXPECT_EQ(l.margin_left, i == 0 || i == 3 ? 5.0 : 6.35) << i;
      }
      // The drawing's own layout objects are not written.
      for (Handle h = 0x500; h <= 0x505; ++h) EXPECT_FALSE(object(back, h)) << h;
    }
  }
  // A drawing without layouts gets "Layout1" on an A4 sheet; model space takes the defaults.
  DxfDocument bare;
  bare.objects.add(group("Doors", 0x600));
  DxfDocument back = read_back(bare, DxfVersion::R2018, DxfFormat::Ascii);
  const DxfObject::Dictionary* layouts = named_dictionary(back, "ACAD_LAYOUT");
  ASSERT_TRUE(layouts);
  ASSERT_EQ(names(*layouts), (std::vector<std::string>{"Model", "Layout1"}));
  const DxfObject* m = object(back, layouts->entries[0].handle);
  ASSERT_TRUE(m);
  EXPECT_EQ(pair_value(*m, 74), "5");
  const DxfObject* sheet = object(back, layouts->entries[1].handle);
  ASSERT_TRUE(sheet && sheet->as<DxfObject::Layout>());
  EXPECT_EQ(sheet->as<DxfObject::Layout>()->paper_width, 210.0);
  EXPECT_EQ(sheet->as<DxfObject::Layout>()->tab_order, 1);
}

// The drawing's other objects follow the made ones: dictionaries its entities reach through
// their extension dictionaries (and what those hold), and every object of a kind not made here.
// Dictionaries nothing reaches go, as do the kinds the made objects stand for.
TEST(MadeObjects, TheDrawingsOtherObjectsFollow) {
  DxfDocument doc;
  Line line;
  line.end = {1.0, 0.0, 0.0};
  line.common.xdictionary_handle = 0x801;
  line.common.pointers.reactors = {0x820, 0x999};   // the second names nothing written
  doc.entities.push_back(make_entity(std::move(line)));
  DxfObject::Dictionary reached;
  reached.entries = {{"DATA", 0x800}};
  DxfObject reached_dictionary = made("DICTIONARY", 0x801, reached);
  reached_dictionary.owner_handle = 0x802;
  doc.objects.add(std::move(reached_dictionary));
  DxfObject::XRecord data;
  data.data = {{1, "hello"}};
  DxfObject xrecord = made("XRECORD", 0x800, data);
  xrecord.owner_handle = 0x801;
  doc.objects.add(std::move(xrecord));
  DxfObject::Dictionary stray;
  stray.entries = {{"X", 0x811}};
  doc.objects.add(made("DICTIONARY", 0x810, stray));
  doc.objects.add(made("XRECORD", 0x811, DxfObject::XRecord{}));
  doc.objects.add(made("VISUALSTYLE", 0x820, DxfObject::VisualStyle{}));
  doc.objects.add(made("MLINESTYLE", 0x840, DxfObject::MLineStyle{}));
  // One as read from a file: it goes back as its own pairs.
  DxfObject::XRecord read_data;
  read_data.data = {{1, "as read"}};
  DxfObject read = made("XRECORD", 0x850, read_data);
  // Its pointer to the multiline style, which is not written, is left out.
  read.raw_pairs = {{5, "850"}, {330, "0"}, {100, "AcDbXrecord"}, {280, "1"}, {1, "as read"}, {340, "840"}, {340, "820"}};
  doc.objects.add(std::move(read));
  for (const DxfFormat format : {DxfFormat::Ascii, DxfFormat::Binary}) {
    for (const DxfVersion version : {DxfVersion::R2000, DxfVersion::R2018}) {
      SCOPED_TRACE(std::string(acadver_of(version)) + (format == DxfFormat::Ascii ? " ascii" : " binary"));
      DxfDocument back = read_back(doc, version, format);
      const DxfObject* d = object(back, 0x801);
      ASSERT_TRUE(d && d->as<DxfObject::Dictionary>());
      EXPECT_EQ(names(*d->as<DxfObject::Dictionary>()), std::vector<std::string>{"DATA"});
      const DxfObject* x = object(back, 0x800);
      ASSERT_TRUE(x && x->as<DxfObject::XRecord>());
      EXPECT_EQ(x->as<DxfObject::XRecord>()->data, (std::vector<RawPair>{{1, "hello"}}));
      EXPECT_EQ(x->owner_handle, 0x801u);
      EXPECT_TRUE(object(back, 0x811));
      EXPECT_TRUE(object(back, 0x820));
      EXPECT_FALSE(object(back, 0x810));
      EXPECT_FALSE(object(back, 0x840));
      const DxfObject* as_read = object(back, 0x850);
      ASSERT_TRUE(as_read && as_read->as<DxfObject::XRecord>());
      EXPECT_EQ(as_read->as<DxfObject::XRecord>()->data, (std::vector<RawPair>{{1, "as read"}, {340, "820"}}));
      for (const DxfObject& o : back.objects.items) EXPECT_NE(o.handle, 0u) << o.object_type;
      ASSERT_EQ(back.entities.size(), 1u);
      EXPECT_EQ(back.entities[0]->common().xdictionary_handle, std::optional<Handle>(0x801));
      EXPECT_EQ(back.entities[0]->common().pointers.reactors, std::vector<Handle>{0x820});
    }
  }
}

// A drawing marked for made objects keeps its root dictionary's own entries after the standard
// ones, with the dictionaries they name under the new root; its standard dictionaries give way
// to the made ones, whatever their case. Unmarked, the same drawing writes its objects back.
TEST(MadeObjects, RootEntriesOfTheDrawingAreKept) {
  auto drawing = [](bool pass_through) {
    DxfDocument doc;
    doc.pass_through = pass_through;
    DxfObject::Dictionary root;
    root.entries = {{"acad_Group", 0x901}, {"MY_APP", 0x902}};
    doc.objects.push_dictionary(made("DICTIONARY", 0x900, root));
    DxfObject groups = made("DICTIONARY", 0x901, DxfObject::Dictionary{});
    groups.owner_handle = 0x900;
    doc.objects.add(std::move(groups));
    DxfObject::Dictionary app;
    app.entries = {{"NESTED", 0x903}, {"REC", 0x904}};
    DxfObject app_dictionary = made("DICTIONARY", 0x902, app);
    app_dictionary.owner_handle = 0x900;
    doc.objects.add(std::move(app_dictionary));
    DxfObject nested = made("DICTIONARY", 0x903, DxfObject::Dictionary{});
    nested.owner_handle = 0x902;
    doc.objects.add(std::move(nested));
    DxfObject record = made("XRECORD", 0x904, DxfObject::XRecord{});
    record.owner_handle = 0x902;
    doc.objects.add(std::move(record));
    return doc;
  };
  for (const DxfFormat format : {DxfFormat::Ascii, DxfFormat::Binary}) {
    SCOPED_TRACE(format == DxfFormat::Ascii ? "ascii" : "binary");
    DxfDocument doc = drawing(false);
    DxfDocument back = read_back(doc, DxfVersion::R2018, format);
    EXPECT_NE(back.objects.root_handle, 0x900u);
    EXPECT_EQ(names(root_of(back)), (std::vector<std::string>{"ACAD_GROUP", "ACAD_LAYOUT", "ACAD_PLOTSTYLENAME",
                                                              "ACAD_MLINESTYLE", "MY_APP"}));
    EXPECT_EQ(dictionary_handle(back, "MY_APP"), 0x902u);
    const DxfObject* app = object(back, 0x902);
    ASSERT_TRUE(app && app->as<DxfObject::Dictionary>());
    EXPECT_EQ(app->owner_handle, back.objects.root_handle);
    // What hangs below a kept entry comes along, dictionaries included, so no owner names nothing.
    EXPECT_EQ(names(*app->as<DxfObject::Dictionary>()), (std::vector<std::string>{"NESTED", "REC"}));
    EXPECT_TRUE(object(back, 0x904));
    EXPECT_TRUE(object(back, 0x903));
    EXPECT_FALSE(object(back, 0x901));
    EXPECT_FALSE(object(back, 0x900));

    DxfDocument own = drawing(true);
    DxfDocument kept = read_back(own, DxfVersion::R2018, format);
    EXPECT_EQ(kept.objects.root_handle, 0x900u);
    EXPECT_EQ(names(root_of(kept)), (std::vector<std::string>{"acad_Group", "MY_APP"}));
    EXPECT_TRUE(object(kept, 0x903));
  }
}

// Multileaders read from a file name a style of the written file when the writer builds the
// objects: the made "Standard" one stands for the drawing's own.
TEST(MadeObjects, ReadMultileadersNameAWrittenStyle) {
  TALVERN_REQUIRE_TESTDATA(path, "dxf/2018_Leader.dxf");
  auto read = read_dxf_file(path);
  ASSERT_TRUE(read);
  read->document.pass_through = false;
  DxfDocument back = read_back(read->document, DxfVersion::R2018, DxfFormat::Ascii);
  std::size_t leaders = 0;
  for (const DxfEntityBox& e : back.entities) {
    const MLeader* m = entity_cast<MLeader>(*e);
    if (m == nullptr) continue;
    ++leaders;
    const DxfObject* style = object(back, m->mleader_style_handle);
    ASSERT_TRUE(style) << m->common.handle;
    EXPECT_TRUE(style->as<DxfObject::MLeaderStyle>());
  }
  EXPECT_GT(leaders, 0u);
}

}  // namespace
