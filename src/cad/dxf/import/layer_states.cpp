#include <orvo/cad/dxf/import/layer_states.hpp>

#include <kit/log.hpp>
#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <string>
#include <vector>

namespace orvo::cad::dxf::import {

namespace {

namespace docs = core::document;

// Only the records under the program's own dictionary: other applications keep XRECORDs of
// their own with the same group codes.
std::vector<const tarsk::DxfObject*> state_records(const tarsk::DxfDocument& source) {
  std::vector<const tarsk::DxfObject*> out;
  const tarsk::DxfObject* root = source.objects.find(source.objects.root_handle);
  const auto* root_dict = root != nullptr ? root->as<tarsk::DxfObject::Dictionary>() : nullptr;
  if (root_dict == nullptr) return out;
  for (const tarsk::DictionaryEntry& e : root_dict->entries) {
    if (e.name != "ACAD_ORVO_LAYERSTATES") continue;
    const tarsk::DxfObject* d = source.objects.find(e.handle);
    const auto* dict = d != nullptr ? d->as<tarsk::DxfObject::Dictionary>() : nullptr;
    if (dict == nullptr) continue;
    for (const tarsk::DictionaryEntry& s : dict->entries) {
      const tarsk::DxfObject* x = source.objects.find(s.handle);
      if (x != nullptr && x->as<tarsk::DxfObject::XRecord>() != nullptr) out.push_back(x);
    }
  }
  return out;
}

std::optional<docs::LayerState> state_of(const std::vector<tarsk::RawPair>& pairs) {
  docs::LayerState state;
  std::optional<std::string> pending;
  std::vector<std::string> layers;
  std::vector<bool> shown, frozen, locked;
  std::vector<std::uint8_t> colours;
  for (const tarsk::RawPair& p : pairs) {
    const std::string_view v = kit::utf8::trim(p.value);
    switch (p.code) {
      case 2: state.name = std::string(v); break;
      case 8: pending = std::string(v); break;
      case 60: shown.push_back(v != "0"); break;
      case 70: frozen.push_back(v != "0"); break;
      case 71: locked.push_back(v != "0"); break;
      case 62: {
        const std::string_view digits = !v.empty() && v.front() == '+' ? v.substr(1) : v;
        if (const auto n = kit::parse_int<std::int64_t>(digits); n && *n >= 0 && *n <= 255) {
          colours.push_back(static_cast<std::uint8_t>(*n));
        }
        if (pending) layers.push_back(std::move(*pending));
        pending.reset();
        break;
      }
      default: break;
    }
  }
  if (state.name.empty() || layers.empty()) return std::nullopt;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string& layer = layers[i];
    state.visibility[layer] = i < shown.size() ? bool(shown[i]) : true;
    state.frozen[layer] = i < frozen.size() && frozen[i];
    state.locked[layer] = i < locked.size() && locked[i];
    state.colors[layer] = docs::LayerColorIndex{i < colours.size() ? colours[i] : std::uint8_t{7}};
  }
  return state;
}

}  // namespace

std::uint64_t import_layer_states(const tarsk::DxfDocument& source, docs::Document& doc) {
  std::uint64_t read = 0;
  for (const tarsk::DxfObject* o : state_records(source)) {
    std::optional<docs::LayerState> state = state_of(o->as<tarsk::DxfObject::XRecord>()->data);
    if (!state) continue;
    KIT_LOG_DEBUG("orvo::cad::dxf::import", "[DXF] Imported layer state '{}' ({} layers)", state->name,
                  state->visibility.size());
    bool replaced = false;
    for (docs::LayerState& kept : doc.layers.states) {
      if (kit::iequals_ascii(kept.name, state->name)) {
        kept = std::move(*state);
        replaced = true;
        break;
      }
    }
    if (!replaced) doc.layers.states.push_back(std::move(*state));
    ++read;
  }
  return read;
}

}  // namespace orvo::cad::dxf::import
