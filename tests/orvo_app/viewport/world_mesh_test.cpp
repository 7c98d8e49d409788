#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/mesh/face_emitters.hpp>
#include <orvo/ui/viewport/mesh/line_emitters.hpp>
#include <orvo/ui/viewport/mesh/patch.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>
#include <orvo/ui/viewport/mesh/thick_strokes.hpp>
#include <orvo/ui/viewport/mesh/view_projection.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/face3d.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/core/document/document.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::mesh {
namespace {

using cad::entities::EntityId;
using core::document::Document;
namespace ent = cad::entities;

constexpr double kPi = std::numbers::pi;

// Chords per full turn for radius r under tolerance t, written out independently of the emitters.
std::uint32_t turn_chords(double r, double t) {
  if (r < 1e-6) return 8;
  const double n = std::ceil(kPi / std::acos(std::max(1.0 - std::min(t, r) / r, -1.0)));
  return static_cast<std::uint32_t>(std::clamp(n, 24.0, 512.0));
}

// The chord tolerance a drawing whose extents have this diagonal gets.
double tolerance_for_diagonal(double d) { return std::clamp(0.000005 * d, 0.00001, 0.0015); }

class WorldMeshBuild : public ::testing::Test {
 protected:
  // Documents of earlier tests may have lived at the same address with as many entries.
  void SetUp() override { tessellation_context() = TessellationContext{}; }
  EntityId add(std::unique_ptr<ent::Entity> e) {
    const EntityId id = e->id();
    doc.add_entity(std::move(e));
    return id;
  }
  EntityId line(double x1, double y1, double x2, double y2) {
    return add(std::make_unique<ent::Line>(doc.next_entity_id(), x1, y1, x2, y2));
  }
  WorldMesh build(BuildOptions options = {}) {
    doc.update_render_cache(core::document::BuildMode::Sequential);
    return build_world_mesh(doc, options);
  }
  const EntityRange& range_of(const WorldMesh& m, EntityId id) { return m.entity_ranges.at(m.entity_index.at(id)); }

