#pragma once
// Document-level services of the commands and the drawing import: a block reference's clip state
// kept in its extended data, field-index placeholders, ACIS payloads among ACDSDATA records,
// dimension-style overrides in extended data and the extended data of dimensions by handle.

#include <orvo/cad/entities/entity.hpp>
#include <orvo/cad/entities/entity_properties.hpp>

#include <kit/hash.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvo::cad::entities {
class Insert;
}

namespace orvo::core::document {

inline constexpr std::string_view kXclipApp = "ORVO_XCLIP";

// Replaces every "ORVO_XCLIP" block by one holding the clip flags (enabled 1, polygonal 2,
// inverted 4) and the boundary points; none when the boundary is empty.
void write_xclip_xdata(cad::entities::Insert& ins);

namespace field {
// The text with "%<\_FldIdx N>%" placeholders replaced by "%<" value ">%" for every non-blank
// child value N; none when the text holds no "_FldIdx".
std::optional<std::string> replace_field_index(std::string_view text, const std::vector<std::string>& values);
}  // namespace field

struct AcdsdataRecord {
  std::string identifier;
  std::string payload;
};

// Walks ACDSDATA records once, handing out those whose payload is ACIS data ("ASM BinaryFile" or
// "ACIS BinaryFile" at its start). The caller gives each to the ACIS bridge under the source label
// kAcdsdataSourceLabel.
class AcisRecordWalk {
 public:
  explicit AcisRecordWalk(const std::vector<AcdsdataRecord>& records) : records_(records) {}
  const AcdsdataRecord* next();

 private:
  const std::vector<AcdsdataRecord>& records_;
  std::size_t at_ = 0;
};
inline constexpr std::string_view kAcdsdataSourceLabel = "acdsdata-310";

// The dimension-style overrides (group code -> value) of the "DSTYLE" section of "ACAD" blocks.
std::map<std::int16_t, double> read_dstyle_overrides(const std::vector<cad::entities::XDataGroup>& xdata);

using XDataValues = std::vector<cad::entities::XDataValue>;
using EntityStore = std::unordered_map<cad::entities::EntityId, std::unique_ptr<cad::entities::Entity>, kit::Hash>;
// For each dimension whose source handle (hexadecimal text) is a key of `by_handle`: its id and a
// copy of the values.
std::vector<std::pair<cad::entities::EntityId, XDataValues>> dimension_xdata_by_handle(
    const EntityStore& entities, const std::unordered_map<std::uint64_t, XDataValues>& by_handle);
// A handle text read as hexadecimal: trimmed, an optional "+", then digits 0-9 and A-F in either
// case that fit 64 bits.
std::optional<std::uint64_t> parse_handle(std::string_view text);

}  // namespace orvo::core::document
