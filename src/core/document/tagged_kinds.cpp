#include <orvo/core/document/tagged_kinds.hpp>

#include <orvo/cad/entities/camera.hpp>
#include <orvo/cad/entities/center_mark.hpp>
#include <orvo/cad/entities/pointcloud.hpp>
#include <orvo/cad/entities/reimport_xdata.hpp>
#include <orvo/core/document/document.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orvo::core::document {

namespace ent = cad::entities;
using ent::EntityId;
using ent::XDataValue;

namespace {

// Value kinds are told apart by their extended-data group codes.
const std::string* as_string(const XDataValue& v) {
  return v.code == 1000 ? std::get_if<std::string>(&v.value) : nullptr;
}
const kit::Vec3* as_point(const XDataValue& v) { return v.code == 1010 ? std::get_if<kit::Vec3>(&v.value) : nullptr; }
const double* as_real(const XDataValue& v) { return v.code == 1040 ? std::get_if<double>(&v.value) : nullptr; }
const std::int16_t* as_int16(const XDataValue& v) {
  return v.code == 1070 ? std::get_if<std::int16_t>(&v.value) : nullptr;
}

// (id, values of the first block of the application) of every carrier, by ascending id.
std::vector<std::pair<EntityId, std::vector<XDataValue>>> carriers(const Document& doc, std::string_view app) {
  std::vector<std::pair<EntityId, std::vector<XDataValue>>> out;
  auto it = doc.entities().begin();
  const auto end = doc.entities().end();
  while (auto found = ent::next_entity_with_app_xdata(it, end, app)) out.push_back(std::move(*found));
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

// A record that could not be used: the carrier stays, without the marker.
void strip_marker(Document& doc, EntityId id, std::string_view app) {
  if (ent::Entity* e = doc.entity_mut(id)) ent::strip_app_xdata(e->properties_mut().xdata, app);
}

void replace(Document& doc, const std::vector<EntityId>& hosts, std::unique_ptr<ent::Entity> built) {
  for (const EntityId id : hosts) doc.remove_entity(id);
  doc.add_entity(std::move(built));
}

std::optional<ent::Camera> camera_of(EntityId id, const std::vector<XDataValue>& v) {
  if (v.size() < 8) return std::nullopt;
  const std::string* name = as_string(v[0]);
  const kit::Vec3* position = as_point(v[1]);
  const kit::Vec3* target = as_point(v[2]);
  const double* lens = as_real(v[3]);
  const std::int16_t* front_on = as_int16(v[4]);
  const double* front = as_real(v[5]);
  const std::int16_t* back_on = as_int16(v[6]);
  const double* back = as_real(v[7]);
  if (!name || !position || !target || !lens || !front_on || !front || !back_on || !back) return std::nullopt;
  ent::Camera c(id, *position, *target);
  c.lens_length = *lens;
  if (*front_on != 0) c.front_clip = *front;
  if (*back_on != 0) c.back_clip = *back;
  c.name = *name;
  return c;
}

std::optional<ent::PointCloud> point_cloud_of(EntityId id, const std::vector<XDataValue>& v) {
  if (v.size() < 6) return std::nullopt;
  const std::string* path = as_string(v[0]);
  const kit::Vec3* insertion = as_point(v[1]);
  const double* scale = as_real(v[2]);
  const double* rotation = as_real(v[3]);
  const double* density = as_real(v[4]);
  const std::int16_t* mirrored = as_int16(v[5]);
  if (!path || !insertion || !scale || !rotation || !density || !mirrored) return std::nullopt;
  std::optional<ent::PointCloud> cloud = ent::load_las_point_cloud(id, *path, *insertion, *scale, *rotation);
  if (!cloud) return std::nullopt;
  cloud->density = std::clamp(*density, 0.001, 1.0);  // NaN stays NaN
  cloud->mirrored = *mirrored != 0;
  if (v.size() >= 11) {
    const std::int16_t* cropped = as_int16(v[6]);
    if (!cropped) return std::nullopt;
    if (*cropped != 0) {
      const double* x1 = as_real(v[7]);
      const double* y1 = as_real(v[8]);
      const double* x2 = as_real(v[9]);
      const double* y2 = as_real(v[10]);
      if (!x1 || !y1 || !x2 || !y2) return std::nullopt;
      // fmin and fmax let a NaN corner lose to the other one.
      cloud->crop = ent::CropRect{std::fmin(*x1, *x2), std::fmin(*y1, *y2), std::fmax(*x1, *x2), std::fmax(*y1, *y2)};
    }
  }
  cloud->cached_box = cloud->world_box();
  return cloud;
}

struct MarkSettings {
  double extension;
  double dash_scale;
  bool extension_lines;
};

std::optional<ent::CenterMark> center_mark_of(EntityId id, const std::vector<XDataValue>& p, const MarkSettings& s) {
  if (p.size() < 5) return std::nullopt;
  const kit::Vec3* centre = as_point(p[0]);
  const double* radius = as_real(p[1]);
  const double* extension = as_real(p[2]);
  const double* rotation = as_real(p[3]);
  const std::int16_t* lines = as_int16(p[4]);
  if (!centre || !radius || !extension || !rotation || !lines) return std::nullopt;
  if (!std::isfinite(*radius) || !(*radius > 1e-9) || !std::isfinite(*extension) || !std::isfinite(*rotation)) {
    return std::nullopt;
  }
  ent::CenterMark mark(id, {centre->x, centre->y}, *radius, s.extension, s.dash_scale, s.extension_lines);
  mark.extension = *extension;
  mark.rotation = *rotation;
  mark.show_extension_lines = *lines != 0;
  if (p.size() > 6) {
    if (const double* scale = as_real(p[6]); scale && std::isfinite(*scale) && *scale > 1e-9) mark.pattern_scale = *scale;
  }
  return mark;
}

}  // namespace

std::uint64_t rebuild_cameras(Document& doc) {
  std::uint64_t built = 0;
  for (auto& [host, values] : carriers(doc, ent::kCameraApp)) {
    const ent::Entity* e = doc.entity(host);
    if (!e) continue;
    ent::EntityProperties props = e->properties();
    const EntityId id = doc.next_entity_id();
    std::optional<ent::Camera> camera = camera_of(id, values);
    if (!camera) {
      strip_marker(doc, host, ent::kCameraApp);
      continue;
    }
    ent::strip_app_xdata(props.xdata, ent::kCameraApp);
    camera->properties_mut() = std::move(props);
    replace(doc, {host}, std::make_unique<ent::Camera>(std::move(*camera)));
    ++built;
  }
  return built;
}

std::uint64_t rebuild_point_clouds(Document& doc) {
  std::uint64_t built = 0;
  for (auto& [host, values] : carriers(doc, ent::kPointCloudApp)) {
    const ent::Entity* e = doc.entity(host);
    if (!e) continue;
    ent::EntityProperties props = e->properties();
    const EntityId id = doc.next_entity_id();
    std::optional<ent::PointCloud> cloud = point_cloud_of(id, values);
    if (!cloud) {
      strip_marker(doc, host, ent::kPointCloudApp);
      continue;
    }
    ent::strip_app_xdata(props.xdata, ent::kPointCloudApp);
    cloud->properties_mut() = std::move(props);
    replace(doc, {host}, std::make_unique<ent::PointCloud>(std::move(*cloud)));
    ++built;
  }
  return built;
}

std::uint64_t rebuild_center_marks(Document& doc) {
  struct Group {
    std::vector<EntityId> members;
    std::optional<EntityId> main;
    std::vector<XDataValue> parameters;
  };
  // Keys in ascending byte order.
  std::map<std::string, Group> groups;
  for (const auto& [id, e] : doc.entities()) {
    const std::vector<XDataValue>* v = ent::first_app_values(e->properties(), ent::kCenterMarkApp);
    if (!v || v->size() < 2) continue;
    const std::string* key = as_string((*v)[0]);
    const std::int16_t* role = as_int16((*v)[1]);
    if (!key || !role) continue;
    Group& g = groups[*key];
    g.members.push_back(id);
    if (*role == 0) {
      g.main = id;
      g.parameters.assign(v->begin() + 2, v->end());
    }
  }
  const MarkSettings settings{doc.settings.centerexe, doc.settings.centerltscale > 1e-9 ? doc.settings.centerltscale : 1.0,
                              doc.settings.centermarkexe};
  std::uint64_t built = 0;
  for (auto& [key, g] : groups) {
    const EntityId id = doc.next_entity_id();
    const ent::Entity* main = g.main ? doc.entity(*g.main) : nullptr;
    std::optional<ent::CenterMark> mark = main ? center_mark_of(id, g.parameters, settings) : std::nullopt;
    if (!mark) {
      for (const EntityId m : g.members) strip_marker(doc, m, ent::kCenterMarkApp);
      continue;
    }
    ent::EntityProperties props = main->properties();
    ent::strip_app_xdata(props.xdata, ent::kCenterMarkApp);
    const std::string* linetype = g.parameters.size() > 5 ? as_string(g.parameters[5]) : nullptr;
    props.linetype = linetype ? *linetype : std::string();
    mark->properties_mut() = std::move(props);
    replace(doc, g.members, std::make_unique<ent::CenterMark>(std::move(*mark)));
    ++built;
  }
  return built;
}

}  // namespace orvo::core::document
