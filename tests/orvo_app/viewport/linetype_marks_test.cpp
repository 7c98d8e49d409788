#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/mesh/linetype_marks.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/shx/parser.hpp>
#include <orvo/cad/shx_font_cache.hpp>
#include <orvo/core/document/document.hpp>

#include "support/testdata.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>

namespace orvo::ui::viewport::mesh {
namespace {

namespace ent = cad::entities;
namespace shx = cad::shx;
using core::document::LinetypeMark;
using Segs = std::vector<std::pair<double, bool>>;

LinetypeMark text_mark(std::string text, std::size_t segment, std::string style = "marks") {
  LinetypeMark m;
  m.style = std::move(style);
  m.content = std::move(text);
  m.segment = segment;
  return m;
}

TEST(LinetypeMarkPositions, FollowThePatternInTheCentredPhase) {
  const Segs dash_gap{{0.5, true}, {0.25, false}};
  const LinetypeMark mark = text_mark("X", 1);
  struct Case {
    const char* what;
    Segs segments;
    double scale, length;
    std::vector<double> want;
  };
  const std::vector<Case> cases{
      {"leftover shared by both ends", dash_gap, 1.0, 3.0, {0.25, 1.0, 1.75, 2.5}},
      {"shorter than one period", dash_gap, 1.0, 0.7, {}},
      {"scaled pattern", dash_gap, 2.0, 3.0, {0.5, 2.0}},
      // A dot counts as 0.001: period 0.251, the first dot cut to K = 0.0005.
      {"dot first", {{0.0, true}, {0.25, false}}, 1.0, 0.502, {0.0005, 0.2515}},
      {"mark beyond the pattern", {{0.5, true}}, 1.0, 3.0, {}},
  };
  for (const Case& c : cases) {
    const auto got = linetype_mark_positions(c.segments, c.scale, c.length, true, std::span(&mark, 1));
    ASSERT_EQ(got.size(), c.want.size()) << c.what;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].first, c.want[i], 1e-9) << c.what << " #" << i;
      EXPECT_EQ(got[i].second, 0u);
    }
  }
  // Without the centred phase the pattern starts at the curve's start.
  const auto plain = linetype_mark_positions(dash_gap, 1.0, 3.0, false, std::span(&mark, 1));
  ASSERT_EQ(plain.size(), 4u);
  EXPECT_NEAR(plain.front().first, 0.5, 1e-12);
  // A vanishing scale on a long curve would ask for billions of marks: none are placed.
  EXPECT_TRUE(linetype_mark_positions(dash_gap, 1e-9, 1e6, true, std::span(&mark, 1)).empty());
}

// A hand-made font: glyph 'A' draws a right angle, lifts the pen through push/pop, and arcs.
class MarkFont : public ::testing::Test {
 protected:
  void SetUp() override {
    shx::init_font_cache();
    shx::ShxFont font;
    font.above = 4;
    shx::ShxGlyph a;
    a.code = 'A';
    a.advance = 6;
    a.commands = {shx::ShapeCmd::Line{2, 0}, shx::ShapeCmd::Line{0, 2}, shx::ShapeCmd::Push{},
                  shx::ShapeCmd::Move{1, 0},  shx::ShapeCmd::Line{1, 0}, shx::ShapeCmd::Pop{},
                  shx::ShapeCmd::End{},       shx::ShapeCmd::Line{9, 9}};
    font.glyphs.emplace('A', a);
    shx::ShxGlyph arc;
    arc.code = 7;
    arc.advance = 2;
    arc.commands = {shx::ShapeCmd::Arc{1, 0, static_cast<float>(std::numbers::pi), -static_cast<float>(std::numbers::pi), 1}};
    font.glyphs.emplace(7, arc);
    font_ = std::make_shared<const shx::ShxFont>(std::move(font));
    shx::register_font("marks", font_);
  }
  void TearDown() override { shx::reset_for_tests(); }
  std::shared_ptr<const shx::ShxFont> font_;
};

