// Boxes of the records whose box is more than a copy of one stored point, and the MTEXT plain
// text the MTEXT box measures.
#include <tarsk/entities/entity.hpp>
#include <tarsk/entities/hatch.hpp>
#include <tarsk/entities/mtext_plain_text.hpp>
#include <tarsk/entities/point_cloud.hpp>
#include <tarsk/entities/records.hpp>
#include <tarsk/entities/spline_leader_mline.hpp>
#include <tarsk/entities/table.hpp>
#include <tarsk/entities/text_records.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

namespace {

using tarsk::BoundingBox;
using tarsk::Point3D;

void expect_box(const std::optional<BoundingBox>& box, Point3D min, Point3D max) {
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->min.x, min.x, 1e-9);
  EXPECT_NEAR(box->min.y, min.y, 1e-9);
  EXPECT_NEAR(box->min.z, min.z, 1e-9);
  EXPECT_NEAR(box->max.x, max.x, 1e-9);
  EXPECT_NEAR(box->max.y, max.y, 1e-9);
  EXPECT_NEAR(box->max.z, max.z, 1e-9);
}

TEST(BoundingBox, ArcCoversOnlyTheQuadrantsItsSweepReaches) {
  struct Case {
    double start, end;
    Point3D min, max;
  };
  // Centre (10, 20, 3), radius 2.
  const Case cases[] = {
      {0, 90, {10, 20, 3}, {12, 22, 3}},
      {350, 10, {10 + 2 * std::cos(10 * M_PI / 180), 20 - 2 * std::sin(10 * M_PI / 180), 3}, {12, 20 + 2 * std::sin(10 * M_PI / 180), 3}},
      {0, 360, {8, 18, 3}, {12, 22, 3}},
      {-90, 0, {10, 18, 3}, {12, 20, 3}},
      {0, 359.9999999995, {8, 18, 3}, {12, 22, 3}},
      {45, 135, {10 - std::sqrt(2.0), 20 + std::sqrt(2.0), 3}, {10 + std::sqrt(2.0), 22, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
    tarsk::Arc a;
    a.center = {10, 20, 3};
    a.radius = 2;
    a.start_angle = c.start;
    a.end_angle = c.end;
    expect_box(tarsk::bounds_of(a), c.min, c.max);
  }
}

TEST(BoundingBox, TextsEstimateTheirRectangleFromCharacterCounts) {
  tarsk::Text t;
  t.position = {1, 2, 5};
  t.height = 2;
  t.content = "ABCDE";   // width 5 x 2 x 0.6 = 6
  expect_box(tarsk::bounds_of(t), {1, 2, 5}, {7, 4, 5});
  t.rotation = 90;   // the width runs along +y, the height along -x
  expect_box(tarsk::bounds_of(t), {-1, 2, 5}, {1, 8, 5});
  t.rotation = 0;
  t.content.clear();
  expect_box(tarsk::bounds_of(t), {1, 2, 5}, {1, 4, 5});

  tarsk::Attrib at;   // an empty value still gets one character
  at.position = {0, 0, 0};
  at.height = 1;
  at.rotation = 45;   // not applied
  expect_box(tarsk::bounds_of(at), {0, 0, 0}, {0.6, 1, 0});
  tarsk::AttDef ad;
  ad.position = {0, 0, 0};
  ad.height = 1;
  ad.width_factor = 2;
  ad.default_value = "AB";
  expect_box(tarsk::bounds_of(ad), {0, 0, 0}, {2.4, 1, 0});
}

TEST(BoundingBox, MTextHangsBelowItsInsertionPoint) {
  tarsk::MText m;
  m.position = {10, 10, 1};
  m.height = 2;
  m.line_spacing_factor = 1.5;
  m.content = "{\\fArial|b1;abc}\\Pvwxyz";   // two lines of 3 and 5 characters
  expect_box(tarsk::bounds_of(m), {10, 10 - 1.5 * 2 * 2, 1}, {10 + 0.6 * 2 * 5, 10, 1});
  m.width = 20;
  m.rotation = M_PI / 2;   // width along +y, lines run towards +x
  expect_box(tarsk::bounds_of(m), {10, 10, 1}, {16, 30, 1});
}

TEST(BoundingBox, PointListRecordsWithoutPointsHaveNoBox) {
  EXPECT_FALSE(tarsk::bounds_of(tarsk::Polyline{}).has_value());
  EXPECT_FALSE(tarsk::bounds_of(tarsk::Leader{}).has_value());
  EXPECT_FALSE(tarsk::bounds_of(tarsk::Spline{}).has_value());
  EXPECT_FALSE(tarsk::bounds_of(tarsk::Hatch{}).has_value());
  EXPECT_FALSE(tarsk::bounds_of(tarsk::MLine{}).has_value());
  tarsk::Section s;
  s.vertices.clear();
  EXPECT_FALSE(tarsk::bounds_of(s).has_value());
  EXPECT_FALSE(tarsk::bounds_of(tarsk::GeoData{}).has_value());
  EXPECT_FALSE(tarsk::bounds_of(tarsk::PointCloud{}).has_value());

  tarsk::Spline fit_only;
  fit_only.fit_points = {{1, 1, 0}, {3, -1, 2}};
  expect_box(tarsk::bounds_of(fit_only), {1, -1, 0}, {3, 1, 2});
  s.back_line_vertices = {{5, 6, 7}};
  expect_box(tarsk::bounds_of(s), {5, 6, 7}, {5, 6, 7});
}

TEST(BoundingBox, SolidDimensionWipeoutAndImage) {
  tarsk::Solid so;
  so.corner1 = {0, 0, 0};
  so.corner2 = {4, 0, 0};
  so.corner3 = {0, 3, 0};
  so.corner4 = so.corner3;
  expect_box(tarsk::bounds_of(so), {0, 0, 0}, {4, 3, 0});

  tarsk::Dimension d;
  d.definition_point = {0, 0, 0};
  d.text_midpoint = {5, 5, 0};
  d.ext_line1_start = {-2, 1, 0};
  d.ext_line2_start = {1, -3, 0};
  d.chord_point = {7, 0, 0};
  d.jog_override_center = {100, 100, 0};   // ignored unless jogged
  expect_box(tarsk::bounds_of(d), {-2, -3, 0}, {7, 5, 0});
  d.jogged = true;
  expect_box(tarsk::bounds_of(d), {-2, -3, 0}, {100, 100, 0});

  tarsk::Wipeout w;
  w.insertion_point = {1, 1, 0};
  w.u_vector = {10, 0, 0};
  w.v_vector = {0, 5, 0};
  expect_box(tarsk::bounds_of(w), {1, 1, 0}, {11, 6, 0});
  tarsk::Image im;
  im.u_vector = {10, 0, 0};
  im.v_vector = {-2, 5, 0};
  expect_box(tarsk::bounds_of(im), {-2, 0, 0}, {10, 5, 0});
  tarsk::Underlay u;
  u.insertion_point = {3, 4, 0};
  expect_box(tarsk::bounds_of(u), {3, 4, 0}, {3, 4, 0});
}

TEST(BoundingBox, TableHelixCenterlineAndMarks) {
  tarsk::Table t = tarsk::Table::with_grid(4, 2);
  t.column_widths = {10, 20};
  t.row_heights.clear();
  t.insertion_point = {100, 50, 3};
  t.flow_direction = tarsk::TableFlowDirection::Down;
  expect_box(tarsk::bounds_of(t), {100, 48, 3}, {130, 50, 3});
  t.flow_direction = tarsk::TableFlowDirection::Up;
  expect_box(tarsk::bounds_of(t), {100, 50, 3}, {130, 52, 3});
  t.column_widths.clear();
  EXPECT_FALSE(tarsk::bounds_of(t).has_value());

  tarsk::Helix h;
  h.axis_vector = {0, 0, 2};
  h.turn_height = 2;
  expect_box(tarsk::bounds_of(h), {-1, -1, 0}, {1, 1, 6});
  h.axis_vector = {0, 0, 0};
  expect_box(tarsk::bounds_of(h), {-1, -1, 0}, {1, 1, 6});

  tarsk::Centerline c;
  c.end_point = {10, 0, 0};
  c.start_extension = 2;
  c.end_extension = 3;
  expect_box(tarsk::bounds_of(c), {-2, 0, 0}, {13, 0, 0});
  c.end_point = c.start_point;
  expect_box(tarsk::bounds_of(c), {0, 0, 0}, {0, 0, 0});

  tarsk::CenterMark m;
  m.cross_size = 1;
  m.rotation = M_PI / 4;
  expect_box(tarsk::bounds_of(m), {-std::sqrt(2.0), -std::sqrt(2.0), 0}, {std::sqrt(2.0), std::sqrt(2.0), 0});

  tarsk::RText r;
  r.height = 2.5;
  expect_box(tarsk::bounds_of(r), {0, 0, 0}, {25, 2.5, 0});
  r.rotation = M_PI / 2;
  expect_box(tarsk::bounds_of(r), {-2.5, 0, 0}, {0, 25, 0});
  tarsk::ArcAlignedText aat;
  aat.radius = 10;
  aat.height = 2;
  aat.offset = -1;
  expect_box(tarsk::bounds_of(aat), {-13, -13, 0}, {13, 13, 0});

  tarsk::Camera cam;
  cam.location = {1, 2, 3};
  cam.target = {-1, 5, 0};
  expect_box(tarsk::bounds_of(cam), {-1, 2, 0}, {1, 5, 3});
}

TEST(BoundingBox, NanCoordinateDoesNotSpreadIntoTheBox) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  tarsk::Polyline p;
  p.vertices.resize(2);
  p.vertices[0].location = {nan, 1, 0};
  p.vertices[1].location = {2, nan, 0};
  expect_box(tarsk::bounds_of(p), {2, 1, 0}, {2, 1, 0});
  tarsk::Text t;
  t.position = {nan, 0, 0};
  t.content = "A";
  const auto box = tarsk::bounds_of(t);
  ASSERT_TRUE(box.has_value());
  EXPECT_FALSE(std::isnan(box->min.x));
  EXPECT_FALSE(std::isnan(box->max.y));
}

TEST(MTextPlainText, DropsFormattingAndKeepsText) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"plain 100%", "plain 100%"},
      {"{\\fArial|b1;Bold} word", "Bold word"},
      {"one\\Ptwo", "one\ntwo"},
      {"one\\~two", "one two"},
      {"C:\\\\path", "C:\\path"},
      {"a\\S1/2;b", "ab"},
      {"\\H2.5x;word", "word"},
      {"\\H2.5x word", ""},
      {"\\Lunder\\l", "under"},
      {"\\{x\\}", "x"},
      {"\\U+00B0 \\N", "\\U+00B0 \\N"},
      {"a^Ib", "a\tb"},
      {"^Mx", "x"},
      {"a^ b", "a^b"},
      {"^Q", "^Q"},
      {"^{x}", "^x"},
      {"end\\", "end\\"},
      {"end^", "end^"},
      {"\\^I", "\\\t"},
      {"^\\P", "^\n"},
      {"\\B1;", "\\B1;"},
      {"\xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9"},
  };
  for (const auto& c : cases) EXPECT_EQ(tarsk::mtext_plain_text(c.in), c.out) << c.in;
}

}  // namespace
