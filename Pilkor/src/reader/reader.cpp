#include <pilkor/reader/reader.hpp>
#include <pilkor/reader/subtype_table.hpp>

#include <pilkor/reader/restore.hpp>

#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <bit>
#include <cstring>

namespace pilkor::reader {
namespace {

constexpr std::string_view kSabSignature = "ACIS BinaryFile";
constexpr std::string_view kAsmSignature = "ASM BinaryFile4";

bool is_unicode_space(char32_t c) {
  switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0: case 0x1680:
    case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
      return true;
    default:
      return c >= 0x2000 && c <= 0x200A;
  }
}

std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::string current;
  for (char32_t c : kit::utf8::decode(line)) {
    if (is_unicode_space(c)) {
      if (!current.empty()) words.push_back(std::move(current));
      current.clear();
    } else {
      kit::utf8::append(current, c);
    }
  }
  if (!current.empty()) words.push_back(std::move(current));
  return words;
}

bool starts_with(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

std::vector<std::string> counted_texts(std::string_view line) {
  std::vector<std::string> texts;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    const std::size_t digits_start = i;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9') ++i;
    const auto n = kit::parse_int<std::uint64_t>(line.substr(digits_start, i - digits_start));
    if (!n) break;
    if (i < line.size() && line[i] == ' ') ++i;
    const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(*n, line.size() - i));
    texts.push_back(kit::utf8::sanitize(line.substr(i, take)));
    i += take;
  }
  return texts;
}

// Some writers number their records: each SAT record begins with "-n" before its type name
// (inventorloader-Dice-v700.sat, the adapy-*.sat files). The number only repeats the record's
// position, so it is dropped.
bool is_sequence_number(std::string_view word) {
  if (word.size() < 2 || word.front() != '-') return false;
  return std::all_of(word.begin() + 1, word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

template <class Lexer>
kit::Result<std::string, AcisError> next_type_name(Lexer& lx) {
  auto name = lx.next_word();
  if constexpr (!Lexer::kBinary) {
    if (name.has_value() && is_sequence_number(*name)) return lx.next_word();
  }
  return name;
}

// Streams of newer SAT writers carry a fourth header line, "T" and a counted key text, before the
// first record (adapy-plate_3_curved.sat and its siblings). It holds nothing the reader uses.
void skip_key_line(SatLexer& lx) {
  const std::uint64_t start = lx.position();
  auto word = lx.next_word();
  if (word && *word == "T") {
    const std::uint64_t after = lx.position();
    auto key = lx.next_word();
    if (key && !key->empty() && key->front() == '@') {
      lx.rewind_to(after);
      if (lx.read_string(700)) return;
    }
  }
  lx.rewind_to(start);
}

template <class Lexer>
bool section_ended(Lexer& lx) {
  if constexpr (Lexer::kBinary) {
    return lx.at_end();
  } else {
    return lx.skip_whitespace_at_end();
  }
}

template <class Lexer>
kit::Result<void, AcisError> read_records(Lexer& lx, AcisStream& stream) {
  const std::uint32_t version = stream.header.version;
  for (;;) {
    if (section_ended(lx)) return {};
    KIT_TRY_ASSIGN(std::string name, next_type_name(lx));
    if (name.size() > 6 && starts_with(name, "End-of-")) break;
    if (stream.records.size() >= kMaxRecords) {
      return tl::make_unexpected(AcisError::syntax(
          lx.position(), "entity sayısı sınırı aşıldı (max " + std::to_string(kMaxRecords) + ")"));
    }
    auto record = restore_record(name, lx, version);
    if (record) {
      stream.records.push_back(std::move(*record));
    } else {
      // A damaged record keeps its number as an unknown record.
      auto rest = lx.read_rest_of_record();
      stream.records.push_back(UnknownRecord{OpaqueRecord{std::move(name), rest ? std::move(*rest) : std::string(), -1}});
    }
  }
  for (;;) {
    if (section_ended(lx)) return {};
    auto name = next_type_name(lx);
    if (!name) return {};
    if (name->size() >= 19 && starts_with(*name, "End-of-ACIS-history")) return {};
    if (name->size() >= 13 && starts_with(*name, "Begin-of-ACIS")) continue;
    KIT_TRY_ASSIGN(AcisRecord record, restore_record(*name, lx, version));
    stream.history.push_back(std::move(record));
  }
}

}  // namespace

bool is_sab(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 15) return false;
  const std::string_view head(reinterpret_cast<const char*>(bytes.data()), 15);
  return head == kSabSignature || head == kAsmSignature;
}

