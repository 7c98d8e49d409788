#include <hovik/tess/edge_sampler.hpp>
#include <hovik/tess/face_tess.hpp>
#include <hovik/tess/surface_eval.hpp>
#include <hovik/topo/edit.hpp>
#include <hovik/topo/sample.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <span>
#include <string>

namespace hovik::tess {
namespace {

using geom::Point3;
constexpr double kPi = std::numbers::pi;

struct Measures {
  double volume = 0.0;
  double area = 0.0;
};

// Volume by the divergence theorem and area, from complete triangles only.
Measures measure(const TessMesh& m) {
  Measures out;
  for (std::size_t i = 0; i + 2 < m.triangle_indices.size(); i += 3) {
    const Point3 a = m.positions[m.triangle_indices[i]], b = m.positions[m.triangle_indices[i + 1]],
                 c = m.positions[m.triangle_indices[i + 2]];
    out.volume += a.dot(b.cross(c)) / 6.0;
    out.area += (b - a).cross(c - a).length() / 2.0;
  }
  return out;
}

// Every triangle winds counter-clockwise around its vertex normals.
void expect_outward_winding(const TessMesh& m) {
  std::size_t bad = 0;
  for (std::size_t i = 0; i + 2 < m.triangle_indices.size(); i += 3) {
    const std::uint32_t ia = m.triangle_indices[i], ib = m.triangle_indices[i + 1], ic = m.triangle_indices[i + 2];
    const Point3 n = (m.positions[ib] - m.positions[ia]).cross(m.positions[ic] - m.positions[ia]);
    const Point3 avg = m.normals[ia] + m.normals[ib] + m.normals[ic];
    if (n.dot(avg) < 0.0) ++bad;
  }
  EXPECT_EQ(bad, 0u);
}

const TessOptions kDisplay{};
const TessOptions kFine{.chord_tolerance = 0.002, .angle_tolerance = 0.26, .crease_angle = 0.2617994,
                        .min_segments = 1, .max_points = 512};

TEST(TessellateBody, BoxGivesTwelveTrianglesAndTwelveDrawnEdges) {
  topo::Model model;
  const auto box = topo::make_box(model, 2, 3, 4, {0, 0, 0});
  ASSERT_TRUE(box);
  const TessMesh m = tessellate_body(model, *box, kDisplay);
  EXPECT_EQ(m.triangle_indices.size(), 36u);
  EXPECT_EQ(m.positions.size(), 48u);
  EXPECT_EQ(m.normals.size(), 48u);
  EXPECT_EQ(m.segments.size(), 12u);
  EXPECT_TRUE(m.colors.empty());
  EXPECT_TRUE(m.diagnostics.empty());
  for (std::size_t i = 24; i < 48; ++i) EXPECT_EQ(m.normals[i], (Point3{0, 0, 1}));
  const Measures mm = measure(m);
  EXPECT_NEAR(mm.volume, 24.0, 1e-12);
  EXPECT_NEAR(mm.area, 2 * (6.0 + 8.0 + 12.0), 1e-12);
  expect_outward_winding(m);
}

TEST(TessellateBody, StaleBodyGivesAnEmptyMesh) {
  topo::Model model;
  const TessMesh m = tessellate_body(model, topo::BodyHandle{3, 0}, kDisplay);
  EXPECT_TRUE(m.positions.empty() && m.triangle_indices.empty() && m.segments.empty() && m.diagnostics.empty());
}

TEST(TessellateBody, ColouredBodyColoursEveryPosition) {
  topo::Model model;
  const auto box = topo::make_box(model, 1, 1, 1, {0, 0, 0});
  ASSERT_TRUE(box);
  model.bodies.get_mut(*box)->color = std::array<float, 4>{1, 0, 0, 1};
  const TessMesh m = tessellate_body(model, *box, kDisplay);
  EXPECT_EQ(m.colors.size(), m.positions.size());
}

struct PrimitiveCase {
  const char* name;
  std::function<kit::Result<topo::BodyHandle, KernelError>(topo::Model&)> build;
  double volume;
  double area;  // 0: not checked
};

double ngon_area(double r, int n) { return 0.5 * n * r * r * std::sin(2 * kPi / n); }

TEST(TessellateBody, PrimitivesMatchTheirExactVolumeAndArea) {
  const double r = 10.0, h = 7.0;
  const double frustum_top = ngon_area(5.0, 6), frustum_base = ngon_area(10.0, 6);
  const PrimitiveCase cases[] = {
      {"box", [](topo::Model& m) { return topo::make_box(m, 3, 4, 5, {1, 2, 3}); }, 60.0, 94.0},
      {"cylinder", [&](topo::Model& m) { return topo::make_cylinder(m, r, h, {0, 0, 0}); }, kPi * r * r * h,
       2 * kPi * r * r + 2 * kPi * r * h},
      {"cone frustum", [&](topo::Model& m) { return topo::make_cone(m, r, h, {0, 0, 0}); },
       kPi * h / 3.0 * (r * r + r * r / 2 + r * r / 4), 0.0},
      {"sphere", [&](topo::Model& m) { return topo::make_sphere(m, r, {1, 1, 1}); }, 4.0 / 3.0 * kPi * r * r * r,
       4 * kPi * r * r},
      {"pyramid", [&](topo::Model& m) { return topo::make_pyramid(m, 10.0, 0.0, h, 6, {0, 0, 0}); },
       ngon_area(10.0, 6) * h / 3.0, 0.0},
      {"pyramid frustum", [&](topo::Model& m) { return topo::make_pyramid(m, 10.0, 5.0, h, 6, {0, 0, 0}); },
       h / 3.0 * (frustum_top + frustum_base + std::sqrt(frustum_top * frustum_base)), 0.0},
  };
  for (const PrimitiveCase& c : cases) {
    SCOPED_TRACE(c.name);
    topo::Model model;
    const auto body = c.build(model);
    ASSERT_TRUE(body);
    const TessMesh m = tessellate_body(model, *body, kFine);
    EXPECT_TRUE(m.diagnostics.empty());
    const Measures mm = measure(m);
    EXPECT_NEAR(mm.volume / c.volume, 1.0, 1e-3);
    if (c.area > 0.0) {
      EXPECT_NEAR(mm.area / c.area, 1.0, 1e-3);
    }
    expect_outward_winding(m);
  }
}

TEST(TessellateBody, CylinderDrawsCapEdgesButNotSmoothSideEdges) {
  topo::Model model;
  const auto cyl = topo::make_cylinder(model, 1.0, 2.0, {0, 0, 0});
  ASSERT_TRUE(cyl);
  const TessMesh m = tessellate_body(model, *cyl, kDisplay);
  // Eight quarter circles of 5 samples each are drawn, the four seam lines between side faces are not.
  EXPECT_EQ(m.segments.size(), 8u * 4u);
}

// A face that cannot be triangulated is left out with one diagnostic; the others stay.
TEST(TessellateBody, FailingFaceIsIsolated) {
  topo::Model model;
  const auto box = topo::make_box(model, 1, 1, 1, {0, 0, 0});
  ASSERT_TRUE(box);
  const std::vector<topo::FaceHandle> faces = model.body_faces(*box);
  // Face 0 becomes a loop-less sphere, meshed as a uniform grid, which these options make
  // impossible (max_points below min_segments).
  topo::Face* bad = model.faces.get_mut(faces[0]);
  bad->surface = model.surfaces.insert(geom::Surface{geom::Sphere{geom::Frame{}, 1.0}});
  bad->loops.clear();
  TessOptions opts = kDisplay;
  opts.min_segments = 4;
  opts.max_points = 2;
  const TessMesh m = tessellate_body(model, *box, opts);
  ASSERT_EQ(m.diagnostics.size(), 1u);
  EXPECT_EQ(m.diagnostics[0].face, faces[0]);
  EXPECT_EQ(m.diagnostics[0].level, 1);
  EXPECT_EQ(m.diagnostics[0].message,
            "yüz tessellation başarısız (max_points, min_segments değerinden küçük); yüz atlandı");
  EXPECT_EQ(m.triangle_indices.size(), 5u * 2u * 3u);
}

TEST(TessellateBody, SkippedFacesCarryTheirDiagnostic) {
  topo::Model model;
  const auto box = topo::make_box(model, 1, 1, 1, {0, 0, 0});
  ASSERT_TRUE(box);
  const std::vector<topo::FaceHandle> faces = model.body_faces(*box);
  model.faces.get_mut(faces[1])->surface = topo::SurfaceHandle{999, 0};
  model.faces.get_mut(faces[2])->loops.clear();
  const TessMesh m = tessellate_body(model, *box, kDisplay);
  ASSERT_EQ(m.diagnostics.size(), 2u);
  EXPECT_EQ(m.diagnostics[0], (TessDiagnostic{"dangling surface; yüz atlandı", faces[1], 1}));
  EXPECT_EQ(m.diagnostics[1],
            (TessDiagnostic{"loop yok ve yüzey sınırsız (plane/cylinder/cone — v ekseni sonsuz); yüz atlandı", faces[2], 1}));
  EXPECT_EQ(m.triangle_indices.size(), 4u * 2u * 3u);
}

TEST(TessellateBody, SameBodyGivesTheSameMesh) {
  topo::Model model;
  const auto sphere = topo::make_sphere(model, 2.0, {0, 0, 0});
  ASSERT_TRUE(sphere);
  const TessMesh a = tessellate_body(model, *sphere, kDisplay);
  const TessMesh b = tessellate_body(model, *sphere, kDisplay);
  EXPECT_EQ(a.triangle_indices, b.triangle_indices);
  EXPECT_EQ(a.positions, b.positions);
  EXPECT_EQ(a.segments, b.segments);
}

// Side edges of a nearly upright frustum are drawn only where neighbouring sides turn by more
// than the 15° crease angle: 36 sides turn by 10°, 18 sides by 20°.
TEST(TessellateBody, CreaseAngleDecidesWhichEdgesAreDrawn) {
  for (const auto& [sides, drawn_per_side] : {std::pair{36, 2u}, std::pair{18, 3u}}) {
    topo::Model model;
    const auto body = topo::make_pyramid(model, 10.0, 9.99, 10.0, static_cast<std::uint64_t>(sides), {0, 0, 0});
    ASSERT_TRUE(body);
    const TessMesh m = tessellate_body(model, *body, kDisplay);
    EXPECT_EQ(m.segments.size(), drawn_per_side * static_cast<unsigned>(sides)) << sides;
  }
}

// A body of one loop-less face on `surface`.
topo::BodyHandle single_face_body(topo::Model& model, geom::Surface surface, bool same_sense) {
  const topo::BodyHandle body = model.bodies.insert(topo::Body{});
  const topo::LumpHandle lump = model.lumps.insert(topo::Lump{{}, body});
  const topo::ShellHandle shell = model.shells.insert(topo::Shell{{}, lump, true});
  const topo::SurfaceHandle sh = model.surfaces.insert(std::move(surface));
  const topo::FaceHandle face = model.faces.insert(topo::Face{{}, shell, sh, same_sense});
  model.bodies.get_mut(body)->lumps.push_back(lump);
  model.lumps.get_mut(lump)->shells.push_back(shell);
  model.shells.get_mut(shell)->faces.push_back(face);
  return body;
}

TEST(TessellateBody, LooplessClosedSurfacesAreMeshedWhole) {
  const double r = 10.0, big = 30.0, small = 5.0;
  const struct {
    const char* name;
    geom::Surface surface;
    double volume;
  } cases[] = {
      {"sphere", geom::Surface{geom::Sphere{geom::Frame{}, r}}, 4.0 / 3.0 * kPi * r * r * r},
      {"torus", geom::Surface{geom::Torus{geom::Frame{}, big, small}}, 2.0 * kPi * kPi * big * small * small},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const bool sense : {true, false}) {
      topo::Model model;
      const topo::BodyHandle body = single_face_body(model, c.surface, sense);
      const TessMesh m = tessellate_body(model, body, kFine);
      EXPECT_TRUE(m.diagnostics.empty());
      EXPECT_TRUE(m.segments.empty());
      EXPECT_NEAR(measure(m).volume / c.volume, sense ? 1.0 : -1.0, 1e-3);
      expect_outward_winding(m);
    }
  }
  // A sphere's first grid row sits on the pole, where the normal falls back to ±z.
  topo::Model model;
  const topo::BodyHandle body = single_face_body(model, geom::Surface{geom::Sphere{geom::Frame{}, 1.0}}, false);
  const TessMesh m = tessellate_body(model, body, kDisplay);
  ASSERT_FALSE(m.normals.empty());
  EXPECT_EQ(m.normals[0], (Point3{0, 0, -1}));
}

// Faces with holes: a box top with a square hole (planar, ear clipping with a bridge) and a
// cylinder side with a rectangular hole in (u, v) (the constrained chain), each hole filled by
// a new face; the solids keep their volume and area, and no face is skipped.
TEST(TessellateBody, FacesWithHolesKeepTheSolidWhole) {
  {
    topo::Model model;
    const auto box = topo::make_box(model, 4, 4, 2, {0, 0, 0});
    ASSERT_TRUE(box);
    const auto faces = model.body_faces(*box);
    const std::vector<Point3> square{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};  // top is faces[1]
    ASSERT_TRUE(topo::add_hole(model, faces[1], square));
    const TessMesh m = tessellate_body(model, *box, kDisplay);
    EXPECT_TRUE(m.diagnostics.empty());
    const Measures mm = measure(m);
    EXPECT_NEAR(mm.volume, 32.0, 1e-9);
    EXPECT_NEAR(mm.area, 2 * 16.0 + 4 * 8.0, 1e-9);
    expect_outward_winding(m);
  }
  {
    topo::Model model;
    const double r = 10.0, h = 7.0;
    const auto cyl = topo::make_cylinder(model, r, h, {0, 0, 0});
    ASSERT_TRUE(cyl);
    topo::FaceHandle side{};
    for (const topo::FaceHandle f : model.body_faces(*cyl)) {
      const geom::Surface* s = model.surfaces.get(model.faces.get(f)->surface);
      if (s != nullptr && s->kind_index() == geom::SurfaceKind::Cylinder) {
        side = f;
        break;
      }
    }
    const topo::Face& face = *model.faces.get(side);
    const geom::Surface& surface = *model.surfaces.get(face.surface);
    // The middle of the side face in (u, v), from its vertices.
    double u_mid = 0.0;
    int count = 0;
    for (const topo::CoedgeHandle c : model.loop_coedges(face.loops[0])) {
      const auto v = model.coedge_start(c);
      if (!v) continue;
      const kit::Vec2 uv = surface.inverse(model.vertices.get(*v)->point);
      if (uv.y > 0.5 * h) continue;
      u_mid += uv.x;
      ++count;
    }
    u_mid /= count;
    std::vector<Point3> hole;
    for (const kit::Vec2 uv : {kit::Vec2{u_mid - 0.3, 2.0}, kit::Vec2{u_mid + 0.3, 2.0}, kit::Vec2{u_mid + 0.3, 5.0},
                               kit::Vec2{u_mid - 0.3, 5.0}}) {
      hole.push_back(surface.evaluate(uv.x, uv.y).point);
    }
    if (!face.same_sense) std::reverse(hole.begin(), hole.end());
    ASSERT_TRUE(topo::add_hole(model, side, hole));
    ASSERT_EQ(model.faces.get(side)->loops.size(), 2u);
    const TessMesh m = tessellate_body(model, *cyl, kFine);
    EXPECT_TRUE(m.diagnostics.empty());
    // The filler face runs along its parameter rectangle, so it is meshed as a grid on the
    // surface itself: the solid stays the whole cylinder (up to the crack along the hole's
    // chord edges, which the grid does not share).
    EXPECT_NEAR(measure(m).volume / (kPi * r * r * h), 1.0, 1e-3);
    expect_outward_winding(m);
  }
}

// A solid whose curved side runs from a base circle (radius r in z = 0) up to a single point
// on the axis, as ACIS writes a cone: the side face's second loop holds that point alone, on an
// edge that starts and ends there. A flat disc closes the base.
topo::BodyHandle solid_closing_at_point(topo::Model& model, geom::Surface side, double r, Point3 tip) {
  const topo::BodyHandle body = model.bodies.insert(topo::Body{});
  const topo::LumpHandle lump = model.lumps.insert(topo::Lump{{}, body});
  const topo::ShellHandle shell = model.shells.insert(topo::Shell{{}, lump, true});
  const topo::VertexHandle rim_vertex = model.vertices.insert(topo::Vertex{{}, Point3{r, 0, 0}});
  const topo::VertexHandle tip_vertex = model.vertices.insert(topo::Vertex{{}, tip});
  const topo::CurveHandle circle = model.curves.insert(geom::Curve{geom::Circle{geom::Frame{}, r}});
  const topo::EdgeHandle rim = model.edges.insert(topo::Edge{{}, circle, rim_vertex, rim_vertex});
  // The point edge carries a zero-length line through the point, as the ACIS reader gives it.
  const topo::CurveHandle point_line = model.curves.insert(geom::Curve{geom::Line{tip, {1, 0, 0}}});
  const topo::EdgeHandle point_edge = model.edges.insert(topo::Edge{{}, point_line, tip_vertex, tip_vertex});

  const topo::SurfaceHandle side_surface = model.surfaces.insert(std::move(side));
  const topo::FaceHandle side_face = model.faces.insert(topo::Face{{}, shell, side_surface, true});
  const topo::LoopEntry rim_forward[] = {{rim, true}};
  const topo::LoopEntry at_tip[] = {{point_edge, true}};
  for (const std::span<const topo::LoopEntry> entries : {std::span(rim_forward), std::span(at_tip)}) {
    const auto loop = model.add_loop(side_face, entries);
    EXPECT_TRUE(loop);
    if (loop) model.faces.get_mut(side_face)->loops.push_back(*loop);
  }
  const topo::SurfaceHandle base_surface =
      model.surfaces.insert(geom::Surface{geom::Plane{geom::Frame::from_origin_normal({0, 0, 0}, {0, 0, -1})}});
  const topo::FaceHandle base_face = model.faces.insert(topo::Face{{}, shell, base_surface, true});
  const topo::LoopEntry rim_reversed[] = {{rim, false}};
  const auto base_loop = model.add_loop(base_face, rim_reversed);
  EXPECT_TRUE(base_loop);
  if (base_loop) model.faces.get_mut(base_face)->loops.push_back(*base_loop);

  model.shells.get_mut(shell)->faces = {side_face, base_face};
  model.lumps.get_mut(lump)->shells = {shell};
  model.bodies.get_mut(body)->lumps = {lump};
  return body;
}

// The side's (u, v) outline is a line with no area; it must still be meshed up to the point.
TEST(TessellateBody, SideEndingAtAPointReachesThePoint) {
  const double r = 2.0, h = 3.0;
  const struct {
    const char* name;
    geom::Surface side;
    Point3 tip;
    double volume;
  } cases[] = {
      {"cone to its apex", geom::Surface{geom::Cone{geom::Frame{}, r, -std::atan(r / h)}}, Point3{0, 0, h},
       kPi * r * r * h / 3.0},
      {"hemisphere to its pole", geom::Surface{geom::Sphere{geom::Frame{}, r}}, Point3{0, 0, r},
       2.0 / 3.0 * kPi * r * r * r},
  };
  const TessOptions fine{.chord_tolerance = 0.0005, .angle_tolerance = 0.02};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    topo::Model model;
    const topo::BodyHandle body = solid_closing_at_point(model, c.side, r, c.tip);
    const TessMesh m = tessellate_body(model, body, fine);
    EXPECT_TRUE(m.diagnostics.empty());
    EXPECT_NEAR(measure(m).volume / c.volume, 1.0, 1e-3);
    expect_outward_winding(m);
  }
}

