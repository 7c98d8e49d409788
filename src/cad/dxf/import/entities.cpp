#include <orvo/cad/dxf/import/entities.hpp>

#include <orvo/cad/dxf/import/entity_conversion.hpp>
#include <orvo/cad/dxf/import/properties.hpp>
#include <orvo/cad/dxf/import/proxy_graphics.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/underlay.hpp>

#include <tarsk/entities/hatch.hpp>

#include <kit/log.hpp>
#include <kit/par.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <unordered_map>

#include <memory>
#include <variant>
#include <vector>

namespace orvo::cad::dxf::import {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dxf::import::entities";

bool passes_filter(const tarsk::DxfEntity& e, const EntityPassOptions& options) {
  if (!options.layer_filter) return true;
  return options.layer_filter->count(kit::utf8::to_upper(e.layer())) != 0;
}

// The outcome of one entity, decided without the document so it can run on any worker.
struct Converted {
  enum class Kind : std::uint8_t { Entity, Unsupported, Failed, Filtered, Dropped, Attribute };
  Kind kind = Kind::Dropped;
  std::vector<std::unique_ptr<entities::Entity>> made;  // a proxy may draw several
  std::optional<DxfImportError> error;
};

// An underlay names its sheet through its definition object: file (1) and sheet (2).
void name_underlay_sheet(entities::UnderlayEntity& u, const tarsk::DxfDocument& source) {
  if (u.underlay.definition_handle == 0) return;
  const tarsk::DxfObject* def = source.objects.find(u.underlay.definition_handle);
  if (def == nullptr) {
    for (const tarsk::DxfObject& o : source.objects.items) {
      if (o.handle == u.underlay.definition_handle) def = &o;
    }
  }
  if (def == nullptr) return;
  for (const tarsk::RawPair& p : def->raw_pairs) {
    if (p.code == 1 && u.definition_file.empty()) u.definition_file = p.value;
    if (p.code == 2 && u.definition_sheet.empty()) u.definition_sheet = p.value;
  }
}

Converted convert_one(const tarsk::DxfEntity& e, const tarsk::DxfDocument& source, const EntityPassOptions& options,
                      std::span<const tarsk::DxfLinetype> linetypes) {
  Converted out;
  if (!passes_filter(e, options)) {
    out.kind = Converted::Kind::Filtered;
    return out;
  }
  // Standalone attributes go to the reference before them, which only the serial pass knows.
  if (e.kind() == tarsk::DxfEntityKind::Attrib) {
    out.kind = Converted::Kind::Attribute;
    return out;
  }
  // Ids are given in file order once every conversion is done.
  if (const auto* proxy = tarsk::entity_cast<tarsk::ProxyEntity>(e); proxy && proxy->original_type == "ACAD_PROXY_ENTITY") {
    out.made = convert_proxy_multi(*proxy, 0, linetypes);
    out.kind = out.made.empty() ? Converted::Kind::Dropped : Converted::Kind::Entity;
    return out;
  }
  const auto* raw = tarsk::entity_cast<tarsk::ProxyEntity>(e);
  auto converted = raw != nullptr && raw->original_type == "IMAGE"
                       ? convert_image(*raw, entities::EntityId{0}, source, options.base_directory, linetypes)
                   : e.kind() == tarsk::DxfEntityKind::Image
                       ? convert_image(e, entities::EntityId{0}, source, options.base_directory, linetypes)
                   : e.kind() == tarsk::DxfEntityKind::MLeader
                       ? convert_mleader(e, entities::EntityId{0}, &source, linetypes)
                       : convert_entity_with_ocs(e, entities::EntityId{0}, linetypes);
  if (converted) {
    if (auto* u = entities::entity_cast<entities::UnderlayEntity>(**converted)) name_underlay_sheet(*u, source);
    out.kind = Converted::Kind::Entity;
    out.made.push_back(std::move(*converted));
    return out;
  }
  out.kind = converted.error().as<DxfImportError::UnsupportedEntity>() ? Converted::Kind::Unsupported
                                                                      : Converted::Kind::Failed;
  out.error = converted.error();
  return out;
}

// The layout drawn in the paper-space block `block_name` (*Paper_Space, *Paper_SpaceN): the LAYOUT
// object that points at the block's record, else the layout given that block name, else the only
// paper layout for *Paper_Space itself. Empty for other blocks or when none matches.
std::string layout_for_paper_block(const tarsk::DxfDocument& source, const core::document::Document& doc,
                                   std::string_view block_name) {
  const std::string upper = kit::utf8::to_upper(block_name);
  constexpr std::string_view kPrefix = "*PAPER_SPACE";
  if (upper.compare(0, kPrefix.size(), kPrefix) != 0) return {};
  if (const tarsk::DxfBlockRecord* record = source.find_block_record(block_name); record && record->handle != 0) {
    for (const tarsk::DxfObject& o : source.objects.items) {
      const auto* layout = o.as<tarsk::DxfObject::Layout>();
      if (layout && layout->block_record_handle == record->handle) return layout->name;
    }
  }
  for (const core::document::Layout& l : doc.layouts) {
    if (!l.is_model && kit::utf8::to_upper(l.block_name) == upper) return l.name;
  }
  if (upper == kPrefix) {
    const core::document::Layout* only = nullptr;
    for (const core::document::Layout& l : doc.layouts) {
      if (l.is_model) continue;
      if (only != nullptr) return {};
      only = &l;
    }
    if (only != nullptr) return only->name;
  }
  return {};
}

// An associative hatch keeps the ids of the entities its boundary was made from.
void link_associative_hatches(const std::vector<const tarsk::DxfEntity*>& list, const EntityPassOptions& options,
                              const std::unordered_map<std::string, entities::EntityId>& by_handle,
                              core::document::Document& doc) {
  if (by_handle.empty()) return;
  for (const tarsk::DxfEntity* e : list) {
    const auto* h = tarsk::entity_cast<tarsk::Hatch>(*e);
    if (h == nullptr || !h->associative || !passes_filter(*e, options)) continue;
    const auto self = by_handle.find(handle_text(e->handle()));
    if (self == by_handle.end()) continue;
    std::vector<entities::EntityId> ids;
    for (const tarsk::HatchBoundaryPath& path : h->boundary_paths) {
      for (const std::string& source : path.source_object_handles) {
        if (const auto it = by_handle.find(kit::ascii_upper(source)); it != by_handle.end()) ids.push_back(it->second);
      }
    }
    if (ids.empty()) continue;
    entities::Entity* target = doc.entity_mut(self->second);
    if (auto* hatch = target != nullptr ? entities::entity_cast<entities::Hatch>(*target) : nullptr) {
      hatch->boundary_ids = std::move(ids);
    }
  }
}

}  // namespace

