#include <tarsk/entities/common.hpp>

#include <cstdlib>

namespace tarsk {

Color color_from_aci(std::int32_t value) {
  if (value == 0) return color::ByBlock{};
  if (value == 256) return color::ByLayer{};
  const std::int64_t magnitude = std::llabs(static_cast<std::int64_t>(value));
  return color::Index{static_cast<std::uint8_t>(magnitude & 0xFF)};
}

Color color_from_true(std::int32_t value) {
  const auto v = static_cast<std::uint32_t>(value);
  return color::TrueColor{static_cast<std::uint8_t>((v >> 16) & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
                          static_cast<std::uint8_t>(v & 0xFF)};
}

namespace {
void rename(std::string& name, const std::map<std::string, std::string>& map) {
  if (map.empty()) return;
  if (auto it = map.find(name); it != map.end()) name = it->second;
}
}  // namespace

void EntityCommon::apply_renames(const RenameTables& renames) {
  rename(layer, renames.layers);
  rename(linetype, renames.linetypes);
  if (!renames.app_ids.empty()) {
    for (XDataBlock& b : xdata.blocks) rename(b.app_name, renames.app_ids);
  }
}

}  // namespace tarsk
