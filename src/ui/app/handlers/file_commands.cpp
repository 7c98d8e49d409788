#include <orvo/ui/app/handlers/file_commands.hpp>

#include <orvo/cad/dxf/export/purge.hpp>
#include <orvo/cad/dxf/export/save_dxf.hpp>
#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>
#include <orvo/ui/app/handlers/file_dialog.hpp>
#include <orvo/ui/settings/options_settings.hpp>

#include <kit/log.hpp>
#include <kit/text/ascii.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace orvo::ui::app::handlers {

namespace {

namespace fs = std::filesystem;
namespace dx = cad::dxf::dxf_export;
using command_line::HistoryKind;

constexpr std::string_view kLogTarget = "orvo::ui::app::file_ops";

bool is_dwg_extension(const std::optional<std::string>& ext) {
  if (!ext) return false;
  const std::string e = kit::ascii_lower(*ext);
  return e == "dwg" || e == "dws" || e == "dwt";
}

bool is_dxf_extension(const std::optional<std::string>& ext) { return ext && kit::ascii_lower(*ext) == "dxf"; }

SaveFormat dxf_format_or_default(SaveFormat f) { return is_dwg_family(f) ? SaveFormat::DxfR2018 : f; }
SaveFormat dwg_format_or_default(SaveFormat f) { return is_dwg_family(f) ? f : SaveFormat::DwgR2000; }

FileFilter filter(std::string label, std::vector<std::string> extensions) {
  return FileFilter{std::move(label), std::move(extensions)};
}

}  // namespace

void hand_off_file_dialog(App& app, FileDialogRequest request, FileDialogAction action) {
  // No native dialog is wired in; the in-app browser takes the request.
  if (app.file_dialog.open()) {
    KIT_LOG_DEBUG(kLogTarget, "file browser already open; '{}' dropped", request.title);
    return;
  }
  const std::size_t n = std::min(app.recent_files.size(), settings::OptionsSettings::recent_files_limit());
  request.recent.assign(app.recent_files.begin(), app.recent_files.begin() + static_cast<std::ptrdiff_t>(n));
  KIT_LOG_INFO(kLogTarget, "file browser opened: {}", request.title);
  app.file_dialog.request = std::move(request);
  app.file_dialog.action = std::move(action);
}

bool confirm_file_dialog(App& app, const fs::path& chosen, std::optional<std::size_t> filter) {
  if (!app.file_dialog.open()) return false;
  FileDialogAction action = std::move(app.file_dialog.action);
  app.file_dialog.close();
  if (action) action(app, chosen, filter);
  return true;
}

void open_drawing_dialog(App& app) {
  if (app.loads.in_progress()) {
    app.command_line.push_error("A file is already being loaded. Please wait.");
    return;
  }
  FileDialogRequest request;
  request.title = "Open Drawing";
  request.filters = {filter("Drawing (*.dwg)", {"dwg"}),
                     filter("DXF (*.dxf)", {"dxf"}),
                     filter("Drawing Standards (*.dws)", {"dws"}),
                     filter("Drawing Template (*.dwt)", {"dwt"}),
                     filter("Design Web Format (*.dwf, *.dwfx)", {"dwf", "dwfx"}),
                     filter("MicroStation Design (*.dgn)", {"dgn"}),
                     filter("All Files (*.*)", {"*"})};
  hand_off_file_dialog(app, std::move(request), [](App& a, const fs::path& path, std::optional<std::size_t>) {
    a.loads.open_in_background(path);
  });
}

void import_drawing_dialog(App& app) {
  if (app.loads.in_progress()) {
    app.command_line.push_error("A file is already being loaded. Please wait.");
    return;
  }
  open_drawing_dialog(app);
  if (app.file_dialog.request && app.file_dialog.request->title == "Open Drawing") {
    app.file_dialog.request->title = "Import Drawing";
  }
}

namespace {

void export_dxf_to_path(App& app, SaveFormat format, bool binary, const fs::path& path) {
  dx::DxfSaveOptions options;
  options.binary = binary;
  options.create_backup = false;
  options.replace_other_format = true;  // chosen in a save dialog
  kit::Result<dx::DxfSaveReport, dx::DxfSaveError> result = tl::make_unexpected(dx::DxfSaveError{});
  {
    auto docs = app.documents->read();
    const core::document::Document* doc = docs->active_document();
    if (doc == nullptr) {
      app.command_line.push_error("Export as DXF: no active document");
      return;
    }
    result = dx::save_dxf(*doc, path, dxf_version_of(format), options);
  }
  if (!result) {
    // The writer's text names the file already; the reason follows it.
    const std::string& m = result.error().message;
    const std::size_t at = m.find("': ");
    app.command_line.push_error("Export failed: " + (at == std::string::npos ? m : m.substr(at + 3)));
    return;
  }
  app.command_line.push_history(fmt::format("Exported: {} ({})", path.string(), save_format_label(format)),
                                HistoryKind::Notice);
}

}  // namespace

