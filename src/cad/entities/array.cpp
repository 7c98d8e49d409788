#include <orvo/cad/entities/array.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::cad::entities {

namespace {

constexpr double kDegenerate = 1e-12;

Point2 rotate_about(Point2 p, Point2 c, double a) { return rotate_point(p, c, a); }

double seg_len(Point2 a, Point2 b) { return (b - a).length(); }

// Unit direction of segment i, or nothing when it is degenerate.
std::optional<Point2> seg_dir(const std::vector<Point2>& path, std::size_t i) {
  const double l = seg_len(path[i], path[i + 1]);
  if (l <= kDegenerate) return std::nullopt;
  return (path[i + 1] - path[i]) * (1.0 / l);
}

Point2 last_direction(const std::vector<Point2>& path) {
  if (path.size() < 2) return {1.0, 0.0};
  return seg_dir(path, path.size() - 2).value_or(Point2{1.0, 0.0});
}

// The tangent at distance d: the segment containing it, else past the end the last direction.
Point2 path_tangent_at(const std::vector<Point2>& path, double d) {
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const auto dir = seg_dir(path, i);
    if (!dir) continue;
    const double l = seg_len(path[i], path[i + 1]);
    if (d <= l) return *dir;
    d -= l;
  }
  return last_direction(path);
}

core::paint::ScreenMap item_matrix(const ItemTransform& t) {
  const double a = t.form == 0 ? 0.0 : t.angle;
  const double c = std::cos(a), s = std::sin(a);
  // p' = R p + (pivot - R pivot) + offset
  Point2 shift = t.offset;
  if (t.form != 0) {
    shift = t.pivot - Point2{c * t.pivot.x - s * t.pivot.y, s * t.pivot.x + c * t.pivot.y};
    if (t.form == 2) shift += t.offset;
  }
  return core::paint::ScreenMap(core::paint::ScreenMap::Matrix{c, -s, 0, shift.x, s, c, 0, shift.y, 0, 0, 1, 0, 0, 0, 0, 1});
}

}  // namespace

Point2 apply_item_transform(const ItemTransform& t, Point2 p) {
  switch (t.form) {
    case 1: return rotate_about(p, t.pivot, t.angle);
    case 2: return rotate_about(p, t.pivot, t.angle) + t.offset;
    default: return p + t.offset;
  }
}

Point2 invert_item_transform(const ItemTransform& t, Point2 p) {
  switch (t.form) {
    case 1: return rotate_about(p, t.pivot, -t.angle);
    case 2: return rotate_about(p - t.offset, t.pivot, -t.angle);
    default: return p - t.offset;
  }
}

std::optional<std::uint64_t> checked_grid_items(std::uint64_t r, std::uint64_t c) {
  std::uint64_t n = 0;
  if (__builtin_mul_overflow(r, c, &n) || n > kMaxArrayItems) return std::nullopt;
  return n;
}

Point2 path_point_at(const std::vector<Point2>& path, double d) {
  if (path.empty()) return {0.0, 0.0};
  if (d <= 0.0 || path.size() == 1) return path.front();
  for (std::size_t i = 0; i + 1 < path.size(); ++i) {
    const auto dir = seg_dir(path, i);
    if (!dir) continue;
    const double l = seg_len(path[i], path[i + 1]);
    if (d <= l) return path[i] + *dir * d;
    d -= l;
  }
  const auto dir = seg_dir(path, path.size() - 2);
  return dir ? path.back() + *dir * d : path.back();
}

