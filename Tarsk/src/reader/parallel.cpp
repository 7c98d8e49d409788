#include <tarsk/reader/parallel.hpp>

#include <tarsk/reader/instances.hpp>
#include <tarsk/reader/section_scan.hpp>
#include <tarsk/reader/worker_task.hpp>

#include <kit/env.hpp>
#include <kit/text/ascii.hpp>

#include <algorithm>
#include <cstring>
#include <thread>

namespace tarsk {

namespace {

struct Cut {
  std::size_t offset = 0;        // first byte of a code-0 line
  std::uint64_t lines_before = 0;
};

std::string_view trim_line(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

bool is_decimal(std::string_view s) {
  if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Up to `pieces` - 1 cut points, one at or after each of the evenly spaced byte targets: a line
// holding 0 followed by a name line that `cut_here` accepts. Code lines are numbers, so in a
// well-formed file a 0 line followed by a line of text is always a code-0 pair, never a value
// "0" followed by a code. Damaged files are caught afterwards (see read_entities_range).
template <class Accept>
std::vector<Cut> find_cuts(std::string_view body, std::uint64_t lines_before, std::size_t pieces, Accept&& cut_here) {
  std::vector<Cut> cuts;
  if (pieces < 2) return cuts;
  const std::size_t step = body.size() / pieces;
  auto line_at = [&](std::size_t pos, std::size_t& next) {
    const void* lf = std::memchr(body.data() + pos, '\n', body.size() - pos);
    const std::size_t end = lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - body.data()) : body.size();
    next = lf ? end + 1 : body.size();
    return trim_line(body.substr(pos, end - pos));
  };
  std::size_t from = 0;
  for (std::size_t k = 1; k < pieces; ++k) {
    std::size_t pos = std::max(from, k * step);
    // Start of the next line.
    if (pos > 0 && pos < body.size() && body[pos - 1] != '\n') {
      const void* lf = std::memchr(body.data() + pos, '\n', body.size() - pos);
      if (lf == nullptr) break;
      pos = static_cast<std::size_t>(static_cast<const char*>(lf) - body.data()) + 1;
    }
    bool found = false;
    while (pos < body.size()) {
      std::size_t after_code = 0;
      const std::string_view code = line_at(pos, after_code);
      if (code == "0" && after_code < body.size()) {
        std::size_t after_value = 0;
        const std::string_view value = line_at(after_code, after_value);
        if (!is_decimal(value) && cut_here(value)) {
          cuts.push_back({pos, 0});
          from = after_value;
          found = true;
          break;
        }
      }
      pos = after_code;
    }
    if (!found) break;
  }
  // Line numbers of the cuts, in one pass.
  std::uint64_t line = lines_before;
  std::size_t counted = 0;
  for (Cut& c : cuts) {
    line += count_lines(body.substr(counted), c.offset - counted);
    counted = c.offset;
    c.lines_before = line;
  }
  return cuts;
}

std::size_t processor_count() {
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 4 : n;
}

// Entities that belong to the one before them never start a chunk.
bool starts_free_entity(std::string_view name) {
  return !kit::iequals_ascii(name, "VERTEX") && !kit::iequals_ascii(name, "SEQEND") &&
         !kit::iequals_ascii(name, "ATTRIB") && !kit::iequals_ascii(name, "ENDSEC");
}

void append_diag(ReadDiagnostics& into, ReadDiagnostics&& from) {
  for (std::string& w : from.warnings) into.warnings.push_back(std::move(w));
  into.skipped_entities += from.skipped_entities;
  into.recovered_errors += from.recovered_errors;
}

DxfResult<BlocksOutput> read_blocks_piece(std::string_view piece, std::uint64_t lines_before) {
  FastReader reader = make_fast_reader(piece, lines_before);
  BlocksOutput out;
  KIT_TRY_ASSIGN(out.blocks, (read_blocks_section<FastReader, FastPolicy>(reader, out.diag)));
  return out;
}

}  // namespace

std::size_t entity_worker_count(const ParallelOptions& options) {
  if (options.entity_workers != 0) return options.entity_workers;
  if (kit::env::is_exactly("TARSK_ENTITIES_PAR", "0")) return 1;
  return std::min<std::size_t>(processor_count(), 16);
}

std::size_t block_worker_count(const ParallelOptions& options) {
  if (options.block_workers != 0) return std::min<std::size_t>(options.block_workers, 8);
  return std::min<std::size_t>(processor_count(), 8);
}

DxfResult<EntitiesOutput> read_entities_chunk(std::string_view chunk, std::uint64_t lines_before) {
  FastReader reader = make_fast_reader(chunk, lines_before);
  EntitiesOutput out;
  KIT_TRY_ASSIGN(out.entities, (read_entities_section<FastReader, FastPolicy>(reader, out.diag)));
  return out;
}

DxfResult<EntitiesOutput> read_entities_range(std::optional<ByteRange> range, std::string_view text,
                                              const ParallelOptions& options, std::optional<std::uint64_t> lines_known) {
  if (!range) return EntitiesOutput{};
  const std::string_view body = text.substr(range->first, range->second - range->first);
  const std::uint64_t lines_before = lines_known ? *lines_known : count_lines(text, range->first);
  const std::size_t workers = entity_worker_count(options);
  if (workers < 2 || body.size() < options.min_parallel_bytes) return read_entities_chunk(body, lines_before);

  std::vector<Cut> bounds = find_cuts(body, lines_before, workers, starts_free_entity);
  if (bounds.empty()) return read_entities_chunk(body, lines_before);
  bounds.insert(bounds.begin(), Cut{0, lines_before});
  std::vector<detail::WorkerTask<EntitiesOutput>> tasks;
  tasks.reserve(bounds.size());
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    const std::size_t end = i + 1 < bounds.size() ? bounds[i + 1].offset : body.size();
    const std::string_view chunk = body.substr(bounds[i].offset, end - bounds[i].offset);
    const std::uint64_t first = bounds[i].lines_before;
    tasks.emplace_back([chunk, first] { return read_entities_chunk(chunk, first); }, "Entity parse thread panicked");
  }
  // Join every chunk before looking at any result.
  std::vector<DxfResult<EntitiesOutput>> results;
  results.reserve(tasks.size());
  for (auto& task : tasks) results.push_back(task.join());
  // A chunk that failed or had to pass over broken lines may have been cut where the pairs were
  // not what they seemed: the body is then read whole, so the outcome (document, warnings or the
  // first error) is exactly the single-thread one.
  for (auto& result : results) {
    if (!result) {
      if (result.error().to_string() == DxfError::parse(0, "Entity parse thread panicked").to_string()) {
        return kit::Err(std::move(result).error());
      }
      return read_entities_chunk(body, lines_before);
    }
    if (result->diag.recovered_errors != 0) return read_entities_chunk(body, lines_before);
  }
  EntitiesOutput out;
  for (auto& result : results) {
    for (DxfEntityBox& e : result->entities) out.entities.push_back(std::move(e));
    append_diag(out.diag, std::move(result->diag));
  }
  return out;
}

DxfResult<BlocksOutput> read_blocks_range(std::optional<ByteRange> range, std::string_view text,
                                          const ParallelOptions& options, std::optional<std::uint64_t> lines_known) {
  if (!range) return BlocksOutput{};
  const std::string_view body = text.substr(range->first, range->second - range->first);
  const std::uint64_t lines_before = lines_known ? *lines_known : count_lines(text, range->first);
  const std::size_t workers = block_worker_count(options);
  auto is_block = [](std::string_view name) { return kit::iequals_ascii(name, "BLOCK"); };
  std::vector<Cut> bounds = find_cuts(body, lines_before, workers, is_block);
  // Few blocks are not worth the threads.
  if (bounds.size() + 1 < std::min<std::size_t>(workers, 4)) return read_blocks_piece(body, lines_before);
  bounds.insert(bounds.begin(), Cut{0, lines_before});
  std::vector<detail::WorkerTask<BlocksOutput>> tasks;
  tasks.reserve(bounds.size());
  for (std::size_t i = 0; i < bounds.size(); ++i) {
    const std::size_t end = i + 1 < bounds.size() ? bounds[i + 1].offset : body.size();
    const std::string_view piece = body.substr(bounds[i].offset, end - bounds[i].offset);
    const std::uint64_t first = bounds[i].lines_before;
    tasks.emplace_back([piece, first] { return read_blocks_piece(piece, first); }, "Block parse thread panicked");
  }
  std::vector<DxfResult<BlocksOutput>> results;
  results.reserve(tasks.size());
  for (auto& task : tasks) results.push_back(task.join());
  // As for entities: a doubtful cut is not trusted, the body is read whole instead.
  for (auto& result : results) {
    if (!result) {
      if (result.error().to_string() == DxfError::parse(0, "Block parse thread panicked").to_string()) {
        return kit::Err(std::move(result).error());
      }
      return read_blocks_piece(body, lines_before);
    }
    if (result->diag.recovered_errors != 0) return read_blocks_piece(body, lines_before);
  }
  BlocksOutput out;
  for (auto& result : results) {
    for (DxfBlock& b : result->blocks) out.blocks.push_back(std::move(b));
    append_diag(out.diag, std::move(result->diag));
  }
  return out;
}

DxfResult<ObjectsOutput> read_objects_range(std::optional<ByteRange> range, std::string_view text,
                                            std::optional<std::uint64_t> lines_known) {
  if (!range) return ObjectsOutput{};
  const std::string_view body = text.substr(range->first, range->second - range->first);
  FastReader reader = make_fast_reader(body, lines_known ? *lines_known : count_lines(text, range->first));
  ObjectsOutput out;
  KIT_TRY_ASSIGN(out.objects, (read_objects_section<FastReader, FastPolicy>(reader)));
  out.raw_text = raw_span_text(text, SectionSpan{"OBJECTS", range->first, range->second});
  return out;
}

}  // namespace tarsk
