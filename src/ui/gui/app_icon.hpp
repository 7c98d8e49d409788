#pragma once
// A plain application mark drawn in code (a green rounded square with a white stroke), used as
// the window icon until the full icon painter is part of the program.

#include <orvo/ui/gui/rgba_image.hpp>

namespace orvo::ui::gui {

RgbaImage simple_app_icon(std::uint32_t size);

}  // namespace orvo::ui::gui
