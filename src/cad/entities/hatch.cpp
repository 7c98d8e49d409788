#include <orvo/cad/entities/hatch.hpp>

#include <orvo/cad/entities/block_primitive.hpp>
#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/cad/hatch/hatch_render.hpp>

#include <kit/overloaded.hpp>
#include <kit/text/ascii.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr int kArcSegments = 32;
constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};

double mod360(double a) {
  double r = std::fmod(a, 360.0);
  if (r < 0) r += 360.0;
  return r;
}

// Sweep from start to end in the loop's direction, in degrees (a full turn for equal angles).
double sweep_degrees(double start, double end, bool ccw) {
  double s = ccw ? mod360(end - start) : mod360(start - end);
  if (s < 1e-9) s = 360.0;
  return ccw ? s : -s;
}

void append_arc(std::vector<Point2>& out, const hatch_edge::CircularArc& a) {
  const double sweep = sweep_degrees(a.start_angle, a.end_angle, a.counter_clockwise);
  for (int i = 0; i <= kArcSegments; ++i) {
    const double t = (a.start_angle + sweep * i / kArcSegments) * kDegToRad;
    out.push_back(a.center + Point2{std::cos(t), std::sin(t)} * a.radius);
  }
}

void append_elliptic_arc(std::vector<Point2>& out, const hatch_edge::EllipticArc& e) {
  const double sweep = sweep_degrees(e.start_angle, e.end_angle, e.counter_clockwise);
  const Point2 minor{-e.major_axis.y * e.ratio, e.major_axis.x * e.ratio};
  for (int i = 0; i <= kArcSegments; ++i) {
    const double t = (e.start_angle + sweep * i / kArcSegments) * kDegToRad;
    out.push_back(e.center + e.major_axis * std::cos(t) + minor * std::sin(t));
  }
}

void append_spline(std::vector<Point2>& out, const hatch_edge::Spline& s) {
  if (s.control_points.size() >= 2 && s.knots.size() == s.control_points.size() + s.degree + 1) {
    Spline curve;
    curve.degree = static_cast<std::uint8_t>(std::clamp<std::uint32_t>(s.degree, 1, 255));
    curve.control_points = s.control_points;
    curve.knots = s.knots;
    const auto& pts = curve.samples();
    out.insert(out.end(), pts.begin(), pts.end());
    return;
  }
  const auto& pts = s.fit_points.empty() ? s.control_points : s.fit_points;
  out.insert(out.end(), pts.begin(), pts.end());
}

bool is_arc(const HatchVertex& v) { return std::abs(v.bulge) > 1e-10; }

// Containment depth of each polygon: how many of the others hold its first point.
std::vector<int> nesting_depths(const std::vector<std::vector<Point2>>& polys) {
  std::vector<int> depth(polys.size(), 0);
  for (std::size_t i = 0; i < polys.size(); ++i) {
    for (std::size_t j = 0; j < polys.size(); ++j) {
      if (i != j && point_in_polygon(polys[j], polys[i].front())) ++depth[i];
    }
  }
  return depth;
}

void turn_all_points(Hatch& h, const auto& map_point, const auto& map_vector) {
  for (HatchLoop& loop : h.loops) {
    for (HatchVertex& v : loop.vertices) {
      const Point2 p = map_point(Point2{v.x, v.y});
      v.x = p.x;
      v.y = p.y;
    }
    for (HatchEdge& e : loop.edges) {
      std::visit(kit::overloaded{
                     [&](hatch_edge::Line& l) { l.start = map_point(l.start); l.end = map_point(l.end); },
                     [&](hatch_edge::CircularArc& a) { a.center = map_point(a.center); },
                     [&](hatch_edge::EllipticArc& a) {
                       a.center = map_point(a.center);
                       a.major_axis = map_vector(a.major_axis);
                     },
                     [&](hatch_edge::Spline& s) {
                       for (Point2& p : s.control_points) p = map_point(p);
                       for (Point2& p : s.fit_points) p = map_point(p);
                     },
                 },
                 e);
    }
  }
  h.cached_bounds.reset();
}

core::paint::Rgba8 rgba_of(std::uint32_t c) {
  return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8), static_cast<std::uint8_t>(c >> 16),
          static_cast<std::uint8_t>(c >> 24)};
}

}  // namespace

std::vector<Point2> bulge_arc_points(Point2 a, Point2 b, double bulge) {
  return bulge_segment_points(a.x, a.y, b.x, b.y, bulge, kArcSegments);
}

