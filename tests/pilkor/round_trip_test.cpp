// Kernel bodies written as SAT and SAB read back to the same topology and the same tessellated
// volume.

#include <pilkor/reader/reader.hpp>
#include <pilkor/writer/writer.hpp>

#include "mesh_volume.hpp"

#include <hovik/boolean/boolean.hpp>
#include <hovik/topo/sample.hpp>
#include <hovik/topo/validate.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <span>

namespace {

using hovik::topo::Model;

struct Primitive {
  const char* name;
  std::function<void(Model&)> build;
  // Relative volume tolerance after a SAT (text) round trip. Curved edges made by a boolean come
  // back from 15-decimal text a few ulps away, which can move the chord count of a quarter-turn
  // edge by one and the mesh volume by about 2e-5; the exact geometry is unchanged.
  double sat_volume_tolerance = 1e-6;
};

const std::vector<Primitive>& primitives() {
  static const std::vector<Primitive> list{
      {"box", [](Model& m) { ASSERT_TRUE(hovik::topo::make_box(m, 2, 3, 4, {1, 2, 3}).has_value()); }},
      {"cylinder", [](Model& m) { ASSERT_TRUE(hovik::topo::make_cylinder(m, 1.5, 4, {0, 0, 0}).has_value()); }},
      {"cone", [](Model& m) { ASSERT_TRUE(hovik::topo::make_cone(m, 2, 3, {1, 0, 0}).has_value()); }},
      {"sphere", [](Model& m) { ASSERT_TRUE(hovik::topo::make_sphere(m, 2.5, {0, 1, 0}).has_value()); }},
      {"pyramid", [](Model& m) { ASSERT_TRUE(hovik::topo::make_pyramid(m, 2, 1, 3, 6, {0, 0, 0}).has_value()); }},
      {"box minus box",
       [](Model& m) {
         auto a = hovik::topo::make_box(m, 2, 2, 2, {0, 0, 0});
         auto b = hovik::topo::make_box(m, 2, 2, 2, {1, 1, 1});
         ASSERT_TRUE(a && b);
         auto r = hovik::boolean::boolean(m, *a, *b, hovik::boolean::BooleanOp::Subtract);
         ASSERT_TRUE(r.has_value()) << r.error().to_string();
       }},
      {"plate with a drilled hole",
       [](Model& m) {
         auto plate = hovik::topo::make_box(m, 4, 4, 1, {0, 0, 0});
         auto drill = hovik::topo::make_cylinder(m, 0.5, 3, {0.3, -0.2, -1.5});
         ASSERT_TRUE(plate && drill);
         auto r = hovik::boolean::boolean(m, *plate, *drill, hovik::boolean::BooleanOp::Subtract);
         ASSERT_TRUE(r.has_value()) << r.error().to_string();
       },
       1e-4},
      {"two bodies",
       [](Model& m) {
         ASSERT_TRUE(hovik::topo::make_box(m, 1, 1, 1, {0, 0, 0}).has_value());
         ASSERT_TRUE(hovik::topo::make_sphere(m, 1, {5, 0, 0}).has_value());
       }},
  };
  return list;
}

double total_volume(const Model& m, std::span<const hovik::topo::BodyHandle> bodies) {
  double v = 0.0;
  for (auto b : bodies) v += pilkor::test::mesh_volume(hovik::tess::tessellate_body(m, b, {}));
  return v;
}

void expect_same(const Model& original, const pilkor::AcisImport& read, double volume_tolerance = 1e-6) {
  EXPECT_EQ(pilkor::test::topology_counts(original), pilkor::test::topology_counts(read.model));
  EXPECT_TRUE(hovik::topo::validate_model(read.model).empty());
  const auto original_bodies = original.bodies.handles();
  const double v0 = total_volume(original, original_bodies);
  const double v1 = total_volume(read.model, read.bodies);
  ASSERT_GT(v0, 0.0);
  EXPECT_NEAR(v1, v0, volume_tolerance * v0);
  for (const auto& d : read.diagnostics) EXPECT_EQ(d.severity, pilkor::map::Severity::Info) << d.message;
}

TEST(AcisRoundTrip, SatKeepsTopologyAndVolume) {
  for (const Primitive& p : primitives()) {
    SCOPED_TRACE(p.name);
    Model model;
    p.build(model);
    auto text = pilkor::write_sat(model);
    ASSERT_TRUE(text.has_value()) << text.error().to_string();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text->data()), text->size());
    auto read = pilkor::read_acis(bytes);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    expect_same(model, *read, p.sat_volume_tolerance);
  }
}

