#include <orvo/core/document/linetypes.hpp>

#include <kit/text/utf8.hpp>

#include <array>
#include <cmath>
#include <initializer_list>
#include <utility>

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

namespace {

DashPattern make_pattern(std::initializer_list<std::pair<double, bool>> segments) {
  DashPattern p;
  for (const auto& s : segments) {
    p.segments.push_back(s);
    p.total += s.first;
  }
  return p;
}

}  // namespace

std::optional<DashPattern> DashPattern::from_linetype(const cad::entities::LinePattern& pattern) {
  switch (pattern.kind) {
    case LinePatternKind::Continuous:
    case LinePatternKind::ByLayer:
    case LinePatternKind::ByBlock:
      return std::nullopt;
    case LinePatternKind::Dashed:
      return make_pattern({{0.5, true}, {0.25, false}});
    case LinePatternKind::Dotted:
      return make_pattern({{0.0, true}, {0.25, false}});
    case LinePatternKind::DashDot:
      return make_pattern({{0.5, true}, {0.25, false}, {0.0, true}, {0.25, false}});
    case LinePatternKind::DashDotDot:
    case LinePatternKind::Divide:
      return make_pattern({{0.5, true}, {0.25, false}, {0.0, true}, {0.25, false}, {0.0, true}, {0.25, false}});
    case LinePatternKind::Hidden:
      return make_pattern({{0.25, true}, {0.125, false}});
    case LinePatternKind::Center:
      return make_pattern({{1.25, true}, {0.25, false}, {0.25, true}, {0.25, false}});
    case LinePatternKind::Phantom:
      return make_pattern({{1.25, true}, {0.25, false}, {0.25, true}, {0.25, false}, {0.25, true}, {0.25, false}});
    case LinePatternKind::Border:
      return make_pattern({{0.5, true}, {0.25, false}, {0.5, true}, {0.25, false}, {0.0, true}, {0.25, false}});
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

}  // namespace orvo::core::document
