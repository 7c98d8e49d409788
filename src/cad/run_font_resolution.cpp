#include <orvo/cad/run_font_resolution.hpp>

#include <orvo/cad/mtext_layout.hpp>
#include <orvo/cad/shx_extents.hpp>
#include <orvo/cad/text_metrics.hpp>

#include <kit/env.hpp>
#include <kit/hash.hpp>
#include <kit/log.hpp>
#include <kit/sync.hpp>
#include <kit/text/utf8.hpp>

#include <array>
#include <map>
#include <mutex>
#include <set>
#include <utility>

namespace orvo::cad::run_fonts {

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::viewport::insert_renderer";

using PickKey = std::pair<std::string, bool>;
std::map<PickKey, shx::SharedFont>& pick_cache() {
  thread_local std::map<PickKey, shx::SharedFont> cache;
  return cache;
}

kit::Mutex<std::set<std::string>>& logged_picks() {
  static kit::Mutex<std::set<std::string>> picks;
  return picks;
}

void log_shx_pick_once(std::string_view source, std::string_view font) {
  std::string key = std::string(source) + "|" + std::string(font);
  auto set = logged_picks().lock();
  if (set->insert(std::move(key)).second) {
    KIT_LOG_DEBUG(kLogTarget, "MTEXT_SHX_PICK: source={} font={}", source, font);
  }
}

bool fallback_available(bool entity_is_shx) {
  const std::string& over = shx_fallback_override();
  if (!over.empty() && shx::is_font_loaded(over)) return true;
  if (shx::is_font_loaded("romans")) return true;
  return shx::is_font_loaded("simplex") || entity_is_shx;
}

bool blank(std::string_view text) { return kit::utf8::trim(text).empty(); }

}  // namespace

std::string shx_stem(std::string_view name) {
  std::string key = kit::utf8::to_lower(name);
  while (key.ends_with(".shx")) key.resize(key.size() - 4);
  return key;
}

const std::string& shx_fallback_override() {
  static const std::string value = [] {
    const std::optional<std::string> v = kit::env::get("ORVO_FONT_FALLBACK_SHX");
    return v ? shx_stem(*v) : std::string();
  }();
  return value;
}

bool entity_text_is_shx(std::string_view font_name, std::string_view style_name) {
  if (!font_name.empty()) return shx::is_font_loaded(shx_stem(font_name));
  if (style_name.empty()) return false;
  const std::string lower = kit::utf8::to_lower(style_name);
  if (lower.size() >= 4 && lower.ends_with(".shx")) return true;
  return shx::is_font_loaded(lower);
}

bool run_uses_shx(const MTextRun& run, bool entity_is_shx) {
  const bool available = fallback_available(entity_is_shx);
  if (!run.font) return entity_is_shx;
  if (run.font_is_family) return available && !ttf_family_key(*run.font);
  return shx::is_font_loaded(shx_stem(*run.font));
}

shx::SharedFont pick_fallback_shx_font(std::string_view entity_font_name, bool entity_is_shx) {
  std::string source, name;
  shx::SharedFont font;
  const std::string& over = shx_fallback_override();
  if (!over.empty() && (font = shx::lookup_font(over))) {
    source = "global-fallback";
    name = over;
  } else if ((font = shx::lookup_font("romans"))) {
    source = "default-romans";
    name = "romans";
  } else if ((font = shx::lookup_font("simplex"))) {
    source = "default-simplex";
    name = "simplex";
  } else if (entity_is_shx && !entity_font_name.empty() && (font = shx::lookup_font(shx_stem(entity_font_name)))) {
    source = "entity-style";
    name = shx_stem(entity_font_name);
  }
  if (!font) return nullptr;
  log_shx_pick_once(source, name);
  pick_cache()[PickKey{std::string(entity_font_name), entity_is_shx}] = font;
  return font;
}

