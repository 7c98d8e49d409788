#include <orvo/cad/dwg/import.hpp>

#include <orvo/cad/dwg/carried_records.hpp>
#include <orvo/cad/dwg/draw_order.hpp>
#include <orvo/cad/dwg/entities.hpp>
#include <orvo/cad/dwg/field_text.hpp>
#include <orvo/cad/dwg/groups.hpp>
#include <orvo/cad/dwg/header.hpp>
#include <orvo/cad/dwg/layouts.hpp>
#include <orvo/cad/dwg/leader_annotations.hpp>
#include <orvo/cad/dwg/linetype_marks.hpp>
#include <orvo/cad/dwg/mtext_columns.hpp>
#include <orvo/cad/dwg/proxy_entities.hpp>
#include <orvo/cad/dwg/summary.hpp>
#include <orvo/cad/dwg/table_cells.hpp>
#include <orvo/cad/dwg/tables.hpp>
#include <orvo/cad/dwg/views.hpp>

#include <orvo/cad/dxf/import/blocks.hpp>
#include <orvo/cad/dxf/import/entities.hpp>
#include <orvo/cad/dxf/import/placement.hpp>
#include <orvo/core/document/tagged_kinds.hpp>
#include <orvo/cad/dxf/import/prescan.hpp>
#include <orvo/cad/dxf/import/properties.hpp>
#include <orvo/cad/dxf/import/tables.hpp>
#include <orvo/cad/dxf/import/view.hpp>
#include <orvo/cad/hatch/pattern_lines.hpp>

#include <brenk/dxf_import/dwg_to_dxf.hpp>
#include <brenk/reader/file_header.hpp>
#include <brenk/sections/document.hpp>

#include <kit/fs.hpp>
#include <kit/log.hpp>
#include <kit/par.hpp>
#include <kit/stopwatch.hpp>
#include <kit/text/ascii.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <span>

namespace orvo::cad::dwg {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dwg::import";

using dxf::import::DxfImportError;

// A parse that found nothing of a drawing: no entity, no layer, no block record. Opening it would
// hand the user an empty drawing as if the file had been read.
bool holds_nothing(const brenk::DwgDocument& d) {
  return d.entities.empty() && d.layers.empty() && d.block_records.empty();
}

// The layer, style, header and layout passes of the DXF import, over the bridged drawing.
void import_settings_and_tables(const tarsk::DxfDocument& dxf, core::document::Document& doc) {
  dxf::import::import_linetypes(dxf, doc);
  // Block contents are converted before the entities: they must see this drawing's linetypes.
  dxf::import::install_linetype_table(dxf);
  dxf::import::import_layers(dxf, doc);
  dxf::import::import_dimension_styles(dxf, doc);
  doc.point_display_mode = static_cast<std::uint16_t>(std::max<std::int16_t>(dxf.header.pdmode, 0));
  doc.point_display_size = dxf.header.pdsize;
  dxf::import::import_header_variables(dxf, doc);
  dxf::import::import_dictionary_variables(dxf, doc);
  dxf::import::import_appids(dxf, doc);
  dxf::import::import_text_styles(dxf, doc);
  dxf::import::import_ucs_table(dxf, doc);
  dxf::import::import_named_views(dxf, doc);
  dxf::import::import_layouts(dxf.objects, doc);
  // The header pass recorded this drawing's unit system; a DWG hatch keeps the lines its file
  // stores, so the pattern lookup must see the system as unset.
  hatch::last_import_measurement.store(-1, std::memory_order_relaxed);
}

void carry_viewport_configurations(std::span<const tarsk::DxfVPort> vports, core::document::Document& doc) {
  const std::vector<dxf::import::ViewportConfiguration> configs = dxf::import::collect_viewport_configurations(vports);
  if (configs.empty()) return;
  doc.viewport_configs.clear();
  for (const dxf::import::ViewportConfiguration& c : configs) {
    core::document::ViewportConfig config{c.name, {}};
    for (const dxf::import::ViewportPane& p : c.panes) config.tiles.push_back({c.name, p.lower_left, p.upper_right});
    doc.viewport_configs.push_back(std::move(config));
  }
}

// Records of the object map whose type is neither a known object type nor a class of the drawing,
// or is the unused type 0. A sound file has none; damaged bytes turn entities into such records, which the library then
// passes over without a word.
std::uint64_t unrecognised_records(const brenk::DwgDocument& d) {
  return static_cast<std::uint64_t>(std::count_if(d.object_index.begin(), d.object_index.end(), [&](const brenk::ObjectIndexEntry& e) {
    if (e.type_code >= 500) return d.classes.find(e.type_code) == nullptr;
    return e.type_code == 0 || e.object_type.is_unknown();
  }));
}

// The bridge counted every solid it dropped under "ACIS"; those carried since are taken off, and
// the ones that arrived without their data are listed apart.
void account_carried_acis(const CarriedAcis& acis, std::vector<std::pair<std::string, std::uint64_t>>& skipped) {
  for (auto& [label, n] : skipped) {
    if (label == "ACIS") n -= std::min(n, acis.with_data + acis.without_data);
  }
  if (acis.without_data != 0) skipped.emplace_back(std::string(kAcisWithoutData), acis.without_data);
  std::erase_if(skipped, [](const auto& entry) { return entry.second == 0; });
  std::sort(skipped.begin(), skipped.end());
}

}  // namespace

