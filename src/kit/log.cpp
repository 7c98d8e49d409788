#include <kit/log.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>

#include <algorithm>
#include <mutex>
#include <shared_mutex>

#include <unistd.h>

namespace kit::log {
namespace {

struct Directive {
  std::string prefix;
  Level level;
};

struct Filter {
  std::string spec;
  Level default_level = Level::Warn;
  std::vector<Directive> directives;  // longest prefix first
};

// The facade's process-wide state: the filter, the output style and the capture chain.
struct State {
  std::shared_mutex filter_mutex;
  Filter filter;
  std::atomic<std::uint8_t> max_level{static_cast<std::uint8_t>(Level::Warn)};
  std::atomic<bool> colour{false};

  std::mutex capture_mutex;
  ScopedCapture* capture = nullptr;
};

State& state() {
  static State s;
  return s;
}

std::string_view trim(std::string_view s) {
  constexpr std::string_view kSpace = " \t\r\n";
  const auto first = s.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

Filter parse_filter(std::string_view spec) {
  Filter f;
  f.spec = std::string(spec);
  std::size_t pos = 0;
  while (pos <= spec.size()) {
    const auto comma = spec.find(',', pos);
    const auto end = comma == std::string_view::npos ? spec.size() : comma;
    const std::string_view entry = trim(spec.substr(pos, end - pos));
    pos = end + 1;
    if (entry.empty()) continue;
    const auto eq = entry.find('=');
    if (eq == std::string_view::npos) {
      if (auto level = parse_level(entry)) f.default_level = *level;
      continue;
    }
    const std::string_view prefix = trim(entry.substr(0, eq));
    const auto level = parse_level(trim(entry.substr(eq + 1)));
    if (prefix.empty() || !level) continue;
    auto same = std::find_if(f.directives.begin(), f.directives.end(),
                             [&](const Directive& d) { return d.prefix == prefix; });
    if (same != f.directives.end()) {
      same->level = *level;  // a later entry for the same prefix wins
    } else {
      f.directives.push_back({std::string(prefix), *level});
    }
  }
  std::stable_sort(f.directives.begin(), f.directives.end(),
                   [](const Directive& a, const Directive& b) { return a.prefix.size() > b.prefix.size(); });
  return f;
}

bool prefix_matches(std::string_view prefix, std::string_view target) {
  if (target.size() < prefix.size() || target.substr(0, prefix.size()) != prefix) return false;
  return target.size() == prefix.size() || target.substr(prefix.size()).starts_with("::");
}

Level level_for(const Filter& f, std::string_view target) {
  for (const Directive& d : f.directives) {
    if (prefix_matches(d.prefix, target)) return d.level;
  }
  return f.default_level;
}

Level max_level_of(const Filter& f) {
  Level max = f.default_level;
  for (const Directive& d : f.directives) max = std::max(max, d.level);
  return max;
}

bool level_passes(Level level, Level max) { return level != Level::Off && level <= max; }

std::string_view padded_name(Level level) {
  switch (level) {
    case Level::Off: return "OFF  ";
    case Level::Error: return "ERROR";
    case Level::Warn: return "WARN ";
    case Level::Info: return "INFO ";
    case Level::Debug: return "DEBUG";
    case Level::Trace: return "TRACE";
  }
  return "?????";
}

std::string_view colour_code(Level level) {
  switch (level) {
    case Level::Off: return "";
    case Level::Error: return "\x1b[31m";
    case Level::Warn: return "\x1b[33m";
    case Level::Info: return "\x1b[32m";
    case Level::Debug: return "\x1b[34m";
    case Level::Trace: return "\x1b[36m";
  }
  return "";
}

std::string format_time(std::time_t when) {
  std::tm tm{};
  if (::gmtime_r(&when, &tm) == nullptr) return "0000-00-00T00:00:00Z";
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                     tm.tm_hour, tm.tm_min, tm.tm_sec);
}

std::string coloured_line(std::time_t when, Level level, std::string_view target, std::string_view message) {
  return fmt::format("[{} {}{}\x1b[0m {}] {}", format_time(when), colour_code(level), padded_name(level), target,
                     message);
}

}  // namespace

std::string_view level_name(Level level) { return trim(padded_name(level)); }

std::optional<Level> parse_level(std::string_view word) {
  static constexpr std::pair<std::string_view, Level> kNames[] = {
      {"off", Level::Off},     {"error", Level::Error}, {"warn", Level::Warn},
      {"info", Level::Info},   {"debug", Level::Debug}, {"trace", Level::Trace}};
  for (const auto& [name, level] : kNames) {
    if (name.size() != word.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < name.size() && same; ++i) {
      char c = word[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == name[i];
    }
    if (same) return level;
  }
  return std::nullopt;
}

void init_from_env() {
  set_filter(env::get("ORVO_LOG").value_or(std::string()));
  const auto style = env::get("ORVO_LOG_STYLE").value_or(std::string("auto"));
  set_style(style == "always" ? Style::Always : style == "never" ? Style::Never : Style::Auto);
}

void set_filter(std::string_view spec) {
  Filter parsed = parse_filter(spec);
  State& s = state();
  std::unique_lock lock(s.filter_mutex);
  s.max_level.store(static_cast<std::uint8_t>(max_level_of(parsed)), std::memory_order_relaxed);
  s.filter = std::move(parsed);
  // Bumped under the lock, so a call site that refreshes sees the generation and the filter together.
  detail::filter_generation().fetch_add(1, std::memory_order_relaxed);
}

bool enabled(Level level, std::string_view target) {
  State& s = state();
  // Most disabled records are below every directive: answer those without the lock.
  if (!level_passes(level, static_cast<Level>(s.max_level.load(std::memory_order_relaxed)))) return false;
  std::shared_lock lock(s.filter_mutex);
  return level_passes(level, level_for(s.filter, target));
}

void set_style(Style style) {
  const bool colour = style == Style::Always || (style == Style::Auto && ::isatty(STDERR_FILENO) == 1);
  state().colour.store(colour, std::memory_order_relaxed);
}

std::string format_line(std::time_t when, Level level, std::string_view target, std::string_view message) {
  return fmt::format("[{} {} {}] {}", format_time(when), padded_name(level), target, message);
}

namespace detail {

bool refresh_site(CallSite& site, Level level, std::string_view target) {
  State& s = state();
  std::shared_lock lock(s.filter_mutex);
  const std::uint64_t generation = filter_generation().load(std::memory_order_relaxed);
  const Level max = level_for(s.filter, target);
  site.state.store((generation << 8) | static_cast<std::uint8_t>(max), std::memory_order_relaxed);
  return level_passes(level, max);
}

void emit(Level level, std::string_view target, std::string_view message) {
  State& s = state();
  const std::time_t now = std::time(nullptr);
  bool to_stderr = true;
  {
    std::lock_guard lock(s.capture_mutex);
    if (s.capture != nullptr) {
      s.capture->add(Record{level, std::string(target), std::string(message), format_line(now, level, target, message)});
      to_stderr = s.capture->echo() == ScopedCapture::Echo::Stderr;
    }
  }
  if (!to_stderr) return;
  diag::write_line(s.colour.load(std::memory_order_relaxed) ? coloured_line(now, level, target, message)
                                                            : format_line(now, level, target, message));
}

}  // namespace detail

ScopedCapture::ScopedCapture(std::string_view filter_spec, Echo echo) : echo_(echo) {
  State& s = state();
  if (!filter_spec.empty()) {
    {
      std::shared_lock lock(s.filter_mutex);
      saved_filter_ = s.filter.spec;
    }
    set_filter(filter_spec);
  }
  std::lock_guard lock(s.capture_mutex);
  outer_ = s.capture;
  s.capture = this;
}

ScopedCapture::~ScopedCapture() {
  State& s = state();
  {
    std::lock_guard lock(s.capture_mutex);
    // Normally the innermost; unlink from the middle of the chain if destroyed out of order.
    ScopedCapture** link = &s.capture;
    while (*link != nullptr && *link != this) link = &(*link)->outer_;
    if (*link == this) *link = outer_;
  }
  if (saved_filter_) set_filter(*saved_filter_);
}

std::vector<Record> ScopedCapture::records() const {
  std::lock_guard lock(state().capture_mutex);
  return records_;
}

std::vector<std::string> ScopedCapture::messages() const {
  std::lock_guard lock(state().capture_mutex);
  std::vector<std::string> out;
  out.reserve(records_.size());
  for (const Record& r : records_) out.push_back(r.message);
  return out;
}

void ScopedCapture::clear() {
  std::lock_guard lock(state().capture_mutex);
  records_.clear();
}

// Called by emit with the capture lock held.
void ScopedCapture::add(Record record) { records_.push_back(std::move(record)); }

}  // namespace kit::log
