#pragma once
// Windows with memory keyed by a salt (so a window keeps its place when its title changes),
// a default size for their first showing, and modal dialogs opened while a flag is set.

#include <kit/function_ref.hpp>
#include <kit/vec.hpp>

#include <optional>
#include <string>

namespace orvo::ui::gui {

struct Window {
  std::string title;
  std::string salt;                      // the memory key; the title is only shown
  kit::Vec2f default_size{400, 300};     // points, used the first time
  std::optional<kit::Vec2f> position;    // fixed top-left corner, when set
  std::optional<kit::Vec2f> min_size;    // resizable windows: never smaller; height capped at the screen less 60
  bool resizable = true;
  bool modal = false;

  // The ImGui name: "<title>###<salt>".
  std::string imgui_name() const;
  // Without a fixed position the window opens centred in the display, 16 points above the middle.
  // Shows the window while `open` is set; its close button (or the body) clears `open`. A modal
  // window blocks the rest of the interface and closes when `open` is cleared.
  void show(bool& open, kit::FunctionRef<void()> body) const;
};

// A dialog frame: resizable (with that minimum size) when `min_size` is given, else fixed at
// `size`; modal when asked.
Window dialog_window(std::string title, std::string salt, kit::Vec2f size, std::optional<kit::Vec2f> min_size = std::nullopt,
                     bool modal = false);

}  // namespace orvo::ui::gui
