#include <orvo/cad/shx/shape_program.hpp>

#include <kit/num.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::cad::shx {

namespace {

constexpr std::int64_t kI32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kI32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t kMaxSubshapeDepth = 4;

std::int32_t sat32(std::int64_t v) { return static_cast<std::int32_t>(std::clamp(v, kI32Min, kI32Max)); }
std::int32_t sat_add(std::int32_t a, std::int32_t b) { return sat32(std::int64_t{a} + b); }
std::int8_t clamp8(std::int32_t v) { return static_cast<std::int8_t>(std::clamp(v, -128, 127)); }

// round(v × mul / div), halves away from zero, in saturating 32-bit steps.
std::int32_t scaled(std::int32_t v, const ShapeState& s) {
  if (s.scale_mul == s.scale_div || s.scale_div == 0) return v;
  const std::int32_t product = sat32(std::int64_t{v} * s.scale_mul);
  const std::int32_t half = s.scale_div / 2;
  const std::int32_t biased = product >= 0 ? sat_add(product, half) : sat32(std::int64_t{product} - half);
  return sat32(std::int64_t{biased} / s.scale_div);
}

std::int32_t round_sat(double v, std::int32_t unchanged) {
  if (std::isnan(v)) return unchanged;
  return kit::saturating_cast<std::int32_t>(std::round(v));
}

void follow_y(ShapeState& s) {
  s.max_y = std::max(s.max_y, s.y);
  s.min_y = std::min(s.min_y, s.y);
}

// A displacement already scaled and clamped: moves, tracks extents and records it.
void displace(std::int32_t dx, std::int32_t dy, std::vector<ShapeCmd>& out, ShapeState& s) {
  s.x = sat_add(s.x, dx);
  s.y = sat_add(s.y, dy);
  follow_y(s);
  if (s.pen) {
    s.max_x = std::max(s.max_x, s.x);
    out.emplace_back(ShapeCmd::Line{clamp8(dx), clamp8(dy)});
  } else {
    out.emplace_back(ShapeCmd::Move{clamp8(dx), clamp8(dy)});
  }
}

void vector_byte(std::uint8_t b, std::vector<ShapeCmd>& out, ShapeState& s) {
  const std::int32_t l = b >> 4;
  const std::int32_t h = (l + 1) / 2;
  static constexpr std::int8_t kDirX[16][2] = {{1, 0}, {1, 0}, {1, 0}, {0, 1}, {0, 0}, {0, -1}, {-1, 0}, {-1, 0},
                                               {-1, 0}, {-1, 0}, {-1, 0}, {0, -1}, {0, 0}, {0, 1}, {1, 0}, {1, 0}};
  static constexpr std::int8_t kDirY[16][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}, {0, 1},
                                               {0, 0}, {0, -1}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {-1, 0}, {0, -1}};
  // Each component is ±L (first column) or ±h (second column).
  const int dir = b & 0x0F;
  const std::int32_t dx = kDirX[dir][0] * l + kDirX[dir][1] * h;
  const std::int32_t dy = kDirY[dir][0] * l + kDirY[dir][1] * h;
  displace(std::clamp(scaled(dx, s), -128, 127), std::clamp(scaled(dy, s), -128, 127), out, s);
}

void scale_by(std::int32_t& factor, std::uint8_t n) {
  if (n != 0) factor = sat32(std::int64_t{factor} * n);
}

// Shared tail of the octant and fractional arcs: radius scaled, angles in radians.
void circle_arc(std::int32_t radius, double start, double sweep, std::vector<ShapeCmd>& out, ShapeState& s) {
  const double r = radius;
  const double c0 = r * std::cos(start), s0 = r * std::sin(start);
  const double end_dx = r * std::cos(start + sweep) - c0;
  const double end_dy = r * std::sin(start + sweep) - s0;
  if (s.pen) {
    out.emplace_back(ShapeCmd::Arc{static_cast<float>(-c0), static_cast<float>(-s0), static_cast<float>(start),
                                   static_cast<float>(sweep), static_cast<float>(r)});
  }
  s.x = sat_add(s.x, round_sat(end_dx, 0));
  s.y = sat_add(s.y, round_sat(end_dy, 0));
  follow_y(s);
  if (s.pen) s.max_x = std::max(s.max_x, s.x);
}