TEST_F(MarkFont, GlyphStrokesWalkThePenCommands) {
  MarkSegments out;
  // Scale 2, shifted 1 along the baseline, turned a quarter turn about (10, 0).
  const double advance = draw_shx_glyph_strokes(*font_, 'A', 2.0, 1.0, {10, 0}, std::numbers::pi / 2, out);
  EXPECT_DOUBLE_EQ(advance, 12.0);
  ASSERT_EQ(out.size(), 3u);  // two strokes of the angle, the stroke after the move; nothing after End
  const auto near = [](kit::Vec2 p, kit::Vec2 q) { return std::abs(p.x - q.x) < 1e-9 && std::abs(p.y - q.y) < 1e-9; };
  // Glyph (0,0) -> baseline 1 -> rotated to (10, 1); (2,0) -> (10, 5); (2,2) -> (6, 5).
  EXPECT_TRUE(near(out[0].first, {10, 1}));
  EXPECT_TRUE(near(out[0].second, {10, 5}));
  EXPECT_TRUE(near(out[1].second, {6, 5}));
  // The moved stroke from glyph (3,2) to (4,2).
  EXPECT_TRUE(near(out[2].first, {6, 7}));
  EXPECT_TRUE(near(out[2].second, {6, 9}));

  MarkSegments arc;
  EXPECT_DOUBLE_EQ(draw_shx_glyph_strokes(*font_, 7, 1.0, 0.0, {0, 0}, 0.0, arc), 2.0);
  EXPECT_NEAR(static_cast<double>(arc.size()), 16.0, 1.0);  // half a turn: 16 chords (the f32 sweep may round up)
  EXPECT_TRUE(near(arc.back().second, {2, 0}));
  MarkSegments none;
  EXPECT_EQ(draw_shx_glyph_strokes(*font_, 'Z', 1.0, 0.0, {0, 0}, 0.0, none), 0.0);
  EXPECT_TRUE(none.empty());
}

TEST_F(MarkFont, UprightAndAbsoluteMarksKeepTheirReadingDirection) {
  const auto strokes = [](const LinetypeMark& m, double direction) {
    MarkSegments out;
    draw_linetype_mark(m, {5, 5}, direction, 1.0, out);
    return out;
  };
  const auto same = [](const MarkSegments& a, const MarkSegments& b) {
    if (a.size() != b.size() || a.empty()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (std::hypot(a[i].first.x - b[i].first.x, a[i].first.y - b[i].first.y) > 1e-9) return false;
      if (std::hypot(a[i].second.x - b[i].second.x, a[i].second.y - b[i].second.y) > 1e-9) return false;
    }
    return true;
  };
  LinetypeMark m = text_mark("AA", 0);
  const MarkSegments rightwards = strokes(m, 0.0);
  EXPECT_EQ(rightwards.size(), 6u);
  EXPECT_FALSE(same(strokes(m, std::numbers::pi), rightwards));  // drawn upside down
  m.upright = true;
  EXPECT_TRUE(same(strokes(m, std::numbers::pi), rightwards));
  m.upright = false;
  m.absolute_rotation = true;
  EXPECT_TRUE(same(strokes(m, 1.0), rightwards));
  // The offsets follow the curve, not the mark's rotation.
  m.x_offset = 2.0;
  const MarkSegments moved = strokes(m, std::numbers::pi / 2);
  ASSERT_EQ(moved.size(), rightwards.size());
  EXPECT_NEAR(moved[0].first.x, rightwards[0].first.x, 1e-9);
  EXPECT_NEAR(moved[0].first.y, rightwards[0].first.y + 2.0, 1e-9);
  // A font that is not there, and a shape number in a substitute font, draw nothing.
  EXPECT_TRUE(strokes(text_mark("A", 0, "absent_font_xyz"), 0.0).size() == 0 ||
              shx::lookup_font("absent_font_xyz") != nullptr);
  LinetypeMark shape;
  shape.style = "absent_shapes";
  shape.content = std::uint16_t{'A'};
  EXPECT_TRUE(strokes(shape, 0.0).empty());
}

