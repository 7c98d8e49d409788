#include <wirra/cad/cad_host.hpp>

#include <wirra/interp/list.hpp>

namespace wirra {

LispError CadHost::unavailable(std::string_view what) {
  return LispError::msg("no drawing host: " + std::string(what) + " unavailable");
}

LispResult CadHost::snvalid(std::string_view name) {
  if (name.empty()) return Value::nil();
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 32) return Value::nil();
    switch (c) {
      case '"': case '*': case ',': case '/': case ':': case ';': case '<': case '=': case '>':
      case '?': case '\\': case '`': case '|':
        return Value::nil();
      default:
        break;
    }
  }
  return Value::t();
}

LispResult CadHost::getfiled(std::string_view, std::string_view, std::string_view, std::int32_t) {
  return kit::Err(unavailable("getfiled"));
}

LispResult CadHost::ssgetfirst() { return list_from_values({Value::nil(), Value::nil()}); }

}  // namespace wirra
