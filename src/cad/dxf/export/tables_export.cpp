#include <orvo/cad/dxf/export/tables_export.hpp>

#include <kit/log.hpp>
#include <kit/text/ascii.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::cad::dxf::dxf_export {

namespace {

namespace docs = core::document;

constexpr std::string_view kLogTarget = "orvo::cad::dxf::export";

tarsk::Point3D p3(const kit::Vec3& v) { return {v.x, v.y, v.z}; }

std::int16_t dxf_unit_format(docs::LinearUnitFormat f) {
  switch (f) {
    case docs::LinearUnitFormat::Decimal: return 2;
    case docs::LinearUnitFormat::Scientific: return 1;
    case docs::LinearUnitFormat::Engineering: return 3;
    case docs::LinearUnitFormat::Architectural:
    case docs::LinearUnitFormat::ArchitecturalStacked: return 4;
    case docs::LinearUnitFormat::Fractional:
    case docs::LinearUnitFormat::FractionalStacked: return 5;
    case docs::LinearUnitFormat::WindowsDesktop: return 6;
  }
  return 2;
}

std::string arrow_name(docs::ArrowheadKind kind) {
  if (kind == docs::ArrowheadKind::ClosedFilled) return {};
  return std::string(docs::arrowhead_block_name(kind));
}

}  // namespace

tarsk::DxfDimStyle dimstyle_to_record(const docs::DimensionStyle& s) {
  tarsk::DxfDimStyle r;
  r.name = s.name;
  const docs::DimPrimaryUnits& pu = s.primary_units;
  r.dimpost = pu.prefix.empty() ? pu.suffix : pu.prefix + "<>" + pu.suffix;
  r.dimapost = s.alternate_units.suffix;
  r.dimblk = arrow_name(s.arrows.first);
  if (s.arrows.separate_arrows) {
    r.dimblk1 = arrow_name(s.arrows.first);
    r.dimblk2 = arrow_name(s.arrows.second);
  }
  r.text_style = s.text.text_style;
  r.dimscale = s.fit.overall_scale;
  r.dimasz = s.arrows.arrow_size;
  r.dimexo = s.lines.ext_origin_offset;
  r.dimdli = s.lines.baseline_spacing;
  r.dimexe = s.lines.ext_beyond_dim;
  r.dimrnd = pu.rounding;
  r.dimdle = s.lines.dim_line_extension;
  r.dimtp = s.tolerances.upper;
  r.dimtm = s.tolerances.lower;
  r.dimtxt = s.text.text_height;
  switch (s.arrows.center_mark_type) {
    case 0: r.dimcen = 0.0; break;
    case 2: r.dimcen = -s.arrows.center_mark_size; break;
    default: r.dimcen = s.arrows.center_mark_size; break;
  }
  r.dimtsz = s.arrows.tick_marks ? s.arrows.tick_size : 0.0;
  r.dimaltf = s.alternate_units.multiplier;
  r.dimlfac = pu.scale_factor;
  r.dimtvp = 0.0;
  r.dimtfac = s.tolerances.height_scale;
  r.dimgap = s.text.gap;
  r.dimjogang = s.arrows.radius_jog_angle * std::numbers::pi / 180.0;
  r.dimaltrnd = 0.0;
  r.dimfxl = 1.0;
  r.dimdsep = pu.decimal_separator;
  switch (s.tolerances.method) {
    case docs::ToleranceMethod::Symmetrical:
    case docs::ToleranceMethod::Deviation: r.dimtol = 1; break;
    case docs::ToleranceMethod::Limits: r.dimlim = 1; break;
    case docs::ToleranceMethod::None:
    case docs::ToleranceMethod::Basic: break;
  }
  r.dimtih = s.text.inside_horizontal ? 1 : 0;
  r.dimtoh = s.text.outside_horizontal ? 1 : 0;
  r.dimse1 = s.lines.suppress_ext_line1 ? 1 : 0;
  r.dimse2 = s.lines.suppress_ext_line2 ? 1 : 0;
  r.dimtad = static_cast<std::int16_t>(docs::vertical_text_position_to_dxf(s.text.vertical));
  r.dimzin = pu.zero_suppression;
  r.dimazin = pu.angular_zero_suppression;
  r.dimalt = s.alternate_units.enabled ? 1 : 0;
  r.dimaltd = s.alternate_units.precision;
  r.dimtofl = s.fit.dim_line_inside ? 1 : 0;
  r.dimsah = s.arrows.separate_arrows ? 1 : 0;
  r.dimtix = s.fit.force_text_inside ? 1 : 0;
  r.dimsoxd = s.fit.suppress_outside_arrows ? 1 : 0;
  r.dimclrd = s.lines.dim_line_color;
  r.dimclre = s.lines.ext_line_color;
  r.dimclrt = s.text.text_color;
  r.dimtolj = s.tolerances.vertical_position;
  r.dimlunit = dxf_unit_format(pu.unit_format);
  r.dimfrac = pu.fraction_format;
  r.dimaunit = 0;
  r.dimdec = pu.precision;
  r.dimtdec = s.tolerances.precision;
  r.dimalttd = s.tolerances.alt_precision;
  r.dimalttz = s.tolerances.alt_zero_suppression;
  r.dimtzin = s.tolerances.further2;
  r.dimaltz = s.alternate_units.zero_suppression;
  r.dimupt = 0;
  r.dimtfill = s.text.background;
  r.dimarcsym = s.arrows.arc_length_symbol;
  r.dimaltu = 2;
  r.dimatfit = 3;
  r.dimlwd = -2;
  r.dimlwe = -2;
  return r;
}

