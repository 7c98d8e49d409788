// Template bodies: the POINTCLOUD and POINTCLOUDEX readers. Included only through
// entities_section.ipp by the instance files under reader/instances/.
#pragma once

#include <tarsk/reader/table_parser.ipp>

#include <fmt/format.h>

#include <limits>

namespace tarsk::detail {

// The UCS axes of a point cloud: 210-212, 220-222, 230-232 are its own, never an extrusion.
template <PairSource R>
DxfResult<bool> point_cloud_axis(R& r, Point3D& x_dir, Point3D& y_dir, Point3D& z_dir) {
  KIT_TRY_ASSIGN(const DxfPair* next, r.peek_pair());
  if (next == nullptr) return false;
  const std::int32_t code = next->code;
  if (code < 210 || code > 232 || code % 10 > 2 || (code / 10) % 10 < 1 || (code / 10) % 10 > 3) return false;
  KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
  Point3D& axis = code % 10 == 0 ? x_dir : code % 10 == 1 ? y_dir : z_dir;
  KIT_TRY_ASSIGN(double v, taken->as_f64());
  (code < 220 ? axis.x : code < 230 ? axis.y : axis.z) = v;
  return true;
}

inline std::string first_handle_text(const std::vector<Handle>& handles) {
  return handles.empty() ? std::string() : fmt::format("{:X}", handles.front());
}

}  // namespace tarsk::detail

namespace tarsk {

template <PairSource R>
DxfResult<PointCloud> parse_point_cloud(R& r) {
  PointCloud c;
  auto common = [&c](R& reader, EntityCommon& e) -> DxfResult<bool> {
    KIT_TRY_ASSIGN(bool axis, detail::point_cloud_axis(reader, c.ucs_x_dir, c.ucs_y_dir, c.ucs_z_dir));
    if (axis) return true;
    return read_common_entity_code(reader, e);
  };
  auto loop = detail::entity_loop(r, c.common, common, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 1: c.saved_filename = std::string(p.value_str()); return {};
      case 2: c.source_files.emplace_back(p.value_str()); return {};
      case 3: c.ucs_name = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return detail::coord_into(c.origin, p);
      case 11: case 21: case 31: return detail::coord_into(c.extents_min, p);
      case 12: case 22: case 32: return detail::coord_into(c.extents_max, p);
      case 13: case 23: case 33: return detail::coord_into(c.ucs_origin, p);
      case 40: return detail::f64_into(c.min_intensity, p);
      case 41: return detail::f64_into(c.max_intensity, p);
      case 42: return detail::f64_into(c.intensity_low_threshold, p);
      case 43: return detail::f64_into(c.intensity_high_threshold, p);
      case 70: return detail::i16_into(c.class_version, p);
      case 71: return detail::i16_into(c.intensity_scheme, p);
      case 90: {
        KIT_TRY_ASSIGN(std::int32_t unused, p.as_i32());
        (void)unused;
        return {};
      }
      case 92: c.numpoints = detail::decimal_i64_or_zero(p.value_str()); return {};
      case 160: case 310: c.proxy_graphics.push_back({p.code, std::string(p.value_str())}); return {};
      default: return {};
    }
  });
  if (!loop) return kit::Err(std::move(loop).error());
  c.definition_handle = detail::first_handle_text(c.common.subclass_330_handles);
  c.reactor_handle = detail::first_handle_text(c.common.pointers.hard_pointers);
  return c;
}

