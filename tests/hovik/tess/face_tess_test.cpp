#include <hovik/tess/face_tess.hpp>

#include "tess_check.hpp"

#include <kit/env.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace hovik::tess {
namespace {

using testing::valid_triangulation;

UvLoop reversed(UvLoop loop) {
  std::reverse(loop.begin(), loop.end());
  return loop;
}

UvLoop rect(double x0, double y0, double x1, double y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

// The vertex list a face builds from a CDT result: the loop points, then the added points.
std::vector<kit::Vec2> cdt_vertices(std::span<const UvLoop> loops, const CdtTriangulation& r) {
  std::vector<kit::Vec2> v = flatten_loops(loops);
  v.insert(v.end(), r.added_points.begin(), r.added_points.end());
  return v;
}

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
  ~ScopedEnv() { unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
};

struct PolygonCase {
  const char* name;
  std::vector<UvLoop> loops;
};

std::vector<PolygonCase> polygon_cases() {
  std::vector<PolygonCase> cases;
  cases.push_back({"convex square", {rect(0, 0, 1, 1)}});
  cases.push_back({"convex hexagon", {{{2, 0}, {1, 1.7}, {-1, 1.7}, {-2, 0}, {-1, -1.7}, {1, -1.7}}}});
  cases.push_back({"concave L", {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}}});
  cases.push_back({"concave comb", {{{0, 0}, {5, 0}, {5, 3}, {4, 3}, {4, 1}, {3, 1}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}}}});
  cases.push_back({"square with hole", {rect(0, 0, 4, 4), reversed(rect(1, 1, 2, 3))}});
  cases.push_back({"two holes", {rect(0, 0, 6, 3), reversed(rect(1, 1, 2, 2)), reversed(rect(3.5, 0.5, 5, 2.5))}});
  cases.push_back({"hole touching the outer loop", {rect(0, 0, 4, 4), {{0, 0}, {1, 2}, {2, 1}}}});
  cases.push_back({"collinear points on the sides", {{{0, 0}, {0.5, 0}, {1, 0}, {1.5, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}, {0, 0.5}}}});
  cases.push_back({"duplicate points", {{{0, 0}, {1, 0}, {1, 0}, {1, 1}, {1, 1 + 1e-12}, {0, 1}}}});
  cases.push_back({"near-degenerate sliver", {{{0, 0}, {1, 0}, {0.5, 1e-7}}}});
  cases.push_back({"thin concave sliver", {{{0, 0}, {10, 0}, {10, 1e-4}, {5, 5e-5}, {0, 1e-4}}}});
  cases.push_back({"outer clockwise, hole counter-clockwise", {reversed(rect(0, 0, 3, 3)), rect(1, 1, 2, 2)}});
  return cases;
}

TEST(CdtTriangulate, PolygonsTriangulateValidly) {
  for (const PolygonCase& c : polygon_cases()) {
    SCOPED_TRACE(c.name);
    const auto r = cdt_triangulate(c.loops, 0.02, 512);
    ASSERT_TRUE(r.has_value());
    const auto verts = cdt_vertices(c.loops, *r);
    EXPECT_TRUE(valid_triangulation(verts, r->triangles, c.loops));
  }
}

// The kept triangles as sets of corner positions, so that differently numbered inputs compare.
std::set<std::set<std::pair<double, double>>> corner_sets(std::span<const kit::Vec2> verts,
                                                          std::span<const TriangleIndices> tris) {
  std::set<std::set<std::pair<double, double>>> out;
  for (const auto& t : tris) {
    std::set<std::pair<double, double>> s;
    for (std::uint32_t i : t) s.insert({verts[i].x, verts[i].y});
    out.insert(s);
  }
  return out;
}

TEST(CdtTriangulate, LoopOrientationDoesNotChangeTheKeptTriangles) {
  // Points in general position, so that the constrained Delaunay triangulation is unique.
  const UvLoop outer{{0, 0}, {3.1, 0.2}, {2.9, 3.3}, {-0.2, 2.8}};
  const UvLoop hole{{1, 1}, {1.3, 2.1}, {2.2, 1.9}, {1.9, 0.8}};
  const std::vector<UvLoop> good{outer, hole};
  const std::vector<UvLoop> bad{reversed(outer), reversed(hole)};
  const auto a = cdt_triangulate(good, 0.05, 0);
  const auto b = cdt_triangulate(bad, 0.05, 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->triangles.size(), 8u);
  EXPECT_EQ(corner_sets(flatten_loops(good), a->triangles), corner_sets(flatten_loops(bad), b->triangles));
}

