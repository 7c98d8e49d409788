#include <orvo/cad/field_context.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/env.hpp>
#include <kit/hash.hpp>
#include <kit/text/utf8.hpp>
#include <kit/user.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <sys/stat.h>

namespace orvo::cad::field {

namespace {

namespace ent = entities;

// Seconds since 1970 of a file time, none before 1970.
std::optional<std::int64_t> epoch_seconds(const timespec& t) {
  if (t.tv_sec < 0) return std::nullopt;
  return static_cast<std::int64_t>(t.tv_sec);
}

// The measured value of one property of one entity, none for other kinds and names.
std::optional<double> object_value(const ent::Entity& e, std::string_view property) {
  const ent::Circle* circle = ent::entity_cast<ent::Circle>(e);
  const ent::Arc* arc = ent::entity_cast<ent::Arc>(e);
  const ent::Line* line = ent::entity_cast<ent::Line>(e);  // rays and construction lines share it
  if (property == "Area" && circle) return 3.141592653589793 * circle->radius * circle->radius;
  if (property == "Circumference" && circle) return circle->radius * 6.283185307179586;
  if (property == "Radius" && (circle || arc)) return circle ? circle->radius : arc->radius;
  if (property == "Diameter" && (circle || arc)) return 2 * (circle ? circle->radius : arc->radius);
  if (property == "Angle" && line) return std::atan2(line->end.y - line->start.y, line->end.x - line->start.x) * 57.29577951308232;
  if (property == "Length" && line) return std::hypot(line->end.x - line->start.x, line->end.y - line->start.y);
  return std::nullopt;
}

}  // namespace

std::vector<std::string_view> entity_field_texts(const ent::Entity& entity) {
  if (const auto* t = ent::entity_cast<ent::Text>(entity)) return {t->value};
  if (const auto* m = ent::entity_cast<ent::MText>(entity)) return {m->content};
  std::vector<std::string_view> out;
  if (const auto* table = ent::entity_cast<ent::Table>(entity)) {
    for (const ent::TableRow& row : table->rows) {
      for (const ent::TableCell& cell : row.cells) out.emplace_back(cell.text);
    }
  }
  return out;
}

bool has_field_code(const core::document::Document& doc) {
  for (const auto& [id, e] : doc.entities()) {
    for (const std::string_view text : entity_field_texts(*e)) {
      if (!find_field_spans(text).empty()) return true;
    }
  }
  return false;
}

std::vector<ObjectFieldRef> collect_object_refs(const core::document::Document& doc) {
  std::vector<ObjectFieldRef> refs;
  for (const auto& [id, e] : doc.entities()) {
    for (const std::string_view text : entity_field_texts(*e)) {
      for (const FieldSpan& span : find_field_spans(text)) {
        const auto code = parse_field_code(text.substr(span.start, span.end - span.start));
        if (!code) continue;
        if (const auto* o = std::get_if<ObjectProperty>(&code->kind)) refs.push_back({o->object_id, o->property});
      }
    }
  }
  std::sort(refs.begin(), refs.end());
  refs.erase(std::unique(refs.begin(), refs.end()), refs.end());
  return refs;
}

std::int64_t clock_now() {
  const auto since = std::chrono::system_clock::now().time_since_epoch();
  return std::max<std::int64_t>(0, std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

std::string login_name() {
  if (const auto name = kit::user_display_name()) {
    const std::string_view trimmed = kit::utf8::trim(*name);
    if (!trimmed.empty()) return std::string(trimmed);
  }
  for (const char* var : {"USERNAME", "USER"}) {
    if (auto value = kit::env::get(var)) return std::move(*value);
  }
  return {};
}

FieldContext::FieldContext(const core::document::Document& doc, std::int64_t now_seconds, std::span<const ObjectFieldRef> refs)
    : now(now_seconds) {
  if (doc.file_path) {
    file_path = *doc.file_path;
    // stat follows links; the status change time stands in for the creation time Linux file
    // systems do not all keep.
    struct stat st {};
    if (::stat(doc.file_path->c_str(), &st) == 0) {
      file_size = static_cast<std::uint64_t>(st.st_size);
      created = epoch_seconds(st.st_ctim);
      saved = epoch_seconds(st.st_mtim);
    }
  }
  if (!refs.empty()) {
    kit::HashMap<std::string, ent::EntityId> by_handle;
    for (const auto& [id, e] : doc.entities()) {
      const std::string& handle = e->properties().handle;
      if (!handle.empty()) by_handle.insert_or_assign(kit::utf8::to_upper(handle), id);
    }
    for (const ObjectFieldRef& ref : refs) {
      std::string key = kit::utf8::to_upper(ref.object_id);
      const auto it = by_handle.find(key);
      if (it == by_handle.end()) continue;
      const ent::Entity* e = doc.entity(it->second);
      if (e == nullptr) continue;
      if (const auto value = object_value(*e, ref.property)) object_values.insert_or_assign({std::move(key), ref.property}, *value);
    }
  }
  login = login_name();
  document_values = {{"ENTITY_COUNT", std::to_string(doc.entities().size())},
                     {"LAYER_COUNT", std::to_string(doc.layers.layers.size())}};
  title = doc.summary.title;
  author = doc.summary.author;
  subject = doc.summary.subject;
  keywords = doc.summary.keywords;
  comments = doc.summary.comments;
  hyperlink_base = doc.summary.hyperlink_base;
  last_saved_by = doc.summary.author;
}

}  // namespace orvo::cad::field
