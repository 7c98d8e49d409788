// Wipeout, image and OLE frame: the kinds that show a frame for content painted elsewhere.
#include <orvo/cad/entities/image.hpp>
#include <orvo/cad/entities/ole_frame.hpp>
#include <orvo/cad/entities/wipeout.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <numbers>

namespace orvo::cad::entities {
namespace {

namespace op = core::paint::op;
using core::paint::RecordingPainter;
using core::paint::Rgba8;
using core::paint::ScreenMap;

constexpr double kEps = 1e-9;

TEST(WipeoutEntity, HitsInsideAndNearEdges) {
  // A concave "U": the notch between x 1..3 above y 1 is outside.
  const Wipeout u(EntityId{1}, {{0, 0}, {4, 0}, {4, 3}, {3, 3}, {3, 1}, {1, 1}, {1, 3}, {0, 3}});
  struct Case { Point2 p; double t; bool hit; };
  const Case cases[] = {{{0.5, 2}, 0.01, true}, {{2, 2}, 0.01, false}, {{2, 1.4}, 0.5, true},
                        {{2.4, 1.4}, 0.5, true},  // 0.4 in y from the notch floor: square tolerance
                        {{5, 5}, 0.5, false}};
  for (const Case& c : cases) EXPECT_EQ(u.hit_test(c.p, c.t), c.hit) << c.p.x << "," << c.p.y;
  const Wipeout two(EntityId{2}, {{0, 0}, {1, 1}});
  EXPECT_FALSE(two.hit_test({0, 0}, 1));
  EXPECT_EQ(two.snap_points().size(), 2u);
  RecordingPainter p;
  two.draw(p, ScreenMap(), {255, 255, 255, 255}, false);
  EXPECT_TRUE(p.ops().empty());
  const Wipeout empty(EntityId{3}, {});
  EXPECT_EQ(empty.bounds(), (Bounds2D{{0, 0}, {0, 0}}));
  EXPECT_TRUE(empty.inside_window({-1, -1}, {1, 1}));
}

TEST(WipeoutEntity, GripsTransformsAndPainting) {
  Wipeout w(EntityId{1}, {{0, 0}, {2, 0}, {2, 2}});
  EXPECT_EQ(w.grip_points()[2].kind, SnapPointKind::Endpoint);
  EXPECT_TRUE(w.move_grip(2, {3, 3}));
  EXPECT_FALSE(w.move_grip(3, {3, 3}));
  w.rotate({0, 0}, std::numbers::pi);
  EXPECT_NEAR(w.vertices[1].x, -2, kEps);
  w.mirror({0, 0}, {0, 1});
  EXPECT_NEAR(w.vertices[1].x, 2, kEps);
  w.scale({0, 0}, 2);
  EXPECT_NEAR(w.vertices[1].x, 4, kEps);
  w.translate(1, 0);
  EXPECT_NEAR(w.vertices[1].x, 5, kEps);

  RecordingPainter lit;
  w.draw(lit, ScreenMap(), {255, 255, 255, 255}, true);
  ASSERT_EQ(lit.ops().size(), 1u + 3u + 3u);
  EXPECT_EQ(std::get<op::FillPolygon>(lit.ops()[0]).fill, (Rgba8{30, 30, 35, 255}));
  EXPECT_EQ(std::get<op::Line>(lit.ops()[1]).stroke, (core::paint::Stroke{2.0f, Rgba8{0, 150, 255, 255}}));
  RecordingPainter unframed;
  Wipeout::paint_fill(w.vertices, unframed, ScreenMap(), {255, 255, 255, 255}, false, false);
  EXPECT_EQ(unframed.ops().size(), 1u);
}

TEST(ImageEntity, CornersLabelGripsAndTransforms) {
  Image img(EntityId{1}, {10, 20}, "C:\\img\\site.png");
  img.width_px = 640;
  img.height_px = 480;
  img.u_vector = {0.1, 0};
  img.v_vector = {0, 0.1};
  const Bounds2D b = img.bounds();
  EXPECT_NEAR(b.max.x, 74, kEps);
  EXPECT_NEAR(b.max.y, 68, kEps);
  EXPECT_EQ(img.label(), "site.png");
  EXPECT_EQ(Image(EntityId{2}, {0, 0}, "plans/a/b.jpg").label(), "b.jpg");
  EXPECT_EQ(Image(EntityId{2}, {0, 0}, "").label(), "IMAGE");
  EXPECT_EQ(Image(EntityId{2}, {0, 0}, "dir/").label(), "");
  const auto grips = img.grip_points();
  ASSERT_EQ(grips.size(), 5u);
  EXPECT_EQ(grips[0].kind, SnapPointKind::Insertion);
  EXPECT_FALSE(img.move_grip(2, {0, 0}));
  EXPECT_TRUE(img.move_grip(0, {0, 0}));
  EXPECT_EQ(img.insertion, (Point2{0, 0}));

  Image r = img;
  r.rotate({0, 0}, std::numbers::pi / 4);
  EXPECT_TRUE(r.hit_test({-30, 5}, 0.0));  // in the box, outside the turned parallelogram
  Image s = img;
  s.scale({0, 0}, -1);
  EXPECT_EQ(s.u_vector, (Point2{-0.1, 0}));
  EXPECT_NEAR(s.bounds().min.x, -64, kEps);
  Image m = img;
  m.mirror({0, 0}, {0, 1});
  EXPECT_EQ(m.u_vector, (Point2{-0.1, 0}));
  EXPECT_EQ(m.v_vector, (Point2{0, 0.1}));

  RecordingPainter p;
  img.draw(p, ScreenMap(), {255, 0, 0, 255}, false);
  ASSERT_EQ(p.ops().size(), 7u);
  EXPECT_EQ(std::get<op::Line>(p.ops()[4]).stroke, (core::paint::Stroke{0.5f, Rgba8{255, 0, 0, 100}}));
  EXPECT_EQ(std::get<op::Text>(p.ops()[6]).text, "site.png");
}

TEST(OleFrameEntity, CornersGripsAndTwoPointTransforms) {
  OleFrameEntity f(EntityId{1}, {10, 10}, {0, 0});
  EXPECT_EQ(f.type_name(), "OLE Object");
  EXPECT_EQ(f.bounds(), (Bounds2D{{0, 0}, {10, 10}}));
  const std::vector<SnapPoint> want{{SnapPointKind::Endpoint, 10, 10}, {SnapPointKind::Endpoint, 0, 10},
                                    {SnapPointKind::Endpoint, 0, 0}, {SnapPointKind::Endpoint, 10, 0}};
  EXPECT_EQ(f.grip_points(), want);
  OleFrameEntity g = f;
  EXPECT_TRUE(g.move_grip(1, {-1, 12}));
  EXPECT_EQ(g.corner2, (Point2{-1, 0}));
  EXPECT_EQ(g.corner1, (Point2{10, 12}));
  EXPECT_FALSE(g.move_grip(4, {0, 0}));

  OleFrameEntity r(EntityId{2}, {0, 0}, {4, 2});
  r.rotate({2, 1}, std::numbers::pi / 2);
  const Bounds2D rb = r.bounds();  // spanned by the turned corners: (3,-1) and (1,3)
  EXPECT_NEAR(rb.min.x, 1, kEps);
  EXPECT_NEAR(rb.max.y, 3, kEps);
  OleFrameEntity m = f;
  m.mirror({0, 0}, {1e-6, 0});
  EXPECT_EQ(m.corner1, f.corner1);
  EXPECT_TRUE(f.hit_test({5, 5}, 0));
  EXPECT_TRUE(f.hit_test({10.4, 5}, 0.5));
}

TEST(OleFrameEntity, PanelHatchingAndCaption) {
  const OleFrameEntity f(EntityId{1}, {0, 0}, {100, 70});
  RecordingPainter p;
  f.draw(p, ScreenMap(), {255, 255, 255, 255}, false);
  std::size_t hatch = 0;
  const op::Text* caption = nullptr;
  for (const auto& o : p.ops()) {
    if (const auto* l = std::get_if<op::Line>(&o); l && l->stroke.width == 0.5f) ++hatch;
    if (const auto* t = std::get_if<op::Text>(&o)) caption = t;
  }
  EXPECT_GT(hatch, 5u);
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text, "OLE Object");
  EXPECT_NEAR(caption->font.size, 9.8f, 1e-5);

  OleFrameEntity with_preview = f;
  with_preview.preview = OlePreview{std::make_shared<const std::vector<std::uint8_t>>(), 640, 480};
  const auto copy = with_preview.clone_box();
  EXPECT_EQ(entity_cast<OleFrameEntity>(*copy)->preview->pixels, with_preview.preview->pixels);  // shared
  RecordingPainter q;
  with_preview.draw(q, ScreenMap(), {255, 255, 255, 255}, true);
  EXPECT_EQ(std::get<op::Text>(q.ops().back()).text, "OLE (640x480)");
  EXPECT_EQ(std::get<op::Line>(q.ops()[0]).stroke.width, 2.5f);

  RecordingPainter tiny;
  OleFrameEntity(EntityId{3}, {0, 0}, {8, 8}).draw(tiny, ScreenMap(), {255, 255, 255, 255}, false);
  EXPECT_EQ(tiny.ops().size(), 1u + 4u);  // panel and frame: no hatching, no caption
}

}  // namespace
}  // namespace orvo::cad::entities
