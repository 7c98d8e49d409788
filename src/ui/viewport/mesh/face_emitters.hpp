#pragma once
// 3D geometry in the world mesh: wire edges that keep their real z, and flat-shaded triangles
// for the shaded visual styles.

#include <orvo/ui/viewport/mesh/vertex_formats.hpp>

#include <kit/vec.hpp>

#include <array>
#include <span>
#include <vector>

namespace orvo::cad::entities {
class Face3D;
class PolygonMesh;
class PolyfaceMesh;
class PointCloud;
class Mesh;
}  // namespace orvo::cad::entities

namespace orvo::core::document {
struct Material;
}

namespace orvo::ui::viewport::mesh {

using MaterialCode = std::array<std::uint8_t, 2>;  // specular code, shininess
inline constexpr MaterialCode kDefaultMaterial{128, 32};

void emit_segment_3d(kit::Vec3 a, kit::Vec3 b, PackedColor color, std::vector<WorldLineVertex>& lines);
// Three vertices with the unit normal of (B - A) x (C - A); nothing for a degenerate triangle.
void push_face_triangle(kit::Vec3 a, kit::Vec3 b, kit::Vec3 c, PackedColor color, MaterialCode material,
                        std::vector<WorldFaceVertex>& faces);
void emit_face3d_edges(const cad::entities::Face3D& f, PackedColor color, std::vector<WorldLineVertex>& lines);
void emit_face3d_faces(const cad::entities::Face3D& f, PackedColor color, MaterialCode material,
                       std::vector<WorldFaceVertex>& faces);

// The cells of an M x N vertex grid (closed directions wrap) as two triangles each; nothing
// below a 2 x 2 grid or when the vertex list is shorter than the grid.
void emit_polygon_mesh_faces(const cad::entities::PolygonMesh& mesh, PackedColor color, MaterialCode material,
                             std::vector<WorldFaceVertex>& faces);
// Each face record of three or four vertex numbers (1-based, sign = edge visibility, 0 = empty
// slot) as one or two triangles; records naming a missing vertex are skipped.
void emit_polyface_faces(const cad::entities::PolyfaceMesh& mesh, PackedColor color, MaterialCode material,
                         std::vector<WorldFaceVertex>& faces);

// A subdivision mesh's faces: each face's closed chain of edges (indices out of range skipped),
// and each face fan-triangulated over its valid indices.
void emit_mesh_edges(const cad::entities::Mesh& mesh, PackedColor color, std::vector<WorldLineVertex>& lines);
void emit_mesh_faces(const cad::entities::Mesh& mesh, PackedColor color, MaterialCode material,
                     std::vector<WorldFaceVertex>& faces);

// The cloud's points thinned to its density (at most 1,000,000), cropped and placed, at the
// insertion point's height; coloured from the file or light blue.
void emit_point_cloud(const cad::entities::PointCloud& cloud, std::vector<WorldLineVertex>& points);

// The colour of faces in a visual style: the opaque background in Hidden (2) and Sketchy (8);
// otherwise the entity colour with alpha 115 in X-Ray (9) and 255 in the others.
PackedColor face_color(PackedColor entity, std::uint8_t visual_style, PackedColor background);

// Colour and material code of a face.
struct FaceShade {
  PackedColor color = 0;
  MaterialCode material = kDefaultMaterial;
};
// `face_color`, except that outside Hidden and Sketchy a material (may be null) gives the colour
// its diffuse components, caps the alpha at its opacity and gives the code its specular strength
// (x 256) and exponent.
FaceShade face_shade(PackedColor entity, std::uint8_t visual_style, PackedColor background,
                     const core::document::Material* material);
// Faces are drawn in the styles Hidden (2) to X-Ray (9); wire edges in every style but Realistic (3).
constexpr bool style_draws_faces(std::uint8_t style) { return style >= 2 && style <= 9; }
constexpr bool style_draws_edges(std::uint8_t style) { return style != 3; }

}  // namespace orvo::ui::viewport::mesh
