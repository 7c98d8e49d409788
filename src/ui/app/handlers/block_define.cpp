#include <orvo/ui/app/handlers/block_define.hpp>

#include <orvo/cad/dxf/import/block_records.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/app/handlers/entity_commit.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <vector>

namespace orvo::ui::app::handlers {

namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;
using core::document::Document;

constexpr std::string_view kNamePrompt = "Enter block name:";

bool has_selection(App& app) {
  auto docs = app.documents->read();
  const Document* doc = docs->active_document();
  return doc != nullptr && !doc->selection.empty();
}

}  // namespace

void start_block_define(App& app) {
  command_line::CommandLineState& cl = app.command_line;
  app.handlers.block_select_pending = false;
  cl.set_active_command("BLOCK");
  cl.block_base_point_pending = false;
  if (!has_selection(app)) {
    cl.block_name_pending = false;
    cl.push_history("Select objects:", HistoryKind::Message);
    reset_draw_state(app.handlers.draw);
    app.handlers.block_select_pending = true;
    return;
  }
  cl.block_name_pending = true;
  // The typed command already asked for the name; a start after a selection asks now.
  if (cl.history.empty() || cl.history.back().text != kNamePrompt) cl.push_history(kNamePrompt, HistoryKind::Message);
}

bool block_define_accept_default(App& app) {
  if (!app.handlers.block_select_pending || app.command_line.active_command != "BLOCK") return false;
  app.handlers.block_select_pending = false;
  if (!has_selection(app)) {
    app.command_line.clear_active_command();
    return true;
  }
  start_block_define(app);
  return true;
}

bool block_base_point(App& app, kit::Vec2 at) {
  command_line::CommandLineState& cl = app.command_line;
  if (!cl.block_base_point_pending || cl.active_command != "BLOCK") return false;
  const std::string name = std::exchange(cl.block_name, std::string());
  cl.block_base_point_pending = false;
  cl.clear_active_command();
  // Typed at the command line, the block takes the place of what it was made from.
  create_block_from_selection(app, name, at, BlockObjectAction::ConvertToBlock);
  return true;
}

void create_block_from_selection(App& app, const std::string& name, kit::Vec2 base, BlockObjectAction action) {
  core::document::BlockDefinition def;
  def.name = name;
  std::vector<ent::EntityId> converted;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    if (doc == nullptr) {
      app.command_line.push_error("No active document");
      return;
    }
    std::vector<ent::EntityId> ids(doc->selection.begin(), doc->selection.end());
    std::sort(ids.begin(), ids.end());
    for (ent::EntityId id : ids) {
      const ent::Entity* e = doc->entity(id);
      if (e == nullptr) continue;
      // Moved first, so the records are relative to the base point.
      std::unique_ptr<ent::Entity> copy = e->clone_box();
      copy->translate(-base.x, -base.y);
      if (auto rec = cad::dxf::import::entity_to_block_entity(*copy, &doc->text_styles)) {
        def.entities.push_back(std::move(*rec));
        converted.push_back(id);
      }
    }
  }
  if (converted.empty()) {
    app.command_line.push_error("No convertible entities selected.");
    return;
  }
  bool redefined = false;
  commit(app, "Block Define", [&](Document& doc, Commit& c) {
    redefined = doc.blocks.contains(name);
    doc.blocks.insert_or_assign(name, std::move(def));
    doc.blocks_changed();
    if (action != BlockObjectAction::Retain) {
      c.removed = converted;
      if (action == BlockObjectAction::ConvertToBlock) {
        auto ref = std::make_unique<ent::Insert>(doc.next_entity_id(), name, base.x, base.y);
        doc.apply_current_properties(ref->properties_mut());
        c.added.push_back(std::move(ref));
      }
    }
    doc.clear_selection();
    return true;
  });
  app.has_unsaved = true;
  app.command_line.push_history(fmt::format("Block '{}' {} with {} entities.", name, redefined ? "redefined" : "created",
                                            converted.size()),
                                HistoryKind::Message);
}

void cancel_block_define(App& app) {
  app.handlers.block_select_pending = false;
  command_line::CommandLineState& cl = app.command_line;
  cl.block_name_pending = false;
  cl.block_base_point_pending = false;
  cl.block_name.clear();
}

}  // namespace orvo::ui::app::handlers
