#include <orvo/cad/dxf/import/materials.hpp>

#include <orvo/cad/dxf/import/properties.hpp>
#include <orvo/core/document/render_cache.hpp>

#include <kit/log.hpp>
#include <kit/text/ascii.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

namespace orvo::cad::dxf::import {

namespace {

// Colour words of material channels: the top byte says how the low bytes are read.
constexpr std::uint32_t kByColor = 0xC2, kByAci = 0xC3;

// The colour of a channel word, 0..1 per component; none for by-layer, by-block and the like.
std::optional<std::array<float, 3>> channel_color(std::int32_t value) {
  const auto word = static_cast<std::uint32_t>(value);
  const std::uint32_t method = word >> 24;
  std::array<std::uint8_t, 3> rgb{};
  if (method == kByAci) {
    const std::uint32_t index = word & 0xFFu;
    if (index == 0 || index > 255) return std::nullopt;
    rgb = core::document::aci_palette()[index];
  } else if (method == kByColor || method == 0) {
    rgb = {static_cast<std::uint8_t>(word >> 16), static_cast<std::uint8_t>(word >> 8),
           static_cast<std::uint8_t>(word)};
  } else {
    return std::nullopt;
  }
  return std::array<float, 3>{rgb[0] / 255.0f, rgb[1] / 255.0f, rgb[2] / 255.0f};
}

float unit_or(double v, float fallback) {
  return std::isfinite(v) ? static_cast<float>(std::clamp(v, 0.0, 1.0)) : fallback;
}

// The pseudo-materials that make an entity follow its layer's or block's material.
bool follows_owner(std::string_view name) {
  return kit::iequals_ascii(name, "ByLayer") || kit::iequals_ascii(name, "ByBlock");
}

}  // namespace

std::optional<core::document::Material> material_from_object(const tarsk::DxfObject::Material& m) {
  // Diffuse method 1 overrides the object colour; anything else shades with the object colour.
  if (m.diffuse_color_method != 1) return std::nullopt;
  const auto diffuse = channel_color(m.diffuse_color_value);
  if (!diffuse) return std::nullopt;
  core::document::Material out;
  out.name = m.name;
  out.diffuse = *diffuse;
  // Gloss 0..1 sets both the highlight strength and its tightness; the default gloss 0.5 gives
  // the default strength 0.5 and exponent 32.
  const float gloss = unit_or(m.specular_gloss_factor, 0.5f);
  out.specular = gloss;
  out.shininess = gloss * 64.0f;
  out.opacity = unit_or(m.opacity, 1.0f);
  return out;
}

std::uint64_t import_materials(const tarsk::DxfDocument& source, core::document::Document& doc) {
  std::unordered_map<tarsk::Handle, std::string> names;
  for (const tarsk::DxfObject& o : source.objects.items) {
    const auto* m = o.as<tarsk::DxfObject::Material>();
    if (m == nullptr || m->name.empty()) continue;
    if (o.handle != 0) names.emplace(o.handle, m->name);
    if (follows_owner(m->name)) continue;
    if (auto material = material_from_object(*m)) doc.materials.insert_or_assign(m->name, std::move(*material));
  }
  if (names.empty()) return 0;

  std::unordered_map<std::string, std::string> by_entity;  // upper-case entity handle -> material name
  for (const auto* list : {&source.entities, &source.paper_space_entities}) {
    for (const auto& e : *list) {
      const tarsk::Handle h = e->common().material_handle;
      if (h == 0 || e->handle() == 0) continue;
      const auto it = names.find(h);
      if (it == names.end() || follows_owner(it->second)) continue;
      by_entity.emplace(handle_text(e->handle()), it->second);
    }
  }
  std::uint64_t taken = 0;
  if (by_entity.empty()) return taken;
  doc.apply_to_entity_maps([&](core::document::EntityMap& map) {
    for (auto& [id, e] : map) {
      auto& props = e->properties_mut();
      if (props.handle.empty()) continue;
      if (const auto it = by_entity.find(kit::ascii_upper(props.handle)); it != by_entity.end()) {
        props.material = it->second;
        ++taken;
      }
    }
  });
  if (taken != 0) KIT_LOG_DEBUG("orvo::cad::dxf::import", "{} entities name a material", taken);
  return taken;
}

}  // namespace orvo::cad::dxf::import