void handle_dxfout(App& app, std::optional<SaveFormat> format, bool binary) {
  const SaveFormat f = dxf_format_or_default(format.value_or(SaveFormat::DxfR2018));
  if (binary) app.dxf_binary = true;
  app.command_line.push_history(fmt::format("Current DXF settings: Format= {} Version= {}",
                                            app.dxf_binary ? "Binary" : "ASCII", save_format_label(f)),
                                HistoryKind::Notice);
  std::string name;
  {
    auto docs = app.documents->read();
    const core::document::Document* doc = docs->active_document();
    if (doc == nullptr) {
      app.command_line.push_error("Export as DXF: no active document");
      return;
    }
    name = doc->name;
  }
  FileDialogRequest request;
  request.title = fmt::format("Export as {}", save_format_label(f));
  request.default_name = name + ".dxf";
  request.filters = {filter(std::string(save_format_label(f)), {"dxf"}), filter("All Files (*.*)", {"*"})};
  request.save_mode = true;
  const bool b = app.dxf_binary;
  hand_off_file_dialog(app, std::move(request), [f, b](App& a, const fs::path& path, std::optional<std::size_t>) {
    export_dxf_to_path(a, f, b, path);
  });
}

void handle_dwgconvert(App& app, std::optional<SaveFormat> format) {
  // Without a version the newest DWG is meant.
  const SaveFormat f = format && is_dwg_family(*format) ? *format : SaveFormat::DwgR2018;
  std::string name;
  {
    auto docs = app.documents->read();
    const core::document::Document* doc = docs->active_document();
    if (doc != nullptr) name = doc->name;
    if (doc == nullptr) {
      app.command_line.push_error("DWGCONVERT: no active document");
      return;
    }
  }
  FileDialogRequest request;
  request.title = fmt::format("DWG Convert — {}", save_format_label(f));
  request.default_name = name + ".dwg";
  request.filters = {filter(std::string(save_format_label(f)), {std::string(save_format_extension(f))}),
                     filter("DWG Files (*.dwg)", {"dwg"})};
  request.save_mode = true;
  hand_off_file_dialog(app, std::move(request), [f](App& a, const fs::path& path, std::optional<std::size_t>) {
    save_document_dwg(a, path, f);
  });
}

void handle_save(App& app) {
  std::optional<std::string> file;
  {
    auto docs = app.documents->read();
    const core::document::Document* doc = docs->active_document();
    if (doc == nullptr) return;
    file = doc->file_path;
  }
  if (!file) {
    handle_save_as(app);
    return;
  }
  const fs::path path(*file);
  const auto ext = file_extension(path);
  if (is_dwg_extension(ext)) {
    save_document_dwg(app, path, dwg_format_or_default(app.save_dxf_version));
  } else if (is_dxf_extension(ext)) {
    save_document_dxf(app, path, dxf_format_or_default(app.save_dxf_version), app.dxf_binary);
  } else {
    // A drawing opened from another kind of file (DGN, DWF ...) is never written over its source
    // in DXF: the user picks the new file.
    handle_save_as(app);
  }
}

void handle_save_as(App& app) {
  const SaveFormat fmt_now = app.save_dxf_version;
  const bool binary = app.dxf_binary;
  std::string default_name;
  {
    auto docs = app.documents->read();
    const core::document::Document* doc = docs->active_document();
    if (doc == nullptr) return;
    default_name = fmt::format("{}.{}", doc->name, save_format_extension(fmt_now));
  }
  FileDialogRequest request;
  request.title = fmt::format("Save As \u2014 {}", save_format_label(fmt_now));
  request.default_name = std::move(default_name);
  for (SaveFormat f : kSaveAsFormats) {
    request.filters.push_back(filter(std::string(save_format_label(f)), {std::string(save_format_extension(f))}));
  }
  request.filters.push_back(filter("All Files (*.*)", {"*"}));
  const auto at = std::find(kSaveAsFormats.begin(), kSaveAsFormats.end(), fmt_now);
  request.selected_filter = at == kSaveAsFormats.end() ? 0 : static_cast<std::size_t>(at - kSaveAsFormats.begin());
  request.save_mode = true;
  const SaveAsRequest captured{fmt_now, binary};
  hand_off_file_dialog(app, std::move(request),
                       [captured](App& a, const fs::path& path, std::optional<std::size_t> filter_index) {
                         save_as_to_path(a, captured, path, filter_index);
                       });
}

