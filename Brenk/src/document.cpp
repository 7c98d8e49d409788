#include <brenk/document.hpp>

#include <brenk/reader/object.hpp>
#include <brenk/sections/acds.hpp>
#include <brenk/sections/document.hpp>

#include <kit/log.hpp>
#include <kit/overloaded.hpp>
#include <kit/text/ascii.hpp>

#include <cmath>
#include <cstring>

namespace brenk {

namespace {

constexpr std::string_view kLogTarget = "brenk::sections::document";
constexpr std::size_t kMaxFieldData = 256;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

bool nothing_staged(const DwgDocument& d) {
  return d.staged_entities.empty() && d.staged_wipeouts.empty() && d.staged_layers.empty() &&
         d.staged_appids.empty() && d.staged_groups.empty() && d.staged_paper_viewports.empty() &&
         d.staged_paper_entities.empty() && d.modified_entities.empty() && d.record_patches.empty() &&
         d.pending_deletions.empty() && !d.staged_header;
}

bool starts_with(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view marker) {
  return bytes.size() - at >= marker.size() && std::memcmp(bytes.data() + at, marker.data(), marker.size()) == 0;
}

// The R2007+ VIEWPORT record's trailing bits as the writers expect them.
constexpr std::array<std::uint8_t, 80> kPaperViewportTail{
    0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1,
    1, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1,
    1, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};

}  // namespace

std::uint64_t DwgDocument::add_entity(entities::DwgEntity entity) {
  const std::uint64_t h = next_handle++;
  entities::common(entity).handle = h;
  entities.push_back(entity);
  staged_entities.push_back(std::move(entity));
  return h;
}

DwgResult<std::vector<std::uint8_t>> DwgDocument::to_bytes() const {
  if (nothing_staged(*this)) {
    if (source_bytes.empty()) {
      return kit::Err(DwgError(DwgError::NotImplemented{
          "nothing to serialize: build a from-scratch drawing with DwgDocument::new(version) (embedded-template "
          "base) and add_entity / staging — to_bytes then routes through the append path"}));
    }
    return source_bytes;
  }
  // Staged content goes to the append writer of the version, which comes with the DWG writer.
  return kit::Err(DwgError(DwgError::NotImplementedOwned{
      std::string("append writer for ") + std::string(version_name(version))}));
}

void DwgDocument::sync_next_handle() {
  std::uint64_t m = 0;
  for (const auto& e : entities) m = std::max(m, entities::common(e).handle);
  for (const auto& [h, r] : layers) m = std::max(m, h);
  if (object_map) {
    for (const auto& e : object_map->entries) m = std::max(m, e.first);
  }
  for (const auto& [h, r] : dictionaries) m = std::max(m, h);
  for (const auto& [h, r] : xrecords) m = std::max(m, h);
  std::uint64_t candidate = m + 1;
  if (header_vars) candidate = std::max(candidate, header_vars->handseed);
  next_handle = std::max(next_handle, candidate);
}

void DwgDocument::add_group(std::string name, std::string description, std::vector<std::uint64_t> members) {
  staged_groups.push_back(StagedGroup{std::move(name), std::move(description), 0, 1, std::move(members)});
}

void DwgDocument::set_active_view(double center_x, double center_y, double height) {
  if (!std::isfinite(center_x) || !std::isfinite(center_y) || !std::isfinite(height) || !(height > 0)) return;
  const auto active = std::find_if(vports.begin(), vports.end(),
                                   [](const auto& v) { return kit::iequals_ascii(v.second.name, "*Active"); });
  if (active == vports.end()) return;
  const std::uint64_t handle = active->first;
  std::erase_if(record_patches, [&](const RecordPatch& p) { return p.handle == handle; });
  const VportRecord& v = active->second;
  record_patches.push_back(
      RecordPatch{v.view_center.x, v.view_center.y, center_x, center_y, handle, v.view_height, height});
}

void DwgDocument::add_paper_viewport(DwgVersion target, Point3 center, double width, double height,
                                     double view_center_x, double view_center_y, double view_height,
                                     double twist_angle, std::uint64_t layer,
                                     std::span<const std::uint64_t> frozen_layers) {
  if (!at_least(target, DwgVersion::R2000)) {
    KIT_LOG_WARN(kLogTarget,
                 "[DWG] R14 hedefinde kâğıt görünüm penceresi taşınamıyor                  (bu sürümde LAYOUT "
                 "tabanlı model yok) — düşürülüyor");
    return;
  }
  if (!at_least(target, DwgVersion::R2007)) {
    StagedPaperViewport p;
    p.flag_bits = {0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1, 0, 0, 1, 1, 0, 1, 0, 1, 0};
    p.handle_refs = {{0, 3}, {0, 4}, {0, 4}, {layer, 5}, {0, 5}, {0, 5}, {0, 5}};
    p.frozen_layers.assign(frozen_layers.begin(), frozen_layers.end());
    p.center = center;
    p.width = width;
    p.height = height;
    p.twist_angle = twist_angle;
    p.view_height = view_height;
    p.view_center = {view_center_x, view_center_y};
    p.snap_spacing = {10, 10};
    p.grid_spacing = {10, 10};
    p.frozen_layer_count = static_cast<std::uint32_t>(frozen_layers.size());
    p.layer_handle = layer;
    staged_paper_viewports.push_back(std::move(p));
    return;
  }
  entities::DwgViewport vp;
  vp.center = center;
  vp.width = width;
  vp.height = height;
  vp.view_center = {view_center_x, view_center_y};
  vp.view_height = view_height;
  vp.twist_angle = twist_angle;
  vp.header.layer = layer;
  vp.header.entity_mode = 1;
  vp.frozen_layer_handles.assign(frozen_layers.begin(), frozen_layers.end());
  vp.frozen_layer_count = static_cast<std::int32_t>(frozen_layers.size());
  vp.lens_length = 50.0;
  vp.circle_zoom = 1000;
  vp.view_direction = {0, 0, 1};
  vp.tail_bits.assign(kPaperViewportTail.begin(), kPaperViewportTail.end());
  vp.header.handle = next_handle++;
  staged_paper_entities.emplace_back(entities::DwgEntity(std::move(vp)), std::vector<std::uint8_t>{});
}

std::vector<std::uint64_t> collect_model_space_handles(const DwgDocument& document) {
  std::vector<std::uint64_t> out;
  for (std::uint64_t h : document.pending_deletions) {
    const bool model_space = std::any_of(document.entities.begin(), document.entities.end(), [&](const auto& e) {
      const auto& header = entities::common(e);
      return header.handle == h && header.entity_mode == 2;
    });
    if (model_space) out.push_back(h);
  }
  return out;
}

std::optional<std::uint64_t> find_linetype_handle(const DwgDocument& document, std::string_view name) {
  for (const auto& [handle, lt] : document.linetypes) {
    if (kit::iequals_ascii(lt.name, name)) return handle;
  }
  return std::nullopt;
}

namespace {

std::optional<std::string_view> name_view(const DwgDocument& document, std::uint64_t handle) {
  if (handle == 0) return std::nullopt;
  const auto it = document.names_by_handle.find(handle);
  if (it == document.names_by_handle.end()) return std::nullopt;
  return std::string_view(it->second);
}

}  // namespace

std::optional<std::string_view> linetype_name(const DwgDocument& document, const entities::DwgEntity& entity) {
  return name_view(document, entities::common(entity).linetype);
}

std::optional<std::string_view> text_style_name(const DwgDocument& document, const entities::DwgEntity& entity) {
  using namespace entities;
  if (const auto* t = std::get_if<DwgText>(&entity)) return name_view(document, t->style_handle);
  if (const auto* m = std::get_if<DwgMText>(&entity)) return name_view(document, m->style_handle);
  if (const auto* a = std::get_if<DwgAttribute>(&entity)) return name_view(document, a->style_handle);
  return std::nullopt;
}

std::vector<std::span<const std::uint8_t>> acis_blobs(const DwgDocument& document) {
  if (!document.acds_data) return {};
  const std::span<const std::uint8_t> bytes(*document.acds_data);
  std::vector<std::size_t> starts;
  for (std::size_t p = 0; bytes.size() >= 14 && p <= bytes.size() - 14;) {
    if (starts_with(bytes, p, "ASM BinaryFile")) {
      starts.push_back(p);
      p += 14;
    } else if (bytes.size() - p >= 15 && starts_with(bytes, p, "ACIS BinaryFile")) {
      starts.push_back(p);
      p += 15;
    } else {
      ++p;
    }
  }
  std::vector<std::span<const std::uint8_t>> blobs;
  for (std::size_t i = 0; i < starts.size(); ++i) {
    const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : bytes.size();
    blobs.push_back(bytes.subspan(starts[i], end - starts[i]));
  }
  return blobs;
}

std::vector<AcDsEntry> acis_records(const DwgDocument& document) {
  if (!document.acds_data) return {};
  std::vector<AcDsEntry> out;
  for (auto& entry : sections::parse_acds(*document.acds_data)) {
    if (starts_with(entry.data, 0, "ASM BinaryFile") || starts_with(entry.data, 0, "ACIS BinaryFile")) {
      out.push_back(std::move(entry));
    }
  }
  return out;
}

namespace {

// Reads one FIELD; nullopt when its record, common data or first two texts cannot be read.
std::optional<FieldObject> read_field(std::span<const std::uint8_t> data, const ObjectIndexEntry& entry,
                                      DwgVersion v) {
  const auto raw = sections::raw_record(data, entry);
  if (raw.empty()) return std::nullopt;
  auto stream = reader::probe_handle_stream(raw, 0, v);
  if (!stream) return std::nullopt;
  reader::BitReader r(raw);
  auto header = reader::read_object_header(r, v);
  if (!header) return std::nullopt;
  FieldObject f;
  f.handle = entry.handle;
  auto id = r.read_text(v);
  if (!id) return std::nullopt;
  f.evaluator_id = std::move(*id);
  auto code = r.read_text(v);
  if (!code) return std::nullopt;
  f.field_code = std::move(*code);
  std::uint32_t children = 0;
  auto body = [&]() -> DwgResult<void> {
    KIT_TRY_ASSIGN(auto raw_children, r.read_bl());
    const std::uint32_t count = static_cast<std::int32_t>(raw_children) < 0 ? 0U : raw_children;
    for (std::uint32_t* field : {&f.object_count, &f.evaluation_option, &f.filing_option, &f.field_state,
                                 &f.evaluation_status, &f.error_code}) {
      KIT_TRY_ASSIGN(*field, r.read_bl());
    }
    KIT_TRY_ASSIGN(f.error_message, r.read_text(v));
    KIT_TRY_ASSIGN(f.value, reader::read_field_value(r, v));
    KIT_TRY_ASSIGN(f.value_text, r.read_text(v));
    KIT_TRY_ASSIGN(f.value_text_length, r.read_bl());
    KIT_TRY_ASSIGN(auto raw_pairs, r.read_bl());
    const auto pairs = std::min<std::uint64_t>(static_cast<std::int32_t>(raw_pairs) < 0 ? 0 : raw_pairs, kMaxFieldData);
    for (std::uint64_t i = 0; i < pairs; ++i) {
      KIT_TRY_ASSIGN(auto key, r.read_text(v));
      KIT_TRY_ASSIGN(auto value, reader::read_field_value(r, v));
      f.data.emplace_back(std::move(key), std::move(value));
    }
    children = count;
    return {};
  };
  const bool complete = body().has_value();
  if (*stream) r.seek_bit(**stream);
  if (!r.read_handle()) return f;
  for (std::uint64_t i = 0; i < header->reactor_count; ++i) {
    auto ref = r.read_handle();
    if (!ref) break;
    f.reactors.push_back(reader::resolve_handle_ref(ref->value, ref->code, header->handle));
  }
  if (complete) {
    for (std::uint32_t i = 0; i < children; ++i) {
      auto ref = r.read_handle();
      if (!ref) break;
      f.children.push_back(reader::resolve_handle_ref(ref->value, ref->code, header->handle));
    }
  }
  return f;
}

}  // namespace

std::vector<FieldObject> decode_field_objects(const DwgDocument& document) {
  const auto data = document.objects_bytes();
  if (data.empty()) return {};
  std::vector<FieldObject> out;
  for (const ObjectIndexEntry& entry : document.object_index) {
    const auto* cls = entry.type_code >= 500 ? document.classes.find(entry.type_code) : nullptr;
    if (!cls || cls->dxf_name != "FIELD") continue;
    if (auto f = read_field(data, entry, document.version)) out.push_back(std::move(*f));
  }
  return out;
}

}  // namespace brenk
