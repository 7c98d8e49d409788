#include <orvo/ui/viewport/mesh/dash_patterns.hpp>

#include <orvo/core/document/document.hpp>

#include <kit/text/ascii.hpp>

#include <initializer_list>

namespace orvo::ui::viewport::mesh {

using cad::entities::LinePattern;
using cad::entities::LinePatternKind;

namespace {

DashPattern make(std::initializer_list<std::pair<double, bool>> segments) {
  DashPattern p;
  for (const auto& s : segments) {
    p.segments.push_back(s);
    p.total += s.first;
  }
  return p;
}

}  // namespace

std::optional<DashPattern> compile_dash_pattern(const LinePattern& pattern) {
  switch (pattern.kind) {
    case LinePatternKind::Continuous:
    case LinePatternKind::ByLayer:
    case LinePatternKind::ByBlock:
      return std::nullopt;
    case LinePatternKind::Dashed:
      return make({{0.5, true}, {0.25, false}});
    case LinePatternKind::Dotted:
      return make({{0.0, true}, {0.25, false}});
    case LinePatternKind::DashDot:
      return make({{0.5, true}, {0.25, false}, {0.0, true}, {0.25, false}});
    case LinePatternKind::DashDotDot:
    case LinePatternKind::Divide:
      return make({{0.5, true}, {0.25, false}, {0.0, true}, {0.25, false}, {0.0, true}, {0.25, false}});
    case LinePatternKind::Hidden:
      return make({{0.25, true}, {0.125, false}});
    case LinePatternKind::Center:
      return make({{1.25, true}, {0.25, false}, {0.25, true}, {0.25, false}});
    case LinePatternKind::Phantom:
      return make({{1.25, true}, {0.25, false}, {0.25, true}, {0.25, false}, {0.25, true}, {0.25, false}});
    case LinePatternKind::Border:
      return make({{0.5, true}, {0.25, false}, {0.5, true}, {0.25, false}, {0.0, true}, {0.25, false}});
    case LinePatternKind::Custom: {
      if (pattern.dashes.empty()) return std::nullopt;
      DashPattern p;
      for (double d : pattern.dashes) {
        if (d > 0.0) {
          p.segments.emplace_back(d, true);
          p.total += d;
        } else if (d < 0.0) {
          p.segments.emplace_back(-d, false);
          p.total += -d;
        } else {
          p.segments.emplace_back(0.0, true);  // a dot; NaN lands here too
        }
      }
      if (!(p.total > 0.0)) return std::nullopt;
      return p;
    }
  }
  return std::nullopt;
}

std::optional<DashPattern> entity_dash_pattern(const core::document::Document& doc,
                                               const cad::entities::EntityProperties& props) {
  if (props.linetype_pattern.kind != LinePatternKind::ByLayer) return compile_dash_pattern(props.linetype_pattern);
  const core::document::Layer* layer = doc.layers.get(props.layer);
  if (!layer || layer->linetype.empty() || kit::iequals_ascii(layer->linetype, "continuous")) return std::nullopt;
  if (const std::vector<double>* dashes = doc.find_linetype_dashes(layer->linetype)) {
    return compile_dash_pattern(LinePattern{LinePatternKind::Custom, *dashes});
  }
  return compile_dash_pattern(LinePattern{core::document::builtin_linetype_kind(layer->linetype), {}});
}

double dash_scale(const core::document::Document& doc, const cad::entities::EntityProperties& props) {
  double unit = 1.0;
  switch (doc.settings.insunits) {
    case 1: unit = 0.03937007874015748; break;
    case 2: unit = 0.0032808398950131233; break;
    case 5: unit = 0.1; break;
    case 6: unit = 0.001; break;
    default: unit = 1.0; break;
  }
  return doc.settings.ltscale * props.linetype_scale * unit;
}

}  // namespace orvo::ui::viewport::mesh
