#include <kit/hash.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::vector<std::uint8_t> counting_bytes(std::size_t n) {
  std::vector<std::uint8_t> out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<std::uint8_t>(i);
  return out;
}

// Key 00 01 .. 0f as the two little-endian words.
constexpr std::uint64_t kRefK0 = 0x0706050403020100ULL;
constexpr std::uint64_t kRefK1 = 0x0f0e0d0c0b0a0908ULL;

// SipHash-1-3 of the messages (), (00), (00 01), .. (00 .. 3e) under the reference key: the layout
// of the SipHash authors' reference vectors. Produced by fixtures/siphash_vectors.py, an
// independent implementation that first checks itself against the published SipHash-2-4 values.
constexpr std::array<std::uint64_t, 64> kSip13Reference{
    0xabac0158050fc4dcULL, 0xc9f49bf37d57ca93ULL, 0x82cb9b024dc7d44dULL, 0x8bf80ab8e7ddf7fbULL,
    0xcf75576088d38328ULL, 0xdef9d52f49533b67ULL, 0xc50d2b50c59f22a7ULL, 0xd3927d989bb11140ULL,
    0x369095118d299a8eULL, 0x25a48eb36c063de4ULL, 0x79de85ee92ff097fULL, 0x70c118c1f94dc352ULL,
    0x78a384b157b4d9a2ULL, 0x306f760c1229ffa7ULL, 0x605aa111c0f95d34ULL, 0xd320d86d2a519956ULL,
    0xcc4fdd1a7d908b66ULL, 0x9cf2689063dbd80cULL, 0x8ffc389cb473e63eULL, 0xf21f9de58d297d1cULL,
    0xc0dc2f46a6cce040ULL, 0xb992abfe2b45f844ULL, 0x7ffe7b9ba320872eULL, 0x525a0e7fdae6c123ULL,
    0xf464aeb267349c8cULL, 0x45cd5928705b0979ULL, 0x3a3e35e3ca9913a5ULL, 0xa91dc74e4ade3b35ULL,
    0xfb0bed02ef6cd00dULL, 0x88d93cb44ab1e1f4ULL, 0x540f11d643c5e663ULL, 0x2370dd1f8c21d1bcULL,
    0x81157b6c16a7b60dULL, 0x4d54b9e57a8ff9bfULL, 0x759f12781f2a753eULL, 0xcea1a3bebf186b91ULL,
    0x2cf508d3ada26206ULL, 0xb6101c2da3c33057ULL, 0xb3f47496ae3a36a1ULL, 0x626b57547b108392ULL,
    0xc1d2363299e41531ULL, 0x667cc1923f1ad944ULL, 0x65704ffec8138825ULL, 0x24f280d1c28949a6ULL,
    0xc2ca1cedfaf8876bULL, 0xc2164bfc9f042196ULL, 0xa16e9c9368b1d623ULL, 0x49fb169c8b5114fdULL,
    0x9f3143f8df074c46ULL, 0xc6fdaf2412cc86b3ULL, 0x7eaf49d10a52098fULL, 0x1cf313559d292f9aULL,
    0xc44a30dda2f41f12ULL, 0x36fae98943a71ed0ULL, 0x318fb34c73f0bce6ULL, 0xa27abf3670a7e980ULL,
    0xb4bcc0db243c6d75ULL, 0x23f8d852fdb71513ULL, 0x8f035f4da67d8a08ULL, 0xd89cd0e5b7e8f148ULL,
    0xf6f4e6bcf7a644eeULL, 0xaec59ad80f1837f2ULL, 0xc3b2f6154b6694e0ULL, 0x9d199062b7bbb3a8ULL,
};

TEST(SipHash13, ReferenceKeyVectors) {
  for (std::size_t n = 0; n < kSip13Reference.size(); ++n) {
    EXPECT_EQ(kit::siphash13(counting_bytes(n), kRefK0, kRefK1), kSip13Reference[n]) << "length " << n;
  }
}

TEST(SipHash13, ZeroKeyVectors) {
  struct Case { std::string_view message; std::uint64_t digest; };
  const Case cases[] = {
      {"", 0xd1fba762150c532cULL},
      {"a", 0x407448d2b89b1813ULL},
      {"hello", 0xe2e77b41cb4e1f9eULL},
      {"abc\xff", 0xef09e0f4895a251dULL},
      {"0123456789abcdef", 0x1d42b30f7e060c24ULL},
  };
  for (const Case& c : cases) EXPECT_EQ(kit::siphash13(c.message), c.digest) << c.message;
}

TEST(SipHash13, ConsistentWithPublishedSipHash24Vectors) {
  // The same code with two compression and four finalisation rounds must give the authors'
  // published SipHash-2-4 values (paper, appendix A; reference vectors.h).
  EXPECT_EQ(kit::siphash24(counting_bytes(0), kRefK0, kRefK1), 0x726fdb47dd0e0e31ULL);
  EXPECT_EQ(kit::siphash24(counting_bytes(1), kRefK0, kRefK1), 0x74f839c593dc67fdULL);
  EXPECT_EQ(kit::siphash24(counting_bytes(15), kRefK0, kRefK1), 0xa129ca6149be45e5ULL);
}