void save_as_to_path(App& app, const SaveAsRequest& request, fs::path path, std::optional<std::size_t> filter_index) {
  SaveFormat format = request.current_format;
  if (filter_index && *filter_index < kSaveAsFormats.size()) {
    format = kSaveAsFormats[*filter_index];
  } else {
    const auto ext = file_extension(path);
    if (is_dwg_extension(ext)) {
      format = dwg_format_or_default(request.current_format);
    } else if (is_dxf_extension(ext)) {
      format = dxf_format_or_default(request.current_format);
    } else {
      path.replace_extension(std::string(save_format_extension(request.current_format)));
      KIT_LOG_WARN(kLogTarget, "[Save As] Path has no recognized extension ('{}'), derived {} from status bar: {}",
                   ext ? kit::ascii_lower(*ext) : std::string(), is_dwg_family(format) ? "DWG" : "DXF",
                   command_line::debug_name(format));
    }
  }
  bool saved = false;
  if (is_dwg_family(format)) {
    saved = save_document_dwg(app, path, format);
    app.dxf_binary = false;
  } else {
    // The user chose this file in a save dialog, which is where replacing it is confirmed.
    saved = save_document_dxf(app, path, format, request.binary, true);
    app.dxf_binary = request.binary;
  }
  // Only a file that was written becomes the drawing's file: after a failed Save As, SAVE asks again.
  if (saved) {
    {
      auto docs = app.documents->write();
      if (core::document::Document* doc = docs->active_document()) {
        doc->file_path = path.string();
        doc->name = cad::dxf::import::document_name_for(path.string());  // the title follows the new file
      }
    }
    if (const auto action = std::exchange(app.close_after_save, std::nullopt)) carry_out_pending_close(app, *action);
  } else {
    app.close_after_save.reset();  // the drawing stays open with its changes
  }
}

bool save_document_dxf(App& app, const fs::path& path, SaveFormat format, bool binary, bool replace_other_format) {
  const std::string name = display_name_of(path);
  dx::DxfSaveOptions options;
  options.binary = binary;
  options.replace_other_format = replace_other_format;
  options.create_backup = settings::OptionsSettings::current().create_backup;
  options.configured_autosave_dir = app.autosave_dir;
  kit::Result<dx::DxfSaveReport, dx::DxfSaveError> result = tl::make_unexpected(dx::DxfSaveError{});
  {
    auto docs = app.documents->write();
    core::document::Document* doc = docs->active_document();
    if (doc == nullptr) return false;
    if (app.autopurge_on_save) {
      const dx::PurgeCounts purged = dx::purge_unused(*doc);
      if (purged.total() > 0) KIT_LOG_INFO(kLogTarget, "autopurge: {} unused named objects purged", purged.total());
    }
    const auto version = dxf_version_of(dxf_format_or_default(format));
    // A drawing read from DXF is written from its parsed file: unchanged, as read; edited, with
    // only the changed entities replaced.
    DxfSource* source = app.dxf_sources.find(*doc);
    if (source != nullptr) {
      options.change_baseline = &source->baseline;
      result = dx::save_dxf(*doc, *source->parsed, path, version, options);
      if (result && result->road == dx::DxfSaveRoad::Full) {
        app.dxf_sources.forget(*doc);  // the parsed file no longer matches the drawing
      } else if (result && !dx::is_in_autosave_folder(path, options.configured_autosave_dir)) {
        source->file = path.string();
      }
    } else {
      result = dx::save_dxf(*doc, path, version, options);
    }
  }
  if (!result) {
    // The writer logs its own failures; refusals before writing are logged here.
    if (result.error().kind != dx::DxfSaveErrorKind::Write) KIT_LOG_ERROR(kLogTarget, "{}", result.error().message);
    app.command_line.push_error(result.error().message);
    return false;
  }
  if (!dx::is_in_autosave_folder(path, options.configured_autosave_dir)) {
    app.has_unsaved = false;
    auto docs = app.documents->write();
    if (core::document::Document* doc = docs->active_document()) doc->mark_saved();
  }
  app.command_line.push_history(fmt::format("Saved '{}': {} entities written", name, result->entities),
                                HistoryKind::Notice);
  return true;
}

bool save_document_dwg(App& app, const fs::path& path, SaveFormat format) {
  const std::string name = display_name_of(path);
  const std::string reason =
      fmt::format("DWG files cannot be written ({}); nothing was saved. Use Save As to save as DXF",
                  save_format_label(format));
  KIT_LOG_ERROR(kLogTarget, "DWG save failed: {}", reason);
  app.command_line.push_error(fmt::format("Failed to save '{}': {}", name, reason));
  return false;
}

}  // namespace orvo::ui::app::handlers
