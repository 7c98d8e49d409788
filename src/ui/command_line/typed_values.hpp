#pragma once
// Typed values of the command line: the tokenizer, the number syntax, typed points ("x,y",
// "@x,y"), polar offsets ("d<a", "@d<a"), typed numbers, and the plane and section forms of SLICE
// and SECTIONPLANE. Pure functions: they never touch the command-line state; the caller decides
// what an invalid answer means.
//
// Number syntax: optional sign, digits with an optional fraction (a leading or trailing point is
// accepted), optional exponent, and inf / infinity / nan in any letter case; nothing else (the
// caller trims). "Finite" excludes the infinities and NaN.

#include <orvo/ui/command_line/command_event.hpp>

#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvo::ui::command_line {

// Unicode White_Space.
bool is_white_space(char32_t c);
// The pieces of `text` between runs of Unicode white space (no empty pieces).
std::vector<std::string_view> split_white_space(std::string_view text);

// The number syntax, untrimmed.
std::optional<double> parse_number(std::string_view text);
// Unicode-trimmed, then the number syntax.
std::optional<double> parse_real(std::string_view text);
// parse_real, finite values only.
std::optional<double> parse_finite(std::string_view text);

// Whole numbers: optional "+", then ASCII digits only, within the width; no trimming.
std::optional<std::uint16_t> parse_whole_u16(std::string_view text);
std::optional<std::uint32_t> parse_whole_u32(std::string_view text);
std::optional<std::uint64_t> parse_whole_u64(std::string_view text);

// Splits a command line into words: white space outside double quotes separates words; quotes are
// removed (they may open and close inside a word); "" inside quotes is one quote; a pair of quotes
// with nothing between gives one empty word.
std::vector<std::string> tokenize_command_line(std::string_view line);

// "x,y" or "@x,y" (relative): exactly two comma-separated finite numbers, each trimmed.
std::optional<ev::PointInput> parse_point_input(std::string_view text);
// "d<a" with an optional leading "@": length and angle in degrees, both finite.
std::optional<ev::AngleLengthInput> parse_polar_input(std::string_view text);
// A finite number.
std::optional<ev::NumericInput> parse_number_input(std::string_view text);
// Each text trimmed and read as a number (no finiteness test).
std::optional<std::array<double, 2>> parse_number_pair(std::string_view a, std::string_view b);

// The comma pieces of `text`, each trimmed and read as a finite number; none as soon as one fails.
std::optional<std::vector<double>> parse_number_list(std::string_view text);
// Exactly three finite numbers "x,y,z".
std::optional<kit::Vec3> parse_xyz(std::string_view text);

// Point cursors over tokens: each token split at commas, each piece trimmed and read as a number.
// A token with a piece that is not a number is skipped.
struct TokenCursor {
  std::span<const std::string> tokens;
  std::size_t pos = 0;
};
std::optional<kit::Vec3> next_xyz_point(TokenCursor& cursor, std::size_t skip);
std::optional<kit::Vec3> next_section_point(TokenCursor& cursor);

enum class ViewSide : std::uint8_t { Front = 0, Back = 1, Top = 2, Bottom = 3, Left = 4, Right = 5 };

struct SlicePlane {
  kit::Vec3 origin;
  kit::Vec3 normal;
  std::uint8_t keep = 0;   // 0 none given, 1 top, 2 both
};

struct SectionLine {
  std::vector<kit::Vec3> points;   // at least two
};
using SectionSpec = std::variant<SectionLine, ViewSide>;

// Errors are the messages the caller prints after its own prefix ("SLICE: ").
[[nodiscard]] kit::Result<SlicePlane, std::string> parse_slice_plane(std::span<const std::string> tokens);
[[nodiscard]] kit::Result<SectionSpec, std::string> parse_section_spec(std::span<const std::string> tokens);
// The side named by the second token (ASCII upper-cased), or none.
std::optional<ViewSide> parse_view_side(std::span<const std::string> tokens);
kit::Vec3 section_view_up(std::span<const std::string> tokens);
kit::Vec3 view_side_up(ViewSide side);

}  // namespace orvo::ui::command_line