TEST(SampleEdge, LinesCirclesAndVertexPoints) {
  const TessOptions opts = kDisplay;
  const geom::Curve line = geom::line_between({0, 0, 0}, {5, 0, 0});
  EXPECT_EQ(sample_edge(line, Point3{0, 0, 0}, Point3{5, 0, 0}, opts).size(), 2u);
  EXPECT_TRUE(sample_edge(line, Point3{0, 0, 0}, std::nullopt, opts).empty());

  const geom::Curve circle{geom::Circle{geom::Frame{}, 1.0}};
  EXPECT_EQ(sample_edge(circle, std::nullopt, std::nullopt, opts).size(), 17u);
  // Coinciding vertices: a full turn that starts and ends on the vertex itself.
  const Point3 v{1.0, 1e-13, 0.0};
  const auto full = sample_edge(circle, v, v, opts);
  EXPECT_EQ(full.size(), 17u);
  EXPECT_EQ(full.front(), v);
  EXPECT_EQ(full.back(), v);
  // From -10° to 10° sweeps 20° through 0; the other way 340°.
  const double d = 10.0 * kPi / 180.0;
  const Point3 a{std::cos(-d), std::sin(-d), 0}, b{std::cos(d), std::sin(d), 0};
  const auto short_arc = sample_edge(circle, a, b, opts);
  const auto long_arc = sample_edge(circle, b, a, opts);
  EXPECT_LT(short_arc.size(), long_arc.size());
  for (const Point3& p : short_arc) EXPECT_GT(p.x, 0.98);
}