constexpr double kDeg = std::numbers::pi / 180.0;

void octant_arc(std::uint8_t r, std::uint8_t spec, std::vector<ShapeCmd>& out, ShapeState& s) {
  const int octant = (spec >> 4) & 7;
  const int count = spec & 7;
  const bool clockwise = (spec & 0x80) != 0;
  const double start = octant * 45.0 * kDeg;
  double sweep = (count == 0 ? 360.0 : count * 45.0) * kDeg;
  if (clockwise) sweep = -sweep;
  circle_arc(scaled(r, s), start, sweep, out, s);
}

void fractional_arc(std::span<const std::uint8_t> ops, std::vector<ShapeCmd>& out, ShapeState& s) {
  const double so = ops[0], eo = ops[1];
  const std::int32_t radius = scaled(ops[2] * 256 + ops[3], s);
  const std::uint8_t spec = ops[4];
  const int octant = (spec >> 4) & 7;
  const int count = (spec & 7) == 0 ? 8 : (spec & 7);
  const bool clockwise = (spec & 0x80) != 0;
  const double start_deg = octant * 45.0 + so * 45.0 / 256.0;
  const double end_deg = (clockwise ? (octant - count) : (octant + count)) * 45.0 + eo * 45.0 / 256.0;
  circle_arc(radius, start_deg * kDeg, (end_deg - start_deg) * kDeg, out, s);
}

// Bytes a code-9 list (pairs up to and including 0,0) or a code-13 list (triples up to the 0,0
// pair) occupies from `pos`, clipped to the end.
std::size_t list_length(std::span<const std::uint8_t> p, std::size_t pos, bool with_bulge) {
  std::size_t i = pos;
  while (i + 2 <= p.size()) {
    if (p[i] == 0 && p[i + 1] == 0) return i + 2 - pos;
    const std::size_t step = with_bulge ? 3 : 2;
    if (i + step > p.size()) break;
    i += step;
  }
  return p.size() - pos;
}

// Bytes skipped by code 14 at `pos` (the 14 included), clipped to the end.
std::size_t vertical_skip(std::span<const std::uint8_t> p, std::size_t pos) {
  const std::size_t left = p.size() - pos;
  if (left < 2) return 1;
  const std::uint8_t k = p[pos + 1];
  std::size_t n = 2;
  switch (k) {
    case 1: case 2: n = (pos + 2 < p.size() && p[pos + 2] >= 0x10) ? 3 : 2; break;
    case 3: case 4: n = 3; break;
    case 7: case 8: case 10: n = 4; break;
    case 9: n = 2 + list_length(p, pos + 2, false); break;
    case 11: n = 7; break;
    case 12: n = 5; break;
    case 13: n = 2 + list_length(p, pos + 2, true); break;
    default: n = 2; break;
  }
  return std::min(n, left);
}

std::int32_t i8(std::uint8_t b) { return static_cast<std::int8_t>(b); }

}  // namespace

std::span<const std::uint8_t> skip_shape_name(std::span<const std::uint8_t> definition) {
  const auto zero = std::find(definition.begin(), definition.end(), std::uint8_t{0});
  if (zero == definition.end() || zero + 1 == definition.end()) return definition;
  return definition.subspan(static_cast<std::size_t>(zero - definition.begin()) + 1);
}

