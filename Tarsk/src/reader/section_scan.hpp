#pragma once
// Finding sections by a byte search, without reading pairs: the threaded entry cuts the text into
// section bodies with it, and both fast entries keep the ACDSDATA, THUMBNAILIMAGE and OBJECTS
// text verbatim through raw_section_text. Also the code-page probe run on raw file bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarsk {

struct SectionSpan {
  std::string name;        // trimmed, upper-cased; empty when the name line is not UTF-8
  std::size_t start = 0;   // first byte of the body (the line after the name line)
  std::size_t end = 0;     // one past the body: the group-code line before ENDSEC
  bool operator==(const SectionSpan&) const = default;
};

// Every section whose marker line is exactly "SECTION" after a line end, in file order. A SECTION
// or ENDSEC line counts as a marker only when the line before it holds the group code 0, so a
// text value that reads ENDSEC or SECTION never cuts a section, and a SECTION line only when the
// group code 2 of a name follows, so a SECTION entity is no marker either. A section without its
// ENDSEC ends before the next section's marker. Never fails.
[[nodiscard]] std::vector<SectionSpan> scan_sections(std::string_view text);

// The first section named `name` (upper case), from its body's start through its ENDSEC line
// and that line's end, invalid UTF-8 replaced; none when there is no such section.
[[nodiscard]] std::optional<std::string> raw_section_text(std::string_view text, std::string_view name);
// As raw_section_text, for an already scanned span.
[[nodiscard]] std::string raw_span_text(std::string_view text, const SectionSpan& span);

// The code page the drawing declares in $DWGCODEPAGE within its first 8192 bytes, upper-cased;
// none when there is no declaration. Never fails.
[[nodiscard]] std::optional<std::string> detect_dxf_code_page(std::span<const std::uint8_t> bytes);

// Lines (LF) in text[0, offset).
[[nodiscard]] std::uint64_t count_lines(std::string_view text, std::size_t offset);

}  // namespace tarsk
