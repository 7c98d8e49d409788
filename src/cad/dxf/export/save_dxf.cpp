#include <orvo/cad/dxf/export/save_dxf.hpp>

#include <orvo/cad/dxf/export/document_export.hpp>

#include <tarsk/writer/writer.hpp>

#include <kit/log.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>

namespace orvo::cad::dxf::dxf_export {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLogTarget = "orvo::ui::app::file_ops";
constexpr std::string_view kExportTarget = "orvo::cad::dxf::export";

bool begins_with_folder(const fs::path& path, const fs::path& folder) {
  if (folder.empty()) return false;
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty()) continue;  // a trailing separator
    if (p == path.end() || p->native() != f->native()) return false;
  }
  return true;
}

std::string display_name(const fs::path& target) {
  const std::string name = target.filename().string();
  return name.empty() || !kit::utf8::is_valid(name) ? std::string("file") : name;
}

// The first bytes of an existing file; none when it cannot be read.
std::optional<std::string> file_head(const fs::path& path, std::size_t n) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string head(n, '\0');
  in.read(head.data(), static_cast<std::streamsize>(n));
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  if (fs::equivalent(a, b, ec)) return true;
  return fs::weakly_canonical(a, ec) == fs::weakly_canonical(b, ec);
}

// Applications named by the extended data of records going into `doc`, registered there.
void register_xdata_apps(const tarsk::DxfEntityBox& record, tarsk::DxfDocument& doc) {
  for (const tarsk::XDataBlock& b : record->common().xdata.blocks) {
    if (b.app_name.empty()) continue;
    bool known = false;
    for (const auto& [key, app] : doc.app_ids) known = known || kit::iequals_ascii(app.name, b.app_name);
    if (known) continue;
    tarsk::DxfAppId app;
    app.name = b.app_name;
    doc.add_appid(std::move(app));
  }
}

void register_xdata_apps(const std::vector<tarsk::DxfEntityBox>& records, tarsk::DxfDocument& doc) {
  for (const tarsk::DxfEntityBox& r : records) register_xdata_apps(r, doc);
}

template <class Map>
bool keeps_every_name(const Map& before, const Map& now) {
  return std::all_of(before.begin(), before.end(), [&](const auto& kv) { return now.contains(kv.first); });
}

bool tables_can_travel(const TablesSnapshot& before, const TablesSnapshot& now) {
  // The source's blocks and viewport configurations are written as read.
  // So are its objects, which hold the layer states and the centre-mark settings.
  if (before.blocks != now.blocks || before.viewport_configs != now.viewport_configs ||
      before.layer_states != now.layer_states || before.settings.centerexe != now.settings.centerexe ||
      before.settings.centerltscale != now.settings.centerltscale ||
      before.settings.centermarkexe != now.settings.centermarkexe || before.summary != now.summary ||
      before.mline_styles != now.mline_styles || before.table_styles != now.table_styles ||
      before.linetype_marks != now.linetype_marks) {
    return false;
  }
  for (const auto& l : before.layers) {
    if (std::none_of(now.layers.begin(), now.layers.end(), [&](const auto& m) { return m.name == l.name; })) return false;
  }
  return keeps_every_name(before.linetypes, now.linetypes) && keeps_every_name(before.text_styles, now.text_styles) &&
         keeps_every_name(before.dimension_styles, now.dimension_styles) && keeps_every_name(before.ucs, now.ucs) &&
         keeps_every_name(before.views, now.views);
}

}  // namespace

fs::path default_autosave_folder() {
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  if (ec) tmp = "/tmp";
  return tmp / "talvern_autosave";
}

fs::path autosave_folder(std::string_view configured) {
  const std::string_view trimmed = kit::utf8::trim(configured);
  if (trimmed.empty()) return default_autosave_folder();
  return fs::path(std::string(trimmed));
}

bool is_in_autosave_folder(const fs::path& path, std::string_view configured) {
  return begins_with_folder(path, default_autosave_folder()) || begins_with_folder(path, autosave_folder(configured));
}

