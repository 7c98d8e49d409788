#include <orvo/cad/dwg/proxy_entities.hpp>

#include <orvo/cad/dxf/import/proxy_graphics.hpp>

#include <brenk/dxf_import/dwg_to_dxf.hpp>
#include <brenk/reader/object.hpp>
#include <brenk/reader/underlay.hpp>

#include <variant>

namespace orvo::cad::dwg {

std::uint64_t carry_proxy_graphics(const brenk::DwgDocument& dwg, const kit::HashMap<std::uint64_t, std::string>& block_names,
                                   tarsk::DxfDocument& dxf) {
  std::uint64_t carried = 0;
  for (const brenk::entities::DwgEntity& entity : dwg.entities) {
    const auto* e = std::get_if<brenk::entities::DwgUnknown>(&entity);
    // A record whose header did not read (no layer) has nothing trustworthy to place.
    if (e == nullptr || !e->raw || e->header.layer == 0) continue;
    const brenk::reader::DwgClass* c = dwg.classes.find(e->type_code);
    // Underlays the bridge read are drawn as themselves.
    if (c != nullptr && brenk::reader::is_underlay_class(c->dxf_name) && brenk::reader::read_underlay(*e->raw, dwg.version)) {
      continue;
    }
    auto graphics = brenk::reader::read_entity_graphics(*e->raw, dwg.version);
    if (!graphics || dxf::import::parse_proxy_graphics(*graphics).empty()) continue;
    tarsk::ProxyEntity proxy;
    proxy.common = brenk::dxf_import::dxf_common_of(dwg, e->header);
    proxy.original_type = "ACAD_PROXY_ENTITY";
    proxy.graphics_data = std::move(*graphics);
    if (c != nullptr) proxy.class_name = c->dxf_name;
    tarsk::DxfEntityBox record = tarsk::make_entity(std::move(proxy));
    if (const auto name = block_names.find(e->header.owner); name != block_names.end()) {
      const auto block = dxf.blocks.find(name->second);
      if (block == dxf.blocks.end()) continue;
      block->second.entities.push_back(std::move(record));
    } else {
      dxf.entities.push_back(std::move(record));
    }
    ++carried;
  }
  return carried;
}

}  // namespace orvo::cad::dwg
