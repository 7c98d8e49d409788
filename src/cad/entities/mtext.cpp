#include <orvo/cad/entities/mtext.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/mtext_layout.hpp>

#include <kit/hash.hpp>

#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr double kRadToDeg = 57.29577951308232;

}  // namespace

MText::MText(EntityId id, Point2 at, double text_height, std::string text)
    : position(at), height(text_height), content(std::move(text)) {
  id_ = id;
}

MText::LocalBox MText::place_box(double w, double h) const {
  const int col = (attachment >= 1 && attachment <= 9) ? (attachment - 1) % 3 : 0;
  const int row = (attachment >= 1 && attachment <= 9) ? (attachment - 1) / 3 : 0;
  const double left = col == 0 ? 0.0 : col == 1 ? -w / 2.0 : -w;
  const double top = row == 0 ? 0.0 : row == 1 ? h / 2.0 : h;
  LocalBox b;
  b.min_x = std::fmin(left, left + w);
  b.max_x = std::fmax(left, left + w);
  b.min_y = std::fmin(top - h, top);
  b.max_y = std::fmax(top - h, top);
  return b;
}

Point2 MText::to_world(double x, double y) const {
  const double r = rotation * kDegToRad;
  const double c = std::cos(r), s = std::sin(r);
  return {position.x + x * c - y * s, position.y + x * s + y * c};
}

Bounds2D MText::bounds() const {
  const TextSize size = cad::text_utils::estimate_text_box(*this);
  LocalBox box = place_box(size.width, size.height);
  // The right edge follows the measured end of the widest line of each column.
  const std::vector<MTextParagraph> lines = mtext_lines(*this);
  if (!lines.empty()) {
    double reach = 0.0;
    const auto ranges = column_ranges(*this, lines);
    for (std::size_t j = 0; j < ranges.size(); ++j) {
      double widest = 0.0;
      for (std::size_t i = ranges[j].first; i < ranges[j].second; ++i) {
        widest = std::fmax(widest, measure_mtext_run(*this, lines[i], lines[i].text, MeasureMode::Ink));
      }
      if (widest > 0.0) reach = std::fmax(reach, static_cast<double>(j) * (column_width + column_gutter) + widest);
    }
    if (width > 0.0 && reach < box.max_x - box.min_x) box.max_x = box.min_x + reach;
  }
  Bounds2D b = Bounds2D::empty();
  b.add(to_world(box.min_x, box.min_y));
  b.add(to_world(box.max_x, box.min_y));
  b.add(to_world(box.max_x, box.max_y));
  b.add(to_world(box.min_x, box.max_y));
  return b;
}

std::uint64_t MText::cache_key() const {
  kit::SipHasher13 h(0, 0);
  h.write_str(content);
  h.write_str(style);
  h.write_f64(height);
  h.write_f64(rotation);
  return h.finish();
}

bool MText::hit_test(Point2 p, double tolerance) const {
  const TextSize size = cad::text_utils::estimate_text_box(*this);
  const LocalBox box = place_box(size.width, size.height);
  const double r = rotation * kDegToRad;
  const Point2 d = p - position;
  const double lx = d.x * std::cos(r) + d.y * std::sin(r);
  const double ly = d.y * std::cos(r) - d.x * std::sin(r);
  return box.min_x - tolerance <= lx && lx <= box.max_x + tolerance && box.min_y - tolerance <= ly &&
         ly <= box.max_y + tolerance;
}

std::vector<SnapPoint> MText::snap_points() const {
  std::vector<SnapPoint> out{{SnapPointKind::Insertion, position.x, position.y}};
  if (width > 0.0) {
    const double r = rotation * kDegToRad;
    out.push_back({SnapPointKind::Node, position.x + std::cos(r) * width, position.y + std::sin(r) * width});
  }
  return out;
}

bool MText::move_grip(std::size_t index, Point2 to) {
  if (index == 0) {
    position = to;
    return true;
  }
  if (index == 1) {
    const double r = rotation * kDegToRad;
    const double w = (to.x - position.x) * std::cos(r) + (to.y - position.y) * std::sin(r);
    if (w > 0.1) width = w;
    return true;
  }
  return false;
}

void MText::translate(double dx, double dy) { position += Point2{dx, dy}; }

void MText::rotate(Point2 base, double angle) {
  position = rotate_point(position, base, angle);
  rotation += angle * kRadToDeg;
}

void MText::scale(Point2 base, double factor) {
  position = scale_point(position, base, factor);
  height *= std::abs(factor);
  width *= std::abs(factor);
}

void MText::mirror(Point2 p1, Point2 p2) {
  position = mirror_point(position, p1, p2);
  rotation = -rotation;
}

bool MText::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }

bool MText::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