std::vector<Point2> HatchLoop::to_points() const {
  std::vector<Point2> out;
  if (!vertices.empty()) {
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      const HatchVertex& v = vertices[i];
      const bool has_next = i + 1 < n || is_closed;
      if (has_next && is_arc(v) && n > 1) {
        const HatchVertex& w = vertices[(i + 1) % n];
        auto arc = bulge_arc_points({v.x, v.y}, {w.x, w.y}, v.bulge);
        if (!arc.empty()) arc.pop_back();  // the next vertex adds the end
        out.insert(out.end(), arc.begin(), arc.end());
      } else {
        out.push_back({v.x, v.y});
      }
    }
    return out;
  }
  for (const HatchEdge& e : edges) {
    std::visit(kit::overloaded{
                   [&](const hatch_edge::Line& l) { out.push_back(l.start); out.push_back(l.end); },
                   [&](const hatch_edge::CircularArc& a) { append_arc(out, a); },
                   [&](const hatch_edge::EllipticArc& a) { append_elliptic_arc(out, a); },
                   [&](const hatch_edge::Spline& s) { append_spline(out, s); },
               },
               e);
  }
  return out;
}

Hatch::Hatch(EntityId id, std::string name) : pattern_name(std::move(name)) {
  id_ = id;
  solid_fill = kit::iequals_ascii(pattern_name, "SOLID") || kit::iequals_ascii(pattern_name, "_SOLID");
}

void Hatch::refresh_bounds() {
  Bounds2D b = Bounds2D::empty();
  bool any = false;
  for (const HatchLoop& loop : loops) {
    for (const Point2& p : loop.to_points()) {
      b.add(p);
      any = true;
    }
  }
  cached_bounds = any ? b : Bounds2D{{0, 0}, {0, 0}};
}

Bounds2D Hatch::bounds() const {
  if (cached_bounds) return *cached_bounds;
  Bounds2D b = Bounds2D::empty();
  for (const HatchLoop& loop : loops) {
    for (const Point2& p : loop.to_points()) b.add(p);
  }
  return b.is_empty() ? Bounds2D{{0, 0}, {0, 0}} : b;
}

std::vector<HatchRegion> Hatch::regions() const {
  std::vector<std::vector<Point2>> polys;
  for (const HatchLoop& loop : loops) {
    auto pts = loop.to_points();
    if (pts.size() >= 3) polys.push_back(std::move(pts));
  }
  const std::vector<int> depth = nesting_depths(polys);
  std::vector<HatchRegion> out;
  std::vector<std::size_t> region_of(polys.size(), SIZE_MAX);
  // Islands alternate: even depths are filled, odd depths are holes of the region around them.
  for (std::size_t i = 0; i < polys.size(); ++i) {
    if (depth[i] % 2 != 0) continue;
    if (style != 0 && depth[i] > 0) continue;  // outer and ignore fill only the outermost area
    region_of[i] = out.size();
    out.push_back({polys[i], {}});
  }
  if (style == 2) return out;
  for (std::size_t i = 0; i < polys.size(); ++i) {
    if (depth[i] % 2 == 0) continue;
    if (style == 1 && depth[i] > 1) continue;
    // The hole belongs to the innermost containing polygon one level up.
    for (std::size_t j = 0; j < polys.size(); ++j) {
      if (depth[j] == depth[i] - 1 && region_of[j] != SIZE_MAX && point_in_polygon(polys[j], polys[i].front())) {
        out[region_of[j]].holes.push_back(polys[i]);
        break;
      }
    }
  }
  return out;
}

void Hatch::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                 bool highlighted) const {
  const core::paint::Rgba8 c = highlighted ? kHighlight : color;
  const auto world_to_screen = [&](Point2 p) { return to_screen(p); };
  const auto screen = [&](const std::vector<Point2>& pts) {
    std::vector<kit::Vec2f> out;
    out.reserve(pts.size());
    for (const Point2& p : pts) out.push_back(to_screen(p));
    return out;
  };
  // Filled areas keep their islands open; a highlighted gradient shows in the highlight colour.
  const std::vector<hatch::FillArea> areas = hatch::hatch_fill_areas(*this);
  const auto fill_areas = [&](core::paint::Rgba8 fill) {
    for (const hatch::FillArea& a : areas) {
      hatch::paint_region_fill(painter, world_to_screen, a.outer, a.holes, [&](Point2) { return fill; });
    }
  };
  if (gradient && !highlighted) {
    hatch::paint_hatch(painter, world_to_screen, *this, c);
    return;
  }
  if (gradient || solid_fill) {
    fill_areas(c);
    return;
  }
  if (background_color) fill_areas(rgba_of(*background_color));
  const Bounds2D box = bounds();
  const kit::Vec2f lo = to_screen(box.min), hi = to_screen(box.max);
  const bool tiny = std::abs(hi.x - lo.x) < 5.0f && std::abs(hi.y - lo.y) < 5.0f;
  for (const hatch::FillArea& a : areas) {
    if (tiny) {
      painter.path(screen(a.outer), true, core::paint::Rgba8{c.r, c.g, c.b, 0x50},
                   core::paint::Stroke{0.0f, core::paint::Rgba8::clear()});
      continue;
    }
    painter.polyline(screen(a.outer), true, core::paint::Stroke{1.0f, c});
    for (const auto& hole : a.holes) painter.polyline(screen(hole), true, core::paint::Stroke{1.0f, c});
  }
  // The pattern field: every line family cut to the fill areas and painted as thin dashes, unless
  // the whole hatch is only a few pixels on screen.
  if (!tiny && !pattern_lines.empty()) hatch::paint_hatch(painter, world_to_screen, *this, c);
}

