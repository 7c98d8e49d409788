#pragma once
// Which font draws a piece of screen text: the entity's SHX font, an SHX font named by an MTEXT
// run, or a TrueType family; with the fallback chain for runs whose SHX font is not loaded
// (ORVO_FONT_FALLBACK_SHX, then "romans", then "simplex", then the entity's own SHX font). Each
// distinct fallback pick is logged once per process. Safe on any thread: the pick memo is per
// thread, the log set is locked.

#include <orvo/cad/mtext_format.hpp>
#include <orvo/cad/shx_font_cache.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace orvo::cad::run_fonts {

// The normalised SHX stem of a name: full Unicode lower-casing, every trailing ".shx" removed.
std::string shx_stem(std::string_view name);

// The entity's text as a whole is drawn with SHX.
bool entity_text_is_shx(std::string_view font_name, std::string_view style_name);
// One run of an MTEXT is drawn with SHX.
bool run_uses_shx(const MTextRun& run, bool entity_is_shx);
// The SHX font that draws a run; none: the run is drawn with TrueType.
shx::SharedFont resolve_run_shx_font(const MTextRun& run, std::string_view entity_font_name, bool entity_is_shx);
// The fallback chain alone (memoised per thread on success).
shx::SharedFont pick_fallback_shx_font(std::string_view entity_font_name, bool entity_is_shx);
// The built-in TrueType key ("ttf_arial", ...) of a family name; none for unknown families.
std::optional<std::string> ttf_family_key(std::string_view family);

// Metrics of a piece of text in the unit of `height`.
struct RunMetrics {
  double lead = 0.0;
  double ink_width = 0.0;
  double advance = 0.0;
  double height = 0.0;
  double descent = 0.0;  // 0 or less
};
RunMetrics run_text_metrics(const shx::SharedFont& shx_font, const std::optional<std::string>& family_key,
                            std::string_view text, float height, float width_factor);

// The ORVO_FONT_FALLBACK_SHX stem, read once per process (empty when unset).
const std::string& shx_fallback_override();
// Tests: forget this thread's picks and the process-wide log set.
void reset_for_tests();

}  // namespace orvo::cad::run_fonts
