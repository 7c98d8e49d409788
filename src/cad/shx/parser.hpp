#pragma once
// Reading SHX font files (shapes, unifont and big-font kinds) from bytes into an ShxFont.
//
// The bytes come from outside: every read is bounded, counts are checked against the bytes
// left, and glyph interpretation has a step budget per glyph and per font. A damaged file either
// fails with an ShxError (at a byte offset) or yields the glyphs read before the damage, with a
// warning that says where reading stopped.

#include <orvo/cad/shx/shx.hpp>

#include <kit/result.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvo::cad::shx {

struct ShxError {
  enum class Kind : std::uint8_t {
    FileTooSmall,         // "SHX file too small"
    InvalidStructure,     // "Invalid SHX file structure"
    UnknownFormat,        // "Unknown SHX format"
    ShapesDataTooSmall,   // "Shapes data too small"
    UnifontDataTooSmall,  // "Unifont data too small"
  };
  Kind kind = Kind::FileTooSmall;
  std::size_t offset = 0;  // byte offset in the file where the fault was found

  // The message alone, as callers log it.
  [[nodiscard]] std::string to_string() const;
  // The message with its position: "SHX file too small (at byte 25)".
  [[nodiscard]] std::string describe() const;
  bool operator==(const ShxError&) const = default;
};

// Where reading stopped short or gave up on a glyph; the font keeps everything read before.
struct ShxWarning {
  enum class Kind : std::uint8_t {
    IndexTruncated,       // shapes index ends early; `count` entries were read
    DefinitionTruncated,  // shape `shape` runs past the end of the data
    RecordTooLong,        // unifont record of `count` bytes is over the limit or past the end
    RecordsTruncated,     // unifont data ends after `count` records, fewer than promised
    GlyphStepBudget,      // shape `shape` interpreted only in part (step budget)
    FontStepBudget,       // font-wide step budget spent: shape `shape` and later ones were not built
  };
  Kind kind = Kind::IndexTruncated;
  std::size_t offset = 0;  // byte offset in the file
  std::uint16_t shape = 0;
  std::size_t count = 0;

  [[nodiscard]] std::string to_string() const;
  bool operator==(const ShxWarning&) const = default;
};

struct ShxFontReport {
  ShxFont font;
  std::vector<ShxWarning> warnings;
};

// A whole SHX file. Warnings are logged and returned.
[[nodiscard]] kit::Result<ShxFontReport, ShxError> parse_font_report(std::span<const std::uint8_t> data);
[[nodiscard]] kit::Result<ShxFont, ShxError> parse_font(std::span<const std::uint8_t> data);

// The body (after the first 0x1A) of a unifont or big-font file. `body_offset` is where the body
// starts in the file, for the offsets of errors and warnings.
[[nodiscard]] kit::Result<ShxFontReport, ShxError> parse_unifont_report(std::span<const std::uint8_t> body,
                                                                        std::size_t body_offset = 0);
[[nodiscard]] kit::Result<ShxFont, ShxError> parse_unifont(std::span<const std::uint8_t> body);

}  // namespace orvo::cad::shx
