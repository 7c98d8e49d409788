#include <orvo/ui/app/renderers/paint_state.hpp>

#include <orvo/core/document/render_cache.hpp>

namespace orvo::ui::app::renderers {

bool& text_hover_flag() {
  thread_local bool flag = false;
  return flag;
}

bool& dimension_hover_outline() {
  thread_local bool flag = false;
  return flag;
}

core::paint::Rgba8 grip_color(bool dark) { return dark ? core::paint::Rgba8{0, 100, 200, 255} : core::paint::Rgba8{0, 70, 150, 255}; }

core::paint::Rgba8 selection_color(bool dark) {
  return dark ? core::paint::Rgba8{100, 180, 255, 255} : core::paint::Rgba8{0, 100, 200, 255};
}

std::optional<core::paint::Rgba8> aci_colour(int index) {
  if (index < 1 || index > 255) return std::nullopt;
  const auto& rgb = core::document::aci_palette()[static_cast<std::size_t>(index)];
  return core::paint::Rgba8{rgb[0], rgb[1], rgb[2], 255};
}

}  // namespace orvo::ui::app::renderers
