#pragma once
// The shapes and text strings of complex linetypes: marks that repeat with the dash pattern along
// a curve, each tied to one segment of the pattern.

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace orvo::core::document {

struct LinetypeMark {
  std::string style;       // the SHX font (shape file or text font) that draws the mark
  std::string text_style;  // the text style record the file named, when it has a name
  std::variant<std::uint16_t, std::string> content;  // shape number, or UTF-8 text
  std::size_t segment = 0;  // index of the pattern segment the mark belongs to
  double scale = 1.0;
  double rotation = 0.0;  // radians
  double x_offset = 0.0, y_offset = 0.0;  // pattern units, along and across the curve
  bool absolute_rotation = false;  // else the rotation is added to the curve's direction
  bool upright = false;            // a mark that would read leftwards is turned by pi
  bool operator==(const LinetypeMark&) const = default;
};

using LinetypeMarks = std::vector<LinetypeMark>;
using SharedLinetypeMarks = std::shared_ptr<const LinetypeMarks>;

}  // namespace orvo::core::document
