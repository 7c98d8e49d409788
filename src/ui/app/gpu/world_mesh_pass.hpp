#pragma once
// The GL side of the drawing area's world-mesh payload: upload a rebuilt mesh in the prepare
// step, draw it over the drawing area in the paint step, and offer offscreen renders the view
// last painted.

#include <orvo/platform/shell/gl_gpu_services.hpp>
#include <orvo/ui/gui/paint_callbacks.hpp>

#include <memory>

namespace orvo::ui::app {

// Registers the pass; the returned flag is set when the GPU mesh cannot be made, so the caller can
// take the handler away between frames and let the drawing area fall back to its 2D paint.
std::shared_ptr<bool> register_world_mesh_pass(gui::PaintCallbackHandlers& handlers,
                                               platform::shell::GlGpuServices& gpu);

}  // namespace orvo::ui::app
