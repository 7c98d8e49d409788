#include <orvo/cad/dxf/export/frame_variables.hpp>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace {

namespace dx = orvo::cad::dxf::dxf_export;

TEST(FrameVariables, NamesAreMatchedExactly) {
  EXPECT_EQ(dx::frame_variable_index("IMAGEFRAME"), std::optional<std::uint8_t>(0));
  EXPECT_EQ(dx::frame_variable_index("XCLIPFRAME"), std::optional<std::uint8_t>(1));
  EXPECT_EQ(dx::frame_variable_index("PDFFRAME"), std::optional<std::uint8_t>(2));
  EXPECT_EQ(dx::frame_variable_index("DGNFRAME"), std::optional<std::uint8_t>(4));
  EXPECT_FALSE(dx::frame_variable_index("pdfframe"));
  EXPECT_FALSE(dx::frame_variable_index("IMAGEFRAMES"));
  EXPECT_FALSE(dx::frame_variable_index(""));
}

// The switch is read at its first call and never again (each test runs in a process of its own).
TEST(FrameVariables, TextTraceIsReadOnceFromTheEnvironment) {
  ::setenv("ORVO_TEXT_TRACE", "1", 1);
  EXPECT_TRUE(dx::text_trace_enabled());
  ::setenv("ORVO_TEXT_TRACE", "0", 1);
  EXPECT_TRUE(dx::text_trace_enabled());
  ::unsetenv("ORVO_TEXT_TRACE");
}

}  // namespace
