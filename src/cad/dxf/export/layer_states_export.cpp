#include <orvo/cad/dxf/export/layer_states_export.hpp>

#include <orvo/core/document/render_cache.hpp>

#include <kit/overloaded.hpp>

#include <string>
#include <variant>

namespace orvo::cad::dxf::dxf_export {

std::uint8_t nearest_aci(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const auto& palette = core::document::aci_palette();
  std::uint8_t best = 7;
  std::int64_t best_distance = INT32_MAX;
  for (int i = 1; i <= 255; ++i) {
    const auto& c = palette[static_cast<std::size_t>(i)];
    const std::int64_t dr = c[0] - r, dg = c[1] - g, db = c[2] - b;
    const std::int64_t d = dr * dr + dg * dg + db * db;
    if (d < best_distance) {
      best = static_cast<std::uint8_t>(i);
      best_distance = d;
    }
    if (d == 0) break;
  }
  return best;
}

std::vector<tarsk::RawPair> layer_state_pairs(const core::document::LayerState& state) {
  namespace docs = core::document;
  const auto flag = [](const std::map<std::string, bool>& map, const std::string& layer) {
    const auto it = map.find(layer);
    return it != map.end() && it->second ? "1" : "0";
  };
  std::vector<tarsk::RawPair> pairs{{2, state.name}, {90, std::to_string(state.visibility.size())}};
  for (const auto& [layer, shown] : state.visibility) {
    std::uint8_t aci = 7;
    if (const auto it = state.colors.find(layer); it != state.colors.end()) {
      aci = std::visit(kit::overloaded{
                           [](const docs::LayerColorIndex& c) { return c.index; },
                           [](const docs::LayerColorRgb& c) { return nearest_aci(c.r, c.g, c.b); },
                           [](const docs::LayerColorRgba& c) { return nearest_aci(c.r, c.g, c.b); },
                       },
                       it->second);
    }
    pairs.push_back({8, layer});
    pairs.push_back({60, shown ? "1" : "0"});
    pairs.push_back({70, flag(state.frozen, layer)});
    pairs.push_back({71, flag(state.locked, layer)});
    pairs.push_back({62, std::to_string(aci)});
  }
  return pairs;
}

}  // namespace orvo::cad::dxf::dxf_export
