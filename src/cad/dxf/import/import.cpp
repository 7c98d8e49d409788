#include <orvo/cad/dxf/import/acds_bodies.hpp>
#include <orvo/cad/dxf/import/clips.hpp>
#include <orvo/cad/dxf/import/groups.hpp>
#include <orvo/cad/dxf/import/layer_states.hpp>
#include <orvo/cad/dxf/import/materials.hpp>
#include <orvo/cad/dxf/import/import.hpp>

#include <orvo/cad/dxf/import/blocks.hpp>
#include <orvo/cad/dxf/import/dimension_breaks.hpp>
#include <orvo/cad/dxf/import/placement.hpp>
#include <orvo/cad/dxf/import/properties.hpp>
#include <orvo/cad/dxf/import/styles.hpp>
#include <orvo/cad/dxf/import/summary.hpp>
#include <orvo/cad/dxf/import/tables.hpp>
#include <orvo/core/document/dxf_open.hpp>
#include <orvo/core/document/tagged_kinds.hpp>

#include <tarsk/reader/document_reader.hpp>
#include <tarsk/reader/import.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/fs.hpp>
#include <kit/log.hpp>
#include <kit/num_text.hpp>
#include <kit/par.hpp>
#include <kit/perf.hpp>
#include <kit/stopwatch.hpp>
#include <kit/text/utf8.hpp>
#include <kit/thread.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>

