#pragma once
// Running LISP source files without a drawing: the logic of the lisp_run tool and of the tests
// over real programs. Each file is loaded (as the load builtin does, so nested loads find their
// neighbours) on the LISP worker stack under a NullHost whose output is captured.

#include <filesystem>
#include <string>
#include <vector>

namespace wirra {

struct LispRunResult {
  std::string output;   // everything the program printed, "; <message>" lines of failed forms included
  bool ok = false;      // the load ended with a value (not an error)
  std::string result;   // the last value in readable form, or the error's display text
};

// Loads `path` into a fresh interpreter. Thread failures are reported in `result`.
LispRunResult run_lisp_file(const std::filesystem::path& path);
// Evaluates `source` as a whole text into a fresh interpreter (for tests and tools).
LispRunResult run_lisp_source(std::string_view source);

}  // namespace wirra
