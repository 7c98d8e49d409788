#pragma once
// What the shell and the application see of each other: the window description, the
// application's hooks, the creation context and the frame services. The GLFW/OpenGL shell
// (platform/shell) and the headless test driver both implement the frame side over the same
// GL-free frame driver.

#include <orvo/ui/gui/input.hpp>
#include <orvo/ui/gui/rgba_image.hpp>

#include <kit/result.hpp>
#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvo::platform {
class KvStorage;
}

namespace orvo::ui::gui {

struct Context;

struct WindowOptions {
  std::string title = "Talvern - Alpha";
  std::string app_id = "Talvern";
  kit::Vec2f inner_size{1280, 800};      // logical points
  kit::Vec2f min_inner_size{1024, 768};  // logical points
  RgbaImage icon;
  bool decorations = false;
  bool transparent = false;
  bool persist_geometry = false;
  int msaa_samples = 4;
  int depth_bits = 24;
  int stencil_bits = 0;
  bool vsync = true;
};

struct ViewportCommand {
  enum class Kind : std::uint8_t { Close, CancelClose, Title, OuterPosition, Maximized, Screenshot, Minimized };
  Kind kind = Kind::Close;
  std::string text;
  kit::Vec2f pos;
  bool flag = false;
  bool operator==(const ViewportCommand&) const = default;
};

// The adapter as the GPU layer reports it.
struct GpuInfoText {
  std::string backend, name, device_type, driver, driver_info;
};

// What window code needs of the GPU; absent (nullptr) in headless runs.
class GpuServices {
 public:
  virtual ~GpuServices() = default;
  virtual const GpuInfoText& adapter() const = 0;
  // Renders the world into an offscreen target of width x height physical pixels cleared to
  // `clear` (0..1 RGBA) and reads it back: RGBA rows, top row first. `reference_px` is the
  // on-screen size the view was laid out for. Errors are display texts.
  [[nodiscard]] virtual kit::Result<std::vector<std::uint8_t>, std::string> render_offscreen(
      std::uint32_t width, std::uint32_t height, std::array<double, 4> clear,
      std::optional<kit::Vec2f> reference_px) = 0;
};

// The frame services the application's update receives.
class Frame {
 public:
  virtual ~Frame() = default;
  virtual double time_step() const = 0;
  virtual float pixels_per_point() const = 0;
  virtual float zoom_factor() const = 0;
  virtual void set_zoom_factor(float) = 0;
  virtual void request_repaint() = 0;
  virtual void request_repaint_after(double seconds) = 0;
  virtual void send(ViewportCommand command) = 0;
  virtual GpuServices* gpu() = 0;
  // Flushes standard output, standard error and the log, then ends the process at once:
  // nothing is saved.
  [[noreturn]] virtual void exit_process(int code) = 0;
};

class AppHooks {
 public:
  virtual ~AppHooks() = default;
  virtual void update(Context& gui, Frame& frame) = 0;
  virtual void save(platform::KvStorage& storage) = 0;
  virtual double auto_save_interval_s() const { return 30.0; }
  virtual std::array<float, 4> clear_color() const = 0;
  virtual bool persist_gui_memory() const { return true; }
};

struct CreationContext {
  Context& gui;
  platform::KvStorage* storage = nullptr;
  GpuServices* gpu = nullptr;  // nullptr headless
};

using Creator = std::function<std::unique_ptr<AppHooks>(CreationContext&)>;

}  // namespace orvo::ui::gui
