#pragma once
// GUI tests' own virtual display and child processes. Every Xvfb and every program a test starts
// is stopped by that test: the objects kill and reap their child in the destructor, and the
// child dies with the test process (PR_SET_PDEATHSIG) if the test is killed.

#include <kit/result.hpp>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace talvern::test {

// An Xvfb server on a free display number (chosen by the server through -displayfd).
class XvfbDisplay {
 public:
  // Starts "Xvfb -displayfd <fd> -screen 0 WxHx24 -nolisten tcp -noreset +extension GLX".
  static kit::Result<XvfbDisplay, std::string> start(int width = 1600, int height = 1200);
  XvfbDisplay(XvfbDisplay&& other) noexcept;
  XvfbDisplay& operator=(XvfbDisplay&&) = delete;
  ~XvfbDisplay();  // SIGTERM, wait up to 2 s, then SIGKILL

  const std::string& display() const { return display_; }  // ":N"

 private:
  XvfbDisplay(pid_t pid, std::string display) : pid_(pid), display_(std::move(display)) {}
  pid_t pid_ = -1;
  std::string display_;
};

// The path of Xvfb, when installed.
std::optional<std::filesystem::path> find_xvfb();

struct ProcessResult {
  int exit_code = -1;      // -1: killed by a signal or by the timeout
  bool timed_out = false;
  std::string err;         // standard error
  std::string out;         // standard output
};

// Runs `argv` with the current environment plus `env` (a value of nullopt unsets the variable),
// capturing both output streams; the child is killed after `timeout`.
ProcessResult run_process(const std::vector<std::string>& argv,
                          const std::map<std::string, std::optional<std::string>>& env,
                          std::chrono::seconds timeout = std::chrono::seconds(90));

}  // namespace talvern::test
