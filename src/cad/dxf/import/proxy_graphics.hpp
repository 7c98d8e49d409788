#pragma once
// Proxy entities (ACAD_PROXY_ENTITY) become what their proxy graphics draw: the circle, arc,
// elliptical arc, polyline and polygon records of the graphics stream. Every read is bounded by
// the stream; damaged records are passed over.

#include <orvo/cad/entities/entity.hpp>

#include <tarsk/entities/records.hpp>
#include <tarsk/sections/tables.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <variant>
#include <vector>

namespace orvo::cad::dxf::import {

namespace proxy {
struct Polyline { std::vector<kit::Vec2> points; };
struct Polygon { std::vector<kit::Vec2> points; };
struct Circle { kit::Vec2 center; double radius = 0.0; };
struct Arc { kit::Vec2 center; double radius = 0.0, start = 0.0, sweep = 0.0; };
struct EllipseArc { kit::Vec2 center, major_axis; double ratio = 1.0, start = 0.0, end = 0.0; };
}  // namespace proxy
using ProxyPrimitive = std::variant<proxy::Polyline, proxy::Polygon, proxy::Circle, proxy::Arc, proxy::EllipseArc>;

// The double at `offset`, none when its eight bytes pass `limit` (or the span).
std::optional<double> read_f64_le(std::span<const std::uint8_t> bytes, std::size_t limit, std::size_t offset);
std::vector<ProxyPrimitive> parse_proxy_graphics(std::span<const std::uint8_t> bytes);
// The graphics bytes of a proxy: its own, else its 310 chunks joined.
std::vector<std::uint8_t> proxy_graphics_bytes(const tarsk::ProxyEntity& proxy);

// The entities the proxy's graphics draw, ids from `first_id` upward; with only polylines and
// polygons, their bounding rectangle. Empty when the graphics hold nothing usable.
std::vector<std::unique_ptr<entities::Entity>> convert_proxy_multi(const tarsk::ProxyEntity& proxy,
                                                                   std::uint64_t first_id,
                                                                   std::span<const tarsk::DxfLinetype> linetypes);

}  // namespace orvo::cad::dxf::import
