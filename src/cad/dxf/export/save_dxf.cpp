#include <orvo/cad/dxf/export/save_dxf.hpp>

#include <orvo/cad/dxf/export/document_export.hpp>

#include <tarsk/writer/writer.hpp>

#include <kit/log.hpp>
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
  // A partly opened drawing lacks what was not loaded, so its parsed source (which has it all)
  // is not what the user sees either; only an unchanged, whole drawing passes through.
  if (source != nullptr && !doc.modified() && !doc.partial_load_layers) {
    report.pass_through = true;
    report.entities = doc.entities().size() + doc.paper_entities.size();
    to_write = source;
  } else {
    exported = export_dxf_document(doc, options.active_view);
    report.entities = exported->entities;
    report.left_out = std::move(exported->left_out);
    report.block_left_out = std::move(exported->block_left_out);
    report.written_as_polyline = std::move(exported->written_as_polyline);
    for (const auto& [kind, count] : report.left_out) {
      KIT_LOG_WARN("orvo::cad::dxf::export", "{} {} entit(ies) have no DXF form yet and were not written", count, kind);
    }
    for (const auto& [kind, count] : report.block_left_out) {
      KIT_LOG_WARN("orvo::cad::dxf::export", "{} {} block entit(ies) have no DXF form yet and were not written", count,
                   kind);
    }
    to_write = &exported->document;
  }

  // The writer puts the bytes in "<target>.orvotmp" and renames it over the target.
  auto written = options.binary ? tarsk::writer::write_binary_dxf(*to_write, target, version)
                                : tarsk::writer::write_fast_ascii_dxf(*to_write, target, version);
  if (!written) {
    const std::string message = fmt::format("Failed to save '{}': {}", name, written.error().to_string());
    KIT_LOG_ERROR(kLogTarget, "{}", message);
    return tl::make_unexpected(DxfSaveError{DxfSaveErrorKind::Write, message});
  }
  report.bytes = written->bytes;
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
