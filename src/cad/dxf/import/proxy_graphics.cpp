#include <orvo/cad/dxf/import/proxy_graphics.hpp>

#include <orvo/cad/dxf/import/properties.hpp>
#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <tarsk/entities/entity.hpp>
#include <tarsk/reader/pair.hpp>

#include <kit/overloaded.hpp>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace orvo::cad::dxf::import {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kMaxCoordinate = 1e9;
constexpr std::uint32_t kMaxPoints = 10'000;

std::optional<std::uint32_t> read_u32(std::span<const std::uint8_t> bytes, std::size_t limit, std::size_t offset) {
  if (offset > limit || limit - offset < 4 || offset + 4 > bytes.size()) return std::nullopt;
  std::uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | bytes[offset + static_cast<std::size_t>(i)];
  return v;
}

bool plausible(double v) { return std::isfinite(v) && std::fabs(v) < kMaxCoordinate; }

std::optional<std::vector<kit::Vec2>> read_points(std::span<const std::uint8_t> bytes, std::size_t limit,
                                                  std::size_t record, std::uint32_t size, std::uint32_t min_count) {
  const auto n = read_u32(bytes, limit, record + 8);
  if (!n || *n < min_count || *n > kMaxPoints) return std::nullopt;
  if (static_cast<std::uint64_t>(*n) * 24 + 4 > static_cast<std::uint64_t>(size) - 8) return std::nullopt;
  std::vector<kit::Vec2> points;
  points.reserve(*n);
  bool beyond_unit = false;
  for (std::uint32_t i = 0; i < *n; ++i) {
    const std::size_t at = record + 12 + static_cast<std::size_t>(i) * 24;
    const auto x = read_f64_le(bytes, limit, at);
    const auto y = read_f64_le(bytes, limit, at + 8);
    if (!x || !y || !plausible(*x) || !plausible(*y)) return std::nullopt;
    beyond_unit = beyond_unit || std::fabs(*x) > 1.0 || std::fabs(*y) > 1.0;
    points.push_back({*x, *y});
  }
  // Graphics that never leave the unit square are placeholders, not drawings.
  if (!beyond_unit) return std::nullopt;
  return points;
}

std::optional<ProxyPrimitive> read_record(std::span<const std::uint8_t> bytes, std::size_t limit, std::size_t at,
                                          std::uint32_t size, std::int32_t type) {
  auto f = [&](std::size_t offset, double fallback) { return read_f64_le(bytes, limit, at + offset).value_or(fallback); };
  switch (type) {
    case 2: {
      if (size < 64) return std::nullopt;
      const proxy::Circle c{{f(8, 0.0), f(16, 0.0)}, f(32, 0.0)};
      if (!plausible(c.center.x) || !plausible(c.center.y) || !(c.radius > 1e-9 && c.radius < kMaxCoordinate)) return std::nullopt;
      return c;
    }
    case 4: {
      if (size < 96) return std::nullopt;
      const kit::Vec2 center{f(8, 0.0), f(16, 0.0)};
      const double radius = f(32, 0.0);
      if (!plausible(center.x) || !plausible(center.y) || !(radius > 1e-9 && radius < kMaxCoordinate)) return std::nullopt;
      return proxy::Arc{center, radius, std::atan2(f(72, 0.0), f(64, 1.0)), f(88, 0.0)};
    }
    case 6: {
      if (size < 12) return std::nullopt;
      auto points = read_points(bytes, limit, at, size, 2);
      if (!points) return std::nullopt;
      return proxy::Polyline{std::move(*points)};
    }
    case 7: {
      if (size < 12) return std::nullopt;
      auto points = read_points(bytes, limit, at, size, 3);
      if (!points) return std::nullopt;
      return proxy::Polygon{std::move(*points)};
    }
    case 44: {
      if (size < 112) return std::nullopt;
      const proxy::EllipseArc e{{f(8, 0.0), f(16, 0.0)}, {f(56, 1.0), f(64, 0.0)}, f(80, 1.0), f(88, 0.0), f(96, kTwoPi)};
      if (!plausible(e.center.x) || !plausible(e.center.y) || !plausible(e.major_axis.x) || !plausible(e.major_axis.y)) {
        return std::nullopt;
      }
      return e;
    }
    default: return std::nullopt;
  }
}

template <class T>
std::unique_ptr<entities::Entity> with(std::unique_ptr<T> e, const entities::EntityProperties& props) {
  e->properties_mut() = props;
  return e;
}

}  // namespace

std::optional<double> read_f64_le(std::span<const std::uint8_t> bytes, std::size_t limit, std::size_t offset) {
  if (offset > limit || limit - offset < 8 || offset + 8 > bytes.size()) return std::nullopt;
  std::uint64_t v = 0;
  for (int i = 7; i >= 0; --i) v = (v << 8) | bytes[offset + static_cast<std::size_t>(i)];
  return std::bit_cast<double>(v);
}

