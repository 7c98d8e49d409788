#pragma once
// Offscreen renders of the world: a target of its own size (the window's sample count), cleared,
// the world mesh replayed into it by the pass that prepared it on screen, then read back as
// tightly packed RGBA rows, top row first. Runs on the main thread with the GL context current;
// the framebuffer binding found on entry is restored on every path.

#include <orvo/platform/gpu/resource_store.hpp>

#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvo::platform::gpu {

inline constexpr std::uint32_t kOffscreenSideLimit = 16384;

// Placed in the ResourceStore by the world-mesh pass once it has painted on screen: draws the
// prepared mesh into the bound target of the given pixel size. `reference_px` is the on-screen
// pane size the cached view was laid out for.
struct OffscreenWorldPainter {
  std::function<void(std::uint32_t width, std::uint32_t height, std::optional<kit::Vec2f> reference_px)> paint;
};

[[nodiscard]] kit::Result<std::vector<std::uint8_t>, std::string> render_offscreen(
    ResourceStore& resources, std::uint32_t width, std::uint32_t height, std::array<double, 4> clear,
    std::optional<kit::Vec2f> reference_px);

}  // namespace orvo::platform::gpu