kit::Result<HeaderRead, AcisError> read_sat_header(std::span<const std::uint8_t> bytes) {
  std::array<std::string_view, 3> lines;
  std::size_t start = 0;
  std::size_t found = 0;
  for (std::size_t i = 0; i < bytes.size() && found < 3; ++i) {
    if (bytes[i] != '\n') continue;
    std::string_view line(reinterpret_cast<const char*>(bytes.data() + start), i - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!kit::utf8::is_valid(line)) line = {};
    lines[found++] = line;
    start = i + 1;
  }
  // Streams of the first ACIS releases (version below 200, as R13 drawings carry them) have only
  // the version line: when line 2 does not begin with a counted text, records start right there.
  const auto one_line_header = [&] {
    if (found < 2) return false;
    const std::vector<std::string> first = split_words(lines[0]);
    const auto v = first.empty() ? std::nullopt : kit::parse_int<std::uint32_t>(first[0]);
    const std::string_view second = lines[1].substr(std::min(lines[1].find_first_not_of(' '), lines[1].size()));
    return v && *v < 200 && !second.empty() && !(second.front() >= '0' && second.front() <= '9');
  };
  if (one_line_header()) {
    HeaderRead out;
    out.header.version = *kit::parse_int<std::uint32_t>(split_words(lines[0])[0]);
    const std::vector<std::string> line1 = split_words(lines[0]);
    if (line1.size() >= 2) {
      const auto count = parse_sat_int(line1[1]);
      out.header.record_count = count ? *count : -1;
    }
    out.records_offset = static_cast<std::size_t>(lines[1].data() - reinterpret_cast<const char*>(bytes.data()));
    return out;
  }
  if (found < 3) return tl::make_unexpected(AcisError::header("3 satırlık SAT başlığı bulunamadı"));
  HeaderRead out;
  out.records_offset = start;
  AcisHeader& h = out.header;
  const std::vector<std::string> line1 = split_words(lines[0]);
  const auto version = line1.empty() ? std::nullopt : kit::parse_int<std::uint32_t>(line1[0]);
  if (!version) return tl::make_unexpected(AcisError::header("satır 1: sürüm okunamadı"));
  h.version = *version;
  if (line1.size() >= 2) {
    const auto count = parse_sat_int(line1[1]);
    h.record_count = count ? *count : -1;
  }
  if (line1.size() >= 3) {
    const std::string& last = line1.back();
    h.history = last.size() == 1 ? last != "0" : true;
  }
  h.texts = counted_texts(lines[1]);
  const std::vector<std::string> line3 = split_words(lines[2]);
  double* targets[3] = {&h.units, &h.resabs, &h.resnor};
  for (std::size_t i = 0; i < 3 && i < line3.size(); ++i) {
    if (const auto v = parse_sat_real_strict(line3[i])) *targets[i] = *v;
  }
  return out;
}

