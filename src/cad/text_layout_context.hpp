#pragma once
// Laying out short text in a TrueType font outside the user interface: what measuring code needs
// for characters an SHX font lacks. The process keeps one context in a slot that the start-up
// font set-up fills; an empty slot means no fallback glyphs are available.

#include <memory>
#include <optional>
#include <string_view>

namespace orvo::cad {

// One laid-out text, y growing upward from the baseline, in the size's pixels.
struct LaidOutText {
  bool has_glyph = false;   // at least one glyph was placed
  float left = 0.0f;        // pen position of the first glyph
  float end = 0.0f;         // pen position of the last glyph plus its advance
  float width = 0.0f;       // the laid-out rectangle's width (the pen's end)
  bool has_ink = false;
  float ink_left = 0.0f, ink_right = 0.0f, ink_bottom = 0.0f, ink_top = 0.0f;
  float ascent = 0.0f;      // the font's ascent at this size
};

class TextLayoutContext {
 public:
  virtual ~TextLayoutContext() = default;
  // `text` in the font of `family_key` ("ttf_..."; none: the fallback font) at `size` pixels per
  // em; none when no font can be loaded.
  virtual std::optional<LaidOutText> layout(std::optional<std::string_view> family_key, float size,
                                            std::string_view text) = 0;
};
using SharedTextLayoutContext = std::shared_ptr<TextLayoutContext>;

// The process-wide slot.
SharedTextLayoutContext gui_context();
void set_gui_context(SharedTextLayoutContext context);

// A context over the TrueType fonts of the glyph caches (FreeType outlines).
SharedTextLayoutContext make_font_file_layout_context();

}  // namespace orvo::cad
