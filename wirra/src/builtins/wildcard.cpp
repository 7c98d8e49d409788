#include <wirra/builtins/wildcard.hpp>

#include <kit/text/uprops.hpp>
#include <kit/text/utf8.hpp>

#include <string>

namespace wirra {
namespace {

// Matches one class starting just after '['; `j` is left after the class. False when `c` is
// not accepted.
bool class_matches(const std::u32string& p, std::size_t& j, char32_t c) {
  bool negated = false;
  if (j < p.size() && p[j] == U'~') {
    negated = true;
    ++j;
  }
  bool member = false;
  while (j < p.size() && p[j] != U']') {
    const char32_t lo = p[j];
    if (j + 2 < p.size() && p[j + 1] == U'-' && p[j + 2] != U']') {
      const char32_t hi = p[j + 2];
      member = member || (c >= lo && c <= hi) || c == lo || c == hi;
      j += 3;
    } else {
      member = member || c == lo;
      ++j;
    }
  }
  if (j < p.size()) ++j;  // the closing ]
  return member != negated;
}

bool match_from(const std::u32string& t, std::size_t i, const std::u32string& p, std::size_t j) {
  while (j < p.size()) {
    const char32_t e = p[j];
    if (e == U'*') {
      for (std::size_t k = i; k <= t.size(); ++k) {
        if (match_from(t, k, p, j + 1)) return true;
      }
      return false;
    }
    if (i >= t.size()) return false;
    const char32_t c = t[i];
    switch (e) {
      case U'?':
        ++j;
        break;
      case U'#':
        if (c < U'0' || c > U'9') return false;
        ++j;
        break;
      case U'@':
        if (!kit::uprops::is_alphabetic(c)) return false;
        ++j;
        break;
      case U'.':
        if (kit::uprops::is_alphabetic(c) || kit::uprops::is_numeric(c)) return false;
        ++j;
        break;
      case U'`':
        if (j + 1 < p.size()) {
          if (c != p[j + 1]) return false;
          j += 2;
        } else {
          if (c != U'`') return false;
          ++j;
        }
        break;
      case U'[':
        if (j + 1 >= p.size()) return false;
        if (j + 2 == p.size() && p[j + 1] == U'~') {
          j += 2;
          break;
        }
        ++j;
        if (!class_matches(p, j, c)) return false;
        break;
      default:
        if (c != e) return false;
        ++j;
        break;
    }
    ++i;
  }
  return i == t.size();
}

}  // namespace

bool wildcard_match(std::string_view text, std::string_view pattern) {
  return match_from(kit::utf8::decode(text), 0, kit::utf8::decode(pattern), 0);
}

bool wcmatch_text(std::string_view text, std::string_view pattern) {
  std::string alt;
  auto try_alt = [&](const std::string& a) {
    if (!a.empty() && a.front() == '~') return !wildcard_match(text, std::string_view(a).substr(1));
    return wildcard_match(text, a);
  };
  for (std::size_t k = 0; k < pattern.size(); ++k) {
    const char c = pattern[k];
    if (c == '`') {
      alt += c;
      if (k + 1 < pattern.size()) alt += pattern[++k];
    } else if (c == ',') {
      if (try_alt(alt)) return true;
      alt.clear();
    } else {
      alt += c;
    }
  }
  return try_alt(alt);
}

}  // namespace wirra
