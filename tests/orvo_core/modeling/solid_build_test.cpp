#include <orvo/cad/modeling/model_solid.hpp>
#include <orvo/cad/modeling/solid_build.hpp>

#include "modeling_support.hpp"

#include <hovik/topo/validate.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace orvo::cad::modeling;
using orvo::cad::entities::EntityId;
using orvo::cad::entities::EntityProperties;
using test::body_volume;

constexpr double kPi = std::numbers::pi;
const std::vector<kit::Vec2> kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
const std::vector<kit::Vec2> kSolidRect{{0, 0}, {2, 0}, {2, 1}, {0, 1}};

SolidRecipe cube10() { return make_recipe(recipe::Box{{0, 0, 0}, {10, 10, 10}}); }

struct BuildCase {
  const char* name;
  SolidRecipe recipe;
  double volume;
  int genus = 0;  // a body with a hole: the validator's genus-0 Euler check is its one finding
  double chord = 5e-4;  // of the volume's tessellation; coarser for large curved bodies
};

std::vector<BuildCase> build_cases() {
  std::vector<kit::Vec2> arc_profile{{10, 10}, {12, 10}, {12, 12}, {10, 12}};
  std::vector<Point3> arc;
  for (int k = 0; k <= 12; ++k) {
    const double t = kPi / 2 * k / 12;
    arc.push_back({8 - 8 * std::cos(t), 0, 8 * std::sin(t)});
  }
  return {
      {"Extrude", make_recipe(recipe::Extrude{kUnitSquare, 2}), 2.0},
      {"ExtrudeClockwiseDown", make_recipe(recipe::Extrude{{{0, 0}, {0, 1}, {1, 1}, {1, 0}, {0, 0}}, -3}), 3.0},
      {"RevolveFull", make_recipe(recipe::Revolve{kSolidRect, {0, 0}, {0, 1}, 360, 8}), 4 * kPi},
      {"RevolvePartial", make_recipe(recipe::Revolve{kSolidRect, {0, 0}, {0, 1}, -90, 16}), 16 * std::sin(kPi / 32) * 2},
      {"SweepLine", make_recipe(recipe::Sweep{arc_profile, {{0, 0, 0}, {0, 0, 3}}}), 12.0},
      {"SweepArc", make_recipe(recipe::Sweep{arc_profile, arc}), 32.0},
      {"Subtract",
       make_recipe(recipe::Boolean{1, box_recipe(cube10()),
                                   box_recipe(make_recipe(recipe::Cylinder{{5, 5, -5}, 2, 20}))}),
       1000 - 40 * kPi, 1},
      {"ShellOpenTop",
       make_recipe(recipe::Shell{1, recipe::OpenFace{{5, 5, 10}, {0, 0, 1}}, box_recipe(cube10())}), 1000 - 8 * 8 * 9},
      {"Wedge", make_recipe(recipe::Wedge{{1, 2, 3}, {-10, 5, 3}}), 75.0},
      {"Torus", make_recipe(recipe::Torus{{0, 0, 5}, 10, 2}), 2 * kPi * 10 * 16 * 4 * std::sin(kPi / 16), 1, 5e-3},
      {"Placed",
       make_recipe(recipe::Placed{{0, 0, 1}, 30, {5, 0, 0}, box_recipe(make_recipe(recipe::Box{{0, 0, 0}, {10, 20, 30}}))}),
       6000.0},
      {"FaceMove", make_recipe(recipe::FaceMove{{0, 0, 10}, {0, 0, -1}, {0, 0, 5}, box_recipe(cube10())}), 1500.0},
      {"FaceOffset", make_recipe(recipe::FaceOffset{{0, 0, 10}, {0, 0, 1}, 2, box_recipe(cube10())}), 1200.0},
      {"Mirrored", make_recipe(recipe::Mirrored{{0, 0, 0}, {1, 1, 0}, box_recipe(cube10())}), 1000.0},
      // Two wall boxes meeting at a corner (the repeated point is skipped), overlapping 1 x 1 x 3.
      {"Polysolid", make_recipe(recipe::Polysolid{{{0, 0}, {10, 0}, {10, 0}, {10, 5}}, 2, 3, 1, 0}), 60 + 30 - 3},
      // A square base of circumradius 5 (area 50) rising to an apex 7 above it.
      {"Pyramid", make_recipe(recipe::Pyramid{{0, 0, 0}, 5, 7, 4, -1}), 50.0 * 7 / 3},
      {"Loft",
       make_recipe(recipe::Loft{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}, {{0, 0, 3}, {2, 0, 3}, {2, 2, 3}, {0, 2, 3}}}),
       12.0},
  };
}

