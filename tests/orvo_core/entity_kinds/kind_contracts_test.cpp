// Contracts every entity kind keeps, checked over one sample of each kind: copies, casts, window
// tests on its own box, and transforms that must move (or keep) the box exactly.
#include <orvo/cad/entities/acis_body.hpp>
#include <orvo/cad/entities/arc_text.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/image.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/mline.hpp>
#include <orvo/cad/entities/mpolygon.hpp>
#include <orvo/cad/entities/ole_frame.hpp>
#include <orvo/cad/entities/polyface_mesh.hpp>
#include <orvo/cad/entities/polygon_mesh.hpp>
#include <orvo/cad/entities/shape.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/cad/entities/tolerance.hpp>
#include <orvo/cad/entities/viewport.hpp>
#include <orvo/cad/entities/wipeout.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace orvo::cad::entities {
namespace {

struct Sample {
  std::function<std::unique_ptr<Entity>()> make;
  bool moves = true;  // transforms move it (ACIS bodies stay put)
};

std::vector<Sample> samples() {
  std::vector<Sample> out;
  out.push_back({[] {
    auto i = std::make_unique<Insert>(EntityId{1}, "B", 1, 2);
    AttributeRecord a;
    a.value = "TAG";
    a.insertion = {3, 3};
    i->attributes.push_back(a);
    return i;
  }});
  out.push_back({[] {
    auto h = std::make_unique<Hatch>(EntityId{2}, "SOLID");
    HatchLoop l;
    l.vertices = {{0, 0, 0.5}, {4, 0, 0}, {4, 3, 0}};
    h->loops = {l};
    return h;
  }});
  out.push_back({[] { return std::make_unique<ViewportEntity>(EntityId{3}, Point2{5, 5}, 4, 2); }});
  out.push_back({[] { return std::make_unique<Table>(Table::with_size(EntityId{4}, {1, 1}, 2, 3, 10, 5)); }});
  out.push_back({[] { return std::make_unique<Wipeout>(EntityId{5}, std::vector<Point2>{{0, 0}, {2, 0}, {1, 3}}); }});
  out.push_back({[] {
    auto i = std::make_unique<Image>(EntityId{6}, Point2{1, 1}, "a.png");
    i->u_vector = {0.1, 0.05};
    return i;
  }});
  out.push_back({[] { return std::make_unique<OleFrameEntity>(EntityId{7}, Point2{0, 0}, Point2{3, 2}); }});
  out.push_back({[] { return std::make_unique<Leader>(EntityId{8}, std::vector<Point2>{{0, 0}, {5, 5}, {9, 5}}); }});
  out.push_back({[] {
    return std::make_unique<MLine>(EntityId{9}, std::vector<Point2>{{0, 0}, {5, 0}}, std::vector<Point2>{{0, 1}, {0, 1}},
                                   std::vector<double>{-0.5, 0.5});
  }});
  out.push_back({[] {
    MPolygonRecord r;
    r.boundaries = {{{{0, 0, 0}, {3, 0, 0}, {3, 3, 0}}, {}, true, true}};
    return std::make_unique<MPolygonEntity>(EntityId{10}, r);
  }});
  out.push_back({[] {
    ArcAlignedTextRecord r;
    r.center = {2, 2, 0};
    return std::make_unique<ArcAlignedTextEntity>(EntityId{11}, r);
  }});
  out.push_back({[] {
    RTextRecord r;
    r.insertion_point = {1, 1, 0};
    return std::make_unique<RTextEntity>(EntityId{12}, r);
  }});
  out.push_back({[] {
    auto s = std::make_unique<SurfaceEntity>(EntityId{13}, SurfaceKind{});
    s->segments = {{{0, 0, 0}, {3, 4, 1}}};
    return s;
  }});
  out.push_back({[] { return std::make_unique<AcisEntity>(EntityId{14}, AcisRecord{}); }, false});
  out.push_back({[] {
    auto s = std::make_unique<Shape>(EntityId{15}, Point2{2, 2}, 2, "NOPE");
    s->shape_file = "not_loaded.shx";
    return s;
  }});
  out.push_back({[] {
    return std::make_unique<PolyfaceMesh>(EntityId{16}, std::vector<Point2>{{0, 0}, {4, 0}, {4, 4}},
                                          std::vector<std::vector<std::int16_t>>{{1, 2, 3, 0}});
  }});
  out.push_back({[] {
    return std::make_unique<PolygonMesh>(EntityId{17}, 2, 2, std::vector<Point2>{{0, 0}, {1, 0}, {0, 1}, {1, 2}}, false,
                                         false);
  }});
  out.push_back({[] {
    auto t = std::make_unique<Tolerance>(EntityId{18}, Point2{1, 1});
    t->datum1 = "A";
    return t;
  }});
  return out;
}

void expect_box_near(const Bounds2D& a, const Bounds2D& b, const std::string& what) {
  EXPECT_NEAR(a.min.x, b.min.x, 1e-9) << what;
  EXPECT_NEAR(a.min.y, b.min.y, 1e-9) << what;
  EXPECT_NEAR(a.max.x, b.max.x, 1e-9) << what;
  EXPECT_NEAR(a.max.y, b.max.y, 1e-9) << what;
}

TEST(EntityKindContracts, CopiesCastsWindowsAndTransforms) {
  for (const Sample& s : samples()) {
    const auto e = s.make();
    const std::string name(e->type_name());
    const Bounds2D b = e->bounds();
    SCOPED_TRACE(name);
    EXPECT_TRUE(e->inside_window(b.min, b.max));
    EXPECT_TRUE(e->crosses_window(b.min, b.max));
    const Point2 far{b.max.x + 100, b.max.y + 100};
    EXPECT_FALSE(e->crosses_window(far, far + Point2{1, 1}));

    const auto copy = e->clone_box();
    EXPECT_EQ(copy->id(), e->id());
    EXPECT_EQ(copy->type_name(), e->type_name());
    EXPECT_EQ(copy->as_any().type, e->as_any().type);
    EXPECT_EQ(copy->bounds(), b);
    EXPECT_EQ(copy->grip_points(), e->grip_points());

    auto moved = s.make();
    moved->translate(3, -4);
    const Point2 d = s.moves ? Point2{3, -4} : Point2{0, 0};
    expect_box_near(moved->bounds(), Bounds2D{b.min + d, b.max + d}, name + " translate");

    auto same = s.make();
    same->mirror({7, 7}, {7, 7});
    same->scale({-2, 5}, 1.0);
    same->rotate({1, 1}, 2 * std::numbers::pi);
    expect_box_near(same->bounds(), b, name + " identity transforms");

    auto half = s.make();
    half->scale(b.min, 0.5);
    if (s.moves) {
      EXPECT_NEAR(half->bounds().min.x, b.min.x, 1e-9);
      EXPECT_LE(half->bounds().max.x, b.max.x + 1e-9);
    }
  }
}

}  // namespace
}  // namespace orvo::cad::entities
