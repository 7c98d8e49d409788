#include <orvo/cad/entities/image.hpp>

#include <orvo/cad/entities/geometry.hpp>

namespace orvo::cad::entities {

namespace {

constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};

Point2 mirror_direction(Point2 w, Point2 e) { return e * (2 * w.dot(e) / e.length_squared()) - w; }

}  // namespace

Image::Image(EntityId id, Point2 at, std::string path) : insertion(at), file_path(std::move(path)) { id_ = id; }

std::array<Point2, 4> Image::corners() const {
  const Point2 p1 = insertion + u_vector * width_px;
  return {insertion, p1, p1 + v_vector * height_px, insertion + v_vector * height_px};
}

std::string Image::label() const {
  if (file_path.empty()) return "IMAGE";
  const auto sep = file_path.find_last_of("/\\");
  return sep == std::string::npos ? file_path : file_path.substr(sep + 1);
}

Bounds2D Image::bounds() const {
  Bounds2D b = Bounds2D::empty();
  for (const Point2& c : corners()) b.add(c);
  return b;
}

void Image::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                 bool highlighted) const {
  const core::paint::Rgba8 c = highlighted ? kHighlight : color;
  const auto k = corners();
  std::array<kit::Vec2f, 4> s{};
  for (std::size_t i = 0; i < 4; ++i) s[i] = to_screen(k[i]);
  for (std::size_t i = 0; i < 4; ++i) painter.line(s[i], s[(i + 1) % 4], core::paint::Stroke{1.0f, c});
  const core::paint::Stroke diagonal{0.5f, core::paint::Rgba8{c.r, c.g, c.b, 100}};
  painter.line(s[0], s[2], diagonal);
  painter.line(s[1], s[3], diagonal);
  painter.text({(s[0].x + s[2].x) / 2, (s[0].y + s[2].y) / 2}, core::paint::Anchor::Center, label(),
               core::paint::FontSpec{{}, 10.0f}, c);
}

bool Image::hit_test(Point2 p, double t) const {
  const Bounds2D b = bounds();
  return p.x >= b.min.x - t && p.x <= b.max.x + t && p.y >= b.min.y - t && p.y <= b.max.y + t;
}

std::vector<SnapPoint> Image::snap_points() const {
  std::vector<SnapPoint> out{{SnapPointKind::Insertion, insertion.x, insertion.y}};
  for (const Point2& c : corners()) out.push_back({SnapPointKind::Endpoint, c.x, c.y});
  return out;
}

bool Image::move_grip(std::size_t index, Point2 to) {
  if (index != 0) return false;
  insertion = to;
  return true;
}

void Image::translate(double dx, double dy) { insertion += Point2{dx, dy}; }

void Image::rotate(Point2 base, double angle) {
  insertion = rotate_point(insertion, base, angle);
  u_vector = rotate_point(u_vector, {0, 0}, angle);
  v_vector = rotate_point(v_vector, {0, 0}, angle);
}

void Image::scale(Point2 base, double factor) {
  insertion = scale_point(insertion, base, factor);
  u_vector = u_vector * factor;
  v_vector = v_vector * factor;
}

void Image::mirror(Point2 p1, Point2 p2) {
  const Point2 e = p2 - p1;
  if (e.length_squared() < kMirrorLineTolerance) return;
  insertion = mirror_point(insertion, p1, p2);
  u_vector = mirror_direction(u_vector, e);
  v_vector = mirror_direction(v_vector, e);
}

bool Image::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Image::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
