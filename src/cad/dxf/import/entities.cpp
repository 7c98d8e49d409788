#include <orvo/cad/dxf/import/entities.hpp>

#include <orvo/cad/dxf/import/entity_conversion.hpp>
#include <orvo/cad/dxf/import/properties.hpp>

#include <kit/log.hpp>
#include <kit/par.hpp>
#include <kit/text/utf8.hpp>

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
  enum class Kind : std::uint8_t { Entity, Unsupported, Failed, Filtered, Dropped };
  Kind kind = Kind::Dropped;
  std::unique_ptr<entities::Entity> entity;
  std::optional<DxfImportError> error;
};

Converted convert_one(const tarsk::DxfEntity& e, const EntityPassOptions& options,
                      std::span<const tarsk::DxfLinetype> linetypes) {
  Converted out;
  if (!passes_filter(e, options)) {
    out.kind = Converted::Kind::Filtered;
    return out;
  }
  // Standalone attributes need the reference before them; the library attaches those it can.
  if (e.kind() == tarsk::DxfEntityKind::Attrib) {
    out.kind = Converted::Kind::Dropped;
    return out;
  }
  // Ids are given in file order once every conversion is done.
  auto converted = convert_entity_with_ocs(e, entities::EntityId{0}, linetypes);
  if (converted) {
    out.kind = Converted::Kind::Entity;
    out.entity = std::move(*converted);
    return out;
  }
  out.kind = converted.error().as<DxfImportError::UnsupportedEntity>() ? Converted::Kind::Unsupported
                                                                      : Converted::Kind::Failed;
  out.error = converted.error();
  return out;
}

// The layout whose block is `block_name` when that is a *Paper_SpaceN block; empty otherwise.
std::string layout_for_paper_block(const core::document::Document& doc, std::string_view block_name) {
  const std::string upper = kit::utf8::to_upper(block_name);
  constexpr std::string_view kPrefix = "*PAPER_SPACE";
  if (upper.size() <= kPrefix.size() || upper.compare(0, kPrefix.size(), kPrefix) != 0) return {};
  for (const core::document::Layout& l : doc.layouts) {
    if (!l.is_model && kit::utf8::to_upper(l.block_name) == upper) return l.name;
  }
  return {};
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
    const std::string layout = layout_for_paper_block(doc, name);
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
  auto record = [&](const tarsk::DxfEntity& e, Converted& c,
                    const std::string& layout) -> std::optional<DxfImportError> {
    switch (c.kind) {
      case Converted::Kind::Entity:
        c.entity->set_id(entities::EntityId{next_id++});
        if (!layout.empty()) {
          c.entity->properties_mut().paper_space = true;
          c.entity->properties_mut().aux_text = layout;
        }
        doc.add_entity(std::move(c.entity));
        ++stats.imported;
        return std::nullopt;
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
      Converted c = convert_one(e, options, linetypes);
      if (auto error = record(e, c, layout_of[i])) return tl::make_unexpected(std::move(*error));
    }
    return stats;
  }

  const std::size_t n =
      options.max_entities != 0 && options.max_entities < list.size() ? options.max_entities : list.size();
  std::vector<Converted> results =
      kit::par::map_indexed<Converted>(n, [&](std::size_t i) { return convert_one(*list[i], options, linetypes); });
  stats.total = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (auto error = record(*list[i], results[i], layout_of[i])) return tl::make_unexpected(std::move(*error));
  }
  return stats;
}

}  // namespace orvo::cad::dxf::import