shx::SharedFont resolve_run_shx_font(const MTextRun& run, std::string_view entity_font_name, bool entity_is_shx) {
  auto& cache = pick_cache();
  if (const auto it = cache.find(PickKey{std::string(entity_font_name), entity_is_shx}); it != cache.end()) {
    if (!run.font) return it->second;
    if (run.font_is_family && !ttf_family_key(*run.font)) return it->second;
  }
  if (!run.font_is_family && run.font) {
    if (shx::SharedFont own = shx::lookup_font(shx_stem(*run.font))) return own;
    return pick_fallback_shx_font(entity_font_name, entity_is_shx);
  }
  if (run.font_is_family && run.font && ttf_family_key(*run.font)) return nullptr;
  return pick_fallback_shx_font(entity_font_name, entity_is_shx);
}

std::optional<std::string> ttf_family_key(std::string_view family) {
  const std::string lower = kit::utf8::to_lower(family);
  if (lower.size() < 5) return std::nullopt;
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 22> kPrefixes{{
      {"tahoma", "tahoma"},          {"verdana", "verdana"},       {"calibri", "calibri"},
      {"segoe", "segoeui"},          {"trebuchet", "trebuchet"},   {"georgia", "georgia"},
      {"cambria", "cambria"},        {"palatino", "palatino"},     {"garamond", "garamond"},
      {"impact", "impact"},          {"lucida", "lucida"},         {"courier", "courier_new"},
      {"arial", "arial"},            {"helvet", "arial"},          {"liberation sans", "arial"},
      {"nimbus sans", "arial"},      {"swiss", "arial"},           {"times", "times"},
      {"ts times", "times"},         {"nimbus roman", "times"},    {"liberation serif", "times"},
      {"dutch", "times"},
  }};
  for (const auto& [prefix, word] : kPrefixes) {
    if (!lower.starts_with(prefix)) continue;
    std::string key = "ttf_" + std::string(word);
    if (text_metrics::metrics_ready() && !text_metrics::metrics_for_font(key)) return std::nullopt;
    return key;
  }
  return std::nullopt;
}

RunMetrics run_text_metrics(const shx::SharedFont& shx_font, const std::optional<std::string>& family_key,
                            std::string_view text, float height, float width_factor) {
  const double h = height, wf = width_factor;
  RunMetrics m;
  if (shx_font) {
    m.advance = shx::measure_text(*shx_font, text, h, wf);
    m.ink_width = shx::measure_text_ink(*shx_font, text, h, wf);
    m.lead = shx::leading_offset(*shx_font, text, h, wf);
    m.height = blank(text) ? 0.0 : h;
    if (text_has_descender(text) && shx_font->above != 0) {
      m.descent = -(static_cast<double>(shx_font->below) / shx_font->above) * h;
    }
    return m;
  }
  std::string name = family_key.value_or(std::string(text_metrics::kProportionalFont));
  if (!text_metrics::metrics_for_font(name)) name = std::string(text_metrics::kProportionalFont);
  if (text_metrics::metrics_for_font(name)) {
    m.lead = wf * h * text_metrics::leading_bearing(name, text).value_or(0.0);
    m.ink_width = wf * h * text_metrics::text_width_ink(name, text).value_or(0.0);
    m.advance = wf * h * text_metrics::text_width(name, text).value_or(0.0);
    const std::optional<double> top = text_metrics::ink_top(name, text);
    m.height = top ? h * *top : (blank(text) ? 0.0 : h);
    m.descent = h * text_metrics::ink_bottom(name, text).value_or(0.0);
    return m;
  }
  const double n = static_cast<double>(kit::utf8::code_point_count(text));
  m.ink_width = m.advance = wf * h * 0.7 * n;
  m.height = blank(text) ? 0.0 : h;
  return m;
}

void reset_for_tests() {
  pick_cache().clear();
  logged_picks().lock()->clear();
}

}  // namespace orvo::cad::run_fonts
