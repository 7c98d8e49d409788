#include <orvo/cad/dxf/import/styles.hpp>

#include <orvo/cad/dxf/import/named_objects.hpp>

#include <kit/log.hpp>
#include <kit/text/ascii.hpp>

#include <map>
#include <string>
#include <unordered_map>

namespace orvo::cad::dxf::import {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dxf::import";

// Entry names of the dictionary the named-object dictionary files under `key`, by the handle they name.
std::unordered_map<tarsk::Handle, std::string> named_entries(const tarsk::ObjectTable& objects, std::string_view key) {
  std::unordered_map<tarsk::Handle, std::string> names;
  const tarsk::DxfObject* dict = named_object(objects, key);
  const auto* entries = dict != nullptr ? dict->as<tarsk::DxfObject::Dictionary>() : nullptr;
  if (entries == nullptr) return names;
  for (const tarsk::DictionaryEntry& entry : entries->entries) names.try_emplace(entry.handle, entry.name);
  return names;
}

}  // namespace

std::size_t import_mline_styles(const tarsk::DxfDocument& source, core::document::Document& doc) {
  std::map<std::string, core::document::MLineStyle> styles;
  for (const tarsk::DxfObject& o : source.objects.items) {
    const auto* record = o.as<tarsk::DxfObject::MLineStyle>();
    if (record == nullptr || record->name.empty()) continue;
    KIT_LOG_DEBUG(kLogTarget, "Imported MLineStyle '{}' ({} elements)", record->name, record->elements.size());
    styles[kit::ascii_upper(record->name)] = core::document::MLineStyle::from_dxf(*record, o.handle);
  }
  if (styles.empty()) return 0;
  const std::size_t count = styles.size();
  doc.mline_styles = std::move(styles);
  return count;
}

std::size_t import_table_styles(const tarsk::DxfDocument& source, core::document::Document& doc) {
  const auto names = named_entries(source.objects, "ACAD_TABLESTYLE");
  std::map<std::string, core::document::TableStyle> styles;
  for (const tarsk::DxfObject& o : source.objects.items) {
    const auto* record = o.as<tarsk::DxfObject::TableStyle>();
    if (record == nullptr) continue;
    const auto named = names.find(o.handle);
    std::string name = named != names.end() ? named->second : record->description;
    if (name.empty()) continue;
    core::document::TableStyle style = core::document::table_style_from_dxf(name, *record);
    style.handle = o.handle;
    styles[name] = std::move(style);
  }
  if (styles.empty()) return 0;
  const std::size_t count = styles.size();
  doc.table_styles = std::move(styles);
  KIT_LOG_DEBUG(kLogTarget, "Imported {} TableStyle definitions", count);
  return count;
}

}  // namespace orvo::cad::dxf::import
