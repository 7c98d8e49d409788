#include <tarsk/reader/import.hpp>

#include <tarsk/reader/instances.hpp>
#include <tarsk/reader/section_scan.hpp>
#include <tarsk/reader/worker_task.hpp>

#include <kit/log.hpp>
#include <kit/text/codepage.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>

namespace tarsk {

namespace {

constexpr std::string_view kLogTarget = "tarsk::reader::import";

std::string_view body_of(std::string_view text, const SectionSpan& span) {
  return text.substr(span.start, span.end - span.start);
}

// The verbatim texts both text entries keep: the first ACDSDATA, THUMBNAILIMAGE and OBJECTS.
void keep_raw_sections(std::string_view text, const std::vector<SectionSpan>& spans, DxfDocument& doc) {
  auto first = [&](std::string_view name) -> const SectionSpan* {
    auto it = std::find_if(spans.begin(), spans.end(), [&](const SectionSpan& s) { return s.name == name; });
    return it == spans.end() ? nullptr : &*it;
  };
  if (const SectionSpan* s = first("ACDSDATA")) doc.acdsdata_raw = raw_span_text(text, *s);
  if (const SectionSpan* s = first("THUMBNAILIMAGE")) doc.thumbnail_raw = raw_span_text(text, *s);
  if (const SectionSpan* s = first("OBJECTS")) doc.objects.raw_text = raw_span_text(text, *s);
}

void take_diag(LenientReadResult& out, ReadDiagnostics&& diag) {
  for (std::string& w : diag.warnings) out.warnings.push_back(std::move(w));
  out.skipped_entities += diag.skipped_entities;
  out.skipped += diag.recovered_errors;
}

// The line count before each span's body, in one pass over the text (spans are in file order).
std::vector<std::uint64_t> lines_before_spans(std::string_view text, const std::vector<SectionSpan>& spans) {
  std::vector<std::uint64_t> lines;
  std::uint64_t line = 0;
  std::size_t counted = 0;
  for (const SectionSpan& span : spans) {
    line += count_lines(text.substr(counted), span.start - counted);
    counted = span.start;
    lines.push_back(line);
  }
  return lines;
}

// The calling thread's part of the threaded read: every HEADER, CLASSES and TABLES span.
DxfResult<void> read_small_sections(std::string_view text, const std::vector<SectionSpan>& spans,
                                    const std::vector<std::uint64_t>& lines, LenientReadResult& out) {
  DxfDocument& doc = out.document;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    const SectionSpan& span = spans[i];
    if (span.name != "HEADER" && span.name != "CLASSES" && span.name != "TABLES") continue;
    FastReader r = make_fast_reader(body_of(text, span), lines[i]);
    if (span.name == "HEADER") {
      KIT_TRY_ASSIGN(doc.header, (read_header_section<FastReader, FastPolicy>(r)));
    } else if (span.name == "CLASSES") {
      KIT_TRY_ASSIGN(doc.classes, read_classes_section(r));
    } else {
      KIT_TRY_ASSIGN(TablesSection tables, read_tables_section(r));
      for (std::string& w : tables.warnings) out.warnings.push_back(std::move(w));
      add_tables_to_document(doc, std::move(tables));
    }
  }
  return {};
}

struct NamedRange {
  ByteRange range;
  std::uint64_t lines_before = 0;
};

std::vector<NamedRange> ranges_named(const std::vector<SectionSpan>& spans, const std::vector<std::uint64_t>& lines,
                                     std::string_view name) {
  std::vector<NamedRange> out;
  for (std::size_t i = 0; i < spans.size(); ++i) {
    if (spans[i].name == name) out.push_back({{spans[i].start, spans[i].end}, lines[i]});
  }
  return out;
}

}  // namespace

DxfResult<LenientReadResult> parse_dxf_text(std::string_view text) {
  LenientReaderT<FastReader> lenient(make_fast_reader(text));
  KIT_TRY_ASSIGN(LenientReadResult result, (read_dxf_document<FastReader, FastPolicy>(lenient)));
  keep_raw_sections(text, scan_sections(text), result.document);
  result.document.sync_dimstyle_defaults();
  return result;
}