template <PairSource R>
DxfResult<PointCloudEx> parse_point_cloud_ex(R& r) {
  PointCloudEx c;
  int texts = 0;
  int stylization_seen = 0;
  int state = 0;   // cropping state: 0 none open, 1 to 7 the parts of one cropping
  std::optional<PointCloudExCropping> crop;
  double pending_x = 0.0;
  double pending_y = 0.0;
  std::int32_t points_left = 0;
  std::int32_t cropping_count = 0;
  auto common = [&c](R& reader, EntityCommon& e) -> DxfResult<bool> {
    KIT_TRY_ASSIGN(bool axis, detail::point_cloud_axis(reader, c.ucs_x_dir, c.ucs_y_dir, c.ucs_z_dir));
    if (axis) return true;
    return read_common_entity_code(reader, e);
  };
  auto loop = detail::entity_loop(r, c.common, common, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 1: {
        std::string text(p.value_str());
        switch (texts++) {
          case 0: c.name = std::move(text); break;
          case 1: c.intensity_colorscheme = std::move(text); break;
          case 2: c.cur_colorscheme = std::move(text); break;
          default: c.classification_colorscheme = std::move(text); break;
        }
        return {};
      }
      case 10: case 20: case 30: return detail::coord_into(c.extents_min, p);
      case 11: case 21: case 31: return detail::coord_into(c.extents_max, p);
      case 12: case 22: case 32: return detail::coord_into(c.ucs_origin, p);
      case 13: return detail::f64_into(pending_x, p);
      case 23: return detail::f64_into(pending_y, p);
      case 33: {
        KIT_TRY_ASSIGN(double z, p.as_f64());
        if (state == 3) {
          crop->crop_plane = Point3D{pending_x, pending_y, z};
          pending_x = pending_y = 0.0;
          state = 4;
        } else if (state == 7) {
          crop->pts.push_back(Point3D{pending_x, pending_y, z});
          pending_x = pending_y = 0.0;
          if (points_left > std::numeric_limits<std::int32_t>::min()) --points_left;
          state = points_left <= 0 ? 6 : 7;
        }
        return {};
      }
      case 40: return detail::f64_into(c.elevation_min, p);
      case 41: return detail::f64_into(c.elevation_max, p);
      case 70: return detail::i16_into(c.class_version, p);
      case 71:
        return detail::i16_into(stylization_seen++ == 0 ? c.stylization_type : c.intensity_out_of_range_behavior, p);
      case 72: return detail::i16_into(c.elevation_out_of_range_behavior, p);
      case 90: return detail::i32_into(c.intensity_min, p);
      case 91: return detail::i32_into(c.intensity_max, p);
      case 92: return detail::i32_into(cropping_count, p);
      case 93:
        if (state == 0) {
          KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
          (c.unknown_bl0 ? c.unknown_bl1 : c.unknown_bl0) = v;
        } else if (state == 6) {
          KIT_TRY(detail::i32_into(points_left, p));
          state = 7;
        }
        return {};
      case 160: case 310: c.proxy_graphics.push_back({p.code, std::string(p.value_str())}); return {};
      case 213: case 223: case 233: {
        if (state != 4 && state != 5) return {};
        KIT_TRY_ASSIGN(double v, p.as_f64());
        Point3D& dir = state == 4 ? crop->crop_x_dir : crop->crop_y_dir;
        (p.code == 213 ? dir.x : p.code == 223 ? dir.y : dir.z) = v;
        if (p.code == 233) state = state == 4 ? 5 : 6;
        return {};
      }
      case 280: {
        KIT_TRY_ASSIGN(std::int16_t type, p.as_i16());
        if (crop) c.croppings.push_back(std::move(*crop));
        crop = PointCloudExCropping{};
        crop->crop_type = type;
        state = 1;
        return {};
      }
      case 290: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        if (state == 0) {
          c.is_locked = v != 0;
        } else if (state == 1) {
          crop->is_inside = v != 0;
          state = 2;
        } else {
          crop->is_inverted = v != 0;
          state = 3;
        }
        return {};
      }
      case 291: return detail::flag_into(c.show_intensity, p);
      case 292: return detail::flag_into(c.elevation_apply_to_fixed_range, p);
      case 293: return detail::flag_into(c.intensity_as_gradient, p);
      case 294: return detail::flag_into(c.elevation_as_gradient, p);
      case 295: return detail::flag_into(c.show_cropping, p);
      default: return {};
    }
  });
  if (!loop) return kit::Err(std::move(loop).error());
  if (crop) c.croppings.push_back(std::move(*crop));
  c.num_croppings = c.croppings.empty() ? cropping_count : static_cast<std::int32_t>(c.croppings.size());
  c.definition_handle = detail::first_handle_text(c.common.subclass_330_handles);
  c.reactor_handle = detail::first_handle_text(c.common.pointers.hard_pointers);
  return c;
}

}  // namespace tarsk
