#pragma once
// Entity kinds without a DXF counterpart travel through DXF files as carrier entities whose
// extended data holds the kind's parameters under an application name of its own. These are the
// pieces of the post-import passes that rebuild them: finding carriers, stripping the marker
// blocks, and decoding associative arrays (whose sizes are checked against the item limit, so a
// damaged record cannot ask for an unbounded array).

#include <orvo/cad/entities/array.hpp>
#include <orvo/cad/entities/entity.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace orvo::cad::entities {

inline constexpr std::string_view kArrayApp = "ORVO_ARRAY";
inline constexpr std::string_view kCameraApp = "ORVO_CAMERA";
inline constexpr std::string_view kPointCloudApp = "ORVO_POINTCLOUD";
inline constexpr std::string_view kCenterMarkApp = "ORVO_CENTERMARK";

// Removes every block of that application name (exact match), keeping the others in order.
void strip_app_xdata(std::vector<XDataGroup>& xdata, std::string_view app);

// The values of the first block of that name, when it holds any.
const std::vector<XDataValue>* first_app_values(const EntityProperties& properties, std::string_view app);

// Advances `it` over (id, boxed entity) pairs to the next entity whose first block of that name
// holds at least one value; answers its id and a copy of the values, leaving `it` just past it.
template <class It>
std::optional<std::pair<EntityId, std::vector<XDataValue>>> next_entity_with_app_xdata(It& it, It end,
                                                                                      std::string_view app) {
  while (it != end) {
    const auto& [id, entity] = *it;
    ++it;
    if (const auto* values = first_app_values(entity->properties(), app)) return std::pair{id, *values};
  }
  return std::nullopt;
}

// The first "ORVO_ARRAY" block's leading string and two integers (raised to at least 0) and the
// values after them; nothing unless it starts with a string and two 32-bit integers.
std::optional<std::tuple<std::string, std::int64_t, std::int64_t, std::vector<XDataValue>>> read_array_tag(
    const Entity& entity);

// The colour of a colour code: -1 ByLayer, -2 ByBlock, 0..255 an index, bit 24 a true colour.
EntityColor color_from_code(std::int32_t code);

// Decodes an exported array record; nothing when a value is missing or of the wrong kind, the
// pattern word is unknown, or rows x columns or the count exceeds kMaxArrayItems.
std::optional<Array> array_from_xdata(EntityId id, const std::vector<XDataValue>& values);

// Makes the entities the array's sources: undoes the first item transform on each and strips
// their "ORVO_ARRAY" data.
void set_source_entities(Array& array, std::vector<std::unique_ptr<Entity>> entities);

}  // namespace orvo::cad::entities
