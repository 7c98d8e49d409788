#pragma once
// Kinds that have no DXF record of their own (associative arrays, cameras, point clouds, centre
// marks, 2D regions) travel as ordinary entities tagged with extended data of an application of
// the program's own. Opening the file again rebuilds them from the tags
// (core::document::rebuild_tagged_kinds), so the value order here is the one those passes read.
//
// Every carrier has its handle emptied: one drawing entity may give several records, and the
// writer hands each a fresh handle.

#include <orvo/cad/entities/entity.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::cad::entities {
class Array;
class Camera;
class CenterMark;
class PointCloud;
class Region;
}  // namespace orvo::cad::entities

namespace orvo::cad::dxf::dxf_export {

using EntityList = std::vector<std::unique_ptr<entities::Entity>>;

// The array's items as separate copies, item by item and source by source within an item.
[[nodiscard]] EntityList explode_array(const entities::Array& array);
// The items, each tagged with the array's id, its copy and source index; the first also carries
// the array's parameters. A path array of more than 400 points gives plain items.
[[nodiscard]] EntityList export_array_items(const entities::Array& array);
// One point at the camera's position carrying the camera.
[[nodiscard]] EntityList export_camera_point(const entities::Camera& camera);
// One point at the cloud's insertion point carrying the cloud's file, placement and crop.
[[nodiscard]] EntityList point_cloud_to_entities(const entities::PointCloud& cloud);
// One line per segment of the mark; the first carries the mark's parameters.
[[nodiscard]] EntityList center_mark_to_lines(const entities::CenterMark& mark);
// One closed polyline along the outer loop carrying every loop.
[[nodiscard]] EntityList region_to_polyline(const entities::Region& region);

// The carriers of `e` when its kind travels that way; none for every other kind.
[[nodiscard]] std::optional<EntityList> tagged_carriers(const entities::Entity& e);

}  // namespace orvo::cad::dxf::dxf_export