void bulge_arc(std::int32_t dx, std::int32_t dy, std::int8_t bulge, std::vector<ShapeCmd>& out, ShapeState& s) {
  const auto straight = [&](bool record_pen_up) {
    s.x = sat_add(s.x, dx);
    s.y = sat_add(s.y, dy);
    follow_y(s);
    if (s.pen) {
      s.max_x = std::max(s.max_x, s.x);
      out.emplace_back(ShapeCmd::Line{clamp8(dx), clamp8(dy)});
    } else if (record_pen_up) {
      out.emplace_back(ShapeCmd::Move{clamp8(dx), clamp8(dy)});
    }
  };
  if (bulge == 0) return straight(true);
  const double fx = dx, fy = dy;
  const double chord = std::sqrt(fx * fx + fy * fy);
  if (chord < 0.001) return;
  const double theta = 4.0 * std::atan(std::abs(static_cast<double>(bulge)) / 127.0);
  const double half_sin = std::sin(theta / 2.0);
  if (std::abs(half_sin) < 1e-10) return straight(false);
  const double radius = chord / (2.0 * half_sin);
  const double d = radius * std::cos(theta / 2.0);
  const double nx = -fy / chord, ny = fx / chord;
  const double sign = bulge > 0 ? 1.0 : -1.0;
  const double cx = fx / 2.0 + sign * d * nx;
  const double cy = fy / 2.0 + sign * d * ny;
  double sweep = sign * theta;
  const double start = std::atan2(-cy, -cx);
  s.x = sat_add(s.x, dx);
  s.y = sat_add(s.y, dy);
  follow_y(s);
  if (!s.pen) return;
  s.max_x = std::max(s.max_x, s.x);
  const double ex = cx + radius * std::cos(start + sweep), ey = cy + radius * std::sin(start + sweep);
  if (std::hypot(ex - fx, ey - fy) > 0.1 * chord) sweep = -sweep;
  out.emplace_back(ShapeCmd::Arc{static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(start),
                                 static_cast<float>(sweep), static_cast<float>(radius)});
}

void run_shape_program(std::span<const std::uint8_t> p, std::vector<ShapeCmd>& out, ShapeState& s,
                       const ShapeMap& shapes, std::uint32_t depth) {
  std::vector<std::pair<std::int32_t, std::int32_t>> stack;
  std::size_t pos = 0;
  // Every step consumes a byte or more, and takes one unit of the shared budget.
  const auto take_step = [&s]() {
    if (s.steps_left == 0) {
      s.out_of_steps = true;
      return false;
    }
    --s.steps_left;
    return true;
  };
  while (pos < p.size()) {
    if (!take_step()) return;
    const std::uint8_t code = p[pos];
    const std::size_t left = p.size() - pos - 1;  // operand bytes available
    if (code >= 0x10) {
      vector_byte(code, out, s);
      ++pos;
      continue;
    }
    switch (code) {
      case 0:
        if (depth == 0) out.emplace_back(ShapeCmd::End{});
        return;
      case 1: s.pen = true; ++pos; break;
      case 2: s.pen = false; ++pos; break;
      case 3:
      case 4:
        if (left < 1) { ++pos; break; }
        scale_by(code == 3 ? s.scale_div : s.scale_mul, p[pos + 1]);
        pos += 2;
        break;
      case 5:
        stack.emplace_back(s.x, s.y);
        out.emplace_back(ShapeCmd::Push{});
        ++pos;
        break;
      case 6:
        if (!stack.empty()) {
          s.x = stack.back().first;
          s.y = stack.back().second;
          stack.pop_back();
        }
        out.emplace_back(ShapeCmd::Pop{});
        ++pos;
        break;
      case 7: {
        if (left < 2) { ++pos; break; }
        const auto number = static_cast<std::uint16_t>(p[pos + 1] << 8 | p[pos + 2]);
        pos += 3;
        if (depth >= kMaxSubshapeDepth || shapes.empty()) break;
        const auto it = shapes.find(number);
        if (it == shapes.end()) break;
        const std::int32_t mul = s.scale_mul, div = s.scale_div;
        run_shape_program(skip_shape_name(it->second), out, s, shapes, depth + 1);
        s.scale_mul = mul;
        s.scale_div = div;
        if (s.out_of_steps) return;
        break;
      }
      case 8:
        if (left < 2) { ++pos; break; }
        displace(std::clamp(scaled(i8(p[pos + 1]), s), -128, 127), std::clamp(scaled(i8(p[pos + 2]), s), -128, 127),
                 out, s);
        pos += 3;
        break;
      case 9:
        if (left < 2) { ++pos; break; }
        ++pos;
        while (pos + 2 <= p.size()) {
          const std::int32_t dx = i8(p[pos]), dy = i8(p[pos + 1]);
          pos += 2;
          if (dx == 0 && dy == 0) break;
          if (!take_step()) return;
          displace(std::clamp(scaled(dx, s), -128, 127), std::clamp(scaled(dy, s), -128, 127), out, s);
        }
        break;
      case 10:
        if (left < 2) { ++pos; break; }
        octant_arc(p[pos + 1], p[pos + 2], out, s);
        pos += 3;
        break;
      case 11:
        if (left < 5) { ++pos; break; }
        fractional_arc(p.subspan(pos + 1, 5), out, s);
        pos += 6;
        break;
      case 12:
        if (left < 3) { ++pos; break; }
        bulge_arc(scaled(i8(p[pos + 1]), s), scaled(i8(p[pos + 2]), s), static_cast<std::int8_t>(p[pos + 3]), out, s);
        pos += 4;
        break;
      case 13:
        if (left < 2) { ++pos; break; }
        ++pos;
        while (pos + 2 <= p.size()) {
          const std::int32_t dx = i8(p[pos]), dy = i8(p[pos + 1]);
          if (dx == 0 && dy == 0) {
            pos += 2;
            break;
          }
          if (pos + 3 > p.size()) break;
          if (!take_step()) return;
          bulge_arc(scaled(dx, s), scaled(dy, s), static_cast<std::int8_t>(p[pos + 2]), out, s);
          pos += 3;
        }
        break;
      case 14: pos += vertical_skip(p, pos); break;
      case 15: ++pos; break;
      default: ++pos; break;  // unreachable: codes above 15 are vector bytes
    }
  }
}