DxfResult<LenientReadResult> parse_dxf_text_threaded(std::string_view text, const ParallelOptions& options) {
  const std::vector<SectionSpan> spans = scan_sections(text);
  // Markers the byte search cannot see (lower case, blanks) would silently give an empty
  // drawing: such a text is read pair by pair instead.
  if (spans.empty() && !trim_ws(text).empty()) {
    KIT_LOG_DEBUG(kLogTarget, "no section markers found by the scan; reading sequentially");
    return parse_dxf_text(text);
  }
  const std::vector<std::uint64_t> lines = lines_before_spans(text, spans);
  LenientReadResult out;
  KIT_TRY(read_small_sections(text, spans, lines, out));

  // Every BLOCKS, ENTITIES and OBJECTS span is read, as the sequential entry does.
  const std::vector<NamedRange> block_ranges = ranges_named(spans, lines, "BLOCKS");
  const std::vector<NamedRange> entity_ranges = ranges_named(spans, lines, "ENTITIES");
  const std::vector<NamedRange> object_ranges = ranges_named(spans, lines, "OBJECTS");
  detail::WorkerTask<BlocksOutput> blocks_task(
      [&] () -> DxfResult<BlocksOutput> {
        BlocksOutput all;
        for (const NamedRange& r : block_ranges) {
          KIT_TRY_ASSIGN(BlocksOutput part, read_blocks_range(r.range, text, options, r.lines_before));
          for (DxfBlock& b : part.blocks) all.blocks.push_back(std::move(b));
          for (std::string& w : part.diag.warnings) all.diag.warnings.push_back(std::move(w));
          all.diag.skipped_entities += part.diag.skipped_entities;
          all.diag.recovered_errors += part.diag.recovered_errors;
        }
        return all;
      },
      "BLOCKS thread panicked");
  detail::WorkerTask<EntitiesOutput> entities_task(
      [&] () -> DxfResult<EntitiesOutput> {
        EntitiesOutput all;
        for (const NamedRange& r : entity_ranges) {
          KIT_TRY_ASSIGN(EntitiesOutput part, read_entities_range(r.range, text, options, r.lines_before));
          for (DxfEntityBox& e : part.entities) all.entities.push_back(std::move(e));
          for (std::string& w : part.diag.warnings) all.diag.warnings.push_back(std::move(w));
          all.diag.skipped_entities += part.diag.skipped_entities;
          all.diag.recovered_errors += part.diag.recovered_errors;
        }
        return all;
      },
      "ENTITIES thread panicked");
  detail::WorkerTask<ObjectsOutput> objects_task(
      [&] () -> DxfResult<ObjectsOutput> {
        ObjectsOutput last;
        for (const NamedRange& r : object_ranges) {
          KIT_TRY_ASSIGN(last, read_objects_range(r.range, text, r.lines_before));
        }
        return last;
      },
      "OBJECTS thread panicked");
  auto blocks = blocks_task.join();
  auto entities = entities_task.join();
  auto objects = objects_task.join();

  if (!blocks) return kit::Err(std::move(blocks).error());
  for (DxfBlock& b : blocks->blocks) out.document.add_block(std::move(b));
  take_diag(out, std::move(blocks->diag));
  if (!entities) return kit::Err(std::move(entities).error());
  out.entity_count = entities->entities.size();
  for (DxfEntityBox& e : entities->entities) out.document.entities.push_back(std::move(e));
  take_diag(out, std::move(entities->diag));
  if (!objects) return kit::Err(std::move(objects).error());
  if (!object_ranges.empty()) out.document.objects = std::move(objects->objects);

  out.document.reconcile_handles();
  keep_raw_sections(text, spans, out.document);
  out.document.sync_dimstyle_defaults();
  return out;
}

DxfResult<LenientReadResult> read_binary_dxf(std::span<const std::uint8_t> bytes) {
  LenientReaderT<BinaryReader> lenient(make_binary_reader(bytes));
  KIT_TRY_ASSIGN(LenientReadResult result, (read_dxf_document<BinaryReader, BinaryPolicy>(lenient)));
  // Binary input has no text to cut the section from: the objects are written out as read.
  if (!result.document.objects.items.empty()) {
    result.document.objects.raw_text = objects_section_text(result.document.objects);
  }
  result.document.sync_dimstyle_defaults();
  return result;
}

DxfResult<LenientReadResult> read_dxf_in_memory(std::string_view text) {
  LenientReaderT<MemoryReader> lenient(make_memory_reader(text));
  KIT_TRY_ASSIGN(LenientReadResult result, (read_dxf_document<MemoryReader, MemoryPolicy>(lenient)));
  keep_raw_sections(text, scan_sections(text), result.document);
  return result;
}

std::string dxf_bytes_to_utf8(std::span<const std::uint8_t> bytes) {
  if (kit::utf8::is_valid(bytes)) return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  kit::codepage::CodePage page = kit::codepage::CodePage::Ansi1252;
  if (auto declared = detect_dxf_code_page(bytes)) {
    if (auto known = kit::codepage::from_name(*declared)) page = *known;
  }
  // A file that declares UTF-8 but is not: its bytes are most likely Windows Latin.
  if (page == kit::codepage::CodePage::Utf8) page = kit::codepage::CodePage::Ansi1252;
  return kit::codepage::decode(bytes, page);
}

DxfResult<LenientReadResult> read_dxf_bytes(std::span<const std::uint8_t> bytes, const ParallelOptions& options) {
  if (is_binary_dxf(bytes)) return read_binary_dxf(bytes);
  const std::string text = dxf_bytes_to_utf8(bytes);
  return parse_dxf_text_threaded(text, options);
}

}  // namespace tarsk
