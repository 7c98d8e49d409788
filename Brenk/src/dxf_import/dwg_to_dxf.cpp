#include <brenk/dxf_import/dwg_to_dxf.hpp>

#include <kit/text/ascii.hpp>

#include <cmath>
#include <map>
#include <unordered_set>

namespace brenk::dxf_import {

namespace {

using namespace brenk::entities;

tarsk::Color layer_color(const LayerColor& c) {
  if (const auto* index = std::get_if<std::uint8_t>(&c.value)) return tarsk::color::Index{*index};
  const auto& rgb = std::get<std::array<std::uint8_t, 3>>(c.value);
  return tarsk::color::TrueColor{rgb[0], rgb[1], rgb[2]};
}

void add_layers(const DwgDocument& dwg, tarsk::DxfDocument& dxf) {
  for (const auto& [handle, layer] : dwg.layers) {
    tarsk::DxfLayer out;
    out.name = layer.name;
    out.linetype = dwg_name_of_handle(dwg, layer.linetype).value_or("Continuous");
    out.color = layer_color(layer.color);
    out.on = !layer.off;
    out.frozen = layer.frozen;
    dxf.add_layer(std::move(out));
  }
}

// The decimal separator, unless it is a control character.
std::int16_t decimal_separator(std::int16_t c) { return (c < 32 || (c >= 127 && c <= 159)) ? 46 : c; }

tarsk::DxfDimStyle dim_style(const DimStyleRecord& s) {
  tarsk::DxfDimStyle d;
  d.name = s.name;
  d.dimpost = s.dimpost;
  d.dimapost = s.dimapost;
  d.dimblk = s.dimblk;
  d.dimblk1 = s.dimblk1;
  d.dimblk2 = s.dimblk2;
  d.dimscale = s.dimscale;
  d.dimasz = s.dimasz;
  d.dimexo = s.dimexo;
  d.dimdli = s.dimdli;
  d.dimexe = s.dimexe;
  d.dimrnd = s.dimrnd;
  d.dimdle = s.dimdle;
  d.dimtp = s.dimtp;
  d.dimtm = s.dimtm;
  d.dimtxt = s.dimtxt;
  d.dimcen = s.dimcen;
  d.dimtsz = s.dimtsz;
  d.dimaltf = s.dimaltf;
  d.dimlfac = s.dimlfac;
  d.dimtvp = s.dimtvp;
  d.dimtfac = s.dimtfac;
  d.dimgap = s.dimgap;
  d.dimaltrnd = s.dimltrnd;
  d.dimtol = s.dimtol;
  d.dimlim = s.dimlim;
  d.dimtih = s.dimtih;
  d.dimtoh = s.dimtoh;
  d.dimse1 = s.dimse1;
  d.dimse2 = s.dimse2;
  d.dimtad = s.dimtad;
  d.dimzin = s.dimzin;
  d.dimalt = s.dimalt;
  d.dimaltd = s.dimaltd;
  d.dimtofl = s.dimtofl;
  d.dimsah = s.dimsah;
  d.dimtix = s.dimtix;
  d.dimsoxd = s.dimsoxd;
  d.dimclrd = s.dimclrd;
  d.dimclre = s.dimclre;
  d.dimclrt = s.dimclrt;
  d.dimfrac = s.dimfrac;
  d.dimazin = s.dimazin;
  d.dimaunit = s.dimaunit;
  d.dimdec = s.dimdec;
  d.dimtdec = s.dimtdec;
  d.dimalttd = s.dimalttd;
  d.dimtmove = s.dimtmove;
  d.dimaltu = s.dimaltu;
  d.dimadec = s.dimadec;
  d.dimsd1 = s.dimsd1;
  d.dimsd2 = s.dimsd2;
  d.dimtolj = s.dimtolj;
  d.dimalttz = s.dimalttz;
  d.dimtzin = s.dimtzin;
  d.dimaltz = s.dimaltz;
  d.dimupt = s.dimupt;
  d.dimjust = s.dimjust;
  d.dimdsep = static_cast<char32_t>(decimal_separator(s.dimdsep));
  d.text_style = "STANDARD";
  d.dimjogang = 0.7853981633974483;
  d.dimfxl = 1.0;
  d.dimlunit = 2;
  d.dimtfill = 0;
  d.dimarcsym = 0;
  d.dimatfit = 3;
  d.dimfxlon = 0;
  d.dimlwd = -2;
  d.dimlwe = -2;
  return d;
}

void add_header(const DwgDocument& dwg, tarsk::DxfDocument& dxf) {
  if (!dwg.header_vars) return;
  const auto& h = *dwg.header_vars;
  for (const auto& [handle, style] : dwg.dim_styles) {
    if (handle != h.dimstyle) continue;
    dxf.header.dimstyle = style.name;
    dxf.header.dimscale = style.dimscale;
    dxf.header.dimasz = style.dimasz;
    dxf.header.dimexo = style.dimexo;
    dxf.header.dimexe = style.dimexe;
    dxf.header.dimtxt = style.dimtxt;
    dxf.header.dimgap = style.dimgap;
    break;
  }
  const auto lo = h.limmin, hi = h.limmax;
  if (std::isfinite(lo.x) && std::isfinite(lo.y) && std::isfinite(hi.x) && std::isfinite(hi.y) && lo.x < hi.x &&
      lo.y < hi.y) {
    dxf.header.limmin = {lo.x, lo.y};
    dxf.header.limmax = {hi.x, hi.y};
  }
}

void add_text_styles(const DwgDocument& dwg, tarsk::DxfDocument& dxf) {
  for (const auto& [handle, style] : dwg.text_styles) {
    if (style.name.empty()) continue;  // shape files carry no name
    tarsk::DxfTextStyle out;
    out.name = style.name;
    out.font = style.font_file;
    out.width_factor = style.width_factor;
    // Radians in DWG, degrees in DXF: copied unchanged, a 15-degree obliquing would read as 0.26.
    out.oblique_angle = style.oblique_angle * 57.29577951308232;
    out.big_font.clear();
    out.fixed_height = 0;
    out.last_height = 2.5;
    out.flags = 0;
    dxf.add_text_style(std::move(out));
  }
}

void add_linetypes(const DwgDocument& dwg, tarsk::DxfDocument& dxf) {
  for (const auto& [handle, lt] : dwg.linetypes) {
    const std::string upper = kit::ascii_upper(lt.name);
    if (upper == "BYLAYER" || upper == "BYBLOCK" || upper == "CONTINUOUS" || lt.name.empty()) continue;
    bool complex = false;
    for (const auto& dash : lt.dashes) complex = complex || dash.shape_flag != 0;
    if (complex) continue;
    tarsk::DxfLinetype out;
    out.name = lt.name;
    out.description = lt.description;
    out.pattern_length = lt.pattern_length;
    for (const auto& dash : lt.dashes) {
      tarsk::DxfLinetypeElement el;
      el.length = std::fabs(dash.length) < 1e-9 ? 0.0 : dash.length > 0 ? dash.length : -std::fabs(dash.length);
      out.elements.push_back(el);
    }
    dxf.add_linetype(std::move(out));
  }
}

void add_appids(const DwgDocument& dwg, tarsk::DxfDocument& dxf) {
  for (const auto& entry : dwg.object_index) {
    if (!entry.object_type.is(reader::FixedType::AppId)) continue;
    const auto name = dwg_name_of_handle(dwg, entry.handle);
    if (!name || name->empty()) continue;
    tarsk::DxfAppId app;
    app.name = *name;
    dxf.add_appid(std::move(app));
  }
}

}  // namespace

std::optional<std::string> dwg_name_of_handle(const DwgDocument& document, std::uint64_t handle) {
  const auto it = document.names_by_handle.find(handle);
  if (it == document.names_by_handle.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  while (true) {
    const auto end = text.find('\n');
    lines.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

DwgToDxfResult dwg_to_dxf(const DwgDocument& dwg) {
  DwgToDxfResult result;
  tarsk::DxfDocument& dxf = result.document;
  add_layers(dwg, dxf);
  for (const auto& [handle, style] : dwg.dim_styles) dxf.add_dimstyle(dim_style(style));
  add_header(dwg, dxf);
  add_text_styles(dwg, dxf);
  add_linetypes(dwg, dxf);
  add_appids(dwg, dxf);

  DwgToDxfContext ctx{dwg, {}, {}, {}, {}};
  kit::HashMap<std::uint64_t, Point3> base_points;
  std::vector<std::uint64_t> block_order;
  std::map<char, int> anonymous_blocks;  // per letter: *D1, *D2, ..., *U1, ...
  // Every layout's paper space is a block record named "*Paper_Space". The current layout's
  // entities are flagged as paper space and name no owner; those of the other layouts name their
  // block, which becomes "*Paper_Space0", "*Paper_Space1", ... as DXF numbers them. Left out, their
  // entities would land in model space.
  std::unordered_set<std::uint64_t, kit::Hash> owning_blocks;
  for (const auto& e : dwg.entities) {
    if (common(e).entity_mode == 0 && common(e).owner != 0) owning_blocks.insert(common(e).owner);
  }
  int paper_blocks = 0;
  for (const auto& [handle, block] : dwg.block_records) {
    if (block.is_xref) continue;
    if (block.name == "*Model_Space") continue;
    if (block.name == "*Paper_Space") {
      if (!owning_blocks.contains(handle)) continue;
      const std::string numbered = "*Paper_Space" + std::to_string(paper_blocks++);
      if (ctx.block_names.try_emplace(handle, numbered).second) {
        base_points.try_emplace(handle, block.base_point);
        block_order.push_back(handle);
      }
      continue;
    }
    std::string name = block.name;
    // Anonymous blocks are stored without their number; left so, every "*U" (or "*D", "*T")
    // would replace the one before it in the DXF block table.
    if (name.size() == 2 && name[0] == '*') name += std::to_string(++anonymous_blocks[name[1]]);
    if (ctx.block_names.try_emplace(handle, std::move(name)).second) {
      base_points.try_emplace(handle, block.base_point);
      block_order.push_back(handle);
    }
  }
  for (const auto& e : dwg.entities) {
    if (const auto* hatch = std::get_if<DwgHatch>(&e); hatch && hatch->associative) {
      for (std::uint64_t boundary : hatch->boundary_handles) ctx.reactor_map.try_emplace(boundary, hatch->header.handle);
    }
  }

  std::unordered_set<std::uint64_t, kit::Hash> polylines, inserts;
  for (const auto& e : dwg.entities) {
    // Polyface and polygon meshes own their vertices too: left ungrouped they would become
    // stand-alone VERTEX entities, which no DXF reader accepts.
    if (std::holds_alternative<DwgPolyline>(e) || std::holds_alternative<DwgPolyfaceMesh>(e) ||
        std::holds_alternative<DwgPolygonMesh>(e)) {
      polylines.insert(common(e).handle);
    }
    if (std::holds_alternative<DwgInsert>(e)) inserts.insert(common(e).handle);
  }
  kit::HashMap<std::uint64_t, std::vector<const DwgEntity*>> block_contents;
  std::vector<const DwgEntity*> top_level;
  for (const auto& e : dwg.entities) {
    const std::uint64_t owner = common(e).owner;
    if (std::holds_alternative<DwgVertex>(e) && polylines.contains(owner)) {
      ctx.vertex_groups[owner].push_back(&e);
    } else if (std::holds_alternative<DwgAttribute>(e) && !std::get<DwgAttribute>(e).is_definition &&
               inserts.contains(owner)) {
      ctx.attribute_groups[owner].push_back(&e);
    } else if (ctx.block_names.contains(owner)) {
      block_contents[owner].push_back(&e);
    } else {
      top_level.push_back(&e);
    }
  }

  std::map<std::string, std::uint64_t> skipped;
  auto convert = [&](const DwgEntity& e) -> tarsk::DxfEntityBox {
    // A record the reader could not decode stands in with its raw bytes only: no layer, no
    // geometry. Converted, it would be an empty entity at the origin.
    const auto* table = std::get_if<kit::Box<DwgTable>>(&e);
    const auto* mleader = std::get_if<kit::Box<DwgMLeader>>(&e);
    const bool raw_only = (table && (*table)->raw && (*table)->header.layer == 0) ||
                          (mleader && (*mleader)->raw && (*mleader)->header.layer == 0);
    if (raw_only) {
      ++skipped["UNSUPPORTED"];
      return nullptr;
    }
    auto out = convert_dwg_entity(ctx, e);
    if (!out) {
      const char* label = std::holds_alternative<DwgUnknown>(e) ? "UNSUPPORTED"
                          : std::holds_alternative<DwgAcis>(e)  ? "ACIS"
                                                                : "OTHER";
      ++skipped[label];
    }
    return out;
  };
  for (std::uint64_t handle : block_order) {
    tarsk::DxfBlock block;
    block.name = ctx.block_names.at(handle);
    block.layer = "0";
    if (block.name.starts_with('*') && !block.name.starts_with("*Paper_Space")) block.flags |= 1;
    const Point3 base = base_points.at(handle);
    block.base_point = {base.x, base.y, base.z};
    if (const auto it = block_contents.find(handle); it != block_contents.end()) {
      for (const DwgEntity* e : it->second) {
        if (auto out = convert(*e)) block.entities.push_back(std::move(out));
      }
    }
    tarsk::DxfBlockRecord record;
    record.name = block.name;
    dxf.add_block_record(std::move(record));
    dxf.add_block(std::move(block));
  }
  for (const DwgEntity* e : top_level) {
    if (auto out = convert(*e)) dxf.entities.push_back(std::move(out));
  }
  // Underlays name their file and sheet through these definitions.
  for (const auto& [handle, def] : dwg.underlay_defs) {
    tarsk::DxfObject object;
    object.object_type = def.class_name;
    object.handle = handle;
    object.raw_pairs = {{100, "AcDbUnderlayDefinition"}, {1, def.file_path}, {2, def.sheet_name}};
    object.record = tarsk::DxfObject::Generic{object.raw_pairs};
    dxf.objects.add(std::move(object));
  }
  // Linetypes that entities or layers name but the drawing's table lacks get their definitions.
  dxf.add_missing_linetypes();
  result.skipped.assign(skipped.begin(), skipped.end());
  result.block_names = std::move(ctx.block_names);
  return result;
}

}  // namespace brenk::dxf_import
