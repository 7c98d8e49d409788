#include <orvo/cad/modeling/model_solid.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace orvo::cad::modeling;
using orvo::cad::entities::EntityId;
using orvo::cad::entities::XDataValue;

SolidRecipe cube() { return make_recipe(recipe::Box{{0, 0, 0}, {10, 10, 10}}); }

std::vector<SolidRecipe> samples() {
  const std::vector<kit::Vec2> square{{0, 0}, {4, 0}, {4, 4}, {0, 4}};
  return {
      make_recipe(recipe::FaceMove{{0, 0, 10}, {0, 0, 1}, {0, 0, 5}, box_recipe(cube())}),
      make_recipe(recipe::Shell{1, recipe::OpenFace{{5, 5, 10}, {0, 0, 1}}, box_recipe(cube())}),
      make_recipe(recipe::Placed{{0, 0, 1}, 30, {1, 2, 3},
                                 box_recipe(make_recipe(recipe::Revolve{square, {-1, 0}, {-1, 1}, 270, 12}))}),
      make_recipe(recipe::Sweep{square, {{0, 0, 0}, {0, 0, 3}, {1, 0, 5}}}),
      make_recipe(recipe::Mirrored{{0, 0, 0}, {1, 0, 0}, box_recipe(make_recipe(recipe::Extrude{square, 2}))}),
  };
}

template <class T>
XDataValue value_of(std::int16_t code, T v) {
  XDataValue x;
  x.code = code;
  x.value.emplace<T>(std::move(v));
  return x;
}

// Damaged numbers a file might carry in place of a recorded one.
std::vector<XDataValue> damaged_forms(const XDataValue& v) {
  constexpr double kNan = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  std::vector<XDataValue> out;
  if (std::holds_alternative<double>(v.value)) {
    for (const double d : {0.0, -1.0, kNan, kInf, -kInf, 1e6}) out.push_back(value_of(v.code, d));
  } else if (std::holds_alternative<kit::Vec3>(v.value)) {
    for (const kit::Vec3 p : {kit::Vec3{0, 0, 0}, kit::Vec3{kNan, 0, 0}, kit::Vec3{kInf, 1, 1}, kit::Vec3{-1, -1, -1}}) {
      out.push_back(value_of(v.code, p));
    }
  } else if (std::holds_alternative<std::int32_t>(v.value)) {
    for (const std::int32_t n : {-1, 0, 1, 2, 1000000, std::numeric_limits<std::int32_t>::max()}) out.push_back(value_of(v.code, n));
  }
  out.push_back(value_of(1040, 1.0));                 // a value of another kind
  out.push_back(value_of(1000, std::string("BOX")));  // a stray keyword
  return out;
}

// Every damaged form of every value of these histories either rebuilds or is refused; none
// crashes, loops or runs away with memory.
TEST(HistoryDamage, DamagedValuesAreRefusedOrRebuilt) {
  std::size_t rebuilt = 0, refused = 0;
  for (const SolidRecipe& r : samples()) {
    std::vector<XDataValue> values;
    write_solid_recipe(r, values);
    for (std::size_t i = 0; i < values.size(); ++i) {
      for (const XDataValue& bad : damaged_forms(values[i])) {
        std::vector<XDataValue> copy = values;
        copy[i] = bad;
        (ModelSolid::rebuild(EntityId{1}, copy, {}) ? rebuilt : refused)++;
      }
      const std::vector<XDataValue> cut(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(i));
      EXPECT_FALSE(ModelSolid::rebuild(EntityId{1}, cut, {}));
    }
  }
  EXPECT_GT(rebuilt, 0u);
  EXPECT_GT(refused, 0u);
}

}  // namespace
