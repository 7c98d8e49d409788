#pragma once
// The offscreen picture of the drawing while the GPU world mesh is not part of the frame: the
// drawing area's 2D paint, replayed through the GUI renderer into the offscreen target, scaled
// from the on-screen pane to the target. Offered once the drawing area has painted.

#include <orvo/platform/gpu/offscreen.hpp>
#include <orvo/ui/app/app.hpp>

namespace orvo::ui::app {

platform::gpu::OffscreenWorldPainter offscreen_drawing_painter(App& app);

}  // namespace orvo::ui::app
