#include <orvo/cad/dwg/field_text.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/import_services.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <charconv>
#include <string_view>
#include <variant>

namespace orvo::cad::dwg {

namespace {

namespace ent = cad::entities;

const brenk::DictionaryRecord* find_dictionary(const std::vector<std::pair<std::uint64_t, brenk::DictionaryRecord>>& dictionaries,
                                               std::uint64_t handle) {
  for (const auto& [h, d] : dictionaries) {
    if (h == handle) return &d;
  }
  return nullptr;
}

std::optional<std::uint64_t> parse_handle(std::string_view text) {
  std::uint64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return value;
}

}  // namespace

std::unordered_map<std::uint64_t, FieldRecord> field_records_by_handle(const brenk::DwgDocument& dwg) {
  std::unordered_map<std::uint64_t, FieldRecord> out;
  for (brenk::FieldObject& f : brenk::decode_field_objects(dwg)) {
    out.try_emplace(f.handle, FieldRecord{std::move(f.field_code), std::move(f.children)});
  }
  return out;
}

std::optional<std::string> resolve_field_text(std::uint64_t xdictionary,
                                              const std::vector<std::pair<std::uint64_t, brenk::DictionaryRecord>>& dictionaries,
                                              const std::unordered_map<std::uint64_t, FieldRecord>& records) {
  if (xdictionary == 0) return std::nullopt;
  const brenk::DictionaryRecord* own = find_dictionary(dictionaries, xdictionary);
  if (own == nullptr) return std::nullopt;
  const auto field_entry = std::find_if(own->entries.begin(), own->entries.end(), [](const auto& e) { return e.first == "ACAD_FIELD"; });
  if (field_entry == own->entries.end()) return std::nullopt;
  const brenk::DictionaryRecord* fields = find_dictionary(dictionaries, field_entry->second);
  if (fields == nullptr || fields->entries.empty()) return std::nullopt;
  auto text_entry = std::find_if(fields->entries.begin(), fields->entries.end(), [](const auto& e) { return e.first == "TEXT"; });
  if (text_entry == fields->entries.end()) text_entry = fields->entries.begin();
  if (records.empty()) return std::nullopt;
  const auto record = records.find(text_entry->second);
  if (record == records.end() || kit::utf8::trim(record->second.code).empty()) return std::nullopt;
  std::vector<std::string> children;
  for (const std::uint64_t child : record->second.children) {
    const auto it = records.find(child);
    children.push_back(it == records.end() ? std::string() : it->second.code);
  }
  return core::document::field::replace_field_index(record->second.code, children);
}

std::uint64_t apply_field_texts(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  const auto records = field_records_by_handle(dwg);
  if (records.empty()) return 0;
  // Resolved codes by the handle of the entity that shows them; attributes by their insert.
  std::unordered_map<std::uint64_t, std::string> by_entity;
  std::unordered_map<std::uint64_t, std::vector<std::pair<std::string, std::string>>> by_insert;  // (tag, code)
  for (const brenk::entities::DwgEntity& e : dwg.entities) {
    const auto& header = brenk::entities::common(e);
    if (header.xdictionary == 0) continue;
    const auto* text = std::get_if<brenk::entities::DwgText>(&e);
    const auto* mtext = std::get_if<brenk::entities::DwgMText>(&e);
    const auto* attribute = std::get_if<brenk::entities::DwgAttribute>(&e);
    if (text == nullptr && mtext == nullptr && (attribute == nullptr || attribute->is_definition)) continue;
    auto code = resolve_field_text(header.xdictionary, dwg.dictionaries, records);
    // A placeholder left without its child's code would show as raw text; the text last
    // displayed is the better one then.
    if (!code || code->find("_FldIdx") != std::string::npos) continue;
    if (attribute != nullptr) {
      by_insert[header.owner].emplace_back(attribute->tag, std::move(*code));
    } else {
      by_entity.emplace(header.handle, std::move(*code));
    }
  }
  if (by_entity.empty() && by_insert.empty()) return 0;
  std::uint64_t changed = 0;
  std::vector<ent::EntityId> targets;
  for (const auto& [id, e] : doc.entities()) {
    const auto handle = parse_handle(e->properties().handle);
    if (handle && (by_entity.contains(*handle) || by_insert.contains(*handle))) targets.push_back(id);
  }
  for (const ent::EntityId id : targets) {
    ent::Entity& e = *doc.entity_mut(id);
    const std::uint64_t handle = *parse_handle(e.properties().handle);
    if (auto* t = ent::entity_cast<ent::Text>(e); t && by_entity.contains(handle)) {
      t->value = by_entity.at(handle);
      ++changed;
    } else if (auto* m = ent::entity_cast<ent::MText>(e); m && by_entity.contains(handle)) {
      m->content = by_entity.at(handle);
      ++changed;
    } else if (auto* insert = ent::entity_cast<ent::Insert>(e); insert && by_insert.contains(handle)) {
      for (const auto& [tag, code] : by_insert.at(handle)) {
        for (ent::AttributeRecord& a : insert->attributes) {
          if (a.tag != tag) continue;
          a.value = code;
          ++changed;
          break;
        }
      }
    }
  }
  return changed;
}

}  // namespace orvo::cad::dwg
