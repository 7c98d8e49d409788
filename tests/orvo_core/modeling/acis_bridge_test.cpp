#include <orvo/cad/acis_bridge/acis_bridge.hpp>
#include <orvo/cad/modeling/primitives.hpp>

#include "support/testdata.hpp"

#include <pilkor/pilkor.hpp>
#include <tarsk/reader/document_reader.hpp>

#include <hovik/tess/surface_eval.hpp>
#include <kit/fs.hpp>

#include <tarsk/entities/modeler.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>
#include <fstream>
#include <sstream>

namespace {

using namespace orvo::cad::acis_bridge;
using orvo::cad::entities::EntityId;

std::string read_text(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    out.push_back(line);
  }
  return out;
}

// The DXF encoding of ACIS text: printable bytes b become 159 - b, and the result is written
// with carets where it would hold control bytes or carets.
std::string encipher(const std::string& text) {
  std::string out;
  for (char ch : text) {
    const auto b = static_cast<unsigned char>(ch);
    const char c = b > 32 && b < 127 ? static_cast<char>(159 - b) : ch;
    if (c == '^') {
      out += "^ ";
    } else {
      out += c;
    }
  }
  return out;
}

TEST(AcisBridge, DecodeHex) {
  EXPECT_EQ(decode_hex("0aFF"), (std::vector<std::uint8_t>{0x0A, 0xFF}));
  EXPECT_EQ(decode_hex("+F"), (std::vector<std::uint8_t>{0x0F}));
  EXPECT_EQ(decode_hex(" 0a\t"), (std::vector<std::uint8_t>{0x0A}));
  EXPECT_EQ(decode_hex(""), std::vector<std::uint8_t>{});
  EXPECT_EQ(decode_hex("   "), std::vector<std::uint8_t>{});
  EXPECT_FALSE(decode_hex("ABC"));
  EXPECT_FALSE(decode_hex("0G"));
  EXPECT_FALSE(decode_hex("\xc3\xa9"));  // a two-byte letter is no digit pair
}

TEST(AcisBridge, DecodeCaretNotation) {
  EXPECT_EQ(decode_dxf_acis_text("a^ b"), "a^b");
  EXPECT_EQ(decode_dxf_acis_text("^@"), std::string(1, '\0'));
  EXPECT_EQ(decode_dxf_acis_text("^J"), "\n");
  EXPECT_EQ(decode_dxf_acis_text("^a"), "^a");
  EXPECT_EQ(decode_dxf_acis_text("x^"), "x^");
}

