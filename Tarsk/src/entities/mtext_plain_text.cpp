#include <tarsk/entities/mtext_plain_text.hpp>

namespace tarsk {

namespace {

// Codes whose argument runs to the next ';' (dropped with it).
bool takes_argument(char c) {
  switch (c) {
    case 'A': case 'C': case 'F': case 'H': case 'Q': case 'S': case 'T': case 'W':
    case 'a': case 'c': case 'f': case 'h': case 'p': case 'q': case 's': case 't': case 'w':
      return true;
    default:
      return false;
  }
}

// Switches dropped without an argument.
bool is_switch(char c) {
  switch (c) {
    case 'K': case 'L': case 'O': case 'k': case 'l': case 'o': case '{': case '}':
      return true;
    default:
      return false;
  }
}

}  // namespace

// The special characters are ASCII, so a byte scan never splits a multi-byte character.
std::string mtext_plain_text(std::string_view content) {
  std::string out;
  std::size_t i = 0;
  const std::size_t n = content.size();
  while (i < n) {
    const char c = content[i];
    if (c == '{' || c == '}') {
      ++i;
      continue;
    }
    if (c == '\\') {
      if (i + 1 >= n) {
        out.push_back('\\');
        break;
      }
      const char code = content[i + 1];
      if (takes_argument(code)) {
        const std::size_t end = content.find(';', i + 2);
        i = end == std::string_view::npos ? n : end + 1;
      } else if (is_switch(code)) {
        i += 2;
      } else if (code == 'P') {
        out.push_back('\n');
        i += 2;
      } else if (code == '~') {
        out.push_back(' ');
        i += 2;
      } else if (code == '\\') {
        out.push_back('\\');
        i += 2;
      } else {
        // Not a code: the backslash stays and the next character is read on its own.
        out.push_back('\\');
        ++i;
      }
      continue;
    }
    if (c == '^') {
      if (i + 1 >= n) {
        out.push_back('^');
        break;
      }
      const char code = content[i + 1];
      if (code == 'I' || code == 'i') {
        out.push_back('\t');
        i += 2;
      } else if (code == 'J' || code == 'j') {
        out.push_back('\n');
        i += 2;
      } else if (code == 'M' || code == 'm') {
        i += 2;
      } else if (code == ' ') {
        out.push_back('^');
        i += 2;
      } else {
        out.push_back('^');
        ++i;
      }
      continue;
    }
    out.push_back(c);
    ++i;
  }
  return out;
}

}  // namespace tarsk
