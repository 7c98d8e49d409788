#pragma once
// A small entity kind for document tests: a segment whose type name is chosen by the test, so it
// can stand for a line, a viewport or any kind the document recognises by name.

#include <orvo/cad/entities/entity.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <ostream>
#include <string>

namespace orvo::cad::entities {
inline void PrintTo(EntityId id, std::ostream* os) { *os << "EntityId{" << id.value << "}"; }
}  // namespace orvo::cad::entities

namespace orvo::test {

using cad::entities::Bounds2D;
using cad::entities::EntityId;
using cad::entities::Point2;

class TestSegment final : public cad::entities::EntityBase<TestSegment> {
 public:
  Point2 a, b;
  std::string name = "Line";

  TestSegment(EntityId id, Point2 from, Point2 to, std::string type = "Line") : a(from), b(to), name(std::move(type)) {
    id_ = id;
  }

  Bounds2D bounds() const override {
    Bounds2D box = Bounds2D::empty();
    box.add(a);
    box.add(b);
    return box;
  }
  std::string_view type_name() const override { return name; }
  void draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
            bool highlighted) const override {
    painter.line(to_screen(a), to_screen(b), core::paint::entity_stroke(color, highlighted));
  }
  bool hit_test(Point2 p, double tol) const override {
    const Point2 d = b - a;
    const double len2 = d.length_squared();
    const double t = len2 < 1e-20 ? 0.0 : std::clamp((p - a).dot(d) / len2, 0.0, 1.0);
    const Point2 c = a + d * t;
    return std::abs(c.x - p.x) <= tol && std::abs(c.y - p.y) <= tol;
  }
  std::vector<cad::entities::SnapPoint> snap_points() const override {
    return {{cad::entities::SnapPointKind::Endpoint, a.x, a.y}, {cad::entities::SnapPointKind::Endpoint, b.x, b.y}};
  }
  std::vector<cad::entities::SnapPoint> grip_points() const override { return snap_points(); }
  bool move_grip(std::size_t index, Point2 to) override {
    if (index == 0) a = to;
    else if (index == 1) b = to;
    else return false;
    return true;
  }
  void translate(double dx, double dy) override {
    a += {dx, dy};
    b += {dx, dy};
  }
  void rotate(Point2, double) override {}
  void scale(Point2, double) override {}
  void mirror(Point2, Point2) override {}
  bool crosses_window(Point2 min, Point2 max) const override {
    const Bounds2D box = bounds();
    return !(box.max.x < min.x || box.min.x > max.x || box.max.y < min.y || box.min.y > max.y);
  }
  bool inside_window(Point2 min, Point2 max) const override {
    const Bounds2D box = bounds();
    return box.min.x >= min.x && box.max.x <= max.x && box.min.y >= min.y && box.max.y <= max.y;
  }
};

inline std::unique_ptr<TestSegment> segment(std::uint64_t id, Point2 a, Point2 b, std::string type = "Line") {
  return std::make_unique<TestSegment>(EntityId{id}, a, b, std::move(type));
}

}  // namespace orvo::test
