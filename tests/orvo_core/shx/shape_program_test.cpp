#include <orvo/cad/shx/shape_program.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <random>
#include <type_traits>
#include <vector>

namespace orvo::cad::shx {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Cmds = std::vector<ShapeCmd>;

}  // namespace

// Readable failures: "Line(0,-8)".
void PrintTo(const ShapeCmd& c, std::ostream* os) {
  std::visit(
      [os](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, ShapeCmd::Move>) *os << "Move(" << int{v.dx} << "," << int{v.dy} << ")";
        if constexpr (std::is_same_v<T, ShapeCmd::Line>) *os << "Line(" << int{v.dx} << "," << int{v.dy} << ")";
        if constexpr (std::is_same_v<T, ShapeCmd::Arc>)
          *os << "Arc(" << v.centre_dx << "," << v.centre_dy << "," << v.start_angle << "," << v.sweep << "," << v.radius
              << ")";
        if constexpr (std::is_same_v<T, ShapeCmd::Push>) *os << "Push";
        if constexpr (std::is_same_v<T, ShapeCmd::Pop>) *os << "Pop";
        if constexpr (std::is_same_v<T, ShapeCmd::End>) *os << "End";
      },
      c.value);
}

namespace {
constexpr float kPi = std::numbers::pi_v<float>;

// Runs a bare program (no name) at depth 0 with a fresh state.
struct Ran {
  Cmds cmds;
  ShapeState state;
};
Ran run(const Bytes& program, const ShapeMap& shapes = {}) {
  Ran r;
  run_shape_program(program, r.cmds, r.state, shapes, 0);
  return r;
}

ShapeCmd::Arc arc_of(const ShapeCmd& c) {
  const auto* a = std::get_if<ShapeCmd::Arc>(&c.value);
  EXPECT_NE(a, nullptr);
  return a ? *a : ShapeCmd::Arc{};
}

TEST(ShapeProgram, OneLetterNameAndDownVector) {
  const Bytes def{'A', 0, 0x8C, 0};
  const auto g = build_glyph(65, def, {});
  ASSERT_TRUE(g);
  EXPECT_EQ(g->commands, (Cmds{ShapeCmd::Line{0, -8}, ShapeCmd::End{}}));
  EXPECT_EQ(g->advance, 1);
  EXPECT_EQ(g->left, 0);
  EXPECT_EQ(g->right, 0);
  EXPECT_EQ(g->top, 1);
  EXPECT_EQ(g->bottom, -8);
  EXPECT_FALSE(g->name);
  EXPECT_EQ(g->code, 65);
}

TEST(ShapeProgram, VectorDirectionsUseHalfLengthRoundedUp) {
  struct Case {
    std::uint8_t byte;
    std::int8_t dx, dy;
  };
  const Case cases[] = {{0x30, 3, 0},  {0x31, 3, 2},   {0x32, 3, 3},   {0x33, 2, 3},  {0x34, 0, 3},   {0x35, -2, 3},
                        {0x36, -3, 3}, {0x37, -3, 2},  {0x38, -3, 0},  {0x39, -3, -2}, {0x3A, -3, -3}, {0x3B, -2, -3},
                        {0x3C, 0, -3}, {0x3D, 2, -3},  {0x3E, 3, -3},  {0x3F, 3, -2}, {0xF1, 15, 8}};
  for (const Case& c : cases) {
    const Ran r = run({c.byte});
    EXPECT_EQ(r.cmds, (Cmds{ShapeCmd::Line{c.dx, c.dy}})) << std::hex << int{c.byte};
  }
}

TEST(ShapeProgram, ScaleRoundsHalvesAwayFromZero) {
  EXPECT_EQ(run({3, 2, 0x10}).cmds, (Cmds{ShapeCmd::Line{1, 0}}));
  EXPECT_EQ(run({3, 2, 0x18}).cmds, (Cmds{ShapeCmd::Line{-1, 0}}));
  EXPECT_EQ(run({4, 3, 3, 2, 0x10}).cmds, (Cmds{ShapeCmd::Line{2, 0}}));  // 1.5 → 2
  // Operand 0 is ignored.
  const Ran zero = run({4, 0, 3, 0, 0x20});
  EXPECT_EQ(zero.state.scale_mul, 1);
  EXPECT_EQ(zero.state.scale_div, 1);
  EXPECT_EQ(zero.cmds, (Cmds{ShapeCmd::Line{2, 0}}));
  // Products saturate instead of overflowing; the displacement clamps to a byte.
  const Ran big = run({4, 255, 4, 255, 4, 255, 4, 255, 4, 255, 0xF0});
  EXPECT_EQ(big.state.scale_mul, 2147483647);
  EXPECT_EQ(big.cmds, (Cmds{ShapeCmd::Line{127, 0}}));
}

TEST(ShapeProgram, PenCodesStackAndNoOps) {
  const Ran r = run({2, 0x20, 1, 5, 0x14, 6, 0x0F, 0x10, 6});
  EXPECT_EQ(r.cmds, (Cmds{ShapeCmd::Move{2, 0}, ShapeCmd::Push{}, ShapeCmd::Line{0, 1}, ShapeCmd::Pop{},
                          ShapeCmd::Line{1, 0}, ShapeCmd::Pop{}}));
  EXPECT_EQ(r.state.x, 3);  // popped back to (2, 0), then one right; the empty pop keeps it
  EXPECT_EQ(r.state.y, 0);
  EXPECT_EQ(r.state.max_y, 1);
}

TEST(ShapeProgram, DisplacementCodes) {
  // Code 8, then code 9 pairs up to (0, 0); the byte after the terminator still runs.
  const Ran r = run({8, 0xF6, 5, 9, 1, 2, 0xFF, 0xFE, 0, 0, 0x10});
  EXPECT_EQ(r.cmds, (Cmds{ShapeCmd::Line{-10, 5}, ShapeCmd::Line{1, 2}, ShapeCmd::Line{-1, -2}, ShapeCmd::Line{1, 0}}));
  // Operands missing: only the code byte is consumed, the rest runs as codes.
  EXPECT_EQ(run({8, 0x10}).cmds, (Cmds{ShapeCmd::Line{1, 0}}));
  // Code 9 without terminator stops after the last complete pair; the odd byte runs as a code.
  EXPECT_EQ(run({9, 3, 4, 5}).cmds, (Cmds{ShapeCmd::Line{3, 4}, ShapeCmd::Push{}}));
}

TEST(ShapeProgram, OctantArcs) {
  // Radius 2, start octant 0, two octants CCW: quarter circle from (2,0)-relative start.
  const Ran q = run({10, 2, 0x02});
  ASSERT_EQ(q.cmds.size(), 1u);
  const auto a = arc_of(q.cmds[0]);
  EXPECT_FLOAT_EQ(a.centre_dx, -2.0f);
  EXPECT_NEAR(a.centre_dy, 0.0f, 1e-6);
  EXPECT_FLOAT_EQ(a.start_angle, 0.0f);
  EXPECT_FLOAT_EQ(a.sweep, kPi / 2);
  EXPECT_FLOAT_EQ(a.radius, 2.0f);
  EXPECT_EQ(q.state.x, -2);
  EXPECT_EQ(q.state.y, 2);
  EXPECT_EQ(q.state.max_y, 2);
  // Clockwise from octant 2 (90°), count 0: full circle, position unchanged.
  const Ran full = run({10, 3, 0xA0});
  const auto f = arc_of(full.cmds.at(0));
  EXPECT_FLOAT_EQ(f.sweep, -2 * kPi);
  EXPECT_FLOAT_EQ(f.start_angle, kPi / 2);
  EXPECT_EQ(full.state.x, 0);
  EXPECT_EQ(full.state.y, 0);
  // Pen up: the point moves, nothing is recorded.
  const Ran up = run({2, 10, 2, 0x02});
  EXPECT_TRUE(up.cmds.empty());
  EXPECT_EQ(up.state.x, -2);
  EXPECT_EQ(up.state.y, 2);
}

TEST(ShapeProgram, FractionalArc) {
  // Start offset 128 (22.5°) in octant 0, end offset 0 after one octant CCW: end angle 45°.
  const Ran r = run({11, 128, 0, 0, 10, 0x01});
  const auto a = arc_of(r.cmds.at(0));
  EXPECT_FLOAT_EQ(a.radius, 10.0f);
  EXPECT_NEAR(a.start_angle, kPi / 8, 1e-6);
  EXPECT_NEAR(a.sweep, kPi / 8, 1e-6);
  const double end_dx = 10 * std::cos(kPi / 4) - 10 * std::cos(kPi / 8);
  const double end_dy = 10 * std::sin(kPi / 4) - 10 * std::sin(kPi / 8);
  EXPECT_EQ(r.state.x, std::lround(end_dx));
  EXPECT_EQ(r.state.y, std::lround(end_dy));
}

TEST(ShapeProgram, BulgeArcs) {
  // Semicircle (bulge 127) over a chord of 4 to the right: centre at the middle, CCW.
  const Ran semi = run({12, 4, 0, 127});
  const auto a = arc_of(semi.cmds.at(0));
  EXPECT_NEAR(a.centre_dx, 2.0f, 1e-5);
  EXPECT_NEAR(a.centre_dy, 0.0f, 1e-5);
  EXPECT_NEAR(a.radius, 2.0f, 1e-5);
  EXPECT_NEAR(std::abs(a.start_angle), kPi, 1e-5);
  EXPECT_NEAR(a.sweep, kPi, 1e-5);
  // The arc's end is the chord's end.
  EXPECT_NEAR(a.centre_dx + a.radius * std::cos(a.start_angle + a.sweep), 4.0f, 1e-4);
  EXPECT_NEAR(a.centre_dy + a.radius * std::sin(a.start_angle + a.sweep), 0.0f, 1e-4);
  EXPECT_EQ(semi.state.x, 4);
  // Negative bulge: clockwise, centre mirrored.
  const auto n = arc_of(run({12, 4, 0, 0x81}).cmds.at(0));  // bulge -127
  EXPECT_NEAR(n.sweep, -kPi, 1e-5);
  // Bulge 0 is a straight segment; a zero chord does nothing at all.
  EXPECT_EQ(run({12, 0x80, 3, 0}).cmds, (Cmds{ShapeCmd::Line{-128, 3}}));
  const Ran none = run({12, 0, 0, 50});
  EXPECT_TRUE(none.cmds.empty());
  EXPECT_EQ(none.state.x, 0);
  // Code 13: triples until the (0, 0) pair, which has no bulge byte.
  const Ran list = run({13, 4, 0, 127, 0, 4, 0, 0, 0, 0x10});
  ASSERT_EQ(list.cmds.size(), 3u);
  EXPECT_EQ(list.cmds[1], (ShapeCmd{ShapeCmd::Line{0, 4}}));
  EXPECT_EQ(list.cmds[2], (ShapeCmd{ShapeCmd::Line{1, 0}}));
}

TEST(ShapeProgram, BulgeDisplacementIsScaledButNotClamped) {
  ShapeState s;
  Cmds out;
  run_shape_program(Bytes{4, 4, 12, 100, 0, 0}, out, s, {}, 0);
  EXPECT_EQ(s.x, 400);
  EXPECT_EQ(out, (Cmds{ShapeCmd::Line{127, 0}}));
}

TEST(ShapeProgram, VerticalOnlyCodesAreSkipped) {
  struct Case {
    Bytes program;
    Cmds expected;
  };
  const Case cases[] = {
      {{14, 2, 0x10, 0x20}, {ShapeCmd::Line{2, 0}}},                  // pen code + vector count as one
      {{14, 1, 0x0F, 0x20}, {ShapeCmd::Line{2, 0}}},                  // pen code alone
      {{14, 8, 5, 5, 0x20}, {ShapeCmd::Line{2, 0}}},
      {{14, 9, 1, 1, 2, 2, 0, 0, 0x20}, {ShapeCmd::Line{2, 0}}},
      {{14, 13, 1, 1, 9, 0, 0, 0x20}, {ShapeCmd::Line{2, 0}}},
      {{14, 11, 1, 2, 3, 4, 5, 0x20}, {ShapeCmd::Line{2, 0}}},
      {{14, 12, 1, 2, 3, 0x20}, {ShapeCmd::Line{2, 0}}},
      {{14, 0x44, 0x20}, {ShapeCmd::Line{2, 0}}},
      {{14, 9, 1, 1}, {}},                                            // unterminated: to the end
      {{14}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(run(c.program).cmds, c.expected) << int{c.program.at(1 % c.program.size())};
}

TEST(ShapeProgram, SubshapesCarryStateAndNestAtMostFourDeep) {
  ShapeMap shapes;
  shapes[0x0102] = {'S', 0, 2, 0x10, 0};      // pen up, one right
  const Ran r = run({7, 1, 2, 0x10}, shapes);
  EXPECT_EQ(r.cmds, (Cmds{ShapeCmd::Move{1, 0}, ShapeCmd::Move{1, 0}}));  // pen stays up after the call
  // Scale changes inside a subshape end with it.
  shapes[0x0103] = {'T', 0, 4, 3, 0x10, 0};
  EXPECT_EQ(run({7, 1, 3, 0x10}, shapes).cmds, (Cmds{ShapeCmd::Line{3, 0}, ShapeCmd::Line{1, 0}}));
  // Missing numbers and empty maps consume three bytes.
  EXPECT_EQ(run({7, 9, 9, 0x10}, shapes).cmds, (Cmds{ShapeCmd::Line{1, 0}}));
  EXPECT_EQ(run({7, 1, 2, 0x10}, {}).cmds, (Cmds{ShapeCmd::Line{1, 0}}));
  // A shape calling itself draws its stroke at depths 0..4 only.
  ShapeMap self;
  self[5] = {'R', 0, 0x10, 7, 0, 5, 0};
  const auto g = build_glyph(5, self[5], self);
  ASSERT_TRUE(g);
  EXPECT_EQ(g->commands.size(), 6u);  // five lines + End
  EXPECT_EQ(g->advance, 5);
}

TEST(ShapeProgram, HostileSubshapeTreesStopAtTheStepBudget) {
  // Each level calls itself many times: without a budget this is 100^5 calls.
  ShapeMap bomb;
  Bytes def{'B', 0, 0x10};
  for (int i = 0; i < 100; ++i) def.insert(def.end(), {7, 0, 9});
  def.push_back(0);
  bomb[9] = def;
  const GlyphBuild b = build_glyph_counted(9, def, bomb);
  ASSERT_TRUE(b.glyph);
  EXPECT_TRUE(b.out_of_steps);
  EXPECT_EQ(b.steps, kMaxGlyphSteps);
  EXPECT_LE(b.glyph->commands.size(), kMaxGlyphSteps);
}

TEST(ShapeProgram, GlyphMetrics) {
  // No usable glyph from one byte; a definition without 0 byte runs whole.
  EXPECT_FALSE(build_glyph(1, Bytes{0x10}, {}));
  const auto whole = build_glyph(1, Bytes{0x30, 0x34}, {});
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->commands, (Cmds{ShapeCmd::Line{3, 0}, ShapeCmd::Line{0, 3}}));
  EXPECT_EQ(whole->advance, 3);
  EXPECT_EQ(whole->right, 3);
  EXPECT_EQ(whole->top, 3);
  // Only pen-up moves: left and right 0, advance the final x.
  const auto moves = build_glyph(2, Bytes{'m', 0, 2, 0x40, 0x20, 0}, {});
  ASSERT_TRUE(moves);
  EXPECT_EQ(moves->left, 0);
  EXPECT_EQ(moves->right, 0);
  EXPECT_EQ(moves->advance, 6);
  // left: smallest x at drawn geometry, following moves and the stack.
  const auto l = build_glyph(3, Bytes{'l', 0, 2, 0x30, 1, 5, 0x20, 6, 0x14, 2, 0x30, 0}, {});
  ASSERT_TRUE(l);
  EXPECT_EQ(l->left, 3);
  EXPECT_EQ(l->right, 5);
  EXPECT_EQ(l->advance, 6);
  // Deep descenders clamp to -128.
  const auto deep = build_glyph(4, Bytes{'d', 0, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0xFC, 0}, {});
  ASSERT_TRUE(deep);
  EXPECT_EQ(deep->bottom, -128);
}

TEST(ShapeProgram, RandomProgramsStayBounded) {
  // Fixed seed: random byte programs calling each other must end, within the budget, and any
  // glyph they give has metrics inside its ranges.
  std::mt19937 rng(4201);
  for (int round = 0; round < 2000; ++round) {
    ShapeMap shapes;
    for (int k = 0; k < 4; ++k) {
      Bytes def(std::uniform_int_distribution<std::size_t>(0, 48)(rng));
      for (auto& b : def) b = static_cast<std::uint8_t>(rng() % 4 == 0 ? rng() % 16 : rng());
      shapes[static_cast<std::uint16_t>(k)] = def;
    }
    for (const auto& [code, def] : shapes) {
      const GlyphBuild b = build_glyph_counted(code, def, shapes, 4096);
      EXPECT_LE(b.steps, 4096u);
      if (!b.glyph) continue;
      EXPECT_GE(b.glyph->advance, 1);
      EXPECT_LE(b.glyph->left, b.glyph->advance);
      EXPECT_LE(b.glyph->right, b.glyph->advance);
      EXPECT_GE(b.glyph->top, 1);
      EXPECT_LE(b.glyph->top, 127);
      EXPECT_LE(b.glyph->bottom, 0);
      for (const ShapeCmd& c : b.glyph->commands) {
        if (const auto* a = std::get_if<ShapeCmd::Arc>(&c.value)) {
          EXPECT_TRUE(std::isfinite(a->radius));
        }
      }
    }
  }
}

}  // namespace
}  // namespace orvo::cad::shx
