#include <orvo/core/document/dynamic_block_remap.hpp>

#include <gtest/gtest.h>

namespace orvo::core::document {
namespace {

using cad::entities::DynamicAction;
using cad::entities::DynamicActionKind;

block::Line line(double x) {
  block::Line l;
  l.start = {x, 0};
  l.end = {x + 1, 0};
  return l;
}
block::Line line_on(double x, const char* layer) {
  block::Line l = line(x);
  l.layer.assign(layer);
  return l;
}
DynamicAction action(DynamicActionKind kind, std::vector<std::string> handles) {
  DynamicAction a;
  a.kind = kind;
  a.entity_handles = std::move(handles);
  return a;
}

TEST(DynamicBlockRemap, UnresolvedRotateHandles) {
  const std::map<std::string, std::uint64_t> index{{"10", 0}};
  const std::vector<BlockEntity> truth{line(0)}, anon{line(0)};
  std::vector<DynamicAction> one{action(DynamicActionKind::Rotate, {"A1", "A2", "A3"})};
  one[0].rotate_indices = {9};
  resolve_rotate_anon(one, index, truth, anon);
  EXPECT_TRUE(one[0].rotate_indices.empty());  // single rotation: the whole block
  std::vector<DynamicAction> two{action(DynamicActionKind::Rotate, {"A1", "A2", "A3"}),
                                 action(DynamicActionKind::Rotate, {"B1"})};
  resolve_rotate_anon(two, index, truth, anon);
  EXPECT_EQ(two[0].rotate_indices, (std::vector<std::uint64_t>{kNoEntityIndex}));
  EXPECT_EQ(two[1].rotate_indices, (std::vector<std::uint64_t>{kNoEntityIndex}));
}

TEST(DynamicBlockRemap, MatchesByKindLayerAndGeometry) {
  const std::map<std::string, std::uint64_t> index{{"1A", 0}, {"1B", 1}, {"2A", 2}, {"3A", 3}, {"4A", 4}};
  block::Arc arc;
  arc.center = {5, 5};
  arc.radius = 2;
  block::Text text;
  text.text = "hello";
  block::Polyline empty_poly;
  const std::vector<BlockEntity> truth{line(0), line(0), arc, text, empty_poly};
  block::Line moved = line(0.005);  // within 0.01
  const std::vector<BlockEntity> anon{text, line_on(0, "other"), moved, arc, line(0), empty_poly};

  // Four handles, two resolvable: resolved equals unresolved, so the mapping is attempted. Two
  // identical true lines map to the two different anonymous copies, lowest first.
  std::vector<DynamicAction> rot{action(DynamicActionKind::Rotate, {"1a", "1B", "zz", "yy"})};
  resolve_rotate_anon(rot, index, truth, anon);
  EXPECT_EQ(rot[0].rotate_indices, (std::vector<std::uint64_t>{2, 4}));

  std::vector<DynamicAction> rot_arc{action(DynamicActionKind::Rotate, {"2A", "3A"})};
  resolve_rotate_anon(rot_arc, index, truth, anon);
  // The text never matches by rotate: a partial mapping of the single rotation turns everything.
  EXPECT_TRUE(rot_arc[0].rotate_indices.empty());
  // With the arc alone the mapping is complete.
  std::vector<DynamicAction> rot_arc_only{action(DynamicActionKind::Rotate, {"2A"})};
  resolve_rotate_anon(rot_arc_only, index, truth, anon);
  EXPECT_EQ(rot_arc_only[0].rotate_indices, (std::vector<std::uint64_t>{3}));

  std::vector<DynamicAction> mv{action(DynamicActionKind::Move, {"2A", "3A", "4A"})};
  resolve_move_anon(mv, index, truth, anon);
  EXPECT_EQ(mv[0].move_indices, (std::vector<std::uint64_t>{0}));  // the arc: no match; the text by contents

  std::vector<DynamicAction> none{action(DynamicActionKind::Move, {"ZZ"})};
  none[0].move_indices = {7};
  resolve_move_anon(none, index, truth, anon);
  EXPECT_EQ(none[0].move_indices, (std::vector<std::uint64_t>{7}));  // kept as it was
  // A lower-case key in the index is never found: handles are upper-cased before the lookup.
  std::vector<DynamicAction> lower{action(DynamicActionKind::Move, {"ab"})};
  lower[0].move_indices = {5};
  resolve_move_anon(lower, {{"ab", 0}}, truth, anon);
  EXPECT_EQ(lower[0].move_indices, (std::vector<std::uint64_t>{5}));
}

}  // namespace
}  // namespace orvo::core::document
