#pragma once
// The current user's display name from the password database and the environment.

#include <optional>
#include <string>
#include <string_view>

namespace kit {

// USERNAME when set and not empty; else the password database's full name (the gecos field up
// to the first ",") when that is not empty; else the login name. nullopt when the user has no
// password entry. Callers trim and apply their own fallbacks.
std::optional<std::string> user_display_name();

// The name chosen from one password entry: the gecos field up to its first "," when not empty,
// else the login name.
std::string display_name_from_passwd(std::string_view gecos, std::string_view login);

}  // namespace kit
