#pragma once
// Drawing objects as LISP association lists: DXF group codes and subclass markers, points as
// (code x y 0.0), angles in radians. Also the entity names the bridge hands out for objects the
// document does not store as entities (block members, block ends, block records, extension
// dictionaries): the top bit set, a kind and a 41-bit hash of the block name.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/core/document/document.hpp>

#include <wirra/interp/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::core::lisp {

enum class SyntheticKind : std::uint8_t { BlockMember = 0, BlockEnd = 1, BlockRecord = 2, ExtensionDictionary = 3 };

inline constexpr std::uint64_t kSyntheticBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kMaxMemberIndex = 0xFFFFF;

// FNV-1a over the name with a-z upper-cased, truncated to 41 bits.
std::uint64_t name_hash(std::string_view name);
std::uint64_t synthetic_name(SyntheticKind kind, std::string_view block_name, std::uint64_t index);
std::uint64_t extension_dictionary_name(std::uint64_t owner);
inline bool is_synthetic(std::uint64_t name) { return (name & kSyntheticBit) != 0; }
inline SyntheticKind synthetic_kind(std::uint64_t name) { return static_cast<SyntheticKind>((name >> 20) & 3); }
inline std::uint64_t synthetic_hash(std::uint64_t name) { return (name >> 22) & ((std::uint64_t{1} << 41) - 1); }
inline std::uint64_t synthetic_index(std::uint64_t name) { return name & kMaxMemberIndex; }

// The first block definition whose name hash matches the name's hash bits.
const document::BlockDefinition* block_of_synthetic(const document::Document& doc, std::uint64_t name);

// Pair builders.
wirra::Value make_pair(std::int32_t code, wirra::Value v);
wirra::Value point_pair(std::int32_t code, double x, double y);
wirra::Value point3_pair(std::int32_t code, double x, double y, double z);
wirra::Value angle_pair(std::int32_t code, double degrees);

std::string dxf_type_name(const cad::entities::Entity& e);
std::string linetype_name_of(const cad::entities::EntityProperties& p);

struct LayoutOwner {
  std::optional<std::string> layout;
  std::uint64_t owner = 0;
};
LayoutOwner layout_and_owner(const document::Document& doc, const cad::entities::EntityProperties& p);

wirra::Value entity_alist(const cad::entities::Entity& e, std::uint64_t name, const std::optional<std::string>& layout,
                          std::uint64_t owner);
std::optional<wirra::Value> synthetic_alist(const document::Document& doc, std::uint64_t name);

// Attributes held by a block reference have no id of their own in the drawing: they are named
// by the reference's id and their position (the dictionary kind with a non-zero index; an
// extension dictionary's name has index 0).
std::uint64_t attribute_name(std::uint64_t insert_id, std::size_t index);
struct AttributeRef {
  std::uint64_t insert_id = 0;
  std::size_t index = 0;
};
std::optional<AttributeRef> attribute_of_name(std::uint64_t name);
// The attribute listed as an ATTRIB owned by its block reference; none when the reference or
// the position does not exist.
std::optional<wirra::Value> attribute_alist(const document::Document& doc, std::uint64_t name);
// The block member at `index` as an entity, or none.
std::unique_ptr<cad::entities::Entity> block_member(const document::Document& doc, const document::BlockDefinition& b,
                                                    std::uint64_t index);

}  // namespace orvo::core::lisp
