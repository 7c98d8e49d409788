#include <orvo/cad/dwg/linetype_marks.hpp>

#include <kit/log.hpp>
#include <kit/text/utf8.hpp>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace orvo::cad::dwg {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dwg::import";

// Element flags of a complex linetype.
constexpr std::int16_t kMarkAbsoluteRotation = 1, kMarkText = 2, kMarkShape = 4, kMarkUpright = 8;

bool is_complex(const brenk::LinetypeRecord& lt) {
  for (const brenk::LinetypeDash& d : lt.dashes) {
    if ((d.shape_flag & (kMarkText | kMarkShape)) != 0) return true;
  }
  return false;
}

core::document::LinetypeMarks marks_of(const brenk::LinetypeRecord& lt,
                                       const std::map<std::uint64_t, const brenk::TextStyleRecord*>& styles) {
  core::document::LinetypeMarks marks;
  for (std::size_t i = 0; i < lt.dashes.size(); ++i) {
    const brenk::LinetypeDash& d = lt.dashes[i];
    const bool text = (d.shape_flag & kMarkText) != 0, shape = (d.shape_flag & kMarkShape) != 0;
    if (!text && !shape) continue;
    core::document::LinetypeMark m;
    if (const auto it = styles.find(d.style_handle); it != styles.end()) {
      m.style = it->second->font_file;
      m.text_style = it->second->name;
    }
    if (text) {
      m.content = d.text;
    } else {
      m.content = static_cast<std::uint16_t>(d.shape_code);
    }
    m.segment = i;
    // A scale of 0 stands for "not given".
    m.scale = std::isfinite(d.scale) && d.scale != 0.0 ? d.scale : 1.0;
    // DWG holds the rotation in radians already.
    m.rotation = std::isfinite(d.rotation) ? d.rotation : 0.0;
    m.x_offset = std::isfinite(d.x_offset) ? d.x_offset : 0.0;
    m.y_offset = std::isfinite(d.y_offset) ? d.y_offset : 0.0;
    m.absolute_rotation = (d.shape_flag & kMarkAbsoluteRotation) != 0;
    m.upright = (d.shape_flag & kMarkUpright) != 0;
    marks.push_back(std::move(m));
  }
  return marks;
}

}  // namespace

std::uint64_t import_complex_linetypes(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  std::map<std::uint64_t, const brenk::TextStyleRecord*> styles;
  for (const auto& [handle, style] : dwg.text_styles) styles.emplace(handle, &style);
  std::uint64_t filled = 0;
  for (const auto& [handle, lt] : dwg.linetypes) {
    if (lt.name.empty() || !is_complex(lt)) continue;
    const std::string key = kit::utf8::to_upper(lt.name);
    std::vector<double> dashes;
    for (const brenk::LinetypeDash& d : lt.dashes) dashes.push_back(std::fabs(d.length) < 1e-9 ? 0.0 : d.length);
    doc.set_linetype_shapes(key, marks_of(lt, styles));
    if (!lt.description.empty()) doc.linetype_descriptions[key] = lt.description;
    if (auto pattern = core::document::DashPattern::from_dashes(dashes)) {
      doc.dash_patterns[key] = std::make_shared<const core::document::DashPattern>(std::move(*pattern));
    } else {
      doc.dash_patterns.erase(key);
    }
    doc.linetype_dashes[key] = std::move(dashes);
    ++filled;
  }
  if (filled != 0) KIT_LOG_DEBUG(kLogTarget, "[DWG] {} complex linetype(s) with their shapes and texts", filled);
  return filled;
}

}  // namespace orvo::cad::dwg
