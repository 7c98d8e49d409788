#include <orvo/ui/viewport/mesh/dash_patterns.hpp>

#include <orvo/core/document/document.hpp>

#include <kit/text/ascii.hpp>


namespace orvo::ui::viewport::mesh {

using cad::entities::LinePattern;
using cad::entities::LinePatternKind;

// One compiler for the whole program: the document's own, so dashed lines in the world mesh and
// in every other renderer match.
std::optional<DashPattern> compile_dash_pattern(const LinePattern& pattern) {
  return DashPattern::from_linetype(pattern);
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