TEST(AcisBridge, DecodedBodyCellKeepsTheFirstValue) {
  const DecodedBodyCell cell = make_decoded_body_cell();
  const DecodedBodyCell copy = cell;  // a copy of the entity shares the cell
  SolidMesh first;
  first.notes = {"first"};
  SolidMesh second;
  second.notes = {"second"};
  EXPECT_TRUE(set_decoded_body(cell, first));
  EXPECT_FALSE(set_decoded_body(copy, second));
  ASSERT_NE(copy->get(), nullptr);
  EXPECT_EQ(copy->get()->notes, first.notes);

  const DecodedBodyCell raced = make_decoded_body_cell();
  std::atomic<int> stored{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      SolidMesh m;
      m.notes = {std::to_string(i)};
      if (set_decoded_body(raced, std::move(m))) ++stored;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(stored.load(), 1);
}

TEST(AcisBridge, NothingToDecodeIsNone) {
  EXPECT_FALSE(decode_dxf_acis({}, {}));
  // Chunks that do not decode are skipped; what is left is no ACIS stream.
  const std::vector<tarsk::RawPair> raw{{310, "0a"}, {310, "zz"}, {310, "0b"}, {1, "x"}};
  EXPECT_FALSE(decode_dxf_acis({}, raw));
  EXPECT_FALSE(import_acis_body({}, "binary-310"));
}

TEST(AcisBridge, SatTextPlainAndEnciphered) {
  TALVERN_REQUIRE_TESTDATA(path, "sat/acadsharp-AC1015-box-v400.sat");
  const std::string text = read_text(path);
  const std::vector<std::string> plain = lines_of(text);
  auto direct = decode_dxf_acis(plain, {});
  ASSERT_TRUE(direct);
  EXPECT_FALSE(direct->triangles.empty());
  const std::vector<std::string> enciphered = lines_of(encipher(text));
  auto deciphered = decode_dxf_acis(enciphered, {});
  ASSERT_TRUE(deciphered);
  EXPECT_EQ(deciphered->bounds, direct->bounds);
  EXPECT_EQ(deciphered->edges.size(), direct->edges.size());
}

TEST(AcisBridge, BinaryChunksOf310) {
  TALVERN_REQUIRE_TESTDATA(path, "sat/acadsharp-AC1027-solid-v21800.sab");
  const std::string bytes = read_text(path);
  std::vector<tarsk::RawPair> raw;
  for (std::size_t i = 0; i < bytes.size(); i += 127) {
    std::string hex;
    for (std::size_t k = i; k < std::min(bytes.size(), i + 127); ++k) {
      hex += fmt::format("{:02X}", static_cast<unsigned char>(bytes[k]));
    }
    raw.push_back({310, hex});
  }
  auto mesh = decode_dxf_acis({}, raw);
  ASSERT_TRUE(mesh);
  EXPECT_FALSE(mesh->triangles.empty());
}

// A sphere stored without edges is drawn by eight iso-lines of 64 segments.
TEST(AcisBridge, EdgelessSphereGetsIsoLines) {
  TALVERN_REQUIRE_TESTDATA(path, "sat/ezdxf-sphere-v22300.sab");
  const std::string bytes = read_text(path);
  auto mesh = import_acis_body(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "file");
  ASSERT_TRUE(mesh);
  EXPECT_EQ(mesh->edges.size(), 8u * 64u);
  EXPECT_FALSE(mesh->triangles.empty());
}

// The plan bounds of an ACIS stream's bodies, meshed independently of the bridge.
std::optional<orvo::cad::entities::Bounds2D> triangle_bounds(std::span<const std::uint8_t> bytes) {
  auto imported = pilkor::read_acis(bytes);
  if (!imported) return std::nullopt;
  auto b = orvo::cad::entities::Bounds2D::empty();
  for (const auto body : imported->bodies) {
    const auto mesh = hovik::tess::tessellate_body(imported->model, body, orvo::cad::modeling::kDisplayTessOptions);
    for (const auto i : mesh.triangle_indices) b.add(mesh.positions[i].xy());
  }
  return b;
}

struct AcisRecord {
  std::vector<std::string> lines;
  std::vector<tarsk::RawPair> raw;
};

void collect(const std::vector<tarsk::DxfEntityBox>& list, std::vector<AcisRecord>& out) {
  for (const auto& e : list) {
    const auto* solid = tarsk::entity_cast<tarsk::Solid3D>(*e);
    if (solid == nullptr) continue;
    AcisRecord r;
    r.lines = solid->acis_data;
    r.raw = solid->raw_modeler_data;
    if (!r.lines.empty() || std::any_of(r.raw.begin(), r.raw.end(), [](const auto& p) { return p.code == 310; })) {
      out.push_back(std::move(r));
    }
  }
}

// The ACIS version of an enciphered or plain text stream (its first number), 0 for binary.
int acis_version(const AcisRecord& r) {
  if (r.lines.empty()) return 0;
  std::string first = decode_dxf_acis_text(r.lines[0]);
  if (first.empty() || first[0] < '0' || first[0] > '9') {
    for (char& ch : first) {
      const auto b = static_cast<unsigned char>(ch);
      if (b > 32 && b < 127) ch = static_cast<char>(159 - b);
    }
  }
  return std::atoi(first.c_str());
}

// Every 3DSOLID with ACIS data in the DXF test files becomes a kernel-backed solid whose bounds
// are the ACIS body's, the ACIS 1.6 streams of the R13 sample (version 106) included.
TEST(AcisBridge, EveryDxfSolidBecomesAKernelBackedSolid) {
  TALVERN_REQUIRE_TESTDATA(dir, "dxf");
  std::size_t solids = 0, legacy = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".dxf") continue;
    auto read = tarsk::read_dxf_file(entry.path());
    if (!read) continue;
    std::vector<AcisRecord> records;
    collect(read->document.entities, records);
    for (const auto& [name, block] : read->document.blocks) collect(block.entities, records);
    for (const AcisRecord& r : records) {
      SCOPED_TRACE(entry.path().filename().string());
      auto solid = acis_solid(r.lines, r.raw, EntityId{5}, {});
      if (acis_version(r) == 106) ++legacy;
      ASSERT_TRUE(solid);
      ++solids;
      EXPECT_EQ(solid->type_name(), "3DSolid");
      ASSERT_TRUE(solid->body);
      EXPECT_TRUE(solid->model->bodies.contains(*solid->body));
      auto display = decode_dxf_acis(r.lines, r.raw);
      ASSERT_TRUE(display);
      EXPECT_EQ(solid->bounds(), display->bounds);
      // The same stream read straight into the kernel: its triangles span the same plan box,
      // up to the chord tolerance by which edge samples and iso-lines may stand off them.
      std::string joined;
      for (std::size_t i = 0; i < r.lines.size(); ++i) joined += (i ? "\n" : "") + r.lines[i];
      std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(joined.data()), joined.size());
      auto reference = triangle_bounds(bytes);
      if (!reference || reference->is_empty()) continue;  // enciphered or binary: the bridge's own bounds stand
      EXPECT_NEAR(solid->bounds().min.x, reference->min.x, 0.03);
      EXPECT_NEAR(solid->bounds().min.y, reference->min.y, 0.03);
      EXPECT_NEAR(solid->bounds().max.x, reference->max.x, 0.03);
      EXPECT_NEAR(solid->bounds().max.y, reference->max.y, 0.03);
    }
  }
  EXPECT_GE(solids, 14u);
  EXPECT_EQ(legacy, 2u);
  RecordProperty("solids", static_cast<int>(solids));
  RecordProperty("legacy", static_cast<int>(legacy));
}

}  // namespace
