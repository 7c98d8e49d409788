// The Rename, Block Definition and Insert windows driven through whole frames: each command
// opens its window, and its OK does the command's job on the drawing.

#include "headless_app.hpp"

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/ui/app/handlers/rename_objects.hpp>
#include <orvo/ui/app/layer_actions.hpp>

#include <gtest/gtest.h>

#include <imgui.h>

#include <algorithm>

namespace orvo::ui::app::test {
namespace {

using gui::Key;
namespace ent = cad::entities;
namespace doc_ns = core::document;

void run(HeadlessApp& h, std::string_view command) {
  ImGui::SetWindowFocus(nullptr);
  h.type(command);
  h.frame(2);
  h.key(Key::Enter);
  h.frame(2);
}

bool has_line(const std::vector<std::string>& lines, std::string_view text) {
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}

template <typename F>
void edit(HeadlessApp& h, F&& f) {
  auto docs = h.app().documents->write();
  f(*docs->active_document());
}

std::vector<const ent::Insert*> references(const doc_ns::Document& doc) {
  std::vector<const ent::Insert*> out;
  for (const auto& [id, e] : doc.entities()) {
    if (const auto* ref = dynamic_cast<const ent::Insert*>(e.get())) out.push_back(ref);
  }
  return out;
}

void add_block(doc_ns::Document& d, const std::string& name) {
  doc_ns::BlockDefinition def;
  def.name = name;
  d.blocks.insert_or_assign(name, std::move(def));
}

TEST(RenameWindow, OkRenamesThePickedLayerAndWhatIsOnIt) {
  HeadlessApp h;
  h.start();
  ent::EntityId line{};
  edit(h, [&](doc_ns::Document& d) {
    d.layers.add(new_layer_record("Walls"));
    auto l = std::make_unique<ent::Line>(d.next_entity_id(), 0, 0, 10, 0);
    l->properties_mut().layer = "Walls";
    line = l->id();
    d.add_entity(std::move(l));
  });
  run(h, "RENAME");
  handlers::RenameDialog& d = h.app().handlers.rename_dialog;
  ASSERT_TRUE(d.open);
  EXPECT_TRUE(std::find(d.layer_names.begin(), d.layer_names.end(), "Walls") != d.layer_names.end());
  d.old_entry = "Walls";  // as a pick in the item list leaves it
  d.new_entry = "  Outer Walls ";
  h.frame();
  h.click(footer_button_centre("Rename", 1));  // OK
  EXPECT_FALSE(d.open);
  EXPECT_TRUE(has_line(h.history(), "RENAME: Layer \"Walls\" renamed to \"Outer Walls\"."));
  const auto docs = h.app().documents->read();
  const doc_ns::Document& doc = *docs->active_document();
  EXPECT_NE(doc.layers.get("Outer Walls"), nullptr);
  EXPECT_EQ(doc.entity(line)->properties().layer, "Outer Walls");
}

TEST(RenameWindow, BlankOrUnchangedNamesCloseSilentlyAndCancelKeepsTheDrawing) {
  HeadlessApp h;
  h.start();
  for (const char* typed : {"   ", "Walls"}) {
    run(h, "RENAME");
    handlers::RenameDialog& d = h.app().handlers.rename_dialog;
    d.old_entry = "Walls";
    d.new_entry = typed;
    h.frame();
    const std::size_t lines = h.history().size();
    h.click(footer_button_centre("Rename", 1));
    EXPECT_FALSE(d.open) << typed;
    EXPECT_EQ(h.history().size(), lines) << typed;
  }
  run(h, "RENAME");
  h.app().handlers.rename_dialog.old_entry = "0";
  h.app().handlers.rename_dialog.new_entry = "Zero";
  h.frame();
  h.click(footer_button_centre("Rename", 0));  // Cancel
  EXPECT_FALSE(h.app().handlers.rename_dialog.open);
  const auto docs = h.app().documents->read();
  EXPECT_NE(docs->active_document()->layers.get("0"), nullptr);
}

TEST(RenameRequests, RulesPerKind) {
  HeadlessApp h;
  h.start();
  ent::EntityId same{}, other_case{};
  edit(h, [&](doc_ns::Document& d) {
    add_block(d, "Door");
    add_block(d, "Window");
    auto a = std::make_unique<ent::Insert>(d.next_entity_id(), "Door", 0, 0);
    same = a->id();
    d.add_entity(std::move(a));
    auto b = std::make_unique<ent::Insert>(d.next_entity_id(), "DOOR", 5, 0);
    other_case = b->id();
    d.add_entity(std::move(b));
  });
  struct Case {
    handlers::RenameRequest request;
    std::string line;
  };
  const Case cases[] = {
      {{"0", "Zero", 0}, "RENAME: Cannot rename layer \"0\"."},
      {{"defpoints", "X", 0}, "RENAME: Cannot rename layer \"defpoints\"."},
      {{"Nope", "X", 0}, "RENAME: Layer \"Nope\" not found or \"X\" already exists."},
      {{"*U1", "X", 1}, "RENAME: Cannot rename anonymous blocks."},
      {{"Door", "Window", 1}, "RENAME: Block \"Window\" already exists."},
      {{"Gate", "X", 1}, "RENAME: Block \"Gate\" not found."},
      {{"Door", "Entry", 1}, "RENAME: Block \"Door\" renamed to \"Entry\"."},
      {{"standard", "X", 2}, "RENAME: Cannot rename the Standard text style."},
      {{"STANDARD", "X", 3}, "RENAME: Cannot rename the Standard dimension style."},
      {{"ISO-25", "Metric", 3}, "RENAME: Dimension style \"ISO-25\" renamed to \"Metric\"."},
      {{"Nope", "X", 3}, "RENAME: Dimension style \"Nope\" not found or \"X\" already exists."},
      {{"Dashed", "X", 4},
       "RENAME: Linetypes are predefined and cannot be renamed. Use the Linetype Manager to change linetype "
       "assignments."},
      {{"a", "b", 9}, "RENAME: Unknown object type."},
  };
  for (const Case& c : cases) {
    handlers::carry_out_rename(h.app(), c.request);
    EXPECT_EQ(h.app().command_line.history.back().text, c.line);
  }
  const auto docs = h.app().documents->read();
  const doc_ns::Document& doc = *docs->active_document();
  EXPECT_TRUE(doc.blocks.contains("Entry"));
  EXPECT_EQ(doc.blocks.at("Entry").name, "Entry");
  EXPECT_FALSE(doc.blocks.contains("Door"));
  EXPECT_EQ(dynamic_cast<const ent::Insert*>(doc.entity(same))->block_name, "Entry");
  EXPECT_EQ(dynamic_cast<const ent::Insert*>(doc.entity(other_case))->block_name, "DOOR");  // another spelling stays
  EXPECT_TRUE(doc.dimension_styles.styles.contains("Metric"));
}

TEST(BlockDefinitionWindow, OkTurnsTheSelectionIntoABlockAtTheTypedBasePoint) {
  HeadlessApp h;
  h.start();
  ent::EntityId line{};
  edit(h, [&](doc_ns::Document& d) {
    auto l = std::make_unique<ent::Line>(d.next_entity_id(), 10, 10, 20, 10);
    line = l->id();
    d.add_entity(std::move(l));
  });
  run(h, "BDEFINE");
  ASSERT_TRUE(h.app().handlers.block_dialog.open);
  // Nothing selected, no name: the name is asked for first, and the window stays.
  h.click(footer_button_centre("Block Definition", 1));
  EXPECT_EQ(h.app().block_window.error, std::optional<std::string>("Block name cannot be empty."));
  h.app().handlers.block_dialog.name = "  Bolt ";
  h.frame();
  h.click(footer_button_centre("Block Definition", 1));
  EXPECT_EQ(h.app().block_window.error, std::optional<std::string>("No objects selected. Use 'Select objects'."));
  EXPECT_TRUE(h.app().handlers.block_dialog.open);

  edit(h, [&](doc_ns::Document& d) { d.selection.insert(line); });
  h.app().block_window.base_x = 10;
  h.app().block_window.base_y = 10;
  h.frame();
  h.click(footer_button_centre("Block Definition", 1));
  EXPECT_FALSE(h.app().handlers.block_dialog.open);
  EXPECT_TRUE(has_line(h.history(), "Block 'Bolt' created with 1 entities."));
  const auto docs = h.app().documents->read();
  const doc_ns::Document& doc = *docs->active_document();
  ASSERT_TRUE(doc.blocks.contains("Bolt"));
  EXPECT_EQ(doc.entity(line), nullptr);  // converted into the reference
  const auto refs = references(doc);
  ASSERT_EQ(refs.size(), 1u);
  EXPECT_EQ(refs[0]->block_name, "Bolt");
  EXPECT_DOUBLE_EQ(refs[0]->insertion_point.x, 10.0);
}

TEST(InsertWindow, OkPlacesTheChosenBlockAtTheTypedPointOrThePickedOne) {
  HeadlessApp h;
  h.start();
  edit(h, [&](doc_ns::Document& d) {
    add_block(d, "beam");
    add_block(d, "Anchor");
    add_block(d, "*U2");
  });
  run(h, "DDINSERT");
  ASSERT_TRUE(h.app().handlers.insert_dialog_open);
  h.frame();
  InsertDialogState& s = h.app().insert_dialog;
  EXPECT_EQ(s.block_name, "Anchor");  // the first of the sorted list, anonymous blocks left out
  s.block_name = "beam";
  s.point_on_screen = false;
  s.insert_x = 10;
  s.insert_y = 20;
  s.scale_x = 2;
  s.scale_y = 7;  // uniform scale: Y and Z follow X
  s.rotation = 45;
  h.frame();
  h.click(footer_button_centre("Insert", 1));
  EXPECT_FALSE(h.app().handlers.insert_dialog_open);
  EXPECT_TRUE(has_line(h.history(), "Block 'beam' inserted at (10.0000, 20.0000)."));
  {
    const auto docs = h.app().documents->read();
    const auto refs = references(*docs->active_document());
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0]->block_name, "beam");
    EXPECT_DOUBLE_EQ(refs[0]->y_scale, 2.0);
    EXPECT_DOUBLE_EQ(refs[0]->z_scale, 2.0);
    EXPECT_DOUBLE_EQ(refs[0]->rotation, 45.0);
  }

