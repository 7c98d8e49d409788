#pragma once
// A GPU paint request placed in the GUI's draw list: a plain payload, free of any GPU type, that
// the renderer's handler for its concrete type prepares before the GUI is rendered and paints
// when the draw list reaches it. Headless runs hand the payloads to a drain instead.

namespace orvo::platform {

class PaintCallback {
 public:
  virtual ~PaintCallback() = default;
};

}  // namespace orvo::platform
