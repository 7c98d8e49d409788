// Damaged streams (truncated, bytes flipped, cyclic pointers) give errors or partial reads, never
// a crash or a hang.

#include <pilkor/reader/reader.hpp>
#include <pilkor/writer/writer.hpp>

#include <support/testdata.hpp>

#include <hovik/tess/surface_eval.hpp>
#include <hovik/topo/sample.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace {

std::vector<std::uint8_t> read_all(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> as_bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Reads a stream and, when it reads, tessellates every body: nothing may crash.
void exercise(std::span<const std::uint8_t> bytes) {
  auto read = pilkor::read_acis(bytes);
  if (!read) {
    EXPECT_FALSE(read.error().to_string().empty());
    return;
  }
  // Coarse meshes: the point is that damaged geometry reaches the tessellator safely.
  hovik::tess::TessOptions options;
  options.chord_tolerance = 0.5;
  options.max_points = 64;
  for (auto body : read->bodies) (void)hovik::tess::tessellate_body(read->model, body, options);
}

std::vector<std::vector<std::uint8_t>> seed_streams() {
  std::vector<std::vector<std::uint8_t>> seeds;
  hovik::topo::Model model;
  (void)hovik::topo::make_box(model, 1, 2, 3, {0, 0, 0});
  (void)hovik::topo::make_cylinder(model, 1, 2, {4, 0, 0});
  (void)hovik::topo::make_sphere(model, 1, {0, 4, 0});
  seeds.push_back(as_bytes(*pilkor::write_sat(model)));
  for (std::uint32_t v : {400u, 21500u, 22300u}) seeds.push_back(*pilkor::write_sab(model, v));
  if (const auto root = talvern::test::testdata_dir()) {
    for (const char* name : {"sat/ezdxf-cube777-v700.sat", "sat/ezdxf-sphere-v22300.sab",
                             "sat/acadsharp-AC1027-solid-v21800.sab", "sat/ezdxf-3dsolids-torus-v700.sat",
                             "sat/inventorloader-Dice-v700.sat", "sat/adapy-plate_3_curved.sat",
                             "sat/adapy-curved_plate.sat"}) {
      if (std::filesystem::exists(*root / name)) seeds.push_back(read_all(*root / name));
    }
  }
  return seeds;
}

TEST(AcisFuzz, TruncatedStreamsNeverCrash) {
  for (const auto& seed : seed_streams()) {
    const std::size_t step = std::max<std::size_t>(1, seed.size() / 250);
    for (std::size_t len = 0; len < seed.size(); len += step) exercise(std::span(seed).first(len));
  }
}

TEST(AcisFuzz, ByteFlippedStreamsNeverCrash) {
  std::mt19937_64 rng(0x5eed'ac15);
  for (const auto& seed : seed_streams()) {
    for (int round = 0; round < 200; ++round) {
      std::vector<std::uint8_t> bytes = seed;
      const int flips = 1 + static_cast<int>(rng() % 8);
      for (int i = 0; i < flips; ++i) {
        const std::size_t at = rng() % bytes.size();
        // Header bytes are left alone half of the time so that the records get damaged too.
        if (at < 64 && rng() % 2 == 0) continue;
        bytes[at] = static_cast<std::uint8_t>(rng());
      }
      exercise(bytes);
    }
  }
}

TEST(AcisFuzz, CyclicPointersEndQuickly) {
  // Every chain points back at itself: next lump, next shell, next face, next loop and the
  // coedge ring (through a second coedge).
  const std::string sat =
      "700 0 1 0\n4 test 3 7.0 4 date\n1 1e-06 1e-10\n"
      "body $-1 -1 $-1 $1 $-1 $-1 #\n"                                        // 0
      "lump $-1 -1 $-1 $1 $2 $0 #\n"                                           // 1
      "shell $-1 -1 $-1 $2 $-1 $3 $-1 $1 #\n"                                  // 2
      "face $-1 -1 $-1 $3 $4 $2 $-1 $5 forward single #\n"                     // 3
      "loop $-1 -1 $-1 $4 $6 $3 #\n"                                           // 4
      "plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #\n"     // 5
      "coedge $-1 -1 $-1 $7 $7 $-1 $8 forward $4 $-1 #\n"                      // 6
      "coedge $-1 -1 $-1 $7 $7 $-1 $8 forward $4 $-1 #\n"                      // 7
      "edge $-1 -1 $-1 $9 0 $9 1 $6 $11 forward @7 unknown #\n"                // 8
      "vertex $-1 -1 $-1 $8 $10 #\n"                                           // 9
      "point $-1 -1 $-1 0 0 0 #\n"                                             // 10
      "straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #\n"                          // 11
      "End-of-ACIS-data\n";
  auto read = pilkor::read_acis(as_bytes(sat));
  ASSERT_TRUE(read.has_value()) << read.error().to_string();
  EXPECT_LT(read->model.faces.count(), 100u);
  EXPECT_LT(read->model.coedges.count(), 100u);
}

}  // namespace
