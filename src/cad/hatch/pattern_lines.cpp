#include <orvo/cad/hatch/pattern_lines.hpp>

#include <orvo/cad/entities/hatch_patterns.hpp>
#include <orvo/cad/pat_parser.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::cad::hatch {

std::atomic<std::int16_t> last_import_measurement{-1};

namespace {

kit::Vec2 turned(kit::Vec2 v, double degrees) {
  const double t = degrees * std::numbers::pi / 180.0, c = std::cos(t), s = std::sin(t);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

tarsk::HatchPatternLine pattern_line_in_drawing(const tarsk::HatchPatternLine& file_line, double scale, double angle) {
  tarsk::HatchPatternLine out;
  out.angle = file_line.angle + angle;
  const kit::Vec2 base = turned(kit::Vec2{file_line.base_x, file_line.base_y} * scale, angle);
  // The file's offset is along and across the line; in drawing axes it turns with the line.
  const kit::Vec2 offset = turned(kit::Vec2{file_line.offset_x, file_line.offset_y} * scale, out.angle);
  out.base_x = base.x, out.base_y = base.y;
  out.offset_x = offset.x, out.offset_y = offset.y;
  out.dash_pattern.reserve(file_line.dash_pattern.size());
  for (const double d : file_line.dash_pattern) out.dash_pattern.push_back(d * scale);
  return out;
}

std::optional<std::vector<tarsk::HatchPatternLine>> lookup_pattern_lines(std::string_view name, double pattern_scale,
                                                                        double angle) {
  const double scale = std::max(pattern_scale, 0.001);
  const PatternLibrary& lib = pattern_library();
  const std::string key = kit::utf8::to_upper(name);
  const bool imperial_first = last_import_measurement.load(std::memory_order_relaxed) == 0;
  const PatternMap* order[2] = {imperial_first ? &lib.imperial : &lib.metric, imperial_first ? &lib.metric : &lib.imperial};
  for (const PatternMap* map : order) {
    const auto it = map->find(key);
    if (it == map->end() || it->second.empty()) continue;
    std::vector<tarsk::HatchPatternLine> out;
    out.reserve(it->second.size());
    for (const auto& l : it->second) out.push_back(pattern_line_in_drawing(l, scale, angle));
    return out;
  }
  // Names no pattern file gives come from the built-in table, defined in the line's own frame.
  const auto builtin = entities::builtin_hatch_pattern_in_units(key, imperial_first);
  if (!builtin) return std::nullopt;
  std::vector<tarsk::HatchPatternLine> out;
  out.reserve(builtin->size());
  for (const entities::PatternLine& l : *builtin) {
    out.push_back(pattern_line_in_drawing({l.angle, l.base.x, l.base.y, l.offset.x, l.offset.y, l.dashes}, scale, angle));
  }
  return out;
}

std::vector<tarsk::HatchPatternLine> hatch_pattern_lines(std::string_view name, std::uint8_t pattern_type, double scale,
                                                         double angle, std::vector<tarsk::HatchPatternLine> own_lines) {
  const std::int16_t measurement = last_import_measurement.load(std::memory_order_relaxed);
  if (pattern_type == 1 && measurement >= 0) {
    if (auto named = lookup_pattern_lines(name, scale, angle)) return std::move(*named);
    return own_lines;
  }
  if (!own_lines.empty()) return own_lines;
  if (auto named = lookup_pattern_lines(name, scale, angle)) return std::move(*named);
  return {};
}

entities::PatternLine to_pattern_line(const tarsk::HatchPatternLine& line) {
  return {line.angle, {line.base_x, line.base_y}, {line.offset_x, line.offset_y}, line.dash_pattern};
}

}  // namespace orvo::cad::hatch
