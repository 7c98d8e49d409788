#include <orvo/cad/dxf/import/properties.hpp>

#include <orvo/cad/dxf/import/linetype_registry.hpp>

#include <kit/log.hpp>
#include <kit/overloaded.hpp>
#include <kit/sync.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <array>
#include <cmath>

namespace orvo::cad::dxf::import {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dxf::import::properties";

using entities::LinePattern;
using entities::LinePatternKind;

// The drawing's LTYPE records live in the one process-wide registry, replaced by each import.
LinetypeRegistry& linetype_table() { return linetype_registry(); }

struct NamedPattern {
  std::string_view name;
  LinePatternKind kind;
};
constexpr std::array kStandardNames{
    NamedPattern{"CONTINUOUS", LinePatternKind::Continuous}, NamedPattern{"DASHED", LinePatternKind::Dashed},
    NamedPattern{"STRICHLINIE", LinePatternKind::Dashed},    NamedPattern{"ACAD_ISO02W100", LinePatternKind::Dashed},
    NamedPattern{"ACAD_ISO03W100", LinePatternKind::Dashed}, NamedPattern{"DOT", LinePatternKind::Dotted},
    NamedPattern{"DOTTED", LinePatternKind::Dotted},         NamedPattern{"PUNKT", LinePatternKind::Dotted},
    NamedPattern{"ACAD_ISO04W100", LinePatternKind::Dotted}, NamedPattern{"DASHDOT", LinePatternKind::DashDot},
    NamedPattern{"STRICHPUNKT", LinePatternKind::DashDot},   NamedPattern{"ACAD_ISO05W100", LinePatternKind::DashDot},
    NamedPattern{"DIVIDE", LinePatternKind::DashDotDot},     NamedPattern{"DASHDOTDOT", LinePatternKind::DashDotDot},
    NamedPattern{"ACAD_ISO06W100", LinePatternKind::DashDotDot}, NamedPattern{"HIDDEN", LinePatternKind::Hidden},
    NamedPattern{"HIDDEN2", LinePatternKind::Hidden},        NamedPattern{"HIDDENX2", LinePatternKind::Hidden},
    NamedPattern{"VERDECKT", LinePatternKind::Hidden},       NamedPattern{"VERBORGEN", LinePatternKind::Hidden},
    NamedPattern{"ACAD_ISO07W100", LinePatternKind::Hidden}, NamedPattern{"CENTER", LinePatternKind::Center},
    NamedPattern{"CENTER2", LinePatternKind::Center},        NamedPattern{"CENTERX2", LinePatternKind::Center},
    NamedPattern{"ACHSE", LinePatternKind::Center},          NamedPattern{"MITTELLINIE", LinePatternKind::Center},
    NamedPattern{"ACAD_ISO08W100", LinePatternKind::Center}, NamedPattern{"PHANTOM", LinePatternKind::Phantom},
    NamedPattern{"PHANTOM2", LinePatternKind::Phantom},      NamedPattern{"PHANTOMX2", LinePatternKind::Phantom},
    NamedPattern{"ACAD_ISO09W100", LinePatternKind::Phantom}, NamedPattern{"BORDER", LinePatternKind::Border},
    NamedPattern{"BORDER2", LinePatternKind::Border},        NamedPattern{"BORDERX2", LinePatternKind::Border},
    NamedPattern{"ACAD_ISO10W100", LinePatternKind::Border}, NamedPattern{"BYLAYER", LinePatternKind::ByLayer},
    NamedPattern{"BYBLOCK", LinePatternKind::ByBlock},
};

entities::XDataValue convert_xdata_value(const tarsk::XDataValue& v) {
  using entities::XDataValue;
  auto point = [](std::int16_t code, const tarsk::Point3D& p) { return XDataValue{code, kit::Vec3{p.x, p.y, p.z}}; };
  return std::visit(
      kit::overloaded{
          [](const tarsk::xdata::String& s) { return XDataValue{1000, s.text}; },
          [](const tarsk::xdata::AppName& s) { return XDataValue{1000, s.text}; },
          [](const tarsk::xdata::LayerName& s) { return XDataValue{1003, s.text}; },
          [](const tarsk::xdata::BinaryChunk& b) { return XDataValue{1004, b.bytes}; },
          [](const tarsk::xdata::Handle& h) { return XDataValue{1005, handle_text(h.value)}; },
          [&](const tarsk::xdata::Point3D& p) { return point(1010, p.p); },
          [&](const tarsk::xdata::WorldSpacePosition& p) { return point(1011, p.p); },
          [&](const tarsk::xdata::WorldSpaceDisplacement& p) { return point(1012, p.p); },
          [&](const tarsk::xdata::Direction& p) { return point(1013, p.p); },
          [](const tarsk::xdata::Real& r) { return XDataValue{1040, r.value}; },
          [](const tarsk::xdata::Distance& r) { return XDataValue{1041, r.value}; },
          [](const tarsk::xdata::ScaleFactor& r) { return XDataValue{1042, r.value}; },
          [](const tarsk::xdata::Integer16& i) { return XDataValue{1070, i.value}; },
          [](const tarsk::xdata::Integer32& i) { return XDataValue{1071, i.value}; },
          [](const tarsk::xdata::ControlStringOpen&) { return XDataValue{1002, std::string("{")}; },
          [](const tarsk::xdata::ControlStringClose&) { return XDataValue{1002, std::string("}")}; },
      },
      v);
}

}  // namespace

