#include <orvo/ui/viewport/mesh/model_emitters.hpp>

#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/mesh/curve_emitters.hpp>
#include <orvo/ui/viewport/mesh/face_emitters.hpp>
#include <orvo/ui/viewport/mesh/fill_triangulation.hpp>
#include <orvo/ui/viewport/mesh/line_emitters.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/cad/entities/acis_body.hpp>
#include <orvo/cad/entities/image.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/light.hpp>
#include <orvo/cad/entities/ole_frame.hpp>
#include <orvo/cad/entities/pointcloud.hpp>
#include <orvo/cad/entities/polyface_mesh.hpp>
#include <orvo/cad/entities/polygon_mesh.hpp>
#include <orvo/cad/entities/shape.hpp>
#include <orvo/cad/entities/subd_mesh.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/cad/modeling/model_solid.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/ui/settings/options_settings.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::mesh {

namespace ent = cad::entities;
using core::document::Document;
using kit::Vec2;

namespace {

void segment(Vec2 a, Vec2 b, PackedColor c, std::vector<WorldLineVertex>& lines) {
  emit_line_segment(a.x, a.y, b.x, b.y, c, lines);
}

void chain(std::span<const Vec2> pts, bool closed, PackedColor c, std::vector<WorldLineVertex>& lines) {
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) segment(pts[i], pts[i + 1], c, lines);
  if (closed && pts.size() > 2) segment(pts.back(), pts.front(), c, lines);
}

void wire(std::span<const ent::WireSegment> segments, PackedColor c, std::vector<WorldLineVertex>& lines) {
  for (const ent::WireSegment& s : segments) emit_segment_3d(s.start, s.end, c, lines);
}

// Stored 3D edges where the mesh has them (elevations read), its 2D edges otherwise.
void mesh_edges(const std::vector<ent::Edge3>& edges_3d, const std::vector<ent::Edge2>& edges, PackedColor c,
                std::vector<WorldLineVertex>& lines) {
  if (!edges_3d.empty()) {
    for (const auto& [a, b] : edges_3d) emit_segment_3d(a, b, c, lines);
    return;
  }
  for (const auto& [a, b] : edges) segment(a, b, c, lines);
}

}  // namespace

PackedColor xref_faded_color(const Document& doc, const ent::Entity& e, PackedColor color) {
  const auto* insert = ent::entity_cast<ent::Insert>(e);
  if (!insert) return color;
  const core::document::BlockDefinition* def = doc.block(insert->block_name);
  if (!def || !def->is_xref) return color;
  const std::uint8_t fade = settings::OptionsSettings::current().xref_fade;
  if (fade == 0) return color;
  return fade_toward_background(color, viewport_background_color() | 0xFF000000u, fade);
}

void emit_insert(const Document& doc, const ent::Insert& insert, PackedColor color, EmitTarget target) {
  const core::document::BlockDefinition* def = doc.block(insert.block_name);
  if (!def) return;
  BlockReference ref = block_reference_of(insert);
  const std::size_t columns = std::max<std::size_t>(insert.column_count, 1);
  const std::size_t rows = std::max<std::size_t>(insert.row_count, 1);
  const bool array = columns * rows > 1 && columns * rows <= kMaxArrayCells;
  if (!array) {
    tessellate_block_insert(ref, *def, color, target.lines, target.groups, target.fills, doc, 0, target.background);
    return;
  }
  // Array cells step along the reference's own turned axes.
  const double r = insert.rotation * std::numbers::pi / 180.0;
  const Vec2 along{std::cos(r), std::sin(r)}, across{-std::sin(r), std::cos(r)};
  for (std::size_t row = 0; row < rows; ++row) {
    for (std::size_t col = 0; col < columns; ++col) {
      ref.insertion = insert.insertion_point + along * (static_cast<double>(col) * insert.column_spacing) +
                      across * (static_cast<double>(row) * insert.row_spacing);
      tessellate_block_insert(ref, *def, color, target.lines, target.groups, target.fills, doc, 0,
                              target.background);
    }
  }
}

void emit_table(const Document& doc, const ent::Table& table, PackedColor color, EmitTarget target) {
  if (!table.block_name.empty()) {
    if (const core::document::BlockDefinition* def = doc.block(table.block_name)) {
      BlockReference ref;
      ref.block = table.block_name;
      ref.insertion = table.insertion;
      tessellate_block_insert(ref, *def, color, target.lines, target.groups, target.fills, doc, 0,
                              target.background);
    }
    return;
  }
  for (const ent::GridSegment& s : table.cell_grid()) segment(s.a, s.b, color, target.lines);
}

void emit_leader(const ent::Leader& leader, PackedColor color, EmitTarget target) {
  if (leader.vertices.size() < 2) return;
  chain(leader.vertices, /*closed=*/false, color, target.lines);
  if (!leader.has_arrowhead) return;
  double size = 1e-9;
  if (leader.arrow_size > 1e-9) {
    size = leader.arrow_size;
  } else if (leader.text_height > 1e-9) {
    size = leader.text_height;
  }
  if (const auto tri = arrowhead_triangle(leader.vertices[0], leader.vertices[1], size)) {
    fill_polygon(*tri, color, target.fills);
  }
}

