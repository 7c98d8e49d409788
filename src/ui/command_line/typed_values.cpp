#include <orvo/ui/command_line/typed_values.hpp>

#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <cmath>

namespace orvo::ui::command_line {

namespace {

std::vector<std::string_view> split_commas(std::string_view text) {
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

// Every comma piece of a token as a number, or none when one piece is not a number. Only finite
// numbers count: a typed "inf" must not become a plane or section vertex.
std::optional<std::vector<double>> token_numbers(std::string_view token) {
  std::vector<double> values;
  for (std::string_view piece : split_commas(token)) {
    auto v = parse_finite(piece);
    if (!v) return std::nullopt;
    values.push_back(*v);
  }
  return values;
}

std::optional<double> finite(std::optional<double> v) {
  if (v && std::isfinite(*v)) return v;
  return std::nullopt;
}

}  // namespace

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  std::size_t start = std::string_view::npos;
  while (i < text.size()) {
    std::size_t len = 1;
    bool space = false;
    if (auto cp = kit::utf8::next_code_point(text, i)) {
      len = cp->length;
      space = is_white_space(cp->value);
    } else {
      len = cp.error().length;
    }
    if (space) {
      if (start != std::string_view::npos) out.push_back(text.substr(start, i - start));
      start = std::string_view::npos;
    } else if (start == std::string_view::npos) {
      start = i;
    }
    i += len;
  }
  if (start != std::string_view::npos) out.push_back(text.substr(start));
  return out;
}

std::optional<double> parse_number(std::string_view text) { return kit::parse_f64(text); }
std::optional<double> parse_real(std::string_view text) { return kit::parse_f64(kit::utf8::trim(text)); }
std::optional<double> parse_finite(std::string_view text) { return finite(parse_real(text)); }

std::optional<std::uint16_t> parse_whole_u16(std::string_view text) {
  if (!text.empty() && text.front() == '-') return std::nullopt;
  return kit::parse_int<std::uint16_t>(text);
}
std::optional<std::uint32_t> parse_whole_u32(std::string_view text) {
  if (!text.empty() && text.front() == '-') return std::nullopt;
  return kit::parse_int<std::uint32_t>(text);
}
std::optional<std::uint64_t> parse_whole_u64(std::string_view text) {
  if (!text.empty() && text.front() == '-') return std::nullopt;
  return kit::parse_int<std::uint64_t>(text);
}

std::vector<std::string> tokenize_command_line(std::string_view line) {
  std::vector<std::string> tokens;
  std::string current;
  bool in_quotes = false;
  bool started = false;
  std::size_t i = 0;
  while (i < line.size()) {
    char32_t c = 0xFFFD;
    std::size_t len = 1;
    if (auto cp = kit::utf8::next_code_point(line, i)) {
      c = cp->value;
      len = cp->length;
    } else {
      len = cp.error().length;
    }
    if (c == U'"') {
      if (!in_quotes) {
        in_quotes = true;
        started = true;
      } else if (i + 1 < line.size() && line[i + 1] == '"') {
        current += '"';
        len = 2;
      } else {
        in_quotes = false;
      }
    } else if (is_white_space(c) && !in_quotes) {
      if (started) tokens.push_back(std::move(current));
      current.clear();
      started = false;
    } else {
      current.append(line.substr(i, len));
      started = true;
    }
    i += len;
  }
  if (started) tokens.push_back(std::move(current));
  return tokens;
}

std::optional<ev::PointInput> parse_point_input(std::string_view text) {
  std::string_view t = kit::utf8::trim(text);
  bool relative = false;
  if (!t.empty() && t.front() == '@') {
    relative = true;
    t.remove_prefix(1);
  }
  const auto parts = split_commas(t);
  if (parts.size() != 2) return std::nullopt;
  const auto x = parse_finite(parts[0]);
  const auto y = parse_finite(parts[1]);
  if (!x || !y) return std::nullopt;
  return ev::PointInput{*x, *y, relative};
}

std::optional<ev::AngleLengthInput> parse_polar_input(std::string_view text) {
  std::string_view t = kit::utf8::trim(text);
  if (!t.empty() && t.front() == '@') t.remove_prefix(1);
  const std::size_t lt = t.find('<');
  if (lt == std::string_view::npos) return std::nullopt;
  const auto length = parse_finite(t.substr(0, lt));
  const auto angle = parse_finite(t.substr(lt + 1));
  if (!length || !angle) return std::nullopt;
  return ev::AngleLengthInput{*angle, *length};
}

std::optional<ev::NumericInput> parse_number_input(std::string_view text) {
  const auto v = parse_finite(text);
  if (!v) return std::nullopt;
  return ev::NumericInput{*v};
}

std::optional<std::array<double, 2>> parse_number_pair(std::string_view a, std::string_view b) {
  const auto x = parse_real(a);
  const auto y = parse_real(b);
  if (!x || !y) return std::nullopt;
  return std::array<double, 2>{*x, *y};
}

// Finite only: a typed "inf" or "nan" must never reach a displacement or an axis point.
std::optional<std::vector<double>> parse_number_list(std::string_view text) {
  std::vector<double> values;
  for (std::string_view piece : split_commas(text)) {
    const auto v = parse_finite(piece);
    if (!v) return std::nullopt;
    values.push_back(*v);
  }
  return values;
}

std::optional<kit::Vec3> parse_xyz(std::string_view text) {
  const auto values = parse_number_list(text);
  if (!values || values->size() != 3) return std::nullopt;
  return kit::Vec3{(*values)[0], (*values)[1], (*values)[2]};
}

std::optional<kit::Vec3> next_xyz_point(TokenCursor& cursor, std::size_t skip) {
  cursor.pos = std::min(cursor.pos + skip, cursor.tokens.size());
  while (cursor.pos < cursor.tokens.size()) {
    const auto values = token_numbers(cursor.tokens[cursor.pos++]);
    if (values && values->size() == 3) return kit::Vec3{(*values)[0], (*values)[1], (*values)[2]};
  }
  return std::nullopt;
}

std::optional<kit::Vec3> next_section_point(TokenCursor& cursor) {
  while (cursor.pos < cursor.tokens.size()) {
    const auto values = token_numbers(cursor.tokens[cursor.pos++]);
    if (!values) continue;
    if (values->size() == 3) return kit::Vec3{(*values)[0], (*values)[1], (*values)[2]};
    if (values->size() == 2) return kit::Vec3{(*values)[0], (*values)[1], 0.0};
  }
  return std::nullopt;
}

kit::Result<SlicePlane, std::string> parse_slice_plane(std::span<const std::string> tokens) {
  const std::string kMissing = "plane form missing (XY, YZ, ZX or 3P)";
  if (tokens.empty()) return kit::Err(kMissing);
  SlicePlane plane;
  const std::string last = kit::ascii_upper(tokens.back());
  if (last == "TOP" || last == "T" || last == "BOTH" || last == "B") {
    plane.keep = (last == "TOP" || last == "T") ? 1 : 2;
    tokens = tokens.first(tokens.size() - 1);
    if (tokens.empty()) return kit::Err(kMissing);
  }
  const std::string form = kit::ascii_upper(tokens[0]);
  if (form == "XY" || form == "YZ" || form == "ZX") {
    if (tokens.size() < 2) return kit::Err(form + " needs its coordinate (e.g. " + form + " 5)");
    const auto c = parse_finite(tokens[1]);
    if (!c) return kit::Err(form + ": the coordinate must be a number");
    if (form == "XY") {
      plane.origin = {0, 0, *c};
      plane.normal = {0, 0, 1};
    } else if (form == "YZ") {
      plane.origin = {*c, 0, 0};
      plane.normal = {1, 0, 0};
    } else {
      plane.origin = {0, *c, 0};
      plane.normal = {0, 1, 0};
    }
    return plane;
  }
  if (form == "3P" || form == "3POINTS") {
    TokenCursor cursor{tokens, 0};
    std::vector<kit::Vec3> points;
    std::size_t skip = 1;
    while (points.size() < 3) {
      auto p = next_xyz_point(cursor, skip);
      skip = 0;
      if (!p) break;
      points.push_back(*p);
    }
    if (points.size() < 3) return kit::Err(std::string("3P needs three points as x,y,z (e.g. 3P 0,0,0 1,0,0 0,1,0)"));
    const kit::Vec3 a = points[1] - points[0];
    const kit::Vec3 b = points[2] - points[0];
    const kit::Vec3 n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    // Also refuses a non-finite normal, which would otherwise pass as a plane.
    if (!(len > 1e-12) || !std::isfinite(len)) {
      return kit::Err(std::string("the three points are colinear \u2014 they define no plane"));
    }
    plane.origin = points[0];
    plane.normal = n / len;
    return plane;
  }
  return kit::Err("unknown plane form '" + form + "' (use XY, YZ, ZX or 3P)");
}

std::optional<ViewSide> parse_view_side(std::span<const std::string> tokens) {
  if (tokens.size() < 2) return std::nullopt;
  const std::string w = kit::ascii_upper(tokens[1]);
  if (w == "F" || w == "FRONT") return ViewSide::Front;
  if (w == "BA" || w == "BACK") return ViewSide::Back;
  if (w == "T" || w == "TOP") return ViewSide::Top;
  if (w == "BO" || w == "BOTTOM") return ViewSide::Bottom;
  if (w == "L" || w == "LEFT") return ViewSide::Left;
  if (w == "R" || w == "RIGHT") return ViewSide::Right;
  return std::nullopt;
}

kit::Vec3 view_side_up(ViewSide side) {
  return (side == ViewSide::Top || side == ViewSide::Bottom) ? kit::Vec3{0, 1, 0} : kit::Vec3{0, 0, 1};
}

kit::Vec3 section_view_up(std::span<const std::string> tokens) {
  const auto side = parse_view_side(tokens);
  return side ? view_side_up(*side) : kit::Vec3{0, 0, 1};
}

kit::Result<SectionSpec, std::string> parse_section_spec(std::span<const std::string> tokens) {
  if (!tokens.empty()) {
    const std::string first = kit::ascii_upper(tokens[0]);
    if (first == "O" || first == "ORTHOGRAPHIC") {
      if (tokens.size() < 2) return kit::Err(std::string("O needs a side: Front, BAck, Top, BOttom, Left or Right"));
      const auto side = parse_view_side(tokens);
      if (!side) {
        return kit::Err(fmt::format("'{}' is not a side (Front, BAck, Top, BOttom, Left, Right)", kit::ascii_upper(tokens[1])));
      }
      return SectionSpec{*side};
    }
  }
  TokenCursor cursor{tokens, 0};
  SectionLine line;
  while (auto p = next_section_point(cursor)) line.points.push_back(*p);
  if (line.points.size() < 2) return kit::Err(std::string("a section line needs at least two points (x1,y1 x2,y2)"));
  return SectionSpec{std::move(line)};
}

}  // namespace orvo::ui::command_line
