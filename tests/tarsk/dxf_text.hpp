#pragma once
// Builds ASCII DXF text from (code, value) pairs for small test inputs.
#include <tarsk/reader/instances.hpp>

#include <initializer_list>
#include <string>
#include <utility>

namespace tarsk_test {

using PairList = std::initializer_list<std::pair<int, std::string>>;

inline std::string dxf(PairList pairs) {
  std::string out;
  for (const auto& [code, value] : pairs) {
    out += std::to_string(code);
    out += '\n';
    out += value;
    out += '\n';
  }
  return out;
}

// One section: (0 SECTION)(2 name) pairs (0 ENDSEC).
inline std::string section(const std::string& name, const std::string& body) {
  return dxf({{0, "SECTION"}, {2, name}}) + body + dxf({{0, "ENDSEC"}});
}

}  // namespace tarsk_test
