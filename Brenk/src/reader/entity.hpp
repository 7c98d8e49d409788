#pragma once
// The entity decode dispatch: frames one entity record, reads its common data, decodes the
// kind's fields and reads its handle stream.

#include <brenk/entities/entity.hpp>
#include <brenk/error.hpp>
#include <brenk/version.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace brenk::reader {

// Decodes the entity record at byte `offset` of `data` (the object data). `class_name` is the DXF
// name of the record's class for type codes of 500 and up, `class_is_entity` whether that class is
// an entity class. Records that are not entities, and kinds without a decoder of their own, come
// back as DwgUnknown (no error); a record whose fields cannot be read gives the read error.
[[nodiscard]] DwgResult<entities::DwgEntity> decode_entity(std::span<const std::uint8_t> data, std::uint64_t offset,
                                                           DwgVersion version,
                                                           std::optional<std::string_view> class_name,
                                                           bool class_is_entity,
                                                           const std::vector<std::string>* strings = nullptr);

}  // namespace brenk::reader
