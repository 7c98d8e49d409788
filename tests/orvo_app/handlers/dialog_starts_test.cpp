// RENAME, BDEFINE and DDINSERT open their windows with what they show.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include "typed_session.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvo::ui::app::handlers {
namespace {

TEST(DialogStarts, RenameListsTheDrawingsNamesAfresh) {
  test::TypedSession s;
  {
    auto docs = s.app.documents->write();
    auto* doc = docs->active_document();
    core::document::Layer walls;
    walls.name = "Walls";
    doc->layers.add(walls);
  }
  s.app.handlers.rename_dialog.item = 3;
  s.app.handlers.rename_dialog.new_entry = "stale";
  s.run({"RENAME"});
  const RenameDialog& d = s.app.handlers.rename_dialog;
  EXPECT_TRUE(d.open);
  EXPECT_EQ(d.layer_names, (std::vector<std::string>{"0", "Walls"}));
  EXPECT_EQ(d.text_style_names, std::vector<std::string>{"STANDARD"});
  EXPECT_FALSE(d.dim_style_names.empty());
  EXPECT_TRUE(d.block_names.empty());
  EXPECT_EQ(d.item, 0u);
  EXPECT_TRUE(d.new_entry.empty());
  EXPECT_FALSE(d.pending_rename);
}

TEST(DialogStarts, BlockDefinitionKeepsTheUnitsChosenFirstAndInsertOpens) {
  test::TypedSession s;
  s.app.documents->write()->active_document()->settings.insunits = 4;
  s.run({"BDEFINE"});
  EXPECT_TRUE(s.app.handlers.block_dialog.open);
  EXPECT_EQ(s.app.handlers.block_dialog.units, 4);
  s.app.handlers.block_dialog = BlockDialog{.open = false, .name = "old", .units = 6, .opened_before = true,
                                            .pick_base_point = true, .pick_objects = true, .convert_to_block = false};
  s.run({"BDEFINE"});
  EXPECT_EQ(s.app.handlers.block_dialog.units, 6);
  EXPECT_FALSE(s.app.handlers.block_dialog.name);
  EXPECT_FALSE(s.app.handlers.block_dialog.pick_base_point);
  EXPECT_TRUE(s.app.handlers.block_dialog.convert_to_block);
  s.run({"DDINSERT"});
  EXPECT_TRUE(s.app.handlers.insert_dialog_open);
  EXPECT_FALSE(s.app.command_line.active_command);
}

}  // namespace
}  // namespace orvo::ui::app::handlers
