#include <orvo/ui/gui/frame_driver.hpp>

#include <orvo/platform/storage.hpp>
#include <orvo/ui/settings/value_text.hpp>

#include <kit/log.hpp>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace orvo::ui::gui {
namespace {

constexpr std::string_view kLogTarget = "orvo::ui::gui::frame_driver";

void map_keys(ImGuiIO& io) {
  io.KeyMap[ImGuiKey_Tab] = int(Key::Tab);
  io.KeyMap[ImGuiKey_LeftArrow] = int(Key::Left);
  io.KeyMap[ImGuiKey_RightArrow] = int(Key::Right);
  io.KeyMap[ImGuiKey_UpArrow] = int(Key::Up);
  io.KeyMap[ImGuiKey_DownArrow] = int(Key::Down);
  io.KeyMap[ImGuiKey_PageUp] = int(Key::PageUp);
  io.KeyMap[ImGuiKey_PageDown] = int(Key::PageDown);
  io.KeyMap[ImGuiKey_Home] = int(Key::Home);
  io.KeyMap[ImGuiKey_End] = int(Key::End);
  io.KeyMap[ImGuiKey_Insert] = int(Key::Insert);
  io.KeyMap[ImGuiKey_Delete] = int(Key::Delete);
  io.KeyMap[ImGuiKey_Backspace] = int(Key::Backspace);
  io.KeyMap[ImGuiKey_Space] = int(Key::Space);
  io.KeyMap[ImGuiKey_Enter] = int(Key::Enter);
  io.KeyMap[ImGuiKey_Escape] = int(Key::Escape);
  io.KeyMap[ImGuiKey_KeyPadEnter] = int(Key::KeypadEnter);
  io.KeyMap[ImGuiKey_A] = int(Key::A);
  io.KeyMap[ImGuiKey_C] = int(Key::C);
  io.KeyMap[ImGuiKey_V] = int(Key::V);
  io.KeyMap[ImGuiKey_X] = int(Key::X);
  io.KeyMap[ImGuiKey_Y] = int(Key::Y);
  io.KeyMap[ImGuiKey_Z] = int(Key::Z);
}

}  // namespace

class FrameDriver::DriverFrame final : public Frame {
 public:
  explicit DriverFrame(FrameDriver& driver) : driver_(driver) {}

  double time_step() const override { return dt; }
  float pixels_per_point() const override { return driver_.context_.pixels_per_point; }
  float zoom_factor() const override { return driver_.context_.zoom_factor; }
  void set_zoom_factor(float z) override { driver_.context_.zoom_factor = z; }
  void request_repaint() override { outcome.repaint = true; }
  void request_repaint_after(double seconds) override {
    const double at = now + std::max(0.0, seconds);
    outcome.repaint_at = outcome.repaint_at ? std::min(*outcome.repaint_at, at) : at;
  }
  void send(ViewportCommand command) override {
    if (command.kind == ViewportCommand::Kind::Screenshot) outcome.screenshot_requested = true;
    outcome.commands.push_back(std::move(command));
  }
  GpuServices* gpu() override { return driver_.gpu_; }
  [[noreturn]] void exit_process(int code) override {
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(code);
  }

  double dt = 1.0 / 60.0;
  double now = 0.0;
  FrameOutcome outcome;

 private:
  FrameDriver& driver_;
};

FrameDriver::FrameDriver(platform::KvStorage* storage, GpuServices* gpu)
    : storage_(storage), gpu_(gpu), frame_(std::make_unique<DriverFrame>(*this)) {
  IMGUI_CHECKVERSION();
  context_.imgui = ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
  map_keys(io);
  register_dock_settings(context_.imgui, &context_.dock);
  if (storage_ != nullptr) {
    if (const auto text = storage_->get(kGuiMemoryKey)) {
      if (const auto ini = settings::parse_string(*text)) ImGui::LoadIniSettingsFromMemory(ini->data(), ini->size());
    }
  }
}

FrameDriver::~FrameDriver() {
  hooks_.reset();
  if (context_.imgui != nullptr) ImGui::DestroyContext(context_.imgui);
}

void FrameDriver::build_fonts_headless() {
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(1)));
  headless_fonts_ = true;
}

bool FrameDriver::rebuild_fonts_if_needed(float pixels_per_point) {
  // Fonts added while running arrive as a newer version of the published tables.
  // The atlas holds the interface faces only, so it is baked again only when their families
  // changed; named families are looked up in the tables when drawing text asks for them.
  bool newer_tables = false;
  if (const std::uint64_t generation = gui_font_tables_generation();
      generation != 0 && generation != context_.fonts.baked_generation) {
    if (auto tables = gui_font_tables()) {
      newer_tables = !context_.font_tables || tables->proportional != context_.font_tables->proportional ||
                     tables->monospace != context_.font_tables->monospace;
      context_.font_tables = std::move(tables);
      context_.fonts.baked_generation = generation;
    }
  }
  if (!context_.font_tables) return false;
  if (!newer_tables && std::fabs(context_.fonts.baked_pixels_per_point() - pixels_per_point) < 1e-3f) return false;
  context_.fonts.bake(*ImGui::GetIO().Fonts, *context_.font_tables, pixels_per_point);
  return true;
}

void FrameDriver::create_app(const Creator& creator, double now) {
  CreationContext cc{context_, storage_, gpu_};
  hooks_ = creator(cc);
  last_time_ = now;
  last_save_ = now;
}

