// Screen primitives of paper-space pages: the stretched dashes of one segment, circles by their
// pixel radius, dashed chains with bulges, and the paper polyline's thin, wide, ring and small forms.
#include <orvo/ui/app/renderers/dashed_polyline.hpp>
#include <orvo/ui/app/renderers/paper_painters.hpp>
#include <orvo/ui/app/renderers/paper_polyline.hpp>
#include <orvo/ui/app/renderers/screen_primitives.hpp>

#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::ui::app::renderers {
namespace {

namespace ent = cad::entities;
namespace op = core::paint::op;
using core::document::DashPattern;
using core::paint::RecordingPainter;

constexpr Rgba8 kInk{10, 20, 30, 255};

DashPattern pattern(std::vector<std::pair<double, bool>> segments) {
  DashPattern p;
  for (const auto& [l, d] : segments) p.total += l;
  p.segments = std::move(segments);
  return p;
}

core::document::ViewState plan(float zoom) {
  core::document::ViewState v;
  v.azimuth = -std::numbers::pi / 2;
  v.elevation = std::numbers::pi / 2;
  v.zoom = zoom;
  return v;
}

TEST(ScreenSegment, StretchesWholeRepetitionsAndFallsBackToSolid) {
  // Period 3 units at zoom 10: 30 px per repetition, so 100 px take 4 repetitions of 25 px.
  const DashPattern dash_gap = pattern({{2.0, true}, {1.0, false}});
  RecordingPainter p;
  paint_screen_segment(p, {0, 0}, {100, 0}, kInk, 1.0f, &dash_gap, 10.0f, 1.0f);
  const auto lines = p.ops_of<op::Line>();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_NEAR(lines[1].a.x, 25.0f, 1e-4);
  EXPECT_NEAR(lines[1].b.x, 25.0f + 50.0f / 3.0f, 1e-4);
  // 3.9 px or 5001 px per repetition: one solid line.
  for (const float scale : {0.13f, 166.7f}) {
    RecordingPainter solid;
    paint_screen_segment(solid, {0, 0}, {100, 0}, kInk, 1.0f, &dash_gap, 10.0f, scale);
    EXPECT_EQ(solid.ops_of<op::Line>().size(), 1u) << scale;
  }
  // Caps above 1.5 px only; a dot is a disc of at least 1.5 px.
  RecordingPainter thin, thick, dots, nothing;
  paint_screen_segment(thin, {0, 0}, {50, 0}, kInk, 1.5f, nullptr, 1.0f, 1.0f);
  paint_screen_segment(thick, {0, 0}, {50, 0}, kInk, 1.6f, nullptr, 1.0f, 1.0f);
  EXPECT_TRUE(thin.ops_of<op::Circle>().empty());
  ASSERT_EQ(thick.ops_of<op::Circle>().size(), 2u);
  EXPECT_FLOAT_EQ(thick.ops_of<op::Circle>()[0].r, 0.8f);
  const DashPattern dotted = pattern({{0.0, true}, {1.0, false}});
  paint_screen_segment(dots, {0, 0}, {100, 0}, kInk, 1.0f, &dotted, 10.0f, 1.0f);
  ASSERT_FALSE(dots.ops_of<op::Circle>().empty());
  EXPECT_FLOAT_EQ(dots.ops_of<op::Circle>()[0].r, 1.5f);
  paint_screen_segment(nothing, {0, 0}, {std::numeric_limits<float>::infinity(), 0}, kInk, 1.0f, nullptr, 1.0f, 1.0f);
  paint_screen_segment(nothing, {std::nanf(""), 0}, {1, 0}, kInk, 1.0f, nullptr, 1.0f, 1.0f);
  EXPECT_TRUE(nothing.ops().empty());
  // A segment so long that it would take millions of repetitions is drawn solid at once.
  RecordingPainter huge;
  paint_screen_segment(huge, {0, 0}, {1e9f, 0}, kInk, 1.0f, &dash_gap, 10.0f, 1.0f);
  EXPECT_EQ(huge.ops().size(), 1u);
}

// A continuous circle is one closed path of 8 to 48 corners (its first point not repeated).
TEST(ScreenCircle, ChordsByRadiusAndDashesPerChord) {
  for (const auto& [r, points] : std::vector<std::pair<float, std::size_t>>{{4.0f, 8}, {4.1f, 16}, {65.0f, 48}}) {
    RecordingPainter p;
    paint_screen_circle(p, {0, 0}, r, kInk, 1.0f, nullptr, 1.0f, 1.0f);
    ASSERT_EQ(p.ops_of<op::Path>().size(), 1u);
    EXPECT_EQ(p.ops_of<op::Path>()[0].pts.size(), points) << r;
  }
  RecordingPainter invisible;
  paint_screen_circle(invisible, {0, 0}, 10.0f, kInk, 0.0f, nullptr, 1.0f, 1.0f);
  EXPECT_EQ(invisible.ops_of<op::Path>()[0].stroke, (core::paint::Stroke{0.0f, Rgba8::clear()}));
  // Each of the 48 chords of a large dashed circle starts its own pattern with a dash.
  const DashPattern dash_gap = pattern({{1.0, true}, {1.0, false}});
  RecordingPainter dashed;
  paint_screen_circle(dashed, {0, 0}, 200.0f, kInk, 1.0f, &dash_gap, 1.0f, 2.0f);
  EXPECT_GE(dashed.ops_of<op::Line>().size(), 48u);
  EXPECT_EQ(dashed.ops_of<op::Line>()[0].a, (kit::Vec2f{200, 0}));
}

TEST(DashedPolyline, ChainsArcsPhaseAndShortCases) {
  const std::vector<std::pair<double, bool>> dash_gap{{4.0, true}, {2.0, false}};
  RecordingPainter none;
  const std::vector<kit::Vec2f> one{{0, 0}};
  paint_dashed_polyline(none, one, {}, false, kInk, 1.0f, dash_gap, 1.0, true);
  const std::vector<kit::Vec2f> tiny{{0, 0}, {0.4f, 0}};
  paint_dashed_polyline(none, tiny, {}, false, kInk, 1.0f, dash_gap, 1.0, true);
  EXPECT_TRUE(none.ops().empty());
  // Shorter than one period: straight segments even where bulges are set.
  const std::vector<kit::Vec2f> short_chain{{0, 0}, {2, 0}, {2, 2}};
  const std::vector<double> bulged{1.0, 0.0, 0.0};  // pi + 2 px, under the 6 px period
  RecordingPainter straight;
  paint_dashed_polyline(straight, short_chain, bulged, false, kInk, 1.0f, dash_gap, 1.0, true);
  EXPECT_EQ(straight.ops_of<op::Line>().size(), 2u);
  // A bulge of 1 over 100 px: a half circle of radius 50, on the side the drawing has it. The
  // chain runs left to right; a positive bulge turns counter-clockwise in the drawing, so on the
  // y-down screen the arc lies below the chord.
  const std::vector<kit::Vec2f> chord{{0, 0}, {100, 0}};
  const std::vector<double> half{1.0, 0.0};
  RecordingPainter arc;
  paint_dashed_polyline(arc, chord, half, false, kInk, 1.0f, dash_gap, 1.0, true);
  float lowest = 0.0f, highest = 0.0f;
  for (const op::Line& l : arc.ops_of<op::Line>()) {
    for (const kit::Vec2f q : {l.a, l.b}) {
      EXPECT_NEAR(std::hypot(q.x - 50.0f, q.y), 50.0f, 0.01f);
      lowest = std::max(lowest, q.y);
      highest = std::min(highest, q.y);
    }
  }
  EXPECT_GT(lowest, 49.0f);
  EXPECT_GE(highest, -1e-3f);
  // A closed square draws its fourth side back to the first point.
  const std::vector<kit::Vec2f> square{{0, 0}, {60, 0}, {60, 60}, {0, 60}};
  RecordingPainter closed;
  paint_dashed_polyline(closed, square, {}, true, kInk, 1.0f, dash_gap, 1.0, false);
  bool fourth = false;
  for (const op::Line& l : closed.ops_of<op::Line>()) fourth |= l.a.x == 0.0f && l.b.x == 0.0f && l.a.y > l.b.y;
  EXPECT_TRUE(fourth);
  // Restarting per segment centres a dash on every segment start; continuous phase does not.
  const std::vector<kit::Vec2f> two{{0, 0}, {31, 0}, {31, 31}};
  RecordingPainter restart, running;
  paint_dashed_polyline(restart, two, {}, false, kInk, 1.0f, dash_gap, 1.0, false);
  paint_dashed_polyline(running, two, {}, false, kInk, 1.0f, dash_gap, 1.0, true);
  EXPECT_NE(restart.ops(), running.ops());
}

ent::Polyline polyline(std::vector<ent::PolylineVertex> v, bool closed) { return ent::Polyline(ent::EntityId{1}, std::move(v), closed); }

TEST(PaperPolyline, SmallDenseThinAndDashedForms) {
  const core::document::ViewState view = plan(1.0f);
  // Under 2 px: one disc at the box centre, bulges or not.
  RecordingPainter dot;
  draw_paper_polyline(dot, view, {0, 0}, polyline({{0, 0, 1.0}, {1.5, 0}}, false), kInk, 1.0f, nullptr, 1.0);
  ASSERT_EQ(dot.ops().size(), 1u);
  EXPECT_FLOAT_EQ(std::get<op::Circle>(dot.ops()[0]).r, 1.0f);
  // 100 straight vertices 5 px across: 17 segments through vertices 0, 6, ..., 96 and 99.
  std::vector<ent::PolylineVertex> many;
  for (int i = 0; i < 100; ++i) many.push_back({i * 0.05, (i % 2) * 0.5});
  RecordingPainter dense;
  draw_paper_polyline(dense, view, {0, 0}, polyline(many, false), kInk, 1.0f, nullptr, 1.0);
  const auto picked = dense.ops_of<op::Line>();
  ASSERT_EQ(picked.size(), 17u);
  EXPECT_NEAR(picked.back().b.x, 99 * 0.05f, 1e-4);
  RecordingPainter full;
  for (auto& v : many) v.x *= 2.0;
  draw_paper_polyline(full, view, {0, 0}, polyline(many, false), kInk, 1.0f, nullptr, 1.0);
  EXPECT_EQ(full.ops_of<op::Line>().size(), 99u);
  // A half-circle bulge in 16 chords; at width 2 the joints get 1 px discs first (the segments then
  // cap their own ends), at width 1.5 nothing but lines.
  RecordingPainter joints, hairline;
  draw_paper_polyline(joints, view, {0, 0}, polyline({{0, 0, 1.0}, {20, 0}, {20, 20}}, false), kInk, 2.0f, nullptr, 1.0);
  EXPECT_EQ(joints.ops_of<op::Line>().size(), 17u);
  for (std::size_t i = 0; i < 3; ++i) {
    const auto* disc = std::get_if<op::Circle>(&joints.ops()[i]);
    ASSERT_NE(disc, nullptr);
    EXPECT_FLOAT_EQ(disc->r, 1.0f);
  }
  EXPECT_EQ(std::get<op::Circle>(joints.ops()[2]).c, (kit::Vec2f{20, -20}));
  draw_paper_polyline(hairline, view, {0, 0}, polyline({{0, 0, 1.0}, {20, 0}, {20, 20}}, false), kInk, 1.5f, nullptr, 1.0);
  EXPECT_TRUE(hairline.ops_of<op::Circle>().empty());
  // A dashed polyline goes through the chain painter.
  const DashPattern dash_gap = pattern({{4.0, true}, {2.0, false}});
  RecordingPainter dashed;
  draw_paper_polyline(dashed, view, {0, 0}, polyline({{0, 0}, {60, 0}}, false), kInk, 1.0f, &dash_gap, 1.0);
  EXPECT_EQ(dashed.ops_of<op::Line>().size(), 11u);  // centred: half dashes of 2 px at both ends
}

TEST(PaperPolyline, WideMeshRingAndDisc) {
  const core::document::ViewState view = plan(1.0f);
  // A closed pair of half circles 10 apart, width 2: a ring of radii 4 and 6.
  RecordingPainter ring;
  draw_paper_polyline(ring, view, {0, 0}, polyline({{0, 0, 1.0, 2, 2}, {10, 0, 1.0, 2, 2}}, true), kInk, 1.0f, nullptr, 1.0);
  ASSERT_EQ(ring.ops_of<op::Triangles>().size(), 1u);
  const op::Triangles mesh = ring.ops_of<op::Triangles>()[0];
  ASSERT_EQ(mesh.verts.size(), 48u);  // 24 angles at an outer radius of 6 px
  EXPECT_NEAR(std::hypot(mesh.verts[0].pos.x - 5.0f, mesh.verts[0].pos.y), 6.0f, 1e-4);
  EXPECT_NEAR(std::hypot(mesh.verts[1].pos.x - 5.0f, mesh.verts[1].pos.y), 4.0f, 1e-4);
  RecordingPainter disc;
  draw_paper_polyline(disc, view, {0, 0}, polyline({{0, 0, 1.0, 10, 10}, {10, 0, 1.0, 10, 10}}, true), kInk, 1.0f, nullptr, 1.0);
  ASSERT_EQ(disc.ops_of<op::FillPolygon>().size(), 1u);
  // An open wide L: two slabs meeting in a mitre, one mesh of four triangles.
  RecordingPainter el;
  draw_paper_polyline(el, view, {0, 0}, polyline({{0, 0, 0, 4, 4}, {40, 0, 0, 4, 4}, {40, 40, 0, 4, 4}}, false), kInk, 1.0f,
                      nullptr, 1.0);
  ASSERT_EQ(el.ops().size(), 1u);
  const op::Triangles l_mesh = std::get<op::Triangles>(el.ops()[0]);
  EXPECT_EQ(l_mesh.idx.size(), 12u);
  bool mitre = false;
  for (const core::paint::MeshVertex& v : l_mesh.verts) mitre |= std::abs(v.pos.x - 42.0f) < 1e-4 && std::abs(v.pos.y - 2.0f) < 1e-4;
  EXPECT_TRUE(mitre);
  // A sharp turn whose mitre would reach past the summed widths gets a bevel instead.
  RecordingPainter sharp;
  draw_paper_polyline(sharp, view, {0, 0}, polyline({{0, 0, 0, 4, 4}, {40, 0, 0, 4, 4}, {0, 1, 0, 4, 4}}, false), kInk, 1.0f,
                      nullptr, 1.0);
  EXPECT_EQ(std::get<op::Triangles>(sharp.ops()[0]).idx.size(), 15u);
}

TEST(PaperPainters, ArcPointSolidFaceAndMesh) {
  const core::document::ViewState view = plan(10.0f);
  const PaperPane pane{&view, {0, 0}, true};
  // From 6.1 to 0.2 radians: counter-clockwise through 0, about 0.383 radians.
  RecordingPainter arc;
  draw_paper_arc(arc, pane, ent::Arc(ent::EntityId{1}, 0, 0, 10, 6.1, 0.2), kInk, 1.0f, nullptr, 1.0);
  const auto path = arc.ops_of<op::Polyline>();
  ASSERT_EQ(path.size(), 1u);
  for (const kit::Vec2f q : path[0].pts) EXPECT_GT(q.x, 90.0f);  // never round the far side
  // Point sizes in pixels, seen through the plus symbol (mode 2): half its length.
  for (const auto& [size, px] : std::vector<std::pair<double, float>>{{0.0, 5.0f}, {-10.0, 5.0f}, {0.1, 2.0f}, {1.0, 10.0f}}) {
    RecordingPainter point;
    draw_paper_point(point, pane, {0, 0}, kInk, 2, size);
    ASSERT_FALSE(point.ops_of<op::Line>().empty());
    EXPECT_FLOAT_EQ(point.ops_of<op::Line>()[0].b.x, px) << size;
  }
  // A unit square stored 1, 2, 3, 4 = (0, 0), (1, 0), (0, 1), (1, 1) fills the whole square.
  RecordingPainter solid;
  draw_paper_solid(solid, pane, ent::QuadCorners{{0, 0}, {1, 0}, {0, 1}, {1, 1}}, kInk);
  EXPECT_FALSE(solid.ops().empty());
  // Face flags 5 hide edges 1-2 and 3-4; a selected face shows a 6 px grip on each corner.
  RecordingPainter face;
  draw_paper_face3d(face, pane, ent::Face3D(ent::EntityId{2}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 5), kInk, true);
  const auto edges = face.ops_of<op::Line>();
  ASSERT_EQ(edges.size(), 2u);
  EXPECT_EQ(edges[0].a, (kit::Vec2f{10, 0}));  // 2-3
  EXPECT_EQ(edges[1].a, (kit::Vec2f{0, -10}));  // 4-1
  ASSERT_EQ(face.ops_of<op::Rect>().size(), 4u);
  EXPECT_EQ(face.ops_of<op::Rect>()[0].r, (core::paint::RectF{{-3, -3}, {3, 3}}));
  // 400 edges over 10 x 10 px (area 100 < 200): one outline box, even selected.
  std::vector<ent::Point2> vertices;
  for (int i = 0; i <= 20; ++i) vertices.push_back({i * 0.05, i * 0.05});
  const std::vector<ent::Edge2> many(400, ent::Edge2{{0, 0}, {1, 1}});
  RecordingPainter box;
  draw_paper_mesh(box, pane, vertices, many, kInk, 1.0f, true);
  ASSERT_EQ(box.ops().size(), 1u);
  EXPECT_EQ(std::get<op::Rect>(box.ops()[0]).r, (core::paint::RectF{{0, -10}, {10, 0}}));
}

TEST(PaperPainters, EllipseAndShape) {
  const core::document::ViewState view = plan(1.0f);
  const PaperPane pane{&view, {0, 0}, true};
  const auto segments = [&](double across, double start, double end) {
    RecordingPainter p;
    draw_paper_ellipse(p, pane, ent::Ellipse(ent::EntityId{1}, {0, 0}, {across / 2, 0}, 0.5, start, end), kInk, 1.0f, nullptr, 1.0);
    return p.ops_of<op::Line>();
  };
  const double two_pi = 2.0 * std::numbers::pi;
  EXPECT_EQ(segments(20, 1.0, 1.0 + two_pi).size(), 33u);  // 32 and the closing segment
  EXPECT_EQ(segments(1000, 0, two_pi).size(), 129u);
  const auto open = segments(20, 0, std::numbers::pi);
  ASSERT_EQ(open.size(), 32u);
  EXPECT_NEAR(open.back().b.x, -10.0f, 1e-4);
  // A shape whose file is missing: a diamond of at least 6 px, its name only above 15 px.
  ent::Shape small(ent::EntityId{2}, {0, 0}, 2.0, "BOX");
  small.shape_file = "no-such-shape-file.shx";
  RecordingPainter missing;
  draw_paper_shape(missing, pane, small, kInk, true);
  ASSERT_EQ(missing.ops_of<op::Path>().size(), 1u);
  EXPECT_EQ(missing.ops_of<op::Path>()[0].pts[0], (kit::Vec2f{0, -3}));
  EXPECT_TRUE(missing.ops_of<op::Text>().empty());
  EXPECT_EQ(missing.ops_of<op::Rect>().size(), 1u);  // the grip
  ent::Shape big = small;
  big.size = 20.0;
  RecordingPainter named;
  draw_paper_shape(named, pane, big, kInk, false);
  ASSERT_EQ(named.ops_of<op::Text>().size(), 1u);
  EXPECT_EQ(named.ops_of<op::Text>()[0].text, "BOX");
  EXPECT_EQ(named.ops_of<op::Text>()[0].pos, (kit::Vec2f{0, 12}));
}

// A loose attribute: straight through a plan view, through one world-plane layer in a 3D view,
// nothing when hidden.
TEST(PaperPainters, Attribute) {
  core::document::ViewState view = plan(2.0f);
  ent::Attrib att(ent::EntityId{3}, "ROOM", "Kitchen", {10, 5}, 2.5);
  const auto draw = [&](const ent::Attrib& a) {
    RecordingPainter p;
    const std::uint64_t layers = world_plane_layer_count();
    draw_paper_attrib(p, PaperPane{&view, {0, 0}, true}, a, kInk, false);
    return std::pair{p.ops().size(), world_plane_layer_count() - layers};
  };
  const auto [plan_ops, plan_layers] = draw(att);
  EXPECT_GT(plan_ops, 0u);
  EXPECT_EQ(plan_layers, 0u);
  view.azimuth = -std::numbers::pi / 4;
  view.elevation = std::numbers::pi / 6;
  const auto [iso_ops, iso_layers] = draw(att);
  EXPECT_GT(iso_ops, 0u);
  EXPECT_EQ(iso_layers, 1u);
  ent::Attrib hidden = att;
  hidden.flags = ent::kAttributeInvisible;
  EXPECT_EQ(draw(hidden).first, 0u);
}

}  // namespace
}  // namespace orvo::ui::app::renderers
