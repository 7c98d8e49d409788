#include <orvo/cad/entities/pointcloud.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace orvo::cad::entities {

namespace {

std::atomic<bool> g_realtime{false};
std::atomic<int> g_realtime_density{300};

constexpr core::paint::Rgba8 kMissing{224, 144, 80, 255};

void shift(Bounds2D& b, Point2 d) {
  b.min += d;
  b.max += d;
}

}  // namespace

void set_point_cloud_realtime(bool on) { g_realtime.store(on, std::memory_order_relaxed); }
bool point_cloud_realtime() { return g_realtime.load(std::memory_order_relaxed); }
void set_point_cloud_realtime_density(int per_mille) {
  g_realtime_density.store(std::clamp(per_mille, 1, 1000), std::memory_order_relaxed);
}
int point_cloud_realtime_density() { return g_realtime_density.load(std::memory_order_relaxed); }

Point2 PointCloud::local_to_world(Point2 l) const {
  if (mirrored) l.x = -l.x;
  const double c = std::cos(rotation), s = std::sin(rotation);
  return {insertion.x + l.x * c - l.y * s, insertion.y + l.x * s + l.y * c};
}

Bounds2D PointCloud::world_box() const {
  const Point2 ins{insertion.x, insertion.y};
  if (!data) return Bounds2D{ins, ins};
  const Point2 e{(data->max.x - data->min.x) * scale_factor, (data->max.y - data->min.y) * scale_factor};
  Point2 lo{0.0, 0.0}, hi = e;
  if (crop) {
    lo = {std::max(crop->min_x, 0.0), std::max(crop->min_y, 0.0)};
    hi = {std::min(crop->max_x, e.x), std::min(crop->max_y, e.y)};
  }
  if (lo.x > hi.x || lo.y > hi.y) return Bounds2D{ins, ins};
  Bounds2D b = Bounds2D::empty();
  for (const Point2 c : {lo, Point2{hi.x, lo.y}, hi, Point2{lo.x, hi.y}}) b.add(local_to_world(c));
  return b;
}

std::size_t PointCloud::draw_step() const {
  if (!data || data->points.empty()) return 1;
  const std::size_t c = data->points.size();
  std::size_t budget = 12000;
  if (point_cloud_realtime()) budget = std::max<std::size_t>(12 * static_cast<std::size_t>(point_cloud_realtime_density()), 1);
  const double d = std::clamp(density, 0.001, 1.0);
  const std::size_t wanted = std::max<std::size_t>(static_cast<std::size_t>(d * static_cast<double>(c)), 1);
  const std::size_t n = std::min(budget, wanted);
  return n < c ? (c + n - 1) / n : 1;
}

Bounds2D PointCloud::bounds() const {
  if (cached_box) return *cached_box;
  return Bounds2D{{insertion.x, insertion.y}, {insertion.x, insertion.y}};
}