TEST(SipHasher13, PiecewiseWritesEqualOneShot) {
  const auto message = counting_bytes(63);
  const std::uint64_t whole = kit::siphash13(message, kRefK0, kRefK1);
  // Every split point and a byte-at-a-time feed must cross word boundaries correctly.
  for (std::size_t split = 0; split <= message.size(); ++split) {
    kit::SipHasher13 h(kRefK0, kRefK1);
    h.write(std::span(message).first(split));
    h.write(std::span(message).subspan(split));
    EXPECT_EQ(h.finish(), whole) << "split " << split;
  }
  kit::SipHasher13 bytewise(kRefK0, kRefK1);
  for (std::uint8_t b : message) bytewise.write_u8(b);
  EXPECT_EQ(bytewise.finish(), whole);
}

TEST(SipHasher13, FieldWritersUseLittleEndianBytes) {
  kit::SipHasher13 fields;
  fields.write_str("ab");
  fields.write_f64(1.5);
  fields.write_u32(0x01020304U);
  fields.write_i32(-2);
  fields.write_u8(7);
  fields.write_u16(0xA1B2);
  fields.write_i64(-1);

  const std::vector<std::uint8_t> bytes{
      'a', 'b', 0xFF,                                  // text, then 0xFF
      0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF8, 0x3F,  // 1.5 = 0x3FF8000000000000
      0x04, 0x03, 0x02, 0x01,                          //
      0xFE, 0xFF, 0xFF, 0xFF,                          // -2
      0x07,                                            //
      0xB2, 0xA1,                                      //
      0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // -1
  };
  EXPECT_EQ(fields.finish(), kit::siphash13(bytes));
  EXPECT_EQ(fields.finish(), fields.finish());  // finish leaves the state alone
}

TEST(SipHasher13, TextTerminatorSeparatesFields) {
  kit::SipHasher13 a;
  a.write_str("ab");
  a.write_str("c");
  kit::SipHasher13 b;
  b.write_str("a");
  b.write_str("bc");
  EXPECT_NE(a.finish(), b.finish());
}

TEST(Fnv1a, PublishedVectors) {
  EXPECT_EQ(kit::fnv1a64(std::string_view("")), 0xcbf29ce484222325ULL);
  EXPECT_EQ(kit::fnv1a64(std::string_view("a")), 0xaf63dc4c8601ec8cULL);
  EXPECT_EQ(kit::fnv1a64(std::string_view("foobar")), 0x85944171f73967e8ULL);
  static_assert(kit::fnv1a64(std::string_view("a")) == 0xaf63dc4c8601ec8cULL);

  const std::uint8_t a[] = {'a'};
  const std::uint8_t foobar[] = {'f', 'o', 'o', 'b', 'a', 'r'};
  EXPECT_EQ(kit::fnv1a32({}), 0x811c9dc5U);
  EXPECT_EQ(kit::fnv1a32(a), 0xe40c292cU);
  EXPECT_EQ(kit::fnv1a32(foobar), 0xbf9cf968U);
}

TEST(Fnv1a, IncrementalEqualsOneShot) {
  kit::Fnv1a64 h;
  h.write(std::string_view("foo"));
  const std::uint8_t rest[] = {'b', 'a', 'r'};
  h.write(rest);
  EXPECT_EQ(h.finish(), 0x85944171f73967e8ULL);
}

TEST(Hash, StringFormsHashAlikeAndRepeat) {
  const kit::Hash hash;
  const std::string owned = "LAYER-0";
  EXPECT_EQ(hash(owned), hash(std::string_view("LAYER-0")));
  EXPECT_EQ(hash(owned), hash("LAYER-0"));
  EXPECT_EQ(hash(owned), hash(owned.c_str()));
  // A fixed seed: the value is the same in every run (pinned here).
  EXPECT_EQ(hash(std::string_view("")), static_cast<std::size_t>(kit::siphash13("", kit::Hash::kKey0, kit::Hash::kKey1)));
  EXPECT_EQ(hash(42), hash(42L));
  EXPECT_NE(hash(1), hash(2));
  enum class Color : std::uint8_t { Red = 1 };
  EXPECT_EQ(hash(Color::Red), hash(1));
}

TEST(Hash, TransparentLookupInMapAndSet) {
  kit::HashMap<std::string, int> map;
  map.emplace("alpha", 1);
  map.emplace("beta", 2);
  const std::string_view key = "beta";
  auto it = map.find(key);
  ASSERT_NE(it, map.end());
  EXPECT_EQ(it->second, 2);
  EXPECT_EQ(map.count("gamma"), 0u);

  kit::HashSet<std::uint64_t> ids{1, 2, 3};
  EXPECT_TRUE(ids.contains(2));
  kit::HashSet<double> reals{0.5};
  EXPECT_TRUE(reals.contains(0.5));
}

}  // namespace
