#pragma once
// This frame's input as an event list, beside ImGui's io fields that the frame driver has already
// fed. Key codes are our own (`Key`), which are also the indexes of io.KeysDown, so the shell's
// window glue and the headless harness enter input the same way.

#include <orvo/ui/gui/rgba_image.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvo::ui::gui {

enum class Key : std::uint16_t {
  None = 0,
  Tab, Left, Right, Up, Down, PageUp, PageDown, Home, End, Insert, Delete, Backspace, Space, Enter,
  Escape, KeypadEnter,
  A = 65, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0 = 100, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1 = 120, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};
inline constexpr int kKeyCount = 140;

enum class Mods : std::uint8_t { None = 0, Ctrl = 1, Shift = 2, Alt = 4, Super = 8 };
constexpr Mods operator|(Mods a, Mods b) { return Mods(std::uint8_t(a) | std::uint8_t(b)); }
constexpr bool has(Mods set, Mods m) { return (std::uint8_t(set) & std::uint8_t(m)) != 0; }

enum class Button : std::uint8_t { Left = 0, Right = 1, Middle = 2 };

struct Event {
  enum class Kind : std::uint8_t { Key, Text, PointerMoved, PointerButton, Wheel, Focus, Drop, CloseRequested, Screenshot };
  Kind kind = Kind::Key;
  Key key = Key::None;
  bool pressed = false;  // Key and PointerButton; Focus: gained
  Mods mods = Mods::None;
  char32_t ch = 0;           // Text
  kit::Vec2f pos;            // PointerMoved, PointerButton (points)
  Button button = Button::Left;
  kit::Vec2f wheel;          // Wheel (lines)
  std::vector<std::filesystem::path> paths;  // Drop
  std::shared_ptr<const RgbaImage> image;    // Screenshot
};

class Input {
 public:
  Input() = default;
  explicit Input(std::vector<Event> events, double time) : events_(std::move(events)), time_(time) {}

  std::span<const Event> events() const { return events_; }
  // A press of `key` in this frame whose modifiers include `mods`.
  bool pressed(Key key, Mods mods = Mods::None) const;
  int count_pressed(Key key) const;
  // Takes the first unconsumed press of `key` with exactly `mods`; widgets drawn afterwards do
  // not see it (the io key state is released as well).
  bool consume_key(Key key, Mods mods);
  // Takes the frame's typed text; widgets drawn afterwards do not receive it.
  std::u32string consume_text();
  std::span<const std::filesystem::path> dropped_files() const;
  const RgbaImage* screenshot() const;
  bool close_requested() const;
  std::optional<kit::Vec2f> pointer() const { return pointer_; }
  void set_pointer(std::optional<kit::Vec2f> p) { pointer_ = p; }
  float wheel_y() const;
  Mods mods() const { return mods_; }
  void set_mods(Mods m) { mods_ = m; }
  double time() const { return time_; }

 private:
  std::vector<Event> events_;
  std::optional<kit::Vec2f> pointer_;
  Mods mods_ = Mods::None;
  double time_ = 0.0;
};

}  // namespace orvo::ui::gui
