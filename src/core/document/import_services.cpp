#include <orvo/core/document/import_services.hpp>

#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/insert.hpp>

#include <kit/text/ascii.hpp>

#include <algorithm>

namespace orvo::core::document {

namespace ent = cad::entities;

void write_xclip_xdata(ent::Insert& ins) {
  auto& xdata = ins.properties_mut().xdata;
  std::erase_if(xdata, [](const ent::XDataGroup& g) { return g.app_name == kXclipApp; });
  if (ins.clip_boundary.empty()) return;
  ent::XDataGroup g;
  g.app_name = std::string(kXclipApp);
  const auto flags = static_cast<std::int16_t>((ins.clip_enabled ? 1 : 0) + (ins.clip_polygonal ? 2 : 0) +
                                               (ins.clip_inverted ? 4 : 0));
  g.values.push_back({1070, flags});
  for (const ent::Point2& p : ins.clip_boundary) g.values.push_back({1010, kit::Vec3{p.x, p.y, 0}});
  xdata.push_back(std::move(g));
}

namespace field {
std::optional<std::string> replace_field_index(std::string_view text, const std::vector<std::string>& values) {
  if (text.find("_FldIdx") == std::string_view::npos) return std::nullopt;
  std::string out(text);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::string& v = values[i];
    if (std::all_of(v.begin(), v.end(), [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; })) continue;
    const std::string placeholder = "%<\\_FldIdx " + std::to_string(i) + ">%";
    const std::string replacement = "%<" + v + ">%";
    for (std::size_t at = out.find(placeholder); at != std::string::npos;
         at = out.find(placeholder, at + replacement.size())) {
      out.replace(at, placeholder.size(), replacement);
    }
  }
  return out;
}
}  // namespace field

const AcdsdataRecord* AcisRecordWalk::next() {
  while (at_ < records_.size()) {
    const AcdsdataRecord& r = records_[at_++];
    if (r.payload.starts_with("ASM BinaryFile") || r.payload.starts_with("ACIS BinaryFile")) return &r;
  }
  return nullptr;
}

std::map<std::int16_t, double> read_dstyle_overrides(const std::vector<ent::XDataGroup>& xdata) {
  std::map<std::int16_t, double> out;
  for (const ent::XDataGroup& g : xdata) {
    if (!kit::iequals_ascii(g.app_name, "ACAD")) continue;
    bool in_section = false;
    std::optional<std::int16_t> pending;
    for (const ent::XDataValue& v : g.values) {
      const auto* text = std::get_if<std::string>(&v.value);
      if (!in_section) {
        in_section = text && kit::iequals_ascii(*text, "DSTYLE");
        continue;
      }
      if (text && *text == "{") continue;
      if (text && *text == "}") break;
      if (const auto* i16 = std::get_if<std::int16_t>(&v.value)) {
        if (pending) {
          out[*pending] = *i16;
          pending.reset();
        } else {
          pending = *i16;
        }
      } else if (const auto* real = std::get_if<double>(&v.value); real && pending) {
        out[*pending] = *real;
        pending.reset();
      } else {
        pending.reset();
      }
    }
  }
  return out;
}

std::optional<std::uint64_t> parse_handle(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : text) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return std::nullopt;
    if (v > (~std::uint64_t{0} >> 4)) return std::nullopt;  // does not fit 64 bits
    v = v * 16 + static_cast<std::uint64_t>(d);
  }
  return v;
}

std::vector<std::pair<ent::EntityId, XDataValues>> dimension_xdata_by_handle(
    const EntityStore& entities, const std::unordered_map<std::uint64_t, XDataValues>& by_handle) {
  std::vector<std::pair<ent::EntityId, XDataValues>> out;
  for (const auto& [id, e] : entities) {
    if (!ent::entity_cast<ent::Dimension>(*e)) continue;
    const auto handle = parse_handle(e->properties().handle);
    if (!handle) continue;
    if (const auto it = by_handle.find(*handle); it != by_handle.end()) out.emplace_back(id, it->second);
  }
  return out;
}

}  // namespace orvo::core::document
