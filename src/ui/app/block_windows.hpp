#pragma once
// What the Rename, Block Definition and Insert windows hand over, and the work they start: the
// rename of a named object, a block reference placed from typed values or at a picked point.

#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::ui::app {

class App;

// The Block Definition window's own fields (the handlers keep its open flag, name and picks).
struct BlockWindowState {
  double base_x = 0.0;
  double base_y = 0.0;
  std::uint8_t objects_mode = 1;  // 0 retain, 1 convert to block, 2 delete
  bool specify_on_screen = false;
  std::optional<std::string> error;
  bool focus_name = false;
  bool seen_open = false;  // the window was shown last frame: an opening resets the error
};

// The Insert window's fields; kept between openings while the program runs.
struct InsertDialogState {
  std::string block_name;
  double insert_x = 0.0, insert_y = 0.0;
  double scale_x = 1.0, scale_y = 1.0, scale_z = 1.0;
  double rotation = 0.0;  // degrees
  bool point_on_screen = true;
  bool uniform_scale = true;
};

struct InsertRequest {
  std::string name;
  kit::Vec2 at{0, 0};
  std::array<double, 3> scale{1.0, 1.0, 1.0};
  double rotation = 0.0;  // degrees
};

// Places a reference to `request.name` at `request.at` (one undo step) and reports it; a missing
// block is an error line.
void insert_block(App& app, const InsertRequest& request);

// An Insert OK with the point on screen: INSERT runs until a point is picked or typed.
void start_insert_on_screen(App& app, InsertRequest request);
// The picked or typed point of that INSERT; false when no such insert waits.
bool insert_point(App& app, kit::Vec2 at);

// Unit names and sizes shared by block units and the drawing's insertion units.
std::string_view insert_unit_text(std::int16_t code);
// Block unit over drawing unit, 1 when either is unitless or unknown.
double insert_unit_factor(std::int16_t block_units, std::int16_t drawing_units);

}  // namespace orvo::ui::app
