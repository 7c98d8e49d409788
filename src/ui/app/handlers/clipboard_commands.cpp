#include <orvo/ui/app/handlers/clipboard_commands.hpp>

#include <orvo/cad/dxf/import/block_records.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/app/handlers/entity_commit.hpp>
#include <orvo/ui/app/handlers/transform_commands.hpp>

#include <fmt/format.h>

#include <algorithm>

namespace orvo::ui::app::handlers {

namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;
using core::document::Document;

void notice(App& app, std::string_view text) { app.command_line.push_history(text, HistoryKind::Notice); }

bool has_selection(App& app) {
  auto docs = app.documents->read();
  const Document* doc = docs->active_document();
  return doc != nullptr && !doc->selection.empty();
}

}  // namespace

std::string clipboard_summary(const std::vector<std::unique_ptr<cad::entities::Entity>>& entities) {
  // Kinds in the order they first appear.
  std::vector<std::pair<std::string_view, std::size_t>> kinds;
  for (const auto& e : entities) {
    const std::string_view k = e->type_name();
    auto it = std::find_if(kinds.begin(), kinds.end(), [&](const auto& p) { return p.first == k; });
    if (it == kinds.end()) {
      kinds.emplace_back(k, 1);
    } else {
      ++it->second;
    }
  }
  std::string text = fmt::format("Talvern: {} object(s) copied\n", entities.size());
  for (const auto& [kind, n] : kinds) text += fmt::format("  {} x {}\n", n, kind);
  return text;
}

namespace {

// Copies of the selected entities, in id order, and the centre of their bounds.
void copy_selection_to_clipboard(App& app) {
  HandlerState& h = app.handlers;
  auto docs = app.documents->read();
  const Document* doc = docs->active_document();
  if (doc == nullptr) return;
  std::vector<ent::EntityId> ids(doc->selection.begin(), doc->selection.end());
  std::sort(ids.begin(), ids.end());
  h.clipboard.clear();
  ent::Bounds2D b = ent::Bounds2D::empty();
  for (ent::EntityId id : ids) {
    const ent::Entity* e = doc->entity(id);
    if (e == nullptr) continue;
    h.clipboard.push_back(e->clone_box());
    b.add(e->bounds());
  }
  h.clipboard_base = b.is_empty() ? kit::Vec2{0, 0} : (b.min + b.max) * 0.5;
  if (h.put_system_clipboard) h.put_system_clipboard(clipboard_summary(h.clipboard));
}

// Adds copies of the clipboard moved by `shift`, selected in place of the selection, as one undo
// step; the number added.
std::size_t add_copies(App& app, kit::Vec2 shift) {
  std::size_t n = 0;
  commit(app, "Add Entities", [&](Document& doc, Commit& c) {
    doc.clear_selection();
    for (const auto& e : app.handlers.clipboard) {
      std::unique_ptr<ent::Entity> copy = e->clone_box();
      copy->set_id(doc.next_entity_id());
      if (shift.x != 0.0 || shift.y != 0.0) copy->translate(shift.x, shift.y);
      doc.selection.insert(copy->id());
      c.added.push_back(std::move(copy));
    }
    ++doc.selection_generation;
    n = c.added.size();
    return n > 0;
  });
  return n;
}

}  // namespace

void copy_clip(App& app, bool cut) {
  command_line::CommandLineState& cl = app.command_line;
  app.handlers.clipboard_select_pending = 0;
  if (!has_selection(app)) {
    cl.set_active_command(cut ? "CUTCLIP" : "COPYCLIP");
    cl.push_history("Select objects:", HistoryKind::Message);
    reset_draw_state(app.handlers.draw);
    app.handlers.clipboard_select_pending = cut ? 2 : 1;
    return;
  }
  copy_selection_to_clipboard(app);
  if (cut) erase_selection(app);
  if (cl.active_command == "COPYCLIP" || cl.active_command == "CUTCLIP") cl.clear_active_command();
  notice(app, fmt::format("{} object(s) {} to clipboard", app.handlers.clipboard.size(), cut ? "cut" : "copied"));
}

