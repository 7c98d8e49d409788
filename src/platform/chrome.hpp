#pragma once
// The window chrome's hit test: the main window has no system title bar, so the main UI
// publishes where its own caption, resize border and title-bar controls are, and the shell asks
// on a left press whether it starts a move, a resize, or goes to the GUI.

#include <kit/vec.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace orvo::platform {

struct ClientRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // physical pixels from the window's top-left
  bool operator==(const ClientRect&) const = default;
};

struct ChromeHitTest {
  std::int32_t caption_height = 0;  // physical pixels, >= 0; 0 leaves everything to the GUI
  std::int32_t border = 6;          // physical pixels, >= 1
  std::vector<ClientRect> client_rects;
  bool operator==(const ChromeHitTest&) const = default;
};

struct PointRect {
  kit::Vec2f min, max;  // points
};

// The record for a caption `caption_points` high with these title-bar controls, at `ppp` pixels
// per point: control edges rounded outwards, every value saturated into 32 bits (NaN -> 0).
ChromeHitTest make_chrome_hit_test(float caption_points, std::span<const PointRect> controls, float ppp);

// The process-wide record: written by the main UI each frame, read by the shell.
void publish_chrome(ChromeHitTest record);
ChromeHitTest published_chrome();

enum class HitZone : std::uint8_t { Gui, Caption, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

// What lies under (x, y) (physical pixels) in a window of the given size: resize zones within
// `border` of an edge while not maximised (corners first), then the caption outside the control
// rectangles, else the GUI.
HitZone chrome_hit(const ChromeHitTest& record, std::int32_t x, std::int32_t y, std::int32_t width,
                   std::int32_t height, bool maximized);

// "h={} border={} client=[(l,t,r,b), ...]": the debug line's text after "[CHROME] ".
std::string chrome_debug_line(const ChromeHitTest& record);
// Prints the debug line when ORVO_DEBUG_CHROME is set, it changed, and fewer than 80 were printed.
void maybe_print_chrome_debug(const ChromeHitTest& record);

}  // namespace orvo::platform
