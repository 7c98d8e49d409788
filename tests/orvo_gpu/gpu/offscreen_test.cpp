// Offscreen targets on a real GL 3.3 core context (Mesa under the test's own Xvfb).

#include "support/xvfb.hpp"

#include <orvo/platform/gpu/gl.hpp>
#include <orvo/platform/gpu/offscreen.hpp>
#include <orvo/platform/gpu/render_target.hpp>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace orvo::platform::gpu {
namespace {

class GlContext : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!talvern::test::find_xvfb()) GTEST_SKIP() << "Xvfb is not installed (tools/setup.sh installs xvfb)";
    auto started = talvern::test::XvfbDisplay::start(640, 480);
    ASSERT_TRUE(started) << started.error();
    xvfb_.emplace(std::move(*started));
    ::setenv("DISPLAY", xvfb_->display().c_str(), 1);
    ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    ::setenv("LP_NUM_THREADS", "2", 1);
    ASSERT_EQ(glfwInit(), GLFW_TRUE);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
    window_ = glfwCreateWindow(64, 64, "gl test", nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    glfwMakeContextCurrent(window_);
  }
  void TearDown() override {
    if (window_ != nullptr) glfwDestroyWindow(window_);
    if (xvfb_) glfwTerminate();
  }

  GLFWwindow* window_ = nullptr;
  std::optional<talvern::test::XvfbDisplay> xvfb_;
};

std::array<std::uint8_t, 4> pixel(const std::vector<std::uint8_t>& rgba, std::uint32_t w, std::uint32_t x, std::uint32_t y) {
  const std::size_t i = (std::size_t(y) * w + x) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

TEST_F(GlContext, SizeChecksAndUnpreparedMesh) {
  ResourceStore store;
  EXPECT_EQ(render_offscreen(store, 0, 10, {0, 0, 0, 1}, std::nullopt).error(), "offscreen render: zero-sized target");
  EXPECT_EQ(render_offscreen(store, 16385, 10, {0, 0, 0, 1}, std::nullopt).error(),
            "offscreen render: 16385x10 exceeds the 16384px limit");
  EXPECT_EQ(render_offscreen(store, 16, 16, {0, 0, 0, 1}, std::nullopt).error(),
            "offscreen render: the world mesh has not been prepared yet");
}

TEST_F(GlContext, RendersClearsPaintsTopRowFirstAndRestoresBinding) {
  for (const char* msaa : {"1", "0"}) {
    SCOPED_TRACE(msaa);
    ::setenv("ORVO_MSAA", msaa, 1);
    ResourceStore store;
    std::optional<kit::Vec2f> seen_reference;
    store.insert(OffscreenWorldPainter{[&](std::uint32_t w, std::uint32_t h, std::optional<kit::Vec2f> ref) {
      seen_reference = ref;
      // Paint the top quarter red: GL's y runs upwards.
      glEnable(GL_SCISSOR_TEST);
      glScissor(0, GLint(h * 3 / 4), GLsizei(w), GLsizei(h / 4));
      glClearColor(1, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT);
      glDisable(GL_SCISSOR_TEST);
    }});
    RenderTarget outer;
    ASSERT_TRUE(outer.ensure(8, 8, 1, "outer"));
    outer.bind();
    GLint before = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &before);
    auto px = render_offscreen(store, 1, 8, {0.0, 0.0, 1.0, 1.0}, kit::Vec2f{100, 50});
    ASSERT_TRUE(px) << px.error();
    ASSERT_EQ(px->size(), 1u * 8u * 4u);  // a 1-pixel-wide target: 4 bytes a row
    EXPECT_EQ(pixel(*px, 1, 0, 0), (std::array<std::uint8_t, 4>{255, 0, 0, 255}));
    EXPECT_EQ(pixel(*px, 1, 0, 7), (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
    EXPECT_EQ(seen_reference, (kit::Vec2f{100, 50}));
    GLint after = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &after);
    EXPECT_EQ(after, before);
  }
  ::unsetenv("ORVO_MSAA");
}

TEST_F(GlContext, FrameTargetResolvesSamples) {
  RenderTarget t;
  ASSERT_TRUE(t.ensure(32, 16, 4, "frame"));
  EXPECT_GE(t.samples(), 1);
  t.bind();
  const float green[4] = {0, 1, 0, 1};
  t.clear(green);
  t.resolve();
  const std::vector<std::uint8_t> px = t.read_rgba();
  ASSERT_EQ(px.size(), 32u * 16u * 4u);
  EXPECT_EQ(pixel(px, 32, 31, 15), (std::array<std::uint8_t, 4>{0, 255, 0, 255}));
}

}  // namespace
}  // namespace orvo::platform::gpu
