#include <orvo/ui/gui/imgui_painter.hpp>

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace orvo::ui::gui {
namespace {

ImVec2 iv(Vec2f v) { return ImVec2(v.x, v.y); }

bool finite(Vec2f v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// ImGui's polyline works on its own vertex array; non-finite points (a point behind a camera)
// would poison the whole draw list, so such runs are split off.
void add_polyline(ImDrawList* list, std::span<const Vec2f> pts, bool closed, Stroke s) {
  if (s.width <= 0.0f || s.color.a == 0) return;
  std::vector<ImVec2> run;
  run.reserve(pts.size());
  bool all_finite = true;
  auto flush = [&](bool close) {
    if (run.size() >= 2) {
      list->AddPolyline(run.data(), static_cast<int>(run.size()), to_imgui_color(s.color),
                        close ? ImDrawFlags_Closed : ImDrawFlags_None, s.width);
    }
    run.clear();
  };
  for (const Vec2f& p : pts) {
    if (!finite(p)) {
      all_finite = false;
      flush(false);
      continue;
    }
    run.push_back(iv(p));
  }
  flush(closed && all_finite);
}

}  // namespace

unsigned int to_imgui_color(Rgba8 c) { return IM_COL32(c.r, c.g, c.b, c.a); }

ImGuiPainter::ImGuiPainter(ImDrawList* list, RectF clip) : list_(list), clip_(clip) {}

ImGuiPainter::~ImGuiPainter() {
  if (clip_pushed_) list_->PopClipRect();
}

void ImGuiPainter::set_clip_rect(RectF r) {
  if (clip_pushed_) list_->PopClipRect();
  clip_ = r;
  list_->PushClipRect(iv(r.min), iv(r.max), /*intersect_with_current_clip_rect=*/false);
  clip_pushed_ = true;
}

namespace {

// The draw list reached a paint callback: convert its rectangle and clip to framebuffer pixels
// and hand it to the handler of its payload type.
void run_paint_callback(const ImDrawList*, const ImDrawCmd* cmd) {
  const auto* e = static_cast<const FramePaintCallback*>(cmd->UserCallbackData);
  if (e == nullptr || e->payload == nullptr || e->handlers == nullptr) return;
  const float s = e->pixels_per_point;
  PaintInfo info;
  info.pixels_per_point = s;
  info.framebuffer_px = e->framebuffer_px;
  info.rect_px = {{e->rect.min.x * s, e->rect.min.y * s}, {e->rect.max.x * s, e->rect.max.y * s}};
  info.clip_px = {{cmd->ClipRect.x * s, cmd->ClipRect.y * s}, {cmd->ClipRect.z * s, cmd->ClipRect.w * s}};
  e->handlers->paint(*e->payload, info);
}

}  // namespace

void ImGuiPainter::add_paint_callback(RectF r, std::shared_ptr<const platform::PaintCallback> payload,
                                      FramePaintCallbacks& frame) {
  auto entry = std::make_unique<FramePaintCallback>();
  entry->payload = std::move(payload);
  entry->rect = r;
  entry->handlers = &frame.handlers;
  entry->pixels_per_point = frame.pixels_per_point;
  entry->framebuffer_px = frame.framebuffer_px;
  list_->PushClipRect(iv(r.min), iv(r.max), /*intersect_with_current_clip_rect=*/true);
  list_->AddCallback(run_paint_callback, entry.get());
  // The GL3 back end of this ImGui does not restore its own state after a user callback.
  list_->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
  list_->PopClipRect();
  frame.entries.push_back(std::move(entry));
}

void ImGuiPainter::line(Vec2f a, Vec2f b, Stroke s) {
  if (!finite(a) || !finite(b) || s.width <= 0.0f || s.color.a == 0) return;
  list_->AddLine(iv(a), iv(b), to_imgui_color(s.color), s.width);
}

void ImGuiPainter::polyline(std::span<const Vec2f> pts, bool closed, Stroke s) { add_polyline(list_, pts, closed, s); }

void ImGuiPainter::path(std::span<const Vec2f> pts, bool closed, Rgba8 fill, Stroke s) {
  if (fill.a != 0) fill_polygon(pts, fill);
  add_polyline(list_, pts, closed, s);
}

void ImGuiPainter::circle(Vec2f c, float r, Rgba8 fill, Stroke s) {
  if (!finite(c) || !std::isfinite(r) || r <= 0.0f) return;
  const int segments = std::clamp(static_cast<int>(r * 0.5f) + 12, 12, 512);
  if (fill.a != 0) list_->AddCircleFilled(iv(c), r, to_imgui_color(fill), segments);
  if (s.width > 0.0f && s.color.a != 0) list_->AddCircle(iv(c), r, to_imgui_color(s.color), segments, s.width);
}

void ImGuiPainter::rect(RectF r, Rgba8 fill, Stroke s) { rect_rounded(r, 0.0f, fill, s); }

void ImGuiPainter::rect_rounded(RectF r, float rounding, Rgba8 fill, Stroke s) {
  if (!finite(r.min) || !finite(r.max)) return;
  if (fill.a != 0) list_->AddRectFilled(iv(r.min), iv(r.max), to_imgui_color(fill), rounding);
  if (s.width > 0.0f && s.color.a != 0) list_->AddRect(iv(r.min), iv(r.max), to_imgui_color(s.color), rounding, 0, s.width);
}

void ImGuiPainter::fill_polygon(std::span<const Vec2f> pts, Rgba8 fill) {
  if (pts.size() < 3 || fill.a == 0) return;
  std::vector<ImVec2> v;
  v.reserve(pts.size());
  for (const Vec2f& p : pts) {
    if (!finite(p)) return;
    v.push_back(iv(p));
  }
  // ImGui fills convex polygons only; concave outlines are the caller's to triangulate.
  list_->AddConvexPolyFilled(v.data(), static_cast<int>(v.size()), to_imgui_color(fill));
}

void ImGuiPainter::triangles(std::span<const MeshVertex> verts, std::span<const std::uint32_t> idx) {
  const ImVec2 uv = ImGui::GetFontTexUvWhitePixel();
  for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
    if (idx[i] >= verts.size() || idx[i + 1] >= verts.size() || idx[i + 2] >= verts.size()) continue;
    const MeshVertex& a = verts[idx[i]];
    const MeshVertex& b = verts[idx[i + 1]];
    const MeshVertex& c = verts[idx[i + 2]];
    if (!finite(a.pos) || !finite(b.pos) || !finite(c.pos)) continue;
    list_->PrimReserve(3, 3);
    const auto base = static_cast<ImDrawIdx>(list_->_VtxCurrentIdx);
    list_->PrimWriteVtx(iv(a.pos), uv, to_imgui_color(a.color));
    list_->PrimWriteVtx(iv(b.pos), uv, to_imgui_color(b.color));
    list_->PrimWriteVtx(iv(c.pos), uv, to_imgui_color(c.color));
    list_->PrimWriteIdx(base);
    list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 1));
    list_->PrimWriteIdx(static_cast<ImDrawIdx>(base + 2));
  }
}