TEST(ParamGrid, PlanarRectangleIsOneLeaf) {
  const geom::Surface plane{geom::Plane{geom::Frame{}}};
  auto m = tessellate_param_box(plane, {0, 2, 0, 1}, true, kDisplay);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->positions.size(), 4u);
  EXPECT_EQ(m->triangle_indices.size(), 6u);
  EXPECT_EQ(m->normals[0], (Point3{0, 0, 1}));
  auto flipped = tessellate_param_box(plane, {0, 2, 0, 1}, false, kDisplay);
  ASSERT_TRUE(flipped);
  EXPECT_EQ(flipped->normals[0], (Point3{0, 0, -1}));
  auto thin = tessellate_param_box(plane, {0, 2, 0, 1e-13}, true, kDisplay);
  ASSERT_TRUE(thin);
  EXPECT_TRUE(thin->positions.empty());
}

TEST(ParamGrid, FullTurnUsesTheUniformGridWithinSlack) {
  const geom::Surface cyl{geom::Cylinder{geom::Frame{}, 1.0}};
  const double two_pi = 2 * kPi;
  auto uniform = tessellate_param_box(cyl, {0, two_pi + 5e-7, 0, 1}, true, kDisplay);
  auto adaptive = tessellate_param_box(cyl, {0, two_pi + 2e-6, 0, 1}, true, kDisplay);
  ASSERT_TRUE(uniform && adaptive);
  // The uniform grid is rows of (nu + 1) vertices: 17 around a unit circle at this tolerance.
  EXPECT_EQ(uniform->positions.size() % 17, 0u);
  EXPECT_NE(uniform->positions.size(), adaptive->positions.size());
  // Lattice corners are shared: no two adaptive vertices coincide.
  for (std::size_t i = 0; i < adaptive->positions.size(); ++i) {
    for (std::size_t j = i + 1; j < adaptive->positions.size(); ++j) {
      EXPECT_GT(adaptive->positions[i].distance(adaptive->positions[j]), 0.0);
    }
  }
}

TEST(ParamGrid, SphereBoxLeavesThePoleOutOfTheURange) {
  const geom::Surface sphere{geom::Sphere{geom::Frame{}, 1.0}};
  const std::vector<Point3> pts{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
  const ParamBox box = surface_param_box(sphere, pts);
  EXPECT_NEAR(box.u_lo, 0.0, 1e-12);
  EXPECT_NEAR(box.u_hi, kPi / 2, 1e-12);
  EXPECT_NEAR(box.v_lo, 0.0, 1e-12);
  EXPECT_NEAR(box.v_hi, kPi / 2, 1e-12);
  const auto flags = pole_flags(sphere, std::vector<kit::Vec2>{{0.3, kPi / 2}, {0.3, 0.0}});
  EXPECT_EQ(flags[0], (PoleFlags{true, false}));
  EXPECT_EQ(flags[1], (PoleFlags{false, false}));
}

}  // namespace
}  // namespace hovik::tess