  Document doc{"mesh"};
};

TEST_F(WorldMeshBuild, LinesGetOnePairEachAndMergeIntoOneDrawRange) {
  const EntityId a = line(0, 0, 10, 0);
  const EntityId b = line(0, 5, 10, 5);
  const WorldMesh m = build();
  ASSERT_EQ(m.lines.size(), 4u);
  EXPECT_EQ(range_of(m, a).line_first, 0u);
  EXPECT_EQ(range_of(m, a).line_count, 2u);
  EXPECT_EQ(range_of(m, b).line_first, 2u);
  EXPECT_EQ(range_of(m, b).line_count, 2u);
  ASSERT_EQ(m.draw_ranges.size(), 1u);
  EXPECT_EQ(m.draw_ranges[0], (DrawRange{DrawRangeKind::Lines, 0, 4, 0.0f}));
  // Positions are offsets from the mesh origin; depths follow the draw order.
  EXPECT_FLOAT_EQ(m.lines[2].y + static_cast<float>(m.origin.y), 5.0f);
  EXPECT_FLOAT_EQ(m.lines[0].depth, draw_order_depth(0, m.max_draw_order));
  EXPECT_FLOAT_EQ(m.lines[2].depth, 0.02f);
  EXPECT_FLOAT_EQ(m.lines[0].depth, 0.98f);
}

TEST_F(WorldMeshBuild, CirclesAndArcsFollowTheChordTolerance) {
  const EntityId c = add(std::make_unique<ent::Circle>(doc.next_entity_id(), 0, 0, 10));
  const EntityId a = add(std::make_unique<ent::Arc>(doc.next_entity_id(), 0, 0, 5, 0.0, kPi / 2));
  const WorldMesh m = build();
  const double t = tolerance_for_diagonal(std::hypot(20.0, 20.0));
  EXPECT_EQ(range_of(m, c).line_count, 2 * turn_chords(10, t));
  const auto arc_chords = static_cast<std::uint32_t>(std::max(std::ceil(turn_chords(5, t) / 4.0), 4.0));
  EXPECT_EQ(range_of(m, a).line_count, 2 * arc_chords);
  EXPECT_EQ(range_of(m, a).line_first, range_of(m, c).line_count);
  // The first and last arc vertices are its end points.
  const WorldLineVertex& first = m.lines[range_of(m, a).line_first];
  const WorldLineVertex& last = m.lines[range_of(m, a).line_first + range_of(m, a).line_count - 1];
  EXPECT_NEAR(first.x + m.origin.x, 5.0, 1e-5);
  EXPECT_NEAR(last.y + m.origin.y, 5.0, 1e-5);
}

TEST_F(WorldMeshBuild, WidePolylineGetsBandFillsBeforeItsCentreline) {
  const EntityId before = line(-5, -5, -4, -5);
  std::vector<ent::PolylineVertex> v{{0, 0, 0, 0, 2}, {10, 0, 1.0, 1, 1}, {20, 0, 0, 0, 0}};
  const EntityId p = add(std::make_unique<ent::Polyline>(doc.next_entity_id(), v, false));
  const EntityId after = line(30, 0, 31, 0);
  const WorldMesh m = build();
  // Straight tapered segment: one quad; half-circle bulge: trunc(pi * 16) = 50 steps.
  ASSERT_EQ(m.fill_pieces.size(), 2u);
  EXPECT_EQ(m.fill_pieces[0].vertices.size(), 4u);
  EXPECT_EQ(m.fill_pieces[0].indices, (std::vector<std::uint32_t>{0, 1, 2, 1, 3, 2}));
  EXPECT_EQ(m.fill_pieces[1].vertices.size(), 200u);
  EXPECT_EQ(m.fill_pieces[1].indices.size(), 300u);
  EXPECT_EQ(m.fill_depths.size(), 2u);
  const EntityRange& r = range_of(m, p);
  EXPECT_EQ(r.fill_offset, 0u);
  EXPECT_EQ(r.fill_count, 306u);
  EXPECT_GT(r.line_count, 2u);
  // The fill splits the line run: lines, fill, lines (polyline and following line merged).
  ASSERT_EQ(m.draw_ranges.size(), 3u);
  EXPECT_EQ(m.draw_ranges[0], (DrawRange{DrawRangeKind::Lines, 0, 2, 0.0f}));
  EXPECT_EQ(m.draw_ranges[1], (DrawRange{DrawRangeKind::Fills, 0, 306, 0.0f}));
  EXPECT_EQ(m.draw_ranges[2].kind, DrawRangeKind::Lines);
  EXPECT_EQ(m.draw_ranges[2].first, 2u);
  EXPECT_EQ(static_cast<std::uint32_t>(m.draw_ranges[2].count), r.line_count + range_of(m, after).line_count);
  EXPECT_EQ(range_of(m, before).fill_count, 0u);
  // Upload form: second-piece indices raised by the first piece's vertex count.
  const std::vector<std::uint32_t> joined = m.fill_indices();
  EXPECT_EQ(joined[6], 4u + m.fill_pieces[1].indices[0]);
  EXPECT_EQ(m.fill_vertices().size(), 204u);
}

TEST_F(WorldMeshBuild, TextAddsNoRangeAndPaperLayoutIsEmpty) {
  const EntityId t = add(std::make_unique<ent::Text>(doc.next_entity_id(), "abc", ent::Point2{0, 0}, 2.5));
  line(0, 0, 1, 1);
  WorldMesh m = build();
  EXPECT_EQ(m.entity_index.count(t), 0u);
  EXPECT_EQ(m.entity_ranges.size(), 1u);

  doc.switch_layout(doc.add_layout("Sheet"));
  m = build();
  EXPECT_TRUE(m.empty);
  EXPECT_TRUE(m.lines.empty());
  EXPECT_TRUE(m.entity_ranges.empty());
}

TEST_F(WorldMeshBuild, WideLineweightBecomesThickStrokes) {
  const EntityId a = line(0, 0, 10, 0);
  doc.entity_mut(a)->properties_mut().lineweight = 0.5f;  // 5 px in the render cache
  WorldMesh m = build({.lineweight_scale = 1.0f, .show_lineweights = true});
  EXPECT_TRUE(m.lines.empty());
  // One quad and two round caps of min(trunc(0.6 * 2.5) + 6, 16) = 7 triangles.
  EXPECT_EQ(range_of(m, a).thick_count, 6u + 2u * 21u);
  EXPECT_FLOAT_EQ(m.thick[0].width_px, 2.5f);
  ASSERT_EQ(m.draw_ranges.size(), 1u);
  EXPECT_EQ(m.draw_ranges[0].kind, DrawRangeKind::Thick);
  // At 1.01 px or less the line stays a line.
  m = build({.lineweight_scale = 1.01f / 5.0f, .show_lineweights = true});
  EXPECT_EQ(range_of(m, a).line_count, 2u);
  EXPECT_EQ(range_of(m, a).thick_count, 0u);
}

TEST_F(WorldMeshBuild, DashedLayerLinetypeCentresThePattern) {
  core::document::Layer dashed;
  dashed.name = "Hidden lines";
  dashed.linetype = "dashed";
  doc.layers.add(dashed);
  const EntityId a = line(0, 0, 10, 0);
  doc.entity_mut(a)->properties_mut().layer = "Hidden lines";
  const WorldMesh m = build();
  // Period 0.75: 14 dashes, the first and last 0.375 long.
  ASSERT_EQ(range_of(m, a).line_count, 28u);
  const auto x = [&](std::size_t i) { return m.lines[i].x + m.origin.x; };
  EXPECT_NEAR(x(0), 0.0, 1e-5);
  EXPECT_NEAR(x(1), 0.375, 1e-5);
  EXPECT_NEAR(x(2), 0.625, 1e-5);
  EXPECT_NEAR(x(26), 9.625, 1e-5);
  EXPECT_NEAR(x(27), 10.0, 1e-5);
}

// Large drawings are tessellated in chunks on the pool; the joined mesh must keep the draw order.
TEST_F(WorldMeshBuild, ChunkedBuildKeepsDrawOrderAndSlices) {
  std::vector<EntityId> ids;
  for (int i = 0; i < 20000; ++i) ids.push_back(line(i, 0, i, 1 + (i % 3)));
  const WorldMesh m = build();
  ASSERT_EQ(m.entity_ranges.size(), ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const EntityRange& r = range_of(m, ids[i]);
    ASSERT_EQ(r.line_first, 2 * i);
    ASSERT_EQ(r.line_count, 2u);
    ASSERT_FLOAT_EQ(m.lines[r.line_first + 1].y + static_cast<float>(m.origin.y), 1.0f + static_cast<float>(i % 3));
  }
  ASSERT_EQ(m.draw_ranges.size(), 1u);
  EXPECT_EQ(m.draw_ranges[0].count, 40000);
  EXPECT_EQ(build().lines, m.lines);
}

TEST_F(WorldMeshBuild, FacesFollowTheVisualStyle) {
  // Corners 3 and 4 equal: a triangle with three edges; bit 2 hides the edge 3-1.
  auto tri = std::make_unique<ent::Face3D>(doc.next_entity_id(), kit::Vec3{0, 0, 1}, kit::Vec3{10, 0, 1},
                                           kit::Vec3{0, 10, 5}, kit::Vec3{0, 10, 5});
  const EntityId id = add(std::move(tri));
  WorldMesh m = build({.visual_style = 0});
  EXPECT_EQ(range_of(m, id).line_count, 6u);
  EXPECT_TRUE(m.faces.empty());
  EXPECT_FLOAT_EQ(m.lines[5].z, 1.0f);  // edges keep their z
  m = build({.visual_style = 9});
  ASSERT_EQ(m.faces.size(), 3u);
  EXPECT_EQ(m.faces[0].color >> 24, 115u);
  EXPECT_EQ(m.faces[0].material[0], 128);
  m = build({.visual_style = 3});  // Realistic: faces without wire edges
  EXPECT_EQ(m.faces.size(), 3u);
  EXPECT_TRUE(m.lines.empty());
  m = build({.visual_style = 2});  // Hidden: faces in the background colour
  EXPECT_EQ(m.faces[0].color, viewport_background_color());
  static_cast<ent::Face3D*>(doc.entity_mut(id))->edge_flags = 4;
  m = build({.visual_style = 0});
  EXPECT_EQ(range_of(m, id).line_count, 4u);
}

TEST_F(WorldMeshBuild, FacesTakeTheirMaterialsShading) {
  core::document::Material copper{"Copper", {1.2f, 0.5f, -0.1f}, 0.25f, 300.0f, 0.5f};
  doc.materials.emplace(copper.name, copper);
  auto face = [&](std::optional<std::string> material) {
    auto f = std::make_unique<ent::Face3D>(doc.next_entity_id(), kit::Vec3{0, 0, 0}, kit::Vec3{10, 0, 0},
                                           kit::Vec3{0, 10, 0}, kit::Vec3{0, 10, 0});
    f->properties_mut().material = std::move(material);
    return add(std::move(f));
  };
  const EntityId named = face("COPPER");  // names compare ignoring case
  const EntityId missing = face("Bronze");
  const EntityId plain = face(std::nullopt);
  auto first_face = [](const WorldMesh& m, EntityId id) {
    // Faces are written in draw order, three vertices per triangle.
    return m.faces.at(3 * static_cast<std::size_t>(m.entity_index.at(id)));
  };
  WorldMesh m = build({.visual_style = 5});
  ASSERT_EQ(m.faces.size(), 9u);
  const WorldFaceVertex& shaded = first_face(m, named);
  EXPECT_EQ(shaded.color, pack_rgba(255, 128, 0, 128));
  EXPECT_EQ(shaded.material[0], 64);   // 0.25 x 256
  EXPECT_EQ(shaded.material[1], 255);  // capped
  for (const EntityId id : {missing, plain}) {
    EXPECT_EQ(first_face(m, id).material[0], 128);
    EXPECT_EQ(first_face(m, id).material[1], 32);
    EXPECT_EQ(first_face(m, id).color >> 24, 255u);
  }
  // X-Ray keeps its own lower alpha; Hidden paints the background whatever the material.
  m = build({.visual_style = 9});
  EXPECT_EQ(first_face(m, named).color >> 24, 115u);
  m = build({.visual_style = 2});
  EXPECT_EQ(first_face(m, named).color, viewport_background_color());
  EXPECT_EQ(first_face(m, named).material[0], 128);
}

TEST(FaceShade, MaterialCodesAndAlpha) {
  core::document::Material m{"M", {0.2f, 0.4f, 0.6f}, 2.0f, 12.4f, 1.5f};
  FaceShade s = face_shade(pack_rgba(9, 9, 9, 255), 5, 0, &m);
  EXPECT_EQ(s.color, pack_rgba(51, 102, 153, 255));  // opacity above 1 keeps the style alpha
  EXPECT_EQ(s.material, (MaterialCode{255, 12}));
  m.opacity = std::nanf("");
  m.specular = -1.0f;
  s = face_shade(0, 9, 0, &m);
  EXPECT_EQ(s.color >> 24, 115u);
  EXPECT_EQ(s.material[0], 0);
  EXPECT_EQ(face_shade(pack_rgba(1, 2, 3, 0), 6, 0, nullptr).color, pack_rgba(1, 2, 3, 255));
}

TEST(LineEmitters, DotsSubdivisionAndBulges) {
  TessellationContext& ctx = tessellation_context();
  ctx.origin = {};
  std::vector<WorldLineVertex> lines;
  const std::vector<std::pair<double, bool>> dotted{{0.0, true}, {0.25, false}};
  emit_dashed_segment(0, 0, 1, 0, 0xFF, dotted, 1.0, lines);
  EXPECT_TRUE(lines.empty());
  const std::vector<WorldLineVertex> dots = take_pending_dots();
  ASSERT_EQ(dots.size(), 4u);
  EXPECT_FLOAT_EQ(dots[3].x, 0.75f);

  emit_dashed_segment(0, 0, 10, 0, 0xFF, dotted, 0.0, lines);  // scale 0: nothing
  EXPECT_TRUE(lines.empty());
  EXPECT_TRUE(take_pending_dots().empty());

  emit_circle(0, 0, 1e-7, 0xFF, lines);
  EXPECT_EQ(lines.size(), 16u);
  lines.clear();
  ctx.chord_tolerance = 0.01;
  emit_circle(0, 0, 100, 0xFF, lines);
  EXPECT_EQ(lines.size(), 2u * 223u);
  lines.clear();
  ctx.chord_tolerance = 0.1;  // a unit half circle then gets 24 chords per turn: 12 lines
  emit_bulge_arc({0, 0}, {2, 0}, 1.0, 0xFF, lines);
  EXPECT_EQ(lines.size(), 24u);
  EXPECT_NEAR(lines[12].y, -1.0f, 1e-5);  // positive bulge: counter-clockwise from (0,0) to (2,0) dips below
  ctx.chord_tolerance = 0.0015;
}

TEST(ThickStrokes, QuadsJoinsAndCaps) {
  std::vector<WorldThickVertex> thick;
  const std::vector<WorldLineVertex> one{{0, 0, 0, 1, 0.5f}, {10, 0, 0, 1, 0.5f}};
  emit_thick_strokes(one, 3.0f, thick);
  EXPECT_EQ(thick.size(), 6u + 42u);
  EXPECT_EQ(thick[2].side, 1.0f);
  EXPECT_EQ(thick[2].end_sel, 1.0f);
  EXPECT_EQ(thick[6].end_sel, 2.0f);

  thick.clear();
  std::vector<WorldLineVertex> square;
  const float c[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  for (int i = 0; i < 4; ++i) {
    square.push_back({c[i][0], c[i][1], 0, 1, 0.5f});
    square.push_back({c[i + 1][0], c[i + 1][1], 0, 1, 0.5f});
  }
  emit_thick_strokes(square, 1.0f, thick);
  EXPECT_EQ(thick.size(), 4u * 6u + 4u * 3u * 6u);  // 4 quads, 4 round joins of 6 triangles, no caps

  thick.clear();
  emit_miter_join({-1, 0}, {0, 0}, {0, 1}, 2.0f, 1, 0.5f, thick);
  ASSERT_EQ(thick.size(), 12u);
  EXPECT_NEAR(thick[2].side, std::sqrt(2.0f), 1e-5);
  thick.clear();
  const double a = 10.0 * kPi / 180.0;
  emit_miter_join({std::cos(a), std::sin(a)}, {0, 0}, {1, 0}, 2.0f, 1, 0.5f, thick);
  EXPECT_EQ(thick[2].side, 4.0f);
}

// The installed line buffer as the GPU would hold it after the drains.
struct GpuLines {
  InstalledWorldMesh installed;
  WorldMeshFrameData frame;
  std::vector<WorldLineVertex> buffer;

  void install(const WorldMesh& m) {
    installed = InstalledWorldMesh::from_mesh(m);
    buffer = m.lines;
    frame.reset_after_upload(static_cast<std::uint32_t>(buffer.size()));
  }
  std::vector<WorldLineVertex> lines_of(EntityId id) const {
    const EntityRange& r = installed.entity_ranges.at(installed.entity_index.at(id));
    return {buffer.begin() + r.line_first, buffer.begin() + r.line_first + r.line_count};
  }
};

std::vector<WorldLineVertex> lines_of(const WorldMesh& m, EntityId id) {
  const EntityRange& r = m.entity_ranges.at(m.entity_index.at(id));
  return {m.lines.begin() + r.line_first, m.lines.begin() + r.line_first + r.line_count};
}

TEST_F(WorldMeshBuild, PatchRewritesOnlyTheEditedEntity) {
  const EntityId a = line(0, 0, 10, 0);
  const EntityId b = line(0, 5, 10, 5);
  GpuLines gpu;
  gpu.install(build());
  const std::vector<WorldLineVertex> before = gpu.buffer;

  static_cast<ent::Line*>(doc.entity_mut(b))->end = {10, 8};
  doc.update_render_cache_entity(b);
  EXPECT_EQ(patch_world_vbo_entity(gpu.installed, gpu.frame, doc, b), PatchKind::InPlace);
  gpu.frame.drain_into(gpu.buffer);
  ASSERT_EQ(gpu.buffer.size(), before.size());
  EXPECT_EQ(gpu.buffer[0], before[0]);
  EXPECT_EQ(gpu.buffer[1], before[1]);
  EXPECT_EQ(gpu.lines_of(b), lines_of(build(), b));
  EXPECT_EQ(gpu.installed.entity_ranges[gpu.installed.entity_index.at(b)].bounds[3], 8.0);

  // Dashed now: more vertices, the old slice goes blank and the new one is appended.
  doc.entity_mut(a)->properties_mut().linetype_pattern.kind = ent::LinePatternKind::Dashed;
  doc.update_render_cache_entity(a);
  EXPECT_EQ(patch_world_vbo_entity(gpu.installed, gpu.frame, doc, a), PatchKind::DeadRangeAndAppend);
  gpu.frame.drain_into(gpu.buffer);
  EXPECT_EQ(gpu.buffer[0], kBlankLineVertex);
  EXPECT_EQ(gpu.buffer[1], kBlankLineVertex);
  EXPECT_EQ(gpu.installed.entity_ranges[gpu.installed.entity_index.at(a)].line_first, 4u);
  EXPECT_EQ(gpu.lines_of(a), lines_of(build(), a));
  EXPECT_EQ(gpu.installed.draw_ranges.back().first, 4u);
}

TEST_F(WorldMeshBuild, TwoAppendsInOneFrameFollowEachOther) {
  WorldMeshFrameData frame;
  frame.reset_after_upload(10);
  const std::vector<WorldLineVertex> four(4), six(6);
  EXPECT_EQ(frame.append_line_vertices(four), 10u);
  EXPECT_EQ(frame.append_line_vertices(six), 14u);
}

TEST_F(WorldMeshBuild, PatchRefusesWhatItCannotRewrite) {
  std::vector<ent::PolylineVertex> v{{0, 0, 0, 1, 1}, {10, 0, 0, 1, 1}};
  const EntityId wide = add(std::make_unique<ent::Polyline>(doc.next_entity_id(), v, false));
  const EntityId text = add(std::make_unique<ent::Text>(doc.next_entity_id(), "x", ent::Point2{0, 0}, 1.0));
  const EntityId dotted = line(0, 0, 10, 0);
  GpuLines gpu;
  gpu.install(build());
  EXPECT_FALSE(patch_world_vbo_entity(gpu.installed, gpu.frame, doc, wide));
  EXPECT_FALSE(patch_world_vbo_entity(gpu.installed, gpu.frame, doc, text));
  doc.entity_mut(dotted)->properties_mut().linetype_pattern.kind = ent::LinePatternKind::Dotted;
  doc.update_render_cache_entity(dotted);
  EXPECT_FALSE(patch_world_vbo_entity(gpu.installed, gpu.frame, doc, dotted));
  EXPECT_TRUE(take_pending_dots().empty());
  EXPECT_TRUE(gpu.frame.snapshot().patches.empty());
}

// A scripted edit sequence: moves and linetype changes are patched, adds and deletes rebuild (as
// the viewport does when a patch answers false). Every entity must then show exactly the lines a
// fresh build gives it.
TEST_F(WorldMeshBuild, PatchedMeshMatchesFreshBuildAfterEdits) {
  std::vector<EntityId> ids;
  for (int i = 0; i < 6; ++i) ids.push_back(line(i, 0, i, 10));
  ids.push_back(add(std::make_unique<ent::Circle>(doc.next_entity_id(), 20, 20, 3)));
  ids.push_back(add(std::make_unique<ent::Arc>(doc.next_entity_id(), 20, 20, 5, 0.0, 2.0)));
  GpuLines gpu;
  gpu.install(build());

  const auto patch_or_rebuild = [&](EntityId id) {
    doc.update_render_cache_entity(id);
    if (!patch_world_vbo_entity(gpu.installed, gpu.frame, doc, id)) gpu.install(build());
    gpu.frame.drain_into(gpu.buffer);
  };
  static_cast<ent::Line*>(doc.entity_mut(ids[2]))->end = {2, 30};
  patch_or_rebuild(ids[2]);
  doc.entity_mut(ids[3])->properties_mut().linetype_pattern.kind = ent::LinePatternKind::Center;
  patch_or_rebuild(ids[3]);
  static_cast<ent::Circle*>(doc.entity_mut(ids[6]))->radius = 4;
  patch_or_rebuild(ids[6]);
  doc.entity_mut(ids[7])->properties_mut().linetype_pattern.kind = ent::LinePatternKind::Hidden;
  patch_or_rebuild(ids[7]);
  doc.remove_entity(ids[1]);
  ids.erase(ids.begin() + 1);
  gpu.install(build());
  ids.push_back(line(-5, -5, 5, 5));
  gpu.install(build());
  static_cast<ent::Line*>(doc.entity_mut(ids.back()))->start = {-6, -6};
  patch_or_rebuild(ids.back());
  doc.entity_mut(ids[0])->properties_mut().linetype_pattern.kind = ent::LinePatternKind::Phantom;
  patch_or_rebuild(ids[0]);

  const WorldMesh fresh = build();
  ASSERT_EQ(gpu.installed.entity_index.size(), fresh.entity_index.size());
  for (EntityId id : ids) {
    SCOPED_TRACE(id.value);
    EXPECT_EQ(gpu.lines_of(id), lines_of(fresh, id));
    EXPECT_EQ(gpu.installed.entity_ranges[gpu.installed.entity_index.at(id)].bounds,
              fresh.entity_ranges[fresh.entity_index.at(id)].bounds);
  }
}

TEST(DrawRanges, MergeRules) {
  std::vector<DrawRange> r;
  push_merged_range(r, {DrawRangeKind::Lines, 0, 4, 0});
  push_merged_range(r, {DrawRangeKind::Lines, 4, 2, 0});
  push_merged_range(r, {DrawRangeKind::Fills, 0, 6, 0});
  push_merged_range(r, {DrawRangeKind::Fills, 24, 3, 0});
  push_merged_range(r, {DrawRangeKind::Lines, 8, 2, 0});
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[0].count, 6);
  EXPECT_EQ(r[1].count, 9);
  EXPECT_EQ(r[2].first, 8u);
  push_merged_range(r, {DrawRangeKind::Points, 0, 1, 0});
  push_merged_range(r, {DrawRangeKind::Points, 1, 1, 0});
  EXPECT_EQ(r.size(), 5u);  // point ranges never merge
  EXPECT_EQ(lineweight_group_pixels(25), 1.0f);
  EXPECT_EQ(lineweight_group_pixels(50), 5.0f);
  EXPECT_EQ(lineweight_group_pixels(211), 15.0f);
  EXPECT_EQ(lineweight_group_pixels(300), 21.0f);
}

}  // namespace
}  // namespace orvo::ui::viewport::mesh