void ImGuiPainter::text(Vec2f pos, Anchor anchor, std::string_view utf8, const FontSpec& font, Rgba8 c) {
  if (utf8.empty() || !finite(pos)) return;
  const Vec2f size = measure_text(utf8, font);
  float x = pos.x, y = pos.y;
  switch (anchor) {
    case Anchor::TopLeft: break;
    case Anchor::TopCenter: x -= size.x * 0.5f; break;
    case Anchor::TopRight: x -= size.x; break;
    case Anchor::MiddleLeft: y -= size.y * 0.5f; break;
    case Anchor::Center: x -= size.x * 0.5f, y -= size.y * 0.5f; break;
    case Anchor::MiddleRight: x -= size.x, y -= size.y * 0.5f; break;
    case Anchor::BottomLeft: y -= size.y; break;
    case Anchor::BottomCenter: x -= size.x * 0.5f, y -= size.y; break;
    case Anchor::BottomRight: x -= size.x, y -= size.y; break;
  }
  const int first_vertex = list_->VtxBuffer.Size;
  list_->AddText(ImGui::GetFont(), font.size, ImVec2(x, y), to_imgui_color(c), utf8.data(), utf8.data() + utf8.size());
  if (font.angle != 0.0f && std::isfinite(font.angle)) {
    // Turned text: the laid-out glyph quads are rotated about the anchor point.
    const float cs = std::cos(font.angle), sn = std::sin(font.angle);
    for (int i = first_vertex; i < list_->VtxBuffer.Size; ++i) {
      ImVec2& v = list_->VtxBuffer[i].pos;
      const float dx = v.x - pos.x, dy = v.y - pos.y;
      v = ImVec2(pos.x + cs * dx - sn * dy, pos.y + sn * dx + cs * dy);
    }
  }
}

Vec2f ImGuiPainter::measure_text(std::string_view utf8, const FontSpec& font) {
  const ImVec2 s = ImGui::GetFont()->CalcTextSizeA(font.size, FLT_MAX, 0.0f, utf8.data(), utf8.data() + utf8.size());
  return {s.x, s.y};
}

void ImGuiPainter::image(TextureId tex, const std::array<Vec2f, 4>& quad, RectF uv, Rgba8 tint) {
  if (tex.value == 0) return;
  list_->AddImageQuad(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(tex.value)), iv(quad[0]), iv(quad[1]),
                      iv(quad[2]), iv(quad[3]), ImVec2(uv.min.x, uv.min.y), ImVec2(uv.max.x, uv.min.y),
                      ImVec2(uv.max.x, uv.max.y), ImVec2(uv.min.x, uv.max.y), to_imgui_color(tint));
}

}  // namespace orvo::ui::gui
