// The OBJECTS section a drawing without objects of its own gets: its dictionaries, the records
// they hold and the pointers between those records and the entities, read back by our reader.
#include <tarsk/entities/mleader.hpp>
#include <tarsk/reader/document_reader.hpp>
#include <tarsk/writer/writer.hpp>

#include "writer_support.hpp"

#include <gtest/gtest.h>

#include <algorithm>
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

}  // namespace
