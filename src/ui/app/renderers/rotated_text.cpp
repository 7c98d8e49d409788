#include <orvo/ui/app/renderers/rotated_text.hpp>

#include <kit/text/utf8.hpp>

#include <cmath>
#include <string>

namespace orvo::ui::app::renderers {

void paint_rotated_text(core::paint::Painter& painter, const TextShape& shape, kit::Vec2f pivot, float scale,
                        float width_factor, float angle) {
  if (scale <= 1.0f && std::abs(width_factor - 1.0f) < 1e-4f) {
    painter.text(shape.pos, core::paint::Anchor::TopLeft, shape.text, shape.font, shape.colour);
    return;
  }
  const float c = std::cos(angle), s = std::sin(angle);
  // A layout point to its place: along the baseline by scale x width factor, across by scale.
  const auto place = [&](kit::Vec2f p) {
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    const float u = (c * dx + s * dy) * scale * width_factor;
    const float v = (c * dy - s * dx) * scale;
    return kit::Vec2f{pivot.x + c * u - s * v, pivot.y + s * u + c * v};
  };
  core::paint::FontSpec font = shape.font;
  font.size = shape.font.size * scale;
  if (std::abs(width_factor - 1.0f) < 1e-4f) {
    painter.text(place(shape.pos), core::paint::Anchor::TopLeft, shape.text, font, shape.colour);
    return;
  }
  // Stretched: each character at its stretched pen position along the turned baseline.
  const float fc = std::cos(shape.font.angle), fs = std::sin(shape.font.angle);
  float pen = 0.0f;
  for (const char32_t ch : kit::utf8::decode(shape.text)) {
    const std::string one = kit::utf8::encode(std::u32string(1, ch));
    painter.text(place({shape.pos.x + fc * pen, shape.pos.y + fs * pen}), core::paint::Anchor::TopLeft, one, font,
                 shape.colour);
    pen += painter.measure_text(one, shape.font).x;
  }
}

}  // namespace orvo::ui::app::renderers
