#pragma once
// The real application driven frame by frame without a display: the same creator and frame
// driver as the shell, a fake clock (1/60 s a frame), input entered as the window glue enters it.

#include <orvo/platform/storage.hpp>
#include <orvo/ui/app/automation.hpp>
#include <orvo/ui/app/gui/app_update.hpp>
#include <orvo/ui/gui/frame_driver.hpp>

#include <string>
#include <string_view>
#include <vector>

namespace orvo::ui::app::test {

class HeadlessApp {
 public:
  explicit HeadlessApp(platform::KvStorage storage = {}) : storage_(std::move(storage)), driver_(&storage_, nullptr) {
    driver_.build_fonts_headless();
    driver_.create_app(make_app_creator(std::nullopt), now_);
  }

  App& app() { return static_cast<AppShell*>(driver_.hooks())->app(); }
  platform::KvStorage& storage() { return storage_; }
  gui::FrameDriver& driver() { return driver_; }

  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      now_ += 1.0 / 60.0;
      gui::FrameInput in;
      in.events = std::move(pending_);
      pending_.clear();
      in.framebuffer_px = {1280, 800};
      in.now = now_;
      gui::FrameOutcome out = driver_.frame(std::move(in));
      commands_.insert(commands_.end(), out.commands.begin(), out.commands.end());
    }
  }
  // Frames until the start-up splash is gone.
  void start() {
    for (int i = 0; i < 200 && !app().initialised; ++i) frame();
  }
  void advance(double seconds) { now_ += seconds; }

  void type(std::string_view ascii) {
    for (char c : ascii) {
      gui::Event e;
      e.kind = gui::Event::Kind::Text;
      e.ch = static_cast<unsigned char>(c);
      pending_.push_back(std::move(e));
    }
  }
  // Down for one frame, up in the next.
  void key(gui::Key k, gui::Mods mods = gui::Mods::None) {
    gui::Event e;
    e.kind = gui::Event::Kind::Key;
    e.key = k;
    e.pressed = true;
    e.mods = mods;
    pending_.push_back(e);
    frame();
    e.pressed = false;
    pending_.push_back(e);
  }
  // Pointer to `at` (points), primary down for one frame, up in the next.
  void click(kit::Vec2f at) {
    gui::Event move;
    move.kind = gui::Event::Kind::PointerMoved;
    move.pos = at;
    pending_.push_back(move);
    frame();
    gui::Event e;
    e.kind = gui::Event::Kind::PointerButton;
    e.pos = at;
    e.pressed = true;
    pending_.push_back(e);
    frame();
    e.pressed = false;
    pending_.push_back(e);
    frame();
  }
  void push(gui::Event e) { pending_.push_back(std::move(e)); }
  void close_request() {
    gui::Event e;
    e.kind = gui::Event::Kind::CloseRequested;
    pending_.push_back(std::move(e));
  }

  std::vector<std::string> history() { return history_lines(app().command_line.history); }
  const std::vector<gui::ViewportCommand>& commands() const { return commands_; }

 private:
  platform::KvStorage storage_;
  gui::FrameDriver driver_;
  double now_ = 0.0;
  std::vector<gui::Event> pending_;
  std::vector<gui::ViewportCommand> commands_;
};

}  // namespace orvo::ui::app::test
