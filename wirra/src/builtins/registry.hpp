#pragma once
// The builtin function library: install_builtins binds every builtin name (and `pi`, `pause`)
// into a new interpreter, in one fixed order. The point readers shared by the geometry and host
// builtins live here too.

#include <wirra/interp/value.hpp>

#include <array>
#include <span>
#include <string_view>

namespace wirra {

struct Interp;

struct BuiltinDef {
  std::string_view name;
  BuiltinFn fn;
};

// Binds the whole table; called once, as the last step of creating an interpreter.
//
// The dialog builtins (load_dialog, new_dialog, action_tile, set_tile, get_tile, start_dialog,
// done_dialog, unload_dialog, mode_tile, start_list, add_list, end_list, start_image,
// fill_image, slide_image, dimx_tile, dimy_tile, term_dialog, get_attr, set_tile_focus) belong
// to dcl/: their names keep their places in the table (so symbol ids follow the registration
// order) but stay unbound here. dcl/ binds its handlers with bind_builtin, from one function
// (for example dcl::install_dcl_builtins(Interp&)) that install_builtins calls after the table
// once it exists. end_image is the shared nil answer and is bound here.
void install_builtins(Interp& interp);
// Binds one builtin value under `name`, replacing the earlier binding.
void bind_builtin(Interp& interp, std::string_view name, BuiltinFn fn);
// The registration table, in order (pi and pause excluded).
std::span<const BuiltinDef> builtin_table();

// The shared nil answer: ignores its arguments, returns nil.
[[nodiscard]] LispResult host_nil_answer(Interp& interp, std::span<const Value> args);

// Points of the geometry builtins: (x y [z]) with numbers; errors "bad argument type: 2D/3D
// point: " and "bad argument type: numberp: ".
[[nodiscard]] kit::Result<std::array<double, 3>, LispError> point3_arg(const Value& value);
[[nodiscard]] kit::Result<std::array<double, 2>, LispError> point2_arg(const Value& value);

}  // namespace wirra
