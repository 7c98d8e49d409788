#include <orvo/ui/app/file_readers.hpp>

#include <orvo/cad/dwg/import.hpp>
#include <orvo/cad/dxf/export/change_baseline.hpp>
#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/ui/app/document_ops.hpp>

#include <kit/log.hpp>
#include <kit/overloaded.hpp>

#include <fmt/format.h>

namespace orvo::ui::app {
namespace {

constexpr std::string_view kLogTarget = "orvo::ui::app::file_ops";

LoadError to_load_error(const cad::dxf::import::DxfImportError& e) {
  using E = cad::dxf::import::DxfImportError;
  return std::visit(kit::overloaded{
                        [](const E::IoError& x) { return LoadError{LoadError::Kind::Io, x.message}; },
                        [](const E::TarskError& x) { return LoadError{LoadError::Kind::Dxf, x.text}; },
                        [](const E::ConversionError& x) { return LoadError{LoadError::Kind::Conversion, x.text}; },
                        [](const E::UnsupportedEntity& x) { return LoadError{LoadError::Kind::UnsupportedEntity, x.text}; },
                        [](const E::UnsupportedVersion& x) { return LoadError{LoadError::Kind::Message, x.text}; },
                    },
                    e.payload());
}

LoadResult read_dxf(const std::filesystem::path& path) {
  auto imported = cad::dxf::import::import_dxf(path.string(), {});
  if (!imported) return tl::make_unexpected(to_load_error(imported.error()));
  auto doc = std::make_unique<core::document::Document>(std::move(imported->document));
  // The saved view is the model's: a drawing saved on a paper layout keeps that layout's view.
  if (doc->layout().is_model && imported->initial_view && !imported->initial_view->non_plan &&
      imported->initial_view->view_height > 0) {
    doc->view.center = imported->initial_view->view_center;
    doc->view.center_f = {static_cast<float>(doc->view.center.x), static_cast<float>(doc->view.center.y)};
    // The zoom needs the drawing area's height; it is settled when the drawing is installed.
    doc->view.zoom = -static_cast<float>(imported->initial_view->view_height);
  }
  if (imported->incomplete()) {
    std::uint64_t dropped = 0;
    for (const auto& [kind, count] : imported->dropped_block_entities) dropped += count;
    const std::uint64_t lost = imported->read_warnings.size() + imported->unsupported_count + imported->unreadable_count + dropped;
    if (lost > 0) KIT_LOG_WARN(kLogTarget, "{} was read incompletely: {} reader warnings, {} entities not converted, {} block entities dropped",
                 path.filename().string(), imported->read_warnings.size(),
                 imported->unsupported_count + imported->unreadable_count, dropped);
  }
  LoadedDrawing out;
  if (imported->source_dxf) {
    // Taken here on the loader thread: fingerprinting every entity is too slow for a frame.
    out.baseline = cad::dxf::dxf_export::build_change_baseline(*doc);
    out.dxf_source = std::make_shared<tarsk::DxfDocument>(std::move(*imported->source_dxf));
  }
  out.document = std::move(doc);
  return out;
}

LoadResult read_dwg(const std::filesystem::path& path) {
  auto imported = cad::dwg::import_dwg_document(path.string());
  if (!imported) return tl::make_unexpected(to_load_error(imported.error()));
  auto doc = std::make_unique<core::document::Document>(std::move(imported->drawing.document));
  const auto& view = imported->drawing.initial_view;
  if (doc->layout().is_model && view && !view->non_plan && view->view_height > 0) {
    doc->view.center = view->view_center;
    doc->view.center_f = {static_cast<float>(doc->view.center.x), static_cast<float>(doc->view.center.y)};
    doc->view.zoom = -static_cast<float>(view->view_height);
  }
  if (imported->incomplete()) {
    std::uint64_t not_carried = 0;
    for (const auto& [label, count] : imported->not_carried) not_carried += count;
    KIT_LOG_WARN(kLogTarget, "{} was read incompletely: {} records not decoded, {} entities not carried, {} not converted",
                 path.filename().string(), imported->decode_failures, not_carried, imported->skipped + imported->failed);
  }
  return LoadedDrawing{std::move(doc), nullptr, std::nullopt};
}

}  // namespace

DrawingReader drawing_reader_for(std::string_view extension) {
  if (extension == "dxf") return read_dxf;
  if (cad::dwg::is_dwg_extension(extension)) return read_dwg;
  return {};
}

void apply_initial_view(core::document::Document& doc, const std::optional<kit::Vec2>& view_center,
                        std::optional<double> view_height, kit::Vec2f area_size) {
  const double h = area_size.y > 1.0f ? area_size.y : 800.0;
  const double w = area_size.x > 1.0f ? area_size.x : 1280.0;
  if (view_center && view_height && *view_height > 0) {
    doc.view.center = *view_center;
    doc.view.center_f = {static_cast<float>(view_center->x), static_cast<float>(view_center->y)};
    doc.view.zoom = std::clamp(static_cast<float>(h / *view_height), doc.view.min_zoom, doc.view.max_zoom);
    return;
  }
  if (!doc.layout().is_model) {
    // A paper layout opens on its whole sheet; the extents are the model's.
    const core::document::PaperPlacement sheet = doc.layout().paper_placement();
    if (sheet.width > 0 && sheet.height > 0) {
      zoom_to_rect(doc.view, sheet.origin, sheet.origin + kit::Vec2{sheet.width, sheet.height}, w, h);
    }
    return;
  }
  const kit::Vec2 lo = doc.settings.extmin, hi = doc.settings.extmax;
  if (lo.x < hi.x && lo.y < hi.y) zoom_to_rect(doc.view, lo, hi, w, h);
}

}  // namespace orvo::ui::app
