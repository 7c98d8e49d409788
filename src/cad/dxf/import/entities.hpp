#pragma once
// The entities pass: the ENTITIES section of a parsed drawing becomes document entities, added in
// file order. Small drawings are converted one entity after the other; from 1000 entities on the
// conversion runs on the work-stealing pool and the results are added afterwards in input order.
// Both roads give the same ids (dense, in file order) and the same document.

#include <orvo/cad/dxf/import/import_error.hpp>
#include <orvo/core/document/document.hpp>

#include <tarsk/sections/document.hpp>

#include <kit/result.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace orvo::cad::dxf::import {

enum class EntityRoad : std::uint8_t { Auto, Sequential, Parallel };

struct EntityPassOptions {
  std::uint64_t max_entities = 0;                       // 0: no bound
  std::optional<std::set<std::string>> layer_filter;    // upper-cased layer names
  bool skip_failed_entities = true;                     // false: the first failure ends the import
  EntityRoad road = EntityRoad::Auto;
  std::optional<std::filesystem::path> base_directory;  // relative image files are found here
};

// Why an entity did not become a document entity, with the kind name it is counted under.
struct SkippedEntities {
  std::map<std::string, std::uint64_t> unsupported;   // no conversion for the kind (yet)
  std::map<std::string, std::uint64_t> filtered;      // outside the layer filter
  std::map<std::string, std::uint64_t> failed;        // the conversion failed
  bool operator==(const SkippedEntities&) const = default;
};

struct EntityImportStats {
  std::uint64_t total = 0;
  std::uint64_t imported = 0;           // document entities added (a proxy may add several)
  std::uint64_t converted_sources = 0;  // drawing entities that gave at least one document entity
  std::uint64_t from_layout_blocks = 0; // document entities of the layouts that are not current
  std::uint64_t skipped = 0;
  std::uint64_t failed = 0;
  SkippedEntities detail;
  bool operator==(const EntityImportStats&) const = default;
};

// The conversion of 1000 entities or more runs on the pool (Auto).
inline constexpr std::size_t kParallelEntityThreshold = 1000;

[[nodiscard]] kit::Result<EntityImportStats, DxfImportError> import_entities(const tarsk::DxfDocument& source,
                                                                             core::document::Document& doc,
                                                                             const EntityPassOptions& options);

}  // namespace orvo::cad::dxf::import