std::vector<ItemTransform> array_item_transforms(const Array& a) {
  std::vector<ItemTransform> out;
  switch (a.kind) {
    case ArrayKind::Rectangular: {
      const Point2 u{std::cos(a.axis_angle), std::sin(a.axis_angle)}, v{-u.y, u.x};
      const std::uint64_t rows = std::max<std::uint64_t>(a.rows, 1), cols = std::max<std::uint64_t>(a.columns, 1);
      const std::uint64_t n = checked_grid_items(rows, cols).value_or(kMaxArrayItems);
      out.reserve(n);
      for (std::uint64_t i = 0; i < rows && out.size() < n; ++i) {
        for (std::uint64_t k = 0; k < cols && out.size() < n; ++k) {
          out.push_back({0, u * (static_cast<double>(k) * a.column_spacing) + v * (static_cast<double>(i) * a.row_spacing), 0.0, {}});
        }
      }
      break;
    }
    case ArrayKind::Polar: {
      const std::uint64_t n = std::min(std::max<std::uint64_t>(a.count, 1), kMaxArrayItems);
      const double d = std::abs(a.fill_angle - kTwoPi) < 1e-9 ? static_cast<double>(n)
                                                              : static_cast<double>(std::max<std::uint64_t>(n - 1, 1));
      out.reserve(n);
      for (std::uint64_t i = 0; i < n; ++i) out.push_back({1, {}, static_cast<double>(i) * a.fill_angle / d, a.base_point});
      break;
    }
    case ArrayKind::Path: {
      double total = 0.0;
      for (std::size_t i = 0; i + 1 < a.path.size(); ++i) total += seg_len(a.path[i], a.path[i + 1]);
      if (a.path.size() < 2 || total <= kDegenerate) {
        out.push_back({0, {0.0, 0.0}, 0.0, {}});
        break;
      }
      const std::uint64_t n = std::min(std::max<std::uint64_t>(a.count, 1), kMaxArrayItems);
      const double s = a.path_spacing > kDegenerate ? a.path_spacing
                                                    : total / static_cast<double>(std::max<std::uint64_t>(n - 1, 1));
      Point2 m = last_direction(a.path);
      for (std::size_t i = 0; i + 1 < a.path.size(); ++i) {
        if (const auto dir = seg_dir(a.path, i)) {
          m = *dir;
          break;
        }
      }
      const Point2 first = a.path.front();
      out.reserve(n);
      for (std::uint64_t i = 0; i < n; ++i) {
        const double delta = static_cast<double>(i) * s;
        const Point2 o = path_point_at(a.path, delta) - first;
        if (!a.rotate_items) {
          out.push_back({0, o, 0.0, {}});
          continue;
        }
        const Point2 t = path_tangent_at(a.path, std::max(delta, 0.0));
        const double ang = std::atan2(m.x * t.y - m.y * t.x, m.dot(t));
        out.push_back({2, o, ang, first});
      }
      break;
    }
  }
  return out;
}

Point2 array_reference_point(const std::vector<std::unique_ptr<Entity>>& sources) {
  if (sources.empty()) return {0.0, 0.0};
  const auto grips = sources.front()->grip_points();
  if (!grips.empty()) return {grips.front().x, grips.front().y};
  Point2 lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
  for (const auto& s : sources) {
    const Bounds2D b = s->bounds();
    lo.x = std::min(lo.x, b.min.x);
    lo.y = std::min(lo.y, b.min.y);
  }
  return lo;
}

Array::Array(const Array& other)
    : EntityBase<Array>(other),
      path(other.path),
      rows(other.rows),
      columns(other.columns),
      row_spacing(other.row_spacing),
      column_spacing(other.column_spacing),
      axis_angle(other.axis_angle),
      base_point(other.base_point),
      count(other.count),
      fill_angle(other.fill_angle),
      path_spacing(other.path_spacing),
      rotate_items(other.rotate_items),
      kind(other.kind) {
  sources.reserve(other.sources.size());
  for (const auto& s : other.sources) sources.push_back(s->clone_box());
}

Array& Array::operator=(const Array& other) {
  if (this != &other) {
    Array copy(other);
    *this = std::move(copy);
  }
  return *this;
}

bool Array::within_item_limit() const {
  return checked_grid_items(std::max<std::uint64_t>(rows, 1), std::max<std::uint64_t>(columns, 1)).has_value() &&
         count <= kMaxArrayItems;
}

Bounds2D Array::bounds() const {
  if (sources.empty()) return Bounds2D{{0.0, 0.0}, {0.0, 0.0}};
  const auto items = array_item_transforms(*this);
  Bounds2D out = Bounds2D::empty();
  for (const auto& s : sources) {
    const Bounds2D b = s->bounds();
    for (const Point2 c : {b.min, Point2{b.max.x, b.min.y}, b.max, Point2{b.min.x, b.max.y}}) {
      for (const ItemTransform& t : items) out.add(apply_item_transform(t, c));
    }
  }
  return out;
}

