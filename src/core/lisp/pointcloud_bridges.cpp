// POINTCLOUDATTACH, POINTCLOUDCROP and POINTCLOUDUNCROP from LISP.

#include <orvo/core/lisp/command_bridge.hpp>

#include <orvo/cad/entities/pointcloud.hpp>

#include <cmath>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Tag;
using wirra::Value;

// The named point clouds, or every point cloud of the drawing when none is named.
std::vector<ent::EntityId> point_cloud_targets(const document::Document& doc, BridgeArgs args) {
  std::vector<ent::EntityId> out;
  for (const ent::EntityId id : collect_entity_args(args).first)
    if (const ent::Entity* e = doc.entity(id); e && ent::entity_cast<ent::PointCloud>(*e)) out.push_back(id);
  if (!out.empty()) return out;
  for (const auto& [id, e] : doc.entities())
    if (ent::entity_cast<ent::PointCloud>(*e)) out.push_back(id);
  return out;
}

}  // namespace

BridgeResult pointcloudattach_command(document::Document& doc, BridgeArgs args) {
  const Value* path = nullptr;
  for (const Value& v : args)
    if (v.tag() == Tag::Str) {
      path = &v;
      break;
    }
  if (!path) return failure("command POINTCLOUDATTACH: need the .las path as a string");
  const std::string text(path->as_str());
  const ent::EntityId id = doc.next_entity_id();
  auto cloud = ent::load_las_point_cloud(id, std::filesystem::path(text), kit::Vec3{0, 0, 0}, 1.0, 0.0);
  if (!cloud) return failure("command POINTCLOUDATTACH: cannot read '" + text + "' (LAS formats 0-5)");
  cloud->properties_mut().layer = doc.layers.current;
  doc.add_entity(std::make_unique<ent::PointCloud>(std::move(*cloud)));
  return Value::nil();
}

BridgeResult pointcloudcrop_command(document::Document& doc, BridgeArgs args) {
  const auto [named, rest] = collect_entity_args(args);
  const auto corners = collect_points(rest);
  if (corners.size() < 2) return failure("command POINTCLOUDCROP: need two corner points (x1,y1 x2,y2)");
  const auto targets = point_cloud_targets(doc, args);
  if (targets.empty()) return failure("command POINTCLOUDCROP: no point clouds in the drawing");
  for (const ent::EntityId id : targets) {
    doc.bump_epoch();
    if (!doc.entity(id)) continue;
    auto* cloud = ent::entity_cast<ent::PointCloud>(*doc.entity_mut(id));
    if (!cloud) continue;
    const double c = std::cos(cloud->rotation), s = std::sin(cloud->rotation);
    const auto local = [&](kit::Vec2 p) {
      const double dx = p.x - cloud->insertion.x, dy = p.y - cloud->insertion.y;
      double x = c * dx + s * dy;
      if (cloud->mirrored) x = -x;
      return kit::Vec2{x / cloud->scale_factor, (c * dy - s * dx) / cloud->scale_factor};
    };
    const kit::Vec2 a = local(corners[0]), b = local(corners[1]);
    const auto pick = [](double v, double fallback) { return std::isnan(v) ? fallback : v; };
    cloud->crop = ent::CropRect{pick(std::min(a.x, b.x), a.x), pick(std::min(a.y, b.y), a.y),
                                pick(std::max(a.x, b.x), a.x), pick(std::max(a.y, b.y), a.y)};
    cloud->cached_box = cloud->world_box();
  }
  return Value::nil();
}

BridgeResult pointclouduncrop_command(document::Document& doc, BridgeArgs args) {
  const auto targets = point_cloud_targets(doc, args);
  if (targets.empty()) return failure("command POINTCLOUDUNCROP: no point clouds in the drawing");
  for (const ent::EntityId id : targets) {
    doc.bump_epoch();
    if (!doc.entity(id)) continue;
    auto* cloud = ent::entity_cast<ent::PointCloud>(*doc.entity_mut(id));
    if (!cloud) continue;
    cloud->crop.reset();
    cloud->cached_box = cloud->world_box();
  }
  return Value::nil();
}

}  // namespace orvo::core::lisp