TEST(CdtTriangulate, FailsWithFewerThanThreeDistinctPoints) {
  const std::vector<UvLoop> loops{{{0, 0}, {1, 0}, {0, 0.5e-9}, {1 + 0.5e-9, 0}}};
  ScopedEnv debug("HOVIK_TESS_DEBUG", "1");
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(cdt_triangulate(loops, 0.02, 512).has_value());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "  CDT: dedup sonrası 2 nokta (<3) → None\n");
}

TEST(CdtTriangulate, MergesOnlyPointsCloserThanTheMergeDistanceInBothCoordinates) {
  // 1e-9 apart in u: two vertices; 0.9e-9 in both: one.
  const std::vector<UvLoop> apart{{{0, 0}, {1e-9, 0}, {1, 0}, {1, 1}}};
  const std::vector<UvLoop> merged{{{0, 0}, {0.9e-9, 0.9e-9}, {1, 0}, {1, 1}}};
  const auto a = cdt_triangulate(apart, 10.0, 0);
  const auto b = cdt_triangulate(merged, 10.0, 0);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->triangles.size(), 2u);
  EXPECT_EQ(b->triangles.size(), 1u);
  // A repeated point is numbered by its first occurrence.
  for (const auto& t : b->triangles) {
    for (std::uint32_t i : t) EXPECT_NE(i, 1u);
  }
}

TEST(CdtTriangulate, UnitSquareRefinesToTheAreaCapWithoutSplittingSides) {
  const std::vector<UvLoop> loops{rect(0, 0, 1, 1)};
  const auto r = cdt_triangulate(loops, 0.02, 512);
  ASSERT_TRUE(r);
  EXPECT_FALSE(r->added_points.empty());
  for (const kit::Vec2 p : r->added_points) EXPECT_TRUE(p.x > 0 && p.x < 1 && p.y > 0 && p.y < 1);
  const auto verts = cdt_vertices(loops, *r);
  for (const auto& t : r->triangles) EXPECT_LE(testing::tri_area(verts, t), 0.04 + 1e-12);
  EXPECT_TRUE(valid_triangulation(verts, r->triangles, loops));
}

TEST(CdtTriangulate, HoleTrianglesAreDropped) {
  const std::vector<UvLoop> loops{rect(0, 0, 4, 4), reversed(rect(1, 1, 3, 3))};
  const auto r = cdt_triangulate(loops, 1.0, 512);
  ASSERT_TRUE(r);
  const auto verts = cdt_vertices(loops, *r);
  for (const auto& t : r->triangles) {
    const kit::Vec2 g = (verts[t[0]] + verts[t[1]] + verts[t[2]]) / 3.0;
    EXPECT_FALSE(g.x > 1 && g.x < 3 && g.y > 1 && g.y < 3);
  }
}

TEST(CdtTriangulate, CrossingSidesAreReportedInDegrees) {
  // A bow-tie: sides 0 and 2 cross; one of them is refused.
  const std::vector<UvLoop> loops{{{0, 0}, {1, 1}, {1, 0}, {0, 1}}};
  ScopedEnv debug("HOVIK_TESS_DEBUG", "yes");
  ::testing::internal::CaptureStderr();
  (void)cdt_triangulate(loops, 0.02, 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("  CDT: 1 constraint ÇAKIŞTI ve atlandı\n"), std::string::npos) << err;
  EXPECT_NE(err.find("    KESİŞEN çift: c0 [0,1] (0.000,0.000)-(57.296,57.296)°  ×  c2 [2,3] (57.296,0.000)-(0.000,57.296)°\n"),
            std::string::npos)
      << err;
}

TEST(CdtTriangulate, ReportsKeptAndDroppedFaceCounts) {
  const std::vector<UvLoop> loops{{{0, 0}, {2, 0}, {2, 1}, {1, 0.2}, {0, 1}}};
  ScopedEnv debug("HOVIK_TESS_DEBUG", "1");
  ::testing::internal::CaptureStderr();
  const auto r = cdt_triangulate(loops, 10.0, 0);
  const std::string err = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(r);
  EXPECT_EQ(err, "  CDT: 4 iç üçgenden 3 tutuldu (1 bölge filtresinde düştü)\n");
}

