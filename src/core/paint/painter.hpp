#pragma once
// The drawing target of entities and every screen renderer. Nothing below the GUI layer knows the
// GUI toolkit: the GUI implements this interface, and tests record the calls (RecordingPainter).
// Curves arrive as chords the caller computed, so recordings are deterministic.

#include <kit/vec.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orvo::core::paint {

using Vec2f = kit::Vec2f;

// Screen colour: straight alpha, red first.
struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  constexpr bool operator==(const Rgba8&) const = default;
  static constexpr Rgba8 clear() { return {0, 0, 0, 0}; }
};

struct Stroke {
  float width = 1.0f;
  Rgba8 color;
  constexpr bool operator==(const Stroke&) const = default;
};

// The stroke every kind uses: highlighted entities are 2 px in (0, 150, 255), others 1 px in
// their resolved colour.
constexpr Stroke entity_stroke(Rgba8 color, bool highlighted) {
  return highlighted ? Stroke{2.0f, Rgba8{0, 150, 255, 255}} : Stroke{1.0f, color};
}

struct RectF {
  Vec2f min, max;
  constexpr bool operator==(const RectF&) const = default;
};

enum class Anchor : std::uint8_t { TopLeft, TopCenter, TopRight, MiddleLeft, Center, MiddleRight, BottomLeft, BottomCenter, BottomRight };

struct FontSpec {
  std::string family;  // empty: the GUI's default font
  float size = 13.0f;  // pixels
  float angle = 0.0f;  // radians; the text turns about its anchor point (screen y grows downward)
  bool operator==(const FontSpec&) const = default;
};

struct MeshVertex {
  Vec2f pos;
  Rgba8 color;
  constexpr bool operator==(const MeshVertex&) const = default;
};

struct TextureId {
  std::uint64_t value = 0;
  constexpr bool operator==(const TextureId&) const = default;
};

class Painter {
 public:
  virtual ~Painter() = default;
  virtual void line(Vec2f a, Vec2f b, Stroke s) = 0;
  virtual void polyline(std::span<const Vec2f> pts, bool closed, Stroke s) = 0;
  virtual void path(std::span<const Vec2f> pts, bool closed, Rgba8 fill, Stroke s) = 0;  // fill may be clear
  virtual void circle(Vec2f c, float r, Rgba8 fill, Stroke s) = 0;
  virtual void rect(RectF r, Rgba8 fill, Stroke s) = 0;
  virtual void fill_polygon(std::span<const Vec2f> pts, Rgba8 fill) = 0;  // closed, no stroke
  virtual void triangles(std::span<const MeshVertex> verts, std::span<const std::uint32_t> idx) = 0;
  virtual void text(Vec2f pos, Anchor anchor, std::string_view utf8, const FontSpec& font, Rgba8 c) = 0;
  virtual Vec2f measure_text(std::string_view utf8, const FontSpec& font) = 0;
  virtual void image(TextureId tex, const std::array<Vec2f, 4>& quad, RectF uv, Rgba8 tint) = 0;
  virtual RectF clip_rect() const = 0;
  virtual void set_clip_rect(RectF r) = 0;

  // An arc of `chords` chords from angle a0 to a1 (radians, screen axes), sent as one polyline.
  void arc(Vec2f c, float r, float a0, float a1, int chords, Stroke s);
};

// Sets a clip rectangle for its lifetime and restores the previous one.
class ClipScope {
 public:
  ClipScope(Painter& painter, RectF r) : painter_(painter), saved_(painter.clip_rect()) { painter_.set_clip_rect(r); }
  ~ClipScope() { painter_.set_clip_rect(saved_); }
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  Painter& painter_;
  RectF saved_;
};

}  // namespace orvo::core::paint