void paste_clip(App& app) {
  const std::size_t n = app.handlers.clipboard.size();
  if (n == 0) {
    notice(app, "Clipboard is empty");
    app.command_line.clear_active_command();
    return;
  }
  enter_mode(app.handlers.draw, ViewportMode::PasteClip);
  app.command_line.push_history(fmt::format("Specify insertion point ({} object(s) in clipboard):", n),
                                HistoryKind::Message);
}

bool paste_pick_pending(const App& app) { return app.handlers.draw.mode == ViewportMode::PasteClip; }

void place_pasted_entities(App& app, kit::Vec2 at) {
  if (app.handlers.clipboard.empty()) {
    notice(app, "Clipboard is empty");
    return;
  }
  const std::size_t n = add_copies(app, at - app.handlers.clipboard_base);
  if (n > 0) notice(app, fmt::format("{} object(s) pasted", n));
}

void paste_original(App& app) {
  if (app.handlers.clipboard.empty()) {
    notice(app, "Clipboard is empty");
    return;
  }
  const std::size_t n = add_copies(app, {0, 0});
  if (n > 0) notice(app, fmt::format("{} object(s) pasted at original coordinates", n));
}

void paste_as_block(App& app) {
  HandlerState& h = app.handlers;
  if (h.clipboard.empty()) {
    notice(app, "Clipboard is empty");
    return;
  }
  std::size_t converted = 0;
  std::string name;
  {
    auto docs = app.documents->write();
    Document* doc = docs->active_document();
    if (doc == nullptr) return;
    for (int k = 1;; ++k) {
      name = fmt::format("_PastedBlock_{}", k);
      if (!doc->blocks.contains(name)) break;
    }
    core::document::BlockDefinition def;
    def.name = name;
    for (const auto& e : h.clipboard) {
      // Moved first so the block's origin is the clipboard's base point.
      std::unique_ptr<ent::Entity> copy = e->clone_box();
      copy->translate(-h.clipboard_base.x, -h.clipboard_base.y);
      if (auto rec = cad::dxf::import::entity_to_block_entity(*copy, &doc->text_styles)) {
        def.entities.push_back(std::move(*rec));
        def.entity_shown.push_back(true);
      }
    }
    converted = def.entities.size();
    if (converted > 0) {
      doc->blocks.emplace(name, std::move(def));
      doc->blocks_changed();
      const kit::Vec2 p = app.viewport.cursor_world;
      auto insert = std::make_unique<ent::Insert>(doc->next_entity_id(), name, p.x, p.y);
      doc->apply_current_properties(insert->properties_mut());
      const ent::EntityId id = insert->id();
      doc->add_entity(std::move(insert));
      doc->clear_selection();
      doc->selection.insert(id);
      ++doc->selection_generation;
      doc->bump_epoch();
    }
  }
  if (converted == 0) {
    notice(app, "No convertible entities in clipboard");
    return;
  }
  app.has_unsaved = true;
  notice(app, fmt::format("Pasted {} object(s) as block '{}'", converted, name));
}

bool clipboard_accept_default(App& app) {
  if (paste_pick_pending(app)) {
    enter_mode(app.handlers.draw, ViewportMode::Select);
    app.command_line.clear_active_command();
    notice(app, "PASTECLIP: Command completed");
    return true;
  }
  const std::uint8_t pending = app.handlers.clipboard_select_pending;
  if (pending == 0) return false;
  app.handlers.clipboard_select_pending = 0;
  if (!has_selection(app)) {
    // Nothing was picked: the command ends rather than asking again.
    app.command_line.clear_active_command();
    return true;
  }
  copy_clip(app, pending == 2);
  return true;
}

void cancel_clipboard(App& app) {
  app.handlers.clipboard_select_pending = 0;
  if (paste_pick_pending(app)) enter_mode(app.handlers.draw, ViewportMode::Select);
}

}  // namespace orvo::ui::app::handlers
