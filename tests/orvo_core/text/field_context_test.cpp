// The field snapshot of a drawing: file facts, counts, the entity properties fields name, and
// when the document's refresh replaces the process-wide snapshot.

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/field_context.hpp>
#include <orvo/core/document/document.hpp>

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

#include <cstdlib>
#include <fstream>
#include <memory>

namespace orvo::cad::field {
namespace {

using core::document::Document;
using entities::EntityId;

template <class E>
void add(Document& doc, std::unique_ptr<E> e, std::string handle) {
  e->properties_mut().handle = std::move(handle);
  doc.add_entity(std::move(e));
}

std::string prop(std::string_view id, std::string_view property) {
  return "%<\\AcObjProp Object(%<\\_ObjId " + std::string(id) + ">%)." + std::string(property) + ">%";
}

TEST(FieldContextOfADrawing, ObjectValuesByHandleAndProperty) {
  Document doc("d");
  add(doc, std::make_unique<entities::Circle>(EntityId{1}, 0, 0, 2), "2A");
  add(doc, std::make_unique<entities::Line>(EntityId{2}, 0, 0, 0, 1), "2B");
  add(doc, std::make_unique<entities::Line>(EntityId{3}, 0, 0, -1, 0), "2C");
  add(doc, std::make_unique<entities::Arc>(EntityId{4}, 0, 0, 3, 0, 1), "2D");
  add(doc, std::make_unique<entities::Ellipse>(EntityId{5}, entities::Point2{0, 0}, entities::Point2{2, 0}, 0.5, 0, 6.283185307179586), "2E");
  const std::string fields = prop("2a", "Area") + prop("2A", "Area") + prop("2A", "Circumference") + prop("2A", "area") +
                             prop("2B", "Angle") + prop("2B", "Length") + prop("2C", "Angle") + prop("2D", "Diameter") +
                             prop("2E", "Radius") + prop("FFFF", "Radius");
  doc.add_entity(std::make_unique<entities::MText>(EntityId{6}, entities::Point2{0, 0}, 1, fields));
  doc.add_entity(std::make_unique<entities::Text>(EntityId{7}, prop("2A", "Area"), entities::Point2{0, 0}, 1));

  const std::vector<ObjectFieldRef> refs = collect_object_refs(doc);
  // Sorted by id then property, byte order, each pair once; ids kept as written.
  const std::vector<ObjectFieldRef> expected{{"2A", "Area"},   {"2A", "Circumference"}, {"2A", "area"},
                                             {"2B", "Angle"},  {"2B", "Length"},        {"2C", "Angle"},
                                             {"2D", "Diameter"}, {"2E", "Radius"},      {"2a", "Area"},
                                             {"FFFF", "Radius"}};
  EXPECT_EQ(refs, expected);

  const FieldContext c(doc, 1000, refs);
  const std::map<std::pair<std::string, std::string>, double> values{
      {{"2A", "Area"}, 3.141592653589793 * 4}, {{"2A", "Circumference"}, 2 * 6.283185307179586},
      {{"2B", "Angle"}, 90},                   {{"2B", "Length"}, 1},
      {{"2C", "Angle"}, 180},                  {{"2D", "Diameter"}, 6}};
  EXPECT_EQ(c.object_values, values);  // "area", an ellipse's radius and an unknown id give nothing
  // A lower-case id finds the upper-case handle.
  EXPECT_EQ(evaluate(prop("2a", "Diameter"), FieldContext(doc, 0, std::vector<ObjectFieldRef>{{"2a", "Diameter"}})), "4");
  EXPECT_EQ(c.document_values, (std::map<std::string, std::string>{{"ENTITY_COUNT", "7"}, {"LAYER_COUNT", "1"}}));
  EXPECT_EQ(c.now, 1000);
  EXPECT_TRUE(FieldContext(doc, 0, {}).object_values.empty());
}

TEST(FieldContextOfADrawing, FileFactsSummaryAndLogin) {
  Document doc("d");
  doc.summary.author = "Ayla";
  doc.summary.title = "Plan";
  ::setenv("USERNAME", "  Deniz  ", 1);
  const FieldContext unsaved(doc, 0, {});
  EXPECT_TRUE(unsaved.file_path.empty());
  EXPECT_FALSE(unsaved.file_size || unsaved.created || unsaved.saved || unsaved.plotted);
  EXPECT_EQ(unsaved.author, "Ayla");
  EXPECT_EQ(unsaved.last_saved_by, "Ayla");
  EXPECT_EQ(unsaved.title, "Plan");
  EXPECT_EQ(unsaved.login, "Deniz");
  ::unsetenv("USERNAME");

  const talvern::test::TempDir dir;
  const std::filesystem::path file = dir.path() / "plan.dxf";
  std::ofstream(file) << "0\nEOF\n";
  doc.file_path = file.string();
  const FieldContext saved(doc, 0, {});
  EXPECT_EQ(saved.file_path, file.string());
  EXPECT_EQ(saved.file_size, 6u);
  EXPECT_TRUE(saved.saved && *saved.saved > 1'700'000'000);
  doc.file_path = (dir.path() / "gone.dxf").string();
  EXPECT_FALSE(FieldContext(doc, 0, {}).file_size);
}

TEST(FieldContextOfADrawing, RefreshReplacesTheSnapshotOnlyWhenAFieldExists) {
  set_current_context(std::nullopt);
  Document plain("plain");
  plain.add_entity(std::make_unique<entities::Text>(EntityId{1}, "no codes %< here", entities::Point2{0, 0}, 1));
  plain.update_fields();
  EXPECT_FALSE(current_context());

  Document with_field("fields");
  with_field.add_entity(std::make_unique<entities::Text>(EntityId{1}, "%<\\AcVar Author>%", entities::Point2{0, 0}, 1));
  with_field.update_fields();
  ASSERT_TRUE(current_context());
  EXPECT_GT(current_context()->now, 1'700'000'000);
  plain.update_fields();  // no field code: the previous snapshot stays
  EXPECT_EQ(current_context()->document_values.at("ENTITY_COUNT"), "1");
  EXPECT_TRUE(current_context().has_value());
}

}  // namespace
}  // namespace orvo::cad::field
