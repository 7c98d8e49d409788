#pragma once
// Sizes of the main window's edge panels, kept in ImGui's own settings text (so they travel in
// the persisted GUI memory), and the splitter that resizes a panel along its inner edge.

#include <orvo/core/paint/painter.hpp>

#include <map>
#include <string>
#include <string_view>

struct ImGuiContext;

namespace orvo::ui::gui {

struct DockSizes {
  std::map<std::string, float, std::less<>> sizes;  // panel name -> size in points

  float get(std::string_view name, float fallback) const;
  void set(std::string_view name, float size);
};

// Registers the "[OrvoDock][<name>]" entries with ImGui's settings; call before settings are loaded.
void register_dock_settings(ImGuiContext* ctx, DockSizes* sizes);

// A 5-point splitter across the top edge of a bottom panel occupying `panel`: dragging it moves
// the edge. Returns the panel's new height, clamped to [min_size, max_size].
float bottom_panel_splitter(const char* id, core::paint::RectF panel, float size, float min_size, float max_size);

// The same along the left edge of a right panel: returns the panel's new width.
float right_panel_splitter(const char* id, core::paint::RectF panel, float size, float min_size, float max_size);

}  // namespace orvo::ui::gui
