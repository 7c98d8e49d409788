#include "boolean_check.hpp"

#include <hovik/boolean/boolean.hpp>
#include <hovik/topo/sample.hpp>
#include <hovik/topo/transform.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <ostream>
#include <string>

namespace hovik::boolean {
namespace {

using testing::findings_without_euler;
using testing::mesh_volume;
using testing::shell_euler;
constexpr double kPi = std::numbers::pi;

using Operands = std::pair<topo::BodyHandle, topo::BodyHandle>;
using Builder = std::function<Operands(topo::Model&)>;

topo::BodyHandle box(topo::Model& m, Point3 lo, Point3 hi) {
  auto b = topo::make_box(m, hi.x - lo.x, hi.y - lo.y, hi.z - lo.z, (lo + hi) * 0.5);
  EXPECT_TRUE(b.has_value());
  return *b;
}

topo::BodyHandle cylinder(topo::Model& m, double r, double h, Point3 base) {
  auto b = topo::make_cylinder(m, r, h, base);
  EXPECT_TRUE(b.has_value());
  return *b;
}

struct Expect {
  std::optional<double> volume;  // none: the boolean fails with the empty-selection error
  std::vector<long> euler;       // per shell, sorted
};

struct Case {
  std::string name;
  Builder build;
  double volume_a, volume_b;
  Expect on_union, on_intersect, on_subtract;
};

// Names the case in test listings instead of a byte dump of the struct.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string op_name(BooleanOp op) {
  switch (op) {
    case BooleanOp::Union:
      return "union";
    case BooleanOp::Intersect:
      return "intersect";
    case BooleanOp::Subtract:
      return "subtract";
  }
  return "?";
}

// Runs one boolean in a fresh model; returns the result's mesh volume when it succeeded.
std::optional<double> run_case(const Case& c, BooleanOp op, const Expect& want) {
  SCOPED_TRACE(c.name + " " + op_name(op));
  topo::Model m;
  const auto [a, b] = c.build(m);
  auto r = boolean(m, a, b, op);
  if (!want.volume) {
    EXPECT_FALSE(r.has_value());
    if (!r) {
      EXPECT_EQ(r.error().message(), "boolean: seçilen yüz yok (gövdeler kesişmiyor ya da biri diğerini yutuyor)");
    }
    return std::nullopt;
  }
  if (!r) {
    ADD_FAILURE() << r.error().debug();
    return std::nullopt;
  }
  EXPECT_FALSE(m.bodies.contains(a));
  EXPECT_FALSE(m.bodies.contains(b));
  EXPECT_EQ(m.bodies.count(), 1u);
  EXPECT_EQ(findings_without_euler(m), std::vector<std::string>{});
  std::vector<long> euler = shell_euler(m, *r);
  std::sort(euler.begin(), euler.end());
  EXPECT_EQ(euler, want.euler);
  const auto mesh = mesh_volume(m, *r);
  EXPECT_EQ(mesh.diagnostics, 0u);
  EXPECT_NEAR(mesh.volume, *want.volume, 1e-3 * *want.volume);
  return mesh.volume;
}

class BooleanCases : public ::testing::TestWithParam<Case> {};

TEST_P(BooleanCases, ValidClosedAndVolumeExact) {
  const Case& c = GetParam();
  const auto u = run_case(c, BooleanOp::Union, c.on_union);
  const auto i = run_case(c, BooleanOp::Intersect, c.on_intersect);
  run_case(c, BooleanOp::Subtract, c.on_subtract);
  // vol(A u B) + vol(A n B) = vol A + vol B; an empty intersection has no volume.
  if (u) {
    EXPECT_NEAR(*u + i.value_or(0.0), c.volume_a + c.volume_b, 1e-3 * (c.volume_a + c.volume_b));
  }
}

const double kCylinderVolume = kPi * 0.25 * 4;     // r 0.5, h 4

// Common volume of x^2 + y^2 <= a^2 and y^2 + z^2 <= b^2 (b < a): the integral over y of
// 4 sqrt(a^2 - y^2) sqrt(b^2 - y^2), with y = b sin t so the integrand is smooth (Simpson).
double crossing_volume(double a, double b) {
  constexpr int kN = 2000;
  double sum = 0.0;
  for (int i = 0; i <= kN; ++i) {
    const double t = -kPi / 2 + kPi * i / kN;
    const double f = 4 * std::sqrt(a * a - b * b * std::sin(t) * std::sin(t)) * b * b * std::cos(t) * std::cos(t);
    sum += f * (i == 0 || i == kN ? 1 : (i % 2 == 1 ? 4 : 2));
  }
  return sum * (kPi / kN) / 3;
}
const double kThinCylinder = kPi * 0.09 * 4;  // r 0.3, h 4
const double kCrossing = crossing_volume(0.5, 0.3);
const double kCapH = 0.7;                           // unit sphere above z = 0.3
const double kCap = kPi * kCapH * kCapH * (3 - kCapH) / 3;
const double kSphere = 4.0 * kPi / 3.0;

const Case kCases[] = {
    {"box_box_overlapping",
     [](topo::Model& m) { return Operands{box(m, {0, 0, 0}, {2, 2, 2}), box(m, {1, 1, 1}, {3, 3, 3})}; }, 8, 8,
     {15.0, {2}}, {1.0, {2}}, {7.0, {2}}},
    {"box_box_touching_faces",
     [](topo::Model& m) { return Operands{box(m, {0, 0, 0}, {2, 2, 2}), box(m, {2, 0, 0}, {4, 2, 2})}; }, 8, 8,
     {16.0, {2}}, {std::nullopt, {}}, {8.0, {2}}},
    {"box_box_coplanar_faces",
     [](topo::Model& m) { return Operands{box(m, {0, 0, 0}, {2, 2, 2}), box(m, {1, 0, 0}, {3, 2, 2})}; }, 8, 8,
     {12.0, {2}}, {4.0, {2}}, {4.0, {2}}},
    // Both stand on one plane and share their top plane: the overlap squares become twins whose
    // normals agree.
    {"box_box_on_one_plane",
     [](topo::Model& m) { return Operands{box(m, {0, 0, 0}, {2, 2, 2}), box(m, {1, 1, 0}, {3, 3, 2})}; }, 8, 8,
     {14.0, {2}}, {2.0, {2}}, {6.0, {2}}},
    {"box_box_nested",
     [](topo::Model& m) { return Operands{box(m, {0, 0, 0}, {2, 2, 2}), box(m, {0.5, 0.5, 0.5}, {1.5, 1.5, 1.5})}; }, 8,
     1, {8.0, {2}}, {1.0, {2}}, {7.0, {2, 2}}},
    {"box_box_disjoint",
     [](topo::Model& m) { return Operands{box(m, {0, 0, 0}, {2, 2, 2}), box(m, {4, 4, 4}, {6, 6, 6})}; }, 8, 8,
     {16.0, {2, 2}}, {std::nullopt, {}}, {8.0, {2}}},
    {"box_box_square_through_hole",
     [](topo::Model& m) { return Operands{box(m, {0, 0, 0}, {4, 4, 2}), box(m, {1, 1, -1}, {2, 2, 3})}; }, 32, 4,
     {34.0, {2}}, {2.0, {2}}, {30.0, {0}}},
    {"box_cylinder_through_hole",
     [](topo::Model& m) { return Operands{box(m, {-2, -2, -1}, {2, 2, 1}), cylinder(m, 0.5, 4, {0, 0, -2})}; }, 32,
     kCylinderVolume, {32 + kCylinderVolume / 2, {2}}, {kCylinderVolume / 2, {2}}, {32 - kCylinderVolume / 2, {0}}},
    // Traced intersection curves on both operands, face outlines sampled along curved edges.
    {"cylinder_cylinder_crossing",
     [](topo::Model& m) {
       const topo::BodyHandle a = cylinder(m, 0.5, 4, {0, 0, -2});
       const topo::BodyHandle b = cylinder(m, 0.3, 4, {0, 0, -2});
       EXPECT_TRUE(topo::transform_body(m, b, topo::rotation_translation({0, 1, 0}, kPi / 2, {0, 0, 0})).has_value());
       return Operands{a, b};
     },
     kCylinderVolume, kThinCylinder, {kCylinderVolume + kThinCylinder - kCrossing, {2}}, {kCrossing, {2}},
     {kCylinderVolume - kCrossing, {0}}},
    {"sphere_box",
     [](topo::Model& m) {
       auto s = topo::make_sphere(m, 1.0, {0, 0, 0});
       EXPECT_TRUE(s.has_value());
       return Operands{*s, box(m, {-2, -2, 0.3}, {2, 2, 2})};
     },
     kSphere, 4 * 4 * 1.7, {kSphere + 27.2 - kCap, {2}}, {kCap, {2}}, {kSphere - kCap, {2}}},
};

INSTANTIATE_TEST_SUITE_P(Table, BooleanCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& p) { return p.param.name; });

