#include <orvo/ui/viewport/mesh/face_emitters.hpp>

#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/cad/entities/face3d.hpp>
#include <orvo/cad/entities/pointcloud.hpp>
#include <orvo/cad/entities/polyface_mesh.hpp>
#include <orvo/cad/entities/polygon_mesh.hpp>
#include <orvo/cad/entities/subd_mesh.hpp>
#include <orvo/core/document/document.hpp>

#include <algorithm>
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

namespace {

// round(v x scale) within 0..cap; NaN and negative values give 0.
std::uint32_t scaled_byte(float v, float scale, std::uint32_t cap) {
  if (!(v > 0.0f)) return 0;
  const float r = std::round(v * scale);
  return r >= static_cast<float>(cap) ? cap : static_cast<std::uint32_t>(r);
}

}  // namespace

FaceShade face_shade(PackedColor entity, std::uint8_t visual_style, PackedColor background,
                     const core::document::Material* material) {
  FaceShade out{face_color(entity, visual_style, background), kDefaultMaterial};
  if (material == nullptr || visual_style == 2 || visual_style == 8) return out;
  const std::uint32_t style_alpha = out.color >> 24;
  const std::uint32_t r = scaled_byte(std::min(material->diffuse[0], 1.0f), 255.0f, 255);
  const std::uint32_t g = scaled_byte(std::min(material->diffuse[1], 1.0f), 255.0f, 255);
  const std::uint32_t b = scaled_byte(std::min(material->diffuse[2], 1.0f), 255.0f, 255);
  const std::uint32_t alpha = std::isnan(material->opacity) || material->opacity > 1.0f
                                  ? style_alpha
                                  : std::min(style_alpha, scaled_byte(material->opacity, 255.0f, 255));
  out.color = r | (g << 8) | (b << 16) | (alpha << 24);
  out.material = {static_cast<std::uint8_t>(scaled_byte(material->specular, 256.0f, 255)),
                  static_cast<std::uint8_t>(scaled_byte(material->shininess, 1.0f, 255))};
  return out;
}

namespace {

// A mesh vertex with its elevation; a missing elevation is 0.
kit::Vec3 mesh_vertex(const std::vector<kit::Vec2>& vertices, const std::vector<double>& elevations, std::size_t i) {
  return {vertices[i].x, vertices[i].y, i < elevations.size() ? elevations[i] : 0.0};
}

}  // namespace

void emit_polygon_mesh_faces(const cad::entities::PolygonMesh& mesh, PackedColor color, MaterialCode material,
                             std::vector<WorldFaceVertex>& faces) {
  const std::uint64_t m = mesh.m_count, n = mesh.n_count, count = mesh.vertices.size();
  // Counts come from files: the grid must fit the vertex list before any index is formed.
  if (m < 2 || n < 2 || count / m < n) return;
  const std::uint64_t last_k = mesh.closed_m ? m - 1 : m - 2, last_r = mesh.closed_n ? n - 1 : n - 2;
  const auto at = [&](std::uint64_t r, std::uint64_t k) { return mesh_vertex(mesh.vertices, mesh.elevations, r * m + k); };
  for (std::uint64_t r = 0; r <= last_r; ++r) {
    const std::uint64_t r1 = (r + 1) % n;
    for (std::uint64_t k = 0; k <= last_k; ++k) {
      const std::uint64_t k1 = (k + 1) % m;
      push_face_triangle(at(r, k), at(r, k1), at(r1, k1), color, material, faces);
      push_face_triangle(at(r, k), at(r1, k1), at(r1, k), color, material, faces);
    }
  }
}