void emit_filled_corners(Vec2 c1, Vec2 c2, Vec2 c3, Vec2 c4, PackedColor color, std::vector<FillPiece>& fills) {
  if (std::abs(c3.x - c4.x) <= 1e-6 && std::abs(c3.y - c4.y) <= 1e-6) {
    const Vec2 tri[3] = {c1, c2, c3};
    fill_polygon(tri, color, fills);
    return;
  }
  const Vec2 quad[4] = {c1, c2, c4, c3};
  fill_polygon(quad, color, fills);
}

FaceShade entity_face_shade(const Document& doc, const ent::Entity& e, PackedColor color, const EmitTarget& target) {
  const std::optional<std::string>& name = e.properties().material;
  const core::document::Material* material = name && !name->empty() ? doc.material(*name) : nullptr;
  return face_shade(color, target.visual_style, target.background, material);
}

bool emit_stored_geometry(const Document& doc, const ent::Entity& e, PackedColor color, EmitTarget target) {
  const bool edges = style_draws_edges(target.visual_style);
  if (const auto* ole = ent::entity_cast<ent::OleFrameEntity>(e)) {
    const std::array<Vec2, 4> k = ole->frame_corners();
    if (!ole->preview || !ole->preview->pixels || ole->preview->pixels->empty()) {
      fill_polygon(k, pack_rgba(50, 50, 55, 180), target.fills);
    }
    chain(k, /*closed=*/true, color, target.lines);
    return true;
  }
  if (const auto* image = ent::entity_cast<ent::Image>(e)) {
    const std::array<Vec2, 4> k = image->corners();
    chain(k, /*closed=*/true, color, target.lines);
    segment(k[0], k[2], color, target.lines);
    segment(k[1], k[3], color, target.lines);
    return true;
  }
  if (const auto* shape = ent::entity_cast<ent::Shape>(e)) {
    if (const auto strokes = shape->strokes()) {
      for (const ent::Stroke2& s : *strokes) chain(s, /*closed=*/false, color, target.lines);
    }
    return true;
  }
  if (const auto* rect = ent::entity_cast<ent::Rectangle>(e)) {
    const Vec2 a = rect->corner1, c = rect->corner2;
    const std::array<Vec2, 4> k{a, Vec2{c.x, a.y}, c, Vec2{a.x, c.y}};
    chain(k, /*closed=*/true, color, target.lines);
    return true;
  }
  const bool shaded = style_draws_faces(target.visual_style);
  const FaceShade shade = shaded ? entity_face_shade(doc, e, color, target) : FaceShade{};
  const PackedColor faces = shade.color;
  if (const auto* mesh = ent::entity_cast<ent::PolyfaceMesh>(e)) {
    if (edges) mesh_edges(mesh->edges_3d, mesh->edges, color, target.lines);
    if (shaded) emit_polyface_faces(*mesh, faces, shade.material, target.faces);
    return true;
  }
  if (const auto* mesh = ent::entity_cast<ent::PolygonMesh>(e)) {
    if (edges) mesh_edges(mesh->edges_3d, mesh->edges, color, target.lines);
    if (shaded) emit_polygon_mesh_faces(*mesh, faces, shade.material, target.faces);
    return true;
  }
  if (const auto* mesh = ent::entity_cast<ent::Mesh>(e)) {
    if (edges) emit_mesh_edges(*mesh, color, target.lines);
    if (shaded) emit_mesh_faces(*mesh, faces, shade.material, target.faces);
    return true;
  }
  if (const auto* cloud = ent::entity_cast<ent::PointCloud>(e)) {
    // Points only in the full-detail pass (no block culling), never in the coarse tier.
    if (tessellation_context().block_culling_size == 0.0) {
      std::vector<WorldLineVertex> dots;
      emit_point_cloud(*cloud, dots);
      for (const WorldLineVertex& d : dots) push_pending_dot_vertex(d);
    }
    return true;
  }
  if (const auto* solid = ent::entity_cast<cad::modeling::ModelSolid>(e)) {
    if (edges) {
      for (const auto& [a, b] : solid->mesh.edges) emit_segment_3d(a, b, color, target.lines);
    }
    if (shaded) {
      for (const auto& t : solid->mesh.triangles) push_face_triangle(t[0], t[1], t[2], faces, shade.material, target.faces);
    }
    return true;
  }
  if (const auto* surface = ent::entity_cast<ent::SurfaceEntity>(e)) {
    if (edges) wire(surface->segments, color, target.lines);
    return true;
  }
  if (const auto* body = ent::entity_cast<ent::AcisEntity>(e)) {
    if (const ent::DecodedAcisBody* decoded = body->body(); decoded && edges) {
      wire(decoded->wireframe, color, target.lines);
    }
    return true;
  }
  return false;
}

}  // namespace orvo::ui::viewport::mesh
