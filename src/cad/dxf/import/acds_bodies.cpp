#include <orvo/cad/dxf/import/acds_bodies.hpp>

#include <orvo/cad/acis_bridge/acis_bridge.hpp>
#include <orvo/cad/entities/acis_body.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/entities/surface_wireframe.hpp>

#include <kit/text/utf8.hpp>

#include <charconv>
#include <memory>
#include <optional>

namespace orvo::cad::dxf::import {

namespace {

namespace ent = cad::entities;

std::optional<tarsk::Handle> hex_handle(std::string_view text) {
  text = kit::utf8::trim(text);
  tarsk::Handle value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc{} || end != text.data() + text.size() || value == 0) return std::nullopt;
  return value;
}

// Entities whose record carried no ACIS data of its own.
bool bodiless(const ent::AcisRecord& r) { return r.acis_data.empty() && r.raw_modeler_data.empty(); }
bool bodiless(const ent::SurfaceKind& s) {
  if (!s.acis_data.empty() || !s.raw_modeler_data.empty()) return false;
  for (const auto& [code, value] : s.kind_fields) {
    if (code == 1 || code == 3 || code == 310) return false;
  }
  return true;
}

}  // namespace

std::unordered_map<tarsk::Handle, std::vector<std::uint8_t>> read_acds_bodies(std::string_view section) {
  std::unordered_map<tarsk::Handle, std::vector<std::uint8_t>> out;
  tarsk::Handle handle = 0;  // 0: none read
  std::vector<std::uint8_t> bytes;
  bool body = false, damaged = false;
  const auto finish = [&] {
    if (handle != 0 && body && !damaged && !bytes.empty()) out.insert_or_assign(handle, std::move(bytes));
    handle = 0;
    bytes.clear();
    body = damaged = false;
  };
  std::size_t at = 0;
  const auto next_line = [&]() -> std::optional<std::string_view> {
    if (at >= section.size()) return std::nullopt;
    std::size_t end = section.find('\n', at);
    if (end == std::string_view::npos) end = section.size();
    std::string_view line = section.substr(at, end - at);
    at = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
  };
  for (;;) {
    const auto code_line = next_line();
    const auto value = next_line();
    if (!code_line || !value) break;
    const std::string_view code = kit::utf8::trim(*code_line);
    if (code == "0") {
      finish();
      continue;
    }
    if (code == "320") {
      handle = hex_handle(*value).value_or(0);
    } else if (code == "2") {
      body = kit::utf8::trim(*value) == "ASM_Data";
    } else if (code == "310" && body) {
      if (auto chunk = acis_bridge::decode_hex(*value)) {
        bytes.insert(bytes.end(), chunk->begin(), chunk->end());
      } else {
        damaged = true;
      }
    }
  }
  finish();
  return out;
}

std::uint64_t attach_acds_bodies(std::string_view section, core::document::Document& doc) {
  if (section.empty()) return 0;
  auto bodies = read_acds_bodies(section);
  if (bodies.empty()) return 0;
  std::uint64_t attached = 0;
  const auto body_of = [&](const ent::EntityProperties& props) -> std::vector<std::uint8_t>* {
    const auto h = hex_handle(props.handle);
    if (!h) return nullptr;
    const auto it = bodies.find(*h);
    return it == bodies.end() ? nullptr : &it->second;
  };
  const auto give = [&](ent::Entity& e) {
    if (auto* a = ent::entity_cast<ent::AcisEntity>(e); a != nullptr && bodiless(a->record)) {
      if (auto* bytes = body_of(a->properties())) {
        a->record.raw_modeler_data = *bytes;
        // Shown as a body read with its record would be.
        a->decoded = std::make_shared<ent::AcisDecodedCell>();
        if (auto mesh = acis_bridge::import_acis_body(*bytes, "acdsdata")) {
          ent::DecodedAcisBody body;
          body.bounds = mesh->bounds;
          body.wireframe.reserve(mesh->edges.size());
          for (const auto& edge : mesh->edges) body.wireframe.push_back({edge[0], edge[1]});
          a->decoded->set(std::optional<ent::DecodedAcisBody>(std::move(body)));
        }
        ++attached;
      }
    } else if (auto* s = ent::entity_cast<ent::SurfaceEntity>(e); s != nullptr && bodiless(s->surface)) {
      if (auto* bytes = body_of(s->properties())) {
        s->surface.raw_modeler_data = *bytes;
        ent::ensure_surface_wireframe(*s);
        ++attached;
      }
    }
  };
  std::vector<core::document::EntityId> ids;
  for (const auto& [id, e] : doc.entities()) {
    if (e && (ent::entity_cast<ent::AcisEntity>(*e) || ent::entity_cast<ent::SurfaceEntity>(*e))) ids.push_back(id);
  }
  for (const core::document::EntityId id : ids) give(*doc.entity_mut(id));
  for (auto& [id, e] : doc.paper_entities) {
    if (e) give(*e);
  }
  for (auto& [layout, map] : doc.layout_entities) {
    for (auto& [id, e] : map) {
      if (e) give(*e);
    }
  }
  for (auto& [name, def] : doc.blocks) {
    for (core::document::BlockEntity& child : def.entities) {
      if (auto* a = std::get_if<kit::Box<core::document::block::Acis>>(&child)) give(**a);
      if (auto* s = std::get_if<kit::Box<core::document::block::Surface>>(&child)) give(**s);
    }
  }
  return attached;
}

}  // namespace orvo::cad::dxf::import