TEST(AcisRoundTrip, SabKeepsTopologyAndVolumeAtEveryVersion) {
  for (std::uint32_t version : {400u, 700u, 21500u, 22300u}) {
    for (const Primitive& p : primitives()) {
      SCOPED_TRACE(std::string(p.name) + " v" + std::to_string(version));
      Model model;
      p.build(model);
      auto bytes = pilkor::write_sab(model, version);
      ASSERT_TRUE(bytes.has_value()) << bytes.error().to_string();
      auto read = pilkor::read_acis(*bytes);
      ASSERT_TRUE(read.has_value()) << read.error().to_string();
      expect_same(model, *read);
    }
  }
}

TEST(AcisRoundTrip, ColourSurvivesAsItsIndex) {
  Model model;
  auto body = hovik::topo::make_box(model, 1, 1, 1, {0, 0, 0});
  ASSERT_TRUE(body.has_value());
  model.bodies.get_mut(*body)->color = std::array<float, 4>{1, 0, 0, 1};
  auto text = pilkor::write_sat(model);
  ASSERT_TRUE(text.has_value());
  EXPECT_NE(text->find("color-adesk-attrib $-1 $-1 $0 1 #"), std::string::npos);
  auto read = pilkor::read_acis(std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->bodies.size(), 1u);
  const auto colour = read->model.bodies.get(read->bodies[0])->color;
  ASSERT_TRUE(colour.has_value());
  EXPECT_EQ((*colour)[0], 1.0f);
  EXPECT_EQ((*colour)[1], 0.0f);
}

}  // namespace

namespace {

// A body with one loopless face on a rational B-spline surface: the surface record reads back
// to the same surface in both encodings.
TEST(AcisRoundTrip, SplineSurfaceRecordsKeepTheirData) {
  using namespace hovik;
  topo::Model model;
  std::vector<geom::Point3> points;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 3; ++j) points.push_back({double(i), double(j), 0.25 * i * j});
  }
  std::vector<double> weights(points.size(), 1.0);
  weights[4] = 2.5;
  auto surface = geom::BSplineSurface::make(3, 2, 4, 3, points, {0, 0, 0, 0, 1, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, weights);
  ASSERT_TRUE(surface.has_value());
  const auto sh = model.surfaces.insert(geom::Surface{*surface});
  const auto body = model.bodies.insert(topo::Body{});
  const auto lump = model.lumps.insert(topo::Lump{{}, body});
  const auto shell = model.shells.insert(topo::Shell{{}, lump, false});
  const auto face = model.faces.insert(topo::Face{{}, shell, sh, false});
  model.shells.get_mut(shell)->faces.push_back(face);
  model.lumps.get_mut(lump)->shells.push_back(shell);
  model.bodies.get_mut(body)->lumps.push_back(lump);

  auto check = [&](const pilkor::AcisImport& read) {
    ASSERT_EQ(read.bodies.size(), 1u);
    const auto faces = read.model.body_faces(read.bodies[0]);
    ASSERT_EQ(faces.size(), 1u);
    const auto* f = read.model.faces.get(faces[0]);
    EXPECT_FALSE(f->same_sense);
    const auto* s = read.model.surfaces.get(f->surface);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(*s, geom::Surface{*surface});
  };
  auto text = pilkor::write_sat(model);
  ASSERT_TRUE(text.has_value());
  auto sat = pilkor::read_acis(std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()));
  ASSERT_TRUE(sat.has_value());
  check(*sat);
  for (std::uint32_t version : {400u, 22300u}) {
    auto bytes = pilkor::write_sab(model, version);
    ASSERT_TRUE(bytes.has_value());
    auto sab = pilkor::read_acis(*bytes);
    ASSERT_TRUE(sab.has_value());
    check(*sab);
  }
}

}  // namespace