bool ImportedDwgDrawing::incomplete() const {
  return decode_failures != 0 || unrecognised_records != 0 || skipped != 0 || failed != 0 || !not_carried.empty() || drawing.incomplete();
}

std::uint8_t source_version_code(brenk::DwgVersion version) {
  switch (version) {
    case brenk::DwgVersion::R2018: return 0;
    case brenk::DwgVersion::R2013: return 1;
    case brenk::DwgVersion::R2010: return 2;
    case brenk::DwgVersion::R2007: return 3;
    case brenk::DwgVersion::R2004: return 4;
    case brenk::DwgVersion::R2000: return 5;
    case brenk::DwgVersion::R14:
    case brenk::DwgVersion::R13: return 6;
  }
  return 6;
}

bool is_dwg_extension(std::string_view extension) {
  return kit::iequals_ascii(extension, "dwg") || kit::iequals_ascii(extension, "dws") ||
         kit::iequals_ascii(extension, "dwt");
}

kit::Result<ImportedDwgDrawing, DxfImportError> import_dwg_document(std::string_view path_text,
                                                                   dxf::import::ImportThreading threading) {
  kit::Stopwatch total;
  const std::filesystem::path path{std::u8string(path_text.begin(), path_text.end())};
  KIT_LOG_INFO(kLogTarget, "[DWG] Starting import: {}", path_text);

  auto bytes = kit::read_file(path);
  if (!bytes) return tl::make_unexpected(DxfImportError::IoError{bytes.error().to_string()});

  auto header = brenk::reader::read_file_header(*bytes);
  if (!header) return tl::make_unexpected(DxfImportError::TarskError{header.error().to_string()});
  auto parsed = brenk::sections::read_dwg_document(*header, *bytes);
  if (!parsed) return tl::make_unexpected(DxfImportError::TarskError{parsed.error().to_string()});
  // The library document keeps its own copy of the file's bytes for a later save.
  bytes->clear();
  bytes->shrink_to_fit();
  brenk::DwgDocument& dwg = *parsed;
  KIT_LOG_INFO(kLogTarget, "[DWG] Parsed version {}, {} entities, {} layers", brenk::version_name(dwg.version),
               dwg.entities.size(), dwg.layers.size());
  if (holds_nothing(dwg)) {
    return tl::make_unexpected(DxfImportError::TarskError{"Invalid DWG file: no drawing data found"});
  }

  brenk::dxf_import::DwgToDxfResult bridged = brenk::dxf_import::dwg_to_dxf(dwg);
  const std::uint64_t retyped = retype_kept_records(bridged.document);
  const CarriedAcis acis = carry_acis_bodies(dwg, bridged.block_names, bridged.document);
  const std::uint64_t proxies = carry_proxy_graphics(dwg, bridged.block_names, bridged.document);
  // The bridge counted every undecoded entity under "UNSUPPORTED"; those drawn by their graphics are not lost.
  for (auto& [label, n] : bridged.skipped) {
    if (label == "UNSUPPORTED") n -= std::min(n, proxies);
  }
  add_layout_objects(dwg, bridged.block_names, bridged.document);
  carry_header_variables(dwg, bridged.document.header);
  account_carried_acis(acis, bridged.skipped);
  KIT_LOG_INFO(kLogTarget, "[DWG] {} kept record(s) retyped, {} solid(s) with binary data carried, {} without data, {} drawn by their proxy graphics",
               retyped, acis.with_data, acis.without_data, proxies);
  const tarsk::DxfDocument& dxf = bridged.document;

  core::document::Document doc(dxf::import::document_name_for(path_text));
  import_settings_and_tables(dxf, doc);
  import_complex_linetypes(dwg, doc);
  import_ucs_definitions(dwg, doc);
  import_named_views(dwg, doc);
  import_mline_styles(dwg, doc);
  import_table_styles(dwg, doc);
  import_drawing_summary(dwg, doc);
  apply_centre_mark_variables(dwg, doc);
  const bool sequential = threading == dxf::import::ImportThreading::Sequential;
  std::map<std::string, std::size_t> dropped;
  if (sequential) {
    kit::par::with_thread_count(1, [&] { dropped = dxf::import::import_blocks(dxf, doc, dxf::import::DxfPrescan{}); });
  } else {
    dropped = dxf::import::import_blocks(dxf, doc, dxf::import::DxfPrescan{});
  }

  dxf::import::EntityPassOptions entity_options;
  entity_options.base_directory = path.has_parent_path() ? std::optional(path.parent_path()) : std::nullopt;
  entity_options.road = sequential ? dxf::import::EntityRoad::Sequential
                        : threading == dxf::import::ImportThreading::Parallel ? dxf::import::EntityRoad::Parallel
                                                                              : dxf::import::EntityRoad::Auto;
  auto stats = dxf::import::import_entities(dxf, doc, entity_options);
  if (!stats) return tl::make_unexpected(stats.error());
  // Kinds the pass passed over that this import converts itself.
  for (const auto& [kind, n] : convert_remaining_entities(dwg, dxf, doc)) {
    auto& unsupported = stats->detail.unsupported;
    if (auto it = unsupported.find(kind); it != unsupported.end()) {
      const std::uint64_t taken = std::min(it->second, n);
      it->second -= taken;
      stats->skipped -= std::min(stats->skipped, taken);
      if (it->second == 0) unsupported.erase(it);
    }
    stats->imported += n;
    stats->converted_sources += n;
  }
  if (const std::uint64_t helices = convert_helices(dwg, bridged.block_names, doc) + convert_surfaces(dwg, bridged.block_names, doc);
      helices != 0) {
    // The bridge counted helices and surfaces under "OTHER".
    for (auto& [label, n] : bridged.skipped) {
      if (label == "OTHER") n -= std::min(n, helices);
    }
    std::erase_if(bridged.skipped, [](const auto& entry) { return entry.second == 0; });
    stats->imported += helices;
    stats->converted_sources += helices;
  }
  // Kinds DWG lacks arrive as tagged carrier entities, as in a DXF file.
  core::document::rebuild_tagged_kinds(doc);
  fit_bare_splines(doc);
  merge_mtext_columns(doc);
  apply_field_texts(dwg, doc);
  place_overlay_texts(dwg, doc);
  apply_table_formula_xdata(doc);
  apply_field_formulas(dwg, doc);
  link_leader_annotations(dwg, doc);
  import_groups(dwg, doc);
  apply_draw_order(dwg, doc);

  dxf::import::resolve_viewport_frozen_layers(dxf, doc);
  if (sequential) {
    kit::par::with_thread_count(1, [&] { doc.update_fields(); });
  } else {
    doc.update_fields();
  }
  dxf::import::apply_world_origin(doc, doc.compute_extents());
  dxf::import::recenter_paper_space(doc);
  doc.file_path = std::string(path_text);

  ImportedDwgDrawing out{.drawing = {.document = std::move(doc)}};
  out.elapsed_ms = static_cast<std::uint64_t>(total.elapsed_ms());
  out.skipped = stats->skipped;
  out.failed = stats->failed;
  KIT_LOG_INFO(kLogTarget, "[DWG] Import completed in {}ms: {} imported, {} skipped, {} failed", out.elapsed_ms,
               stats->imported, stats->skipped, stats->failed);

  // The bridge carries no VPORT records; the drawing's own are read here.
  const std::vector<tarsk::DxfVPort> vports = vport_records(dwg);
  out.drawing.initial_view = dxf::import::select_saved_view(vports);
  carry_viewport_configurations(vports, out.drawing.document);
  apply_vport_grid(dwg, out.drawing.document);
  out.drawing.missing_shx_fonts = dxf::import::find_missing_shx_fonts(out.drawing.document.text_styles);
  out.drawing.entity_stats = std::move(*stats);
  for (const auto& [name, n] : dropped) out.drawing.dropped_block_entities[name] = n;
  out.drawing.load_ms = out.elapsed_ms;
  out.drawing.unsupported_count = out.skipped;
  out.drawing.unreadable_count = dwg.entity_decode_failures;
  out.drawing.source_format = source_version_code(dwg.version);
  if (dwg.entity_decode_failures != 0) {
    out.drawing.read_warnings.push_back(fmt::format("{} record(s) could not be decoded; their bytes are kept, nothing of them is drawn",
                                                    dwg.entity_decode_failures));
    KIT_LOG_WARN(kLogTarget, "[DWG] {}", out.drawing.read_warnings.back());
  }
  out.decode_failures = dwg.entity_decode_failures;
  out.unrecognised_records = unrecognised_records(dwg);
  if (out.unrecognised_records != 0) {
    out.drawing.read_warnings.push_back(fmt::format("{} record(s) of an unknown type were passed over (damaged data?)",
                                                    out.unrecognised_records));
    KIT_LOG_WARN(kLogTarget, "[DWG] {}", out.drawing.read_warnings.back());
  }
  out.not_carried = std::move(bridged.skipped);
  for (const auto& [label, n] : out.not_carried) {
    KIT_LOG_WARN(kLogTarget, "[DWG] {} entit(ies) of kind {} have no form in the document yet", n, label);
  }
  out.source_dwg_version = source_version_code(dwg.version);
  out.dwg_source = std::move(dwg);
  return out;
}

}  // namespace orvo::cad::dwg
