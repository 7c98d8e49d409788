#include <orvo/ui/gui/fonts.hpp>

#include <orvo/cad/font_index_scan.hpp>
#include <orvo/cad/startup_fonts.hpp>

#include <orvo/cad/font_metrics_loader.hpp>
#include <orvo/cad/text_metrics.hpp>
#include <orvo/platform/folders.hpp>

#include <kit/env.hpp>
#include <kit/fs.hpp>
#include <kit/log.hpp>

#include <imgui.h>

#include <algorithm>
#include <array>
#include <mutex>

namespace orvo::ui::gui {
namespace {

constexpr std::string_view kLogTarget = "orvo::ui::app";

struct Row {
  std::string_view key;
  std::array<std::string_view, 3> names;
};

constexpr std::array<Row, 21> kFurtherFonts{{
    {"tahoma", {"tahoma.ttf", "Tahoma.ttf", ""}},       {"verdana", {"verdana.ttf", "Verdana.ttf", ""}},
    {"calibri", {"calibri.ttf", "Calibri.ttf", ""}},    {"segoeui", {"segoeui.ttf", "SegoeUI.ttf", ""}},
    {"trebuchet", {"trebuc.ttf", "TREBUC.TTF", ""}},    {"georgia", {"georgia.ttf", "Georgia.ttf", ""}},
    {"palatino", {"pala.ttf", "PALA.TTF", ""}},         {"cambria", {"cambria.ttc", "Cambria.ttc", ""}},
    {"garamond", {"GARA.TTF", "gara.ttf", ""}},         {"impact", {"impact.ttf", "Impact.ttf", ""}},
    {"lucida", {"lucon.ttf", "LUCON.TTF", ""}},         {"courier_new", {"cour.ttf", "COUR.TTF", ""}},
    {"comic", {"comic.ttf", "COMIC.TTF", ""}},          {"consolas", {"consola.ttf", "CONSOLA.TTF", ""}},
    {"arial_black", {"ariblk.ttf", "ARIBLK.TTF", "AriBlk.ttf"}}, {"arial_bold", {"arialbd.ttf", "ARIALBD.TTF", ""}},
    {"arial_italic", {"ariali.ttf", "ARIALI.TTF", ""}}, {"arial_bold_italic", {"arialbi.ttf", "ARIALBI.TTF", ""}},
    {"times_bold", {"timesbd.ttf", "TIMESBD.TTF", ""}}, {"times_italic", {"timesi.ttf", "TIMESI.TTF", ""}},
    {"calibri_bold", {"calibrib.ttf", "CALIBRIB.TTF", ""}},
}};

bool has(const std::vector<std::string>& v, std::string_view k) { return std::find(v.begin(), v.end(), k) != v.end(); }

std::optional<FontFile> find(std::span<const std::filesystem::path> folders, std::initializer_list<std::string_view> names) {
  return load_first_font_file(folders, std::span<const std::string_view>(names.begin(), names.size()));
}

// The glyph ranges baked for interface text: Latin, Greek, Cyrillic, punctuation, super- and
// subscripts, currency, letterlike symbols, arrows and technical signs, enclosed numbers and symbols.
const ImWchar* ui_glyph_ranges() {
  static const ImWchar kRanges[] = {0x0020, 0x024F, 0x0370, 0x03FF, 0x0400, 0x04FF, 0x2000, 0x206F, 0x2070, 0x20CF,
                                    0x2100, 0x214F, 0x2190, 0x23FF, 0x2460, 0x26FF, 0};
  return kRanges;
}

ImFont* add_face(ImFontAtlas& atlas, const FontTables& tables, const std::vector<std::string>& family, float size,
                 float ppp) {
  ImFont* font = nullptr;
  for (const std::string& key : family) {
    const auto it = tables.fonts.find(key);
    if (it == tables.fonts.end() || it->second.bytes.empty()) continue;
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;  // the tables keep the bytes alive
    cfg.MergeMode = font != nullptr;
    cfg.OversampleH = 2;
    cfg.OversampleV = 1;
    ImFont* f = atlas.AddFontFromMemoryTTF(const_cast<std::uint8_t*>(it->second.bytes.data()),
                                           static_cast<int>(it->second.bytes.size()), size * ppp, &cfg,
                                           ui_glyph_ranges());
    if (font == nullptr) font = f;
  }
  if (font == nullptr) {
    ImFontConfig cfg;
    cfg.SizePixels = size * ppp;
    font = atlas.AddFontDefault(&cfg);
  }
  return font;
}

struct PublishedTables {
  std::mutex mutex;
  std::shared_ptr<const FontTables> tables;
  std::uint64_t generation = 0;
};

PublishedTables& published() {
  static PublishedTables p;
  return p;
}

}  // namespace

void publish_gui_font_tables(std::shared_ptr<const FontTables> tables) {
  PublishedTables& p = published();
  const std::lock_guard lock(p.mutex);
  p.tables = std::move(tables);
  ++p.generation;
}

std::shared_ptr<const FontTables> gui_font_tables() {
  PublishedTables& p = published();
  const std::lock_guard lock(p.mutex);
  return p.tables;
}

std::uint64_t gui_font_tables_generation() {
  PublishedTables& p = published();
  const std::lock_guard lock(p.mutex);
  return p.generation;
}

bool add_gui_fonts(std::vector<RuntimeFont> fonts) {
  PublishedTables& p = published();
  const std::lock_guard lock(p.mutex);
  if (!p.tables) return false;
  // Copy on write: frames still drawing with the older tables keep their bytes alive.
  auto next = std::make_shared<FontTables>(*p.tables);
  bool added = false;
  for (RuntimeFont& f : fonts) {
    if (f.key.empty() || next->fonts.contains(f.key)) continue;
    next->fonts.emplace(f.key, std::move(f.file));
    next->loaded_keys.push_back(f.key);
    std::vector<std::string> family{f.key};
    if (next->fonts.contains("arial")) family.emplace_back("arial");
    next->families.insert_or_assign(f.key, std::move(family));
    added = true;
  }
  if (added) {
    p.tables = std::move(next);
    ++p.generation;
  }
  return true;
}

std::vector<std::filesystem::path> font_folders() { return cad::font_index::font_dirs(); }

std::optional<FontFile> load_first_font_file(std::span<const std::filesystem::path> folders,
                                             std::span<const std::string_view> names) {
  for (std::string_view name : names) {
    if (name.empty()) continue;
    for (const std::filesystem::path& folder : folders) {
      const std::filesystem::path p = folder / std::string(name);
      auto bytes = kit::read_file(p);
      if (!bytes) continue;
      KIT_LOG_INFO(kLogTarget, "Loaded font from: {}", p.string());
      return FontFile{p, std::move(*bytes)};
    }
  }
  return std::nullopt;
}

FontTables configure_font_tables(std::span<const std::filesystem::path> folders, std::vector<std::string>& messages) {
  FontTables t;
  auto reg = [&](std::string key, FontFile f) {
    t.fonts.insert_or_assign(key, std::move(f));
    t.loaded_keys.push_back(std::move(key));
  };
  if (auto f = find(folders, {"arial.ttf", "Arial.ttf", "ARIAL.TTF", "LiberationSans-Regular.ttf", "DejaVuSans.ttf",
                              "NotoSans-Regular.ttf"})) {
    reg("arial", std::move(*f));
    t.proportional.insert(t.proportional.begin(), "arial");
    KIT_LOG_INFO(kLogTarget, "Loaded Arial font for CAD text rendering");
  } else {
    KIT_LOG_WARN(kLogTarget, "Could not load Arial font");
    messages.emplace_back("Font warning: Arial not found — text rendering may be inaccurate.");
  }
  bool narrow = false;
  if (auto f = find(folders, {"arialn.ttf", "ARIALN.TTF", "arialnb.ttf", "LiberationSansNarrow-Regular.ttf",
                              "DejaVuSansCondensed.ttf"})) {
    reg("arial_narrow", std::move(*f));
    narrow = true;
    KIT_LOG_INFO(kLogTarget, "Loaded Arial Narrow font for COMPLEX-style text");
  } else {
    KIT_LOG_WARN(kLogTarget, "Could not load Arial Narrow font - COMPLEX text may not display correctly");
    messages.emplace_back("Font warning: Arial Narrow not found — COMPLEX-style text may display incorrectly.");
  }
  if (auto f = find(folders, {"consola.ttf", "CONSOLA.TTF", "LiberationMono-Regular.ttf", "DejaVuSansMono.ttf"})) {
    reg("consolas", std::move(*f));
    t.monospace.insert(t.monospace.begin(), "consolas");
    KIT_LOG_INFO(kLogTarget, "Loaded Consolas font for simplex/technical text");
  }
  if (auto f = find(folders, {"times.ttf", "TIMES.TTF", "timesnr.ttf", "LiberationSerif-Regular.ttf", "DejaVuSerif.ttf"})) {
    reg("times", std::move(*f));
    KIT_LOG_INFO(kLogTarget, "Loaded Times New Roman font for ROMANS-style text");
  }
  for (const Row& row : kFurtherFonts) {
    std::vector<std::string_view> names;
    for (std::string_view n : row.names) {
      if (!n.empty()) names.push_back(n);
    }
    if (auto f = load_first_font_file(folders, names)) {
      reg(std::string(row.key), std::move(*f));
      std::vector<std::string> fam{std::string(row.key)};
      if (has(t.loaded_keys, "arial")) fam.emplace_back("arial");
      t.families.insert_or_assign("ttf_" + std::string(row.key), std::move(fam));
    }
  }
  const bool arial = has(t.loaded_keys, "arial");
  if (arial) t.families["ttf_arial"] = {"arial"};
  if (has(t.loaded_keys, "times")) {
    std::vector<std::string> fam{"times"};
    if (arial) fam.emplace_back("arial");
    t.families["ttf_times"] = fam;
    t.families["ttf_times_new_roman"] = fam;
  }
  if (auto f = find(folders, {"seguisym.ttf", "SEGUISYM.TTF"})) {
    reg("segoe_symbols", std::move(*f));
    t.proportional.emplace_back("segoe_symbols");
  }
  if (auto f = find(folders, {"seguiemj.ttf", "SEGUIEMJ.TTF"})) {
    reg("segoe_emoji", std::move(*f));
    t.proportional.emplace_back("segoe_emoji");
  }
  std::vector<std::string> complex;
  if (narrow) complex.emplace_back("arial_narrow");
  if (arial) complex.emplace_back("arial");
  if (complex.empty()) {
    KIT_LOG_WARN(kLogTarget, "No fonts available for cad_complex family, text may not display correctly");
    messages.emplace_back("Font warning: No fonts available for CAD COMPLEX family — text may not display.");
  }
  t.families["cad_complex"] = complex;
  std::vector<std::string> roman;
  if (has(t.loaded_keys, "times")) roman.emplace_back("times");
  if (arial) roman.emplace_back("arial");
  t.families["cad_roman"] = roman;
  std::vector<std::string> simplex;
  if (has(t.loaded_keys, "consolas")) simplex.emplace_back("consolas");
  t.families["cad_simplex"] = simplex;
  KIT_LOG_INFO(kLogTarget, "Configured {} custom fonts for CAD text rendering", t.loaded_keys.size());
  return t;
}

void register_font_metrics(const FontTables& tables, bool start_font_index_scan) {
  for (const auto& [key, file] : tables.fonts) cad::text_metrics::load_font(key, file.bytes);
  for (const auto& [name, keys] : tables.families) {
    if (!keys.empty()) cad::text_metrics::register_font_alias(name, keys.front());
  }
  // The drawing-text side: "ttf_<key>" measuring fonts and glyph-cache paths, the proportional
  // alias, the fallback layout context, the ready flag and (in the program) the system font scan.
  std::vector<cad::StartupFont> fonts;
  for (const auto& [key, file] : tables.fonts) fonts.push_back({key, file.path, file.bytes});
  cad::register_startup_fonts(fonts, tables.proportional.empty() ? std::string() : tables.proportional.front(),
                              start_font_index_scan);
  if (!tables.proportional.empty()) {
    cad::text_metrics::register_font_alias(std::string(cad::text_metrics::kProportionalFont), tables.proportional.front());
  }
}

void FontSet::bake(ImFontAtlas& atlas, const FontTables& tables, float ppp) {
  atlas.Clear();
  baked_ppp_ = ppp;
  body_ = add_face(atlas, tables, tables.proportional, 13.0f, ppp);
  small_ = add_face(atlas, tables, tables.proportional, 11.0f, ppp);
  heading_ = add_face(atlas, tables, tables.proportional, 18.0f, ppp);
  mono_ = add_face(atlas, tables, tables.monospace, 12.0f, ppp);
  ImGuiIO& io = ImGui::GetIO();
  io.FontDefault = body_;
  io.FontGlobalScale = 1.0f / ppp;
}

ImFont* FontSet::font(TextStyle style) const {
  switch (style) {
    case TextStyle::Small: return small_;
    case TextStyle::Body: return body_;
    case TextStyle::Monospace: return mono_;
    case TextStyle::Button: return body_;
    case TextStyle::Heading: return heading_;
  }
  return body_;
}

}  // namespace orvo::ui::gui
