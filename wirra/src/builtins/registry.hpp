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
void install_builtins(Interp& interp);
// Binds one builtin value under `name`, replacing the earlier binding. The dialog builtins of
// dcl/ are installed through this (see install_builtins).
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