void PointCloud::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8,
                      bool highlighted) const {
  if (!data) {
    const kit::Vec2f s = to_screen(Point2{insertion.x, insertion.y});
    const std::array<kit::Vec2f, 5> outline{kit::Vec2f{s.x - 10, s.y - 10}, kit::Vec2f{s.x, s.y - 10},
                                            kit::Vec2f{s.x + 10, s.y}, kit::Vec2f{s.x, s.y + 10}, kit::Vec2f{s.x - 10, s.y}};
    for (std::size_t i = 0; i < outline.size(); ++i) {
      painter.line(outline[i], outline[(i + 1) % outline.size()], core::paint::Stroke{1.0f, kMissing});
    }
    painter.text({s.x, s.y + 22}, core::paint::Anchor::TopCenter, fmt::format("cloud not found: {}", path),
                 core::paint::FontSpec{{}, 10.0f}, kMissing);
    return;
  }
  const std::size_t step = draw_step();
  const core::paint::Rgba8 plain = highlighted ? core::paint::Rgba8{76, 154, 255, 255} : core::paint::Rgba8{154, 196, 232, 255};
  // Every dot is an octagon of radius 1.5 px; all of them go to the painter as one mesh.
  constexpr int kSides = 8;
  std::vector<core::paint::MeshVertex> verts;
  std::vector<std::uint32_t> idx;
  for (std::size_t i = 0; i < data->points.size(); i += step) {
    const kit::Vec3& p = data->points[i];
    const Point2 local{(p.x - data->min.x) * scale_factor, (p.y - data->min.y) * scale_factor};
    if (crop && (local.x < crop->min_x || local.x > crop->max_x || local.y < crop->min_y || local.y > crop->max_y)) continue;
    const kit::Vec2f s = to_screen(local_to_world(local));
    core::paint::Rgba8 c = plain;
    if (data->colors && i < data->colors->size()) {
      const auto& rgb = (*data->colors)[i];
      c = {rgb[0], rgb[1], rgb[2], 255};
    }
    const auto centre = static_cast<std::uint32_t>(verts.size());
    verts.push_back({s, c});
    for (int k = 0; k < kSides; ++k) {
      const double a = kTwoPi * k / kSides;
      verts.push_back({{s.x + 1.5f * static_cast<float>(std::cos(a)), s.y + 1.5f * static_cast<float>(std::sin(a))}, c});
      const auto here = centre + 1 + static_cast<std::uint32_t>(k), next = centre + 1 + static_cast<std::uint32_t>((k + 1) % kSides);
      idx.insert(idx.end(), {centre, here, next});
    }
  }
  if (!verts.empty()) painter.triangles(verts, idx);
}

bool PointCloud::hit_test(Point2 p, double tolerance) const {
  const double t = std::max(tolerance, 2.0);
  const Bounds2D b = bounds();
  return p.x >= b.min.x - t && p.x <= b.max.x + t && p.y >= b.min.y - t && p.y <= b.max.y + t;
}

std::vector<SnapPoint> PointCloud::snap_points() const { return {{SnapPointKind::Node, insertion.x, insertion.y}}; }

bool PointCloud::move_grip(std::size_t index, Point2 to) {
  if (index != 0) return false;
  const Point2 d{to.x - insertion.x, to.y - insertion.y};
  translate(d.x, d.y);
  return true;
}

void PointCloud::translate(double dx, double dy) {
  insertion.x += dx;
  insertion.y += dy;
  if (cached_box) shift(*cached_box, {dx, dy});
}

void PointCloud::rotate(Point2 base, double angle) {
  const Point2 p = rotate_point({insertion.x, insertion.y}, base, angle);
  insertion.x = p.x;
  insertion.y = p.y;
  rotation += angle;
  cached_box = world_box();
}

void PointCloud::scale(Point2 base, double factor) {
  const Point2 p = scale_point({insertion.x, insertion.y}, base, factor);
  insertion.x = p.x;
  insertion.y = p.y;
  scale_factor *= factor;
  cached_box = world_box();
}

void PointCloud::mirror(Point2 a, Point2 b) {
  const Point2 d = b - a;
  if (d.length_squared() < 1e-12) return;
  const Point2 p = mirror_point({insertion.x, insertion.y}, a, b);
  insertion.x = p.x;
  insertion.y = p.y;
  rotation = 2.0 * std::atan2(d.y, d.x) - rotation + kPi;
  mirrored = !mirrored;
  cached_box = world_box();
}

bool PointCloud::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool PointCloud::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

std::optional<PointCloud> load_las_point_cloud(EntityId id, const std::filesystem::path& path, kit::Vec3 insertion,
                                               double scale, double rotation) {
  auto data = read_las_file(path);
  if (!data) return std::nullopt;
  PointCloud c(id);
  c.path = path.string();
  c.insertion = insertion;
  c.scale_factor = scale;
  c.rotation = rotation;
  c.data = std::move(*data);
  c.cached_box = c.world_box();
  return c;
}

}  // namespace orvo::cad::entities
