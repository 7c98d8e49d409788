#include <orvo/cad/dxf/import/summary.hpp>

#include <orvo/cad/dxf/import/named_objects.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::cad::dxf::import {

namespace {

// A value's control characters from their caret form ("^J" a line break, "^ " a caret).
std::string caret_decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (text[i] == '^' && next == ' ') {
      out += '^';
      ++i;
    } else if (text[i] == '^' && next >= '@' && next <= '_') {
      out += static_cast<char>(next - 0x40);
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

bool import_drawing_summary(const tarsk::DxfDocument& source, core::document::Document& doc) {
  bool found = false;
  if (const tarsk::DxfObject* o = named_object(source.objects, "DWGPROPS")) {
    if (const auto* record = o->as<tarsk::DxfObject::XRecord>()) {
      std::vector<std::pair<int, std::string>> items;
      for (const tarsk::RawPair& p : record->data) items.emplace_back(p.code, caret_decoded(p.value));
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
