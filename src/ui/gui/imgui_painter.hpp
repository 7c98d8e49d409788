#pragma once
// The Painter over an ImGui draw list: what entity and overlay renderers draw through in the GUI.
// Coordinates are points; colours straight alpha.

#include <orvo/core/paint/painter.hpp>
#include <orvo/ui/gui/paint_callbacks.hpp>

#include <memory>

struct ImDrawList;

namespace orvo::ui::gui {

using core::paint::Anchor;
using core::paint::FontSpec;
using core::paint::MeshVertex;
using core::paint::RectF;
using core::paint::Rgba8;
using core::paint::Stroke;
using core::paint::TextureId;
using core::paint::Vec2f;

class ImGuiPainter final : public core::paint::Painter {
 public:
  ImGuiPainter(ImDrawList* list, RectF clip);
  ~ImGuiPainter() override;
  ImGuiPainter(const ImGuiPainter&) = delete;
  ImGuiPainter& operator=(const ImGuiPainter&) = delete;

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

  void rect_rounded(RectF r, float rounding, Rgba8 fill, Stroke s);

  // Places a GPU paint of `payload` over `r` in the draw list, clipped to `r`; the frame keeps
  // the payload alive until it is rendered. The GUI's render state is restored after it.
  void add_paint_callback(RectF r, std::shared_ptr<const platform::PaintCallback> payload, FramePaintCallbacks& frame);

 private:
  ImDrawList* list_;
  RectF clip_;
  bool clip_pushed_ = false;
};

// ImGui's packed colour of a straight-alpha colour.
unsigned int to_imgui_color(Rgba8 c);

}  // namespace orvo::ui::gui
