#pragma once
// The GL-free half of one shell frame: feeds the frame's input into ImGui, runs the
// application's update between NewFrame and Render, collects the viewport commands and repaint
// requests, and saves on the auto-save interval. The GLFW shell calls it once per loop
// iteration and renders the draw data; headless tests call it with a fake clock and render
// nothing.

#include <orvo/ui/gui/context.hpp>
#include <orvo/ui/gui/shell_api.hpp>

#include <memory>
#include <optional>
#include <vector>

struct ImDrawData;

namespace orvo::ui::gui {

struct FrameInput {
  std::vector<Event> events;
  kit::Vec2f framebuffer_px{1280, 800};  // physical pixels
  float content_scale = 1.0f;            // the monitor's scale (pixels per point at zoom 1)
  double now = 0.0;                      // seconds on the shell's clock
  bool maximized = false;
};

struct FrameOutcome {
  std::vector<ViewportCommand> commands;  // in the order sent
  bool repaint = false;                   // a repaint as soon as possible
  std::optional<double> repaint_at;       // the earliest repaint-after deadline (clock seconds)
  bool screenshot_requested = false;
};

class FrameDriver {
 public:
  // Creates the ImGui context (no ini file) and restores the GUI memory kept in `storage`.
  FrameDriver(platform::KvStorage* storage, GpuServices* gpu);
  ~FrameDriver();
  FrameDriver(const FrameDriver&) = delete;
  FrameDriver& operator=(const FrameDriver&) = delete;

  // Builds the font atlas as a headless run needs it (any non-null texture id). The GL shell
  // uploads the atlas through its renderer instead.
  void build_fonts_headless();

  // Runs the creator once; `now` starts the auto-save interval.
  void create_app(const Creator& creator, double now);

  // Re-bakes the interface fonts for `pixels_per_point` when they were baked for another scale
  // (the window moved to another monitor, or the interface zoom changed). True when it did: the
  // GL shell then uploads the atlas again. Between frames only.
  bool rebuild_fonts_if_needed(float pixels_per_point);

  // One frame: io feeding, NewFrame, the update, Render, the auto-save.
  FrameOutcome frame(FrameInput input);

  // The draw data of the last frame (valid until the next frame).
  ImDrawData* draw_data() const;

  // The normal end of the loop: save, GUI memory, flush, then the application is dropped.
  void shutdown();

  Context& context() { return context_; }
  AppHooks* hooks() { return hooks_.get(); }
  std::uint64_t frame_count() const { return frame_count_; }
  double last_save_time() const { return last_save_; }

 private:
  class DriverFrame;
  void apply_input(const FrameInput& input);
  void save_now(double now);

  Context context_;
  platform::KvStorage* storage_;
  GpuServices* gpu_;
  std::unique_ptr<AppHooks> hooks_;
  std::unique_ptr<DriverFrame> frame_;
  std::array<bool, 512> keys_held_{};
  std::array<bool, 3> buttons_held_{};
  std::optional<kit::Vec2f> pointer_;
  double last_time_ = 0.0;
  double last_save_ = 0.0;
  bool first_frame_ = true;
  bool shut_down_ = false;
  bool headless_fonts_ = false;
  std::uint64_t frame_count_ = 0;
};

// ImGui's ini text with the storage key it is kept under.
inline constexpr std::string_view kGuiMemoryKey = "gui_memory";

}  // namespace orvo::ui::gui
