#pragma once
// EntityId: the identifier of an entity inside one document. 0 means none; ids with the top bit
// set name an entity inside a block definition (sub-entity ids) and are never stored.

#include <kit/hash.hpp>

#include <fmt/format.h>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace orvo::cad::entities {

struct EntityId {
  std::uint64_t value = 0;

  constexpr auto operator<=>(const EntityId&) const = default;
  constexpr bool is_sub_entity() const { return (value >> 63) != 0; }
};

}  // namespace orvo::cad::entities

template <>
struct std::hash<orvo::cad::entities::EntityId> {
  std::size_t operator()(orvo::cad::entities::EntityId id) const noexcept {
    return kit::Hash{}(id.value);
  }
};

template <>
struct fmt::formatter<orvo::cad::entities::EntityId> : fmt::formatter<std::uint64_t> {
  auto format(orvo::cad::entities::EntityId id, fmt::format_context& ctx) const {
    return fmt::formatter<std::uint64_t>::format(id.value, ctx);
  }
};