TEST(CdtTriangulate, NoSurvivingTriangleIsAFailure) {
  // Three collinear points: no triangle at all, which is failure, not an empty success.
  const std::vector<UvLoop> loops{{{0, 0}, {1, 0}, {2, 0}}};
  EXPECT_FALSE(cdt_triangulate(loops, 0.02, 8).has_value());
}

TEST(TriangulateUvLoops, ChainFallsBackFromCdtToEarClipToGrid) {
  ScopedEnv debug("HOVIK_TESS_DEBUG", "1");
  const TessOptions opts;
  {
    const std::vector<UvLoop> loops{rect(0, 0, 1, 1)};
    ::testing::internal::CaptureStderr();
    const ChainResult r = triangulate_uv_loops(loops, opts);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.path, ChainPath::Cdt);
    EXPECT_NE(err.find("  yol: CDT (" + std::to_string(r.triangles.size()) + " üçgen)\n"), std::string::npos) << err;
  }
  {
    // Collinear points: no constrained triangle survives, ear clipping still gives its fan.
    const std::vector<UvLoop> loops{{{0, 0}, {1, 0}, {2, 0}, {3, 0}}};
    ::testing::internal::CaptureStderr();
    const ChainResult r = triangulate_uv_loops(loops, opts);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.path, ChainPath::EarClip);
    EXPECT_EQ(r.triangles.size(), 2u);
    EXPECT_TRUE(r.added.empty());
    EXPECT_NE(err.find("  yol: CDT DÜŞTÜ → ear-clip (2 üçgen)\n"), std::string::npos) << err;
  }
  {
    // Two points: both strategies give nothing and the grid takes over.
    const std::vector<UvLoop> loops{{{0, 0}, {1, 0}}};
    ::testing::internal::CaptureStderr();
    const ChainResult r = triangulate_uv_loops(loops, opts);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.path, ChainPath::Grid);
    EXPECT_EQ(err,
              "  CDT: dedup sonrası 2 nokta (<3) → None\n"
              "  yol: CDT DÜŞTÜ → ear-clip (0 üçgen)\n"
              "  yol: ear-clip de BOŞ → param-bbox GRID (paylaşılan kenar örnekleri KULLANILMAZ)\n");
  }
  {
    // An unusable coordinate fails the constrained triangulation by name; ear clipping follows.
    const std::vector<UvLoop> loops{{{0, 0}, {1, 0}, {1, 1}, {1e300, 0.5}}};
    ::testing::internal::CaptureStderr();
    const ChainResult r = triangulate_uv_loops(loops, opts);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.path, ChainPath::EarClip);
    EXPECT_NE(err.find("  CDT: bulk_load HATA TooLarge → None\n"), std::string::npos) << err;
  }
}

TEST(EarClipPolygon, SquareClipsFromTheFirstPosition) {
  const std::vector<kit::Vec2> sq{{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  const auto t = ear_clip_polygon(sq);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0], (TriangleIndices{3, 0, 1}));
  EXPECT_EQ(t[1], (TriangleIndices{1, 2, 3}));
}

TEST(EarClipPolygon, SmallAndClockwiseInputs) {
  EXPECT_TRUE(ear_clip_polygon(std::vector<kit::Vec2>{{0, 0}, {1, 0}}).empty());
  const auto one = ear_clip_polygon(std::vector<kit::Vec2>{{0, 0}, {0, 1}, {1, 0}});
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], (TriangleIndices{2, 1, 0}));
  const std::vector<kit::Vec2> cw{{0, 0}, {0, 2}, {1, 3}, {2, 2}, {2, 0}};
  const auto t = ear_clip_polygon(cw);
  EXPECT_EQ(t.size(), 3u);
  const std::vector<UvLoop> loops{UvLoop(cw.begin(), cw.end())};
  EXPECT_TRUE(valid_triangulation(cw, t, loops));
}

TEST(EarClipPolygon, CollinearPointsEndInAFan) {
  const std::vector<kit::Vec2> line{{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
  const auto t = ear_clip_polygon(line);
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0], (TriangleIndices{0, 1, 2}));
  EXPECT_EQ(t[2], (TriangleIndices{0, 3, 4}));
}