class RecipeBuild : public testing::TestWithParam<BuildCase> {};

// The history written to the solid's extended data rebuilds the same body.
TEST_P(RecipeBuild, ReplaysFromExtendedDataToTheSameBody) {
  const BuildCase& c = GetParam();
  auto built = build_solid_from_recipe(c.recipe);
  ASSERT_TRUE(built) << built.error();
  const auto findings = hovik::topo::validate_model(*built->model);
  if (c.genus == 0) {
    EXPECT_TRUE(findings.empty()) << findings.front();
  } else {
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_NE(findings[0].find("V−E+F−R = 0 "), std::string::npos) << findings[0];
  }
  const double volume = body_volume(*built->model, built->body, c.chord);
  EXPECT_NEAR(volume, c.volume, 1e-3 * c.volume);
  EXPECT_FALSE(built->mesh.edges.empty());
  EXPECT_FALSE(built->mesh.triangles.empty());

  const ModelSolid solid = ModelSolid::from_build(std::move(*built), c.recipe, {}, EntityId{42});
  EntityProperties props;
  props.xdata.push_back({"OTHER", {{1000, std::string("kept")}}});
  props.xdata.push_back(solid.history_block(0));
  const auto& block = props.xdata.back().values;
  ASSERT_GE(block.size(), 2u);
  EXPECT_EQ(block[0], (orvo::cad::entities::XDataValue{1000, std::string("42")}));
  const auto rebuilt = ModelSolid::rebuild(EntityId{7}, std::span(block).subspan(2), props);
  ASSERT_TRUE(rebuilt);
  EXPECT_EQ(*rebuilt->recipe, c.recipe);
  EXPECT_EQ(test::counts(*rebuilt->model), test::counts(*solid.model));
  EXPECT_NEAR(body_volume(*rebuilt->model, *rebuilt->body, c.chord), volume, 1e-9 * volume);
  ASSERT_EQ(rebuilt->properties().xdata.size(), 1u);
  EXPECT_EQ(rebuilt->properties().xdata[0].app_name, "OTHER");
  EXPECT_EQ(rebuilt->id(), EntityId{7});
}

