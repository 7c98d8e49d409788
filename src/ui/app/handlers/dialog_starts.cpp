#include <orvo/ui/app/handlers/dialog_starts.hpp>

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/rename_objects.hpp>

#include <utility>

namespace orvo::ui::app::handlers {

void start_rename(App& app) {
  // Names typed on the command line (-RENAME) are renamed at once; the window is not opened.
  command_line::PendingPrompt& p = app.command_line.pending;
  if (!p.rename_old.empty() && !p.rename_new.empty()) {
    carry_out_rename(app, RenameRequest{p.rename_old, p.rename_new, p.rename_kind});
    return;
  }
  RenameDialog fresh;
  {
    auto docs = app.documents->read();
    if (const core::document::Document* doc = docs->active_document()) {
      for (const auto& layer : doc->layers.layers) fresh.layer_names.push_back(layer.name);
      for (const auto& [name, def] : doc->blocks) fresh.block_names.push_back(name);
      for (const auto& [name, style] : doc->text_styles.styles) fresh.text_style_names.push_back(name);
      for (const auto& [name, style] : doc->dimension_styles.styles) fresh.dim_style_names.push_back(name);
    }
  }
  fresh.open = true;
  app.handlers.rename_dialog = std::move(fresh);
}

void start_block_dialog(App& app) {
  app.command_line.clear_active_command();
  std::int16_t units = 0;
  {
    auto docs = app.documents->read();
    if (const core::document::Document* doc = docs->active_document()) units = doc->settings.insunits;
  }
  BlockDialog& d = app.handlers.block_dialog;
  if (!d.opened_before) {
    d.units = units;
    d.opened_before = true;
  }
  d.pick_base_point = false;
  d.pick_objects = false;
  d.name.reset();
  d.convert_to_block = true;
  d.open = true;
}

void start_insert_dialog(App& app) {
  app.command_line.clear_active_command();
  app.handlers.insert_dialog_open = true;
}

}  // namespace orvo::ui::app::handlers