fs::path backup_path_for(const fs::path& target) {
  fs::path out = target;
  out.replace_extension("bak");
  return out;
}

std::optional<fs::path> create_backup_copy(const fs::path& target, std::string_view configured_autosave_dir) {
  if (is_in_autosave_folder(target, configured_autosave_dir)) return std::nullopt;
  std::error_code ec;
  if (!fs::is_regular_file(target, ec) || ec) return std::nullopt;
  const fs::path backup = backup_path_for(target);
  if (backup == target) return std::nullopt;
  fs::copy_file(target, backup, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    KIT_LOG_WARN(kLogTarget, "ISAVEBAK: backup of {} to {} failed: {}", target.string(), backup.string(), ec.message());
    return std::nullopt;
  }
  return backup;
}

bool looks_like_dxf(std::string_view head) {
  if (head.starts_with("AutoCAD Binary DXF")) return true;
  if (head.starts_with("\xEF\xBB\xBF")) head.remove_prefix(3);
  // ASCII: an optional comment block, then group code 0 and "SECTION"; both start with a
  // number on the first line.
  std::size_t i = 0;
  while (i < head.size() && (head[i] == ' ' || head[i] == '\t')) ++i;
  const std::size_t digits = i;
  while (i < head.size() && std::isdigit(static_cast<unsigned char>(head[i])) != 0) ++i;
  if (i == digits) return false;
  while (i < head.size() && (head[i] == ' ' || head[i] == '\t')) ++i;
  return i < head.size() && (head[i] == '\r' || head[i] == '\n');
}

