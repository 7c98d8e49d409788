// Contracts every entity kind keeps, over one sample of each kind built here: copies, casts,
// window tests on its own box, hit and grip round trips, and transforms that must move (or keep)
// the box exactly.
#include <orvo/cad/entities/array.hpp>
#include <orvo/cad/entities/attribute.hpp>
#include <orvo/cad/entities/camera.hpp>
#include <orvo/cad/entities/center_mark.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/helix.hpp>
#include <orvo/cad/entities/light.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mleader.hpp>
#include <orvo/cad/entities/pointcloud.hpp>
#include <orvo/cad/entities/region.hpp>
#include <orvo/cad/entities/section.hpp>
#include <orvo/cad/entities/solid.hpp>
#include <orvo/cad/entities/subd_mesh.hpp>
#include <orvo/cad/entities/underlay.hpp>
#include <orvo/core/paint/recording_painter.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace orvo::cad::entities {
namespace {

using Make = std::function<std::unique_ptr<Entity>()>;

std::unique_ptr<Entity> dimension(DimensionKind kind) {
  auto d = std::make_unique<Dimension>(EntityId{3}, kind);
  d->ext1 = {0, 0};
  d->ext2 = {10, 0};
  d->dim_line_point = {4, 6};
  d->third = {0, 0};
  d->set_text_midpoint({5, 8});
  if (kind == DimensionKind::Radial) d->ext1 = d->third;
  if (kind == DimensionKind::Angular || kind == DimensionKind::ArcLength) d->ext2 = {0, 10};
  return d;
}

std::vector<Make> samples() {
  std::vector<Make> out;
  out.push_back([] { return std::make_unique<Solid>(EntityId{1}, Point2{0, 0}, Point2{4, 0}, Point2{0, 3}, Point2{4, 3}); });
  out.push_back([] { return std::make_unique<Trace>(EntityId{2}, Point2{0, 0}, Point2{4, 1}, Point2{0, 3}, Point2{4, 4}); });
  for (const DimensionKind k : {DimensionKind::Rotated, DimensionKind::Aligned, DimensionKind::Angular,
                                DimensionKind::Diametric, DimensionKind::Radial, DimensionKind::Angular3Point,
                                DimensionKind::Ordinate, DimensionKind::ArcLength}) {
    out.push_back([k] { return dimension(k); });
  }
  out.push_back([] { return std::make_unique<Attrib>(EntityId{4}, "TAG", "Value", Point2{1, 2}, 2.5); });
  out.push_back([] { return std::make_unique<AttDef>(EntityId{5}, "TAG", "Prompt", "Default", Point2{1, 2}, 2.5); });
  out.push_back([] {
    auto m = std::make_unique<MLeader>(EntityId{6});
    m->leaders.push_back({Point2{14, 10}, {{0, 0}, {10, 10}}});
    m->content_kind = MLeaderContent::MText;
    m->text = "Note";
    m->content_location = {16, 10};
    return m;
  });
  out.push_back([] {
    return std::make_unique<Region>(*build_region_from_loops(EntityId{7}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {},
                                                             {{{1, 1}, {3, 1}, {3, 3}, {1, 3}}}));
  });
  out.push_back([] {
    auto a = std::make_unique<Array>(EntityId{8}, ArrayKind::Rectangular);
    a->rows = 2;
    a->columns = 3;
    a->row_spacing = 5;
    a->column_spacing = 6;
    a->sources.push_back(std::make_unique<Line>(EntityId{9}, 0.0, 0.0, 2.0, 1.0));
    return a;
  });
  out.push_back([] {
    auto d = std::make_shared<LasPointData>();
    d->points = {{0, 0, 0}, {4, 2, 0}};
    d->max = {4, 2, 0};
    auto c = std::make_unique<PointCloud>(EntityId{10});
    c->insertion = {1, 1, 0};
    c->data = d;
    c->cached_box = c->world_box();
    return c;
  });
  out.push_back([] {
    return std::make_unique<Mesh>(EntityId{11},
                                  tarsk::Mesh({{0, 0, 0}, {5, 0, 0}, {5, 5, 0}}, {tarsk::MeshFace{{0, 1, 2}}}));
  });
  out.push_back([] { return std::make_unique<CenterMark>(EntityId{12}, Point2{3, 3}, 5, 1, 1, true); });
  out.push_back([] { return std::make_unique<Camera>(EntityId{13}, kit::Vec3{0, 0, 1}, kit::Vec3{8, 3, 0}); });
  out.push_back([] { return std::make_unique<LightEntity>(EntityId{14}, LightType::Spot, kit::Vec3{1, 1, 0}, kit::Vec3{6, 2, 0}); });
  out.push_back([] { return std::make_unique<Rectangle>(EntityId{15}, Point2{-1, 0}, Point2{4, 5}); });
  out.push_back([] {
    tarsk::Section s;
    s.back_line_vertices = {{2, 3, 0}};
    return std::make_unique<SectionEntity>(EntityId{16}, s);
  });
  out.push_back([] {
    tarsk::Helix h;
    h.axis_base_point = {2, 2, 0};
    h.radius = 3;
    return std::make_unique<HelixEntity>(EntityId{17}, h);
  });
  out.push_back([] {
    tarsk::Underlay u;
    u.insertion_point = {1, 2, 0};
    u.scale = {4, 3, 1};
    return std::make_unique<UnderlayEntity>(EntityId{18}, u);
  });
  return out;
}

void expect_box_near(const Bounds2D& a, const Bounds2D& b, const std::string& what) {
  EXPECT_NEAR(a.min.x, b.min.x, 1e-9) << what;
  EXPECT_NEAR(a.min.y, b.min.y, 1e-9) << what;
  EXPECT_NEAR(a.max.x, b.max.x, 1e-9) << what;
  EXPECT_NEAR(a.max.y, b.max.y, 1e-9) << what;
}

TEST(EntityKindContracts2, CopiesCastsWindowsAndTransforms) {
  for (const Make& make : samples()) {
    const auto e = make();
    const std::string name(e->type_name());
    const Bounds2D b = e->bounds();
    SCOPED_TRACE(name);
    EXPECT_TRUE(e->inside_window(b.min, b.max));
    EXPECT_TRUE(e->crosses_window(b.min, b.max));
    const Point2 far{b.max.x + 100, b.max.y + 100};
    EXPECT_FALSE(e->crosses_window(far, far + Point2{1, 1}));
    EXPECT_FALSE(e->hit_test(far, 0.5));

    const auto copy = e->clone_box();
    EXPECT_EQ(copy->id(), e->id());
    EXPECT_EQ(copy->type_name(), e->type_name());
    EXPECT_EQ(copy->as_any().type, e->as_any().type);
    EXPECT_EQ(copy->bounds(), b);
    EXPECT_EQ(copy->grip_points(), e->grip_points());
    EXPECT_EQ(copy->cache_key(), e->cache_key());

    // Drawing never changes the entity.
    core::paint::RecordingPainter rec;
    e->draw(rec, core::paint::ScreenMap::plan({0, 0}, 4.0, 400, 400), core::paint::Rgba8{1, 2, 3, 255}, true);
    EXPECT_EQ(e->grip_points(), copy->grip_points());

    // Moving the first grip to where it is changes nothing that the box shows (dimensions aside:
    // an origin grip puts an unmoved text back to automatic, a diameter grip recentres).
    auto held = make();
    const auto grips = held->grip_points();
    const bool dimension = entity_cast<Dimension>(*held) != nullptr;
    if (!grips.empty() && held->move_grip(0, {grips[0].x, grips[0].y}) && !dimension) {
      expect_box_near(held->bounds(), b, name + " grip");
    }
    EXPECT_FALSE(held->move_grip(grips.size() + 5, {0, 0}));

    auto moved = make();
    moved->translate(3, -4);
    expect_box_near(moved->bounds(), Bounds2D{b.min + Point2{3, -4}, b.max + Point2{3, -4}}, name + " translate");

    auto same = make();
    same->mirror({7, 7}, {7, 7});
    same->mirror({7, 7}, {7, 7});
    same->scale({-2, 5}, 1.0);
    same->rotate({1, 1}, 2 * std::numbers::pi);
    expect_box_near(same->bounds(), b, name + " identity transforms");
  }
}

}  // namespace
}  // namespace orvo::cad::entities
