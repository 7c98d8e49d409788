#pragma once
// Process-wide registry of TrueType metrics, every value a fraction of the font's cap height.
// Fonts are parsed and registered by the font loader at start-up; until then (and in headless
// tests) the registry is empty and callers use their fallbacks.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad::text_metrics {

// The name under which the GUI's proportional family is registered.
inline constexpr std::string_view kProportionalFont = "__proportional__";

struct FontMetrics {
  double em_per_cap = 1.4;      // units per em / cap height
  double ascent = 0.0;
  double descent = 0.0;
  double average_width = 0.0;
  double mean_advance = 0.85;
  std::map<char32_t, double> advances;  // per character
};

// Stores (replaces) the metrics of `name`.
void store_metrics(std::string name, FontMetrics metrics);
// alias -> name, replacing an older entry.
void register_font_alias(std::string alias, std::string name);
// The metrics of `name` (aliases followed once); none when nothing is registered.
std::optional<FontMetrics> metrics_for_font(std::string_view name);
// Shortcut for the units-per-em over cap-height value.
std::optional<double> em_per_cap(std::string_view name);
void reset_for_tests();

}  // namespace orvo::cad::text_metrics
