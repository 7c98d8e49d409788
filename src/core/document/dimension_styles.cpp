#include <orvo/core/document/dimension_styles.hpp>

#include <kit/text/ascii.hpp>

#include <algorithm>
#include <array>

namespace orvo::core::document {

namespace {

struct ArrowName {
  std::string_view name;
  ArrowheadKind kind;
};

constexpr std::array kArrowNames{
    ArrowName{"_CLOSEDBLANK", ArrowheadKind::ClosedBlank}, ArrowName{"_CLOSED", ArrowheadKind::Closed},
    ArrowName{"_DOT", ArrowheadKind::Dot},                 ArrowName{"_ARCHTICK", ArrowheadKind::ArchitecturalTick},
    ArrowName{"_OBLIQUE", ArrowheadKind::Oblique},         ArrowName{"_OPEN", ArrowheadKind::Open},
    ArrowName{"_ORIGIN", ArrowheadKind::OriginIndicator},  ArrowName{"_ORIGIN2", ArrowheadKind::OriginIndicator2},
    ArrowName{"_OPEN90", ArrowheadKind::RightAngle},       ArrowName{"_RIGHTANGLE", ArrowheadKind::RightAngle},
    ArrowName{"_OPEN30", ArrowheadKind::Open30},           ArrowName{"_DOTSMALL", ArrowheadKind::DotSmall},
    ArrowName{"_DOTBLANK", ArrowheadKind::DotBlank},       ArrowName{"_SMALL", ArrowheadKind::Small},
    ArrowName{"_BOXBLANK", ArrowheadKind::BoxBlank},       ArrowName{"_BOXFILLED", ArrowheadKind::BoxFilled},
    ArrowName{"_BOX", ArrowheadKind::BoxFilled},           ArrowName{"_DATUMBLANK", ArrowheadKind::DatumTriangle},
    ArrowName{"_DATUM", ArrowheadKind::DatumTriangle},     ArrowName{"_DATUMFILLED", ArrowheadKind::DatumTriangleFilled},
    ArrowName{"_INTEGRAL", ArrowheadKind::Integral},       ArrowName{"_NONE", ArrowheadKind::None},
};

}  // namespace

std::string_view arrowhead_block_name(ArrowheadKind kind) {
  switch (kind) {
    case ArrowheadKind::ClosedFilled: return "";
    case ArrowheadKind::ClosedBlank: return "_CLOSEDBLANK";
    case ArrowheadKind::Closed: return "_CLOSED";
    case ArrowheadKind::Dot: return "_DOT";
    case ArrowheadKind::ArchitecturalTick: return "_ARCHTICK";
    case ArrowheadKind::Oblique: return "_OBLIQUE";
    case ArrowheadKind::Open: return "_OPEN";
    case ArrowheadKind::OriginIndicator: return "_ORIGIN";
    case ArrowheadKind::OriginIndicator2: return "_ORIGIN2";
    case ArrowheadKind::RightAngle: return "_OPEN90";
    case ArrowheadKind::Open30: return "_OPEN30";
    case ArrowheadKind::DotSmall: return "_DOTSMALL";
    case ArrowheadKind::DotBlank: return "_DOTBLANK";
    case ArrowheadKind::Small: return "_SMALL";
    case ArrowheadKind::BoxBlank: return "_BOXBLANK";
    case ArrowheadKind::BoxFilled: return "_BOXFILLED";
    case ArrowheadKind::DatumTriangle: return "_DATUMBLANK";
    case ArrowheadKind::DatumTriangleFilled: return "_DATUMFILLED";
    case ArrowheadKind::Integral: return "_INTEGRAL";
    case ArrowheadKind::None: return "_NONE";
  }
  return "";
}

DimensionStyleTable DimensionStyleTable::with_defaults() {
  DimensionStyleTable table;
  table.styles.emplace("Standard", DimensionStyle("Standard"));
  DimensionStyle iso("ISO-25");
  iso.description = "ISO standard dimension style";
  table.styles.emplace("ISO-25", std::move(iso));
  DimensionStyle annotative("Annotative");
  annotative.description = "Annotative dimension style";
  table.styles.emplace("Annotative", std::move(annotative));
  table.current = "Standard";
  return table;
}

const DimensionStyle* DimensionStyleTable::get(std::string_view name) const {
  if (override_style && name == current) return &*override_style;
  if (const auto it = styles.find(std::string(name)); it != styles.end()) return &it->second;
  for (const auto& [key, style] : styles) {
    if (kit::iequals_ascii(key, name)) return &style;
  }
  return nullptr;
}

std::vector<std::string> DimensionStyleTable::names() const {
  std::vector<std::string> out;
  out.reserve(styles.size());
  for (const auto& entry : styles) out.push_back(entry.first);
  std::sort(out.begin(), out.end());
  return out;
}

bool DimensionStyleTable::set_current(std::string_view name) {
  if (styles.find(std::string(name)) != styles.end()) {
    current = std::string(name);
    return true;
  }
  for (const auto& entry : styles) {
    if (kit::iequals_ascii(entry.first, name)) {
      current = entry.first;
      return true;
    }
  }
  return false;
}

ArrowheadKind arrowhead_from_block_name(std::string_view name, std::optional<std::string_view> alternative,
                                        bool use_alternative) {
  const std::string upper = kit::ascii_upper(use_alternative && alternative ? *alternative : name);
  for (const ArrowName& entry : kArrowNames) {
    if (entry.name == upper) return entry.kind;
  }
  return ArrowheadKind::ClosedFilled;
}

std::pair<std::string, std::string> split_dimpost(std::string_view text) {
  const std::size_t at = text.find("<>");
  if (at == std::string_view::npos) return {std::string(), std::string(text)};
  return {std::string(text.substr(0, at)), std::string(text.substr(at + 2))};
}

}  // namespace orvo::core::document