void Array::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                 bool highlighted) const {
  for (const ItemTransform& t : array_item_transforms(*this)) {
    const core::paint::ScreenMap map = item_matrix(t).then(to_screen);
    for (const auto& s : sources) s->draw(painter, map, color, highlighted);
  }
}

bool Array::hit_test(Point2 p, double tolerance) const {
  for (const ItemTransform& t : array_item_transforms(*this)) {
    const Point2 q = invert_item_transform(t, p);
    for (const auto& s : sources) {
      if (s->hit_test(q, tolerance)) return true;
    }
  }
  return false;
}

std::vector<SnapPoint> Array::snap_points() const {
  std::vector<SnapPoint> pts;
  for (const auto& s : sources) {
    const auto sp = s->snap_points();
    pts.insert(pts.end(), sp.begin(), sp.end());
  }
  if (pts.empty()) return {};
  const std::size_t f = pts.size();
  const auto items = array_item_transforms(*this);
  const std::size_t n = std::min(f <= 4000 ? std::max<std::size_t>(4000 / f, 1) : 1, items.size());
  std::vector<SnapPoint> out;
  out.reserve(n * f);
  for (std::size_t i = 0; i < n; ++i) {
    for (const SnapPoint& sp : pts) {
      const Point2 m = apply_item_transform(items[i], {sp.x, sp.y});
      out.push_back({sp.kind, m.x, m.y});
    }
  }
  return out;
}

std::vector<SnapPoint> Array::grip_points() const {
  const Point2 r = array_reference_point(sources);
  const auto node = [](Point2 p) { return SnapPoint{SnapPointKind::Node, p.x, p.y}; };
  switch (kind) {
    case ArrayKind::Rectangular:
      return {node(r), node(r + Point2{column_spacing * static_cast<double>(columns - (columns > 0 ? 1 : 0)), 0.0}),
              node(r + Point2{0.0, row_spacing * static_cast<double>(rows - (rows > 0 ? 1 : 0))})};
    case ArrayKind::Polar: return {node(r), node(base_point)};
    case ArrayKind::Path: return {node(path.empty() ? base_point : path.front())};
  }
  return {};
}

void Array::move_all(Point2 e) {
  for (auto& s : sources) s->translate(e.x, e.y);
  base_point += e;
  for (Point2& p : path) p += e;
}

bool Array::move_grip(std::size_t index, Point2 to) {
  const Point2 r = array_reference_point(sources);
  switch (kind) {
    case ArrayKind::Rectangular:
      if (index == 0) {
        move_all(to - r);
        return true;
      }
      if (index == 1 && columns > 1) {
        column_spacing = (to.x - r.x) / static_cast<double>(columns - 1);
        return true;
      }
      if (index == 2 && rows > 1) {
        row_spacing = (to.y - r.y) / static_cast<double>(rows - 1);
        return true;
      }
      return false;
    case ArrayKind::Polar:
      if (index == 0) {
        move_all(to - r);
        return true;
      }
      if (index == 1) {
        base_point = to;
        return true;
      }
      return false;
    case ArrayKind::Path:
      if (index != 0) return false;
      move_all(to - (path.empty() ? base_point : path.front()));
      return true;
  }
  return false;
}

void Array::translate(double dx, double dy) {
  for (auto& s : sources) s->translate(dx, dy);
  base_point += Point2{dx, dy};
  for (Point2& p : path) p += Point2{dx, dy};
}

void Array::rotate(Point2 base, double angle) {
  for (auto& s : sources) s->rotate(base, angle);
  base_point = rotate_point(base_point, base, angle);
  for (Point2& p : path) p = rotate_point(p, base, angle);
  axis_angle += angle;
}

void Array::scale(Point2 base, double factor) {
  for (auto& s : sources) s->scale(base, factor);
  base_point = scale_point(base_point, base, factor);
  for (Point2& p : path) p = scale_point(p, base, factor);
  row_spacing *= factor;
  column_spacing *= factor;
}

void Array::mirror(Point2 p1, Point2 p2) {
  for (auto& s : sources) s->mirror(p1, p2);
  if ((p2 - p1).length_squared() <= 1e-12) return;
  base_point = mirror_point(base_point, p1, p2);
  for (Point2& p : path) p = mirror_point(p, p1, p2);
}

bool Array::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Array::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