GlyphBuild build_glyph_counted(std::uint16_t code, std::span<const std::uint8_t> definition, const ShapeMap& shapes,
                               std::uint32_t max_steps) {
  GlyphBuild result;
  if (definition.size() < 2) return result;
  ShapeState state;
  state.steps_left = max_steps;
  ShxGlyph glyph;
  glyph.code = code;
  run_shape_program(skip_shape_name(definition), glyph.commands, state, shapes, 0);
  result.steps = max_steps - state.steps_left;
  result.out_of_steps = state.out_of_steps;

  glyph.advance = static_cast<std::uint8_t>(std::clamp(state.x, 1, 255));
  glyph.right = static_cast<std::uint8_t>(std::clamp(state.max_x, 0, int{glyph.advance}));
  glyph.top = static_cast<std::uint8_t>(std::clamp(state.max_y, 1, 127));
  glyph.bottom = state.min_y >= 0 ? std::int8_t{0} : state.min_y < -127 ? std::int8_t{-128}
                                                                      : static_cast<std::int8_t>(state.min_y);

  // left: the smallest x at drawn geometry, following the recorded moves and the stack.
  std::int32_t px = 0;
  std::vector<std::int32_t> stack;
  std::optional<std::int32_t> min_x;
  const auto note = [&min_x](std::int32_t v) { min_x = min_x ? std::min(*min_x, v) : v; };
  for (const ShapeCmd& cmd : glyph.commands) {
    if (const auto* m = std::get_if<ShapeCmd::Move>(&cmd.value)) {
      px = sat_add(px, m->dx);
    } else if (const auto* l = std::get_if<ShapeCmd::Line>(&cmd.value)) {
      note(px);
      px = sat_add(px, l->dx);
      note(px);
    } else if (std::holds_alternative<ShapeCmd::Arc>(cmd.value)) {
      note(px);
    } else if (std::holds_alternative<ShapeCmd::Push>(cmd.value)) {
      stack.push_back(px);
    } else if (std::holds_alternative<ShapeCmd::Pop>(cmd.value)) {
      if (!stack.empty()) {
        px = stack.back();
        stack.pop_back();
      }
    } else {
      break;  // End
    }
  }
  glyph.left = min_x ? static_cast<std::uint8_t>(std::clamp(*min_x, 0, int{glyph.advance})) : std::uint8_t{0};
  result.glyph = std::move(glyph);
  return result;
}

std::optional<ShxGlyph> build_glyph(std::uint16_t code, std::span<const std::uint8_t> definition,
                                    const ShapeMap& shapes) {
  return build_glyph_counted(code, definition, shapes).glyph;
}

}  // namespace orvo::cad::shx
