#include <orvo/cad/dxf/import/summary.hpp>

#include <orvo/cad/dxf/import/named_objects.hpp>

#include <optional>
#include <utility>
#include <vector>

namespace orvo::cad::dxf::import {

bool import_drawing_summary(const tarsk::DxfDocument& source, core::document::Document& doc) {
  bool found = false;
  if (const tarsk::DxfObject* o = named_object(source.objects, "DWGPROPS")) {
    if (const auto* record = o->as<tarsk::DxfObject::XRecord>()) {
      std::vector<std::pair<int, std::string>> items;
      for (const tarsk::RawPair& p : record->data) items.emplace_back(p.code, p.value);
      if (auto summary = core::document::summary_from_dwgprops(items)) {
        doc.summary = std::move(*summary);
        found = true;
      }
    }
  }
  // Newer files: each $CUSTOMPROPERTYTAG names the value of the $CUSTOMPROPERTY after it.
  std::vector<core::document::CustomProperty> custom;
  std::optional<std::string> tag;
  for (const tarsk::HeaderVariable& v : source.header.unknown_variables) {
    const std::string text = v.values.empty() ? std::string() : v.values.front().value;
    if (v.name == "$CUSTOMPROPERTYTAG") {
      tag = text;
    } else if (v.name == "$CUSTOMPROPERTY" && tag) {
      if (!tag->empty()) custom.push_back({std::move(*tag), text});
      tag.reset();
    }
  }
  if (!custom.empty()) {
    for (core::document::CustomProperty& p : custom) {
      std::erase_if(doc.summary.custom_properties, [&](const core::document::CustomProperty& q) { return q.name == p.name; });
      doc.summary.custom_properties.push_back(std::move(p));
    }
    found = true;
  }
  return found;
}

}  // namespace orvo::cad::dxf::import
