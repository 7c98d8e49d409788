#include <wirra/dcl/dcl_builtins.hpp>

#include <wirra/builtins/registry.hpp>
#include <wirra/dcl/dcl_search.hpp>
#include <wirra/dcl/dcl_state.hpp>
#include <wirra/interp/interp.hpp>

#include <kit/num.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace wirra::dcl {
namespace {

using Args = std::span<const Value>;

const Value& arg(Args args, std::size_t n) { return n < args.size() ? args[n] : detail::nil_value(); }

// The kind word of the "expected string" messages.
std::string_view kind_word(const Value& v) {
  switch (v.tag()) {
    case Tag::Nil: return "nil";
    case Tag::T: return "T";
    case Tag::Int: return "int";
    case Tag::Real: return "real";
    case Tag::Sym: return "symbol";
    case Tag::Cons: return "list";
    case Tag::Str:
    case Tag::Subr:
    case Tag::Usubr:
    case Tag::Ename:
    case Tag::Pickset:
    case Tag::File:
    case Tag::CatchAllError: return "other";
  }
  return "other";
}

[[nodiscard]] kit::Result<std::string, LispError> text_arg(std::string_view builtin, Args args, std::size_t n) {
  const Value& v = arg(args, n);
  if (v.tag() != Tag::Str) {
    return kit::Err(LispError::msg(std::string(builtin) + ": expected string, got " + std::string(kind_word(v))));
  }
  return std::string(v.as_str());
}

[[nodiscard]] kit::Result<std::int32_t, LispError> integer_arg(std::string_view builtin, Args args, std::size_t n,
                                                               std::string_view what) {
  const Value& v = arg(args, n);
  if (v.tag() != Tag::Int) return kit::Err(LispError::argument(std::string(builtin), "expected integer " + std::string(what)));
  return v.as_int();
}

std::int32_t optional_int(Args args, std::size_t n, std::int32_t fallback) {
  const Value& v = arg(args, n);
  return v.tag() == Tag::Int ? v.as_int() : fallback;
}

// fill_image's numbers: integers as they are, reals truncated with saturation, anything else 0.
std::int32_t lenient_int(Args args, std::size_t n) {
  const Value& v = arg(args, n);
  if (v.tag() == Tag::Int) return v.as_int();
  if (v.tag() == Tag::Real) return kit::saturating_cast<std::int32_t>(v.as_real());
  return 0;
}

// The interpreter's dialog state under its lock. An embedder that dropped the state gets a
// fresh one rather than a null dereference.
kit::Guard<DclState> lock_state(Interp& interp) {
  if (!interp.dcl) interp.dcl = make_shared_dcl_state();
  return interp.dcl->lock();
}

Value optional_str(const std::optional<std::string>& text) { return text ? Value::str(*text) : Value::nil(); }

LispResult load_dialog(Interp& interp, Args args) {
  KIT_TRY_ASSIGN(std::string name, text_arg("load_dialog", args, 0));
  // Read and parse before taking the lock: the renderer must not wait on the disk.
  auto loaded = load_dcl_file(name, DclSearchPaths::from_process());
  if (!loaded) return kit::Err(LispError::msg(loaded.error().error.to_string()));
  if (!*loaded) return Value::integer(-1);
  auto state = lock_state(interp);
  return Value::integer(state->register_file(std::move((*loaded)->file)));
}

LispResult unload_dialog(Interp& interp, Args args) {
  KIT_TRY_ASSIGN(std::int32_t id, integer_arg("unload_dialog", args, 0, "dcl_id"));
  lock_state(interp)->unload_file(id);
  return Value::nil();
}

LispResult new_dialog(Interp& interp, Args args) {
  KIT_TRY_ASSIGN(std::string name, text_arg("new_dialog", args, 0));
  KIT_TRY_ASSIGN(std::int32_t id, integer_arg("new_dialog", args, 1, "dcl_id"));
  return Value::boolean(lock_state(interp)->open_dialog(id, name));
}

LispResult start_dialog(Interp& interp, Args) {
  if (lock_state(interp)->top_dialog() == nullptr) return Value::integer(0);
  return kit::Err(LispError::dialog_yield());
}

LispResult done_dialog(Interp& interp, Args args) {
  lock_state(interp)->done_dialog(optional_int(args, 0, 0));
  return Value::cons(Value::integer(0), Value::cons(Value::integer(0), Value::nil()));
}

LispResult term_dialog(Interp& interp, Args) {
  lock_state(interp)->term_dialog();
  return Value::nil();
}

LispResult action_tile(Interp& interp, Args args) {
  KIT_TRY_ASSIGN(std::string key, text_arg("action_tile", args, 0));
  KIT_TRY_ASSIGN(std::string action, text_arg("action_tile", args, 1));
  auto state = lock_state(interp);
  if (DialogInstance* top = state->top_dialog()) top->actions.insert_or_assign(std::move(key), std::move(action));
  return Value::nil();
}

LispResult set_tile(Interp& interp, Args args) {
  KIT_TRY_ASSIGN(std::string key, text_arg("set_tile", args, 0));
  KIT_TRY_ASSIGN(std::string value, text_arg("set_tile", args, 1));
  auto state = lock_state(interp);
  if (DialogInstance* top = state->top_dialog()) top->values.insert_or_assign(std::move(key), std::move(value));
  return Value::nil();
}

LispResult get_tile(Interp& interp, Args args) {
  KIT_TRY_ASSIGN(std::string key, text_arg("get_tile", args, 0));
  std::optional<std::string> value;
  {
    auto state = lock_state(interp);
    if (const DialogInstance* top = state->top_dialog()) {
      const auto it = top->values.find(key);
      if (it != top->values.end()) value = it->second;
    }
  }
  return optional_str(value);
}

LispResult mode_tile(Interp& interp, Args args) {
  KIT_TRY_ASSIGN(std::string key, text_arg("mode_tile", args, 0));
  KIT_TRY_ASSIGN(std::int32_t mode, integer_arg("mode_tile", args, 1, "mode"));
  auto state = lock_state(interp);
  if (DialogInstance* top = state->top_dialog()) top->modes.insert_or_assign(std::move(key), mode);
  return Value::nil();
}

LispResult set_tile_focus(Interp& interp, Args args) {
  KIT_TRY_ASSIGN(std::string key, text_arg("set_tile_focus", args, 0));
  auto state = lock_state(interp);
  if (DialogInstance* top = state->top_dialog()) top->focus_key = std::move(key);
  return Value::nil();
}

// The answer of get_attr for one tile of the definition as opened.
Value tile_attribute(const DclTile& tile, std::string_view attribute) {
  if (attribute == "key") return optional_str(tile.key);
  if (attribute == "label") return optional_str(tile.label);
  if (attribute == "value") return optional_str(tile.value);
  if (attribute == "is_default") return Value::boolean(tile.is_default);
  if (attribute == "is_cancel") return Value::boolean(tile.is_cancel);
  const auto it = tile.attributes.find(attribute);
  return it == tile.attributes.end() ? Value::nil() : Value::str(it->second);
}

LispResult get_attr(Interp& interp, Args args) {
  KIT_TRY_ASSIGN(std::string key, text_arg("get_attr", args, 0));
  KIT_TRY_ASSIGN(std::string attribute, text_arg("get_attr", args, 1));
  auto state = lock_state(interp);
  const DialogInstance* top = state->top_dialog();
  if (top == nullptr) return Value::nil();
  const DclTile* tile = find_tile_by_key(top->tiles, key);
  return tile == nullptr ? Value::nil() : tile_attribute(*tile, attribute);
}

LispResult start_list(Interp& interp, Args args) {
  KIT_TRY_ASSIGN(std::string key, text_arg("start_list", args, 0));
  lock_state(interp)->start_list(std::move(key), optional_int(args, 1, kListReplace), optional_int(args, 2, 0));
  return Value::nil();
}

LispResult add_list(Interp& interp, Args args) {
  KIT_TRY_ASSIGN(std::string item, text_arg("add_list", args, 0));
  lock_state(interp)->add_list(std::move(item));
  return Value::nil();
}

LispResult end_list(Interp& interp, Args) {
  lock_state(interp)->end_list();
  return Value::nil();
}

LispResult start_image(Interp& interp, Args args) {
  const Value& key = arg(args, 0);
  if (key.tag() != Tag::Str) return kit::Err(LispError::msg("start_image: expected string key"));
  lock_state(interp)->start_image(std::string(key.as_str()));
  return Value::nil();
}

LispResult fill_image(Interp& interp, Args args) {
  lock_state(interp)->fill_image(lenient_int(args, 0), lenient_int(args, 1), lenient_int(args, 2),
                                 lenient_int(args, 3), lenient_int(args, 4));
  return Value::nil();
}

LispResult slide_image(Interp& interp, Args args) {
  const Value& name = arg(args, 4);
  lock_state(interp)->slide_image(name.tag() == Tag::Str ? name.as_str() : std::string_view());
  return Value::nil();
}

// Without a renderer that has laid the dialog out there is no size to report.
LispResult dimx_tile(Interp&, Args) { return Value::integer(0); }

}  // namespace

void install_dcl_builtins(Interp& interp) {
  constexpr BuiltinDef kDialogBuiltins[] = {
      {"load_dialog", load_dialog}, {"new_dialog", new_dialog},   {"action_tile", action_tile},
      {"set_tile", set_tile},       {"get_tile", get_tile},       {"start_dialog", start_dialog},
      {"done_dialog", done_dialog}, {"unload_dialog", unload_dialog}, {"mode_tile", mode_tile},
      {"start_list", start_list},   {"add_list", add_list},       {"end_list", end_list},
      {"start_image", start_image}, {"fill_image", fill_image},   {"slide_image", slide_image},
      {"dimx_tile", dimx_tile},     {"dimy_tile", dimx_tile},     {"term_dialog", term_dialog},
      {"get_attr", get_attr},       {"set_tile_focus", set_tile_focus},
  };
  for (const BuiltinDef& def : kDialogBuiltins) bind_builtin(interp, def.name, def.fn);
}

}  // namespace wirra::dcl
