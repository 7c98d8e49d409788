#include <orvo/cad/dxf/export/tagged_export.hpp>

#include <orvo/cad/entities/array.hpp>
#include <orvo/cad/entities/camera.hpp>
#include <orvo/cad/entities/center_mark.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/pointcloud.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/region.hpp>
#include <orvo/cad/entities/reimport_xdata.hpp>

#include <kit/log.hpp>
#include <kit/overloaded.hpp>

#include <fmt/format.h>

#include <cstring>
#include <string>
#include <utility>

namespace orvo::cad::dxf::dxf_export {

namespace {

namespace ent = cad::entities;

constexpr std::string_view kRegionApp = "ORVO_REGION";
// Longer paths would make the first item's extended data larger than a record may hold.
constexpr std::size_t kMaxTaggedPathPoints = 400;

ent::XDataValue text(std::string s) { return {1000, std::move(s)}; }
ent::XDataValue point(double x, double y, double z = 0.0) { return {1010, kit::Vec3{x, y, z}}; }
ent::XDataValue real(double v) { return {1040, v}; }
ent::XDataValue int16(bool v) { return {1070, static_cast<std::int16_t>(v ? 1 : 0)}; }
ent::XDataValue int16(std::int16_t v) { return {1070, v}; }
ent::XDataValue int32(std::int64_t v) { return {1071, static_cast<std::int32_t>(static_cast<std::uint32_t>(v))}; }

// A copy of the properties for a carrier: the source's handle stays with the source.
ent::EntityProperties carrier_properties(const ent::EntityProperties& props) {
  ent::EntityProperties out = props;
  out.handle.clear();
  return out;
}

void tag(ent::EntityProperties& props, std::string_view app, std::vector<ent::XDataValue> values) {
  props.xdata.push_back({std::string(app), std::move(values)});
}

// -1 by layer, -2 by block, the index, or bit 24 with the red, green and blue bytes.
std::int32_t color_code(const ent::EntityColor& c) {
  return std::visit(kit::overloaded{
                        [](const ent::ColorByLayer&) { return std::int32_t{-1}; },
                        [](const ent::ColorByBlock&) { return std::int32_t{-2}; },
                        [](const ent::ColorIndex& i) { return static_cast<std::int32_t>(i.index); },
                        [](const ent::ColorRgb& r) {
                          return static_cast<std::int32_t>(0x01000000u | (std::uint32_t{r.r} << 16) |
                                                           (std::uint32_t{r.g} << 8) | r.b);
                        },
                    },
                    c);
}

std::string_view kind_word(ent::ArrayKind k) {
  switch (k) {
    case ent::ArrayKind::Polar: return "POLAR";
    case ent::ArrayKind::Path: return "PATH";
    case ent::ArrayKind::Rectangular: break;
  }
  return "RECT";
}

std::uint32_t low_bits(double v) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return static_cast<std::uint32_t>(bits);
}

}  // namespace

EntityList explode_array(const ent::Array& array) {
  EntityList out;
  if (array.sources.empty()) return out;
  const std::vector<ent::ItemTransform> transforms = ent::array_item_transforms(array);
  out.reserve(transforms.size() * array.sources.size());
  for (const ent::ItemTransform& t : transforms) {
    for (const std::unique_ptr<ent::Entity>& source : array.sources) {
      if (!source) continue;
      std::unique_ptr<ent::Entity> item = source->clone_box();
      switch (t.form) {
        case 0: item->translate(t.offset.x, t.offset.y); break;
        case 1: item->rotate(t.pivot, t.angle); break;
        default:
          item->rotate(t.pivot, t.angle);
          item->translate(t.offset.x, t.offset.y);
          break;
      }
      out.push_back(std::move(item));
    }
  }
  return out;
}

EntityList export_array_items(const ent::Array& array) {
  EntityList items = explode_array(array);
  for (auto& item : items) item->properties_mut().handle.clear();
  if (array.kind == ent::ArrayKind::Path && array.path.size() > kMaxTaggedPathPoints) {
    KIT_LOG_WARN("orvo::cad::entities::array",
                 "array {}: path of {} points is too long to save associatively; writing its items as plain geometry",
                 array.id().value, array.path.size());
    return items;
  }
  const std::uint64_t n = array.sources.empty() ? 1 : array.sources.size();
  std::vector<ent::XDataValue> parameters{
      text(std::string(kind_word(array.kind))),
      int32(static_cast<std::int64_t>(array.sources.size())),
      int32(static_cast<std::int64_t>(array.rows)),
      int32(static_cast<std::int64_t>(array.columns)),
      real(array.row_spacing),
      real(array.column_spacing),
      real(array.axis_angle),
      point(array.base_point.x, array.base_point.y),
      int32(static_cast<std::int64_t>(array.count)),
      real(array.fill_angle),
      real(array.path_spacing),
      int16(array.rotate_items),
      text(array.properties().layer),
      {1071, color_code(array.properties().color)},
      int32(static_cast<std::int64_t>(array.path.size())),
  };
  for (const ent::Point2& p : array.path) parameters.push_back(point(p.x, p.y));
  const std::string id = std::to_string(array.id().value);
  for (std::size_t e = 0; e < items.size(); ++e) {
    std::vector<ent::XDataValue> values{text(id), int32(static_cast<std::int64_t>(e / n)),
                                        int32(static_cast<std::int64_t>(e % n))};
    if (e == 0) values.insert(values.end(), parameters.begin(), parameters.end());
    tag(items[e]->properties_mut(), ent::kArrayApp, std::move(values));
  }
  return items;
}

