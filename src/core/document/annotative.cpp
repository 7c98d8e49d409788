#include <orvo/core/document/annotative.hpp>

#include <kit/sync.hpp>

#include <atomic>
#include <optional>

namespace orvo::core::document::annotative {

namespace {

kit::RwLock<std::string>& current_name_cell() {
  static kit::RwLock<std::string> cell(std::string("1:1"));
  return cell;
}

kit::RwLock<std::optional<std::vector<ScaleEntry>>>& list_cell() {
  static kit::RwLock<std::optional<std::vector<ScaleEntry>>> cell;
  return cell;
}

std::atomic<bool>& all_visible_cell() {
  static std::atomic<bool> on{true};
  return on;
}

}  // namespace

bool all_visible() { return all_visible_cell().load(std::memory_order_relaxed); }
void set_all_visible(bool on) { all_visible_cell().store(on, std::memory_order_relaxed); }

std::string current_scale_name() { return *current_name_cell().read(); }

std::vector<ScaleEntry> builtin_scale_list() {
  return {{"1:1", 1.0},    {"1:2", 0.5},   {"1:5", 0.2}, {"1:10", 0.1}, {"1:20", 0.05},
          {"1:50", 0.02},  {"1:100", 0.01}, {"2:1", 2.0}, {"5:1", 5.0},  {"10:1", 10.0}};
}

std::vector<ScaleEntry> scale_list() {
  {
    auto guard = list_cell().read();
    if (guard->has_value()) return **guard;
  }
  return builtin_scale_list();
}

void set_scale_list(std::vector<ScaleEntry> list) {
  auto guard = list_cell().write();
  if (list.empty()) {
    guard->reset();
  } else {
    *guard = std::move(list);
  }
}

void reset_for_tests() {
  list_cell().write()->reset();
  *current_name_cell().write() = "1:1";
  set_all_visible(true);
}

}  // namespace orvo::core::document::annotative