bool Hatch::hit_test(Point2 p, double tolerance) const { return hatch::hatch_pick(*this, p, tolerance); }

std::vector<SnapPoint> Hatch::snap_points() const {
  std::vector<SnapPoint> out;
  for (const HatchLoop& loop : loops) {
    for (const Point2& p : loop.to_points()) out.push_back({SnapPointKind::Endpoint, p.x, p.y});
  }
  return out;
}

bool Hatch::move_grip(std::size_t index, Point2 to) {
  std::size_t count = 0;
  for (HatchLoop& loop : loops) {
    if (loop.vertices.empty()) {
      count += loop.to_points().size();
      continue;
    }
    const std::size_t n = loop.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      HatchVertex& v = loop.vertices[i];
      if (count == index) {
        v.x = to.x;
        v.y = to.y;
        cached_bounds.reset();
        return true;
      }
      const bool arc = is_arc(v) && n > 1 && (i + 1 < n || loop.is_closed);
      if (arc) {
        const HatchVertex& w = loop.vertices[(i + 1) % n];
        count += std::max<std::size_t>(bulge_arc_points({v.x, v.y}, {w.x, w.y}, v.bulge).size() - 1, 1);
      } else {
        count += 1;
      }
    }
  }
  return false;
}

void Hatch::translate(double dx, double dy) {
  turn_all_points(*this, [&](Point2 p) { return p + Point2{dx, dy}; }, [](Point2 v) { return v; });
}

void Hatch::rotate(Point2 base, double angle) {
  turn_all_points(*this, [&](Point2 p) { return rotate_point(p, base, angle); },
                  [&](Point2 v) { return rotate_point(v, {0, 0}, angle); });
  const double degrees = angle / kDegToRad;
  for (HatchLoop& loop : loops) {
    for (HatchEdge& e : loop.edges) {
      if (auto* a = std::get_if<hatch_edge::CircularArc>(&e)) {
        a->start_angle += degrees;
        a->end_angle += degrees;
      }
    }
  }
  pattern_angle += degrees;
}

void Hatch::scale(Point2 base, double factor) {
  turn_all_points(*this, [&](Point2 p) { return scale_point(p, base, factor); }, [&](Point2 v) { return v * factor; });
  for (HatchLoop& loop : loops) {
    for (HatchEdge& e : loop.edges) {
      if (auto* a = std::get_if<hatch_edge::CircularArc>(&e)) a->radius *= std::abs(factor);
    }
  }
  pattern_scale *= std::abs(factor);
}

void Hatch::mirror(Point2 p1, Point2 p2) {
  if ((p2 - p1).length_squared() < kMirrorLineTolerance) return;
  turn_all_points(*this, [&](Point2 p) { return mirror_point(p, p1, p2); },
                  [&](Point2 v) { return mirror_point(v, {0, 0}, p2 - p1); });
  const double t = std::atan2(p2.y - p1.y, p2.x - p1.x) / kDegToRad;
  for (HatchLoop& loop : loops) {
    for (HatchVertex& v : loop.vertices) v.bulge = -v.bulge;
    for (HatchEdge& e : loop.edges) {
      if (auto* a = std::get_if<hatch_edge::CircularArc>(&e)) {
        a->start_angle = mod360(2 * t - a->start_angle);
        a->end_angle = mod360(2 * t - a->end_angle);
        a->counter_clockwise = !a->counter_clockwise;
      } else if (auto* el = std::get_if<hatch_edge::EllipticArc>(&e)) {
        el->start_angle = mod360(-el->start_angle);
        el->end_angle = mod360(-el->end_angle);
        el->counter_clockwise = !el->counter_clockwise;
      }
    }
  }
  pattern_angle = -pattern_angle;
}

bool Hatch::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Hatch::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
