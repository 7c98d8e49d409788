#pragma once
// The command names the command line offers while one word is typed: a fixed list, independent
// of the dispatcher's words and of user aliases.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::ui::app {

inline constexpr std::size_t kCompletionNameCount = 736;
inline constexpr std::size_t kMaxCompletionRows = 8;

const std::array<std::string_view, kCompletionNameCount>& completion_names();

// The candidates for the typed input: none while a command runs, for a blank input, an input
// with a space inside, or a word that starts with a digit and has no letter; otherwise the
// prefix matches (the walk stops at the eighth) followed by the substring matches.
std::vector<std::string_view> completion_candidates(std::string_view input, bool command_active);

}  // namespace orvo::ui::app
