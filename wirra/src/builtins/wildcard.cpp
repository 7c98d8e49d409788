#include <wirra/builtins/wildcard.hpp>

#include <kit/text/uprops.hpp>
#include <kit/text/utf8.hpp>

#include <string>
#include <vector>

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

// Matching state: text position i and pattern position j. Each (i, j) after a star is tried
// at most once (`failed` remembers the ones that did not match), so patterns with many stars
// stay polynomial instead of exploding on long texts.
struct Matcher {
  const std::u32string& t;
  const std::u32string& p;
  std::vector<bool> failed;

  bool seen_failing(std::size_t i, std::size_t j) const { return failed[i * (p.size() + 1) + j]; }
  void mark_failing(std::size_t i, std::size_t j) { failed[i * (p.size() + 1) + j] = true; }

  bool from(std::size_t i, std::size_t j);
};

bool match_from(Matcher& m, std::size_t i, std::size_t j) {
  if (m.seen_failing(i, j)) return false;
  const bool ok = m.from(i, j);
  if (!ok) m.mark_failing(i, j);
  return ok;
}

bool Matcher::from(std::size_t i, std::size_t j) {
  while (j < p.size()) {
    const char32_t e = p[j];
    if (e == U'*') {
      for (std::size_t k = i; k <= t.size(); ++k) {
        if (match_from(*this, k, j + 1)) return true;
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
  const std::u32string t = kit::utf8::decode(text);
  const std::u32string p = kit::utf8::decode(pattern);
  Matcher m{t, p, std::vector<bool>((t.size() + 1) * (p.size() + 1), false)};
  return m.from(0, 0);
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
