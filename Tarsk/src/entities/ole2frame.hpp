#pragma once
// The OLE2FRAME record: an embedded or linked OLE object with its frame and data bytes.
#include <tarsk/entities/entity.hpp>

#include <string>
#include <vector>

namespace tarsk {

enum class OleObjectType : std::uint8_t { Unknown = 0, Link = 1, Embedded = 2, Static = 3 };
enum class OleTileMode : std::uint8_t { InTiledViewports = 0, InNonTiledViewports = 1 };

struct Ole2Frame {
  EntityCommon common;
  Point3D upper_left;
  Point3D lower_right{1.0, 1.0, 0.0};
  OleObjectType ole_type = OleObjectType::Embedded;
  OleTileMode tile_mode = OleTileMode::InTiledViewports;
  std::int16_t version = 2;
  std::string ole_version = "OLE2.0";
  std::vector<std::uint8_t> binary_data;
  std::int32_t binary_data_length = 0;   // as the file says; not checked against the data
  std::int16_t plot_quality = 0;
  bool lock_aspect_ratio = true;
  bool operator==(const Ole2Frame&) const = default;
};

DxfEntityKind kind_of(const Ole2Frame&);
std::optional<BoundingBox> bounds_of(const Ole2Frame&);

}  // namespace tarsk
