#include <orvo/platform/storage.hpp>
#include <orvo/ui/gui/frame_driver.hpp>
#include <orvo/ui/gui/sense.hpp>
#include <orvo/ui/gui/window.hpp>

#include <imgui.h>

#include <gtest/gtest.h>

#include <functional>

namespace orvo::ui::gui {
namespace {

// Hooks that run a test body each frame.
struct BodyHooks final : AppHooks {
  std::function<void()> body;
  void update(Context&, Frame&) override {
    if (body) body();
  }
  void save(platform::KvStorage&) override {}
  std::array<float, 4> clear_color() const override { return {0, 0, 0, 1}; }
};

struct Harness {
  platform::KvStorage storage;
  FrameDriver driver{&storage, nullptr};
  BodyHooks* hooks = nullptr;
  double now = 0;
  Harness() {
    driver.build_fonts_headless();
    driver.create_app(
        [this](CreationContext&) {
          auto h = std::make_unique<BodyHooks>();
          hooks = h.get();
          return h;
        },
        0.0);
  }
  void frame(std::vector<Event> events = {}) {
    FrameInput in;
    in.events = std::move(events);
    now += 1.0 / 60.0;
    in.now = now;
    driver.frame(std::move(in));
  }
};

Event move_to(kit::Vec2f p) {
  Event e;
  e.kind = Event::Kind::PointerMoved;
  e.pos = p;
  return e;
}
Event button(kit::Vec2f p, bool down) {
  Event e;
  e.kind = Event::Kind::PointerButton;
  e.pos = p;
  e.pressed = down;
  return e;
}

TEST(GuiWindow, MemoryFollowsTheSaltNotTheTitle) {
  Window w;
  w.title = "Layer Properties";
  w.salt = "lpm";
  EXPECT_EQ(w.imgui_name(), "Layer Properties###lpm");
  w.title = "Layer Properties (2)";
  EXPECT_EQ(w.imgui_name(), "Layer Properties (2)###lpm");
  Window about;
  about.title = "About Talvern";
  EXPECT_EQ(about.imgui_name(), "About Talvern###About Talvern");
}

TEST(GuiWindow, ModalOpensWhileSetAndClosesWhenCleared) {
  Harness h;
  bool open = true;
  int shown = 0;
  Window dialog;
  dialog.title = "Unsaved Changes";
  dialog.salt = "unsaved";
  dialog.default_size = {300, 120};
  dialog.resizable = false;
  dialog.modal = true;
  bool popup_open = false;
  h.hooks->body = [&] {
    dialog.show(open, [&] { ++shown; });
    popup_open = ImGui::IsPopupOpen(dialog.imgui_name().c_str());
  };
  h.frame();
  h.frame();
  EXPECT_GT(shown, 0);
  EXPECT_TRUE(popup_open);
  open = false;
  const int before = shown;
  h.frame();
  h.frame();
  EXPECT_FALSE(popup_open);
  EXPECT_EQ(shown, before);
}

TEST(GuiSense, ClickInsideTheRectangle) {
  Harness h;
  Response last;
  int clicks = 0;
  h.hooks->body = [&] {
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(400, 300));
    ImGui::Begin("##area", nullptr, ImGuiWindowFlags_NoDecoration);
    last = sense({{50, 50}, {150, 100}}, "##s", Sense::ClickAndDrag);
    if (last.clicked) ++clicks;
    ImGui::End();
  };
  h.frame({move_to({100, 75})});
  h.frame();
  EXPECT_TRUE(last.hovered);
  ASSERT_TRUE(last.hover_pos);
  h.frame({button({100, 75}, true)});
  h.frame({button({100, 75}, false)});
  h.frame();
  EXPECT_EQ(clicks, 1);
  h.frame({move_to({300, 200})});
  h.frame();
  EXPECT_FALSE(last.hovered);
}

}  // namespace
}  // namespace orvo::ui::gui