namespace orvo::cad::dxf::import {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dxf::import";

std::uint64_t ms(const kit::Stopwatch& w) { return static_cast<std::uint64_t>(w.elapsed_ms()); }

std::string_view version_name(tarsk::DxfVersion v) {
  switch (v) {
    case tarsk::DxfVersion::R10: return "DXF R10";
    case tarsk::DxfVersion::R12: return "DXF R12";
    case tarsk::DxfVersion::R13: return "DXF R13";
    case tarsk::DxfVersion::R14: return "DXF R14";
    case tarsk::DxfVersion::R2000: return "DXF 2000";
    case tarsk::DxfVersion::R2004: return "DXF 2004";
    case tarsk::DxfVersion::R2007: return "DXF 2007";
    case tarsk::DxfVersion::R2010: return "DXF 2010";
    case tarsk::DxfVersion::R2013: return "DXF 2013";
    case tarsk::DxfVersion::R2018: return "DXF 2018";
  }
  return "DXF";
}

DxfImportError tarsk_error(const tarsk::DxfError& e) { return DxfImportError::TarskError{e.to_string()}; }

// A parse that found nothing of a drawing: the input was not DXF (or was cut off before any
// section), and importing it would hand the user an empty drawing as if it had opened.
bool holds_nothing(const tarsk::DxfDocument& d) {
  const tarsk::DxfDocument fresh;
  return d.entities.empty() && d.paper_space_entities.empty() && d.objects.items.empty() && d.classes.empty() &&
         d.layers.size() <= fresh.layers.size() && d.blocks.size() <= fresh.blocks.size() &&
         d.linetypes.size() <= fresh.linetypes.size() && d.text_styles.size() <= fresh.text_styles.size() &&
         d.header == fresh.header;
}

struct Parsed {
  tarsk::DxfDocument document;
  std::vector<std::string> warnings;
  std::optional<RecoverReport> report;
  DxfPrescan prescan;
};

kit::Result<Parsed, DxfImportError> parse_text_with_prescan(const std::string& text, ImportThreading threading) {
  const bool single = threading == ImportThreading::Sequential;
  auto parse_thread = kit::spawn_scoped<tarsk::DxfResult<tarsk::LenientReadResult>>(
      {"dxf-parse", 0}, [&text, single]() {
        return single ? tarsk::parse_dxf_text(text) : tarsk::parse_dxf_text_threaded(text);
      });
  if (!parse_thread) return tl::make_unexpected(DxfImportError::TarskError{"DXF parse thread could not start: " + parse_thread.error()});
  auto prescan_thread = kit::spawn_scoped<DxfPrescan>({"dxf-prescan", 0}, [&text]() { return timed_prescan(text); });

  auto parsed = parse_thread->join();
  auto strict_failure = [&]() -> std::optional<tarsk::DxfError> {
    if (parsed && !*parsed) return parsed->error();
    return std::nullopt;
  }();
  DxfPrescan prescan;
  if (prescan_thread) {
    auto joined = prescan_thread->join();
    if (joined) {
      prescan = std::move(*joined);
    } else {
      KIT_LOG_ERROR(kLogTarget, "DXF prescan thread panicked: {}", joined.error().message);
    }
  } else {
    KIT_LOG_ERROR(kLogTarget, "DXF prescan thread could not start: {}", prescan_thread.error());
  }
  if (!parsed) return tl::make_unexpected(DxfImportError::TarskError{"DXF parse thread panicked unexpectedly"});
  if (strict_failure) {
    // Files of old or careless writers (points written 10, 11, 20, 21, ...) stop the strict
    // reader; the recovering reader reads what it can and the warnings say what was lost.
    auto lenient = tarsk::read_dxf_text(text);
    if (!lenient || holds_nothing(lenient->document)) return tl::make_unexpected(tarsk_error(*strict_failure));
    std::vector<std::string> warnings{"strict parse failed (" + strict_failure->to_string() +
                                      "); read with the recovering reader"};
    warnings.insert(warnings.end(), lenient->warnings.begin(), lenient->warnings.end());
    RecoverReport report{lenient->warnings, lenient->skipped, lenient->failed, lenient->section_errors,
                         lenient->skipped_entities};
    KIT_LOG_WARN(kLogTarget, "{}", warnings.front());
    return Parsed{std::move(lenient->document), std::move(warnings), std::move(report), std::move(prescan)};
  }
  tarsk::LenientReadResult& r = **parsed;
  return Parsed{std::move(r.document), std::move(r.warnings), std::nullopt, std::move(prescan)};
}

kit::Result<Parsed, DxfImportError> parse_source(core::document::DxfSource& source, const DxfImportOptions& options) {
  if (options.recover) {
    std::string text = std::move(source.text);
    if (text.empty() && source.binary) {
      // The lenient reader is a text reader: a binary file gives it the raw bytes as text.
      text.assign(source.bytes.begin(), source.bytes.end());
      if (!kit::utf8::is_valid(text)) text.clear();
    }
    kit::Stopwatch watch;
    auto read = tarsk::read_dxf_text(text);
    if (!read) return tl::make_unexpected(tarsk_error(read.error()));
    RecoverReport report{read->warnings, read->skipped, read->failed, read->section_errors, read->skipped_entities};
    perf_log(fmt::format("[PERF] lenient_parse: {}ms (skipped={}, failed={}, warnings={})", ms(watch), report.skipped,
                         report.failed, report.warnings.size()));
    return Parsed{std::move(read->document), read->warnings, std::move(report), {}};
  }
  if (source.binary) {
    auto read = tarsk::read_binary_dxf(source.bytes);
    if (!read) return tl::make_unexpected(tarsk_error(read.error()));
    return Parsed{std::move(read->document), std::move(read->warnings), std::nullopt, {}};
  }
  return parse_text_with_prescan(source.text, options.threading);
}

void import_tables(const tarsk::DxfDocument& source, core::document::Document& doc) {
  import_header_variables(source, doc);
  import_dictionary_variables(source, doc);
  import_appids(source, doc);
  import_text_styles(source, doc);
  import_ucs_table(source, doc);
  import_named_views(source, doc);
  import_layouts(source.objects, doc);
  import_mline_styles(source, doc);
  import_table_styles(source, doc);
  import_drawing_summary(source, doc);
}

void audit(const core::document::Document& doc) {
  std::uint64_t model = 0, paper = 0;
  std::map<std::string, std::pair<std::uint64_t, std::uint64_t>> by_type;
  for (const auto& [id, e] : doc.entities()) {
    auto& counts = by_type[std::string(e->type_name())];
    if (e->properties().paper_space) {
      ++paper;
      ++counts.second;
    } else {
      ++model;
      ++counts.first;
    }
  }
  KIT_LOG_DEBUG(kLogTarget, "[IMPORT_AUDIT] model_space={} paper_space={}", model, paper);
  if (!kit::log::enabled(kit::log::Level::Trace, kLogTarget)) return;
  std::vector<std::pair<std::string, std::pair<std::uint64_t, std::uint64_t>>> sorted(by_type.begin(), by_type.end());
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
    return a.second.first + a.second.second > b.second.first + b.second.second;
  });
  if (sorted.size() > 20) sorted.resize(20);
  for (const auto& [name, counts] : sorted) {
    KIT_LOG_TRACE(kLogTarget, "[IMPORT_AUDIT]   {}: model={} paper={}", name, counts.first, counts.second);
  }
}

}  // namespace

bool ImportedDrawing::incomplete() const {
  return !read_warnings.empty() || entity_stats.skipped != 0 || entity_stats.failed != 0 ||
         !dropped_block_entities.empty() || (recover_report && (recover_report->skipped != 0 || recover_report->failed != 0));
}

bool perf_log_enabled() { return kit::env::cached_is_exactly("ORVO_PERF_LOG", "1"); }

void perf_log(std::string_view line) {
  kit::diag::eprintln("{}", line);
  if (perf_log_enabled()) kit::perf::append_line(line);
}