EntityList export_camera_point(const ent::Camera& camera) {
  auto p = std::make_unique<ent::Point>(ent::EntityId{0}, camera.position.x, camera.position.y);
  ent::EntityProperties props = carrier_properties(camera.properties());
  tag(props, ent::kCameraApp,
      {text(camera.name), point(camera.position.x, camera.position.y, camera.position.z),
       point(camera.target.x, camera.target.y, camera.target.z), real(camera.lens_length),
       int16(camera.front_clip.has_value()), real(camera.front_clip.value_or(0.0)), int16(camera.back_clip.has_value()),
       real(camera.back_clip.value_or(0.0))});
  p->properties_mut() = std::move(props);
  EntityList out;
  out.push_back(std::move(p));
  return out;
}

EntityList point_cloud_to_entities(const ent::PointCloud& cloud) {
  auto p = std::make_unique<ent::Point>(ent::EntityId{0}, cloud.insertion.x, cloud.insertion.y);
  ent::EntityProperties props = carrier_properties(cloud.properties());
  const ent::CropRect crop = cloud.crop.value_or(ent::CropRect{});
  tag(props, ent::kPointCloudApp,
      {text(cloud.path), point(cloud.insertion.x, cloud.insertion.y, cloud.insertion.z), real(cloud.scale_factor),
       real(cloud.rotation), real(cloud.density), int16(cloud.mirrored), int16(cloud.crop.has_value()),
       real(crop.min_x), real(crop.min_y), real(crop.max_x), real(crop.max_y)});
  p->properties_mut() = std::move(props);
  EntityList out;
  out.push_back(std::move(p));
  return out;
}

EntityList center_mark_to_lines(const ent::CenterMark& mark) {
  // One key per mark, so that the lines of two marks never join one group on the way back.
  const std::uint32_t key = low_bits(mark.center.x) ^ low_bits(mark.center.y) ^ low_bits(mark.size);
  const std::string group = fmt::format("CM{}-{:x}", mark.id().value, key);
  const double s = mark.pattern_scale > 1e-9 ? mark.pattern_scale : 1.0;
  ent::EntityProperties base = carrier_properties(mark.properties());
  ent::strip_app_xdata(base.xdata, ent::kCenterMarkApp);
  EntityList out;
  const std::vector<ent::CenterMarkSegment> segments = mark.segments();
  for (std::size_t i = 0; i < segments.size(); ++i) {
    const ent::CenterMarkSegment& seg = segments[i];
    auto line = std::make_unique<ent::Line>(ent::EntityId{0}, seg.from.x, seg.from.y, seg.to.x, seg.to.y);
    ent::EntityProperties props = base;
    props.linetype = seg.extension ? "CENTER" : "Continuous";
    props.linetype_pattern.kind = seg.extension ? ent::LinePatternKind::Center : ent::LinePatternKind::Continuous;
    props.linetype_scale = seg.extension ? s / 2.0 : s;
    std::vector<ent::XDataValue> values{text(group), int16(static_cast<std::int16_t>(i))};
    if (i == 0) {
      const std::string associated = mark.detached ? std::string() : mark.associated_handle;
      values.insert(values.end(), {point(mark.center.x, mark.center.y), real(mark.size), real(mark.extension),
                                   real(mark.rotation), int16(mark.show_extension_lines), text(associated),
                                   real(mark.pattern_scale)});
    }
    tag(props, ent::kCenterMarkApp, std::move(values));
    line->properties_mut() = std::move(props);
    out.push_back(std::move(line));
  }
  return out;
}

EntityList region_to_polyline(const ent::Region& region) {
  std::vector<ent::PolylineVertex> vertices;
  vertices.reserve(region.outer.size());
  for (const ent::Point2& p : region.outer) vertices.push_back({p.x, p.y, 0.0, 0.0, 0.0});
  auto pl = std::make_unique<ent::Polyline>(region.id(), std::move(vertices), true);
  ent::EntityProperties props = carrier_properties(region.properties());
  std::vector<ent::XDataValue> values{text(std::to_string(region.id().value)),
                                      int32(static_cast<std::int64_t>(region.outer.size()))};
  for (const ent::Point2& p : region.outer) values.insert(values.end(), {real(p.x), real(p.y)});
  if (!region.holes.empty()) {
    values.push_back(int32(static_cast<std::int64_t>(region.holes.size())));
    for (const std::vector<ent::Point2>& hole : region.holes) {
      values.push_back(int32(static_cast<std::int64_t>(hole.size())));
      for (const ent::Point2& p : hole) values.insert(values.end(), {real(p.x), real(p.y)});
    }
  }
  tag(props, kRegionApp, std::move(values));
  pl->properties_mut() = std::move(props);
  EntityList out;
  out.push_back(std::move(pl));
  return out;
}

std::optional<EntityList> tagged_carriers(const ent::Entity& e) {
  if (const auto* a = ent::entity_cast<ent::Array>(e)) return export_array_items(*a);
  if (const auto* r = ent::entity_cast<ent::Region>(e)) return region_to_polyline(*r);
  if (const auto* c = ent::entity_cast<ent::Camera>(e)) return export_camera_point(*c);
  if (const auto* p = ent::entity_cast<ent::PointCloud>(e)) return point_cloud_to_entities(*p);
  if (const auto* m = ent::entity_cast<ent::CenterMark>(e)) return center_mark_to_lines(*m);
  return std::nullopt;
}

}  // namespace orvo::cad::dxf::dxf_export
