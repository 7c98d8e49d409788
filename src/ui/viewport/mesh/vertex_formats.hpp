#pragma once
// Byte layouts of the world-mesh vertex buffers. Producers append these records; the GPU pass
// uploads their bytes unchanged, so sizes and offsets are fixed and checked below.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace orvo::ui::viewport::mesh {

// Packed colour: red in the lowest byte, alpha in the highest (the bytes are R, G, B, A in memory).
using PackedColor = std::uint32_t;

constexpr PackedColor pack_rgba(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  return static_cast<PackedColor>(r) | (static_cast<PackedColor>(g) << 8) | (static_cast<PackedColor>(b) << 16) |
         (static_cast<PackedColor>(a) << 24);
}

// Lines, points, highlights: 20 bytes. x, y are offsets from the mesh origin; z is absolute.
struct WorldLineVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  PackedColor color = 0;
  float depth = 0.5f;
  bool operator==(const WorldLineVertex&) const = default;
};

// Indexed fills: 24 bytes. u, v stay 0 (the GUI mesh's white texel).
struct WorldFillVertex {
  float x = 0.0f, y = 0.0f;
  float u = 0.0f, v = 0.0f;
  PackedColor color = 0;
  float depth = 0.5f;
  bool operator==(const WorldFillVertex&) const = default;
};

// One corner of a screen-space stroke quad or join fan: 36 bytes.
struct WorldThickVertex {
  float ax = 0.0f, ay = 0.0f;  // segment start, or the join point of a fan
  float bx = 0.0f, by = 0.0f;  // segment end, or the join point stepped along the fan ray
  float side = 0.0f;           // -1 / +1 quad edge; fan: 0 centre, 1 rim (or the miter factor)
  float end_sel = 0.0f;        // 0 end A, 1 end B, 2 fan vertex
  float width_px = 1.0f;       // half width in logical pixels
  PackedColor color = 0;
  float depth = 0.5f;
  bool operator==(const WorldThickVertex&) const = default;
};

// Shaded 3D faces: 32 bytes.
struct WorldFaceVertex {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  float nx = 0.0f, ny = 0.0f, nz = 0.0f;
  PackedColor color = 0;
  std::uint8_t material[4] = {128, 32, 0, 0};  // specular code, shininess, unused
  bool operator==(const WorldFaceVertex&) const = default;
};

enum class DrawRangeKind : std::uint32_t { Lines = 0, GroupLines = 1, Fills = 2, Thick = 3, Points = 4 };

// One typed range of the mesh in draw order: 16 bytes.
struct DrawRange {
  DrawRangeKind kind = DrawRangeKind::Lines;
  std::uint32_t first = 0;  // first vertex; byte offset into the fill indices for fills
  std::int32_t count = 0;   // vertices, or indices for fills
  float width = 0.0f;       // group lines only
  bool operator==(const DrawRange&) const = default;
};

static_assert(sizeof(WorldLineVertex) == 20 && offsetof(WorldLineVertex, color) == 12 &&
              offsetof(WorldLineVertex, depth) == 16);
static_assert(sizeof(WorldFillVertex) == 24 && offsetof(WorldFillVertex, u) == 8 &&
              offsetof(WorldFillVertex, color) == 16 && offsetof(WorldFillVertex, depth) == 20);
static_assert(sizeof(WorldThickVertex) == 36 && offsetof(WorldThickVertex, bx) == 8 &&
              offsetof(WorldThickVertex, side) == 16 && offsetof(WorldThickVertex, end_sel) == 20 &&
              offsetof(WorldThickVertex, width_px) == 24 && offsetof(WorldThickVertex, color) == 28 &&
              offsetof(WorldThickVertex, depth) == 32);
static_assert(sizeof(WorldFaceVertex) == 32 && offsetof(WorldFaceVertex, nx) == 12 &&
              offsetof(WorldFaceVertex, color) == 24 && offsetof(WorldFaceVertex, material) == 28);
static_assert(sizeof(DrawRange) == 16 && offsetof(DrawRange, first) == 4 && offsetof(DrawRange, count) == 8 &&
              offsetof(DrawRange, width) == 12);
static_assert(std::is_trivially_copyable_v<WorldLineVertex> && std::is_trivially_copyable_v<WorldFillVertex> &&
              std::is_trivially_copyable_v<WorldThickVertex> && std::is_trivially_copyable_v<WorldFaceVertex> &&
              std::is_trivially_copyable_v<DrawRange>);

}  // namespace orvo::ui::viewport::mesh
