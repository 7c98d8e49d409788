#pragma once
// Process-wide annotation scales: the current scale name ("1:1", never changed after creation)
// and the configured scale list (absent: the built-in list). Readers copy out under a read lock.

#include <string>
#include <utility>
#include <vector>

namespace orvo::core::document::annotative {

using ScaleEntry = std::pair<std::string, double>;  // name, paper units per drawing unit

std::string current_scale_name();
std::vector<ScaleEntry> scale_list();
std::vector<ScaleEntry> builtin_scale_list();
// An empty list makes the configured list absent again.
void set_scale_list(std::vector<ScaleEntry> list);
// The ANNOALLVISIBLE switch: annotative entities show at every scale when on.
bool all_visible();
void set_all_visible(bool on);
void reset_for_tests();

}  // namespace orvo::core::document::annotative
