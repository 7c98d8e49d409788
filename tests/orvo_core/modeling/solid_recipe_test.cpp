#include <orvo/cad/modeling/solid_recipe.hpp>

#include <gtest/gtest.h>

namespace {

using namespace orvo::cad::modeling;
using orvo::cad::entities::XDataValue;

XDataValue str(std::string s) { return XDataValue{1000, std::move(s)}; }
XDataValue pt(double x, double y, double z) { return XDataValue{1010, kit::Vec3{x, y, z}}; }
XDataValue real(double v) { return XDataValue{1040, v}; }
XDataValue i16(std::int16_t v) { return XDataValue{1070, v}; }
XDataValue i32(std::int32_t v) { return XDataValue{1071, v}; }

std::optional<SolidRecipe> parse(const std::vector<XDataValue>& values) {
  std::size_t pos = 0;
  return parse_solid_recipe(values, pos);
}

SolidRecipe box() { return make_recipe(recipe::Box{{0, 0, 0}, {10, 20, 30}}); }

// One recipe of every kind, nested where the kind nests.
std::vector<SolidRecipe> every_kind() {
  const std::vector<kit::Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  return {
      box(),
      make_recipe(recipe::Cylinder{{1, 2, 3}, 4, 5}),
      make_recipe(recipe::Cone{{1, 2, 3}, 4, 5}),
      make_recipe(recipe::Sphere{{1, 2, 3}, 4}),
      make_recipe(recipe::Extrude{square, -5}),
      make_recipe(recipe::Revolve{square, {0, 0}, {0, 1}, 270, 24}),
      make_recipe(recipe::Sweep{square, {{0, 0, 0}, {0, 0, 3}, {1, 1, 4}}}),
      make_recipe(recipe::Boolean{1, box_recipe(box()), box_recipe(make_recipe(recipe::Sphere{{0, 0, 0}, 2}))}),
      make_recipe(recipe::Placed{{0, 0, 1}, 90, {1, 2, 3}, box_recipe(box())}),
      make_recipe(recipe::Wedge{{1, 1, 1}, {-10, 5, 3}}),
      make_recipe(recipe::Torus{{0, 0, 0}, 10, 2}),
      make_recipe(recipe::Mirrored{{0, 0, 0}, {1, 0, 0}, box_recipe(box())}),
      make_recipe(recipe::Loft{{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}}),
      make_recipe(recipe::Polysolid{{{0, 0}, {10, 0}}, 2, 3, 0, 1.5}),
      make_recipe(recipe::Pyramid{{0, 0, 0}, 5, 7, 6, 1}),
      make_recipe(recipe::FaceMove{{0, 0, 30}, {0, 0, 1}, {0, 0, 5}, box_recipe(box())}),
      make_recipe(recipe::Shell{0.5, recipe::OpenFace{{0, 0, 30}, {0, 0, 1}}, box_recipe(box())}),
      make_recipe(recipe::Shell{0.5, std::nullopt, box_recipe(box())}),
      make_recipe(recipe::FaceOffset{{0, 0, 30}, {0, 0, 1}, 2, box_recipe(box())}),
      make_recipe(recipe::FaceRotate{{0, 0, 30}, {0, 0, 1}, {0, 0, 30}, {1, 0, 30}, 10, box_recipe(box())}),
      make_recipe(recipe::Separate{2, box_recipe(box())}),
      make_recipe(recipe::Imprint{1, box_recipe(box()), box_recipe(make_recipe(recipe::Cylinder{{0, 0, 0}, 1, 1}))}),
  };
}

TEST(SolidRecipe, EveryKindReadsBackAsWritten) {
  for (const SolidRecipe& r : every_kind()) {
    std::vector<XDataValue> values;
    write_solid_recipe(r, values);
    values.push_back(str("TRAILING"));  // values after the recipe stay unread
    std::size_t pos = 0;
    const auto back = parse_solid_recipe(values, pos);
    ASSERT_TRUE(back) << r.kind_name();
    EXPECT_EQ(*back, r) << r.kind_name();
    EXPECT_EQ(pos, values.size() - 1);
  }
}

TEST(SolidRecipe, BoxValuesAreKeywordThenPoints) {
  std::vector<XDataValue> values;
  write_solid_recipe(box(), values);
  EXPECT_EQ(values, (std::vector<XDataValue>{str("BOX"), pt(0, 0, 0), pt(10, 20, 30)}));
}

TEST(SolidRecipe, MismatchesGiveNothing) {
  const std::vector<std::vector<XDataValue>> bad{
      {str("box"), pt(0, 0, 0), pt(1, 1, 1)},
      {str("CYLINDER"), pt(0, 0, 0), real(1), real(1)},
      {str("BOX"), pt(0, 0, 0)},
      {str("BOX"), pt(0, 0, 0), real(1)},
      {str("BOOLEAN"), i16(3), str("BOX"), pt(0, 0, 0), pt(1, 1, 1), str("BOX"), pt(0, 0, 0), pt(1, 1, 1)},
      {str("BOOLEAN"), i32(1), str("BOX"), pt(0, 0, 0), pt(1, 1, 1), str("BOX"), pt(0, 0, 0), pt(1, 1, 1)},
      {str("BOOLEAN"), i16(0), str("BOX"), pt(0, 0, 0), pt(1, 1, 1), str("BOX"), pt(0, 0, 0)},
      {str("EXTRUDE"), i32(3), pt(0, 0, 0), pt(1, 0, 0), real(2)},
      {str("EXTRUDE"), i32(2000000000), pt(0, 0, 0), real(2)},
      {str("SHELL"), real(1), i32(7), pt(0, 0, 0), str("BOX"), pt(0, 0, 0), pt(1, 1, 1)},
      {pt(0, 0, 0)},
      {},
  };
  for (const auto& values : bad) EXPECT_FALSE(parse(values));
}

TEST(SolidRecipe, FieldsAreBroughtIntoRange) {
  const auto justify = [](std::int16_t j) {
    auto r = parse({str("POLYSOLID"), i32(0), real(1), real(1), i16(j), real(0)});
    return std::get<recipe::Polysolid>(r->kind).justify;
  };
  EXPECT_EQ(justify(-4), 0);
  EXPECT_EQ(justify(7), 2);
  auto pyramid = parse({str("PYRAMID"), pt(0, 0, 0), real(1), real(1), i32(1), real(0)});
  EXPECT_EQ(std::get<recipe::Pyramid>(pyramid->kind).sides, 3u);
  auto separate = parse({str("SEPARATE"), i32(-2), str("BOX"), pt(0, 0, 0), pt(1, 1, 1)});
  EXPECT_EQ(std::get<recipe::Separate>(separate->kind).piece, 0u);
  auto extrude = parse({str("EXTRUDE"), i32(0), real(2)});
  EXPECT_TRUE(std::get<recipe::Extrude>(extrude->kind).profile.empty());
  auto flat = parse({str("EXTRUDE"), i32(1), pt(3, 4, 5), real(2)});
  EXPECT_EQ(std::get<recipe::Extrude>(flat->kind).profile, (std::vector<kit::Vec2>{{3, 4}}));
  auto shell = parse({str("SHELL"), real(1), i32(0), str("BOX"), pt(0, 0, 0), pt(1, 1, 1)});
  EXPECT_FALSE(std::get<recipe::Shell>(shell->kind).open_face);
}

// A chain of n PLACED wrappers around a box, as a damaged or crafted file might hold.
std::vector<XDataValue> placed_chain(std::size_t n) {
  std::vector<XDataValue> values;
  for (std::size_t i = 0; i < n; ++i) {
    values.insert(values.end(), {str("PLACED"), pt(0, 0, 1), real(0), pt(1, 0, 0)});
  }
  values.insert(values.end(), {str("BOX"), pt(0, 0, 0), pt(1, 1, 1)});
  return values;
}

TEST(SolidRecipe, NestingIsLimited) {
  EXPECT_TRUE(parse(placed_chain(kMaxRecipeDepth - 1)));
  EXPECT_FALSE(parse(placed_chain(kMaxRecipeDepth)));
  EXPECT_FALSE(parse(placed_chain(100000)));  // would overflow the stack without the limit
}

TEST(SolidRecipe, PointCountAndLabels) {
  const std::vector<kit::Vec2> square{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const SolidRecipe sweep = make_recipe(recipe::Sweep{square, {{0, 0, 0}, {0, 0, 1}}});
  const SolidRecipe both = make_recipe(recipe::Boolean{0, box_recipe(sweep), box_recipe(sweep)});
  EXPECT_EQ(recipe_point_count(both), 12u);
  EXPECT_EQ(recipe_point_count(make_recipe(recipe::Placed{{0, 0, 1}, 0, {}, box_recipe(both)})), 12u);
  EXPECT_EQ(recipe_point_count(box()), 0u);
  EXPECT_EQ(make_recipe(recipe::Placed{{0, 0, 1}, 0, {}, box_recipe(sweep)}).kind_name(), "sweep");
  EXPECT_EQ(make_recipe(recipe::Imprint{1, box_recipe(box()), box_recipe(sweep)}).kind_name(), "box");
  EXPECT_EQ(both.kind_name(), "boolean");
}

}  // namespace
