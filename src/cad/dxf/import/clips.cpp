#include <orvo/cad/dxf/import/clips.hpp>

#include <orvo/cad/dxf/import/properties.hpp>
#include <orvo/cad/entities/insert.hpp>

#include <tarsk/entities/records.hpp>

#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace orvo::cad::dxf::import {

namespace {

namespace ent = cad::entities;

struct Filter {
  std::vector<kit::Vec2> points;  // as stored
  bool enabled = false;
  std::array<double, 12> inverse{};  // world to block: three rows of four
};

const tarsk::DxfObject* entry(const tarsk::DxfDocument& source, tarsk::Handle dictionary, std::string_view name) {
  const tarsk::DxfObject* d = source.objects.find(dictionary);
  const auto* dict = d != nullptr ? d->as<tarsk::DxfObject::Dictionary>() : nullptr;
  if (dict == nullptr) return nullptr;
  for (const tarsk::DictionaryEntry& e : dict->entries) {
    if (kit::iequals_ascii(e.name, name)) return source.objects.find(e.handle);
  }
  return nullptr;
}

std::optional<Filter> read_filter(const tarsk::DxfObject& o) {
  const std::vector<tarsk::RawPair>* pairs = &o.raw_pairs;
  if (pairs->empty()) {
    if (const auto* g = o.as<tarsk::DxfObject::Generic>()) pairs = &g->pairs;
  }
  Filter f;
  double x = 0.0;
  bool have_x = false;
  bool inside = false, front = false, back = false, after_flags = false;
  std::vector<double> reals;
  for (const tarsk::RawPair& p : *pairs) {
    const std::string_view text = kit::utf8::trim(p.value);
    if (p.code == 100) {
      inside = text == "AcDbSpatialFilter";
      continue;
    }
    if (!inside) continue;
    const std::optional<double> v = kit::parse_f64(text);
    switch (p.code) {
      case 10:
        have_x = v.has_value();
        x = v.value_or(0.0);
        break;
      case 20:
        if (have_x && v) f.points.push_back({x, *v});
        have_x = false;
        break;
      case 71: f.enabled = v && *v != 0.0; break;
      case 72: front = v && *v != 0.0; break;
      case 73:
        back = v && *v != 0.0;
        after_flags = true;
        break;
      case 40:
        if (after_flags && v) reals.push_back(*v);
        break;
      default: break;
    }
  }
  // The front and back distances, when set, come before the two transforms.
  const std::size_t skip = (front ? 1u : 0u) + (back ? 1u : 0u);
  if (f.points.size() < 2 || reals.size() < skip + 12) return std::nullopt;
  for (std::size_t i = 0; i < 12; ++i) f.inverse[i] = reals[skip + i];
  for (const double m : f.inverse) {
    if (!std::isfinite(m)) return std::nullopt;
  }
  return f;
}

}  // namespace

std::uint64_t import_insert_clips(const tarsk::DxfDocument& source, core::document::Document& doc) {
  std::unordered_map<std::string, ent::Insert*> inserts;  // by upper-case handle text
  auto collect = [&](core::document::EntityMap& map) {
    for (auto& [id, e] : map) {
      auto* in = e ? ent::entity_cast<ent::Insert>(*e) : nullptr;
      if (in != nullptr && !in->properties().handle.empty()) inserts.emplace(kit::ascii_upper(in->properties().handle), in);
    }
  };
  std::uint64_t clipped = 0;
  bool collected = false;
  for (const auto* list : {&source.entities, &source.paper_space_entities}) {
    for (const tarsk::DxfEntityBox& box : *list) {
      const auto* r = tarsk::entity_cast<tarsk::Insert>(*box);
      if (r == nullptr || !r->common.xdictionary_handle) continue;
      const tarsk::DxfObject* filters = entry(source, *r->common.xdictionary_handle, "ACAD_FILTER");
      const tarsk::DxfObject* spatial = filters != nullptr ? entry(source, filters->handle, "SPATIAL") : nullptr;
      if (spatial == nullptr || spatial->object_type != "SPATIAL_FILTER") continue;
      const std::optional<Filter> f = read_filter(*spatial);
      if (!f) continue;
      if (!collected) {
        std::vector<core::document::EntityId> ids;
        for (const auto& [id, e] : doc.entities()) {
          if (e && ent::entity_cast<ent::Insert>(*e) != nullptr) ids.push_back(id);
        }
        for (const core::document::EntityId id : ids) {
          auto* in = ent::entity_cast<ent::Insert>(*doc.entity_mut(id));
          if (!in->properties().handle.empty()) inserts.emplace(kit::ascii_upper(in->properties().handle), in);
        }
        collect(doc.paper_entities);
        for (auto& [layout, map] : doc.layout_entities) collect(map);
        collected = true;
      }
      const auto it = inserts.find(handle_text(r->common.handle));
      if (it == inserts.end()) continue;
      ent::Insert& in = *it->second;
      in.clip_boundary.clear();
      const auto& m = f->inverse;
      for (const kit::Vec2 p : f->points) {
        in.clip_boundary.push_back({m[0] * p.x + m[1] * p.y + m[3], m[4] * p.x + m[5] * p.y + m[7]});
      }
      in.clip_polygonal = f->points.size() > 2;
      in.clip_enabled = f->enabled;
      in.cached_bounds.reset();
      in.cached_primitives.reset();
      ++clipped;
    }
  }
  return clipped;
}

}  // namespace orvo::cad::dxf::import