void FrameDriver::apply_input(const FrameInput& input) {
  ImGuiIO& io = ImGui::GetIO();
  const float ppp = std::max(0.25f, input.content_scale * context_.zoom_factor);
  context_.pixels_per_point = ppp;
  context_.window_maximized = input.maximized;
  io.DisplaySize = ImVec2(input.framebuffer_px.x / ppp, input.framebuffer_px.y / ppp);
  io.DisplayFramebufferScale = ImVec2(ppp, ppp);
  const double dt = first_frame_ ? 1.0 / 60.0 : input.now - last_time_;
  io.DeltaTime = static_cast<float>(std::clamp(dt, 1e-4, 1.0));
  frame_->dt = io.DeltaTime;
  frame_->now = input.now;
  last_time_ = input.now;
  first_frame_ = false;

  std::array<bool, 512> pressed_now{};
  std::array<bool, 3> clicked_now{};
  Mods mods = Mods::None;
  io.MouseWheel = 0.0f;
  io.MouseWheelH = 0.0f;
  for (const Event& e : input.events) {
    switch (e.kind) {
      case Event::Kind::Key: {
        const auto k = static_cast<std::size_t>(e.key);
        if (k < keys_held_.size()) {
          keys_held_[k] = e.pressed;
          if (e.pressed) pressed_now[k] = true;
        }
        mods = e.mods;
        io.KeyCtrl = has(e.mods, Mods::Ctrl);
        io.KeyShift = has(e.mods, Mods::Shift);
        io.KeyAlt = has(e.mods, Mods::Alt);
        io.KeySuper = has(e.mods, Mods::Super);
        break;
      }
      case Event::Kind::Text:
        if (e.ch <= 0xFFFF) io.AddInputCharacter(static_cast<unsigned int>(e.ch));
        break;
      case Event::Kind::PointerMoved:
        pointer_ = e.pos;
        break;
      case Event::Kind::PointerButton: {
        const auto b = static_cast<std::size_t>(e.button);
        pointer_ = e.pos;
        // A modifier held alone sends no key of its own: a click carries it (Shift-click).
        mods = e.mods;
        io.KeyCtrl = has(e.mods, Mods::Ctrl);
        io.KeyShift = has(e.mods, Mods::Shift);
        io.KeyAlt = has(e.mods, Mods::Alt);
        io.KeySuper = has(e.mods, Mods::Super);
        if (b < buttons_held_.size()) {
          buttons_held_[b] = e.pressed;
          if (e.pressed) clicked_now[b] = true;
        }
        break;
      }
      case Event::Kind::Wheel:
        io.MouseWheel += e.wheel.y;
        io.MouseWheelH += e.wheel.x;
        break;
      case Event::Kind::Focus:
        io.AddFocusEvent(e.pressed);
        break;
      case Event::Kind::Drop:
      case Event::Kind::CloseRequested:
      case Event::Kind::Screenshot:
        break;
    }
  }
  // A press and release inside one frame still reaches ImGui as a press.
  for (std::size_t k = 0; k < keys_held_.size(); ++k) io.KeysDown[k] = keys_held_[k] || pressed_now[k];
  for (std::size_t b = 0; b < buttons_held_.size(); ++b) io.MouseDown[b] = buttons_held_[b] || clicked_now[b];
  io.MousePos = pointer_ ? ImVec2(pointer_->x, pointer_->y) : ImVec2(-FLT_MAX, -FLT_MAX);
  context_.input = Input(input.events, input.now);
  context_.input.set_pointer(pointer_);
  context_.input.set_mods(mods);
}

FrameOutcome FrameDriver::frame(FrameInput input) {
  frame_->outcome = FrameOutcome{};
  apply_input(input);
  context_.paint_callbacks.entries.clear();
  context_.paint_callbacks.pixels_per_point = context_.pixels_per_point;
  context_.paint_callbacks.framebuffer_px = input.framebuffer_px;
  if (headless_fonts_) {
    rebuild_fonts_if_needed(context_.pixels_per_point);
    if (!ImGui::GetIO().Fonts->IsBuilt()) build_fonts_headless();
  }
  ImGui::NewFrame();
  if (hooks_) hooks_->update(context_, *frame_);
  ImGui::Render();
  // Without a GPU the prepare steps still run, so queued uploads drain and nothing piles up.
  if (headless_fonts_) context_.paint_callbacks.prepare_all();
  ++frame_count_;
  if (hooks_ && input.now - last_save_ >= hooks_->auto_save_interval_s()) save_now(input.now);
  return std::move(frame_->outcome);
}

ImDrawData* FrameDriver::draw_data() const { return ImGui::GetDrawData(); }

void FrameDriver::save_now(double now) {
  last_save_ = now;
  if (!hooks_ || storage_ == nullptr) return;
  hooks_->save(*storage_);
  if (hooks_->persist_gui_memory()) {
    std::size_t size = 0;
    const char* ini = ImGui::SaveIniSettingsToMemory(&size);
    storage_->set(std::string(kGuiMemoryKey), settings::string_text(std::string_view(ini, size)));
  }
  if (auto flushed = storage_->flush(); !flushed) {
    KIT_LOG_DEBUG(kLogTarget, "storage flush failed: {}", flushed.error());
  }
}

void FrameDriver::shutdown() {
  if (shut_down_) return;
  shut_down_ = true;
  save_now(last_time_);
  hooks_.reset();
}

}  // namespace orvo::ui::gui
