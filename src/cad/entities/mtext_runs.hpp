#pragma once
// Painting one formatted MText run on screen: filled glyph outlines when the run is large,
// stretched or slanted (and a TrueType font is at hand), the GUI font otherwise; its underline,
// overline and strike-through; and the split of runs into words for wrapping.

#include <orvo/cad/mtext_format.hpp>
#include <orvo/cad/text_metrics.hpp>
#include <orvo/core/paint/painter.hpp>

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::cad::entities {

// Each piece one word with the white space after it; leading white space stays with the first word.
std::vector<MTextRun> split_runs_into_words(std::span<const MTextRun> runs);

// ORVO_TEXT_OUTLINE: "0" off, "1" on, anything else (or unset) automatic. Read once.
int text_outline_mode();

struct RunPaintContext {
  core::paint::Painter* painter = nullptr;
  text_metrics::GuiFamily family;
  std::optional<std::string> font_key;
  float height = 0.0f;        // cap height, pixels
  float font_size_px = 1.0f;  // GUI font size wanted, not capped
  float gui_font_size = 1.0f; // min(font_size_px, 1024)
  float scale = 1.0f;         // font_size_px / gui_font_size
  float ascent_offset = 0.0f; // baseline up to the top of a laid-out character
  float width_factor = 1.0f;
  float oblique = 0.0f;       // tangent of the obliquing angle
  bool rotated = false;
  float pivot_x = 0.0f, pivot_y = 0.0f;
  float cos = 1.0f, sin = 0.0f;
  float rotation = 0.0f;      // radians, clockwise on the y-down screen
};

// Paints `text` with its baseline pen at (x, y) before rotation; the advance in pixels.
float paint_run(const RunPaintContext& ctx, std::string_view text, float x, float y, core::paint::Rgba8 color);

struct RunDecorationContext {
  const MTextRun* run = nullptr;
  bool rotated = false;
  float pivot_x = 0.0f, pivot_y = 0.0f;
  float cos = 1.0f, sin = 0.0f;
  core::paint::Painter* painter = nullptr;
  core::paint::Rgba8 color;
  float baseline_y = 0.0f;
  float height = 0.0f;
};

// Underline, overline and strike-through of the run between x0 and x1 (nothing when x0 >= x1).
void paint_run_decorations(const RunDecorationContext& ctx, float x0, float x1);

}  // namespace orvo::cad::entities
