#pragma once
// The log facade: levelled records with module-path targets, filtered by ORVO_LOG and written
// to standard error, one whole line per record:
//   [2026-12-17T10:15:02Z WARN  orvo::cad::dxf::import::view] view A skipped: no size
//
// Call sites use the macros with their file's constant target:
//   constexpr std::string_view kLogTarget = "orvo::cad::dxf::import::view";
//   KIT_LOG_WARN(kLogTarget, "view {} skipped: {}", name, reason);
// The format string is checked at compile time, and the arguments are formatted only when the
// record passes the filter. Each call site caches its filter answer until set_filter changes
// the filter, so a disabled record costs a load and a compare.

#include <fmt/format.h>

#include <atomic>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kit::log {

enum class Level : std::uint8_t { Off, Error, Warn, Info, Debug, Trace };

// "ERROR", "WARN", "INFO", "DEBUG", "TRACE" ("OFF" for Off).
std::string_view level_name(Level level);
// A level word in any case ("warn", "DEBUG", "off"); nullopt for anything else.
std::optional<Level> parse_level(std::string_view word);

// Reads ORVO_LOG (the filter, see set_filter) and ORVO_LOG_STYLE ("auto", the default, colours
// the level when standard error is a terminal; "always"; "never"). Call once, first in main.
void init_from_env();

// Replaces the filter. `spec` is a comma-separated list: an optional bare level (the default for
// every target) and `target-prefix=level` entries. A prefix matches whole `::` segments
// ("orvo::cad" matches "orvo::cad::dxf", not "orvo::cadx"), and the longest matching prefix
// wins. An empty spec means "warn"; entries that do not parse are ignored.
void set_filter(std::string_view spec);

// True when a record at `level` for `target` passes the filter. Uncached: call sites should use
// the macros, which cache the answer.
bool enabled(Level level, std::string_view target);

enum class Style : std::uint8_t { Auto, Always, Never };
void set_style(Style style);

// The record's line without the newline and without colour: "[<UTC time> LEVEL target] message",
// the level padded to five characters.
std::string format_line(std::time_t when, Level level, std::string_view target, std::string_view message);

struct Record {
  Level level = Level::Off;
  std::string target;
  std::string message;
  std::string line;  // as format_line gives it
};

// Tests: while alive, records that pass the filter are collected here instead of (Echo::Stderr:
// as well as) being written to standard error. A non-empty `filter_spec` replaces the filter for
// the capture's life. Captures nest; the innermost one collects. Restores everything on
// destruction. Records from every thread are captured.
class ScopedCapture {
 public:
  enum class Echo : std::uint8_t { Off, Stderr };

  explicit ScopedCapture(std::string_view filter_spec = {}, Echo echo = Echo::Off);
  ~ScopedCapture();
  ScopedCapture(const ScopedCapture&) = delete;
  ScopedCapture& operator=(const ScopedCapture&) = delete;

  std::vector<Record> records() const;
  // The messages of the collected records, in order.
  std::vector<std::string> messages() const;
  void clear();

  // Used by the facade only.
  void add(Record record);
  Echo echo() const { return echo_; }

 private:
  Echo echo_;
  std::optional<std::string> saved_filter_;
  ScopedCapture* outer_ = nullptr;
  std::vector<Record> records_;
};

namespace detail {

// Bumped by every filter change; starts at 1 so a zeroed call site is always stale.
inline std::atomic<std::uint64_t>& filter_generation() {
  static constinit std::atomic<std::uint64_t> generation{1};
  return generation;
}

// One per macro call site: (generation << 8) | the highest level enabled for its target.
struct CallSite {
  std::atomic<std::uint64_t> state{0};
};

bool refresh_site(CallSite& site, Level level, std::string_view target);

inline bool site_enabled(CallSite& site, Level level, std::string_view target) {
  const std::uint64_t state = site.state.load(std::memory_order_relaxed);
  if ((state >> 8) == filter_generation().load(std::memory_order_relaxed)) {
    return level != Level::Off && static_cast<std::uint8_t>(level) <= (state & 0xFF);
  }
  return refresh_site(site, level, target);
}

// Writes (or captures) one record that already passed the filter.
void emit(Level level, std::string_view target, std::string_view message);

template <class... Args>
void emit_formatted(Level level, std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
  emit(level, target, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace detail

// The uncached form, for a target only known at run time.
template <class... Args>
void write(Level level, std::string_view target, fmt::format_string<Args...> format, Args&&... args) {
  if (enabled(level, target)) detail::emit(level, target, fmt::format(format, std::forward<Args>(args)...));
}

}  // namespace kit::log

// The target must be a constant expression (the file's kLogTarget): the call site's cached
// answer belongs to that one target.
#define KIT_LOG_AT(level, target, ...)                                                      \
  do {                                                                                      \
    static constexpr ::std::string_view kit_log_target_{target};                            \
    static ::kit::log::detail::CallSite kit_log_site_;                                      \
    if (::kit::log::detail::site_enabled(kit_log_site_, (level), kit_log_target_))          \
      ::kit::log::detail::emit_formatted((level), kit_log_target_, __VA_ARGS__);            \
  } while (false)

#define KIT_LOG_ERROR(target, ...) KIT_LOG_AT(::kit::log::Level::Error, target, __VA_ARGS__)
#define KIT_LOG_WARN(target, ...) KIT_LOG_AT(::kit::log::Level::Warn, target, __VA_ARGS__)
#define KIT_LOG_INFO(target, ...) KIT_LOG_AT(::kit::log::Level::Info, target, __VA_ARGS__)
#define KIT_LOG_DEBUG(target, ...) KIT_LOG_AT(::kit::log::Level::Debug, target, __VA_ARGS__)
#define KIT_LOG_TRACE(target, ...) KIT_LOG_AT(::kit::log::Level::Trace, target, __VA_ARGS__)
