#include <orvo/platform/user.hpp>

#include <gtest/gtest.h>

#include <cstdlib>

#include <pwd.h>
#include <unistd.h>

namespace {

TEST(UserDisplayName, FromPasswordEntry) {
  struct Case {
    const char* gecos;
    const char* login;
    const char* expected;
  };
  const Case cases[] = {
      {"Ayşe Yılmaz,Room 4,555-0100,", "ayse", "Ayşe Yılmaz"},
      {"Jo Smith", "jsmith", "Jo Smith"},
      {"", "jsmith", "jsmith"},
      {",Room 4", "jsmith", "jsmith"},  // empty full name before the first comma
  };
  for (const auto& c : cases) {
    EXPECT_EQ(orvo::platform::display_name_from_passwd(c.gecos, c.login), c.expected) << c.gecos;
  }
}

TEST(UserDisplayName, UsernameVariableFirstThenPasswordDatabase) {
  ::setenv("USERNAME", "Deniz", 1);
  EXPECT_EQ(orvo::platform::user_display_name(), "Deniz");

  const passwd* pw = ::getpwuid(::getuid());
  ASSERT_NE(pw, nullptr);
  const std::string from_passwd = orvo::platform::display_name_from_passwd(pw->pw_gecos, pw->pw_name);
  ::setenv("USERNAME", "", 1);
  EXPECT_EQ(orvo::platform::user_display_name(), from_passwd);
  ::unsetenv("USERNAME");
  EXPECT_EQ(orvo::platform::user_display_name(), from_passwd);
}

}  // namespace
