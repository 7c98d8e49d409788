#pragma once
// Invariant checks. KIT_CHECK always runs: it logs file:line and the condition, then aborts.
// KIT_ASSERT runs in debug builds and where KIT_ENABLE_ASSERT is defined (assertion builds).
// Neither is for conditions that input can cause: those are Results.

#include <string_view>

namespace kit::detail {
[[noreturn]] void check_failed(std::string_view condition, std::string_view file, int line,
                               std::string_view message) noexcept;
}

#define KIT_CHECK(cond)                                                                  \
  do {                                                                                   \
    if (!(cond)) [[unlikely]]                                                            \
      ::kit::detail::check_failed(#cond, __FILE__, __LINE__, {});                        \
  } while (false)

#define KIT_CHECK_MSG(cond, msg)                                                         \
  do {                                                                                   \
    if (!(cond)) [[unlikely]]                                                            \
      ::kit::detail::check_failed(#cond, __FILE__, __LINE__, (msg));                     \
  } while (false)

#if !defined(NDEBUG) || defined(KIT_ENABLE_ASSERT) || defined(_GLIBCXX_ASSERTIONS)
#define KIT_ASSERT(cond) KIT_CHECK(cond)
#else
#define KIT_ASSERT(cond) ((void)0)
#endif
