#include <orvo/ui/viewport/mesh/face_emitters.hpp>

#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/cad/entities/face3d.hpp>

#include <cmath>

namespace orvo::ui::viewport::mesh {

namespace {

bool same_point(const kit::Vec3& a, const kit::Vec3& b) {
  return std::abs(a.x - b.x) <= 1e-10 && std::abs(a.y - b.y) <= 1e-10 && std::abs(a.z - b.z) <= 1e-10;
}

}  // namespace

void emit_segment_3d(kit::Vec3 a, kit::Vec3 b, PackedColor color, std::vector<WorldLineVertex>& lines) {
  const kit::Vec2 o = tessellation_context().origin;
  lines.push_back({static_cast<float>(a.x - o.x), static_cast<float>(a.y - o.y), static_cast<float>(a.z), color, 0.5f});
  lines.push_back({static_cast<float>(b.x - o.x), static_cast<float>(b.y - o.y), static_cast<float>(b.z), color, 0.5f});
}

void push_face_triangle(kit::Vec3 a, kit::Vec3 b, kit::Vec3 c, PackedColor color, MaterialCode material,
                        std::vector<WorldFaceVertex>& faces) {
  const kit::Vec3 u = b - a, v = c - a;
  const kit::Vec3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (len < 1e-12) return;
  const kit::Vec2 o = tessellation_context().origin;
  for (const kit::Vec3& p : {a, b, c}) {
    WorldFaceVertex f;
    f.x = static_cast<float>(p.x - o.x);
    f.y = static_cast<float>(p.y - o.y);
    f.z = static_cast<float>(p.z);
    f.nx = static_cast<float>(n.x / len);
    f.ny = static_cast<float>(n.y / len);
    f.nz = static_cast<float>(n.z / len);
    f.color = color;
    f.material[0] = material[0];
    f.material[1] = material[1];
    faces.push_back(f);
  }
}

void emit_face3d_edges(const cad::entities::Face3D& f, PackedColor color, std::vector<WorldLineVertex>& lines) {
  if (!(f.edge_flags & 1)) emit_segment_3d(f.corner1, f.corner2, color, lines);
  if (!(f.edge_flags & 2)) emit_segment_3d(f.corner2, f.corner3, color, lines);
  if (same_point(f.corner3, f.corner4)) {
    if (!(f.edge_flags & 4)) emit_segment_3d(f.corner3, f.corner1, color, lines);
  } else {
    if (!(f.edge_flags & 4)) emit_segment_3d(f.corner3, f.corner4, color, lines);
    if (!(f.edge_flags & 8)) emit_segment_3d(f.corner4, f.corner1, color, lines);
  }
}

void emit_face3d_faces(const cad::entities::Face3D& f, PackedColor color, MaterialCode material,
                       std::vector<WorldFaceVertex>& faces) {
  push_face_triangle(f.corner1, f.corner2, f.corner3, color, material, faces);
  if (!same_point(f.corner3, f.corner4)) push_face_triangle(f.corner1, f.corner3, f.corner4, color, material, faces);
}

PackedColor face_color(PackedColor entity, std::uint8_t visual_style, PackedColor background) {
  if (visual_style == 2 || visual_style == 8) return background | 0xFF000000u;
  const PackedColor alpha = visual_style == 9 ? 115u : 255u;
  return (entity & 0x00FFFFFFu) | (alpha << 24);
}

}  // namespace orvo::ui::viewport::mesh