namespace orvo::ui::viewport::mesh {
namespace {

// clip = M * (x, y, z, 1), M column-major.
std::array<double, 4> apply(const std::array<float, 16>& m, double x, double y, double z) {
  std::array<double, 4> out{};
  for (int row = 0; row < 4; ++row) {
    out[row] = m[row] * x + m[4 + row] * y + m[8 + row] * z + m[12 + row];
  }
  return out;
}

TEST(ViewProjection, TopViewMatchesThe2DPathAndNearerIsSmallerDepth) {
  ViewProjectionInput in;
  in.azimuth = -std::numbers::pi / 2;
  in.elevation = std::numbers::pi / 2;
  in.zoom = 2.0;
  in.width = 400;
  in.height = 300;
  in.viewport_cx = 200;
  in.viewport_cy = 150;
  const std::array<float, 16> m = build_view_proj(in);
  // 2D path: screen = centre + (dx, -dy) * zoom, clip = (2 sx / W - 1, 1 - 2 sy / H).
  const auto c = apply(m, 10, 5, 0);
  EXPECT_NEAR(c[0], 2.0 * (200 + 10 * 2.0) / 400 - 1.0, 1e-6);
  EXPECT_NEAR(c[1], 1.0 - 2.0 * (150 - 5 * 2.0) / 300, 1e-6);
  EXPECT_NEAR(c[3], 1.0, 1e-12);
  EXPECT_LT(apply(m, 0, 0, 10)[2], apply(m, 0, 0, 0)[2]);  // the eye looks down from +z
  in.perspective = true;
  const std::array<float, 16> p = build_view_proj(in);
  EXPECT_LT(apply(p, 0, 0, 10)[3], 1.0);  // nearer the eye: smaller w, larger on screen
}

}  // namespace
}  // namespace orvo::ui::viewport::mesh
