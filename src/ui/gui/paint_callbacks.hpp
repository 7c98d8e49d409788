#pragma once
// Paint callbacks of one frame and the handlers registered per payload type. ImGuiPainter adds a
// callback to a draw list; the frame keeps it alive until the frame is rendered; the shell runs
// every prepare step before rendering and the paint step when the draw list reaches it. Handlers
// are registered by the renderer (the GL shell, or the headless drain in tests).

#include <orvo/core/paint/painter.hpp>
#include <orvo/platform/paint_callback.hpp>

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace orvo::ui::gui {

// Where a paint runs: the callback's rectangle and clip in framebuffer pixels (origin top-left),
// the framebuffer size and the pixels per point.
struct PaintInfo {
  core::paint::RectF rect_px;
  core::paint::RectF clip_px;
  kit::Vec2f framebuffer_px;
  float pixels_per_point = 1.0f;
};

class PaintCallbackHandlers {
 public:
  using Prepare = std::function<void(const platform::PaintCallback&)>;
  using Paint = std::function<void(const platform::PaintCallback&, const PaintInfo&)>;

  template <class T>
  void on(std::function<void(const T&)> prepare, std::function<void(const T&, const PaintInfo&)> paint) {
    Entry e;
    if (prepare) e.prepare = [p = std::move(prepare)](const platform::PaintCallback& c) { p(static_cast<const T&>(c)); };
    if (paint) {
      e.paint = [p = std::move(paint)](const platform::PaintCallback& c, const PaintInfo& i) {
        p(static_cast<const T&>(c), i);
      };
    }
    handlers_[std::type_index(typeid(T))] = std::move(e);
  }
  template <class T>
  void remove() {
    handlers_.erase(std::type_index(typeid(T)));
  }
  void prepare(const platform::PaintCallback& c) const;
  void paint(const platform::PaintCallback& c, const PaintInfo& info) const;
  bool handles(const platform::PaintCallback& c) const;

 private:
  struct Entry {
    Prepare prepare;
    Paint paint;
  };
  std::unordered_map<std::type_index, Entry> handlers_;
};

// One callback placed in this frame's draw data.
struct FramePaintCallback {
  std::shared_ptr<const platform::PaintCallback> payload;
  core::paint::RectF rect;  // points
  const PaintCallbackHandlers* handlers = nullptr;
  float pixels_per_point = 1.0f;
  kit::Vec2f framebuffer_px;
};

// The frame's callbacks, in the order added; cleared when the next frame starts.
struct FramePaintCallbacks {
  std::vector<std::unique_ptr<FramePaintCallback>> entries;
  PaintCallbackHandlers handlers;
  float pixels_per_point = 1.0f;
  kit::Vec2f framebuffer_px;

  // Runs every prepare step, in order (before the draw data is rendered).
  void prepare_all() const;
};

}  // namespace orvo::ui::gui
