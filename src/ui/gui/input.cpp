#include <orvo/ui/gui/input.hpp>

#include <imgui.h>

#include <algorithm>

namespace orvo::ui::gui {

bool Input::pressed(Key key, Mods mods) const {
  return std::any_of(events_.begin(), events_.end(), [&](const Event& e) {
    return e.kind == Event::Kind::Key && e.pressed && e.key == key &&
           (std::uint8_t(e.mods) & std::uint8_t(mods)) == std::uint8_t(mods);
  });
}

int Input::count_pressed(Key key) const {
  return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
    return e.kind == Event::Kind::Key && e.pressed && e.key == key;
  }));
}

bool Input::consume_key(Key key, Mods mods) {
  for (auto it = events_.begin(); it != events_.end(); ++it) {
    if (it->kind == Event::Kind::Key && it->pressed && it->key == key && it->mods == mods) {
      events_.erase(it);
      if (ImGui::GetCurrentContext() != nullptr) {
        ImGuiIO& io = ImGui::GetIO();
        const int k = static_cast<int>(key);
        io.KeysDown[k] = false;
        io.KeysDownDuration[k] = -1.0f;
      }
      return true;
    }
  }
  return false;
}

std::u32string Input::consume_text() {
  std::u32string out;
  std::erase_if(events_, [&](const Event& e) {
    if (e.kind != Event::Kind::Text) return false;
    out += e.ch;
    return true;
  });
  if (!out.empty() && ImGui::GetCurrentContext() != nullptr) ImGui::GetIO().InputQueueCharacters.resize(0);
  return out;
}

std::span<const std::filesystem::path> Input::dropped_files() const {
  for (const Event& e : events_) {
    if (e.kind == Event::Kind::Drop) return e.paths;
  }
  return {};
}

const RgbaImage* Input::screenshot() const {
  for (const Event& e : events_) {
    if (e.kind == Event::Kind::Screenshot && e.image) return e.image.get();
  }
  return nullptr;
}

bool Input::close_requested() const {
  return std::any_of(events_.begin(), events_.end(),
                     [](const Event& e) { return e.kind == Event::Kind::CloseRequested; });
}

float Input::wheel_y() const {
  float y = 0.0f;
  for (const Event& e : events_) {
    if (e.kind == Event::Kind::Wheel) y += e.wheel.y;
  }
  return y;
}

}  // namespace orvo::ui::gui
