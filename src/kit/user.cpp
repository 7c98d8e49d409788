#include <kit/user.hpp>

#include <kit/env.hpp>

#include <pwd.h>
#include <unistd.h>

namespace kit {

std::string display_name_from_passwd(std::string_view gecos, std::string_view login) {
  const std::string_view full = gecos.substr(0, gecos.find(','));
  return std::string(full.empty() ? login : full);
}

std::optional<std::string> user_display_name() {
  if (auto name = env::get("USERNAME"); name && !name->empty()) return name;
  const passwd* pw = ::getpwuid(::getuid());
  if (pw == nullptr) return std::nullopt;
  return display_name_from_passwd(pw->pw_gecos != nullptr ? pw->pw_gecos : "", pw->pw_name != nullptr ? pw->pw_name : "");
}

}  // namespace kit
