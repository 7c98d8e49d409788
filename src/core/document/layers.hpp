#pragma once
// The layer table: layers in creation order with an ASCII-case-insensitive name index, the current
// layer, saved layer states and the state kept for Layer Previous.

#include <kit/hash.hpp>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace orvo::core::document {

struct Layer {
  std::string name = "0";
  bool on = true;
  bool frozen = false;
  bool locked = false;
  std::array<std::uint8_t, 3> color{255, 255, 255};
  std::string linetype = "Continuous";
  float lineweight = 0.0f;  // millimetres
  bool plottable = true;
  std::optional<std::uint8_t> transparency;
  std::string description;

  bool operator==(const Layer&) const = default;
};

struct LayerColorIndex {
  std::uint8_t index = 7;
  bool operator==(const LayerColorIndex&) const = default;
};
struct LayerColorRgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const LayerColorRgb&) const = default;
};
struct LayerColorRgba {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const LayerColorRgba&) const = default;
};
using LayerColor = std::variant<LayerColorIndex, LayerColorRgb, LayerColorRgba>;

struct LayerState {
  std::string name;
  std::map<std::string, bool> visibility;
  std::map<std::string, bool> frozen;
  std::map<std::string, bool> locked;
  std::map<std::string, LayerColor> colors;
  std::map<std::string, std::string> linetype;
  std::map<std::string, float> lineweight;
  std::map<std::string, bool> plottable;

  bool operator==(const LayerState&) const = default;
};

struct LayerTable {
  std::vector<Layer> layers;
  std::vector<LayerState> states;
  std::string current = "0";
  std::optional<LayerState> previous;
  kit::HashMap<std::string, std::size_t> index;  // ASCII upper-case name -> position in layers

  // A table holding only layer "0", current "0".
  static LayerTable with_default_layer();

  // Lookup ignoring ASCII case (a-z only); none when absent.
  const Layer* get(std::string_view name) const;
  Layer* get_mut(std::string_view name);
  // Appends the layer unless one of the same name ignoring ASCII case exists (then nothing changes).
  void add(Layer layer);
  // Refills the index from `layers`; for duplicates ignoring case the later position wins.
  void rebuild_index();
};

}  // namespace orvo::core::document
