#include <orvo/ui/app/handlers/rename_objects.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/layer_actions.hpp>

#include <kit/text/utf8.hpp>

#include <fmt/format.h>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using core::document::Document;
using core::document::EntityMap;

bool equal_ascii_nocase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Each entity that names `from` through `field` is given `to`.
template <typename T, typename Field>
void follow_name(Document& doc, const std::string& from, const std::string& to, Field field) {
  doc.apply_to_entity_maps([&](EntityMap& map) {
    for (auto& [id, e] : map) {
      if (T* t = ent::entity_cast<T>(*e); t != nullptr && (t->*field) == from) t->*field = to;
    }
  });
}

void rename_layer_kind(App& app, Document& doc, const std::string& old_name, const std::string& new_name) {
  command_line::CommandLineState& cl = app.command_line;
  if (old_name == "0" || equal_ascii_nocase(old_name, "Defpoints")) {
    return cl.report_error(fmt::format("RENAME: Cannot rename layer \"{}\".", old_name));
  }
  if (!rename_layer(doc, old_name, new_name)) {
    return cl.report_error(fmt::format("RENAME: Layer \"{}\" not found or \"{}\" already exists.", old_name, new_name));
  }
  doc.mark_dirty();
  cl.push_history(fmt::format("RENAME: Layer \"{}\" renamed to \"{}\".", old_name, new_name),
                  command_line::HistoryKind::Message);
}

void rename_block_kind(App& app, Document& doc, const std::string& old_name, const std::string& new_name) {
  command_line::CommandLineState& cl = app.command_line;
  if (old_name.starts_with('*')) return cl.report_error("RENAME: Cannot rename anonymous blocks.");
  if (doc.blocks.contains(new_name)) {
    return cl.report_error(fmt::format("RENAME: Block \"{}\" already exists.", new_name));
  }
  auto node = doc.blocks.extract(old_name);
  if (node.empty()) return cl.report_error(fmt::format("RENAME: Block \"{}\" not found.", old_name));
  node.key() = new_name;
  node.mapped().name = new_name;
  doc.blocks.insert(std::move(node));
  follow_name<ent::Insert>(doc, old_name, new_name, &ent::Insert::block_name);
  doc.mark_dirty();
  cl.push_history(fmt::format("RENAME: Block \"{}\" renamed to \"{}\".", old_name, new_name),
                  command_line::HistoryKind::Message);
}

void rename_text_style_kind(App& app, Document& doc, const std::string& old_name, const std::string& new_name) {
  command_line::CommandLineState& cl = app.command_line;
  if (equal_ascii_nocase(old_name, "standard")) return cl.report_error("RENAME: Cannot rename the Standard text style.");
  auto& styles = doc.text_styles.styles;
  if (styles.contains(new_name)) {
    return cl.report_error(fmt::format("RENAME: Text style \"{}\" already exists.", new_name));
  }
  auto node = styles.extract(old_name);
  if (node.empty()) return cl.report_error(fmt::format("RENAME: Text style \"{}\" not found.", old_name));
  node.key() = new_name;
  node.mapped().name = new_name;
  styles.insert(std::move(node));
  // Texts keep their look: left naming a style that no longer exists they would fall back to
  // the standard one.
  if (doc.text_styles.current == old_name) doc.text_styles.current = new_name;
  follow_name<ent::Text>(doc, old_name, new_name, &ent::Text::style);
  follow_name<ent::MText>(doc, old_name, new_name, &ent::MText::style);
  doc.mark_dirty();
  cl.push_history(fmt::format("RENAME: Text style \"{}\" renamed to \"{}\".", old_name, new_name),
                  command_line::HistoryKind::Message);
}

void rename_dim_style_kind(App& app, Document& doc, const std::string& old_name, const std::string& new_name) {
  command_line::CommandLineState& cl = app.command_line;
  if (equal_ascii_nocase(old_name, "standard")) {
    return cl.report_error("RENAME: Cannot rename the Standard dimension style.");
  }
  auto& table = doc.dimension_styles;
  auto node = table.styles.contains(new_name) ? decltype(table.styles)::node_type{} : table.styles.extract(old_name);
  if (node.empty()) {
    return cl.report_error(
        fmt::format("RENAME: Dimension style \"{}\" not found or \"{}\" already exists.", old_name, new_name));
  }
  node.key() = new_name;
  node.mapped().name = new_name;
  table.styles.insert(std::move(node));
  if (table.current == old_name) table.current = new_name;
  follow_name<ent::Dimension>(doc, old_name, new_name, &ent::Dimension::style_name);
  follow_name<ent::Leader>(doc, old_name, new_name, &ent::Leader::dim_style);
  doc.mark_dirty();
  cl.push_history(fmt::format("RENAME: Dimension style \"{}\" renamed to \"{}\".", old_name, new_name),
                  command_line::HistoryKind::Message);
}

}  // namespace

void carry_out_rename(App& app, const RenameRequest& request) {
  command_line::PendingPrompt& typed = app.command_line.pending;
  typed.rename_kind = request.kind;
  typed.rename_old.clear();
  typed.rename_new.clear();
  typed.rename_stage = 0;
  const std::string old_name(kit::utf8::trim(request.old_name));
  const std::string new_name(kit::utf8::trim(request.new_name));
  if (old_name.empty() || new_name.empty() || old_name == new_name) return;
  auto docs = app.documents->write();
  Document* doc = docs->active_document();
  if (doc == nullptr) return;
  switch (request.kind) {
    case 0: return rename_layer_kind(app, *doc, old_name, new_name);
    case 1: return rename_block_kind(app, *doc, old_name, new_name);
    case 2: return rename_text_style_kind(app, *doc, old_name, new_name);
    case 3: return rename_dim_style_kind(app, *doc, old_name, new_name);
    case 4:
      return app.command_line.report_error(
          "RENAME: Linetypes are predefined and cannot be renamed. Use the Linetype Manager to change linetype "
          "assignments.");
    default: return app.command_line.report_error("RENAME: Unknown object type.");
  }
}

}  // namespace orvo::ui::app::handlers
