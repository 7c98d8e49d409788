#pragma once
// SHX shape programs: the byte code of one shape turned into ready drawing commands.
//
// Each shape of an SHX font is a small program in integer font units (vector bytes plus special
// codes for pen state, scale, a position stack, subshape calls, displacements and arcs). It is
// interpreted once, when the font is parsed; painting and measuring only walk the stored
// commands. Interpretation never fails: operands that run past the end are ignored, subshape
// calls nest at most four levels, arithmetic saturates, and a step budget bounds the work one
// glyph may cause (subshape calls could otherwise multiply it without limit).

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace orvo::cad::shx {

// One drawing command; the variant index is the command's fixed number (painters switch on it).
struct ShapeCmd {
  struct Move {  // 0: pen-up displacement in font units
    std::int8_t dx = 0, dy = 0;
    bool operator==(const Move&) const = default;
  };
  struct Line {  // 1: drawn straight segment from the current point
    std::int8_t dx = 0, dy = 0;
    bool operator==(const Line&) const = default;
  };
  struct Arc {  // 2: drawn arc; centre relative to the arc's start point, radians, CCW positive
    float centre_dx = 0, centre_dy = 0, start_angle = 0, sweep = 0, radius = 0;
    bool operator==(const Arc&) const = default;
  };
  struct Push {  // 3: the current point was pushed
    bool operator==(const Push&) const = default;
  };
  struct Pop {  // 4: the current point was popped (recorded even when the stack was empty)
    bool operator==(const Pop&) const = default;
  };
  struct End {  // 5: end of the top-level program
    bool operator==(const End&) const = default;
  };
  using Value = std::variant<Move, Line, Arc, Push, Pop, End>;

  Value value;

  ShapeCmd(Move v) : value(v) {}  // NOLINT: implicit, so lists read as {ShapeCmd::Line{0, -8}, ...}
  ShapeCmd(Line v) : value(v) {}
  ShapeCmd(Arc v) : value(v) {}
  ShapeCmd(Push v) : value(v) {}
  ShapeCmd(Pop v) : value(v) {}
  ShapeCmd(End v) : value(v) {}
  std::size_t index() const { return value.index(); }
  bool operator==(const ShapeCmd&) const = default;
};

struct ShxGlyph {
  std::vector<ShapeCmd> commands;
  std::optional<std::string> name;  // named shapes of shapes files only
  std::uint16_t code = 0;           // shape number; for text fonts the character code
  std::uint8_t advance = 1;         // final x, 1..255
  std::uint8_t left = 0;            // smallest x at drawn geometry, 0..advance
  std::uint8_t right = 0;           // largest x after a drawing command, 0..advance
  std::uint8_t top = 1;             // largest y reached, 1..127
  std::int8_t bottom = 0;           // smallest y reached, -128..0
  bool operator==(const ShxGlyph&) const = default;
};

// Work one glyph may cause, counted in interpreted commands (subshapes included). Real glyphs
// need a few hundred; the limit only stops hostile self-calling subshape trees.
inline constexpr std::uint32_t kMaxGlyphSteps = 65536;

// Interpreter state shared by a program and the subshapes it calls.
struct ShapeState {
  bool pen = true;  // true = drawing
  std::int32_t x = 0, y = 0;
  std::int32_t max_y = 0, min_y = 0;
  std::int32_t max_x = 0;
  std::int32_t scale_mul = 1, scale_div = 1;
  std::uint32_t steps_left = kMaxGlyphSteps;  // interpretation stops when it reaches 0
  bool out_of_steps = false;                  // set when the budget cut the program short
};

// Raw definitions by shape number, each still beginning with its name and a 0 byte.
using ShapeMap = std::map<std::uint16_t, std::vector<std::uint8_t>>;

// The program part of a definition: everything after the first 0 byte when that byte exists and
// is not the last one, else the whole definition.
[[nodiscard]] std::span<const std::uint8_t> skip_shape_name(std::span<const std::uint8_t> definition);

// Interprets one program level, appending to `out` and updating `state`. `depth` is 0 for a
// glyph's own program; subshape calls at depth 4 are skipped.
void run_shape_program(std::span<const std::uint8_t> program, std::vector<ShapeCmd>& out, ShapeState& state,
                       const ShapeMap& shapes, std::uint32_t depth);

// One bulge-specified arc (codes 12 and 13), dx and dy already scaled.
void bulge_arc(std::int32_t dx, std::int32_t dy, std::int8_t bulge, std::vector<ShapeCmd>& out, ShapeState& state);

struct GlyphBuild {
  std::optional<ShxGlyph> glyph;  // none for a definition shorter than 2 bytes
  std::uint32_t steps = 0;        // commands interpreted
  bool out_of_steps = false;      // the step budget cut the program short
};

// A glyph from its definition, interpreted with at most `max_steps` steps.
[[nodiscard]] GlyphBuild build_glyph_counted(std::uint16_t code, std::span<const std::uint8_t> definition,
                                             const ShapeMap& shapes, std::uint32_t max_steps = kMaxGlyphSteps);

[[nodiscard]] std::optional<ShxGlyph> build_glyph(std::uint16_t code, std::span<const std::uint8_t> definition,
                                                  const ShapeMap& shapes);

}  // namespace orvo::cad::shx
