#include <tarsk/entities/mleader.hpp>

#include <cmath>

namespace tarsk {

void MLeader::push_leader(std::vector<Point3D> points) {
  if (points.empty()) return;
  MLeaderLeader leader;
  leader.last_leader_point = points.back();
  leader.dogleg_vector = Point3D{1.0, 0.0, 0.0};
  leader.dogleg_length = 0.36;
  leader.has_dogleg = true;
  MLeaderLine line;
  line.vertices = std::move(points);
  leader.lines.push_back(std::move(line));
  context.leaders.push_back(std::move(leader));
}

DxfEntityKind kind_of(const MLeader&) { return DxfEntityKind::MLeader; }

std::optional<BoundingBox> bounds_of(const MLeader& m) {
  std::optional<BoundingBox> box;
  const auto add = [&box](const Point3D& p) {
    if (!box) {
      box = BoundingBox{p, p};
      return;
    }
    box->min = Point3D{std::fmin(box->min.x, p.x), std::fmin(box->min.y, p.y), std::fmin(box->min.z, p.z)};
    box->max = Point3D{std::fmax(box->max.x, p.x), std::fmax(box->max.y, p.y), std::fmax(box->max.z, p.z)};
  };
  for (const MLeaderLeader& leader : m.context.leaders) {
    for (const MLeaderLine& line : leader.lines) {
      for (const Point3D& v : line.vertices) add(v);
    }
    add(leader.last_leader_point);
  }
  if (m.context.has_text_content) add(m.context.text_location);
  if (m.context.has_block_content) add(m.context.block_content_position);
  return box;
}

DxfError mleader_point_eof_error() { return DxfError::UnexpectedEof{"MLEADER point coordinate", std::nullopt}; }

}  // namespace tarsk
