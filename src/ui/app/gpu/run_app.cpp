#include <orvo/ui/app/gpu/run_app.hpp>

#include <orvo/platform/shell/gl_gpu_services.hpp>
#include <orvo/platform/shell/run_native.hpp>
#include <orvo/ui/app/gpu/offscreen_drawing.hpp>
#include <orvo/ui/app/gpu/world_mesh_pass.hpp>
#include <orvo/ui/app/gui/app_update.hpp>
#include <orvo/ui/gui/app_icon.hpp>

#include <kit/env.hpp>

namespace orvo::ui::app {
namespace {

// The application's hooks, plus the GPU pieces that need the GL shell: the drawing's offscreen
// painter is offered once the drawing area has painted.
class GpuAppShell final : public gui::AppHooks {
 public:
  GpuAppShell(std::unique_ptr<gui::AppHooks> inner, platform::shell::GlGpuServices* gpu,
              std::shared_ptr<bool> world_mesh_failed)
      : inner_(std::move(inner)), gpu_(gpu), world_mesh_failed_(std::move(world_mesh_failed)) {}
  void update(gui::Context& ctx, gui::Frame& frame) override {
    if (world_mesh_failed_ && *world_mesh_failed_) {
      ctx.paint_callbacks.handlers.remove<viewport::WorldMeshPaint>();
      world_mesh_failed_.reset();
    }
    auto* shell = static_cast<AppShell*>(inner_.get());
    const viewport::Viewport& vp = shell->app().viewport;
    if (gpu_ != nullptr && !offscreen_offered_ && !vp.gpu_mesh_path && vp.painted_entities > 0) {
      gpu_->resources().insert(offscreen_drawing_painter(shell->app()));
      offscreen_offered_ = true;
    }
    inner_->update(ctx, frame);
  }
  void save(platform::KvStorage& storage) override { inner_->save(storage); }
  double auto_save_interval_s() const override { return inner_->auto_save_interval_s(); }
  std::array<float, 4> clear_color() const override { return inner_->clear_color(); }
  bool persist_gui_memory() const override { return inner_->persist_gui_memory(); }

 private:
  std::unique_ptr<gui::AppHooks> inner_;
  platform::shell::GlGpuServices* gpu_;
  std::shared_ptr<bool> world_mesh_failed_;
  bool offscreen_offered_ = false;
};

}  // namespace

kit::Result<void, std::string> run_application(gui::WindowOptions options, std::optional<std::string> first_argument) {
  if (options.icon.empty()) options.icon = gui::simple_app_icon(64);
  gui::Creator inner = make_app_creator(std::move(first_argument));
  return platform::shell::run_native("Talvern", std::move(options),
                                     [inner = std::move(inner)](gui::CreationContext& cc) -> std::unique_ptr<gui::AppHooks> {
                                       auto* gl = dynamic_cast<platform::shell::GlGpuServices*>(cc.gpu);
                                       std::shared_ptr<bool> failed;
                                       if (gl != nullptr && !kit::env::is_exactly("ORVO_WORLD_MESH", "0")) {
                                         failed = register_world_mesh_pass(cc.gui.paint_callbacks.handlers, *gl);
                                       }
                                       return std::make_unique<GpuAppShell>(inner(cc), gl, std::move(failed));
                                     });
}

}  // namespace orvo::ui::app
