#pragma once
// A compact text form of a tile tree for assertions: kinds, with the key in parentheses and
// the children in brackets: "Row[Button(accept) Button(cancel)]".
#include <wirra/dcl/dcl_file.hpp>

#include <span>
#include <string>

namespace wirra::dcl::test {

inline std::string outline(std::span<const DclTile> tiles) {
  std::string out;
  for (const DclTile& t : tiles) {
    if (!out.empty()) out += ' ';
    out += t.kind.display();
    if (t.key) {
      out += '(';
      out += *t.key;
      out += ')';
    }
    if (!t.children.empty()) {
      out += '[';
      out += outline(t.children);
      out += ']';
    }
  }
  return out;
}

}  // namespace wirra::dcl::test
