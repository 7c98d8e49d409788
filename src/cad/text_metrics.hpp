#pragma once
// TrueType font resolution and the process-wide metrics registry (TextMetrics). Every length is a
// fraction of the font's cap height, so a value times a CAD text height gives drawing units.
// Fonts are loaded and aliased at start-up; until then (and in headless tests) the registry is
// empty and callers use their fallbacks.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orvo::cad::text_metrics {

// The name under which the GUI's proportional family is registered.
inline constexpr std::string_view kProportionalFont = "__proportional__";

struct FontMetrics {
  std::unordered_map<char32_t, float> advances;
  std::unordered_map<char32_t, float> ink_right;
  std::unordered_map<char32_t, float> ink_left;
  std::unordered_map<char32_t, float> ink_top;
  std::unordered_map<char32_t, float> ink_bottom;
  float em_per_cap = 1.4f;  // units per em / cap height
  float descent = 0.0f;     // positive depth
  float ascent = 0.0f;
  float average_width = 0.0f;
  float mean_advance = 0.85f;  // for characters missing from advances
};
using SharedMetrics = std::shared_ptr<const FontMetrics>;

// Stores (replaces) the metrics of `name`.
void store_metrics(std::string name, FontMetrics metrics);
// alias -> name, replacing an older entry.
void register_font_alias(std::string alias, std::string name);
// The metrics of `name`, one alias level followed; none when nothing is registered.
SharedMetrics metrics_for_font(std::string_view name);
// Shortcut for the units-per-em over cap-height value.
std::optional<double> em_per_cap(std::string_view name);
// Advance width in cap heights; none when the font has no metrics.
std::optional<double> text_width(std::string_view font, std::string_view text);
// As text_width, the last character counting to its right ink edge when recorded.
std::optional<double> text_width_ink(std::string_view font, std::string_view text);
// ink_left of the first character (0 without an entry); none without metrics or for empty text.
std::optional<double> leading_bearing(std::string_view font, std::string_view text);
// Highest ink_top over the non-blank characters (1.0 without an entry); 0 for blank text.
std::optional<double> ink_top(std::string_view font, std::string_view text);
// Lowest ink_bottom over the non-blank characters (0.0 without an entry); 0 for blank text.
std::optional<double> ink_bottom(std::string_view font, std::string_view text);

// Set once by the start-up font set-up after the start-up fonts are loaded.
bool metrics_ready();
void set_metrics_ready();

// The GUI font key ("ttf_arial", "ttf_os_...") of a style's font name; none (after requesting the
// family from the font index) when nothing is known yet.
std::optional<std::string> resolve_ttf_font(std::string_view name);

// A GUI font family: the proportional or monospace face, or a named family by its key.
struct GuiFamily {
  enum class Kind : std::uint8_t { Proportional, Monospace, Named };
  Kind kind = Kind::Proportional;
  std::string key;  // Named only
  bool operator==(const GuiFamily&) const = default;
};
GuiFamily system_font_for_family(std::string_view name);
GuiFamily font_data_by_name(std::string_view name, bool bold, bool italic);

void reset_for_tests();

}  // namespace orvo::cad::text_metrics
