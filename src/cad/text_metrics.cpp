#include <orvo/cad/text_metrics.hpp>

#include <orvo/cad/font_index.hpp>

#include <kit/hash.hpp>
#include <kit/sync.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

namespace orvo::cad::text_metrics {

namespace {

struct Registry {
  std::unordered_map<std::string, SharedMetrics, kit::Hash, std::equal_to<>> fonts;
  std::unordered_map<std::string, std::string, kit::Hash, std::equal_to<>> aliases;
};

kit::RwLock<Registry>& registry() {
  static kit::RwLock<Registry> r;
  return r;
}

std::atomic<bool>& ready() {
  static std::atomic<bool> flag{false};
  return flag;
}

bool is_space(char32_t c) {
  return (c >= 9 && c <= 13) || c == ' ' || c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) ||
         c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

constexpr std::array<std::pair<std::string_view, std::string_view>, 30> kBuiltinKeys{{
    {"cour", "ttf_courier_new"},     {"arial", "ttf_arial"},
    {"times", "ttf_times"},          {"comic", "ttf_comic"},
    {"ariali", "ttf_arial_italic"},  {"timesi", "ttf_times_italic"},
    {"tahoma", "ttf_tahoma"},        {"impact", "ttf_impact"},
    {"arialbd", "ttf_arial_bold"},   {"arialbi", "ttf_arial_bold_italic"},
    {"arialmt", "ttf_arial"},        {"timesnr", "ttf_times"},
    {"timesbd", "ttf_times_bold"},   {"verdana", "ttf_verdana"},
    {"calibri", "ttf_calibri"},      {"segoeui", "ttf_segoeui"},
    {"consola", "ttf_consolas"},     {"calibrib", "ttf_calibri_bold"},
    {"segoe ui", "ttf_segoeui"},     {"consolas", "ttf_consolas"},
    {"arial bold", "ttf_arial_bold"}, {"times bold", "ttf_times_bold"},
    {"arial black", "ttf_arial_black"}, {"courier new", "ttf_courier_new"},
    {"arial italic", "ttf_arial_italic"}, {"times italic", "ttf_times_italic"},
    {"calibri bold", "ttf_calibri_bold"}, {"comic sans ms", "ttf_comic"},
    {"times new roman", "ttf_times"}, {"arial bold italic", "ttf_arial_bold_italic"},
}};

struct FamilyRow {
  std::array<std::string_view, 5> prefixes;
  std::string_view key;
};
constexpr std::array<FamilyRow, 17> kFamilies{{
    {{"tahoma"}, "tahoma"},
    {{"verdana"}, "verdana"},
    {{"calibri"}, "calibri"},
    {{"segoe ui", "segoe"}, "segoeui"},
    {{"trebuchet"}, "trebuchet"},
    {{"georgia"}, "georgia"},
    {{"palatino"}, "palatino"},
    {{"cambria"}, "cambria"},
    {{"garamond"}, "garamond"},
    {{"impact"}, "impact"},
    {{"comic"}, "comic"},
    {{"consol"}, "consolas"},
    {{"lucida"}, "lucida"},
    {{"courier"}, "courier_new"},
    {{"arial"}, "arial"},
    {{"times", "ts times", "nimbus roman", "liberation serif", "dutch"}, "times"},
    {{"helvet", "liberation sans", "nimbus sans", "swiss"}, "arial"},
}};

std::string strip_suffixes(std::string text, std::initializer_list<std::string_view> suffixes) {
  for (std::string_view suffix : suffixes) {
    while (text.ends_with(suffix)) text.resize(text.size() - suffix.size());
  }
  return text;
}

}  // namespace

void store_metrics(std::string name, FontMetrics metrics) {
  auto w = registry().write();
  w->fonts.insert_or_assign(std::move(name), std::make_shared<const FontMetrics>(std::move(metrics)));
}

void register_font_alias(std::string alias, std::string name) {
  auto w = registry().write();
  w->aliases.insert_or_assign(std::move(alias), std::move(name));
}

SharedMetrics metrics_for_font(std::string_view name) {
  auto r = registry().read();
  if (const auto a = r->aliases.find(name); a != r->aliases.end()) name = a->second;
  const auto it = r->fonts.find(name);
  return it == r->fonts.end() ? nullptr : it->second;
}

std::optional<double> em_per_cap(std::string_view name) {
  if (const SharedMetrics m = metrics_for_font(name)) return m->em_per_cap;
  return std::nullopt;
}

std::optional<double> text_width(std::string_view font, std::string_view text) {
  const SharedMetrics m = metrics_for_font(font);
  if (!m) return std::nullopt;
  double w = 0.0;
  for (char32_t c : kit::utf8::decode(text)) {
    const auto it = m->advances.find(c);
    w += it != m->advances.end() ? it->second : m->mean_advance;
  }
  return w;
}

std::optional<double> text_width_ink(std::string_view font, std::string_view text) {
  const SharedMetrics m = metrics_for_font(font);
  if (!m) return std::nullopt;
  const std::u32string chars = kit::utf8::decode(text);
  double w = 0.0;
  for (std::size_t i = 0; i < chars.size(); ++i) {
    if (i + 1 == chars.size()) {
      if (const auto ink = m->ink_right.find(chars[i]); ink != m->ink_right.end()) {
        w += ink->second;
        break;
      }
    }
    const auto it = m->advances.find(chars[i]);
    w += it != m->advances.end() ? it->second : m->mean_advance;
  }
  return w;
}

std::optional<double> leading_bearing(std::string_view font, std::string_view text) {
  const SharedMetrics m = metrics_for_font(font);
  if (!m || text.empty()) return std::nullopt;
  const std::u32string chars = kit::utf8::decode(text);
  if (chars.empty()) return std::nullopt;
  const auto it = m->ink_left.find(chars.front());
  return it != m->ink_left.end() ? it->second : 0.0;
}

std::optional<double> ink_top(std::string_view font, std::string_view text) {
  const SharedMetrics m = metrics_for_font(font);
  if (!m) return std::nullopt;
  std::optional<double> top;
  for (char32_t c : kit::utf8::decode(text)) {
    if (is_space(c)) continue;
    const auto it = m->ink_top.find(c);
    const double v = it != m->ink_top.end() ? it->second : 1.0;
    top = top ? std::max(*top, v) : v;
  }
  return top.value_or(0.0);
}

std::optional<double> ink_bottom(std::string_view font, std::string_view text) {
  const SharedMetrics m = metrics_for_font(font);
  if (!m) return std::nullopt;
  std::optional<double> bottom;
  for (char32_t c : kit::utf8::decode(text)) {
    if (is_space(c)) continue;
    const auto it = m->ink_bottom.find(c);
    const double v = it != m->ink_bottom.end() ? it->second : 0.0;
    bottom = bottom ? std::min(*bottom, v) : v;
  }
  return bottom.value_or(0.0);
}

bool metrics_ready() { return ready().load(std::memory_order_acquire); }
void set_metrics_ready() { ready().store(true, std::memory_order_release); }

std::optional<std::string> resolve_ttf_font(std::string_view name) {
  const std::string table_name = strip_suffixes(kit::utf8::to_lower(name), {".ttf"});
  if (!table_name.empty()) {
    for (const auto& [row, key] : kBuiltinKeys) {
      if (row != table_name) continue;
      // A built-in font that is not installed is not answered from the table once fonts are loaded.
      if (!metrics_ready() || metrics_for_font(key)) return std::string(key);
      break;
    }
  }
  const std::string bare =
      strip_suffixes(strip_suffixes(strip_suffixes(kit::utf8::to_lower(kit::utf8::trim(name)), {".ttf"}), {".otf"}),
                     {".ttc"});
  if (bare.empty()) return std::nullopt;
  const font_index::FontQuery query{font_index::normalize_family(bare), false, false};
  if (const std::optional<std::string_view> key = font_index::lookup(query)) return std::string(*key);
  font_index::request_family(query);
  return std::nullopt;
}

GuiFamily system_font_for_family(std::string_view name) {
  const std::string lower = kit::utf8::to_lower(name);
  if (kit::utf8::code_point_count(lower) < 5) return {};
  for (const FamilyRow& row : kFamilies) {
    const bool match = std::any_of(row.prefixes.begin(), row.prefixes.end(),
                                   [&](std::string_view p) { return !p.empty() && lower.starts_with(p); });
    if (!match) continue;
    std::string key = "ttf_" + std::string(row.key);
    if (metrics_ready() && !metrics_for_font(key)) return {};
    return GuiFamily{GuiFamily::Kind::Named, std::move(key)};
  }
  return {};
}

GuiFamily font_data_by_name(std::string_view name, bool bold, bool italic) {
  const font_index::FontQuery query{font_index::normalize_family(name), bold, italic};
  if (const std::optional<std::string_view> key = font_index::lookup(query)) {
    return GuiFamily{GuiFamily::Kind::Named, std::string(*key)};
  }
  font_index::request_family(query);
  return system_font_for_family(name);
}

void reset_for_tests() {
  auto w = registry().write();
  w->fonts.clear();
  w->aliases.clear();
  ready().store(false, std::memory_order_release);
}

}  // namespace orvo::cad::text_metrics
