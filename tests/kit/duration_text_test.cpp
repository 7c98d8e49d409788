#include <kit/duration_text.hpp>

#include <gtest/gtest.h>

namespace {

TEST(DurationText, UnitsAndDecimals) {
  using namespace std::chrono_literals;
  struct Case {
    std::chrono::nanoseconds d;
    const char* text;
  };
  for (const Case& c : {Case{1500ms, "1.5s"}, Case{12345us, "12.3ms"}, Case{850ns * 1000, "850.0\u00B5s"},
                        Case{7ns, "7.0ns"}, Case{0ns, "0.0ns"}}) {
    EXPECT_EQ(kit::format_duration(c.d), c.text);
  }
  EXPECT_EQ(kit::format_duration(std::chrono::milliseconds(2), 0), "2ms");
}

}  // namespace
