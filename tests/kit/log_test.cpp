#include <kit/diag.hpp>
#include <kit/log.hpp>

#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <string>

namespace {

using kit::log::Level;
using kit::log::ScopedCapture;

// Counts how often it is formatted, to show that disabled records format nothing.
struct Counted {
  int* count;
};

}  // namespace

template <>
struct fmt::formatter<Counted> : fmt::formatter<std::string_view> {
  auto format(const Counted& c, fmt::format_context& ctx) const {
    ++*c.count;
    return fmt::formatter<std::string_view>::format("counted", ctx);
  }
};

namespace {

struct FilterCase {
  const char* spec;
  const char* target;
  Level level;
  bool enabled;
};

TEST(LogFilter, LongestWholeSegmentPrefixWins) {
  const FilterCase cases[] = {
      {"", "orvo::cad", Level::Warn, true},  // empty means warn
      {"", "orvo::cad", Level::Info, false},
      {"info", "anything", Level::Info, true},
      {"info", "anything", Level::Debug, false},
      {"warn,orvo::cad=debug,orvo::cad::dxf=error", "orvo::cad::dxf::import", Level::Warn, false},
      {"warn,orvo::cad=debug,orvo::cad::dxf=error", "orvo::cad::dxf::import", Level::Error, true},
      {"warn,orvo::cad=debug,orvo::cad::dxf=error", "orvo::cad::dwg", Level::Debug, true},
      {"warn,orvo::cad=debug,orvo::cad::dxf=error", "orvo::cad", Level::Debug, true},
      {"warn,orvo::cad=debug,orvo::cad::dxf=error", "orvo::cadx", Level::Debug, false},  // not a whole segment
      {"warn,orvo::cad=debug,orvo::cad::dxf=error", "orvo", Level::Info, false},
      {"orvo::cad::dxf=error,orvo::cad=debug", "orvo::cad::dxf", Level::Warn, false},  // order does not matter
      {"off,brenk::reader::r2007=trace", "brenk::reader", Level::Error, false},
      {"off,brenk::reader::r2007=trace", "brenk::reader::r2007", Level::Trace, true},
      {"bogus,=debug,orvo=loud,info", "orvo", Level::Info, true},  // bad entries ignored
      {"bogus,=debug,orvo=loud,info", "orvo", Level::Debug, false},
      {"orvo=debug,orvo=error", "orvo", Level::Warn, false},  // the later entry for a prefix wins
      {" DEBUG , orvo = Trace ", "orvo::x", Level::Trace, true},
      {" DEBUG , orvo = Trace ", "x", Level::Debug, true},
      {"trace", "x", Level::Off, false},  // Off is never a record level
  };
  for (const auto& c : cases) {
    kit::log::set_filter(c.spec);
    EXPECT_EQ(kit::log::enabled(c.level, c.target), c.enabled)
        << "spec '" << c.spec << "' target " << c.target << " level " << kit::log::level_name(c.level);
  }
  kit::log::set_filter("");
}

void log_debug_at_one_site(int* formatted) { KIT_LOG_DEBUG("orvo::platform::probe", "value {}", Counted{formatted}); }

TEST(LogMacros, CachedSiteFollowsFilterChangesAndFormatsOnlyWhenEnabled) {
  ScopedCapture capture;
  int formatted = 0;
  kit::log::set_filter("warn");
  log_debug_at_one_site(&formatted);
  log_debug_at_one_site(&formatted);
  EXPECT_EQ(formatted, 0);
  EXPECT_TRUE(capture.records().empty());

  kit::log::set_filter("warn,orvo::platform=debug");
  log_debug_at_one_site(&formatted);
  EXPECT_EQ(formatted, 1);
  EXPECT_THAT(capture.messages(), testing::ElementsAre("value counted"));

  kit::log::set_filter("warn,orvo::platform::probe=info");
  log_debug_at_one_site(&formatted);
  EXPECT_EQ(formatted, 1);
  EXPECT_EQ(capture.records().size(), 1u);
  kit::log::set_filter("");
}

TEST(LogFormat, LinePadsLevelAndUsesUtc) {
  constexpr std::time_t kWhen = 1797502502;  // 2026-12-17 10:15:02 UTC
  const std::pair<Level, const char*> cases[] = {
      {Level::Error, "[2026-12-17T10:15:02Z ERROR orvo::cad::dxf::import::view] text"},
      {Level::Warn, "[2026-12-17T10:15:02Z WARN  orvo::cad::dxf::import::view] text"},
      {Level::Info, "[2026-12-17T10:15:02Z INFO  orvo::cad::dxf::import::view] text"},
      {Level::Debug, "[2026-12-17T10:15:02Z DEBUG orvo::cad::dxf::import::view] text"},
      {Level::Trace, "[2026-12-17T10:15:02Z TRACE orvo::cad::dxf::import::view] text"},
  };
  ::setenv("TZ", "America/New_York", 1);  // local time must not leak in
  for (const auto& [level, line] : cases) {
    EXPECT_EQ(kit::log::format_line(kWhen, level, "orvo::cad::dxf::import::view", "text"), line);
  }
}

TEST(LogCapture, RecordsCarryLevelTargetMessageAndLine) {
  ScopedCapture capture("info");
  KIT_LOG_WARN("orvo::cad::dxf::import::view", "view {} skipped: {}", "A", 3);
  KIT_LOG_DEBUG("orvo::cad::dxf::import::view", "hidden");
  const auto records = capture.records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].level, Level::Warn);
  EXPECT_EQ(records[0].target, "orvo::cad::dxf::import::view");
  EXPECT_EQ(records[0].message, "view A skipped: 3");
  EXPECT_THAT(records[0].line, testing::MatchesRegex(R"(\[[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}Z )"
                                                     R"(WARN  orvo::cad::dxf::import::view\] view A skipped: 3)"));
}

