#include <orvo/core/paint/recording_painter.hpp>

#include <kit/text/utf8.hpp>

namespace orvo::core::paint {

void RecordingPainter::line(Vec2f a, Vec2f b, Stroke s) { ops_.emplace_back(op::Line{a, b, s}); }

void RecordingPainter::polyline(std::span<const Vec2f> pts, bool closed, Stroke s) {
  ops_.emplace_back(op::Polyline{{pts.begin(), pts.end()}, closed, s});
}

void RecordingPainter::path(std::span<const Vec2f> pts, bool closed, Rgba8 fill, Stroke s) {
  ops_.emplace_back(op::Path{{pts.begin(), pts.end()}, closed, fill, s});
}

void RecordingPainter::circle(Vec2f c, float r, Rgba8 fill, Stroke s) { ops_.emplace_back(op::Circle{c, r, fill, s}); }

void RecordingPainter::rect(RectF r, Rgba8 fill, Stroke s) { ops_.emplace_back(op::Rect{r, fill, s}); }

void RecordingPainter::fill_polygon(std::span<const Vec2f> pts, Rgba8 fill) {
  ops_.emplace_back(op::FillPolygon{{pts.begin(), pts.end()}, fill});
}

void RecordingPainter::triangles(std::span<const MeshVertex> verts, std::span<const std::uint32_t> idx) {
  ops_.emplace_back(op::Triangles{{verts.begin(), verts.end()}, {idx.begin(), idx.end()}});
}

void RecordingPainter::text(Vec2f pos, Anchor anchor, std::string_view utf8, const FontSpec& font, Rgba8 c) {
  ops_.emplace_back(op::Text{pos, anchor, std::string(utf8), font, c});
}

Vec2f RecordingPainter::measure_text(std::string_view utf8, const FontSpec& font) {
  const auto count = static_cast<float>(kit::utf8::code_point_count(utf8));
  return {0.6f * font.size * count, font.size};
}

void RecordingPainter::image(TextureId tex, const std::array<Vec2f, 4>& quad, RectF uv, Rgba8 tint) {
  ops_.emplace_back(op::Image{tex, quad, uv, tint});
}

void RecordingPainter::set_clip_rect(RectF r) {
  clip_ = r;
  ops_.emplace_back(op::Clip{r});
}

}  // namespace orvo::core::paint
