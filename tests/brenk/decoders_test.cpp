// Entity decoders of the larger kinds on small hand-built records: meshes, images, multilines
// and multileaders (their bounds, optional parts and version differences).

#include <brenk/reader/entity_kinds.hpp>

#include "bits.hpp"

#include <gtest/gtest.h>

namespace {

using brenk::DwgVersion;
using brenk::reader::BitReader;
using brenk_test::Bits;
namespace detail = brenk::reader::detail;

// Zero-valued bit-stream fields.
Bits& bd0(Bits& b) { return b.bits(2, 2); }
Bits& bs0(Bits& b) { return b.bits(2, 2); }
Bits& bl0(Bits& b) { return b.bits(2, 2); }
Bits& pt0(Bits& b) { return bd0(bd0(bd0(b))); }

TEST(DecodeMesh, CountsAreBoundedBeforeReserving) {
  Bits b;
  bs0(b).bit(false);                       // version, blend crease
  bl0(b);                                  // subdivision level
  b.bits(0, 2).rl(16'777'217);             // vertex count: one too many
  BitReader r(b.data());
  auto mesh = detail::decode_mesh(r, {}, DwgVersion::R2013);
  ASSERT_FALSE(mesh);
  EXPECT_EQ(mesh.error().code(), brenk::DwgErrc::UnexpectedEof);
  EXPECT_EQ(mesh.error().to_string(), "unexpected end of data at bit " + std::to_string(2 + 1 + 2 + 34));
}

TEST(DecodeImage, RectangleAndPolygonClipBoundaries) {
  for (const auto v : {DwgVersion::R2000, DwgVersion::R2010}) {
    for (const int type : {1, 2}) {
      Bits b;
      bl0(b);
      pt0(b);
      pt0(b);
      pt0(b);                                      // class version, insertion, u, v
      b.rs(0).rs(0).rs(0).rs(0).rs(0).rs(0).rs(0).rs(0);  // size u, size v (raw doubles 0)
      bs0(b).bit(true).rc(50).rc(50).rc(0);        // display, clipping, brightness, contrast, fade
      if (v == DwgVersion::R2010) b.bit(false);    // clip mode
      b.bits(1, 2).rc(static_cast<std::uint8_t>(type));
      if (type == 1) {
        for (int i = 0; i < 16; ++i) b.rs(0);     // four raw doubles
      } else {
        b.bits(1, 2).rc(3);                        // three vertices
        for (int i = 0; i < 24; ++i) b.rs(0);
      }
      BitReader r(b.data());
      auto image = detail::decode_image(r, {}, v);
      ASSERT_TRUE(image) << image.error().to_string();
      if (type == 1) {
        EXPECT_TRUE(std::holds_alternative<brenk::entities::ClipRectangle>(image->clip_boundary));
      } else {
        ASSERT_TRUE(std::holds_alternative<std::vector<brenk::reader::Point2>>(image->clip_boundary));
        EXPECT_EQ(std::get<std::vector<brenk::reader::Point2>>(image->clip_boundary).size(), 3U);
      }
      EXPECT_EQ(r.bits_left() / 8, 0U);  // every field read, nothing left over
    }
  }
}

TEST(DecodeMLine, VerticesAndPerLineParameters) {
  Bits b;
  bd0(b).rc(1);                            // scale, justification
  pt0(b);
  pt0(b);                                  // base point, extrusion
  bs0(b).rc(2);                            // open/closed, two style lines
  b.bits(1, 2).rc(1);                      // one vertex
  pt0(b);
  pt0(b);
  pt0(b);
  bs0(b);                                  // line 1: no segment parameters
  bs0(b);                                  //         no area-fill parameters
  b.bits(1, 2).rc(2);                      // line 2: two segment parameters
  b.bits(1, 2).bits(1, 2);                 //         1.0, 1.0
  bs0(b);
  BitReader r(b.data());
  auto mline = detail::decode_mline(r, {}, DwgVersion::R2000);
  ASSERT_TRUE(mline) << mline.error().to_string();
  ASSERT_EQ(mline->vertices.size(), 1U);
  ASSERT_EQ(mline->segment_parameters[0].size(), 2U);
  EXPECT_TRUE(mline->segment_parameters[0][0].empty());
  EXPECT_EQ(mline->segment_parameters[0][1], (std::vector<double>{1.0, 1.0}));
}

// An R2000 multileader whose roots and content are all zero; `root_count` and the seven bits
// that follow a count of 0 say how many roots there are.
std::vector<std::uint8_t> mleader(std::uint32_t root_count, unsigned seven_bits, int roots) {
  Bits b;
  b.bits(0, 2).rl(root_count);
  if (root_count == 0) b.bits(seven_bits, 7);
  for (int i = 0; i < roots; ++i) {
    b.bit(false).bit(false);
    pt0(b);
    pt0(b);
    bl0(b);                                // break pairs
    bl0(b);
    bd0(b);                                // leader index, landing distance
    bl0(b);                                // lines
  }
  bd0(b);
  pt0(b);
  bd0(b);
  bd0(b);
  bd0(b);                                  // scale, base point, heights, gap
  for (int i = 0; i < 4; ++i) bs0(b);
  b.bit(false).bit(false);                 // no text, no block
  pt0(b);
  pt0(b);
  pt0(b);
  b.bit(false);                            // base, direction, vertical, normal reversed
  bl0(b);
  bs0(b);
  bs0(b);
  bl0(b);                                  // override flags, leader type, colour, weight
  b.bit(true).bit(true);
  bd0(b);
  bd0(b);
  for (int i = 0; i < 5; ++i) bs0(b);
  bs0(b).bit(false);
  bs0(b);
  pt0(b);
  bd0(b);
  bs0(b).bit(false);                       // colours, scale, rotation, connection, annotation scale
  bl0(b);
  bl0(b);                                  // arrow heads (R2007 and earlier), block labels
  b.bit(false);
  bs0(b);
  bs0(b);
  bd0(b);
  return b.data();
}

TEST(DecodeMLeader, ZeroRootCountStandsForOneOrTwoRoots) {
  for (const auto& [count, bits, roots] : std::vector<std::tuple<std::uint32_t, unsigned, int>>{
           {1, 0, 1}, {0, 0b0000000, 1}, {0, 0b0000010, 2}}) {
    const auto bytes = mleader(count, bits, roots);
    BitReader r(bytes);
    auto decoded = detail::decode_mleader(r, {}, DwgVersion::R2000);
    ASSERT_TRUE(decoded) << decoded.error().to_string();
    EXPECT_EQ((*decoded)->context.roots.size(), static_cast<std::size_t>(roots));
    EXPECT_EQ(r.bits_left() / 8, 0U);
  }
  const auto too_many = mleader(1025, 0, 0);
  BitReader r(too_many);
  auto refused = detail::decode_mleader(r, {}, DwgVersion::R2000);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().to_string(), "unexpected end of data at bit 34");
}

}  // namespace