// The keep rules, checked over every combination.
static_assert(keep_classified(BooleanOp::Union, Operand::A, FaceClass::Outside));
static_assert(!keep_classified(BooleanOp::Union, Operand::B, FaceClass::Inside));
static_assert(keep_classified(BooleanOp::Intersect, Operand::B, FaceClass::Inside));
static_assert(keep_classified(BooleanOp::Subtract, Operand::A, FaceClass::Outside));
static_assert(keep_classified(BooleanOp::Subtract, Operand::B, FaceClass::Inside));

TEST(BooleanRules, EveryCombination) {
  for (BooleanOp op : {BooleanOp::Union, BooleanOp::Intersect, BooleanOp::Subtract}) {
    for (Operand from : {Operand::A, Operand::B}) {
      const bool want_inside = op == BooleanOp::Intersect || (op == BooleanOp::Subtract && from == Operand::B);
      EXPECT_EQ(keep_classified(op, from, FaceClass::Inside), want_inside);
      EXPECT_EQ(keep_classified(op, from, FaceClass::Outside), !want_inside);
      EXPECT_FALSE(keep_twin(op, Operand::B, TwinNormals::Same));
      EXPECT_FALSE(keep_twin(op, Operand::B, TwinNormals::Opposed));
      EXPECT_EQ(flip_in_result(op, from), op == BooleanOp::Subtract && from == Operand::B);
    }
  }
  // Same-facing twins (both bodies stand on the plane) stay for union and intersection and go for
  // subtraction; opposed twins (touching bodies) stay only for subtraction.
  EXPECT_TRUE(keep_twin(BooleanOp::Union, Operand::A, TwinNormals::Same));
  EXPECT_FALSE(keep_twin(BooleanOp::Union, Operand::A, TwinNormals::Opposed));
  EXPECT_TRUE(keep_twin(BooleanOp::Intersect, Operand::A, TwinNormals::Same));
  EXPECT_FALSE(keep_twin(BooleanOp::Intersect, Operand::A, TwinNormals::Opposed));
  EXPECT_FALSE(keep_twin(BooleanOp::Subtract, Operand::A, TwinNormals::Same));
  EXPECT_TRUE(keep_twin(BooleanOp::Subtract, Operand::A, TwinNormals::Opposed));
}

TEST(Boolean, StaleOperandReportsTheRemovalError) {
  topo::Model m;
  const topo::BodyHandle a = box(m, {0, 0, 0}, {1, 1, 1});
  auto r = boolean(m, a, topo::BodyHandle{99, 0}, BooleanOp::Union);
  ASSERT_FALSE(r.has_value());
  EXPECT_EQ(r.error().message(), "remove_body: tanımsız gövde");
}

}  // namespace
}  // namespace hovik::boolean
