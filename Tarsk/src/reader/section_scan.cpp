#include <tarsk/reader/section_scan.hpp>

#include <tarsk/reader/pair.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cstring>
#include <string.h>

namespace tarsk {

namespace {

constexpr bool is_ascii_space(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

std::string_view trim_ascii(std::string_view s) {
  while (!s.empty() && is_ascii_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_ascii_space(s.back())) s.remove_suffix(1);
  return s;
}

// Offsets of the first letter of every "\n<word>\r\n" / "\n<word>\n" line, ascending.
std::vector<std::size_t> find_marker_lines(std::string_view text, std::string_view word) {
  std::vector<std::size_t> found;
  std::string needle(1, '\n');
  needle.append(word);
  std::size_t from = 0;
  while (from < text.size()) {
    const void* hit = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
    if (hit == nullptr) break;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    const std::size_t after = at + needle.size();
    if ((after < text.size() && text[after] == '\n') ||
        (after + 1 < text.size() && text[after] == '\r' && text[after + 1] == '\n')) {
      found.push_back(at + 1);
    }
    from = at + 1;
  }
  return found;
}

// Whether the line before the one starting at `line_start` holds the group code 0.
bool code_zero_before(std::string_view text, std::size_t line_start) {
  if (line_start == 0) return false;
  std::size_t end = line_start - 1;   // the LF ending the previous line
  std::size_t begin = end;
  while (begin > 0 && text[begin - 1] != '\n') --begin;
  return trim_ascii(text.substr(begin, end - begin)) == "0";
}

// Whether the line after the one starting at `line_start` holds the group code 2 (a section
// name follows), which tells a SECTION marker from a SECTION entity.
bool code_two_after(std::string_view text, std::size_t line_start) {
  const std::size_t lf = text.find('\n', line_start);
  if (lf == std::string_view::npos) return false;
  const std::size_t end = text.find('\n', lf + 1);
  return trim_ascii(text.substr(lf + 1, end == std::string_view::npos ? std::string_view::npos : end - lf - 1)) == "2";
}

std::vector<std::size_t> find_markers(std::string_view text, std::string_view word) {
  std::vector<std::size_t> found = find_marker_lines(text, word);
  const bool section = word == "SECTION";
  std::erase_if(found, [&](std::size_t at) {
    return !code_zero_before(text, at) || (section && !code_two_after(text, at));
  });
  return found;
}

}  // namespace

std::uint64_t count_lines(std::string_view text, std::size_t offset) {
  const std::size_t end = std::min(offset, text.size());
  return static_cast<std::uint64_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

std::vector<SectionSpan> scan_sections(std::string_view text) {
  const std::vector<std::size_t> sections = find_markers(text, "SECTION");
  const std::vector<std::size_t> endsecs = find_markers(text, "ENDSEC");
  std::vector<SectionSpan> spans;
  for (const std::size_t p : sections) {
    std::size_t code_line = p + 7;
    if (code_line < text.size() && text[code_line] == '\r') ++code_line;
    ++code_line;   // past the marker's LF
    if (code_line > text.size()) continue;
    const std::size_t code_end = text.find('\n', code_line);
    if (code_end == std::string_view::npos) continue;
    const std::size_t name_begin = code_end + 1;
    std::size_t name_end = text.find('\n', name_begin);
    const bool last_line = name_end == std::string_view::npos;
    if (last_line) name_end = text.size();
    SectionSpan span;
    const std::string_view name_line = text.substr(name_begin, name_end - name_begin);
    if (kit::utf8::is_valid(name_line)) span.name = upper_name(trim_ascii(name_line));
    span.start = last_line ? text.size() : name_end + 1;

    // The last byte of the line before the ENDSEC line (or of the text).
    std::size_t reached = 0;
    auto later = std::upper_bound(endsecs.begin(), endsecs.end(), span.start);
    std::size_t back = later != endsecs.end() ? *later : text.size();
    if (later == endsecs.end()) {
      // From the text's last byte, step over a final LF and one CR.
      if (back > 0 && text[back - 1] == '\n') --back;
      if (back > 0 && text[back - 1] == '\r') --back;
    } else {
      if (back > 0 && text[back - 1] == '\n') --back;
      if (back > 0 && text[back - 1] == '\r') --back;
    }
    reached = back;   // one past the last byte of the line before
    // A section without its own ENDSEC ends before the next section's marker pair.
    auto next_section = std::upper_bound(sections.begin(), sections.end(), span.start);
    if (next_section != sections.end() && *next_section < reached) {
      std::size_t marker = *next_section - 1;   // the LF before SECTION
      if (marker > 0 && text[marker - 1] == '\r') --marker;
      reached = marker;                        // one past the "0" line's last byte
    }
    span.end = span.start;
    if (reached > 0) {
      std::size_t i = reached - 1;   // that line's last byte; search before it
      while (i > 0) {
        --i;
        if (text[i] == '\n') {
          span.end = std::max(i + 1, span.start);
          break;
        }
      }
    }
    spans.push_back(std::move(span));
  }
  return spans;
}

std::string raw_span_text(std::string_view text, const SectionSpan& span) {
  std::size_t raw_end = span.end;
  const std::size_t at = text.find("ENDSEC", span.end);
  if (at != std::string_view::npos) {
    raw_end = at + 6;
    if (text.substr(raw_end, 2) == "\r\n") {
      raw_end += 2;
    } else if (text.substr(raw_end, 1) == "\n") {
      raw_end += 1;
    }
  }
  return kit::utf8::sanitize(text.substr(span.start, raw_end - span.start));
}

std::optional<std::string> raw_section_text(std::string_view text, std::string_view name) {
  for (const SectionSpan& span : scan_sections(text)) {
    if (span.name == name) return raw_span_text(text, span);
  }
  return std::nullopt;
}

std::optional<std::string> detect_dxf_code_page(std::span<const std::uint8_t> bytes) {
  const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  const std::string_view head = all.substr(0, 8192);
  const std::size_t at = head.find("$DWGCODEPAGE");
  if (at == std::string_view::npos) return std::nullopt;
  std::string_view window = all.substr(at, 200);
  // Only the declaration's own lines need to be text: bytes of another code page later in the
  // window (short files) must not hide it, so the window ends where valid UTF-8 ends.
  if (!kit::utf8::is_valid(window)) {
    std::size_t valid = 0;
    while (valid < window.size()) {
      auto cp = kit::utf8::next_code_point(window, valid);
      if (!cp) break;
      valid += cp->length;
    }
    window = window.substr(0, valid);
  }
  std::size_t pos = window.find('\n');
  while (pos != std::string_view::npos && pos < window.size()) {
    const std::size_t begin = pos + 1;
    std::size_t end = window.find('\n', begin);
    const std::string_view line = window.substr(begin, end == std::string_view::npos ? std::string_view::npos : end - begin);
    const std::string_view trimmed = trim_ws(line);
    const bool digits = std::all_of(trimmed.begin(), trimmed.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (!trimmed.empty() && !digits) return upper_name(trimmed);
    pos = end;
  }
  return std::nullopt;
}

}  // namespace tarsk
