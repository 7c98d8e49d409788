#include <brenk/reader/entity.hpp>
#include <brenk/reader/entity_common.hpp>
#include <brenk/reader/entity_kinds.hpp>

#include "bits.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <functional>

namespace {

using brenk::DwgVersion;
using brenk::entities::ColorKind;
using brenk::entities::DwgEntity;
using brenk::entities::DwgLine;
using brenk::entities::DwgUnknown;
using brenk_test::Bits;

// An R2000 record: MS size, then the data (type, data size, common data, fields), then handles.
std::vector<std::uint8_t> r2000_record(std::uint16_t type, const std::function<void(Bits&)>& fields,
                                       const std::function<void(Bits&)>& handles) {
  auto data = [&](std::uint32_t data_bits) {
    Bits b;
    b.bits(0, 2).rs(type);         // OT as BS
    b.rl(data_bits);               // data size in bits
    b.bits(4, 4).bits(1, 4).rc(0x2C);  // own handle 2C
    b.bits(1, 2).rc(0);            // EED size 0: no extended data
    b.bit(false);                  // no graphics
    b.bits(2, 2);                  // entity mode 2
    b.bits(2, 2);                  // BL reactor count 0
    b.bit(true);                   // no links
    b.bits(1, 2).rc(1);            // colour index 1
    b.bits(1, 2);                  // linetype scale 1.0
    b.bits(0, 2);                  // linetype flags: by layer
    b.bits(0, 2);                  // plot style flags
    b.bits(2, 2);                  // visible
    b.rc(29);                      // lineweight by layer
    fields(b);
    const std::uint64_t before_handles = b.size_bits();
    handles(b);
    return std::pair{b, before_handles};
  };
  auto [probe, bits] = data(0);
  auto [real, check] = data(static_cast<std::uint32_t>(bits));
  EXPECT_EQ(check, bits);
  Bits record;
  record.rs(static_cast<std::uint16_t>(real.data().size()));  // MS, one group
  for (auto byte : real.data()) record.rc(byte);
  record.rs(0);  // CRC (not read)
  return record.data();
}

TEST(DecodeEntity, R2000LineWithZeroZ) {
  const auto record = r2000_record(
      19,
      [](Bits& b) {
        b.bit(true);  // z is zero
        // start.x RD 2.0, end.x DD prefix 00 (= start.x), start.y RD 3.0, end.y DD 11 RD 5.0
        auto rd = [&](double v) {
          std::uint64_t bitsv = std::bit_cast<std::uint64_t>(v);
          for (int i = 0; i < 8; ++i) b.rc(static_cast<std::uint8_t>(bitsv >> (8 * i)));
        };
        rd(2.0);
        b.bits(0, 2);
        rd(3.0);
        b.bits(3, 2);
        rd(5.0);
        b.bit(true);  // BT: thickness 0
        b.bit(true);  // BE: (0, 0, 1)
      },
      [](Bits& b) {
        b.bits(3, 4).bits(0, 4);               // extension dictionary: none
        b.bits(5, 4).bits(1, 4).rc(0x10);      // layer 10
      });
  auto e = brenk::reader::decode_entity(record, 0, DwgVersion::R2000, std::nullopt, false);
  ASSERT_TRUE(e) << e.error().to_string();
  const auto* line = std::get_if<DwgLine>(&*e);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->start, (brenk::reader::Point3{2, 3, 0}));
  EXPECT_EQ(line->end, (brenk::reader::Point3{2, 5, 0}));
  EXPECT_EQ(line->extrusion, (brenk::reader::Point3{0, 0, 1}));
  EXPECT_EQ(line->header.handle, 0x2CU);
  EXPECT_EQ(line->header.layer, 0x10U);
  EXPECT_EQ(line->header.linetype, 0U);
  EXPECT_EQ(line->header.color.kind, ColorKind::Index);
  EXPECT_EQ(line->header.color.value[0], 1);
  EXPECT_EQ(line->header.lineweight.kind, 0);
}

TEST(DecodeEntity, CutRecordFailsWithThePosition) {
  auto record = r2000_record(
      18, [](Bits& b) { b.bits(2, 2).bits(2, 2).bits(2, 2).bits(1, 2); },  // CIRCLE centre 0,0,0 and radius 1.0
      [](Bits&) {});
  // The record claims only its own bytes: thickness and extrusion are missing.
  auto e = brenk::reader::decode_entity(record, 0, DwgVersion::R2000, std::nullopt, false);
  ASSERT_FALSE(e);
  EXPECT_EQ(e.error().code(), brenk::DwgErrc::UnexpectedEof);
}

TEST(DecodeEntity, NonEntitiesAndUnknownClassesAreUnknownWithoutReading) {
  for (std::uint16_t code : {499, 9, 51}) {
    const auto record = r2000_record(code, [](Bits&) {}, [](Bits&) {});
    auto e = brenk::reader::decode_entity(record, 0, DwgVersion::R2000, std::nullopt, false);
    ASSERT_TRUE(e);
    const auto* u = std::get_if<DwgUnknown>(&*e);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->type_code, code);
    EXPECT_EQ(u->header.handle, 0U);  // common data not read
  }
  const auto light = r2000_record(506, [](Bits&) {}, [](Bits&) {});
  auto e = brenk::reader::decode_entity(light, 0, DwgVersion::R2000, "LIGHT", false);
  ASSERT_TRUE(e);
  EXPECT_TRUE(std::holds_alternative<DwgUnknown>(*e));
}

