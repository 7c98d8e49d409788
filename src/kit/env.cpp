#include <kit/env.hpp>

#include <cstdlib>
#include <map>
#include <mutex>

namespace kit::env {
namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
      ++i;
      continue;
    }
    std::size_t len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
      len = 2; cp = b0 & 0x1F; min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
      len = 3; cp = b0 & 0x0F; min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
      len = 4; cp = b0 & 0x07; min = 0x10000;
    } else {
      return false;
    }
    if (s.size() - i < len) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto b = static_cast<unsigned char>(s[i + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

struct Cache {
  std::mutex mutex;
  std::map<std::string, std::optional<std::string>, std::less<>> values;
};

Cache& cache() {
  static Cache c;
  return c;
}

}  // namespace

std::optional<std::string> get(std::string_view name) {
  const std::string key(name);
  const char* raw = std::getenv(key.c_str());
  if (raw == nullptr) return std::nullopt;
  std::string value(raw);
  if (!is_valid_utf8(value)) return std::nullopt;
  return value;
}

bool is_exactly(std::string_view name, std::string_view value) {
  const auto v = get(name);
  return v && *v == value;
}

std::optional<std::string> cached_get(std::string_view name) {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  if (auto it = c.values.find(name); it != c.values.end()) return it->second;
  auto value = get(name);
  c.values.emplace(std::string(name), value);
  return value;
}

bool cached_is_exactly(std::string_view name, std::string_view value) {
  const auto v = cached_get(name);
  return v && *v == value;
}

void reset_cache_for_tests() {
  Cache& c = cache();
  std::lock_guard lock(c.mutex);
  c.values.clear();
}

}  // namespace kit::env
