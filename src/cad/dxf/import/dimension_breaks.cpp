#include <orvo/cad/dxf/import/dimension_breaks.hpp>

#include <orvo/cad/entities/dimension.hpp>

#include <kit/log.hpp>
#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace orvo::cad::dxf::import {

namespace {

namespace ent = cad::entities;
using Gap = std::pair<ent::Point2, ent::Point2>;

constexpr std::string_view kLogTarget = "orvo::cad::dxf::import";

std::optional<std::uint64_t> parse_handle(std::string_view text) {
  text = kit::utf8::trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t v = 0;
  const auto res = std::from_chars(text.data(), text.data() + text.size(), v, 16);
  if (res.ec != std::errc{} || res.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

// The gaps of one BREAKDATA object and the dimension it names.
struct ObjectGaps {
  std::optional<std::uint64_t> dimension;
  std::vector<Gap> gaps;
};

ObjectGaps read_break_data(const tarsk::DxfObject& object) {
  ObjectGaps out;
  bool in_data = false;
  std::int64_t type = 2;
  std::array<std::optional<double>, 4> xy{};
  const auto close_reference = [&] {
    if (type == 2 && xy[0] && xy[1] && xy[2] && xy[3]) out.gaps.push_back({{*xy[0], *xy[1]}, {*xy[2], *xy[3]}});
  };
  for (const tarsk::RawPair& pair : object.raw_pairs) {
    switch (pair.code) {
      case 100:
        if (kit::iequals_ascii(kit::utf8::trim(pair.value), "AcDbBreakData")) {
          in_data = true;
        } else if (kit::iequals_ascii(kit::utf8::trim(pair.value), "AcDbBreakPointRef")) {
          close_reference();
          type = 2;
          xy = {};
        }
        break;
      case 330:
        if (in_data && !out.dimension) out.dimension = parse_handle(pair.value);
        break;
      case 71: type = kit::parse_int<std::int64_t>(kit::utf8::trim(pair.value)).value_or(2); break;
      case 10:
      case 20:
      case 11:
      case 21: {
        const std::size_t i = pair.code == 10 ? 0 : pair.code == 20 ? 1 : pair.code == 11 ? 2 : 3;
        // A coordinate that is not a finite number leaves its gap unset.
        const std::optional<double> v = kit::parse_f64(kit::utf8::trim(pair.value));
        xy[i] = v && std::isfinite(*v) ? v : std::nullopt;
        break;
      }
      default: break;
    }
  }
  close_reference();
  return out;
}

}  // namespace

void restore_dimension_breaks(const tarsk::ObjectTable& objects, core::document::Document& doc) {
  std::map<std::uint64_t, std::vector<Gap>> by_handle;
  for (const tarsk::DxfObject& object : objects.items) {
    if (!kit::iequals_ascii(object.object_type, "BREAKDATA")) continue;
    ObjectGaps found = read_break_data(object);
    if (!found.dimension || found.gaps.empty()) continue;
    std::vector<Gap>& list = by_handle[*found.dimension];
    list.insert(list.end(), found.gaps.begin(), found.gaps.end());
  }
  if (by_handle.empty()) return;
  std::vector<std::pair<ent::EntityId, const std::vector<Gap>*>> targets;
  for (const auto& [id, e] : doc.entities()) {
    if (!e || !ent::entity_cast<ent::Dimension>(*e)) continue;
    const std::optional<std::uint64_t> h = parse_handle(e->properties().handle);
    if (!h) continue;
    if (const auto it = by_handle.find(*h); it != by_handle.end()) targets.emplace_back(id, &it->second);
  }
  for (const auto& [id, gaps] : targets) {
    if (auto* dim = ent::entity_cast<ent::Dimension>(*doc.entity_mut(id))) dim->breaks = *gaps;
  }
  KIT_LOG_INFO(kLogTarget, "[DXF] BREAKDATA: {} dimension(s) restored their DIMBREAK gaps", targets.size());
}

}  // namespace orvo::cad::dxf::import