  // With the point on screen the point is typed after OK.
  run(h, "DDINSERT");
  s.point_on_screen = true;
  h.frame();
  h.click(footer_button_centre("Insert", 1));
  EXPECT_TRUE(has_line(h.history(), "Inserting block 'beam'. Specify insertion point:"));
  EXPECT_EQ(h.app().command_line.active_command, std::optional<std::string>("INSERT"));
  run(h, "5,6");
  EXPECT_FALSE(h.app().command_line.active_command);
  const auto docs = h.app().documents->read();
  const auto refs = references(*docs->active_document());
  ASSERT_EQ(refs.size(), 2u);
  EXPECT_TRUE(std::any_of(refs.begin(), refs.end(), [](const ent::Insert* r) {
    return r->insertion_point.x == 5.0 && r->insertion_point.y == 6.0;
  }));
}

TEST(InsertWindow, NoInsertableBlockMeansNoOk) {
  HeadlessApp h;
  h.start();
  run(h, "DDINSERT");
  h.frame();
  h.click(footer_button_centre("Insert", 1));
  EXPECT_TRUE(h.app().handlers.insert_dialog_open);  // OK is disabled without a block
  h.click(footer_button_centre("Insert", 0));
  EXPECT_FALSE(h.app().handlers.insert_dialog_open);
  EXPECT_DOUBLE_EQ(insert_unit_factor(1, 4), 25.4);
  EXPECT_DOUBLE_EQ(insert_unit_factor(0, 4), 1.0);
}

}  // namespace
}  // namespace orvo::ui::app::test
