#include <orvo/core/document/linetypes.hpp>

#include <kit/text/utf8.hpp>

#include <array>
#include <cmath>

namespace orvo::core::document {

using cad::entities::LinePatternKind;

namespace {

struct NamedKind {
  std::string_view name;
  LinePatternKind kind;
};

constexpr std::array kBuiltinNames{
    NamedKind{"CONTINUOUS", LinePatternKind::Continuous},   NamedKind{"DASHED", LinePatternKind::Dashed},
    NamedKind{"STRICHLINIE", LinePatternKind::Dashed},      NamedKind{"ACAD_ISO02W100", LinePatternKind::Dashed},
    NamedKind{"ACAD_ISO03W100", LinePatternKind::Dashed},   NamedKind{"DOTTED", LinePatternKind::Dotted},
    NamedKind{"DOT", LinePatternKind::Dotted},              NamedKind{"PUNKT", LinePatternKind::Dotted},
    NamedKind{"ACAD_ISO04W100", LinePatternKind::Dotted},   NamedKind{"DASHDOT", LinePatternKind::DashDot},
    NamedKind{"STRICHPUNKT", LinePatternKind::DashDot},     NamedKind{"ACAD_ISO05W100", LinePatternKind::DashDot},
    NamedKind{"DASHDOTDOT", LinePatternKind::DashDotDot},   NamedKind{"DIVIDE", LinePatternKind::DashDotDot},
    NamedKind{"ACAD_ISO06W100", LinePatternKind::DashDotDot}, NamedKind{"HIDDEN", LinePatternKind::Hidden},
    NamedKind{"HIDDEN2", LinePatternKind::Hidden},          NamedKind{"HIDDENX2", LinePatternKind::Hidden},
    NamedKind{"VERDECKT", LinePatternKind::Hidden},         NamedKind{"VERBORGEN", LinePatternKind::Hidden},
    NamedKind{"ACAD_ISO07W100", LinePatternKind::Hidden},   NamedKind{"CENTER", LinePatternKind::Center},
    NamedKind{"CENTER2", LinePatternKind::Center},          NamedKind{"CENTERX2", LinePatternKind::Center},
    NamedKind{"ACHSE", LinePatternKind::Center},            NamedKind{"MITTELLINIE", LinePatternKind::Center},
    NamedKind{"ACAD_ISO08W100", LinePatternKind::Center},   NamedKind{"PHANTOM", LinePatternKind::Phantom},
    NamedKind{"PHANTOM2", LinePatternKind::Phantom},        NamedKind{"PHANTOMX2", LinePatternKind::Phantom},
    NamedKind{"ACAD_ISO09W100", LinePatternKind::Phantom},  NamedKind{"BORDER", LinePatternKind::Border},
    NamedKind{"BORDER2", LinePatternKind::Border},          NamedKind{"BORDERX2", LinePatternKind::Border},
    NamedKind{"ACAD_ISO10W100", LinePatternKind::Border},   NamedKind{"BYLAYER", LinePatternKind::ByLayer},
    NamedKind{"BYBLOCK", LinePatternKind::ByBlock},
};

}  // namespace

LinePatternKind builtin_linetype_kind(std::string_view name) {
  const std::string upper = kit::utf8::to_upper(name);
  for (const NamedKind& entry : kBuiltinNames) {
    if (entry.name == upper) return entry.kind;
  }
  return LinePatternKind::Continuous;
}

std::optional<DashPattern> DashPattern::from_dashes(const std::vector<double>& dashes) {
  DashPattern p;
  for (double d : dashes) {
    p.segments.emplace_back(std::abs(d), d >= 0.0);
    p.total += std::abs(d);
  }
  if (!(p.total > 0.0)) return std::nullopt;
  return p;
}

std::optional<DashPattern> DashPattern::from_linetype(const cad::entities::LinePattern& pattern) {
  if (pattern.kind == LinePatternKind::Custom) return from_dashes(pattern.dashes);
  return std::nullopt;
}

}  // namespace orvo::core::document