std::string handle_text(tarsk::Handle handle) { return fmt::format("{:X}", handle); }

std::vector<entities::XDataGroup> convert_xdata(const tarsk::XData& xdata) {
  std::vector<entities::XDataGroup> out;
  out.reserve(xdata.blocks.size());
  for (const tarsk::XDataBlock& block : xdata.blocks) {
    entities::XDataGroup group{block.app_name, {}};
    group.values.reserve(block.values.size());
    for (const tarsk::XDataValue& v : block.values) group.values.push_back(convert_xdata_value(v));
    out.push_back(std::move(group));
  }
  return out;
}

LinePattern linetype_pattern_from_name(std::string_view name) {
  if (name.empty()) return LinePattern{LinePatternKind::ByLayer, {}};
  const std::string upper = kit::utf8::to_upper(name);
  for (const NamedPattern& n : kStandardNames) {
    if (n.name == upper) return LinePattern{n.kind, {}};
  }
  KIT_LOG_DEBUG(kLogTarget, "Unknown linetype: {}, defaulting to Continuous", name);
  return LinePattern{LinePatternKind::Continuous, {}};
}

LinePattern linetype_pattern_of(std::string_view name, std::span<const tarsk::DxfLinetype> linetypes) {
  if (name.empty()) return LinePattern{LinePatternKind::ByLayer, {}};
  const std::string upper = kit::utf8::to_upper(name);
  if (upper == "BYLAYER") return LinePattern{LinePatternKind::ByLayer, {}};
  if (upper == "BYBLOCK") return LinePattern{LinePatternKind::ByBlock, {}};
  if (upper == "CONTINUOUS") return LinePattern{LinePatternKind::Continuous, {}};
  for (const tarsk::DxfLinetype& lt : linetypes) {
    if (lt.name.size() != name.size() || !kit::iequals_ascii(lt.name, name)) continue;
    std::vector<double> dashes;
    bool any = false;
    for (const tarsk::DxfLinetypeElement& el : lt.elements) {
      dashes.push_back(el.length);
      any = any || std::fabs(el.length) > 1e-10;
    }
    if (any) return LinePattern{LinePatternKind::Custom, std::move(dashes)};
  }
  return linetype_pattern_from_name(name);
}

entities::EntityProperties properties_from_common(const tarsk::DxfEntity& e,
                                                  std::span<const tarsk::DxfLinetype> linetypes) {
  const tarsk::EntityCommon& c = e.common();
  entities::EntityProperties p;
  p.layer = c.layer;
  p.color = std::visit(kit::overloaded{
                           [](const tarsk::color::ByBlock&) -> entities::EntityColor { return entities::ColorByBlock{}; },
                           [](const tarsk::color::ByLayer&) -> entities::EntityColor { return entities::ColorByLayer{}; },
                           [](const tarsk::color::Index& i) -> entities::EntityColor {
                             return entities::ColorIndex{i.index};
                           },
                           [](const tarsk::color::TrueColor& t) -> entities::EntityColor {
                             return entities::ColorRgb{t.r, t.g, t.b};
                           },
                       },
                       c.color);
  p.linetype_pattern = linetype_pattern_of(c.linetype, linetypes);
  const bool plain_name = c.linetype.empty() || kit::iequals_ascii(c.linetype, "BYLAYER") ||
                          kit::iequals_ascii(c.linetype, "BYBLOCK") || kit::iequals_ascii(c.linetype, "CONTINUOUS");
  p.linetype = plain_name ? std::string() : c.linetype;
  p.lineweight = c.lineweight >= 0 ? static_cast<float>(c.lineweight) / 100.0f : -1.0f;
  if (c.transparency) p.transparency = static_cast<std::uint8_t>(static_cast<std::uint32_t>(*c.transparency) & 0xFFu);
  p.visible = c.visible && !kit::iequals_ascii(c.layer, "*ADSK_CONSTRAINTS");
  p.paper_space = c.paper_space;
  p.has_xdictionary = c.xdictionary_handle.has_value();
  p.handle = handle_text(c.handle);
  p.linetype_scale = c.linetype_scale;
  p.thickness = c.thickness;
  p.xdata = convert_xdata(c.xdata);
  return p;
}

entities::EntityProperties convert_entity_properties(const tarsk::DxfEntity& e) {
  const auto table = linetype_table().read();
  return properties_from_common(e, *table);
}

void install_linetype_table(const tarsk::DxfDocument& source) { publish_linetype_registry(source); }

std::vector<tarsk::DxfLinetype> installed_linetypes() {
  const auto table = linetype_table().read();
  return *table;
}

}  // namespace orvo::cad::dxf::import
