#pragma once
// The current user's display name (the operating system's user-name service). The headless
// libraries need it too (field values), so it lives in kit.

#include <kit/user.hpp>

namespace orvo::platform {

using kit::display_name_from_passwd;
using kit::user_display_name;

}  // namespace orvo::platform
