#include <orvo/cad/entities/line.hpp>

#include <orvo/cad/entities/geometry.hpp>

namespace orvo::cad::entities {

Line::Line(EntityId id, double x1, double y1, double x2, double y2) : start{x1, y1}, end{x2, y2} { id_ = id; }

Bounds2D Line::bounds() const {
  Bounds2D b = Bounds2D::empty();
  b.add(start);
  b.add(end);
  return b;
}

std::string_view Line::type_name() const {
  switch (kind) {
    case LineKind::Line: return "Line";
    case LineKind::Ray: return "Ray";
    case LineKind::XLine: return "XLine";
  }
  return "Line";
}

void Line::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                bool highlighted) const {
  painter.line(to_screen(start), to_screen(end), core::paint::entity_stroke(color, highlighted));
}

bool Line::hit_test(Point2 p, double tolerance) const { return segment_hit_square(p, start, end, tolerance); }

std::vector<SnapPoint> Line::snap_points() const {
  const Point2 mid = (start + end) * 0.5;
  return {{SnapPointKind::Endpoint, start.x, start.y},
          {SnapPointKind::Endpoint, end.x, end.y},
          {SnapPointKind::Midpoint, mid.x, mid.y}};
}

bool Line::move_grip(std::size_t index, Point2 to) {
  switch (index) {
    case 0: start = to; return true;
    case 1: end = to; return true;
    case 2: {
      // The midpoint grip carries the whole line: direction and length stay.
      const Point2 e = to - (start + end) * 0.5;
      start += e;
      end += e;
      return true;
    }
    default: return false;
  }
}

void Line::translate(double dx, double dy) {
  start += Point2{dx, dy};
  end += Point2{dx, dy};
}

void Line::rotate(Point2 base, double angle) {
  start = rotate_point(start, base, angle);
  end = rotate_point(end, base, angle);
}

void Line::scale(Point2 base, double factor) {
  start = scale_point(start, base, factor);
  end = scale_point(end, base, factor);
}

void Line::mirror(Point2 p1, Point2 p2) {
  start = mirror_point(start, p1, p2);
  end = mirror_point(end, p1, p2);
}

bool Line::crosses_window(Point2 min, Point2 max) const { return segment_intersects_rect(start, end, min, max); }

bool Line::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
