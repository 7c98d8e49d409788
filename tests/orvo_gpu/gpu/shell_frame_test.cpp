// A whole shell frame on the test's own Xvfb: a paint callback draws into the frame target, a
// screenshot asked for in one frame arrives in the next at the framebuffer's size, and Close
// ends the loop.

#include "support/xvfb.hpp"

#include <orvo/platform/gpu/gl.hpp>
#include <orvo/platform/shell/run_native.hpp>
#include <orvo/platform/storage.hpp>
#include <orvo/ui/gui/context.hpp>
#include <orvo/ui/gui/imgui_painter.hpp>

#include <imgui.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvo::platform::shell {
namespace {

struct RedBox final : PaintCallback {};

struct Result {
  int frames = 0;
  std::uint32_t width = 0, height = 0;
  std::array<std::uint8_t, 4> inside{}, outside{};
  bool saved = false;
};

struct ScriptedHooks final : ui::gui::AppHooks {
  explicit ScriptedHooks(Result& r) : result(r) {}
  void update(ui::gui::Context& ctx, ui::gui::Frame& frame) override {
    ++result.frames;
    ui::gui::ImGuiPainter p(ImGui::GetBackgroundDrawList(), {{0, 0}, {1280, 800}});
    p.add_paint_callback({{100, 100}, {300, 200}}, std::make_shared<RedBox>(), ctx.paint_callbacks);
    if (const ui::gui::RgbaImage* shot = ctx.input.screenshot()) {
      result.width = shot->width;
      result.height = shot->height;
      auto px = [&](std::uint32_t x, std::uint32_t y) {
        const std::size_t i = (std::size_t(y) * shot->width + x) * 4;
        return std::array<std::uint8_t, 4>{shot->pixels[i], shot->pixels[i + 1], shot->pixels[i + 2], shot->pixels[i + 3]};
      };
      result.inside = px(200, 150);
      result.outside = px(400, 150);
      frame.send({ui::gui::ViewportCommand::Kind::Close, {}, {}, false});
    } else if (result.frames == 3) {
      frame.send({ui::gui::ViewportCommand::Kind::Screenshot, {}, {}, false});
    } else if (result.frames > 20) {
      frame.send({ui::gui::ViewportCommand::Kind::Close, {}, {}, false});
    }
  }
  void save(KvStorage&) override { result.saved = true; }
  std::array<float, 4> clear_color() const override { return {0, 0, 1, 1}; }
  Result& result;
};

TEST(ShellFrame, PaintCallbackAndScreenshotOfTheNextFrame) {
  if (!talvern::test::find_xvfb()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs xvfb)";
  auto xvfb = talvern::test::XvfbDisplay::start(1600, 1200);
  ASSERT_TRUE(xvfb) << xvfb.error();
  ::setenv("DISPLAY", xvfb->display().c_str(), 1);
  ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  ::setenv("ORVO_QUIT_ON_START", "1000", 1);  // a scripted run: the loop never waits for input
  Result result;
  ui::gui::WindowOptions options;
  options.msaa_samples = 4;
  auto ran = run_native("Talvern", options, [&](ui::gui::CreationContext& cc) -> std::unique_ptr<ui::gui::AppHooks> {
    cc.gui.paint_callbacks.handlers.on<RedBox>({}, [](const RedBox&, const ui::gui::PaintInfo& info) {
      // Scissor in GL's bottom-up rows.
      const GLint h = GLint(info.rect_px.max.y - info.rect_px.min.y);
      glEnable(GL_SCISSOR_TEST);
      glScissor(GLint(info.rect_px.min.x), GLint(info.framebuffer_px.y - info.rect_px.max.y),
                GLint(info.rect_px.max.x - info.rect_px.min.x), h);
      glClearColor(1, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
    });
    return std::make_unique<ScriptedHooks>(result);
  });
  ASSERT_TRUE(ran) << ran.error();
  EXPECT_EQ(result.width, 1280u);
  EXPECT_EQ(result.height, 800u);
  EXPECT_EQ(result.inside, (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(result.outside, (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
  EXPECT_TRUE(result.saved);  // the normal end of the loop saves
  ::unsetenv("ORVO_QUIT_ON_START");
}

}  // namespace
}  // namespace orvo::platform::shell
