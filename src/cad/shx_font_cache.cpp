#include <orvo/cad/shx_font_cache.hpp>

#include <kit/hash.hpp>
#include <kit/log.hpp>
#include <kit/sync.hpp>
#include <kit/text/utf8.hpp>

#include <array>
#include <unordered_map>
#include <utility>

namespace orvo::cad::shx {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::shx";

using FontMap = std::unordered_map<std::string, SharedFont, kit::Hash, std::equal_to<>>;
using Memo = std::unordered_map<std::string, std::optional<std::string>, kit::Hash, std::equal_to<>>;

kit::RwLock<std::optional<FontMap>>& cache() {
  static kit::RwLock<std::optional<FontMap>> c;
  return c;
}
kit::RwLock<std::optional<Memo>>& memo() {
  static kit::RwLock<std::optional<Memo>> m;
  return m;
}

// Classic names and the loaded font that stands in for them, searched in this order.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> kSubstitutions{{
    {"romanc", "complex"},   {"romant", "complex"},   {"italicc", "complex"}, {"italict", "complex"},
    {"isocp2", "isocp"},     {"isocp3", "isocp"},     {"isoct", "isocp"},     {"isoct2", "isocp"},
    {"isoct3", "isocp"},     {"simplex2", "simplex"}, {"complex2", "complex"}, {"italic", "simplex"},
    {"monotxt", "txt"},      {"gothice", "complex"},  {"gothicg", "complex"}, {"gothici", "complex"},
    {"greeks", "simplex"},   {"greekc", "complex"},   {"scripts", "simplex"}, {"scriptc", "complex"},
    {"symap", "simplex"},    {"symath", "simplex"},   {"symeteo", "simplex"}, {"symusic", "simplex"},
}};

std::optional<std::string> compute_fallback(const std::string& n, const FontMap& fonts) {
  if (fonts.empty()) return std::nullopt;
  for (char sep : {'-', '_'}) {
    if (const std::size_t at = n.find(sep); at != std::string::npos) {
      const std::string after = n.substr(at + 1);
      if (!after.empty() && fonts.contains(after)) {
        KIT_LOG_INFO(kLogTarget, "SHX font fallback: '{}' \u2192 '{}'", n, after);
        return after;
      }
    }
  }
  for (const auto& [key, font] : fonts) {
    if (key.size() < n.size() && n.ends_with(key)) {
      KIT_LOG_INFO(kLogTarget, "SHX font fallback: '{}' \u2192 '{}' (suffix match)", n, key);
      return key;
    }
  }
  for (const auto& [requested, target] : kSubstitutions) {
    if (requested != n) continue;
    if (!fonts.contains(target)) return std::nullopt;
    KIT_LOG_INFO(kLogTarget, "SHX font fallback: '{}' \u2192 '{}' (substitution)", n, target);
    return std::string(target);
  }
  return std::nullopt;
}

// The caller holds the cache's read lock and passes its map.
std::optional<std::string> fallback_font_name(const std::string& n, const FontMap& fonts) {
  {
    auto m = memo().read();
    if (*m) {
      if (const auto it = (*m)->find(n); it != (*m)->end()) return it->second;
    }
  }
  std::optional<std::string> answer = compute_fallback(n, fonts);
  auto m = memo().write();
  if (!*m) m->emplace();
  (**m)[n] = answer;
  return answer;
}

}  // namespace

void init_font_cache() {
  auto c = cache().write();
  if (!*c) c->emplace();
}

void register_font(std::string_view key, SharedFont font) {
  auto c = cache().write();
  if (!*c) c->emplace();
  (**c)[kit::utf8::to_lower(key)] = std::move(font);
}

bool is_font_cached(std::string_view name) {
  auto c = cache().read();
  return *c && (*c)->contains(kit::utf8::to_lower(name));
}

SharedFont lookup_font(std::string_view name) {
  auto c = cache().read();
  if (!*c) return nullptr;
  const FontMap& fonts = **c;
  const std::string lower = kit::utf8::to_lower(name);
  if (const auto it = fonts.find(lower); it != fonts.end()) return it->second;
  if (fonts.empty()) return nullptr;
  if (const std::optional<std::string> target = fallback_font_name(lower, fonts)) {
    if (const auto it = fonts.find(*target); it != fonts.end()) return it->second;
  }
  return nullptr;
}

bool is_font_loaded(std::string_view name) { return lookup_font(name) != nullptr; }

std::string shx_key(std::string_view name) {
  std::string key = kit::utf8::to_lower(name);
  while (key.ends_with(".shx")) key.resize(key.size() - 4);
  return key;
}

bool is_shx_font_name(std::string_view name) {
  if (name.empty()) return false;
  return is_font_loaded(shx_key(name));
}

void reset_for_tests() {
  *cache().write() = std::nullopt;
  *memo().write() = std::nullopt;
}

}  // namespace orvo::cad::shx
