#include <orvo/cad/dxf/export/change_baseline.hpp>

#include <orvo/cad/dxf/export/document_export.hpp>
#include <orvo/cad/dxf/export/entity_export.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/image.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/mline.hpp>
#include <orvo/cad/entities/underlay.hpp>

#include <tarsk/entities/records.hpp>
#include <tarsk/entities/spline_leader_mline.hpp>
#include <tarsk/writer/context.hpp>

#include <kit/hash.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <set>

#include <fmt/format.h>

namespace orvo::cad::dxf::dxf_export {

namespace {

namespace ent = cad::entities;
namespace docs = core::document;

// Writes records into one reused buffer and hashes the text. Handles are left out of the
// record (each write hands out the same fresh ones), so the digest speaks of content only.
struct RecordDigester {
  tarsk::writer::detail::WriteContext ctx{tarsk::writer::DxfFormat::Ascii, tarsk::DxfVersion::R2018, std::nullopt};

  std::uint64_t digest(tarsk::DxfEntity& record) {
    const tarsk::Handle handle = record.common().handle;
    record.common_mut().handle = 0;
    ctx.next_handle = 1;
    ctx.used.clear();
    ctx.out.bytes().clear();
    tarsk::writer::detail::write_entity(ctx, record);
    record.common_mut().handle = handle;
    return kit::siphash13(std::string_view(ctx.out.bytes()));
  }
};

template <class F>
void for_each_entity(const docs::Document& doc, F&& f) {
  for (const auto& [id, e] : doc.entities()) {
    if (e) f(*e, false);
  }
  for (const auto& [id, e] : doc.paper_entities) {
    if (e) f(*e, true);
  }
  for (const auto& [layout, map] : doc.layout_entities) {
    for (const auto& [id, e] : map) {
      if (e) f(*e, true);
    }
  }
}

EntityFingerprint fingerprint(const ent::Entity& e, bool paper, RecordDigester& digester) {
  EntityFingerprint f;
  const ent::EntityProperties& props = e.properties();
  f.handle = props.handle == "0" ? std::string() : props.handle;
  f.layer = props.layer;
  f.type_name = e.type_name();
  f.paper_space = paper || props.paper_space;
  std::vector<tarsk::DxfEntityBox> records = export_entity_records(e);
  if (!records.empty()) {
    // Carriers chained in order: an edit to any of them counts.
    for (tarsk::DxfEntityBox& record : records) {
      const std::uint64_t link[2] = {f.record_digest, digester.digest(*record)};
      f.record_digest = kit::siphash13(std::string_view(reinterpret_cast<const char*>(link), sizeof link));
    }
    // A clip boundary travels in objects beside the record.
    if (const auto* in = ent::entity_cast<ent::Insert>(e); in != nullptr && in->clip_enabled) {
      std::string clip = fmt::format("{}", in->clip_polygonal);
      for (const ent::Point2& p : in->clip_boundary) clip += fmt::format(";{},{}", p.x, p.y);
      f.record_digest ^= kit::siphash13(std::string_view(clip));
    }
    // Break gaps travel in objects beside the record.
    if (const auto* d = ent::entity_cast<ent::Dimension>(e); d != nullptr && !d->breaks.empty()) {
      std::string gaps;
      for (const auto& [a, b] : d->breaks) gaps += fmt::format(";{},{},{},{}", a.x, a.y, b.x, b.y);
      f.record_digest ^= kit::siphash13(std::string_view(gaps));
    }
  } else if (const auto* image = ent::entity_cast<ent::Image>(e)) {
    auto r = image_record(*image, 0);
    f.record_digest = digester.digest(*r) ^ kit::siphash13(std::string_view(image->file_path));
  } else if (const auto* mline = ent::entity_cast<ent::MLine>(e)) {
    auto r = mline_record(*mline, 0);
    f.record_digest = digester.digest(*r);
  }
  return f;
}

// The handle of the source's object of `type` whose pair of `code` reads `value`; 0 when none.
tarsk::Handle find_object(const tarsk::DxfDocument& source, std::string_view type, std::int32_t code,
                          std::string_view value, bool ignore_case) {
  for (const tarsk::DxfObject& o : source.objects.items) {
    if (o.object_type != type) continue;
    for (const tarsk::RawPair& p : o.raw_pairs) {
      if (p.code != code) continue;
      const std::string_view v = kit::utf8::trim(p.value);
      if (ignore_case ? kit::iequals_ascii(v, value) : v == value) return o.handle;
    }
  }
  return 0;
}

// The record of a changed entity, or none when the delta cannot carry it.
std::optional<tarsk::DxfEntityBox> delta_record(const ent::Entity& e, const tarsk::DxfDocument& source, bool modified) {
  if (const auto* image = ent::entity_cast<ent::Image>(e)) {
    // A modified image keeps its old definition (the document carries it over); a new one needs
    // a definition of its file in the source.
    tarsk::Handle def = 0;
    if (!modified && !image->file_path.empty()) {
      def = find_object(source, "IMAGEDEF", 1, image->file_path, false);
      if (def == 0) return std::nullopt;
    }
    return image_record(*image, def);
  }
  if (const auto* mline = ent::entity_cast<ent::MLine>(e)) {
    const std::string style = mline->style_name.empty() ? std::string("Standard") : mline->style_name;
    const tarsk::Handle h = find_object(source, "MLINESTYLE", 2, style, true);
    if (h == 0 || mline->vertices.empty()) return std::nullopt;
    return mline_record(*mline, h);
  }
  // An underlay needs its definition among the source's objects; without one it would be
  // written as a bare point.
  if (const auto* u = ent::entity_cast<ent::UnderlayEntity>(e)) {
    const tarsk::Handle def = u->underlay.definition_handle;
    if (def == 0 || source.objects.find(def) == nullptr) return std::nullopt;
  }
  // A clip lives in objects of its own, which a delta cannot rewrite.
  if (const auto* in = ent::entity_cast<ent::Insert>(e); in != nullptr && in->clip_enabled) return std::nullopt;
  // So do a dimension's break gaps: a changed or added dimension with gaps, or one whose gaps
  // the source may hold, takes the full road.
  if (const auto* d = ent::entity_cast<ent::Dimension>(e)) {
    const bool source_has_breaks = std::any_of(source.objects.items.begin(), source.objects.items.end(),
                                               [](const tarsk::DxfObject& o) { return o.object_type == "BREAKDATA"; });
    if (!d->breaks.empty() || source_has_breaks) return std::nullopt;
  }
  // A kind written as several carriers cannot replace one record of the file.
  std::vector<tarsk::DxfEntityBox> records = export_entity_records(e);
  if (records.size() != 1) return std::nullopt;
  return std::move(records.front());
}

}  // namespace

TablesSnapshot snapshot_tables(const docs::Document& doc) {
  TablesSnapshot t;
  t.layers = doc.layers.layers;
  t.layer_states = doc.layers.states;
  t.current_layer = doc.layers.current;
  t.linetypes = doc.linetype_dashes;
  t.text_styles = doc.text_styles.styles;
  t.dimension_styles = doc.dimension_styles.styles;
  t.current_dimension_style = doc.dimension_styles.current;
  t.ucs = doc.ucs.systems;
  t.views = doc.views;
  t.settings = doc.settings;
  t.viewport_configs = doc.viewport_configs;
  t.summary = doc.summary;
  t.mline_styles = doc.mline_styles;
  t.table_styles = doc.table_styles;
  for (const auto& [name, marks] : doc.linetype_marks) {
    if (marks) t.linetype_marks[name] = *marks;
  }
  RecordDigester digester;
  for (const auto& [name, def] : doc.blocks) {
    // Entities are chained in order so that a swap of two counts as a change.
    std::uint64_t digest = 0;
    for (std::size_t i = 0; i < def.entities.size(); ++i) {
      std::uint64_t d = def.entities[i].index() + 1;
      const std::unique_ptr<ent::Entity> live = doc.block_sub_entity(name, i);
      if (live) {
        for (tarsk::DxfEntityBox& record : export_entity_records(*live)) d = d * 31 + digester.digest(*record);
      } else if (std::optional<tarsk::DxfEntityBox> record = block_record_entity(name, def.entities[i])) {
        d ^= digester.digest(**record);
      }
      const std::uint64_t link[3] = {digest, d, def.is_shown(i) ? 1u : 0u};
      digest = kit::siphash13(std::string_view(reinterpret_cast<const char*>(link), sizeof link));
    }
    t.blocks[name] = {def.entities.size(), def.base_point, digest};
  }
  return t;
}

ChangeBaseline build_change_baseline(const docs::Document& doc) { return build_change_baseline(doc, {}); }

ChangeBaseline build_change_baseline(const docs::Document& doc,
                                     const std::vector<std::pair<docs::EntityId, tarsk::Handle>>& assigned) {
  ChangeBaseline b;
  RecordDigester digester;
  for_each_entity(doc, [&](const ent::Entity& e, bool paper) { b.entities[e.id().value] = fingerprint(e, paper, digester); });
  for (const auto& [id, handle] : assigned) {
    if (const auto it = b.entities.find(id.value); it != b.entities.end()) it->second.handle = fmt::format("{:X}", handle);
  }
  b.tables = snapshot_tables(doc);
  return b;
}

EntityDiff diff_against_baseline(const ChangeBaseline& baseline, const docs::Document& doc) {
  EntityDiff diff;
  RecordDigester digester;
  std::set<std::uint64_t> present;
  for_each_entity(doc, [&](const ent::Entity& e, bool paper) {
    present.insert(e.id().value);
    const auto it = baseline.entities.find(e.id().value);
    if (it == baseline.entities.end()) {
      diff.added.push_back(e.id());
      return;
    }
    if (fingerprint(e, paper, digester).same_content(it->second)) return;
    if (it->second.handle.empty()) {
      ++diff.unmatched;
    } else {
      diff.modified.emplace_back(it->second.handle, e.id());
    }
  });
  for (const auto& [id, f] : baseline.entities) {
    if (present.contains(id)) continue;
    if (f.handle.empty()) {
      ++diff.unmatched;
    } else {
      diff.removed.push_back(f.handle);
    }
  }
  std::sort(diff.added.begin(), diff.added.end(), [](auto a, auto b) { return a.value < b.value; });
  std::sort(diff.removed.begin(), diff.removed.end());
  std::sort(diff.modified.begin(), diff.modified.end(),
            [](const auto& a, const auto& b) { return std::pair{a.first, a.second.value} < std::pair{b.first, b.second.value}; });
  return diff;
}

DxfDelta build_dxf_delta(const EntityDiff& diff, const docs::Document& doc, tarsk::DxfDocument& source) {
  DxfDelta out;
  source.rebuild_handle_index();
  source.reconcile_handles();
  auto find = [&](docs::EntityId id) -> const ent::Entity* {
    if (const ent::Entity* e = doc.entity(id)) return e;
    if (const auto it = doc.paper_entities.find(id); it != doc.paper_entities.end()) return it->second.get();
    for (const auto& [layout, map] : doc.layout_entities) {
      if (const auto it = map.find(id); it != map.end()) return it->second.get();
    }
    return nullptr;
  };
  auto in_paper = [&](docs::EntityId id) { return doc.entity(id) == nullptr; };
  for (const docs::EntityId id : diff.added) {
    const ent::Entity* e = find(id);
    if (e == nullptr) continue;
    auto record = delta_record(*e, source, false);
    if (!record) {
      out.unconvertible.emplace_back(e->type_name());
      continue;
    }
    (*record)->common_mut().paper_space = in_paper(id) || e->properties().paper_space;
    if ((*record)->common().handle == 0) (*record)->common_mut().handle = source.next_handle++;
    out.assigned.emplace_back(id, (*record)->common().handle);
    out.delta.added.push_back(std::move(*record));
  }
  for (const std::string& handle : diff.removed) {
    if (const auto h = kept_handle(handle)) out.delta.removed.push_back(*h);
  }
  for (const auto& [handle, id] : diff.modified) {
    const ent::Entity* e = find(id);
    const auto h = kept_handle(handle);
    if (e == nullptr || !h) continue;
    auto record = delta_record(*e, source, true);
    if (!record) {
      out.unconvertible.emplace_back(e->type_name());
      continue;
    }
    (*record)->common_mut().handle = *h;
    (*record)->common_mut().paper_space = in_paper(id) || e->properties().paper_space;
    out.delta.modified.emplace_back(*h, std::move(*record));
  }
  return out;
}

}  // namespace orvo::cad::dxf::dxf_export