TEST(EarClipPolygon, PolygonsTriangulateValidly) {
  for (const PolygonCase& c : polygon_cases()) {
    if (c.loops.size() != 1 || std::string(c.name) == "duplicate points") continue;
    SCOPED_TRACE(c.name);
    const auto t = ear_clip_polygon(c.loops[0]);
    EXPECT_EQ(t.size(), c.loops[0].size() - 2);
    EXPECT_TRUE(valid_triangulation(c.loops[0], t, c.loops));
  }
}

TEST(EarClipWithHoles, HolesAreBridgedLargestUFirst) {
  const std::vector<kit::Vec2> pts{{0, 0}, {1, 0}, {5, 0}, {9, 1}};
  const std::vector<std::uint32_t> a{0, 1}, b{2, 3}, none;
  EXPECT_EQ(max_u_of_hole(pts, b), 9.0);
  EXPECT_EQ(max_u_of_hole(pts, none), -std::numeric_limits<double>::infinity());
  for (const PolygonCase& c : polygon_cases()) {
    // A hole touching the outer loop is no simple polygon with holes: bridging cannot handle it.
    if (c.loops.size() < 2 || std::string(c.name) == "hole touching the outer loop") continue;
    SCOPED_TRACE(c.name);
    const auto t = ear_clip_with_holes(c.loops[0], std::span(c.loops).subspan(1));
    const auto verts = flatten_loops(c.loops);
    double sum = 0.0;
    for (const auto& tri : t) {
      const double area = testing::tri_area(verts, tri);
      EXPECT_GE(area, -1e-12);
      sum += area;
    }
    EXPECT_NEAR(sum, testing::region_area(c.loops), 1e-9);
  }
}

// The nearest point right of a hole can lie behind a wall of the ring, or on the wrong side of
// a point the ring already passes twice; the bridge must go to one it can reach.
TEST(EarClipWithHoles, BridgesNeverFoldTheRing) {
  const std::vector<UvLoop> loops{rect(0, 0, 10, 10),
                                  {{0.5, 3.5}, {0.5, 3.7}, {9, 6.2}, {9, 6}},   // slanted slot
                                  {{2, 5}, {2, 6}, {3, 6}, {3, 5}}};           // square above it
  const auto t = ear_clip_with_holes(loops[0], std::span(loops).subspan(1));
  const auto verts = flatten_loops(loops);
  double sum = 0.0;
  for (const auto& tri : t) {
    const double area = testing::tri_area(verts, tri);
    EXPECT_GE(area, -1e-12);
    sum += area;
  }
  EXPECT_NEAR(sum, testing::region_area(loops), 1e-9);
}

// Plates with many small staggered holes (a drilled plate), fixed seed.
TEST(EarClipWithHoles, ManyHolesTriangulateWithoutOverlap) {
  std::mt19937_64 rng(99);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::vector<UvLoop> loops{rect(0, 0, 20, 10)};
    for (int cx = 0; cx < 10; ++cx) {
      for (int cy = 0; cy < 5; ++cy) {
        if (unit(rng) < 0.3) continue;
        const kit::Vec2 c{2.0 * cx + 1.0 + 0.3 * (unit(rng) - 0.5), 2.0 * cy + 1.0 + 0.3 * (unit(rng) - 0.5)};
        const double r = 0.2 + 0.5 * unit(rng), phase = unit(rng) * 6.0;
        const int m = 3 + static_cast<int>(unit(rng) * 12);
        UvLoop hole;
        for (int k = 0; k < m; ++k) {
          const double a = phase - 2.0 * std::numbers::pi * k / m;
          hole.push_back(c + kit::Vec2{std::cos(a), std::sin(a)} * r);
        }
        loops.push_back(hole);
      }
    }
    const auto t = ear_clip_with_holes(loops[0], std::span(loops).subspan(1));
    const auto verts = flatten_loops(loops);
    double sum = 0.0, folded = 0.0;
    for (const auto& tri : t) {
      const double area = testing::tri_area(verts, tri);
      sum += area;
      if (area < -1e-12) folded += area;
    }
    EXPECT_EQ(folded, 0.0);
    EXPECT_NEAR(sum, testing::region_area(loops), 1e-9);
  }
}

TEST(EarClipWithHoles, DegenerateOuterLoopGivesNothing) {
  const std::vector<kit::Vec2> outer{{0, 0}, {1, 0}};
  const std::vector<UvLoop> holes{rect(0.2, 0.2, 0.4, 0.4)};
  EXPECT_TRUE(ear_clip_with_holes(outer, holes).empty());
}

