// Every real SAT and SAB file of the shared test data reads, and its bodies map to kernel
// bodies that tessellate.

#include <pilkor/reader/reader.hpp>

#include "mesh_volume.hpp"
#include <support/testdata.hpp>

#include <hovik/tess/surface_eval.hpp>
#include <hovik/topo/validate.hpp>
#include <kit/fs.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

std::vector<std::uint8_t> read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Validator findings that real models legitimately give: a face without loops on a closed surface
// (whole spheres and tori) and a shell of higher genus (the check assumes genus 0).
bool expected_finding(const std::string& finding) {
  return finding.find("loop içermiyor") != std::string::npos || finding.find("Euler-Poincaré") != std::string::npos;
}

TEST(RealAcisFiles, EveryFileReadsAndItsBodiesTessellate) {
  const auto root = talvern::test::testdata_dir();
  if (!root) GTEST_SKIP() << "test data not available";
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(*root / "sat")) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  ASSERT_GE(files.size(), 20u);
  std::size_t bodies = 0;
  for (const auto& path : files) {
    const std::string name = path.filename().string();
    SCOPED_TRACE(name);
    const std::vector<std::uint8_t> bytes = read_all(path);
    auto read = pilkor::read_acis(bytes);
    ASSERT_TRUE(read.has_value()) << read.error().to_string();
    const auto& imp = *read;
    ASSERT_EQ(imp.bodies.size(), imp.layer_names.size());
    EXPECT_FALSE(imp.bodies.empty());
    for (const auto& d : imp.diagnostics) EXPECT_EQ(d.severity, pilkor::map::Severity::Info) << d.message;
    // A body made only of wires (adapy-single_beam_sesam.sat) has a shell without faces.
    const bool wire_only = !imp.wire_bodies.empty();
    for (const auto& finding : hovik::topo::validate_model(imp.model)) {
      const bool empty_shell = finding.find("yüz içermiyor") != std::string::npos;
      EXPECT_TRUE(expected_finding(finding) || (wire_only && empty_shell)) << finding;
    }
    for (auto body : imp.bodies) {
      const auto mesh = hovik::tess::tessellate_body(imp.model, body, {});
      EXPECT_TRUE(mesh.diagnostics.empty());
      if (wire_only) continue;
      EXPECT_GT(mesh.triangle_indices.size(), 0u);
      ++bodies;
    }
  }
  EXPECT_GE(bodies, 27u);
}

TEST(RealAcisFiles, NewerSatLayoutsStillBuildFlatPlates) {
  // Record numbers before type names, a second prefix integer, bounding boxes after the fields
  // and (from 2600) a key line after the header.
  for (const char* file : {"sat/adapy-flat_plate_abaqus_1x1.sat", "sat/adapy-flat_plate_x2_sesam_10x10_shared_vertex.sat"}) {
    SCOPED_TRACE(file);
    TALVERN_REQUIRE_TESTDATA(path, file);
    auto read = pilkor::read_acis(read_all(path));
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->bodies.size(), 1u);
    EXPECT_TRUE(hovik::topo::validate_model(read->model).empty());
    EXPECT_GT(hovik::tess::tessellate_body(read->model, read->bodies[0], {}).triangle_indices.size(), 0u);
  }
  TALVERN_REQUIRE_TESTDATA(keyed, "sat/adapy-plate_3_curved.sat");
  auto read = pilkor::read_acis(read_all(keyed));
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->bodies.size(), 1u);
}

// Spline faces given through numbered subtype definitions and references: the mesh spans exactly
// the bounding box the writer stored on the body.
TEST(RealAcisFiles, NumberedSubtypeFacesFillTheirStoredBox) {
  struct Case {
    const char* file;
    kit::Vec3 low, high;
  };
  const Case cases[] = {
      {"sat/adapy-hullskin_face_0.sat", {-152.91022052741056, 28.772613639210427, 39.999999999948045},
       {-152.12132034350768, 29.851949702904729, 41.500000000051955}},
      {"sat/adapy-bsplinesurfacewithknots.sat", {-0.68301270189200003, -0.68301270189200014, 0},
       {0.18301270189200025, 0.5, 1.000000000000151}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TALVERN_REQUIRE_TESTDATA(path, c.file);
    auto read = pilkor::read_acis(read_all(path));
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->bodies.size(), 1u);
    const auto mesh = hovik::tess::tessellate_body(read->model, read->bodies[0], {});
    ASSERT_FALSE(mesh.triangle_indices.empty());
    kit::Vec3 lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    for (std::uint32_t i : mesh.triangle_indices) {
      const auto& p = mesh.positions[i];
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    for (const auto& [got, want] : {std::pair{lo, c.low}, std::pair{hi, c.high}}) {
      EXPECT_NEAR(got.x, want.x, 1e-6);
      EXPECT_NEAR(got.y, want.y, 1e-6);
      EXPECT_NEAR(got.z, want.z, 1e-6);
    }
  }
}

TEST(RealAcisFiles, KnownVolumes) {
  struct Case {
    const char* file;
    double volume;
    double tolerance;
  };
  const Case cases[] = {
      {"sat/acadsharp-AC1015-box-v400.sat", 125.0, 1e-9},
      {"sat/acadsharp-AC1032-solid-v22300.sab", 125.0, 1e-9},
      {"sat/acadsharp-AC1027-solid-v21800.sab", 125.0, 1e-9},
      {"sat/ezdxf-3dsolids-planar-v700.sat", 875.0, 1e-9},
      // A sphere of radius 5: the mesh lies inside the surface, within the chord tolerance.
      {"sat/ezdxf-sphere-v22300.sab", 4.0 / 3.0 * 3.14159265358979 * 125.0, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TALVERN_REQUIRE_TESTDATA(path, c.file);
    auto read = pilkor::read_acis(read_all(path));
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->bodies.size(), 1u);
    const double v = pilkor::test::mesh_volume(hovik::tess::tessellate_body(read->model, read->bodies[0], {}));
    EXPECT_NEAR(v, c.volume, c.volume * c.tolerance);
  }
}

// The cone's side face ends at its apex, held by a second loop with the apex vertex alone: the
// side must still reach the apex. Base radius 0.25, height 1.
TEST(RealAcisFiles, ConeFaceEndingAtItsApexKeepsItsVolume) {
  TALVERN_REQUIRE_TESTDATA(path, "sat/ezdxf-3dsolids-cone-v700.sat");
  auto read = pilkor::read_acis(read_all(path));
  ASSERT_TRUE(read.has_value());
  ASSERT_EQ(read->bodies.size(), 1u);
  const hovik::tess::TessOptions fine{.chord_tolerance = 0.0005, .angle_tolerance = 0.02};
  const hovik::tess::TessMesh mesh = hovik::tess::tessellate_body(read->model, read->bodies[0], fine);
  EXPECT_TRUE(mesh.diagnostics.empty());
  const double exact = 3.14159265358979 * 0.25 * 0.25 * 1.0 / 3.0;
  EXPECT_NEAR(pilkor::test::mesh_volume(mesh) / exact, 1.0, 1e-3);
}

}  // namespace
