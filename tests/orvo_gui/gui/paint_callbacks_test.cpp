#include <orvo/platform/storage.hpp>
#include <orvo/ui/gui/frame_driver.hpp>
#include <orvo/ui/gui/imgui_painter.hpp>

#include <imgui.h>

#include <gtest/gtest.h>

namespace orvo::ui::gui {
namespace {

struct Square final : platform::PaintCallback {
  int id = 0;
};
struct Unhandled final : platform::PaintCallback {};

// Hooks that place two callbacks in every frame.
struct PaintingHooks final : AppHooks {
  void update(Context& ctx, Frame&) override {
    ImGuiPainter p(ImGui::GetForegroundDrawList(), {{0, 0}, {1280, 800}});
    auto sq = std::make_shared<Square>();
    sq->id = ++frames;
    p.add_paint_callback({{10, 10}, {110, 60}}, sq, ctx.paint_callbacks);
    p.add_paint_callback({{0, 0}, {5, 5}}, std::make_shared<Unhandled>(), ctx.paint_callbacks);
    callbacks_in_frame = ctx.paint_callbacks.entries.size();
  }
  void save(platform::KvStorage&) override {}
  std::array<float, 4> clear_color() const override { return {0, 0, 0, 1}; }
  int frames = 0;
  std::size_t callbacks_in_frame = 0;
};

TEST(PaintCallbacks, HeadlessFramesPrepareEachPayloadOnce) {
  platform::KvStorage storage;
  FrameDriver driver(&storage, nullptr);
  driver.build_fonts_headless();
  std::vector<int> prepared;
  driver.create_app([](CreationContext&) { return std::make_unique<PaintingHooks>(); }, 0.0);
  driver.context().paint_callbacks.handlers.on<Square>([&](const Square& s) { prepared.push_back(s.id); }, {});
  for (int i = 1; i <= 3; ++i) {
    FrameInput in;
    in.now = i / 60.0;
    driver.frame(std::move(in));
  }
  auto* hooks = static_cast<PaintingHooks*>(driver.hooks());
  EXPECT_EQ(hooks->callbacks_in_frame, 2u);  // last frame's only: the list starts empty each frame
  EXPECT_EQ(prepared, (std::vector<int>{1, 2, 3}));
  EXPECT_TRUE(driver.context().paint_callbacks.handlers.handles(Square{}));
  EXPECT_FALSE(driver.context().paint_callbacks.handlers.handles(Unhandled{}));
  // The draw list carries the callback and the render-state reset after it.
  int user_callbacks = 0;
  const ImDrawData* data = driver.draw_data();
  for (int l = 0; l < data->CmdListsCount; ++l) {
    for (const ImDrawCmd& cmd : data->CmdLists[l]->CmdBuffer) {
      if (cmd.UserCallback != nullptr && cmd.UserCallback != ImDrawCallback_ResetRenderState) ++user_callbacks;
    }
  }
  EXPECT_EQ(user_callbacks, 2);
}

}  // namespace
}  // namespace orvo::ui::gui

#include <orvo/ui/gui/app_icon.hpp>

namespace orvo::ui::gui {
namespace {

TEST(AppIcon, OpaqueMarkWithTransparentCorners) {
  const RgbaImage icon = simple_app_icon(64);
  ASSERT_EQ(icon.pixels.size(), 64u * 64u * 4u);
  EXPECT_EQ(icon.pixels[3], 0);  // the corner lies outside the rounded square
  const std::size_t centre = (32u * 64u + 32u) * 4u;
  EXPECT_EQ(icon.pixels[centre + 3], 255);
  EXPECT_GT(icon.pixels[centre], 200);  // the white stroke crosses the middle
  const std::size_t body = (50u * 64u + 12u) * 4u;  // lower left, off the stroke
  EXPECT_EQ(icon.pixels[body + 1], 0x7c);
}

}  // namespace
}  // namespace orvo::ui::gui
