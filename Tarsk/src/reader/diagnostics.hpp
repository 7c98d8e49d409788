#pragma once
// What a section reader reports beside its result: warning lines and counts of what it skipped.
#include <cstdint>
#include <string>
#include <vector>

namespace tarsk {

struct ReadDiagnostics {
  std::vector<std::string> warnings;
  std::uint64_t skipped_entities = 0;   // damaged entities skipped (each has a warning)
  std::uint64_t recovered_errors = 0;   // bad pairs passed over while skipping
};

}  // namespace tarsk
