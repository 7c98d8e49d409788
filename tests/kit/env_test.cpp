#include <kit/env.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

constexpr const char* kVar = "TALVERN_TEST_SWITCH";

struct GetCase {
  const char* value;  // nullptr: unset
  std::optional<std::string> expected;
};

TEST(Env, GetAcceptsOnlyPresentUtf8Values) {
  const GetCase cases[] = {
      {nullptr, std::nullopt},
      {"", std::string()},
      {"abc", std::string("abc")},
      {"stra\xc3\x9f" "e", std::string("stra\xc3\x9f" "e")},
      {"\xff", std::nullopt},            // not UTF-8
      {"a\xc3", std::nullopt},           // truncated sequence
      {"\xc0\xaf", std::nullopt},        // overlong
      {"\xed\xa0\x80", std::nullopt},    // surrogate
  };
  for (const auto& c : cases) {
    if (c.value == nullptr) {
      ::unsetenv(kVar);
    } else {
      ::setenv(kVar, c.value, 1);
    }
    EXPECT_EQ(kit::env::get(kVar), c.expected) << (c.value ? c.value : "(unset)");
  }
  ::unsetenv(kVar);
}

TEST(Env, IsExactlyComparesWholeValue) {
  ::setenv(kVar, "1", 1);
  EXPECT_TRUE(kit::env::is_exactly(kVar, "1"));
  for (const char* other : {"1 ", " 1", "true", "01"}) {
    ::setenv(kVar, other, 1);
    EXPECT_FALSE(kit::env::is_exactly(kVar, "1")) << other;
  }
  ::unsetenv(kVar);
  EXPECT_FALSE(kit::env::is_exactly(kVar, ""));
}

TEST(Env, CachedFormsReadOncePerProcess) {
  kit::env::reset_cache_for_tests();
  ::setenv(kVar, "1", 1);
  EXPECT_TRUE(kit::env::cached_is_exactly(kVar, "1"));
  ::setenv(kVar, "0", 1);
  EXPECT_TRUE(kit::env::cached_is_exactly(kVar, "1"));
  EXPECT_EQ(kit::env::cached_get(kVar), "1");
  EXPECT_EQ(kit::env::get(kVar), "0");

  kit::env::reset_cache_for_tests();
  EXPECT_FALSE(kit::env::cached_is_exactly(kVar, "1"));
  ::unsetenv(kVar);
  kit::env::reset_cache_for_tests();
}

}  // namespace