// Random star-shaped polygons with a hole around their kernel, fixed seed.
TEST(TriangulationRobustness, RandomPolygonsWithHoles) {
  std::mt19937_64 rng(20261217);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    const int n = 5 + static_cast<int>(unit(rng) * 60);
    std::vector<double> angles(static_cast<std::size_t>(n));
    for (double& a : angles) a = unit(rng) * 2.0 * std::numbers::pi;
    std::sort(angles.begin(), angles.end());
    // Keep the polygon star-shaped around its centre (where the hole goes): no angular gap of
    // half a turn or more.
    double widest = angles.front() + 2.0 * std::numbers::pi - angles.back();
    for (std::size_t i = 0; i + 1 < angles.size(); ++i) widest = std::max(widest, angles[i + 1] - angles[i]);
    if (widest >= 0.9 * std::numbers::pi) continue;
    UvLoop outer;
    for (double a : angles) {
      const double r = 0.5 + 0.5 * unit(rng);
      outer.push_back({r * std::cos(a) * 3.0 + 10.0, r * std::sin(a) * 2.0 - 4.0});
    }
    std::vector<UvLoop> loops{outer};
    if (round % 2 == 0) {
      UvLoop hole;
      const int m = 3 + round % 7;
      for (int k = 0; k < m; ++k) {
        const double a = -2.0 * std::numbers::pi * k / m;  // clockwise
        hole.push_back({0.3 * std::cos(a) + 10.0, 0.3 * std::sin(a) - 4.0});
      }
      loops.push_back(hole);
    }
    const auto r = cdt_triangulate(loops, 0.05, 64);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(valid_triangulation(cdt_vertices(loops, *r), r->triangles, loops, 1e-8));
    const auto ear = loops.size() == 1 ? ear_clip_polygon(loops[0])
                                       : ear_clip_with_holes(loops[0], std::span(loops).subspan(1));
    const auto verts = flatten_loops(loops);
    double sum = 0.0;
    for (const auto& t : ear) sum += testing::tri_area(verts, t);
    EXPECT_NEAR(sum, testing::region_area(loops), 1e-8);
  }
}

// Random staircases: long runs of collinear points, far from the origin, fixed seed.
TEST(TriangulationRobustness, RandomStaircasesWithCollinearRuns) {
  std::mt19937_64 rng(7);
  for (int round = 0; round < 100; ++round) {
    SCOPED_TRACE(round);
    const int n = 3 + static_cast<int>(rng() % 30);
    const double scale = round % 3 == 0 ? 1e-3 : 1.0;
    const kit::Vec2 offset = round % 4 == 0 ? kit::Vec2{1e5, -2e5} : kit::Vec2{0, 0};
    UvLoop loop;
    for (int i = 0; i <= n; ++i) loop.push_back(kit::Vec2{double(i), 0} * scale + offset);  // collinear bottom
    std::vector<int> h(static_cast<std::size_t>(n));
    for (int& x : h) x = 1 + static_cast<int>(rng() % 4);
    for (int i = n - 1; i >= 0; --i) {
      loop.push_back(kit::Vec2{double(i + 1), double(h[static_cast<std::size_t>(i)])} * scale + offset);
      loop.push_back(kit::Vec2{double(i), double(h[static_cast<std::size_t>(i)])} * scale + offset);
    }
    const std::vector<UvLoop> loops{loop};
    const auto r = cdt_triangulate(loops, 0.05 * scale, 32);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(valid_triangulation(cdt_vertices(loops, *r), r->triangles, loops, 1e-8));
    const auto ear = ear_clip_polygon(loop);
    double sum = 0.0;
    for (const auto& t : ear) sum += testing::tri_area(loop, t);
    EXPECT_NEAR(sum, testing::region_area(loops), 1e-8 * std::max(1.0, testing::region_area(loops)));
  }
}

TEST(TriangulationRobustness, SameInputGivesTheSameIndices) {
  const std::vector<UvLoop> loops{rect(0, 0, 3, 2), reversed(rect(1, 0.5, 2, 1.5))};
  const auto a = cdt_triangulate(loops, 0.03, 512);
  const auto b = cdt_triangulate(loops, 0.03, 512);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->triangles, b->triangles);
  ASSERT_EQ(a->added_points.size(), b->added_points.size());
  for (std::size_t i = 0; i < a->added_points.size(); ++i) EXPECT_EQ(a->added_points[i], b->added_points[i]);
}

}  // namespace
}  // namespace hovik::tess
