#include <orvo/cad/dxf/export/document_export.hpp>

#include <orvo/cad/dxf/export/entity_export.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/core/document/render_cache.hpp>

#include <kit/text/ascii.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace orvo::cad::dxf::dxf_export {

namespace {

namespace ent = cad::entities;
namespace docs = core::document;

tarsk::Point3D p3(kit::Vec2 p) { return {p.x, p.y, 0.0}; }

void export_header(const docs::Document& doc, tarsk::DxfHeader& h) {
  const docs::DrawingSettings& s = doc.settings;
  h.clayer = doc.layers.current.empty() ? std::string("0") : doc.layers.current;
  h.textstyle = doc.text_styles.current.empty() ? std::string("STANDARD") : doc.text_styles.current;
  h.celtype = doc.current_linetype.empty() ? std::string("BYLAYER") : doc.current_linetype;
  h.ltscale = s.ltscale;
  h.textsize = s.textsize;
  h.dimscale = s.dimscale;
  h.pdsize = s.pdsize;
  h.pdmode = s.pdmode;
  h.sketchinc = s.sketchinc;
  h.insbase = p3(s.insbase);
  h.limmin = {s.limmin.x, s.limmin.y};
  h.limmax = {s.limmax.x, s.limmax.y};
  if (s.extmin.x <= s.extmax.x && s.extmin.y <= s.extmax.y) {
    h.extmin = p3(s.extmin);
    h.extmax = p3(s.extmax);
  }
  h.angbase = s.angbase;
  h.angdir = s.angdir;
  h.lunits = s.lunits;
  h.luprec = s.luprec;
  h.insunits = s.insunits;
  h.measurement = s.measurement;
  h.celweight = s.celweight;
  h.fillmode = s.fillmode;
  h.mirrtext = s.mirrtext;
  h.lwdisplay = s.lwdisplay;
}

// The palette index of an exact palette colour; none when the colour is only a true colour.
std::optional<std::uint8_t> palette_index(const std::array<std::uint8_t, 3>& rgb) {
  const auto& palette = docs::aci_palette();
  for (std::size_t i = 1; i < 256; ++i) {
    if (palette[i] == rgb) return static_cast<std::uint8_t>(i);
  }
  return std::nullopt;
}

void export_layers(const docs::Document& doc, tarsk::DxfDocument& out) {
  for (const docs::Layer& l : doc.layers.layers) {
    tarsk::DxfLayer layer;
    layer.name = l.name;
    layer.linetype = l.linetype.empty() ? std::string("Continuous") : l.linetype;
    if (const auto index = palette_index(l.color)) {
      layer.color = tarsk::color::Index{*index};
    } else {
      layer.color = tarsk::color::Index{7};
      layer.true_color = static_cast<std::int32_t>((std::uint32_t{l.color[0]} << 16) | (std::uint32_t{l.color[1]} << 8) |
                                                   l.color[2]);
    }
    layer.on = l.on;
    layer.frozen = l.frozen;
    layer.locked = l.locked;
    layer.plottable = l.plottable;
    layer.lineweight = l.lineweight >= 0.0f ? static_cast<std::int16_t>(std::lround(l.lineweight * 100.0f)) : -1;
    if (l.transparency) layer.transparency = static_cast<std::int32_t>(0x02000000u | *l.transparency);
    out.add_layer(std::move(layer));
  }
}

void export_linetypes(const docs::Document& doc, tarsk::DxfDocument& out) {
  for (const auto& [name, dashes] : doc.linetype_dashes) {
    if (kit::iequals_ascii(name, "CONTINUOUS") || kit::iequals_ascii(name, "BYLAYER") ||
        kit::iequals_ascii(name, "BYBLOCK")) {
      continue;
    }
    tarsk::DxfLinetype lt;
    lt.name = name;
    if (const auto it = doc.linetype_descriptions.find(name); it != doc.linetype_descriptions.end()) {
      lt.description = it->second;
    }
    for (const double d : dashes) {
      tarsk::DxfLinetypeElement element;
      element.length = d;
      lt.elements.push_back(std::move(element));
      lt.pattern_length += std::fabs(d);
    }
    out.add_linetype(std::move(lt));
  }
}

void export_text_styles(const docs::Document& doc, tarsk::DxfDocument& out) {
  for (const auto& [key, s] : doc.text_styles.styles) {
    tarsk::DxfTextStyle style;
    style.name = s.name.empty() ? key : s.name;
    style.font = s.font.empty() ? std::string("txt") : s.font;
    style.big_font = s.bigfont;
    style.fixed_height = s.height;
    style.width_factor = s.width_factor;
    style.oblique_angle = s.oblique_angle;
    style.flags = s.flags;
    style.generation_flags = s.generation_flags;
    if (s.last_height > 0.0) style.last_height = s.last_height;
    out.add_text_style(std::move(style));
  }
}

// The properties of a block record that keeps them as plain fields.
template <class R>
tarsk::EntityCommon block_common(const R& r) {
  tarsk::EntityCommon c;
  c.layer = r.layer.empty() ? std::string("0") : r.layer;
  if (r.true_color) {
    const std::uint32_t v = *r.true_color;
    c.color = tarsk::color::TrueColor{static_cast<std::uint8_t>((v >> 16) & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
                                      static_cast<std::uint8_t>(v & 0xFF)};
  } else {
    c.color = tarsk::color_from_aci(r.color);
  }
  c.lineweight = r.lineweight;
  return c;
}

template <class Q>
tarsk::DxfEntityBox block_quad(const auto& r) {
  Q q;
  q.common = block_common(r);
  q.corner1 = p3(r.corner1);
  q.corner2 = p3(r.corner2);
  q.corner3 = p3(r.corner3);
  q.corner4 = p3(r.corner4);
  return tarsk::make_entity(std::move(q));
}

// Block records that have no live form of their own, written from the record itself.
std::optional<tarsk::DxfEntityBox> block_record_entity(const docs::BlockEntity& record) {
  if (const auto* r = std::get_if<docs::block::Solid>(&record)) return block_quad<tarsk::Solid>(*r);
  if (const auto* r = std::get_if<docs::block::Trace>(&record)) return block_quad<tarsk::Trace>(*r);
  if (const auto* r = std::get_if<docs::block::Attrib>(&record)) {
    tarsk::AttDef a;
    a.common = block_common(*r);
    a.position = p3(r->position);
    a.height = r->height;
    a.default_value = r->value;
    a.tag = r->tag;
    a.prompt = r->prompt;
    a.flags = static_cast<std::int16_t>(r->flags);
    a.rotation = r->rotation;
    a.width_factor = r->width_factor;
    a.oblique_angle = r->oblique_angle;
    if (!r->style.empty()) a.style_name = r->style;
    a.halign = static_cast<tarsk::TextHAlign>(std::min<std::uint8_t>(r->halign, 5));
    a.valign = static_cast<tarsk::TextVAlign>(std::min<std::uint8_t>(r->valign, 3));
    return tarsk::make_entity(std::move(a));
  }
  return std::nullopt;
}

bool is_space_block(std::string_view name) {
  return kit::iequals_ascii(name, "*Model_Space") || kit::iequals_ascii(name, "*Paper_Space") ||
         (name.size() > 12 && kit::iequals_ascii(name.substr(0, 12), "*Paper_Space"));
}

void export_blocks(const docs::Document& doc, ExportedDxf& out) {
  for (const auto& [name, def] : doc.blocks) {
    if (is_space_block(name)) continue;
    tarsk::DxfBlock block;
    block.name = def.name.empty() ? name : def.name;
    block.base_point = p3(def.base_point);
    block.description = def.description;
    block.xref_path = def.xref_path;
    if (def.is_xref) block.flags = static_cast<std::int16_t>(block.flags | 4 | (def.is_overlay ? 8 : 0));
    if (name.starts_with('*')) block.flags = static_cast<std::int16_t>(block.flags | 1);
    for (std::size_t i = 0; i < def.entities.size(); ++i) {
      const std::unique_ptr<ent::Entity> live = doc.block_sub_entity(name, i);
      if (live == nullptr) {
        if (auto record = block_record_entity(def.entities[i])) {
          block.entities.push_back(std::move(*record));
          continue;
        }
        ++out.block_left_out[std::string(docs::block_entity_variant_name(def.entities[i].index()))];
        continue;
      }
      if (auto record = export_entity(*live)) {
        block.entities.push_back(std::move(*record));
      } else {
        ++out.block_left_out[std::string(live->type_name())];
      }
    }
    out.document.add_block(std::move(block));
  }
}

// Entities in drawing order (the order the user sees them stacked in), then by id.
std::vector<const ent::Entity*> ordered(const docs::Document& doc, const docs::EntityMap& map) {
  std::vector<const ent::Entity*> list;
  list.reserve(map.size());
  for (const auto& [id, e] : map) {
    if (e != nullptr) list.push_back(e.get());
  }
  auto key = [&](const ent::Entity* e) {
    return std::pair{doc.draw_order_of(e->id()).value_or(UINT64_MAX), e->id().value};
  };
  std::sort(list.begin(), list.end(), [&](const ent::Entity* a, const ent::Entity* b) { return key(a) < key(b); });
  return list;
}

void export_entities(const docs::Document& doc, const docs::EntityMap& map, bool paper, ExportedDxf& out) {
  for (const ent::Entity* e : ordered(doc, map)) {
    auto record = export_entity(*e);
    if (!record) {
      ++out.left_out[std::string(e->type_name())];
      continue;
    }
    if (const auto* pl = ent::entity_cast<ent::Polyline>(*e); pl != nullptr && pl->display_name) {
      ++out.written_as_polyline[std::string(*pl->display_name)];
    }
    const bool in_paper = paper || e->properties().paper_space;
    (*record)->common_mut().paper_space = in_paper;
    (in_paper ? out.document.paper_space_entities : out.document.entities).push_back(std::move(*record));
    ++out.entities;
  }
}

}  // namespace

ExportedDxf export_dxf_document(const docs::Document& doc) {
  ExportedDxf out;
  export_header(doc, out.document.header);
  export_linetypes(doc, out.document);
  export_layers(doc, out.document);
  export_text_styles(doc, out.document);
  for (const auto& [key, name] : doc.registered_appids) {
    tarsk::DxfAppId app;
    app.name = name;
    out.document.add_appid(std::move(app));
  }
  export_blocks(doc, out);
  export_entities(doc, doc.entities(), false, out);
  export_entities(doc, doc.paper_entities, true, out);
  for (const auto& [layout, map] : doc.layout_entities) export_entities(doc, map, true, out);
  return out;
}

}  // namespace orvo::cad::dxf::dxf_export
