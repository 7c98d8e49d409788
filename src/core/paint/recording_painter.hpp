#pragma once
// A Painter that records one PaintOp per call, for headless tests. Text is measured at a fixed
// 0.6 x size per code point and 1.0 x size high, so recordings do not depend on fonts.

#include <orvo/core/paint/painter.hpp>

#include <variant>
#include <vector>

namespace orvo::core::paint {

namespace op {
struct Line { Vec2f a, b; Stroke stroke; bool operator==(const Line&) const = default; };
struct Polyline { std::vector<Vec2f> pts; bool closed; Stroke stroke; bool operator==(const Polyline&) const = default; };
struct Path { std::vector<Vec2f> pts; bool closed; Rgba8 fill; Stroke stroke; bool operator==(const Path&) const = default; };
struct Circle { Vec2f c; float r; Rgba8 fill; Stroke stroke; bool operator==(const Circle&) const = default; };
struct Rect { RectF r; Rgba8 fill; Stroke stroke; bool operator==(const Rect&) const = default; };
struct FillPolygon { std::vector<Vec2f> pts; Rgba8 fill; bool operator==(const FillPolygon&) const = default; };
struct Triangles { std::vector<MeshVertex> verts; std::vector<std::uint32_t> idx; bool operator==(const Triangles&) const = default; };
struct Text { Vec2f pos; Anchor anchor; std::string text; FontSpec font; Rgba8 color; bool operator==(const Text&) const = default; };
struct Image { TextureId tex; std::array<Vec2f, 4> quad; RectF uv; Rgba8 tint; bool operator==(const Image&) const = default; };
struct Clip { RectF r; bool operator==(const Clip&) const = default; };
}  // namespace op

using PaintOp = std::variant<op::Line, op::Polyline, op::Path, op::Circle, op::Rect, op::FillPolygon, op::Triangles,
                             op::Text, op::Image, op::Clip>;

class RecordingPainter final : public Painter {
 public:
  explicit RecordingPainter(RectF clip = {{0, 0}, {1e6f, 1e6f}}) : clip_(clip) {}

  void line(Vec2f a, Vec2f b, Stroke s) override;
  void polyline(std::span<const Vec2f> pts, bool closed, Stroke s) override;
  void path(std::span<const Vec2f> pts, bool closed, Rgba8 fill, Stroke s) override;
  void circle(Vec2f c, float r, Rgba8 fill, Stroke s) override;
  void rect(RectF r, Rgba8 fill, Stroke s) override;
  void fill_polygon(std::span<const Vec2f> pts, Rgba8 fill) override;
  void triangles(std::span<const MeshVertex> verts, std::span<const std::uint32_t> idx) override;
  void text(Vec2f pos, Anchor anchor, std::string_view utf8, const FontSpec& font, Rgba8 c) override;
  Vec2f measure_text(std::string_view utf8, const FontSpec& font) override;
  void image(TextureId tex, const std::array<Vec2f, 4>& quad, RectF uv, Rgba8 tint) override;
  RectF clip_rect() const override { return clip_; }
  void set_clip_rect(RectF r) override;

  const std::vector<PaintOp>& ops() const { return ops_; }
  // The recorded operations of one kind, in order.
  template <class T>
  std::vector<T> ops_of() const {
    std::vector<T> out;
    for (const PaintOp& o : ops_) {
      if (const auto* t = std::get_if<T>(&o)) out.push_back(*t);
    }
    return out;
  }
  void clear() { ops_.clear(); }

 private:
  RectF clip_;
  std::vector<PaintOp> ops_;
};

}  // namespace orvo::core::paint