std::vector<ProxyPrimitive> parse_proxy_graphics(std::span<const std::uint8_t> bytes) {
  std::vector<ProxyPrimitive> out;
  if (bytes.size() < 8) return out;
  const std::uint32_t total = read_u32(bytes, bytes.size(), 0).value_or(0);
  const std::size_t limit = (total >= 8 && total < bytes.size()) ? total : bytes.size();
  if (limit < 16) return out;
  std::size_t pos = 8;
  while (pos + 8 <= limit) {
    const std::uint32_t size = *read_u32(bytes, limit, pos);
    const auto type = static_cast<std::int32_t>(*read_u32(bytes, limit, pos + 4));
    if (size >= 8 && size <= limit - pos) {
      if (auto p = read_record(bytes, limit, pos, size, type)) out.push_back(std::move(*p));
      pos += size;
    } else {
      // A broken size: look for a record four bytes on.
      pos += 4;
    }
  }
  return out;
}

std::vector<std::uint8_t> proxy_graphics_bytes(const tarsk::ProxyEntity& proxy) {
  if (!proxy.graphics_data.empty()) return proxy.graphics_data;
  std::vector<std::uint8_t> out;
  for (const tarsk::RawPair& p : proxy.raw_data) {
    if (p.code != 310) continue;
    auto chunk = tarsk::decode_hex_text(p.value);
    if (!chunk) continue;
    out.insert(out.end(), chunk->begin(), chunk->end());
  }
  return out;
}

std::vector<std::unique_ptr<entities::Entity>> convert_proxy_multi(const tarsk::ProxyEntity& proxy,
                                                                   std::uint64_t first_id,
                                                                   std::span<const tarsk::DxfLinetype> linetypes) {
  std::vector<std::unique_ptr<entities::Entity>> out;
  const std::vector<std::uint8_t> bytes = proxy_graphics_bytes(proxy);
  const std::vector<ProxyPrimitive> primitives = parse_proxy_graphics(bytes);
  if (primitives.empty()) return out;
  const entities::EntityProperties props = properties_from_common(tarsk::BoxedEntity<tarsk::ProxyEntity>(proxy), linetypes);
  std::uint64_t next = first_id;
  auto id = [&] { return entities::EntityId{next++}; };
  const bool curved = std::any_of(primitives.begin(), primitives.end(), [](const ProxyPrimitive& p) {
    return !std::holds_alternative<proxy::Polyline>(p) && !std::holds_alternative<proxy::Polygon>(p);
  });
  auto vertices = [](const std::vector<kit::Vec2>& pts) {
    std::vector<entities::PolylineVertex> v;
    v.reserve(pts.size());
    for (const kit::Vec2 p : pts) v.push_back({p.x, p.y, 0.0, 0.0, 0.0});
    return v;
  };
  if (curved) {
    for (const ProxyPrimitive& p : primitives) {
      std::visit(kit::overloaded{
                     [&](const proxy::Polyline& l) {
                       if (l.points.size() >= 2) out.push_back(with(std::make_unique<entities::Polyline>(id(), vertices(l.points), false), props));
                     },
                     [&](const proxy::Polygon& g) {
                       if (g.points.size() >= 3) out.push_back(with(std::make_unique<entities::Polyline>(id(), vertices(g.points), true), props));
                     },
                     [&](const proxy::Circle& c) {
                       out.push_back(with(std::make_unique<entities::Circle>(id(), c.center.x, c.center.y, c.radius), props));
                     },
                     [&](const proxy::Arc& a) {
                       double start = std::min(a.start, a.start + a.sweep), end = std::max(a.start, a.start + a.sweep);
                       // Bounded: a sweep that is not finite would never reach zero.
                       if (std::isfinite(start) && std::isfinite(end)) {
                         while (start < 0.0) {
                           start += kTwoPi;
                           end += kTwoPi;
                         }
                       }
                       out.push_back(with(std::make_unique<entities::Arc>(id(), a.center.x, a.center.y, a.radius, start, end), props));
                     },
                     [&](const proxy::EllipseArc& e) {
                       double ratio = std::isfinite(e.ratio) ? e.ratio : 1.0;
                       kit::Vec2 major = e.major_axis;
                       if (ratio > 1.0) {
                         major = {-e.major_axis.y * ratio, e.major_axis.x * ratio};
                         ratio = 1.0 / ratio;
                       }
                       ratio = std::max(ratio, 0.001);
                       out.push_back(with(std::make_unique<entities::Ellipse>(id(), e.center, major, ratio, e.start, e.end), props));
                     },
                 },
                 p);
    }
    return out;
  }
  constexpr double inf = std::numeric_limits<double>::infinity();
  kit::Vec2 lo{inf, inf}, hi{-inf, -inf};
  std::size_t count = 0;
  for (const ProxyPrimitive& p : primitives) {
    const auto& pts = std::holds_alternative<proxy::Polyline>(p) ? std::get<proxy::Polyline>(p).points
                                                                  : std::get<proxy::Polygon>(p).points;
    for (const kit::Vec2 q : pts) {
      lo = {std::fmin(lo.x, q.x), std::fmin(lo.y, q.y)};
      hi = {std::fmax(hi.x, q.x), std::fmax(hi.y, q.y)};
      ++count;
    }
  }
  if (count == 0 || hi.x - lo.x < 1e-6 || hi.y - lo.y < 1e-6) return out;
  auto box = std::make_unique<entities::Polyline>(
      id(), vertices({lo, {hi.x, lo.y}, hi, {lo.x, hi.y}}), true);
  box->display_name = "ACAD_PROXY_ENTITY";
  out.push_back(with(std::move(box), props));
  return out;
}

}  // namespace orvo::cad::dxf::import
