#include <brenk/sections/post_pass.hpp>

#include <brenk/entities/common.hpp>
#include <brenk/sections/acds.hpp>

#include <kit/hash.hpp>
#include <kit/text/ascii.hpp>

#include <cstring>
#include <optional>

namespace brenk::sections {

namespace {

using entities::XDataItem;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

struct ArrowScale {
  double dimscale = 0, dimasz = 0;
};

// DSTYLE overrides of DIMSCALE (40) and DIMASZ (41) in one parsed ACAD entry.
void apply_dstyle_overrides(const std::vector<XDataItem>& items, ArrowScale& scale) {
  bool in_block = false;
  constexpr std::int32_t kNoCode = -1;
  std::int32_t pending_code = kNoCode;
  for (const XDataItem& item : items) {
    if (const auto* s = std::get_if<XDataItem::String>(&item.value)) {
      if (kit::iequals_ascii(s->text, "DSTYLE")) in_block = true;
      pending_code = kNoCode;
      continue;
    }
    if (const auto* c = std::get_if<XDataItem::ControlString>(&item.value); c && !c->open) {
      in_block = false;
      pending_code = kNoCode;
      continue;
    }
    if (!in_block) continue;
    std::optional<double> value;
    if (const auto* i16 = std::get_if<XDataItem::Integer16>(&item.value)) {
      if (pending_code == kNoCode) {
        pending_code = i16->value;
        continue;
      }
      value = i16->value;
    } else if (const auto* r = std::get_if<XDataItem::Real>(&item.value)) {
      value = r->value;
    } else if (const auto* d = std::get_if<XDataItem::Distance>(&item.value)) {
      value = d->value;
    } else if (const auto* f = std::get_if<XDataItem::ScaleFactor>(&item.value)) {
      value = f->value;
    }
    if (pending_code != kNoCode && value) {
      if (pending_code == 40) scale.dimscale = *value;
      if (pending_code == 41) scale.dimasz = *value;
    }
    pending_code = kNoCode;
  }
}

bool starts_with(const std::vector<std::uint8_t>& bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && std::memcmp(bytes.data(), prefix.data(), prefix.size()) == 0;
}

}  // namespace

void name_table_styles_from_dictionaries(DwgDocument& doc) {
  bool any_unnamed = false;
  for (const auto& [handle, style] : doc.table_styles) any_unnamed = any_unnamed || style.name.empty();
  if (!any_unnamed) return;
  kit::HashMap<std::uint64_t, std::string> names;
  for (const auto& [dict_handle, dict] : doc.dictionaries) {
    for (const auto& [name, handle] : dict.entries) names.try_emplace(handle, name);
  }
  for (auto& [handle, style] : doc.table_styles) {
    if (!style.name.empty()) continue;
    const auto it = names.find(handle);
    if (it == names.end()) continue;
    style.name = it->second;
    doc.names_by_handle.try_emplace(handle, it->second);
  }
}

void apply_leader_arrow_sizes(DwgDocument& doc) {
  if (!at_least(doc.version, DwgVersion::R2000)) return;
  kit::HashMap<std::uint64_t, ArrowScale> styles;
  for (const auto& [handle, style] : doc.dim_styles) styles[handle] = ArrowScale{style.dimscale, style.dimasz};
  const auto text = at_least(doc.version, DwgVersion::R2007) ? entities::XDataText::Utf16 : entities::XDataText::Bytes;
  for (auto& entity : doc.entities) {
    auto* leader = std::get_if<entities::DwgLeader>(&entity);
    if (!leader) continue;
    const auto style = styles.find(leader->dimstyle_handle);
    if (style == styles.end()) continue;
    ArrowScale scale = style->second;
    for (const auto& xdata : leader->header.xdata) {
      const auto app = doc.names_by_handle.find(xdata.app_handle);
      if (app == doc.names_by_handle.end() || !kit::iequals_ascii(app->second, "ACAD")) continue;
      if (auto items = entities::parse_xdata(xdata.data, text)) apply_dstyle_overrides(*items, scale);
    }
    leader->dimasz = scale.dimasz * (scale.dimscale > 0 ? scale.dimscale : 1.0);
  }
}

void attach_acds_modeler_data(DwgDocument& doc) {
  if (!at_least(doc.version, DwgVersion::R2013) || !doc.acds_data) return;
  kit::HashMap<std::uint64_t, std::vector<std::uint8_t>> by_handle;
  for (auto& entry : parse_acds(*doc.acds_data)) by_handle.try_emplace(entry.handle, std::move(entry.data));
  if (by_handle.empty()) return;
  auto attach = [&](std::uint64_t handle, std::vector<std::uint8_t>& data, std::uint16_t& format,
                    std::uint8_t& empty) {
    if (!data.empty()) return;
    const auto it = by_handle.find(handle);
    if (it == by_handle.end()) return;
    if (!starts_with(it->second, "ASM BinaryFile") && !starts_with(it->second, "ACIS BinaryFile")) return;
    data = it->second;
    format = 2;
    empty = 0;
  };
  for (auto& entity : doc.entities) {
    if (auto* acis = std::get_if<entities::DwgAcis>(&entity)) {
      attach(acis->header.handle, acis->modeler_data, acis->format_version, acis->is_empty);
    } else if (auto* surface = std::get_if<entities::DwgSurface>(&entity)) {
      attach(surface->header.handle, surface->modeler_data, surface->format_version, surface->is_empty);
    }
  }
}

void run_post_passes(DwgDocument& doc) {
  name_table_styles_from_dictionaries(doc);
  apply_leader_arrow_sizes(doc);
  attach_acds_modeler_data(doc);
}

}  // namespace brenk::sections
