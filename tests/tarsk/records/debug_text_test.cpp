// The debug text of records: every member in declaration order, nested records, lists, optionals,
// variants, handles and quoted text, compact and pretty.
#include <tarsk/debug/describe.hpp>
#include <tarsk/entities/entity.hpp>
#include <tarsk/reader/document_reader.hpp>

#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using tarsk::DebugForm;

template <class T>
std::string text_of(const T& value, DebugForm form = DebugForm::Compact) {
  tarsk::DebugFormatter f(form);
  f.write(value);
  return std::move(f).take();
}

// The member names at the top level of a compact rendering, in the order written.
std::vector<std::string> top_members(const std::string& text) {
  std::vector<std::string> names;
  int depth = 0;
  bool in_text = false;
  std::string word;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_text) {
      if (c == '\\') ++i;
      else if (c == '"') in_text = false;
      continue;
    }
    if (c == '"') in_text = true;
    else if (c == '{' || c == '[' || c == '(') ++depth;
    else if (c == '}' || c == ']' || c == ')') --depth;
    else if (depth == 1 && c == ':' && !word.empty()) names.push_back(word);
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') word += c;
    else word.clear();
  }
  return names;
}

TEST(DebugText, MembersInDeclarationOrderPerRecordKind) {
  tarsk::Insert insert;
  insert.attributes.emplace_back();
  tarsk::DxfObject object = tarsk::DxfObject::dictionary(0x1F, 0, {{"ACAD_GROUP", 0x20}}, 1);

  struct Case {
    std::string text;
    std::vector<std::string> members;
  };
  const std::vector<Case> cases{
      {tarsk::debug_text(tarsk::Line{}, DebugForm::Compact), {"common", "start", "end", "thickness"}},
      {tarsk::debug_text(tarsk::Arc{}, DebugForm::Compact),
       {"common", "center", "radius", "start_angle", "end_angle", "thickness"}},
      {tarsk::debug_text(insert, DebugForm::Compact),
       {"common", "block_name", "position", "x_scale", "y_scale", "z_scale", "rotation", "column_count", "row_count",
        "column_spacing", "row_spacing", "has_attributes", "attributes"}},
      {tarsk::debug_text(tarsk::LwPolyline{}, DebugForm::Compact),
       {"common", "vertex_count", "flag", "const_width", "elevation", "thickness", "extrusion", "vertices"}},
      {tarsk::debug_text(tarsk::Mesh{}, DebugForm::Compact),
       {"common", "version", "blend_crease", "subdivision_level", "vertices", "faces", "edges", "property_overrides"}},
      {tarsk::debug_text(tarsk::DxfUcs{}, DebugForm::Compact),
       {"name", "handle", "origin", "x_axis", "y_axis", "flags", "extra_codes"}},
      {tarsk::debug_text(object, DebugForm::Compact),
       {"object_type", "handle", "owner_handle", "record", "raw_pairs"}},
  };
  for (const Case& c : cases) EXPECT_EQ(top_members(c.text), c.members) << c.text;

  // Nested records render whole, in their own declaration order.
  const std::string insert_text = tarsk::debug_text(insert, DebugForm::Compact);
  EXPECT_NE(insert_text.find("attributes: [Attrib { common: EntityCommon { handle: Handle(0), layer: \"0\""),
            std::string::npos)
      << insert_text;
  EXPECT_NE(tarsk::debug_text(object, DebugForm::Compact)
                .find("record: Dictionary { entries: [DictionaryEntry { name: \"ACAD_GROUP\", handle: Handle(32) }], "
                      "hard_owner: false, cloning: 1 }"),
            std::string::npos);
}

