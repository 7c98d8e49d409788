#include <orvo/cad/dwg/header.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <charconv>
#include <cmath>

namespace orvo::cad::dwg {

namespace {

bool finite(double v) { return std::isfinite(v); }

const std::string* name_of(const brenk::DwgDocument& dwg, std::uint64_t handle) {
  if (handle == 0) return nullptr;
  const auto it = dwg.names_by_handle.find(handle);
  return it == dwg.names_by_handle.end() || it->second.empty() ? nullptr : &it->second;
}

}  // namespace

void carry_header_variables(const brenk::DwgDocument& dwg, tarsk::DxfHeader& header) {
  // A DWG header holds no MEASUREMENT; the header pass would take the DXF default (imperial)
  // for it, so the document's own default stands in.
  header.measurement = core::document::DrawingSettings{}.measurement;
  if (!dwg.header_vars) return;
  const brenk::reader::HeaderVars& h = *dwg.header_vars;
  if (finite(h.extmin.x) && finite(h.extmin.y) && finite(h.extmax.x) && finite(h.extmax.y) && h.extmax.x >= h.extmin.x &&
      h.extmax.y >= h.extmin.y) {
    header.extmin = {h.extmin.x, h.extmin.y, h.extmin.z};
    header.extmax = {h.extmax.x, h.extmax.y, h.extmax.z};
  }
  if (finite(h.limmin.x) && finite(h.limmin.y) && finite(h.limmax.x) && finite(h.limmax.y) && h.limmax.x > h.limmin.x &&
      h.limmax.y > h.limmin.y) {
    header.limmin = {h.limmin.x, h.limmin.y};
    header.limmax = {h.limmax.x, h.limmax.y};
  }
  header.lwdisplay = h.lwdisplay;
  header.tilemode = h.tilemode;
  if (finite(h.ltscale) && h.ltscale > 0) header.ltscale = h.ltscale;
  header.psltscale = h.psltscale;
  header.pdmode = static_cast<std::int16_t>(h.pdmode);
  if (finite(h.pdsize)) header.pdsize = h.pdsize;
  if (h.cecolor < 257) header.cecolor = static_cast<std::int16_t>(h.cecolor);
  if (finite(h.insbase.x) && finite(h.insbase.y)) header.insbase = {h.insbase.x, h.insbase.y, finite(h.insbase.z) ? h.insbase.z : 0.0};
  // The four unit settings go together, and only with a known linear unit.
  if (h.lunits >= 1 && h.lunits <= 5) {
    header.lunits = static_cast<std::int16_t>(h.lunits);
    header.luprec = static_cast<std::int16_t>(h.luprec);
    header.aunits = static_cast<std::int16_t>(h.aunits);
    header.auprec = static_cast<std::int16_t>(h.auprec);
  }
  // Insertion units are stored from R2000 on; 0 to 24 are the defined codes.
  if (h.insunits <= 24) header.insunits = static_cast<std::int16_t>(h.insunits);
  header.fillmode = h.fillmode;
  if (finite(h.textsize) && h.textsize > 0) header.textsize = h.textsize;
  if (finite(h.filletrad) && !(h.filletrad < 0)) header.filletrad = h.filletrad;
  if (finite(h.thickness)) header.thickness = h.thickness;
  if (const std::string* layer = name_of(dwg, h.clayer)) header.clayer = *layer;
  if (const std::string* style = name_of(dwg, h.textstyle)) header.textstyle = *style;
}

std::optional<std::string> dictionary_variable(const brenk::DwgDocument& dwg, std::string_view name) {
  for (const auto& [handle, dictionary] : dwg.dictionaries) {
    for (const auto& [entry, target] : dictionary.entries) {
      if (!kit::iequals_ascii(entry, name)) continue;
      for (const auto& [var_handle, var] : dwg.dictionary_vars) {
        if (var_handle == target) return std::string(kit::utf8::trim(var.value));
      }
      return std::nullopt;
    }
  }
  return std::nullopt;
}

void apply_centre_mark_variables(const brenk::DwgDocument& dwg, core::document::Document& doc) {
  if (dwg.dictionaries.empty()) return;
  const auto number = [](const std::string& text) -> std::optional<double> {
    double v = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
  };
  core::document::DrawingSettings& s = doc.settings;
  if (const auto text = dictionary_variable(dwg, "CENTEREXE")) {
    if (const auto v = number(*text); v && std::isfinite(*v) && !(*v < 0)) s.centerexe = *v;
  }
  if (const auto text = dictionary_variable(dwg, "CENTERLTSCALE")) {
    if (const auto v = number(*text); v && std::isfinite(*v) && *v > 1e-9) s.centerltscale = *v;
  }
  if (const auto text = dictionary_variable(dwg, "CENTERMARKEXE")) s.centermarkexe = *text != "0";
}

}  // namespace orvo::cad::dwg
