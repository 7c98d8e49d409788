#include <orvo/cad/entities/hatch_patterns.hpp>

#include <orvo/cad/hatch/pattern_lines.hpp>

#include <kit/text/utf8.hpp>

#include <atomic>
#include <cmath>
#include <numbers>

namespace orvo::cad::entities {

namespace {

using L = PatternLine;
using D = std::vector<double>;

L fam(double angle, kit::Vec2 origin, kit::Vec2 offset, D dashes = {}) { return L{angle, origin, offset, std::move(dashes)}; }

constexpr double k9525 = 9.524999999999999;
constexpr double k4490 = 4.490135799999999;

}  // namespace

// One process-wide value shared with the import's pattern-line lookup.
void set_last_dxf_measurement(std::int16_t value) { hatch::last_import_measurement.store(value, std::memory_order_relaxed); }

std::optional<std::int16_t> last_dxf_measurement() {
  const std::int16_t v = hatch::last_import_measurement.load(std::memory_order_relaxed);
  if (v < 0) return std::nullopt;
  return v;
}

std::optional<std::vector<PatternLine>> builtin_hatch_pattern_in_units(std::string_view upper_name, bool imperial) {
  auto lines = builtin_hatch_pattern(upper_name);
  if (!lines || !imperial) return lines;
  // The table is in millimetres (3.175 is 1/8"): an inch drawing gets it in inches, as the
  // imperial pattern file would give it, instead of 25.4 times too coarse.
  constexpr double k = 1.0 / 25.4;
  for (PatternLine& l : *lines) {
    l.base = l.base * k;
    l.offset = l.offset * k;
    for (double& d : l.dashes) d *= k;
  }
  return lines;
}

std::optional<std::vector<PatternLine>> builtin_hatch_pattern(std::string_view n) {
  const double hx = 2.7508199999999996, hy = 4.762499999999999;
  if (n == "LINE") return std::vector{fam(0, {0, 0}, {0, 3.175})};
  if (n == "NET" || n == "NET3") return std::vector{fam(0, {0, 0}, {0, 3.175}), fam(90, {0, 0}, {0, 3.175})};
  if (n == "DOTS") return std::vector{fam(0, {0, 0}, {0.79375, 1.5875}, {0, -1.5875})};
  if (n == "HONEY") {
    return std::vector{fam(0, {0, 0}, {hx, hy}), fam(120, {0, 0}, {-hx, hy}, {3.175, -1.5875}),
                       fam(60, {1.5875, 0}, {-hx, hy}, {3.175, -1.5875})};
  }
  if (n == "BRICK" || n == "AR-BRSTON") {
    return std::vector{fam(0, {0, 0}, {0, 6.35}), fam(90, {0, 0}, {0, 12.7}), fam(0, {6.35, 6.35}, {0, 6.35}),
                       fam(90, {k9525, 0}, {0, 12.7})};
  }
  if (n == "CROSS") return std::vector{fam(0, {0, 0}, {0, 6.35}), fam(90, {0, 0}, {0, 6.35})};
  if (n == "ANSI31") return std::vector{fam(45, {0, 0}, {0, 3.175})};
  if (n == "ANSI32") return std::vector{fam(45, {0, 0}, {0, k9525})};
  if (n == "ANSI33") return std::vector{fam(45, {0, 0}, {0, 6.35}), fam(45, {k4490, 0}, {0, 6.35}, {3.175, -1.5875})};
  if (n == "ANSI34") {
    return std::vector{fam(45, {0, 0}, {0, 6.35}), fam(45, {k4490, 0}, {0, 6.35}), fam(45, {2.2450552, 0}, {0, 6.35}),
                       fam(45, {6.7351909999999995, 0}, {0, 6.35})};
  }
  if (n == "ANSI35") {
    return std::vector{fam(45, {0, 0}, {0, 6.35}), fam(45, {k4490, 0}, {0, 6.35}, {3.175, -1.5875}),
                       fam(0, {0, 0}, {0, 6.35})};
  }
  if (n == "ANSI36" || n == "ANSI37") return std::vector{fam(45, {0, 0}, {0, 6.35}), fam(135, {0, 0}, {0, 6.35})};
  if (n == "ANSI38") return std::vector{fam(45, {0, 0}, {0, 3.175}), fam(135, {0, 0}, {0, 3.175})};
  if (n == "GRAVEL" || n == "AR-GRAVEL") {
    return std::vector{fam(45, {0, 0}, {0, 6.35}, {3.175, -1.5875}), fam(135, {0, 0}, {0, 6.35}, {3.175, -1.5875}),
                       fam(45, {1.5875, 1.5875}, {0, 6.35}, {1.5875, -3.175})};
  }
  if (n == "ZIGZAG") {
    return std::vector{fam(0, {0, 0}, {3.175, 3.175}, {3.175, -3.175}),
                       fam(0, {3.175, 3.175}, {-3.175, 3.175}, {3.175, -3.175})};
  }
  if (n == "AR-CONC" || n == "AR-CONCRETE") {
    return std::vector{fam(45, {0, 0}, {0, 12.7}, {6.35, -3.175}), fam(45, {0, 3.175}, {0, 12.7}, {3.175, -6.35}),
                       fam(135, {k4490, 0}, {0, 12.7}, {6.35, -3.175}),
                       fam(135, {k4490, 3.175}, {0, 12.7}, {3.175, -6.35})};
  }
  if (n == "AR-SAND") {
    return std::vector{fam(45, {0, 0}, {0, 3.175}), fam(45, {0, 1.0583418}, {0, 3.175}),
                       fam(45, {0, 2.1166582}, {0, 3.175})};
  }
  if (n == "AR-HBONE") {
    return std::vector{fam(45, {0, 0}, {101.6, 101.6}, {304.79999999999995, -101.6}),
                       fam(135, {71.8420458, 71.8420458}, {101.6, -101.6}, {304.79999999999995, -101.6})};
  }
  if (n == "AR-BRSTD") return std::vector{fam(0, {0, 0}, {0, 6.35}), fam(90, {0, 0}, {0, 12.7}), fam(90, {6.35, 0}, {0, 12.7})};
  return std::nullopt;
}

std::optional<std::vector<PatternLine>> resolve_hatch_pattern(std::string_view name, double scale, double rotation,
                                                              const HatchPatternSets& sets) {
  const std::string upper = kit::utf8::to_upper(name);
  const auto m = last_dxf_measurement();
  const PatternSet* first = (m && *m == 0) ? &sets.imperial : &sets.metric;
  const PatternSet* second = first == &sets.imperial ? &sets.metric : &sets.imperial;
  const PatternSet* chosen = first->empty() ? second : first;
  std::optional<std::vector<PatternLine>> lines;
  if (const auto it = chosen->find(upper); it != chosen->end()) lines = it->second;
  else lines = builtin_hatch_pattern_in_units(upper, m && *m == 0);
  if (!lines) return std::nullopt;
  const double s = std::max(scale, 0.001);
  const double r = rotation * std::numbers::pi / 180.0;
  for (PatternLine& l : *lines) {
    for (double& d : l.dashes) d *= s;
    l.base = l.base * s;
    if (std::abs(rotation) > 1e-6) l.base = {l.base.x * std::cos(r) - l.base.y * std::sin(r), l.base.x * std::sin(r) + l.base.y * std::cos(r)};
    l.angle += rotation;
    const double a = l.angle * std::numbers::pi / 180.0;
    const kit::Vec2 o = l.offset * s;
    l.offset = {o.x * std::cos(a) - o.y * std::sin(a), o.x * std::sin(a) + o.y * std::cos(a)};
  }
  return lines;
}

}  // namespace orvo::cad::entities