std::string document_name_for(std::string_view path) {
  const std::filesystem::path p{std::u8string(path.begin(), path.end())};
  if (!p.has_filename()) return "Untitled";
  const std::u8string stem = p.stem().u8string();
  const std::string text(stem.begin(), stem.end());
  if (text.empty() || !kit::utf8::is_valid(text)) return "Untitled";
  return text;
}

DxfPrescan timed_prescan(std::string_view /*text*/) {
  kit::Stopwatch watch;
  DxfPrescan prescan;
  perf_log(fmt::format("[PERF] prescan: {}ms (vis={}, anon={}, dyn={}, ins_state={}, xclip={})", ms(watch),
                       prescan.vis.size(), prescan.anon.size(), prescan.dyn.size(), prescan.ins_state.size(),
                       prescan.xclip.size()));
  return prescan;
}

tarsk::DxfResult<tarsk::DxfDocument> read_dxf_file(const std::filesystem::path& path) {
  auto source = core::document::open_dxf_file(path);
  if (!source) return tl::make_unexpected(source.error());
  auto read = source->binary ? tarsk::read_binary_dxf(source->bytes) : tarsk::parse_dxf_text_threaded(source->text);
  if (!read) return tl::make_unexpected(read.error());
  return std::move(read->document);
}

kit::Result<ImportedDrawing, DxfImportError> import_dxf(std::string_view path_text, DxfImportOptions options) {
  kit::Stopwatch total;
  const std::filesystem::path path{std::u8string(path_text.begin(), path_text.end())};
  options.base_directory = path.has_parent_path() ? std::optional(path.parent_path()) : std::nullopt;
  if (perf_log_enabled()) {
    // Each import starts a fresh log; a failure to create it is of no consequence.
    (void)kit::write_atomically("talvern_perf.log", std::string_view());
  }
  perf_log(fmt::format("[PERF] === Import: {} ===", path_text));

  // The snapshot cache is consulted only for plain imports; it holds nothing yet (dxf_open.hpp).
  (void)core::document::load_snapshot(path);

  kit::Stopwatch read_watch;
  auto source = core::document::open_dxf_file(path);
  if (!source) return tl::make_unexpected(tarsk_error(source.error()));
  const std::uint64_t read_ms = ms(read_watch);
  perf_log(fmt::format("[PERF] read_file_bytes: {}ms", read_ms));

  kit::Stopwatch parse_watch;
  auto parsed = parse_source(*source, options);
  if (!parsed) return tl::make_unexpected(parsed.error());
  if (holds_nothing(parsed->document)) {
    return tl::make_unexpected(DxfImportError::TarskError{"Invalid DXF format: no drawing data found"});
  }
  perf_log(fmt::format("[PERF] read+parallel_parse: {}ms (read={}ms)", read_ms + ms(parse_watch), read_ms));
  const tarsk::DxfDocument& dxf = parsed->document;

  if (dxf.header.version != tarsk::DxfVersion::R12) {
    KIT_LOG_INFO(kLogTarget, "Importing DXF version {} ({})", version_name(dxf.header.version),
                 tarsk::acadver_of(dxf.header.version));
  }

  core::document::Document doc(document_name_for(path_text));
  import_linetypes(dxf, doc);
  // Block contents are converted before the entities pass: they see this drawing's LTYPE records.
  install_linetype_table(dxf);

  kit::Stopwatch step;
  import_layers(dxf, doc);
  perf_log(fmt::format("[PERF] layers: {}ms", ms(step)));

  import_dimension_styles(dxf, doc);
  doc.point_display_mode = static_cast<std::uint16_t>(std::max<std::int16_t>(dxf.header.pdmode, 0));
  doc.point_display_size = dxf.header.pdsize;
  KIT_LOG_DEBUG(kLogTarget, "Point display: PDMODE={}, PDSIZE={}", dxf.header.pdmode, kit::disp(dxf.header.pdsize));
  import_tables(dxf, doc);

  step.restart();
  const bool sequential = options.threading == ImportThreading::Sequential;
  std::map<std::string, std::size_t> dropped;
  if (sequential) {
    kit::par::with_thread_count(1, [&] { dropped = import_blocks(dxf, doc, parsed->prescan); });
  } else {
    dropped = import_blocks(dxf, doc, parsed->prescan);
  }
  perf_log(fmt::format("[PERF] blocks: {}ms", ms(step)));

  // External references are resolved by their own pass once it exists; the step is timed anyway.
  step.restart();
  perf_log(fmt::format("[PERF] xref_resolve: {}ms", ms(step)));

  step.restart();
  EntityPassOptions entity_options;
  entity_options.max_entities = options.max_entities;
  entity_options.layer_filter = options.layer_filter;
  entity_options.skip_failed_entities = options.skip_failed_entities;
  entity_options.base_directory = options.base_directory;
  entity_options.road = options.threading == ImportThreading::Sequential ? EntityRoad::Sequential
                        : options.threading == ImportThreading::Parallel ? EntityRoad::Parallel
                                                                         : EntityRoad::Auto;
  auto stats = import_entities(dxf, doc, entity_options);
  if (!stats) return tl::make_unexpected(stats.error());
  perf_log(fmt::format("[PERF] entities: {}ms ({} imported)", ms(step), stats->imported));

  // Kinds the format lacks arrive as tagged carrier entities.
  core::document::rebuild_tagged_kinds(doc);
  import_layer_states(dxf, doc);
  import_groups(dxf, doc);
  import_materials(dxf, doc);
  import_insert_clips(dxf, doc);
  if (dxf.acdsdata_raw) attach_acds_bodies(*dxf.acdsdata_raw, doc);

  step.restart();
  resolve_viewport_frozen_layers(dxf, doc);
  std::vector<std::string> missing_fonts = find_missing_shx_fonts(doc.text_styles);
  if (!missing_fonts.empty()) {
    std::string joined;
    for (const std::string& f : missing_fonts) joined += (joined.empty() ? "" : ", ") + f;
    KIT_LOG_WARN(kLogTarget, "Missing SHX fonts: {}", joined);
  }
  perf_log(fmt::format("[PERF] font+dim+vp_resolve: {}ms", ms(step)));
  step.restart();
  perf_log(fmt::format("[PERF] bounds+dynblock: {}ms", ms(step)));
  step.restart();
  restore_dimension_breaks(dxf.objects, doc);
  perf_log(fmt::format("[PERF] hatchback=0ms sortents=0ms layerstates={}ms", ms(step)));
  step.restart();
  perf_log(fmt::format("[PERF] dim_baked_extents: {}ms", ms(step)));

  step.restart();
  if (sequential) {
    kit::par::with_thread_count(1, [&] { doc.update_fields(); });
  } else {
    doc.update_fields();
  }
  perf_log(fmt::format("[PERF] build_render_cache: {}ms", ms(step)));

  step.restart();
  apply_world_origin(doc, doc.compute_extents());
  perf_log(fmt::format("[PERF] world_origin_extents: {}ms", ms(step)));

  step.restart();
  recenter_paper_space(doc);
  doc.file_path = std::string(path_text);
  std::optional<VportView> initial_view = select_saved_view(dxf.vports);
  const std::vector<ViewportConfiguration> configs = collect_viewport_configurations(dxf.vports);
  if (!configs.empty()) {
    std::string listed;
    doc.viewport_configs.clear();
    for (const ViewportConfiguration& c : configs) {
      if (!listed.empty()) listed += ", ";
      listed += fmt::format("{} ({} panes)", c.name, c.panes.size());
      core::document::ViewportConfig config{c.name, {}};
      for (const ViewportPane& p : c.panes) config.tiles.push_back({c.name, p.lower_left, p.upper_right});
      doc.viewport_configs.push_back(std::move(config));
    }
    KIT_LOG_INFO(kLogTarget, "[DXF] {} named viewport configuration(s): {}", configs.size(), listed);
  }
  perf_log(fmt::format("[PERF] post_cache(view+acis): {}ms", ms(step)));

  if (!options.recover) {
    step.restart();
    perf_log(fmt::format("[PERF] snapshot_store(capture): {}ms", ms(step)));
  }
  const std::uint64_t load_ms = ms(total);
  perf_log(fmt::format("[PERF] TOTAL import_dxf: {}ms", load_ms));
  KIT_LOG_INFO(kLogTarget, "DXF import completed in {}ms: {} entities imported, {} skipped, {} failed", load_ms,
               stats->imported, stats->skipped, stats->failed);
  audit(doc);
  if (initial_view) {
    KIT_LOG_INFO(kLogTarget, "Saved view: center=({}, {}), height={}", kit::fixed(initial_view->view_center.x, 2),
                 kit::fixed(initial_view->view_center.y, 2), kit::fixed(initial_view->view_height, 2));
  }

  ImportedDrawing out{.document = std::move(doc)};
  out.initial_view = initial_view;
  out.missing_shx_fonts = std::move(missing_fonts);
  out.recover_report = std::move(parsed->report);
  out.read_warnings = std::move(parsed->warnings);
  out.entity_stats = std::move(*stats);
  for (const auto& [name, n] : dropped) out.dropped_block_entities[name] = n;
  out.load_ms = load_ms;
  out.source_dxf = std::move(parsed->document);
  return out;
}

}  // namespace orvo::cad::dxf::import