kit::Result<HeaderRead, AcisError> read_sab_header(std::span<const std::uint8_t> bytes) {
  HeaderRead out;
  AcisHeader& h = out.header;
  h.binary = true;
  std::size_t pos = 15;
  std::int32_t ints[4] = {0, 0, 0, 0};
  for (auto& v : ints) {
    if (bytes.size() < pos + 4) return tl::make_unexpected(AcisError::header("SAB header: int32 bekleniyordu, dosya sonu"));
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | bytes[pos + i];
    v = static_cast<std::int32_t>(u);
    pos += 4;
  }
  h.version = static_cast<std::uint32_t>(ints[0]);
  h.record_count = ints[1];
  h.history = (ints[3] & 1) != 0;
  for (int i = 0; i < 3; ++i) {
    if (pos >= bytes.size() || bytes[pos] != 0x07) {
      return tl::make_unexpected(AcisError::header("SAB header: STR tag (0x07) bekleniyordu"));
    }
    ++pos;
    if (pos >= bytes.size()) return tl::make_unexpected(AcisError::header("SAB header: string uzunluğu yok"));
    const std::size_t len = bytes[pos++];
    const std::size_t take = std::min(len, bytes.size() - pos);
    h.texts.push_back(kit::utf8::sanitize(std::string_view(reinterpret_cast<const char*>(bytes.data() + pos), take)));
    pos += take;
  }
  double* targets[3] = {&h.units, &h.resabs, &h.resnor};
  for (double* target : targets) {
    if (bytes.size() - pos < 9 || bytes[pos] != 0x06) {
      return tl::make_unexpected(AcisError::header("SAB header: DOUBLE tag (0x06) bekleniyordu"));
    }
    std::uint64_t u = 0;
    for (int i = 8; i >= 1; --i) u = (u << 8) | bytes[pos + i];
    *target = std::bit_cast<double>(u);
    pos += 9;
  }
  if (!(h.resabs > 0.0)) h.resabs = 1e-6;
  if (!(h.resnor > 0.0)) h.resnor = 1e-10;
  const std::string_view head(reinterpret_cast<const char*>(bytes.data()), 15);
  if (head == kAsmSignature) {
    h.asm_mode = true;
  } else {
    static constexpr std::uint8_t kMarker[] = {0x0D, 0x09, 'a', 's', 'm', 'h', 'e', 'a', 'd', 'e', 'r'};
    const std::size_t window = std::min<std::size_t>(bytes.size(), 256);
    const auto* begin = bytes.data();
    h.asm_mode = std::search(begin, begin + window, std::begin(kMarker), std::end(kMarker)) != begin + window;
  }
  out.records_offset = pos;
  return out;
}

kit::Result<AcisStream, AcisError> read_acis_stream(std::span<const std::uint8_t> bytes) {
  AcisStream stream;
  if (is_sab(bytes)) {
    KIT_TRY_ASSIGN(HeaderRead head, read_sab_header(bytes));
    stream.header = std::move(head.header);
    SabLexer lx(bytes.subspan(head.records_offset), stream.header.asm_mode);
    KIT_TRY(read_records(lx, stream));
  } else {
    KIT_TRY_ASSIGN(HeaderRead head, read_sat_header(bytes));
    stream.header = std::move(head.header);
    const auto records = bytes.subspan(head.records_offset);
    const SubtypeTable subtypes =
        scan_numbered_subtypes(std::string_view(reinterpret_cast<const char*>(records.data()), records.size()));
    SatLexer lx(records);
    lx.set_subtypes(&subtypes);
    skip_key_line(lx);
    KIT_TRY(read_records(lx, stream));
  }
  return stream;
}

kit::Result<AcisImport, AcisError> read_acis(std::span<const std::uint8_t> bytes) {
  KIT_TRY_ASSIGN(AcisStream stream, read_acis_stream(bytes));
  AcisImport out;
  out.model = hovik::topo::Model(stream.header.resabs > 0.0 ? stream.header.resabs : 1e-6, 1e-9);
  map::MapResult mapped = map::map_to_kernel(stream.records, out.model, out.diagnostics);
  out.bodies = std::move(mapped.bodies);
  out.layer_names = std::move(mapped.layer_names);
  out.wire_bodies = std::move(mapped.wire_bodies);
  if (!stream.history.empty()) {
    out.diagnostics.push_back({map::Severity::Info, "dosya history/variant bölümü içeriyor, atlanıyor"});
    out.diagnostics.push_back(
        {map::Severity::Info, "history bölümü atlandı (" + std::to_string(stream.history.size()) + " entity)"});
  }
  out.unmapped = map::list_unmapped(stream.records);
  return out;
}

}  // namespace pilkor::reader
