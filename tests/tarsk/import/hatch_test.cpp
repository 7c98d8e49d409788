// HATCH records: boundary paths (polyline and edge paths with line, arc, elliptic-arc and spline
// edges and their source handles), pattern lines, seed points and gradients, on real hatched
// drawings and on small inputs that pin down where paths, edges and runs end. Every reader
// instance runs the one parser; the inputs go through all of them.
#include <tarsk/reader/import.hpp>

#include "../binary/binary_text.hpp"
#include "../dxf_text.hpp"
#include "support/testdata.hpp"

#include <kit/fs.hpp>

#include <gtest/gtest.h>

namespace {

using tarsk_test::dxf;
using tarsk_test::section;
namespace edge = tarsk::hatch_edge;

std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> read_everywhere(const std::string& text) {
  std::vector<tarsk::DxfResult<tarsk::LenientReadResult>> out;
  out.push_back(tarsk::read_dxf_text(text));
  out.push_back(tarsk::parse_dxf_text(text));
  out.push_back(tarsk::parse_dxf_text_threaded(text, tarsk::ParallelOptions{4, 4}));
  out.push_back(tarsk::read_dxf_in_memory(text));
  out.push_back(tarsk::read_binary_dxf(tarsk_test::to_binary(text)));
  return out;
}

// The one HATCH of an ENTITIES section made of `pairs`, through every reader; fails the test
// when a reader gives anything else.
std::vector<tarsk::Hatch> hatch_everywhere(tarsk_test::PairList pairs) {
  std::vector<tarsk::Hatch> out;
  for (auto& result : read_everywhere(section("ENTITIES", dxf({{0, "HATCH"}}) + dxf(pairs) + dxf({{0, "LINE"}})))) {
    EXPECT_TRUE(result.has_value()) << result.error().to_string();
    if (!result || result->document.entities.size() != 2) {
      ADD_FAILURE() << "expected a HATCH and a LINE";
      continue;
    }
    const auto* h = tarsk::entity_cast<tarsk::Hatch>(*result->document.entities[0]);
    EXPECT_NE(h, nullptr);
    if (h != nullptr) out.push_back(*h);
  }
  return out;
}

struct Census {
  std::size_t hatches = 0, polyline_paths = 0, edge_paths = 0, lines = 0, arcs = 0, ellipses = 0, splines = 0,
              handles = 0, vertices = 0;
  bool operator==(const Census&) const = default;
};

void count(const std::vector<tarsk::DxfEntityBox>& list, Census& c) {
  for (const auto& e : list) {
    const auto* h = tarsk::entity_cast<tarsk::Hatch>(*e);
    if (h == nullptr) continue;
    ++c.hatches;
    for (const tarsk::HatchBoundaryPath& p : h->boundary_paths) {
      ++(p.is_polyline() ? c.polyline_paths : c.edge_paths);
      c.vertices += p.polyline_vertices.size();
      c.handles += p.source_object_handles.size();
      for (const tarsk::HatchEdge& ed : p.edges) {
        ++(std::holds_alternative<edge::Line>(ed)  ? c.lines
           : std::holds_alternative<edge::Arc>(ed) ? c.arcs
           : std::holds_alternative<edge::EllipseArc>(ed) ? c.ellipses
                                                          : c.splines);
      }
    }
  }
}

Census census(const tarsk::DxfDocument& doc) {
  Census c;
  count(doc.entities, c);
  for (const auto& [name, block] : doc.blocks) count(block.entities, c);
  return c;
}

// Counts taken with ezdxf, the independent reader, over the same files.
TEST(HatchBoundaryPaths, RealHatchedDrawingsMatchTheIndependentReader) {
  struct Case {
    const char* file;
    Census expected;
  };
  const Case cases[] = {
      {"dxf/hatches_1.dxf", {10, 19, 0, 0, 0, 0, 0, 25, 80}},
      {"dxf-binary/hatches_1-gen-bin.dxf", {10, 19, 0, 0, 0, 0, 0, 25, 80}},
      {"dxf/hatches_2.dxf", {2, 1, 1, 7, 1, 1, 1, 7, 800}},
      {"dxf/qcad_hatch017_line_arc_ellipse_spline.dxf", {1, 0, 1, 2, 1, 1, 1, 0, 0}},
      {"dxf/librecad_gost_wood.dxf", {4, 0, 4, 16, 0, 0, 0, 0, 0}},
      {"dxf/qcad_flange.dxf", {6, 0, 34, 154, 467, 0, 0, 0, 0}},
      {"dxf/sample_AC1032.dxf", {8, 3, 5, 20, 0, 0, 0, 7, 12}},
      {"dxf-binary/sample_AC1032.dxf", {8, 3, 5, 20, 0, 0, 0, 7, 12}},
      {"dxf/example_2018.dxf", {1, 0, 1, 6, 0, 0, 0, 1, 0}},
      {"dxf/2000_TS1.dxf", {2, 0, 2, 8, 0, 0, 0, 1, 0}},
      {"dxf-binary/netdxf_sample.dxf", {3, 0, 3, 12, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    TALVERN_REQUIRE_TESTDATA(path, c.file);
    SCOPED_TRACE(c.file);
    auto bytes = kit::read_file(path);
    ASSERT_TRUE(bytes.has_value());
    auto result = tarsk::read_dxf_bytes(*bytes);
    ASSERT_TRUE(result.has_value()) << result.error().to_string();
    EXPECT_EQ(census(result->document), c.expected);
  }
}

TEST(HatchBoundaryPaths, EdgesOfEveryKindOnARealDrawing) {
  TALVERN_REQUIRE_TESTDATA(path, "dxf/qcad_hatch017_line_arc_ellipse_spline.dxf");
  auto bytes = kit::read_file(path);
  ASSERT_TRUE(bytes.has_value());
  const std::string text = tarsk::dxf_bytes_to_utf8(*bytes);
  for (auto& result : read_everywhere(text)) {
    ASSERT_TRUE(result.has_value()) << result.error().to_string();
    const tarsk::Hatch* h = nullptr;
    for (const auto& e : result->document.entities) {
      if (auto* x = tarsk::entity_cast<tarsk::Hatch>(*e)) h = x;
    }
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->pattern_name, "ESCHER");
    ASSERT_EQ(h->boundary_paths.size(), 1u);
    const auto& edges = h->boundary_paths[0].edges;
    ASSERT_EQ(edges.size(), 5u);
    EXPECT_EQ(std::get<edge::Line>(edges[0]), (edge::Line{{0, 0, 0}, {20, 0, 0}}));
    EXPECT_EQ(std::get<edge::Arc>(edges[1]), (edge::Arc{{20, 10, 0}, 10, 270, 360, true}));
    EXPECT_EQ(std::get<edge::Line>(edges[2]).end, (tarsk::Point3D{30, 20, 0}));
    EXPECT_EQ(std::get<edge::EllipseArc>(edges[3]), (edge::EllipseArc{{20, 20, 0}, {10, 0, 0}, 0.5, 0, 180, true}));
    const auto& spline = std::get<edge::Spline>(edges[4]);
    EXPECT_EQ(spline.degree, 3);
    EXPECT_EQ(spline.knots.size(), 12u);
    EXPECT_EQ(spline.control_points.size(), 8u);
    EXPECT_TRUE(spline.weights.empty());
  }
}

TEST(HatchBoundaryPaths, SourceHandlesStayAsWrittenOnTheirPath) {
  TALVERN_REQUIRE_TESTDATA(path, "dxf/hatches_2.dxf");
  auto result = tarsk::read_dxf_file(path);
  ASSERT_TRUE(result.has_value());
  std::vector<std::vector<std::string>> handles;
  std::vector<std::size_t> spline_sizes;
  for (const auto& e : result->document.entities) {
    if (const auto* h = tarsk::entity_cast<tarsk::Hatch>(*e)) {
      for (const auto& p : h->boundary_paths) {
        handles.push_back(p.source_object_handles);
        for (const auto& ed : p.edges) {
          if (const auto* s = std::get_if<edge::Spline>(&ed)) spline_sizes = {s->knots.size(), s->control_points.size()};
        }
        if (p.is_polyline()) {
          EXPECT_TRUE(p.is_closed);
        }
      }
    }
  }
  EXPECT_EQ(handles, (std::vector<std::vector<std::string>>{{"220", "21F", "21B", "219", "218", "21A"}, {"24A"}}));
  EXPECT_EQ(spline_sizes, (std::vector<std::size_t>{15, 11}));
}

TEST(HatchBoundaryPaths, WherePathsEdgesAndHandleRunsEnd) {
  // A closed polyline path: each 42 lands on its vertex, the last one too (after the 20 that
  // completed the path).
  for (const tarsk::Hatch& h : hatch_everywhere({{91, "1"}, {92, "2"}, {72, "1"}, {73, "1"}, {93, "3"}, {10, "0"},
                                                 {20, "0"}, {42, "0.5"}, {10, "1"}, {20, "0"}, {42, "0"}, {10, "1"},
                                                 {20, "1"}, {42, "-1"}, {97, "0"}})) {
    ASSERT_EQ(h.boundary_paths.size(), 1u);
    const auto& p = h.boundary_paths[0];
    EXPECT_EQ(p.path_type, 2);
    EXPECT_TRUE(p.is_closed);
    using V = std::pair<tarsk::Point3D, double>;
    EXPECT_EQ(p.polyline_vertices, (std::vector<V>{{{0, 0, 0}, 0.5}, {{1, 0, 0}, 0.0}, {{1, 1, 0}, -1.0}}));
  }
  // An edge path of a line and an arc, then its source handle; a third 330 after the run of
  // two is the owner again.
  for (const tarsk::Hatch& h : hatch_everywhere({{92, "1"}, {93, "2"}, {72, "1"}, {10, "0"}, {20, "0"}, {11, "1"},
                                                 {21, "0"}, {72, "2"}, {10, "1"}, {20, "1"}, {40, "1"}, {50, "270"},
                                                 {51, "90"}, {73, "1"}, {97, "2"}, {330, "2F"}, {330, "30"},
                                                 {330, "31"}})) {
    ASSERT_EQ(h.boundary_paths.size(), 1u);
    const auto& p = h.boundary_paths[0];
    EXPECT_EQ(p.edges, (std::vector<tarsk::HatchEdge>{edge::Line{{0, 0, 0}, {1, 0, 0}},
                                                      edge::Arc{{1, 1, 0}, 1, 270, 90, true}}));
    EXPECT_EQ(p.source_object_handles, (std::vector<std::string>{"2F", "30"}));
    EXPECT_EQ(h.common.pointers.owner, tarsk::Handle{0x31});
  }
  // A rational spline edge: knots and weights by count, the last weight after the finishing 20.
  for (const tarsk::Hatch& h : hatch_everywhere({{92, "1"}, {93, "1"}, {72, "4"}, {94, "3"}, {73, "1"}, {74, "0"},
                                                 {95, "8"}, {96, "4"}, {40, "0"}, {40, "0"}, {40, "0"}, {40, "0"},
                                                 {40, "1"}, {40, "1"}, {40, "1"}, {40, "1"}, {10, "0"}, {20, "0"},
                                                 {42, "1"}, {10, "1"}, {20, "1"}, {42, "2"}, {10, "2"}, {20, "1"},
                                                 {42, "3"}, {10, "3"}, {20, "0"}, {42, "4"}})) {
    ASSERT_EQ(h.boundary_paths.size(), 1u);
    ASSERT_EQ(h.boundary_paths[0].edges.size(), 1u);
    const auto& s = std::get<edge::Spline>(h.boundary_paths[0].edges[0]);
    EXPECT_TRUE(s.rational);
    EXPECT_EQ(s.knots.size(), 8u);
    EXPECT_EQ(s.control_points.back(), (tarsk::Point3D{3, 0, 0}));
    EXPECT_EQ(s.weights, (std::vector<double>{1, 2, 3, 4}));
  }
  // An edge path whose count is not reached is discarded at the next 92 but kept at the end;
  // a polyline vertex cut short by a 97 keeps its x.
  for (const tarsk::Hatch& h : hatch_everywhere({{92, "1"}, {93, "3"}, {72, "1"}, {10, "0"}, {20, "0"}, {11, "1"},
                                                 {21, "0"}, {92, "2"}, {93, "2"}, {10, "5"}, {20, "6"}, {10, "7"},
                                                 {97, "0"}, {92, "1"}, {93, "3"}, {72, "1"}, {10, "0"}, {20, "0"},
                                                 {11, "1"}, {21, "1"}, {72, "2"}, {10, "0"}, {20, "0"}, {40, "1"},
                                                 {50, "0"}, {51, "90"}})) {
    ASSERT_EQ(h.boundary_paths.size(), 2u);
    using V = std::pair<tarsk::Point3D, double>;
    EXPECT_EQ(h.boundary_paths[0].polyline_vertices, (std::vector<V>{{{5, 6, 0}, 0.0}, {{7, 0, 0}, 0.0}}));
    EXPECT_EQ(h.boundary_paths[1].edges.size(), 1u);   // the open arc is dropped
  }
}

TEST(HatchParser, PatternLinesSeedsGradientAndDefaults) {
  for (const tarsk::Hatch& h : hatch_everywhere({{2, " ANSI31 "}, {70, "0"}, {71, "1"}, {75, "5"}, {76, "1"},
                                                 {52, "45"}, {78, "2"}, {53, "45"}, {43, "0"}, {44, "0"},
                                                 {45, "abc"}, {46, "3.175"}, {79, "2"}, {49, "3"}, {49, "-1"},
                                                 {53, "135"}, {43, "1"}, {44, "1"}, {45, "0"}, {46, "1"}, {79, "0"},
                                                 {98, "2"}, {10, "1"}, {20, "2"}, {10, "3"}, {20, "4"}, {450, "1"},
                                                 {421, "255"}, {421, "65280"}, {63, "5"}, {63, "2"},
                                                 {470, "CYLINDER"}, {210, "0"}, {220, "0"}, {230, "-1"}})) {
    EXPECT_EQ(h.pattern_name, "ANSI31");
    EXPECT_FALSE(h.solid_fill);
    EXPECT_TRUE(h.associative);
    EXPECT_EQ(h.style, tarsk::HatchStyle::Normal);
    EXPECT_EQ(h.pattern_type, tarsk::HatchPatternType::Predefined);
    EXPECT_EQ(h.pattern_scale, 1.0);
    ASSERT_EQ(h.pattern_definitions.size(), 2u);
    EXPECT_EQ(h.pattern_definitions[0].offset_x, 0.0);   // "abc" counts as 0
    EXPECT_EQ(h.pattern_definitions[0].dash_pattern, (std::vector<double>{3, -1}));
    EXPECT_TRUE(h.pattern_definitions[1].dash_pattern.empty());
    EXPECT_EQ(h.seed_points, (std::vector<tarsk::Point3D>{{1, 2, 0}, {3, 4, 0}}));
    ASSERT_TRUE(h.gradient.has_value());
    EXPECT_EQ(h.gradient->color1_true, 255);
    EXPECT_EQ(h.gradient->color2_true, 65280);
    EXPECT_EQ(h.gradient->color1_aci, 5);
    EXPECT_EQ(h.gradient->color2_aci, 2);
    EXPECT_EQ(h.gradient->gradient_name, "CYLINDER");
    EXPECT_EQ(h.extrusion, (tarsk::Point3D{0, 0, -1}));
    EXPECT_EQ(h.common.extrusion, h.extrusion);
  }
  // A bad number outside the lenient pattern codes fails the entity (skipped with a warning by
  // the lenient readers, the read's error for the in-memory one).
  auto strict = tarsk::read_dxf_in_memory(section("ENTITIES", dxf({{0, "HATCH"}, {41, "abc"}})));
  ASSERT_FALSE(strict.has_value());
  EXPECT_EQ(strict.error().to_string(), "Invalid value 'abc' for group code 41, expected f64 float");
  auto lenient = tarsk::parse_dxf_text(section("ENTITIES", dxf({{0, "HATCH"}, {41, "abc"}})));
  ASSERT_TRUE(lenient.has_value());
  EXPECT_EQ(lenient->skipped_entities, 1u);
}

}  // namespace
