#pragma once
// The AcDb:SummaryInfo section (R2004 and later): the drawing's title, subject, author, keywords,
// comments, last editor, revision, hyperlink base and custom properties. Each text is a 16-bit
// length (characters, with the closing zero) and its characters: one byte each in the
// drawing's code page before R2007, UTF-16LE from R2007 on.

#include <brenk/error.hpp>
#include <brenk/version.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace brenk::sections {

struct SummaryInfo {
  std::string title, subject, author, keywords, comments, last_saved_by, revision_number, hyperlink_base;
  std::vector<std::pair<std::string, std::string>> custom_properties;  // name, value
  bool operator==(const SummaryInfo&) const = default;
};

// Errors: UnexpectedEof when the section ends inside the eight texts. Custom properties that run
// past the end are dropped; what was read before them is kept.
[[nodiscard]] DwgResult<SummaryInfo> read_summary_info(std::span<const std::uint8_t> data, DwgVersion version);

}  // namespace brenk::sections