TEST(LogCapture, NestsAndRestoresFilterAndOutput) {
  kit::log::set_filter("error");
  {
    ScopedCapture outer;
    {
      ScopedCapture inner("trace");
      KIT_LOG_TRACE("t", "to inner");
    }
    EXPECT_FALSE(kit::log::enabled(Level::Warn, "t"));  // the inner capture's filter is gone
    KIT_LOG_ERROR("t", "to outer");
    EXPECT_THAT(outer.messages(), testing::ElementsAre("to outer"));
  }
  testing::internal::CaptureStderr();
  KIT_LOG_ERROR("t", "to stderr");
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::EndsWith(" t] to stderr\n"));
  kit::log::set_filter("");
}

TEST(LogOutput, WholeLineToStderrColouredOnlyWhenAsked) {
  kit::log::set_filter("");
  kit::log::set_style(kit::log::Style::Never);
  testing::internal::CaptureStderr();
  KIT_LOG_ERROR("orvo::x", "plain {}", 1);
  EXPECT_THAT(testing::internal::GetCapturedStderr(),
              testing::MatchesRegex(R"(\[[-0-9T:]+Z ERROR orvo::x\] plain 1)" "\n"));

  kit::log::set_style(kit::log::Style::Always);
  testing::internal::CaptureStderr();
  KIT_LOG_WARN("orvo::x", "bright");
  EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("\x1b[33mWARN \x1b[0m orvo::x] bright\n"));
  kit::log::set_style(kit::log::Style::Never);
}

TEST(LogInit, ReadsFilterAndStyleFromEnvironment) {
  ::setenv("ORVO_LOG", "error,orvo::cad=trace", 1);
  ::setenv("ORVO_LOG_STYLE", "never", 1);
  kit::log::init_from_env();
  EXPECT_FALSE(kit::log::enabled(Level::Warn, "brenk"));
  EXPECT_TRUE(kit::log::enabled(Level::Trace, "orvo::cad::dxf"));

  ::unsetenv("ORVO_LOG");
  kit::log::init_from_env();
  EXPECT_TRUE(kit::log::enabled(Level::Warn, "brenk"));
  EXPECT_FALSE(kit::log::enabled(Level::Info, "brenk"));
  ::unsetenv("ORVO_LOG_STYLE");
}

TEST(Diag, EprintlnWritesOneUnfilteredLine) {
  kit::log::set_filter("off");
  testing::internal::CaptureStderr();
  kit::diag::eprintln("[PERF] {} took {} ms", "open", 12);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[PERF] open took 12 ms\n");
  kit::log::set_filter("");
}

}  // namespace