TEST(DebugText, ValueForms) {
  tarsk::LwVertex vertex{1.0, -2.5, 0.5, 0.0, 0.0, 3};
  tarsk::HatchBoundaryPath path;
  path.polyline_vertices = {{{1, 2, 0}, 0.25}};
  tarsk::MLineVertex mline;
  mline.element_parameters = {{1.0, 2.0}, {}};
  tarsk::HandlePointers pointers;
  pointers.owner = 0x1A;
  pointers.reactors = {1, 2};

  struct Case {
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases{
      {text_of(tarsk::Point3D{1, 2, 3}), "Point3D { x: 1.0, y: 2.0, z: 3.0 }"},
      {text_of(vertex),
       "LwVertex { x: 1.0, y: -2.5, bulge: 0.5, start_width: 0.0, end_width: 0.0, vertex_id: Some(3) }"},
      {text_of(tarsk::LwVertex{}),
       "LwVertex { x: 0.0, y: 0.0, bulge: 0.0, start_width: 0.0, end_width: 0.0, vertex_id: None }"},
      {text_of(tarsk::Color{tarsk::color::ByLayer{}}), "ByLayer"},
      {text_of(tarsk::Color{tarsk::color::Index{7}}), "Index { index: 7 }"},
      {text_of(pointers),
       "HandlePointers { owner: Some(Handle(26)), soft_pointers: [], hard_pointers: [], arbitrary_pointers: [], "
       "reactors: [Handle(1), Handle(2)] }"},
      {text_of(tarsk::RawPair{1, "say \"hi\"\\\n\tend"}), "RawPair { code: 1, value: \"say \\\"hi\\\"\\\\\\n\\tend\" }"},
      {text_of(tarsk::MTextAttachment::MiddleCenter), "MiddleCenter"},
      {text_of(path.polyline_vertices), "[(Point3D { x: 1.0, y: 2.0, z: 0.0 }, 0.25)]"},
      {text_of(mline.element_parameters), "[[1.0, 2.0], []]"},
      {text_of(tarsk::XDataValue{tarsk::xdata::ControlStringOpen{}}), "ControlStringOpen"},
      {text_of(tarsk::XDataValue{tarsk::xdata::Handle{0xFF}}), "Handle { value: Handle(255) }"},
      {text_of(std::string("\x01")), "\"\\u{1}\""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(DebugText, PrettyFormIndentsEveryMember) {
  tarsk::MeshFace face{{1, 2}};
  EXPECT_EQ(text_of(face, DebugForm::Pretty),
            "MeshFace {\n"
            "    vertex_indices: [\n"
            "        1,\n"
            "        2,\n"
            "    ],\n"
            "}");
  EXPECT_EQ(text_of(tarsk::MeshFace{}, DebugForm::Pretty), "MeshFace {\n    vertex_indices: [],\n}");
}

TEST(DebugText, BoxedEntityRendersItsRecord) {
  tarsk::Line line;
  line.common.handle = 42;
  line.common.layer = "Walls";
  line.end = {3, 4, 0};
  const tarsk::DxfEntityBox box = tarsk::make_entity(line);
  const std::string text = box->debug_string();
  EXPECT_EQ(text, tarsk::debug_text(line, DebugForm::Compact));
  EXPECT_EQ(text.rfind("Line { common: EntityCommon { handle: Handle(42), layer: \"Walls\", linetype: \"\", color: "
                       "ByLayer, lineweight: -1,",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("}, start: Point3D { x: 0.0, y: 0.0, z: 0.0 }, end: Point3D { x: 3.0, y: 4.0, z: 0.0 }, "
                      "thickness: 0.0 }"),
            std::string::npos)
      << text;
  const std::string pretty = box->debug_string(DebugForm::Pretty);
  EXPECT_EQ(pretty.rfind("Line {\n    common: EntityCommon {\n        handle: Handle(42),\n", 0), 0u) << pretty;
  EXPECT_TRUE(pretty.ends_with("    thickness: 0.0,\n}")) << pretty;
}

// Brackets and braces outside quoted text pair up; the compact form is one line and the pretty
// form indents by whole steps of four.
void expect_well_formed(const std::string& compact, const std::string& pretty) {
  for (const std::string* text : {&compact, &pretty}) {
    std::vector<char> open;
    bool in_text = false;
    for (std::size_t i = 0; i < text->size(); ++i) {
      const char c = (*text)[i];
      if (in_text) {
        if (c == '\\') ++i;
        else if (c == '"') in_text = false;
        continue;
      }
      if (c == '"') in_text = true;
      if (c == '{' || c == '[' || c == '(') open.push_back(c);
      if (c == '}' || c == ']' || c == ')') {
        ASSERT_FALSE(open.empty()) << *text;
        const char expected = c == '}' ? '{' : c == ']' ? '[' : '(';
        ASSERT_EQ(open.back(), expected) << *text;
        open.pop_back();
      }
    }
    EXPECT_TRUE(open.empty() && !in_text) << *text;
  }
  EXPECT_EQ(compact.find('\n'), std::string::npos);
  std::size_t start = 0;
  while (start < pretty.size()) {
    const std::size_t end = std::min(pretty.find('\n', start), pretty.size());
    const std::size_t indent = pretty.find_first_not_of(' ', start) - start;
    EXPECT_EQ(indent % 4, 0u) << pretty.substr(start, end - start);
    start = end + 1;
  }
}

// Every record of a real drawing renders whole: entities, table records and objects.
TEST(DebugText, EveryRecordOfARealDrawingIsWellFormed) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  for (const char* name : {"example_2018.dxf", "2018_Leader.dxf"}) {
    auto read = tarsk::read_dxf_file(dir / name);
    ASSERT_TRUE(read) << name;
    const tarsk::DxfDocument& doc = read->document;
    std::size_t records = 0;
    auto check_list = [&](const std::vector<tarsk::DxfEntityBox>& list) {
      for (const auto& e : list) {
        expect_well_formed(e->debug_string(), e->debug_string(DebugForm::Pretty));
        ++records;
      }
    };
    check_list(doc.entities);
    check_list(doc.paper_space_entities);
    for (const auto& [block_name, block] : doc.blocks) check_list(block.entities);
    for (const auto& [layer_name, layer] : doc.layers) {
      expect_well_formed(tarsk::debug_text(layer, DebugForm::Compact), tarsk::debug_text(layer, DebugForm::Pretty));
    }
    for (const tarsk::DxfObject& o : doc.objects.items) {
      expect_well_formed(tarsk::debug_text(o, DebugForm::Compact), tarsk::debug_text(o, DebugForm::Pretty));
      ++records;
    }
    EXPECT_GT(records, 10u) << name;
  }
}

}  // namespace