INSTANTIATE_TEST_SUITE_P(Cases, RecipeBuild, testing::ValuesIn(build_cases()),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(RecipeBuild, RefusalsNameTheStep) {
  struct Case {
    SolidRecipe recipe;
    std::string message;
  };
  const std::vector<kit::Vec2> ring{{1, 0}, {2, 0}, {2, 1}, {1, 1}};
  const std::vector<Case> cases{
      {make_recipe(recipe::Box{{0, 0, 0}, {10, 0, 10}}), "box needs a finite, non-zero length, width and height"},
      {make_recipe(recipe::Box{{0, 0, 0}, {10, NAN, 10}}), "box needs a finite, non-zero length, width and height"},
      {make_recipe(recipe::Cylinder{{0, 0, 0}, -1, 10}), "cylinder needs a positive radius and height"},
      {make_recipe(recipe::Cone{{0, 0, 0}, 1, INFINITY}), "cone needs a positive radius and height"},
      {make_recipe(recipe::Sphere{{0, 0, 0}, 0}), "sphere needs a positive radius"},
      {make_recipe(recipe::Extrude{{}, 0}), "extrude height must be non-zero"},
      {make_recipe(recipe::Extrude{kUnitSquare, NAN}), "extrude height must be non-zero"},
      {make_recipe(recipe::Extrude{{{0, 0}, {1, 0}, {0, 0}}, 1}), "closed profile needs at least 3 distinct points"},
      {make_recipe(recipe::Revolve{ring, {0, 0}, {0, 1}, 0, 8}), "revolve angle must be non-zero"},
      {make_recipe(recipe::Revolve{ring, {1, 1}, {1, 1}, 90, 8}), "revolve axis endpoints coincide"},
      {make_recipe(recipe::Revolve{{{0, 0}, {0, 1}, {0, 2}}, {0, 0}, {0, 1}, 90, 8}),
       "revolve profile lies on the axis (zero radius)"},
      {make_recipe(recipe::Revolve{{{-1e-6, 0}, {2, 0}, {2, 1}}, {0, 0}, {0, 1}, 90, 8}), "revolve profile crosses the axis"},
      {make_recipe(recipe::Sweep{kUnitSquare, {{0, 0, 0}}}), "sweep path needs at least 2 points"},
      {make_recipe(recipe::Sweep{kUnitSquare, {{0, 0, 0}, {0, 0, 0}}}),
       "sweep failed: InvalidFeature(\"sweep: 0 ve 1 noktaları arası sıfır uzunluklu\")"},
      {make_recipe(recipe::Loft{{{0, 0, 0}}, {{0, 0, 1}}}),
       "loft needs two closed sections of the same point count, set apart from each other"},
      {make_recipe(recipe::Polysolid{{{0, 0}, {0, 0}}, 1, 1, 1, 0}), "polysolid path has no segment with length"},
      {make_recipe(recipe::Pyramid{{0, 0, 0}, 2, 1, 4, 2}), "pyramid top radius must be smaller than its base"},
      {make_recipe(recipe::Wedge{{0, 0, 0}, {1, 0, 1}}), "wedge needs a non-zero length, width and height"},
      {make_recipe(recipe::Torus{{0, 0, 0}, 10, 10}), "torus minor radius must be smaller than its major"},
      {make_recipe(recipe::FaceMove{{0, 0, 10.001}, {0, 0, 1}, {0, 0, 1}, box_recipe(cube10())}),
       "FACEMOVE: the recorded face plane no longer matches the rebuilt solid"},
      {make_recipe(recipe::FaceMove{{0, 0, 10}, {0, 0, 2}, {0, 0, 1}, box_recipe(cube10())}),
       "FACEMOVE: the recorded face plane no longer matches the rebuilt solid"},
      {make_recipe(recipe::Shell{-1, std::nullopt, box_recipe(cube10())}),
       "SHELL: InvalidFeature(\"shell: kalınlık pozitif olmalı\")"},
      {make_recipe(recipe::Separate{3, box_recipe(cube10())}),
       "SEPARATE: geçersiz topoloji: the solid is a single connected piece — nothing to separate"},
      {make_recipe(recipe::Imprint{0, box_recipe(cube10()),
                                   box_recipe(make_recipe(recipe::Box{{20, 0, 0}, {5, 5, 5}}))}),
       "IMPRINT: the rebuilt bodies do not touch — nothing to imprint"},
  };
  for (const Case& c : cases) {
    auto built = build_solid_from_recipe(c.recipe);
    ASSERT_FALSE(built) << c.message;
    EXPECT_EQ(built.error(), c.message);
  }
}

TEST(RecipeBuild, NegativeBoxSizeSpansTheSameBox) {
  auto a = build_solid_from_recipe(make_recipe(recipe::Box{{10, 10, 10}, {-10, -10, -10}}));
  ASSERT_TRUE(a);
  EXPECT_NEAR(body_volume(*a->model, a->body), 1000.0, 1e-9);
  EXPECT_EQ(a->mesh.bounds.min, (kit::Vec2{0, 0}));
  EXPECT_EQ(a->mesh.bounds.max, (kit::Vec2{10, 10}));
}

TEST(RecipeBuild, RevolveSegmentsAreClamped) {
  const std::vector<kit::Vec2> ring{{1, 0}, {2, 0}, {2, 1}, {1, 1}};  // annular: built faceted
  for (const auto& [asked, used] : std::vector<std::pair<std::uint32_t, std::uint32_t>>{
           {0, 3}, {7, 7}, {4294967295u, kMaxRevolveSegments}}) {
    hovik::topo::Model store(1e-6, 1e-9);
    ASSERT_TRUE(replay_revolve(store, ring, {0, 0}, {0, 1}, 90, asked));
    EXPECT_EQ(store.faces.count(), 4u * used + 2u);
  }
}

TEST(RecipeBuild, DeepHistoryIsRefusedNotOverflowed) {
  SolidRecipe r = cube10();
  for (int i = 0; i < 300; ++i) r = make_recipe(recipe::Placed{{0, 0, 1}, 0, {1, 0, 0}, RecipeBox(std::move(r))});
  auto built = build_solid_from_recipe(r);
  ASSERT_FALSE(built);
  EXPECT_EQ(built.error(), "the solid's history nests deeper than 256 steps");
}

TEST(RecipeBuild, DamagedHistoryRebuildsNothing) {
  ModelSolid solid = ModelSolid::from_build(*build_solid_from_recipe(cube10()), cube10(), {}, EntityId{1});
  auto values = solid.history_block(0).values;
  std::vector<orvo::cad::entities::XDataValue> history(values.begin() + 2, values.end());
  history.pop_back();  // cut short
  EXPECT_FALSE(ModelSolid::rebuild(EntityId{1}, history, {}));
  history = {{1000, std::string("BOX")}, {1010, kit::Vec3{0, 0, 0}}, {1010, kit::Vec3{0, 0, 0}}};
  EXPECT_FALSE(ModelSolid::rebuild(EntityId{1}, history, {}));  // parses, does not replay
}

TEST(RecipeBuild, LargeHistoryIsLeftOutOfTheBlock) {
  std::vector<kit::Vec2> many;
  for (int i = 0; i < 401; ++i) many.push_back({std::cos(i * 0.01), std::sin(i * 0.01)});
  ModelSolid big({}, make_recipe(recipe::Extrude{many, 1}), nullptr, std::nullopt);
  EXPECT_EQ(big.history_block(0).values.size(), 2u);
  many.pop_back();
  ModelSolid fits({}, make_recipe(recipe::Extrude{many, 1}), nullptr, std::nullopt);
  EXPECT_EQ(fits.history_block(0).values.size(), 2u + 1u + 1u + 400u + 1u);
  EXPECT_EQ(fits.history_block(1).values.size(), 2u);
}

TEST(FindPlanarFace, MatchesEitherSenseOnTheRecordedPlane) {
  auto built = build_solid_from_recipe(cube10());
  ASSERT_TRUE(built);
  const auto& m = *built->model;
  const auto top = find_planar_face(m, built->body, {3, 3, 10}, {0, 0, 1});
  ASSERT_TRUE(top);
  EXPECT_EQ(find_planar_face(m, built->body, {0, 0, 10}, {0, 0, -1}), top);
  EXPECT_FALSE(find_planar_face(m, built->body, {0, 0, 10.001}, {0, 0, 1}));
  EXPECT_FALSE(find_planar_face(m, built->body, {0, 0, 10}, {0, 0, 0}));
  EXPECT_FALSE(find_planar_face(m, hovik::topo::BodyHandle{99, 0}, {0, 0, 10}, {0, 0, 1}));
}

}  // namespace
