#include <orvo/core/paint/painter.hpp>

#include <cmath>
#include <vector>

namespace orvo::core::paint {

void Painter::arc(Vec2f c, float r, float a0, float a1, int chords, Stroke s) {
  if (chords < 1) chords = 1;
  std::vector<Vec2f> pts;
  pts.reserve(static_cast<std::size_t>(chords) + 1);
  for (int i = 0; i <= chords; ++i) {
    const float a = a0 + (a1 - a0) * static_cast<float>(i) / static_cast<float>(chords);
    pts.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  polyline(pts, /*closed=*/false, s);
}

}  // namespace orvo::core::paint