kit::Result<EntityImportStats, DxfImportError> import_entities(const tarsk::DxfDocument& source,
                                                               core::document::Document& doc,
                                                               const EntityPassOptions& options) {
  install_linetype_table(source);
  const std::vector<tarsk::DxfLinetype> linetypes = installed_linetypes();
  // Readers keep paper-space entities in the one list (flagged); edits may have split them off.
  std::vector<const tarsk::DxfEntity*> list;
  list.reserve(source.entities.size() + source.paper_space_entities.size());
  for (const tarsk::DxfEntityBox& e : source.entities) list.push_back(e.get());
  for (const tarsk::DxfEntityBox& e : source.paper_space_entities) list.push_back(e.get());
  // The layouts that are not current keep their paper-space entities in their own *Paper_SpaceN
  // blocks; they follow the ENTITIES section, tagged with their layout's name.
  std::vector<std::string> layout_of(list.size());
  for (const auto& [name, block] : source.blocks) {
    // *Paper_Space itself is the current layout, whose entities the section holds.
    if (kit::utf8::to_upper(name) == "*PAPER_SPACE") continue;
    const std::string layout = layout_for_paper_block(source, doc, name);
    if (layout.empty()) continue;
    for (const tarsk::DxfEntityBox& e : block.entities) {
      list.push_back(e.get());
      layout_of.push_back(layout);
    }
  }
  const bool parallel = options.road == EntityRoad::Parallel ||
                        (options.road == EntityRoad::Auto && list.size() >= kParallelEntityThreshold);

  EntityImportStats stats;
  std::uint64_t next_id = 1;
  // Paper-space entities of the section belong to the layout drawn in *Paper_Space.
  const std::string active_paper_layout = layout_for_paper_block(source, doc, "*Paper_Space");
  // Both roads add in file order on this thread, so both attach attributes and link hatches.
  std::optional<entities::EntityId> last_insert;
  std::unordered_map<std::string, entities::EntityId> by_handle;
  auto record = [&](const tarsk::DxfEntity& e, Converted& c,
                    const std::string& layout) -> std::optional<DxfImportError> {
    switch (c.kind) {
      case Converted::Kind::Entity:
        ++stats.converted_sources;
        for (std::unique_ptr<entities::Entity>& made : c.made) {
          made->set_id(entities::EntityId{next_id++});
          if (&made == &c.made.front()) {
            const std::string handle = handle_text(e.handle());
            if (handle != "0") by_handle.insert_or_assign(handle, made->id());
          }
          if (entities::entity_cast<entities::Insert>(*made)) last_insert = made->id();
          if (!layout.empty()) {
            made->properties_mut().paper_space = true;
            made->properties_mut().aux_text = layout;
            ++stats.from_layout_blocks;
          } else if (made->properties().paper_space) {
            made->properties_mut().aux_text = active_paper_layout;
          }
          doc.add_entity(std::move(made));
          ++stats.imported;
        }
        return std::nullopt;
      case Converted::Kind::Attribute: {
        const auto* a = tarsk::entity_cast<tarsk::Attrib>(e);
        entities::Entity* target = last_insert && a != nullptr ? doc.entity_mut(*last_insert) : nullptr;
        auto* insert = target != nullptr ? entities::entity_cast<entities::Insert>(*target) : nullptr;
        if (insert == nullptr) {
          ++stats.skipped;
          ++stats.detail.unsupported["Attrib"];
          return std::nullopt;
        }
        entities::AttributeRecord rec;
        rec.value = a->value;
        rec.tag = a->tag;
        rec.insertion = {a->position.x, a->position.y};
        if (a->second_point) rec.alignment_point = entities::Point2{a->second_point->x, a->second_point->y};
        rec.height = a->height;
        rec.rotation = a->rotation;
        rec.width_factor = a->width_factor;
        rec.halign = static_cast<std::uint8_t>(a->halign);
        rec.valign = static_cast<std::uint8_t>(a->valign);
        rec.flags = static_cast<std::uint16_t>(a->flags);
        KIT_LOG_DEBUG(kLogTarget, "Adding ATTRIB '{}' = '{}' to INSERT '{}'", rec.tag, rec.value, insert->block_name);
        insert->attributes.push_back(std::move(rec));
        insert->has_attributes = true;
        ++next_id;  // the attribute takes an id of its own, as it would standing alone
        return std::nullopt;
      }
      case Converted::Kind::Filtered:
        ++stats.skipped;
        ++stats.detail.filtered[entity_report_name(e)];
        return std::nullopt;
      case Converted::Kind::Dropped:
        ++stats.skipped;
        ++stats.detail.unsupported[entity_report_name(e)];
        return std::nullopt;
      case Converted::Kind::Unsupported:
        KIT_LOG_DEBUG(kLogTarget, "[IMPORT] skipped unsupported entity type: {}", c.error->to_string());
        ++stats.skipped;
        ++stats.detail.unsupported[entity_report_name(e)];
        return std::nullopt;
      case Converted::Kind::Failed:
        if (!options.skip_failed_entities) return c.error;
        KIT_LOG_WARN(kLogTarget, "Entity conversion failed: {}", c.error->to_string());
        ++stats.failed;
        ++stats.detail.failed[entity_report_name(e)];
        return std::nullopt;
    }
    return std::nullopt;
  };

  if (!parallel) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const tarsk::DxfEntity& e = *list[i];
      if (passes_filter(e, options)) {
        ++stats.total;
        if (options.max_entities != 0 && stats.imported >= options.max_entities) break;
      }
      Converted c = convert_one(e, source, options, linetypes);
      if (auto error = record(e, c, layout_of[i])) return tl::make_unexpected(std::move(*error));
    }
    link_associative_hatches(list, options, by_handle, doc);
    return stats;
  }

  const std::size_t n =
      options.max_entities != 0 && options.max_entities < list.size() ? options.max_entities : list.size();
  std::vector<Converted> results =
      kit::par::map_indexed<Converted>(n, [&](std::size_t i) { return convert_one(*list[i], source, options, linetypes); });
  stats.total = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (auto error = record(*list[i], results[i], layout_of[i])) return tl::make_unexpected(std::move(*error));
  }
  link_associative_hatches(list, options, by_handle, doc);
  return stats;
}

}  // namespace orvo::cad::dxf::import