namespace {

kit::Result<DxfSaveReport, DxfSaveError> save_road(const core::document::Document& doc, tarsk::DxfDocument* source,
                                                   const fs::path& target, tarsk::DxfVersion version,
                                                   const DxfSaveOptions& options) {
  const std::string name = display_name(target);
  std::error_code ec;
  const bool exists = fs::exists(target, ec);
  if (exists && doc.partial_load_layers && doc.file_path && same_file(fs::path(*doc.file_path), target)) {
    return tl::make_unexpected(DxfSaveError{
        DxfSaveErrorKind::PartialDrawing,
        fmt::format("Failed to save '{}': the drawing was opened in part; use Save As to keep the source file", name)});
  }
  if (exists && !options.replace_other_format && fs::is_regular_file(target, ec)) {
    const auto head = file_head(target, 64);
    if (head && !head->empty() && !looks_like_dxf(*head)) {
      return tl::make_unexpected(DxfSaveError{
          DxfSaveErrorKind::OtherFormat,
          fmt::format("Failed to save '{}': the file is not a DXF file; use Save As to replace it", name)});
    }
  }

  DxfSaveReport report;
  if (options.create_backup) report.backup = create_backup_copy(target, options.configured_autosave_dir);

  std::optional<ExportedDxf> exported;
  tarsk::DxfDocument* to_write = nullptr;
  std::optional<ChangeBaseline>* baseline = options.change_baseline;
  std::vector<std::pair<core::document::EntityId, tarsk::Handle>> assigned;
  if (source != nullptr && baseline != nullptr && *baseline && !doc.partial_load_layers) {
    const EntityDiff diff = diff_against_baseline(**baseline, doc);
    const TablesSnapshot now = snapshot_tables(doc);
    const bool tables_changed = (*baseline)->tables != now;
    // Changed or added table records are written over the source's; a removed one or a block
    // edit (the source's block definitions are written as read) needs the full export.
    const bool tables_travel = !tables_changed || tables_can_travel((*baseline)->tables, now);
    std::optional<DxfDelta> delta;
    if (diff.unmatched == 0 && tables_travel) delta = build_dxf_delta(diff, doc, *source);
    if (delta && delta->unconvertible.empty()) {
      register_xdata_apps(delta->delta.added, *source);
      for (const auto& [h, record] : delta->delta.modified) register_xdata_apps(record, *source);
      const tarsk::DeltaReport applied = source->apply_delta(std::move(delta->delta));
      if (tables_changed) reauthor_tables(doc, *source);
      KIT_LOG_INFO(kExportTarget, "delta-save: {} added, {} removed, {} modified (not_found {}, deferred {})",
                   applied.added, applied.removed, applied.modified, applied.not_found.size(), applied.deferred.size());
      report.road = DxfSaveRoad::Delta;
      report.delta_added = applied.added;
      report.delta_removed = applied.removed;
      report.delta_modified = applied.modified;
      report.entities = source->entities.size() + source->paper_space_entities.size();
      assigned = std::move(delta->assigned);
      to_write = source;
    } else {
      KIT_LOG_WARN(kExportTarget,
                   "delta-save: falling back to a full export ({} unconvertible entity change(s){}{}) so no edit is lost",
                   delta ? delta->unconvertible.size() : 0, diff.unmatched > 0 ? " + entities without a handle" : "",
                   tables_travel ? "" : " + a removed table record or a block edit");
    }
  } else if (source != nullptr && !doc.modified() && !doc.partial_load_layers) {
    // A partly opened drawing lacks what was not loaded, so its parsed source (which has it all)
    // is not what the user sees either; only an unchanged, whole drawing passes through.
    report.pass_through = true;
    report.road = DxfSaveRoad::PassThrough;
    report.entities = doc.entities().size() + doc.paper_entities.size();
    to_write = source;
  }
  if (to_write == nullptr) {
    exported = export_dxf_document(doc, options.active_view, version);
    report.entities = exported->entities;
    report.left_out = std::move(exported->left_out);
    report.block_left_out = std::move(exported->block_left_out);
    report.written_as_polyline = std::move(exported->written_as_polyline);
    for (const auto& [kind, count] : report.left_out) {
      KIT_LOG_WARN(kExportTarget, "{} {} entit(ies) have no DXF form yet and were not written", count, kind);
    }
    for (const auto& [kind, count] : report.block_left_out) {
      KIT_LOG_WARN(kExportTarget, "{} {} block entit(ies) have no DXF form yet and were not written", count, kind);
    }
    to_write = &exported->document;
  }

  // The writer raises the handle counter above the handle seed it last wrote and numbers the
  // records that carry no handle of their own (SEQEND, ...) from there: left alone, every save of
  // the same source would renumber them. The counter already lies above every handle held.
  if (to_write == source) source->header.handseed = 0;

  // The writer puts the bytes in "<target>.orvotmp" and renames it over the target.
  auto written = options.binary ? tarsk::writer::write_binary_dxf(*to_write, target, version)
                                : tarsk::writer::write_fast_ascii_dxf(*to_write, target, version);
  if (!written) {
    const std::string message = fmt::format("Failed to save '{}': {}", name, written.error().to_string());
    KIT_LOG_ERROR(kLogTarget, "{}", message);
    return tl::make_unexpected(DxfSaveError{DxfSaveErrorKind::Write, message});
  }
  report.bytes = written->bytes;
  if (baseline != nullptr && source != nullptr) {
    // The file now holds the drawing: the delta road's source matches it, so the baseline is
    // taken anew; after a full export the source no longer matches what was written.
    if (report.road == DxfSaveRoad::Delta) {
      *baseline = build_change_baseline(doc, assigned);
    } else if (report.road == DxfSaveRoad::Full) {
      baseline->reset();
    }
  }
  report.dropped = std::move(written->dropped);
  report.converted = std::move(written->converted);
  KIT_LOG_INFO(kLogTarget, "Saved DXF file: {} ({} entities)", target.string(), report.entities);
  return report;
}

}  // namespace

kit::Result<DxfSaveReport, DxfSaveError> save_dxf(const core::document::Document& doc, const fs::path& target,
                                                  tarsk::DxfVersion version, const DxfSaveOptions& options) {
  return save_road(doc, nullptr, target, version, options);
}

kit::Result<DxfSaveReport, DxfSaveError> save_dxf(const core::document::Document& doc, tarsk::DxfDocument& source,
                                                  const fs::path& target, tarsk::DxfVersion version,
                                                  const DxfSaveOptions& options) {
  return save_road(doc, &source, target, version, options);
}

}  // namespace orvo::cad::dxf::dxf_export
