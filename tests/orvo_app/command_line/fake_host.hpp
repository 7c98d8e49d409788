#pragma once
// A command-line host for tests: switchable options, counted beeps, chosen folders.

#include <orvo/ui/command_line/command_line_state.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvo::ui::command_line::test {

struct FakeHost : CommandLineHost {
  bool beep = false;
  bool log = false;
  int beeps = 0;
  std::filesystem::path temp = "/nonexistent-temp";
  std::optional<std::filesystem::path> alias_file;

  bool beep_on_error() const override { return beep; }
  bool log_file_mode() const override { return log; }
  void warning_beep() override { ++beeps; }
  std::filesystem::path temp_folder() const override { return temp; }
  std::optional<std::filesystem::path> alias_file_path() const override { return alias_file; }
};

// A state with the welcome lines removed, so tests see only what they caused.
struct Fixture {
  std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
  CommandLineState state{host};

  Fixture() { state.history.clear(); }

  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (const HistoryEntry& e : state.history) out.push_back(e.text);
    return out;
  }
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    for (const CommandEvent& e : state.events) out.push_back(e.debug_text());
    return out;
  }
  void clear() {
    state.history.clear();
    state.events.clear();
  }
  void type(std::string_view line) {
    state.input = std::string(line);
    state.submit();
  }
};

}  // namespace orvo::ui::command_line::test
