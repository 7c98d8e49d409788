#pragma once
// Readers of numbers and points typed after a command word (WEDGE 0 0 0 10 5 3, CAMERA 0,0,10
// 5,5,0, -PAN 10,5). Each takes the argument words as the tokenizer delivered them and returns
// plain values or nothing; none prints. Readers called "trimmed" trim each piece first; the others
// read pieces unchanged. Comma pieces: "1,2," has three pieces, the last empty (never a number).

#include <orvo/ui/command_line/typed_values.hpp>

#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::ui::command_line {

using ArgList = std::span<const std::string>;

std::optional<double> read_real_arg(std::string_view text);                       // untrimmed
double number_arg_or(ArgList args, std::size_t index, double fallback);           // trimmed
std::optional<double> is_number_arg(ArgList args, std::size_t index);             // untrimmed
std::optional<std::array<double, 3>> parse_three_numbers(ArgList args);           // trimmed
std::array<double, 9> parse_number_block(ArgList args, std::size_t start);        // missing -> 0
template <std::size_t N>
std::optional<std::array<double, N>> parse_leading_numbers(ArgList args);        // trimmed
enum class Trim : std::uint8_t { No, Yes };
std::vector<double> collect_numbers(ArgList args, Trim trim);
bool all_numbers(ArgList args);                                                    // trimmed
std::vector<double> collect_comma_numbers(ArgList args);
std::vector<kit::Vec2> collect_xy_points(ArgList args);
std::vector<double> split_comma_numbers(std::string_view text);
std::optional<kit::Vec3> parse_point_xyz(std::string_view text);
std::optional<kit::Vec2> parse_xy_pair(std::string_view text, Trim trim);
std::optional<kit::Vec3> parse_direction(std::string_view text);
std::optional<kit::Vec2> parse_plain_point(std::string_view text);
std::optional<std::uint32_t> parse_u32_arg(std::string_view text);
std::optional<std::uint8_t> parse_u8_arg(std::string_view text);
std::optional<std::array<std::uint8_t, 3>> parse_rgb_args(ArgList args);
std::optional<std::size_t> find_edges_word(ArgList args);
std::vector<std::uint64_t> collect_index_list(ArgList args);
std::vector<double> numbers_in_text(std::string_view text);

template <std::size_t N>
std::optional<std::array<double, N>> parse_leading_numbers(ArgList args) {
  if (args.size() < N) return std::nullopt;
  std::array<double, N> out{};
  for (std::size_t i = 0; i < N; ++i) {
    const auto v = parse_real(args[i]);
    if (!v) return std::nullopt;
    out[i] = *v;
  }
  return out;
}

}  // namespace orvo::ui::command_line
