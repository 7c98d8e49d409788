#pragma once
// The parsed form of MTEXT content: paragraphs of uniformly formatted runs, with stacked
// fractions and paragraph formats. parse_mtext never fails: every input yields at least one
// paragraph, and a code outside the known set becomes text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::cad {

struct MTextStack {
  std::string top;
  std::string bottom;
  char separator = '/';  // '/', '#' or '^'
  bool operator==(const MTextStack&) const = default;
};

struct MTextRun {
  std::optional<double> height;        // \H; a factor of the entity height when height_relative
  std::optional<double> width_factor;  // \W
  std::optional<double> oblique;       // \Q, degrees
  std::optional<double> tracking;      // \T
  std::string text;
  std::optional<std::string> font;     // \F file or \f family
  std::optional<MTextStack> stack;     // \S
  bool color_set = false;
  std::uint8_t color_index = 0;
  bool valign_set = false;
  std::uint8_t valign = 0;  // 0 bottom, 1 middle, 2 top
  bool font_is_family = false;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  bool overline = false;
  bool strikethrough = false;
  bool height_relative = false;

  // The run height in drawing units for an entity of height `entity_height`.
  double resolved_height(double entity_height) const {
    if (!height) return entity_height;
    return height_relative ? *height * entity_height : *height;
  }
  bool operator==(const MTextRun&) const = default;
};

struct ParagraphFormat {
  std::vector<double> tab_stops;  // ascending
  double indent_first = 0.0;
  double indent_left = 0.0;
  double indent_right = 0.0;
  double space_before = 0.0;
  double space_after = 0.0;
  bool operator==(const ParagraphFormat&) const = default;
};

// One paragraph from the parser, or one line from the line layout.
struct MTextParagraph {
  std::string text;
  std::vector<double> tab_stops;
  double indent_first = 0.0;
  double indent_left = 0.0;
  double indent_right = 0.0;
  double space_before = 0.0;
  double space_after = 0.0;
  std::vector<MTextRun> runs;
  bool has_paragraph_format = false;
  bool starts_paragraph = true;
  bool ends_paragraph = true;
  std::uint8_t alignment = 0;  // 0 left, 1 centre, 2 right
  std::uint8_t justify = 0;    // 0 none, 1 justified, 2 distributed
  bool operator==(const MTextParagraph&) const = default;
};

std::vector<MTextParagraph> parse_mtext(std::string_view content);

}  // namespace orvo::cad