TEST_F(MarkFont, DashedLinesAndPolylinesCarryTheirLinetypesMarks) {
  core::document::Document doc("marks");
  doc.linetype_dashes["MARKED"] = {0.5, -0.25};
  LinetypeMark mark = text_mark("A", 1);
  mark.scale = 0.1;
  doc.set_linetype_shapes("marked", {mark});
  doc.linetype_dashes["PLAIN"] = {0.5, -0.25};
  const auto add_line = [&](const char* linetype) {
    auto line = std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 3, 0);
    line->properties_mut().linetype = linetype;
    line->properties_mut().linetype_pattern = doc.resolve_line_pattern(linetype);
    doc.add_entity(std::move(line));
  };
  add_line("PLAIN");
  doc.update_render_cache(core::document::BuildMode::Sequential);
  const std::size_t plain = build_world_mesh(doc, {}).lines.size();
  add_line("MARKED");
  doc.update_render_cache(core::document::BuildMode::Sequential);
  const WorldMesh marked = build_world_mesh(doc, {});
  // Four marks of three strokes each, besides the dashes of the second line.
  EXPECT_EQ(marked.lines.size(), 2 * plain + 4 * 3 * 2);

  // A polyline with the layer's complex linetype: marks on each segment.
  core::document::Document poly("poly");
  poly.linetype_dashes["MARKED"] = {0.5, -0.25};
  poly.set_linetype_shapes("MARKED", {mark});
  poly.layers.get_mut("0")->linetype = "MARKED";
  std::vector<ent::PolylineVertex> v{{0, 0, 0, 0, 0}, {3, 0, 0, 0, 0}, {3, 3, 0, 0, 0}};
  poly.add_entity(std::make_unique<ent::Polyline>(poly.next_entity_id(), v, false));
  poly.update_render_cache(core::document::BuildMode::Sequential);
  const WorldMesh pm = build_world_mesh(poly, {});
  poly.set_linetype_shapes("MARKED", {});
  EXPECT_FALSE(poly.linetype_shapes("marked"));
  poly.update_render_cache(core::document::BuildMode::Sequential);
  EXPECT_EQ(pm.lines.size(), build_world_mesh(poly, {}).lines.size() + 2 * 4 * 3 * 2);
}

TEST_F(MarkFont, BlockMembersCarryTheirOwnLinetypesMarks) {
  LinetypeMark mark = text_mark("A", 1);
  mark.scale = 0.1;
  const auto lines_of = [&](bool with_marks) {
    core::document::Document doc("block");
    doc.linetype_dashes["MARKED"] = {0.5, -0.25};
    if (with_marks) doc.set_linetype_shapes("MARKED", {mark});
    core::document::BlockDefinition def;
    def.name = "B";
    core::document::block::Line member;
    member.start = {0, 0};
    member.end = {3, 0};
    member.linetype = "MARKED";
    def.entities = {member};
    doc.blocks["B"] = std::move(def);
    doc.add_entity(std::make_unique<ent::Insert>(doc.next_entity_id(), "B", 10, 10));
    // A line dashed without marks after the reference: the member's marks must not leak onto it.
    doc.linetype_dashes["PLAIN"] = {0.5, -0.25};
    auto plain = std::make_unique<ent::Line>(doc.next_entity_id(), 0, 0, 3, 0);
    plain->properties_mut().linetype = "PLAIN";
    plain->properties_mut().linetype_pattern = doc.resolve_line_pattern("PLAIN");
    doc.add_entity(std::move(plain));
    doc.update_render_cache(core::document::BuildMode::Sequential);
    return build_world_mesh(doc, {}).lines.size();
  };
  EXPECT_EQ(lines_of(true), lines_of(false) + 4 * 3 * 2);
}

TEST(LinetypeMarksRealFont, ShapesOfARealShapeFileDraw) {
  TALVERN_REQUIRE_TESTDATA(path, "shx/ezdxf-ltypeshp.shx");
  std::ifstream in(path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto font = shx::parse_font(bytes);
  ASSERT_TRUE(font) << "ltypeshp does not parse";
  shx::init_font_cache();
  shx::register_font("ltypeshp", std::make_shared<const shx::ShxFont>(std::move(*font)));
  LinetypeMark zig;
  zig.style = "LTYPESHP.SHX";
  zig.content = std::uint16_t{131};
  zig.segment = 1;
  zig.scale = 0.2;
  MarkSegments out;
  const Segs pattern{{0.0001, true}, {0.2, false}, {0.4, false}, {0.2, false}};
  place_linetype_marks_on_line({0, 0}, {8, 0}, pattern, 1.0, std::span(&zig, 1), out);
  EXPECT_FALSE(out.empty());
  for (const auto& [a, b] : out) {
    EXPECT_GT(a.x, -0.5);
    EXPECT_LT(a.x, 8.5);
    EXPECT_LT(std::abs(a.y), 0.5);  // the zigzag stays near the line
  }
  shx::reset_for_tests();
}

}  // namespace
}  // namespace orvo::ui::viewport::mesh
