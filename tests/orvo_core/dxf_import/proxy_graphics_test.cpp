// Proxy graphics streams made here, record by record.

#include <orvo/cad/dxf/import/proxy_graphics.hpp>
#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <numbers>

namespace {

namespace imp = orvo::cad::dxf::import;
namespace ent = orvo::cad::entities;
constexpr double kPi = std::numbers::pi;

// One record: size and type, then doubles placed at their offsets within the record.
struct Record {
  std::int32_t type;
  std::uint32_t size;
  std::vector<std::pair<std::size_t, double>> doubles;
  std::vector<std::pair<std::size_t, std::uint32_t>> words;
};

void put_u32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}
void put_f64(std::vector<std::uint8_t>& b, std::size_t at, double v) {
  const auto bits = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
}

std::vector<std::uint8_t> stream(const std::vector<Record>& records, bool write_total = true) {
  std::vector<std::uint8_t> b(8, 0);
  for (const Record& r : records) {
    const std::size_t at = b.size();
    b.resize(at + r.size, 0);
    put_u32(b, at, r.size);
    put_u32(b, at + 4, static_cast<std::uint32_t>(r.type));
    for (const auto& [off, v] : r.doubles) put_f64(b, at + off, v);
    for (const auto& [off, v] : r.words) put_u32(b, at + off, v);
  }
  put_u32(b, 0, write_total ? static_cast<std::uint32_t>(b.size()) : 0);
  put_u32(b, 4, static_cast<std::uint32_t>(records.size()));
  return b;
}

Record polygon(std::vector<kit::Vec2> pts, std::int32_t type = 7) {
  Record r{type, static_cast<std::uint32_t>(12 + pts.size() * 24 + 4), {}, {{8, static_cast<std::uint32_t>(pts.size())}}};
  for (std::size_t i = 0; i < pts.size(); ++i) {
    r.doubles.push_back({12 + i * 24, pts[i].x});
    r.doubles.push_back({12 + i * 24 + 8, pts[i].y});
  }
  return r;
}
Record circle(double x, double y, double radius) { return {2, 64, {{8, x}, {16, y}, {32, radius}}, {}}; }
Record arc(double vx, double vy, double sweep) { return {4, 96, {{8, 0}, {16, 0}, {32, 1}, {64, vx}, {72, vy}, {88, sweep}}, {}}; }

tarsk::ProxyEntity proxy_of(std::vector<std::uint8_t> bytes) {
  tarsk::ProxyEntity p;
  p.original_type = "ACAD_PROXY_ENTITY";
  p.graphics_data = std::move(bytes);
  return p;
}

TEST(ProxyGraphics, PrimitivesOrTheirBoundingRectangle) {
  const auto square = polygon({{0, 0}, {4, 0}, {4, 3}});
  auto both = imp::convert_proxy_multi(proxy_of(stream({square, circle(1, 1, 2)})), 10, {});
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0]->id(), ent::EntityId{10});
  EXPECT_TRUE(ent::entity_cast<ent::Polyline>(*both[0])->closed);
  EXPECT_EQ(both[1]->type_name(), "Circle");

  auto only_polygon = imp::convert_proxy_multi(proxy_of(stream({square})), 1, {});
  ASSERT_EQ(only_polygon.size(), 1u);
  const auto* box = ent::entity_cast<ent::Polyline>(*only_polygon[0]);
  ASSERT_EQ(box->vertices.size(), 4u);
  EXPECT_EQ(box->vertices[2].x, 4.0);
  EXPECT_EQ(box->vertices[2].y, 3.0);
  EXPECT_EQ(box->type_name(), "ACAD_PROXY_ENTITY");

  EXPECT_TRUE(imp::convert_proxy_multi(proxy_of(stream({polygon({{0, 0}, {0.5, 0}, {0.5, 0.5}}, 6)})), 1, {}).empty());
}

TEST(ProxyGraphics, ArcsAndEllipses) {
  auto a = imp::convert_proxy_multi(proxy_of(stream({arc(0, 1, -kPi / 2)})), 1, {});
  ASSERT_EQ(a.size(), 1u);
  EXPECT_NEAR(ent::entity_cast<ent::Arc>(*a[0])->start_angle, 0.0, 1e-12);
  EXPECT_NEAR(ent::entity_cast<ent::Arc>(*a[0])->end_angle, kPi / 2, 1e-12);

  auto b = imp::convert_proxy_multi(proxy_of(stream({arc(std::cos(-kPi / 4), std::sin(-kPi / 4), kPi / 2)})), 1, {});
  EXPECT_NEAR(ent::entity_cast<ent::Arc>(*b[0])->start_angle, 7 * kPi / 4, 1e-12);
  EXPECT_NEAR(ent::entity_cast<ent::Arc>(*b[0])->end_angle, 9 * kPi / 4, 1e-12);

  const Record ellipse{44, 112, {{8, 0}, {16, 0}, {56, 3}, {64, 0}, {80, 2}, {88, 0}, {96, 1}}, {}};
  auto e = imp::convert_proxy_multi(proxy_of(stream({ellipse})), 1, {});
  ASSERT_EQ(e.size(), 1u);
  const auto* el = ent::entity_cast<ent::Ellipse>(*e[0]);
  EXPECT_EQ(el->major_axis, (kit::Vec2{0, 6}));
  EXPECT_EQ(el->ratio, 0.5);
}

TEST(ProxyGraphics, DamagedStreamsAreReadWithinTheirBounds) {
  // A size of 5 steps four bytes on, where the next record is found.
  std::vector<std::uint8_t> b(8 + 4, 0);
  put_u32(b, 8, 5);
  const auto tail = stream({circle(1, 1, 1)});
  b.insert(b.end(), tail.begin() + 8, tail.end());
  put_u32(b, 0, static_cast<std::uint32_t>(b.size()));
  EXPECT_EQ(imp::parse_proxy_graphics(b).size(), 1u);

  EXPECT_EQ(imp::parse_proxy_graphics(stream({circle(1, 1, 1)}, /*write_total=*/false)).size(), 1u);

  std::vector<kit::Vec2> many(10'001, kit::Vec2{5, 5});
  EXPECT_TRUE(imp::parse_proxy_graphics(stream({polygon(many, 6)})).empty());

  // Truncated anywhere, a stream never reads past its end.
  const auto full = stream({polygon({{0, 0}, {4, 0}, {4, 3}}), circle(1, 1, 2), arc(1, 0, 1)});
  for (std::size_t n = 0; n < full.size(); ++n) {
    const std::vector<std::uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_LE(imp::parse_proxy_graphics(cut).size(), 3u);
  }
  // A record claiming more points than it holds is dropped.
  auto lying = stream({polygon({{0, 0}, {4, 0}, {4, 3}})});
  put_u32(lying, 16, 1000);
  EXPECT_TRUE(imp::parse_proxy_graphics(lying).empty());
}

}  // namespace