TEST(EntityCommon, LineweightCodes) {
  EXPECT_EQ(brenk::reader::lineweight_from_code(23).kind, 3);
  EXPECT_EQ(brenk::reader::lineweight_from_code(23).value, 211);
  EXPECT_EQ(brenk::reader::lineweight_from_code(24).kind, 0);
  EXPECT_EQ(brenk::reader::lineweight_from_code(30).kind, 1);
  EXPECT_EQ(brenk::reader::lineweight_from_code(31).kind, 2);
}

}  // namespace

namespace {

// An R2000 hatch body with one edge path holding one edge of the given code (a line for 1),
// whose stored edge count is `edge_count`.
std::vector<std::uint8_t> hatch_with_edge(std::uint8_t code, std::uint32_t edge_count = 1) {
  Bits b;
  b.bits(2, 2);                          // elevation 0
  b.bits(2, 2).bits(2, 2).bits(1, 2);    // extrusion (0, 0, 1)
  b.bits(2, 2);                          // pattern name: empty
  b.bit(true).bit(false);                // solid, not associative
  b.bits(1, 2).rc(1);                    // one path
  b.bits(2, 2);                          // path flag 0: an edge path
  b.bits(0, 2).rl(edge_count);           // the edge count
  b.rc(code);
  for (int i = 0; i < 4; ++i) b.rs(0).rs(0).rs(0).rs(0);  // start and end: four raw doubles 0
  b.bits(2, 2);                          // boundary handle count 0
  b.bits(2, 2).bits(2, 2);               // style, pattern type
  b.bits(2, 2);                          // no seeds
  return b.data();
}

TEST(DecodeHatch, UnknownEdgeCodeRefusesTheHatch) {
  const auto good = hatch_with_edge(1);
  brenk::reader::BitReader r(good);
  auto hatch = brenk::reader::detail::decode_hatch(r, {}, DwgVersion::R2000);
  ASSERT_TRUE(hatch) << hatch.error().to_string();
  ASSERT_EQ(hatch->boundary_paths.size(), 1U);
  EXPECT_EQ(hatch->boundary_paths[0].edges.size(), 1U);

  const auto bad = hatch_with_edge(5);
  brenk::reader::BitReader rb(bad);
  auto refused = brenk::reader::detail::decode_hatch(rb, {}, DwgVersion::R2000);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code(), brenk::DwgErrc::Parse);
}

// A damaged edge count (up to 2^31) reserves no more than the bits left can hold; the read then
// fails on the data after the real edges (run out, or an edge code that is no edge).
TEST(DecodeHatch, HugeEdgeCountFailsWithoutReserving) {
  const auto bytes = hatch_with_edge(1, 0x7FFFFFF0);
  brenk::reader::BitReader r(bytes);
  auto hatch = brenk::reader::detail::decode_hatch(r, {}, DwgVersion::R2000);
  ASSERT_FALSE(hatch);
  EXPECT_TRUE(hatch.error().code() == brenk::DwgErrc::UnexpectedEof || hatch.error().code() == brenk::DwgErrc::Parse);
}

}  // namespace

namespace {

TEST(EntityModel, SplitMeshFaces) {
  using Faces = std::vector<std::vector<std::int32_t>>;
  const std::vector<std::pair<std::vector<std::int32_t>, Faces>> cases{
      {{3, 0, 1, 2, 4, 0, 1, 2, 3}, {{0, 1, 2}, {0, 1, 2, 3}}},
      {{3, 0, 1}, {}},
      {{0, 2, 5, 6}, {{}, {5, 6}}},
      {{-2, 1, 7}, {{}, {7}}},
      {{}, {}},
  };
  for (const auto& [list, faces] : cases) EXPECT_EQ(brenk::entities::split_mesh_faces(list), faces);
}

TEST(EntityModel, LeaderHookLine) {
  using brenk::entities::DwgLeader;
  using P = brenk::reader::Point3;
  DwgLeader leader;
  leader.points = {{0, 0, 0}, {10, 10, 0}};
  leader.x_direction = {1, 0, 0};
  leader.annotation_type = 0;
  leader.annotation_handle = 0x40;
  leader.hookline_on_x_dir = 1;
  EXPECT_EQ(brenk::entities::leader_points_with_hook(leader, 2.5), (std::vector<P>{{0, 0, 0}, {12.5, 10, 0}, {10, 10, 0}}));
  leader.hookline_on_x_dir = 0;
  EXPECT_EQ(brenk::entities::leader_points_with_hook(leader, 2.5), (std::vector<P>{{0, 0, 0}, {7.5, 10, 0}, {10, 10, 0}}));
  auto along = leader;
  along.points = {{0, 0, 0}, {10, 0, 0}};
  EXPECT_EQ(brenk::entities::leader_points_with_hook(along, 2.5), along.points);
  auto none = leader;
  none.annotation_type = 3;
  EXPECT_EQ(brenk::entities::leader_points_with_hook(none, 2.5), none.points);
}

}  // namespace