void emit_polyface_faces(const cad::entities::PolyfaceMesh& mesh, PackedColor color, MaterialCode material,
                         std::vector<WorldFaceVertex>& faces) {
  for (const std::vector<std::int16_t>& record : mesh.faces) {
    std::vector<std::size_t> v;
    bool missing = false;
    for (const std::int16_t number : record) {
      if (number == 0) continue;
      const auto index = static_cast<std::size_t>(std::abs(static_cast<int>(number)) - 1);
      if (index >= mesh.vertices.size()) missing = true;
      v.push_back(index);
    }
    if (missing || v.size() < 3) continue;
    const auto at = [&](std::size_t i) { return mesh_vertex(mesh.vertices, mesh.elevations, v[i]); };
    push_face_triangle(at(0), at(1), at(2), color, material, faces);
    if (v.size() >= 4) push_face_triangle(at(0), at(2), at(3), color, material, faces);
  }
}

namespace {

std::optional<kit::Vec3> mesh_vertex(const cad::entities::Mesh& mesh, std::int32_t i) {
  if (i < 0 || static_cast<std::size_t>(i) >= mesh.mesh.vertices.size()) return std::nullopt;
  const auto& v = mesh.mesh.vertices[static_cast<std::size_t>(i)];
  return kit::Vec3{v.x, v.y, v.z};
}

}  // namespace

void emit_mesh_edges(const cad::entities::Mesh& mesh, PackedColor color, std::vector<WorldLineVertex>& lines) {
  for (const auto& face : mesh.mesh.faces) {
    const auto& idx = face.vertex_indices;
    if (idx.size() < 2) continue;
    for (std::size_t k = 0; k < idx.size(); ++k) {
      const auto a = mesh_vertex(mesh, idx[k]), b = mesh_vertex(mesh, idx[(k + 1) % idx.size()]);
      if (a && b) emit_segment_3d(*a, *b, color, lines);
    }
  }
}

void emit_mesh_faces(const cad::entities::Mesh& mesh, PackedColor color, MaterialCode material,
                     std::vector<WorldFaceVertex>& faces) {
  std::vector<kit::Vec3> fan;
  for (const auto& face : mesh.mesh.faces) {
    fan.clear();
    for (const std::int32_t i : face.vertex_indices) {
      if (const auto v = mesh_vertex(mesh, i)) fan.push_back(*v);
    }
    for (std::size_t j = 2; j < fan.size(); ++j) push_face_triangle(fan[0], fan[j - 1], fan[j], color, material, faces);
  }
}

void emit_point_cloud(const cad::entities::PointCloud& cloud, std::vector<WorldLineVertex>& points) {
  if (!cloud.data) return;
  const auto& data = *cloud.data;
  const std::size_t a = data.points.size();
  if (a == 0) return;
  const double density = std::isnan(cloud.density) ? 0.001 : std::clamp(cloud.density, 0.001, 1.0);
  const std::size_t t = std::clamp<std::size_t>(static_cast<std::size_t>(density * static_cast<double>(a)), 1, 1'000'000);
  const std::size_t stride = t < a ? (a + t - 1) / t : 1;
  const kit::Vec2 o = tessellation_context().origin;
  const auto z = static_cast<float>(cloud.insertion.z);
  for (std::size_t i = 0; i < a; i += stride) {
    const kit::Vec3& p = data.points[i];
    const kit::Vec2 local{(p.x - data.min.x) * cloud.scale_factor, (p.y - data.min.y) * cloud.scale_factor};
    if (const auto& c = cloud.crop;
        c && (local.x < c->min_x || local.x > c->max_x || local.y < c->min_y || local.y > c->max_y)) {
      continue;
    }
    const kit::Vec2 w = cloud.local_to_world(local);
    PackedColor colour = pack_rgba(154, 196, 232, 255);
    if (data.colors && i < data.colors->size()) {
      const auto& rgb = (*data.colors)[i];
      colour = pack_rgba(rgb[0], rgb[1], rgb[2], 255);
    }
    points.push_back({static_cast<float>(w.x - o.x), static_cast<float>(w.y - o.y), z, colour, 0.5f});
  }
}

}  // namespace orvo::ui::viewport::mesh
