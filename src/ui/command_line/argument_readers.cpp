#include <orvo/ui/command_line/argument_readers.hpp>

#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <cmath>

namespace orvo::ui::command_line {

namespace {

std::vector<std::string_view> comma_pieces(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = text.find(',', start);
    if (comma == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
}

}  // namespace

std::optional<double> read_real_arg(std::string_view text) { return parse_number(text); }

double number_arg_or(ArgList args, std::size_t index, double fallback) {
  if (index >= args.size()) return fallback;
  return parse_real(args[index]).value_or(fallback);
}

std::optional<double> is_number_arg(ArgList args, std::size_t index) {
  if (index >= args.size()) return std::nullopt;
  return parse_number(args[index]);
}

std::optional<std::array<double, 3>> parse_three_numbers(ArgList args) {
  if (args.size() < 3) return std::nullopt;
  std::array<double, 3> out{};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto v = parse_real(args[i]);
    if (!v) return std::nullopt;
    out[i] = *v;
  }
  return out;
}

std::array<double, 9> parse_number_block(ArgList args, std::size_t start) {
  std::array<double, 9> out{};
  for (std::size_t i = 0; i < 9; ++i) out[i] = number_arg_or(args, start + i, 0.0);
  return out;
}

std::vector<double> collect_numbers(ArgList args, Trim trim) {
  std::vector<double> out;
  for (const std::string& a : args) {
    const auto v = trim == Trim::Yes ? parse_real(a) : parse_number(a);
    if (v) out.push_back(*v);
  }
  return out;
}

bool all_numbers(ArgList args) {
  for (const std::string& a : args) {
    if (!parse_real(a)) return false;
  }
  return true;
}

std::vector<double> collect_comma_numbers(ArgList args) {
  std::vector<double> out;
  for (const std::string& a : args) {
    for (std::string_view piece : comma_pieces(a)) {
      if (const auto v = parse_real(piece)) out.push_back(*v);
    }
  }
  return out;
}

std::vector<kit::Vec2> collect_xy_points(ArgList args) {
  std::vector<kit::Vec2> out;
  for (const std::string& a : args) {
    if (const auto p = parse_xy_pair(a, Trim::Yes)) out.push_back(*p);
  }
  return out;
}

std::vector<double> split_comma_numbers(std::string_view text) {
  std::vector<double> out;
  for (std::string_view piece : comma_pieces(text)) {
    if (const auto v = parse_real(piece)) out.push_back(*v);
  }
  return out;
}

std::optional<kit::Vec3> parse_point_xyz(std::string_view text) {
  const auto pieces = comma_pieces(text);
  if (pieces.size() > 3) return std::nullopt;
  double c[3] = {0, 0, 0};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto v = parse_real(pieces[i]);
    if (!v) return std::nullopt;
    c[i] = *v;
  }
  return kit::Vec3{c[0], c[1], c[2]};
}

std::optional<kit::Vec2> parse_xy_pair(std::string_view text, Trim trim) {
  const auto pieces = comma_pieces(text);
  if (pieces.size() != 2) return std::nullopt;
  const auto read = [trim](std::string_view p) { return trim == Trim::Yes ? parse_real(p) : parse_number(p); };
  const auto x = read(pieces[0]);
  const auto y = read(pieces[1]);
  if (!x || !y) return std::nullopt;
  return kit::Vec2{*x, *y};
}

std::optional<kit::Vec3> parse_direction(std::string_view text) {
  const auto pieces = comma_pieces(text);
  if (pieces.size() != 2 && pieces.size() != 3) return std::nullopt;
  double c[3] = {0, 0, 0};
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    const auto v = parse_real(pieces[i]);
    if (!v) return std::nullopt;
    c[i] = *v;
  }
  if (std::fabs(c[0]) < 1e-12 && std::fabs(c[1]) < 1e-12 && std::fabs(c[2]) < 1e-12) return std::nullopt;
  return kit::Vec3{c[0], c[1], c[2]};
}

std::optional<kit::Vec2> parse_plain_point(std::string_view text) {
  const std::string_view t = kit::utf8::trim(text);
  if (const std::size_t comma = t.find(','); comma != std::string_view::npos) {
    const auto x = parse_real(t.substr(0, comma));
    const auto y = parse_real(t.substr(comma + 1));
    if (x && y) return kit::Vec2{*x, *y};
  }
  const auto words = split_white_space(t);
  if (words.size() == 2) {
    const auto x = parse_number(words[0]);
    const auto y = parse_number(words[1]);
    if (x && y) return kit::Vec2{*x, *y};
  }
  return std::nullopt;
}

std::optional<std::uint32_t> parse_u32_arg(std::string_view text) { return parse_whole_u32(kit::utf8::trim(text)); }

std::optional<std::uint8_t> parse_u8_arg(std::string_view text) {
  const std::string_view t = kit::utf8::trim(text);
  if (!t.empty() && t.front() == '-') return std::nullopt;
  return kit::parse_int<std::uint8_t>(t);
}

std::optional<std::array<std::uint8_t, 3>> parse_rgb_args(ArgList args) {
  if (args.size() < 3) return std::nullopt;
  std::array<std::uint8_t, 3> out{};
  for (std::size_t i = 0; i < 3; ++i) {
    const auto v = parse_u8_arg(args[i]);
    if (!v) return std::nullopt;
    out[i] = *v;
  }
  return out;
}

std::optional<std::size_t> find_edges_word(ArgList args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (kit::iequals_ascii(args[i], "edges")) return i;
  }
  return std::nullopt;
}

std::vector<std::uint64_t> collect_index_list(ArgList args) {
  std::vector<std::uint64_t> out;
  for (const std::string& a : args) {
    for (std::string_view piece : comma_pieces(a)) {
      if (const auto v = parse_whole_u64(kit::utf8::trim(piece))) out.push_back(*v);
    }
  }
  return out;
}

std::vector<double> numbers_in_text(std::string_view text) {
  std::vector<double> out;
  for (std::string_view word : split_white_space(text)) {
    for (std::string_view piece : comma_pieces(word)) {
      if (const auto v = parse_number(piece)) out.push_back(*v);
    }
  }
  return out;
}

}  // namespace orvo::ui::command_line
