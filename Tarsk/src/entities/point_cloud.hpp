#pragma once
// POINTCLOUD and POINTCLOUDEX records: a reference to point-cloud data with its extents, UCS
// and display settings (the points themselves live in the referenced files).
#include <tarsk/entities/entity.hpp>

#include <optional>
#include <string>
#include <vector>

namespace tarsk {

struct PointCloud {
  EntityCommon common;
  std::int16_t class_version = 1;
  Point3D origin;
  std::string saved_filename;
  std::vector<std::string> source_files;
  Point3D extents_min;
  Point3D extents_max;
  std::int64_t numpoints = 0;
  std::string ucs_name;
  Point3D ucs_origin;
  Point3D ucs_x_dir{1.0, 0.0, 0.0};
  Point3D ucs_y_dir{0.0, 1.0, 0.0};
  Point3D ucs_z_dir{0.0, 0.0, 1.0};
  std::string definition_handle;   // hexadecimal, upper case; empty when none
  std::string reactor_handle;
  std::int16_t intensity_scheme = 0;
  double min_intensity = 0.0;
  double max_intensity = 0.0;
  double intensity_low_threshold = 0.0;
  double intensity_high_threshold = 0.0;
  std::vector<RawPair> proxy_graphics;
  bool operator==(const PointCloud&) const = default;
};

struct PointCloudExCropping {
  std::int16_t crop_type = 0;
  bool is_inside = true;
  bool is_inverted = false;
  Point3D crop_plane;
  Point3D crop_x_dir{1.0, 0.0, 0.0};
  Point3D crop_y_dir{0.0, 1.0, 0.0};
  std::vector<Point3D> pts;
  bool operator==(const PointCloudExCropping&) const = default;
};

struct PointCloudEx {
  EntityCommon common;
  std::int16_t class_version = 1;
  Point3D extents_min;
  Point3D extents_max;
  Point3D ucs_origin;
  Point3D ucs_x_dir{1.0, 0.0, 0.0};
  Point3D ucs_y_dir{0.0, 1.0, 0.0};
  Point3D ucs_z_dir{0.0, 0.0, 1.0};
  bool is_locked = false;
  std::string definition_handle;
  std::string reactor_handle;
  std::string name;
  bool show_intensity = false;
  std::int16_t stylization_type = 1;
  std::string intensity_colorscheme;
  std::string cur_colorscheme;
  std::string classification_colorscheme;
  double elevation_min = 0.0;
  double elevation_max = 0.0;
  std::int32_t intensity_min = 0;
  std::int32_t intensity_max = 0;
  std::int16_t intensity_out_of_range_behavior = 0;
  std::int16_t elevation_out_of_range_behavior = 0;
  bool elevation_apply_to_fixed_range = false;
  bool intensity_as_gradient = false;
  bool elevation_as_gradient = false;
  bool show_cropping = false;
  std::int32_t num_croppings = 0;
  std::vector<PointCloudExCropping> croppings;
  std::optional<std::int32_t> unknown_bl0;
  std::optional<std::int32_t> unknown_bl1;
  std::vector<RawPair> proxy_graphics;
  bool operator==(const PointCloudEx&) const = default;
};

DxfEntityKind kind_of(const PointCloud&);
DxfEntityKind kind_of(const PointCloudEx&);
std::optional<BoundingBox> bounds_of(const PointCloud&);
std::optional<BoundingBox> bounds_of(const PointCloudEx&);

}  // namespace tarsk
