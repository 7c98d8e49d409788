#include <orvo/cad/dwg/summary.hpp>

#include <kit/overloaded.hpp>

#include <fmt/format.h>

#include <variant>

namespace orvo::cad::dwg {

namespace {

// The "DWGPROPS" record of the named-object dictionary as (code, text) items; empty without one.
std::vector<std::pair<int, std::string>> dwgprops_items(const brenk::DwgDocument& dwg) {
  std::uint64_t handle = 0;
  for (const auto& [dictionary_handle, d] : dwg.dictionaries) {
    for (const auto& [name, entry] : d.entries) {
      if (name == "DWGPROPS") {
        handle = entry;
        break;
      }
    }
    if (handle != 0) break;
  }
  std::vector<std::pair<int, std::string>> items;
  if (handle == 0) return items;
  for (const auto& [record_handle, record] : dwg.xrecords) {
    if (record_handle != handle) continue;
    for (const brenk::XRecordItem& item : record.items) {
      std::string text = std::visit(kit::overloaded{[](const std::string& s) { return s; },
                                                    [](const brenk::reader::Point3& p) { return fmt::format("{},{},{}", p.x, p.y, p.z); },
                                                    [](const std::vector<std::uint8_t>&) { return std::string(); },
                                                    [](bool b) { return std::string(b ? "1" : "0"); },
                                                    [](const auto& number) { return fmt::format("{}", number); }},
                                    item.value);
      items.emplace_back(item.code, std::move(text));
    }
    break;
  }
  return items;
}

}  // namespace

bool import_drawing_summary(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  if (dwg.summary_info) {
    const brenk::sections::SummaryInfo& s = *dwg.summary_info;
    core::document::DrawingSummary summary;
    summary.title = s.title;
    summary.subject = s.subject;
    summary.author = s.author;
    summary.keywords = s.keywords;
    summary.comments = s.comments;
    summary.hyperlink_base = s.hyperlink_base;
    for (const auto& [name, value] : s.custom_properties) {
      if (!name.empty()) summary.custom_properties.push_back({name, value});
    }
    doc.summary = std::move(summary);
    return true;
  }
  const auto items = dwgprops_items(dwg);
  auto summary = core::document::summary_from_dwgprops(items);
  if (!summary) return false;
  doc.summary = std::move(*summary);
  return true;
}

}  // namespace orvo::cad::dwg
