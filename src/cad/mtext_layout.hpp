#pragma once
// Measuring and laying out MTEXT content: run and line measurement by font, greedy word wrap into
// lines, the split of lines into columns and the entity's text box.
//
// Fonts fall back in a fixed order: the SHX font cache, the TrueType metrics registry
// (text_metrics, "__proportional__" for unknown families), then 0.7 x height per character.

#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/mtext_format.hpp>
#include <orvo/cad/stacked_fraction.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::cad {

using entities::MText;

enum class MeasureMode : std::uint8_t { Advance, Ink };

struct TextSize {
  double width = 0.0, height = 0.0;
  bool operator==(const TextSize&) const = default;
};

// Width in drawing units of `text` measured in the format of `line`'s runs.
double measure_mtext_run(const MText& m, const MTextParagraph& line, std::string_view text, MeasureMode mode);
// Tallest resolved run height of a line; the entity height without runs.
double line_height(const MText& m, std::span<const MTextRun> runs);
// The line's height, raised to the SHX ink top of its text when its font is an SHX font.
double line_extent(const MText& m, const MTextParagraph& line);
// Extra width per character from a run's tracking.
double tracking_extra(const MText& m, const MTextRun& run, double h);
// Text holding a character that reaches below the baseline.
bool text_has_descender(std::string_view text);
// Runs cut at their tabs: each tab becomes a run of its own.
std::vector<MTextRun> split_runs_at_tabs(std::span<const MTextRun> runs);
// A stack part measured in the run's font (SHX, TrueType metrics, or 0.7 x height per character).
StackBox measure_text_box(std::string_view entity_font, const MTextRun& run, std::string_view text, double h,
                          double wf);
// The placed stacked fraction of a stacked run; none for a run without a stack.
std::optional<StackLayout> stack_layout(std::string_view entity_font, const MTextRun& run, double h,
                                        double entity_height);
// The SHX leading offset of a word in the line's first run's font; 0 for TrueType text.
double word_leading_offset(const MText& m, std::span<const MTextRun> runs, std::string_view word);
// Descent per unit of text height of a font.
double font_descent_ratio(std::string_view font);

// The last whitespace-separated word after trailing whitespace is removed.
std::string_view last_word(std::string_view text);
// Baseline-to-baseline distance from line n - 1 to line n (n >= 1).
double line_advance(const MText& m, std::span<const MTextParagraph> lines, std::size_t n);

// Word-wraps paragraphs into lines that fit the entity's wrap width.
std::vector<MTextParagraph> layout_mtext(const MText& m, const std::vector<MTextParagraph>& paragraphs);
// One (start, end) line range per column, in column order.
std::vector<std::pair<std::size_t, std::size_t>> column_ranges(const MText& m, std::span<const MTextParagraph> lines);

// The entity's lines: fields substituted, parsed, wrapped when width > 0. Empty when no line.
std::vector<MTextParagraph> mtext_lines(const MText& m);
// Measured size of the text box; none when the content yields no line.
std::optional<TextSize> layout_mtext_entity(const MText& m);

namespace text_utils {
// The measured size, else a rough size from character counts. Never fails.
TextSize estimate_text_box(const MText& m);
}  // namespace text_utils

}  // namespace orvo::cad