void export_dimension_styles(const docs::Document& doc, tarsk::DxfDocument& out) {
  for (const auto& [key, style] : doc.dimension_styles.styles) {
    tarsk::DxfDimStyle record = dimstyle_to_record(style);
    if (record.name.empty()) continue;
    if (kit::iequals_ascii(record.name, "STANDARD")) {
      if (tarsk::DxfDimStyle* existing = out.dim_style_mut(record.name)) {
        record.handle = existing->handle;
        // The table is keyed by name: the record goes back under the document's spelling.
        std::erase_if(out.dim_styles, [](const auto& kv) { return kit::iequals_ascii(kv.first, "STANDARD"); });
        out.dim_styles.insert_or_assign(record.name, std::move(record));
      }
      continue;
    }
    out.add_dimstyle(std::move(record));
  }
  const std::string& current = doc.dimension_styles.current;
  if (!current.empty()) out.header.dimstyle = current;
  if (const auto it = doc.dimension_styles.styles.find(current); it != doc.dimension_styles.styles.end()) {
    const tarsk::DxfDimStyle r = dimstyle_to_record(it->second);
    tarsk::DxfHeader& h = out.header;
    h.dimscale = r.dimscale;
    h.dimasz = r.dimasz;
    h.dimexo = r.dimexo;
    h.dimdli = r.dimdli;
    h.dimexe = r.dimexe;
    h.dimrnd = r.dimrnd;
    h.dimdle = r.dimdle;
    h.dimtp = r.dimtp;
    h.dimtm = r.dimtm;
    h.dimtxt = r.dimtxt;
    h.dimcen = r.dimcen;
    h.dimtsz = r.dimtsz;
    h.dimaltf = r.dimaltf;
    h.dimlfac = r.dimlfac;
    h.dimtvp = r.dimtvp;
    h.dimtfac = r.dimtfac;
    h.dimgap = r.dimgap;
    h.dimblk = r.dimblk;
    h.dimblk1 = r.dimblk1;
    h.dimblk2 = r.dimblk2;
    h.dimpost = r.dimpost;
    h.dimapost = r.dimapost;
    h.dimtxsty = r.text_style;
  }
  KIT_LOG_INFO(kLogTarget, "Exported {} dimension styles", doc.dimension_styles.styles.size());
}

void export_ucs_table(const docs::Document& doc, tarsk::DxfDocument& out) {
  for (const auto& [name, ucs] : doc.ucs.systems) {
    if (ucs.name.empty()) continue;
    tarsk::DxfUcs r;
    r.name = ucs.name;
    r.origin = p3(ucs.origin);
    r.x_axis = p3(ucs.x_axis);
    r.y_axis = p3(ucs.y_axis);
    out.add_ucs(std::move(r));
  }
  // The world system is the file's default and is not named in the header.
  if (!doc.ucs.current.empty() && doc.ucs.current != "WORLD") out.header.ucsname = doc.ucs.current;
  KIT_LOG_DEBUG(kLogTarget, "Exported {} UCS definitions", doc.ucs.systems.size());
}

void export_named_views(const docs::Document& doc, tarsk::DxfDocument& out) {
  for (const auto& [name, v] : doc.views) {
    if (v.name.empty()) continue;
    tarsk::DxfView r;
    r.name = v.name;
    r.view_height = v.view_height;
    r.view_width = v.view_width;
    r.view_center = {v.center.x, v.center.y};
    r.view_direction = p3(v.direction);
    r.view_target = p3(v.target);
    r.lens_length = v.lens_length;
    r.front_clip = v.front_clip;
    r.back_clip = v.back_clip;
    r.twist_angle = v.twist;
    r.view_mode = v.view_mode;
    out.add_view(std::move(r));
  }
  KIT_LOG_DEBUG(kLogTarget, "Exported {} named views", doc.views.size());
}

void export_viewports(const docs::Document& doc, const std::optional<ActiveView>& active, tarsk::DxfDocument& out) {
  if (active && std::isfinite(active->center_x) && std::isfinite(active->center_y) && std::isfinite(active->height) &&
      active->height > 0.0) {
    tarsk::DxfVPort r;
    r.name = "*ACTIVE";
    r.view_center = {active->center_x, active->center_y};
    r.view_height = active->height;
    out.add_vport(std::move(r));
  }
  std::vector<tarsk::DxfVPort> panes;
  for (const docs::ViewportConfig& config : doc.viewport_configs) {
    if (config.name.empty()) continue;
    for (const docs::ViewportTile& tile : config.tiles) {
      tarsk::DxfVPort r;
      r.name = config.name;
      r.lower_left = {tile.lower_left.x, tile.lower_left.y};
      r.upper_right = {tile.upper_right.x, tile.upper_right.y};
      panes.push_back(std::move(r));
    }
  }
  out.replace_vports(std::move(panes));
}

}  // namespace orvo::cad::dxf::dxf_export
