#include <kit/assert.hpp>

#include <cstdio>
#include <cstdlib>

namespace kit::detail {

void check_failed(std::string_view condition, std::string_view file, int line,
                  std::string_view message) noexcept {
  // Written straight to stderr: the log facade may be what failed.
  std::fprintf(stderr, "[kit] check failed at %.*s:%d: %.*s%s%.*s\n", static_cast<int>(file.size()),
               file.data(), line, static_cast<int>(condition.size()), condition.data(),
               message.empty() ? "" : " - ", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
  std::abort();
}

}  // namespace kit::detail
