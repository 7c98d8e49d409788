#pragma once
// The ASCII pair source: two text lines per pair (group code, then value), each line UTF-8 or
// else ISO 8859-1, ended by LF. The decoder borrows the file content; the caller keeps it alive.
#include <tarsk/reader/pair_source.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarsk {

class AsciiPairDecoder {
 public:
  // `lines_before`: lines that precede `content` in its file (a section body or chunk read on
  // its own), so the lines of pairs and errors count from the top of the file. A UTF-8
  // byte-order mark at the start of the file is passed over.
  explicit AsciiPairDecoder(std::string_view content, std::uint64_t lines_before = 0)
      : content_(content), line_(lines_before) {
    if (lines_before == 0 && content_.starts_with("\xEF\xBB\xBF")) pos_ = 3;
  }

  // Errors: ParseError "Invalid group code: '{}'" and "Unexpected EOF after group code", each
  // with the group-code line's number; the bad lines stay consumed.
  [[nodiscard]] DxfResult<std::optional<DxfPair>> read_pair();
  [[nodiscard]] std::uint64_t line() const { return line_; }
  // Bytes consumed so far.
  [[nodiscard]] std::size_t offset() const { return pos_; }

 private:
  // The next line without its LF, decoded (UTF-8 kept, else Latin-1 widened into `scratch_`);
  // nullopt when no bytes are left.
  std::optional<std::string_view> read_text_line();

  std::string_view content_;
  std::size_t pos_ = 0;
  std::uint64_t line_ = 0;
  std::string scratch_;
  bool line_may_hold_escape_ = false;   // the last line read had a backslash (or was not ASCII)
};

using AsciiReader = DxfReader<AsciiPairDecoder>;

// A reader over ASCII DXF text (borrowed).
[[nodiscard]] inline AsciiReader make_ascii_reader(std::string_view content) {
  return AsciiReader(AsciiPairDecoder(content));
}

// Parses a group-code text (already trimmed) as a decimal i32.
[[nodiscard]] std::optional<std::int32_t> parse_group_code(std::string_view trimmed);

}  // namespace tarsk
