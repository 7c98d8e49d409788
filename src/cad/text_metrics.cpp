#include <orvo/cad/text_metrics.hpp>

#include <kit/sync.hpp>

namespace orvo::cad::text_metrics {

namespace {

struct Registry {
  std::map<std::string, FontMetrics, std::less<>> fonts;
  std::map<std::string, std::string, std::less<>> aliases;
};

kit::RwLock<Registry>& registry() {
  static kit::RwLock<Registry> r;
  return r;
}

}  // namespace

void store_metrics(std::string name, FontMetrics metrics) {
  auto w = registry().write();
  w->fonts.insert_or_assign(std::move(name), std::move(metrics));
}

void register_font_alias(std::string alias, std::string name) {
  auto w = registry().write();
  w->aliases.insert_or_assign(std::move(alias), std::move(name));
}

std::optional<FontMetrics> metrics_for_font(std::string_view name) {
  auto r = registry().read();
  if (const auto it = r->fonts.find(name); it != r->fonts.end()) return it->second;
  if (const auto a = r->aliases.find(name); a != r->aliases.end()) {
    if (const auto it = r->fonts.find(a->second); it != r->fonts.end()) return it->second;
  }
  return std::nullopt;
}

std::optional<double> em_per_cap(std::string_view name) {
  if (auto m = metrics_for_font(name)) return m->em_per_cap;
  return std::nullopt;
}

void reset_for_tests() {
  auto w = registry().write();
  w->fonts.clear();
  w->aliases.clear();
}

}  // namespace orvo::cad::text_metrics
