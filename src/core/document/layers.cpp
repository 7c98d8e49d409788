#include <orvo/core/document/layers.hpp>

#include <kit/text/ascii.hpp>

namespace orvo::core::document {

LayerTable LayerTable::with_default_layer() {
  LayerTable table;
  table.layers.push_back(Layer{});
  table.rebuild_index();
  return table;
}

const Layer* LayerTable::get(std::string_view name) const {
  const auto it = index.find(kit::ascii_upper(name));
  if (it == index.end() || it->second >= layers.size()) return nullptr;
  return &layers[it->second];
}

Layer* LayerTable::get_mut(std::string_view name) {
  return const_cast<Layer*>(static_cast<const LayerTable&>(*this).get(name));
}

void LayerTable::add(Layer layer) {
  std::string key = kit::ascii_upper(layer.name);
  if (index.find(key) != index.end()) return;
  index.emplace(std::move(key), layers.size());
  layers.push_back(std::move(layer));
}

void LayerTable::rebuild_index() {
  index.clear();
  for (std::size_t i = 0; i < layers.size(); ++i) index.insert_or_assign(kit::ascii_upper(layers[i].name), i);
}

}  // namespace orvo::core::document
