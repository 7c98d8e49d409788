#include <orvo/core/document/tagged_kinds.hpp>

#include <orvo/cad/entities/camera.hpp>
#include <orvo/cad/entities/center_mark.hpp>
#include <orvo/cad/entities/pointcloud.hpp>
#include <orvo/cad/entities/region.hpp>
#include <orvo/cad/entities/reimport_xdata.hpp>
#include <orvo/cad/modeling/model_solid.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/log.hpp>
#include <kit/text/ascii.hpp>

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
namespace modeling = cad::modeling;
using ent::EntityId;
using ent::XDataValue;

namespace {

constexpr std::string_view kRegionApp = "ORVO_REGION";
constexpr std::string_view kSolidApp = "ORVO_SOLID";

// Value kinds are told apart by their extended-data group codes.
const std::string* as_string(const XDataValue& v) {
  return v.code == 1000 ? std::get_if<std::string>(&v.value) : nullptr;
}
const kit::Vec3* as_point(const XDataValue& v) { return v.code == 1010 ? std::get_if<kit::Vec3>(&v.value) : nullptr; }
const double* as_real(const XDataValue& v) { return v.code == 1040 ? std::get_if<double>(&v.value) : nullptr; }
const std::int16_t* as_int16(const XDataValue& v) {
  return v.code == 1070 ? std::get_if<std::int16_t>(&v.value) : nullptr;
}
const std::int32_t* as_int32(const XDataValue& v) {
  return v.code == 1071 ? std::get_if<std::int32_t>(&v.value) : nullptr;
}
// Real, distance or scale factor.
const double* as_any_real(const XDataValue& v) {
  return v.code >= 1040 && v.code <= 1042 ? std::get_if<double>(&v.value) : nullptr;
}

// The values of the first block of `app` (none when the entity has no block of that name).
const std::vector<XDataValue>* first_block(const ent::Entity& e, std::string_view app) {
  for (const ent::XDataGroup& g : e.properties().xdata) {
    if (g.app_name == app) return &g.values;
  }
  return nullptr;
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

// A region record: the outer boundary from the 3rd value on, then an optional hole count and
// holes of n points each. None when the outer boundary is not at least three whole points.
struct RegionLoops {
  std::vector<kit::Vec2> outer;
  std::vector<std::vector<kit::Vec2>> holes;
  bool with_holes = false;
};
std::optional<RegionLoops> region_loops(const std::vector<XDataValue>& v) {
  if (v.size() < 3 || !as_any_real(v[2])) return std::nullopt;
  std::vector<double> run;
  std::size_t i = 2;
  for (; i < v.size(); ++i) {
    const double* d = as_any_real(v[i]);
    if (!d) break;
    run.push_back(*d);
  }
  if (run.size() < 6 || run.size() % 2 != 0) return std::nullopt;
  RegionLoops out;
  for (std::size_t k = 0; k < run.size(); k += 2) out.outer.push_back({run[k], run[k + 1]});
  if (i >= v.size()) return out;
  const std::int32_t* count = as_int32(v[i]);
  if (!count || *count < 0) return out;
  out.with_holes = true;
  ++i;
  for (std::int32_t h = 0; h < *count && i < v.size(); ++h) {
    const std::int32_t* n = as_int32(v[i]);
    if (!n || *n < 3) break;
    ++i;
    std::vector<kit::Vec2> hole;
    while (hole.size() < static_cast<std::size_t>(*n) && i + 1 < v.size()) {
      const double* x = as_real(v[i]);
      const double* y = as_real(v[i + 1]);
      if (!x || !y) break;
      hole.push_back({*x, *y});
      i += 2;
    }
    if (hole.size() == static_cast<std::size_t>(*n)) out.holes.push_back(std::move(hole));
  }
  return out;
}

}  // namespace

std::uint64_t rebuild_model_solids(Document& doc) {
  struct Group {
    std::vector<std::pair<std::int64_t, EntityId>> members;  // (part index, id)
    std::optional<std::vector<XDataValue>> recipe;
  };
  std::map<std::string, Group> groups;
  for (const auto& [id, e] : doc.entities()) {
    if (ent::read_array_tag(*e)) continue;  // part of an array: the array pass takes it
    const std::vector<XDataValue>* v = first_block(*e, kSolidApp);
    if (!v || v->size() < 2) continue;
    const std::string* key = as_string((*v)[0]);
    const std::int32_t* part = as_int32((*v)[1]);
    if (!key || !part) continue;
    Group& g = groups[*key];
    g.members.push_back({std::max<std::int64_t>(*part, 0), id});
    if (v->size() >= 3) g.recipe.emplace(v->begin() + 2, v->end());
  }
  std::uint64_t built = 0;
  for (auto& [key, g] : groups) {
    const EntityId id = doc.next_entity_id();
    const ent::Entity* base = nullptr;
    for (const auto& [part, member] : g.members) {
      if (part == 0) {
        base = doc.entity(member);
        break;
      }
    }
    std::optional<modeling::ModelSolid> solid;
    if (g.recipe && base) solid = modeling::ModelSolid::rebuild(id, *g.recipe, base->properties());
    std::vector<EntityId> members;
    for (const auto& [part, member] : g.members) members.push_back(member);
    if (!solid) {
      for (const EntityId m : members) strip_marker(doc, m, kSolidApp);
      continue;
    }
    replace(doc, members, std::make_unique<modeling::ModelSolid>(std::move(*solid)));
    ++built;
  }
  return built;
}

std::uint64_t rebuild_arrays(Document& doc) {
  struct Member {
    std::int64_t copy, source;
    EntityId id;
  };
  struct Group {
    std::vector<Member> members;
    std::optional<std::vector<XDataValue>> parameters;
  };
  std::map<std::string, Group> groups;
  for (const auto& [id, e] : doc.entities()) {
    auto tag = ent::read_array_tag(*e);
    if (!tag) continue;
    auto& [key, copy, source, rest] = *tag;
    Group& g = groups[key];
    g.members.push_back({copy, source, id});
    if (!rest.empty()) g.parameters = std::move(rest);
  }
  std::uint64_t built = 0;
  for (auto& [key, g] : groups) {
    const EntityId id = doc.next_entity_id();
    std::vector<Member> sources;
    for (const Member& m : g.members) {
      if (m.copy == 0) sources.push_back(m);
    }
    std::stable_sort(sources.begin(), sources.end(), [](const Member& a, const Member& b) { return a.source < b.source; });
    std::vector<std::unique_ptr<ent::Entity>> copies;
    for (const Member& m : sources) {
      if (const ent::Entity* e = doc.entity(m.id)) copies.push_back(e->clone_box());
    }
    std::optional<ent::Array> array;
    if (g.parameters && !copies.empty()) array = ent::array_from_xdata(id, *g.parameters);
    std::vector<EntityId> members;
    for (const Member& m : g.members) members.push_back(m.id);
    if (!array) {
      for (const EntityId m : members) strip_marker(doc, m, ent::kArrayApp);
      continue;
    }
    array->properties_mut().handle = copies.front()->properties().handle;
    ent::set_source_entities(*array, std::move(copies));
    replace(doc, members, std::make_unique<ent::Array>(std::move(*array)));
    ++built;
  }
  return built;
}

std::uint64_t rebuild_regions(Document& doc) {
  struct Record {
    EntityId host;
    std::vector<XDataValue> values;
    ent::EntityProperties properties;
  };
  std::vector<Record> records;
  for (const auto& [id, e] : doc.entities()) {
    if (const std::vector<XDataValue>* v = first_block(*e, kRegionApp)) records.push_back({id, *v, e->properties()});
  }
  std::uint64_t built = 0;
  for (Record& r : records) {
    ent::strip_app_xdata(r.properties.xdata, kRegionApp);
    const EntityId id = doc.next_entity_id();
    std::optional<ent::Region> region;
    if (const auto loops = region_loops(r.values)) {
      region = loops->with_holes ? ent::build_region_from_loops(id, loops->outer, r.properties, loops->holes)
                                 : ent::Region::from_loop_points(id, loops->outer, r.properties);
    }
    if (!region) {
      strip_marker(doc, r.host, kRegionApp);
      continue;
    }
    replace(doc, {r.host}, std::make_unique<ent::Region>(std::move(*region)));
    ++built;
  }
  return built;
}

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
    // The 6th value names the mark's linetype, or (as this program writes it) the handle of the
    // entity the mark sits on: a text that names no linetype of the drawing is taken for that.
    const std::string* sixth = g.parameters.size() > 5 ? as_string(g.parameters[5]) : nullptr;
    const bool names_linetype = sixth != nullptr && (sixth->empty() || kit::iequals_ascii(*sixth, "Continuous") ||
                                                     kit::iequals_ascii(*sixth, "ByLayer") ||
                                                     kit::iequals_ascii(*sixth, "ByBlock") ||
                                                     doc.find_linetype_dashes(*sixth) != nullptr);
    props.linetype = names_linetype ? *sixth : std::string();
    if (sixth != nullptr && !names_linetype) mark->associated_handle = *sixth;
    mark->properties_mut() = std::move(props);
    replace(doc, g.members, std::make_unique<ent::CenterMark>(std::move(*mark)));
    ++built;
  }
  return built;
}

void rebuild_tagged_kinds(Document& doc) {
  const std::uint64_t solids = rebuild_model_solids(doc);
  const std::uint64_t arrays = rebuild_arrays(doc);
  const std::uint64_t regions = rebuild_regions(doc);
  const std::uint64_t cameras = rebuild_cameras(doc);
  const std::uint64_t clouds = rebuild_point_clouds(doc);
  const std::uint64_t marks = rebuild_center_marks(doc);
  if (solids + arrays + regions + cameras + clouds + marks > 0) {
    KIT_LOG_INFO("orvo::core::document::tagged_kinds",
                 "Rebuilt {} solid(s), {} array(s), {} region(s), {} camera(s), {} point cloud(s), {} centre mark(s)",
                 solids, arrays, regions, cameras, clouds, marks);
  }
}

}  // namespace orvo::core::document
