#include <orvo/core/document/block_primitives.hpp>

#include <orvo/cad/entities/geometry.hpp>

#include <kit/overloaded.hpp>
#include <kit/text/utf8.hpp>

#include <cmath>
#include <set>

namespace orvo::core::document {

namespace {

using cad::entities::BlockPrimitive;
using cad::entities::kDegToRad;
using cad::entities::Point2;
using cad::entities::PrimitiveVertex;
namespace prim = cad::entities::prim;

prim::Polyline polyline_of(const BlockPlacement& t, const std::vector<Point2>& pts, bool closed) {
  prim::Polyline pl;
  pl.closed = closed;
  pl.vertices.reserve(pts.size());
  for (const Point2& p : pts) pl.vertices.push_back({t(p), 0.0, 0.0});
  return pl;
}

prim::Polyline box_polyline(const BlockPlacement& t, Point2 min, Point2 max) {
  return polyline_of(t, {min, {max.x, min.y}, max, {min.x, max.y}}, true);
}

void flatten_block(const BlockDefinition& def, Point2 position, double sx, double sy, double rotation,
                   const std::optional<std::vector<std::uint64_t>>& indices, const BlockTable& blocks, int depth,
                   std::vector<BlockPrimitive>& out, std::uint64_t& budget);

struct Flatten {
  const BlockTable& blocks;
  int depth;
  std::vector<BlockPrimitive>& out;
  std::uint64_t& budget;  // records still to flatten, over all nesting levels

  void add(const BlockEntity& e, const BlockPlacement& t, bool attribute_of_reference) {
    const double a = t.average_scale();
    const double asx = std::abs(t.sx), asy = std::abs(t.sy);
    std::visit(
        kit::overloaded{
            [&](const block::Line& r) { out.push_back(prim::Segment{t(r.start), t(r.end)}); },
            [&](const block::Circle& r) { out.push_back(prim::Circle{a * r.radius, t(r.center)}); },
            [&](const block::Arc& r) {
              const double turn = t.rotation * kDegToRad;
              out.push_back(prim::Arc{a * r.radius, r.start_angle + turn, r.end_angle + turn, t(r.center)});
            },
            [&](const block::Text& r) {
              const double h = r.height;
              const double w = 0.6 * h * static_cast<double>(r.text.size());
              auto text = cad::entities::Text(cad::entities::EntityId{}, r.text, t(r.position), h * asy);
              text.style = r.style;
              text.rotation = r.rotation + t.rotation;
              text.width_factor = r.width_factor;
              text.oblique_angle = r.oblique_angle;
              prim::TextBox box{1.5 * h * asy, 1.2 * w * asx, std::make_shared<const cad::entities::Text>(std::move(text)),
                                t(r.position) + Point2{w * asx / 2, h * asy / 2}};
              out.push_back(std::move(box));
            },
            [&](const block::Polyline& r) {
              prim::Polyline pl;
              pl.closed = r.closed;
              for (const auto& v : r.vertices) pl.vertices.push_back({t({v.x, v.y}), v.start_width * a, v.end_width * a});
              out.push_back(std::move(pl));
            },
            [&](const block::Solid& r) { out.push_back(prim::Quad{{t(r.corner1), t(r.corner2), t(r.corner3), t(r.corner4)}}); },
            [&](const block::Trace& r) { out.push_back(prim::Quad{{t(r.corner1), t(r.corner2), t(r.corner3), t(r.corner4)}}); },
            [&](const block::MText& r) {
              const double w = r.width > 0 ? asx * r.width : asx * 0.6 * r.height * static_cast<double>(r.text.size());
              const double h = r.height * asy;
              const Point2 at = t(r.position);
              out.push_back(prim::TextBox{1.5 * h, 1.2 * w, nullptr, {at.x + w / 2, at.y - h / 2}});
            },
            [&](const block::Insert& r) {
              const auto it = blocks.find(r.block_name);
              if (depth >= kBlockPrimitivesDepthLimit || blocks.empty() || it == blocks.end()) {
                out.push_back(prim::Circle{1.0, t(r.position)});
                return;
              }
              flatten_block(it->second, t(r.position), t.sx * r.x_scale, t.sy * r.y_scale, t.rotation + r.rotation,
                            std::nullopt, blocks, depth + 1, out, budget);
            },
            [&](const block::Attrib& r) {
              if (!((r.flags & 2) != 0 || attribute_of_reference)) return;
              const double h = r.height;
              const double w = 0.6 * h * static_cast<double>(kit::utf8::code_point_count(r.value));
              out.push_back(prim::TextBox{h * asy, w * asx, nullptr, t(r.position) + Point2{w * asx / 2, h * asy / 2}});
            },
            [&](const block::Ellipse& r) {
              out.push_back(prim::Circle{a * r.major_axis.length() * std::max(r.ratio, 1.0), t(r.center)});
            },
            [&](const block::Spline& r) {
              out.push_back(polyline_of(t, r.fit_points.empty() ? r.control_points : r.fit_points, r.closed));
            },
            [&](const block::Point& r) { out.push_back(prim::Circle{1.0, t(r.position)}); },
            [&](const block::Hatch& r) {
              prim::HatchFill fill;
              for (const auto& loop : r.loops) {
                std::vector<Point2> pts;
                pts.reserve(loop.points.size());
                for (const Point2& p : loop.points) pts.push_back(t(p));
                if (pts.size() > 2) fill.loops.push_back(std::move(pts));
              }
              if (fill.loops.empty()) return;
              for (const auto& line : r.pattern_lines) {
                cad::entities::PatternLine copy = line;
                for (double& d : copy.dashes) d *= a;
                copy.angle = line.angle + t.rotation;
                copy.base = t(line.base);
                copy.offset = cad::entities::rotate_point(line.offset, {0, 0}, t.rotation * kDegToRad) * a;
                fill.pattern_lines.push_back(std::move(copy));
              }
              fill.filled = r.solid_fill || r.gradient.has_value();
              fill.double_lines = r.pattern_double;
              out.push_back(std::move(fill));
            },
            [&](const block::Leader& r) {
              if (r.vertices.size() < 2) return;
              out.push_back(polyline_of(t, r.vertices, false));
              if (r.has_arrowhead) push_arrowhead(out, t, r.vertices[0], r.vertices[1], r.arrow_size);
            },
            [&](const block::MLeader& r) {
              for (const auto& line : r.leader_lines) {
                if (line.size() < 2) continue;
                out.push_back(polyline_of(t, line, false));
                push_arrowhead(out, t, line[0], line[1], r.arrow_size > 0 ? r.arrow_size : 3.5);
              }
            },
            [&](const block::Face3D& r) { out.push_back(polyline_of(t, {r.corner1, r.corner2, r.corner3, r.corner4}, true)); },
            [&](const block::Ray& r) { out.push_back(prim::Segment{t(r.base_point), t(r.base_point + r.direction * 1e7)}); },
            [&](const block::XLine& r) {
              out.push_back(prim::Segment{t(r.base_point - r.direction * 1e5), t(r.base_point + r.direction * 1e5)});
            },
            [&](const block::MLine& r) {
              if (r.vertices.size() < 2) return;
              for (double o : r.element_offsets) {
                std::vector<Point2> pts;
                for (std::size_t k = 0; k < r.vertices.size(); ++k) {
                  const Point2 m = k < r.miter_directions.size() ? r.miter_directions[k] : Point2{0, 1};
                  pts.push_back(r.vertices[k] + m * (o * r.scale));
                }
                out.push_back(polyline_of(t, pts, false));
              }
            },
            [&](const block::Wipeout& r) {
              if (r.vertices.size() >= 3) out.push_back(polyline_of(t, r.vertices, true));
            },
            [&](const block::Image& r) {
              const Point2 u = r.u_vector * r.width_px, v = r.v_vector * r.height_px;
              out.push_back(polyline_of(t, {r.insertion, r.insertion + u, r.insertion + u + v, r.insertion + v}, true));
            },
            [&](const block::Dimension& r) {
              if (depth < kBlockPrimitivesDepthLimit && !r.block_name.empty()) {
                if (const auto it = blocks.find(r.block_name); it != blocks.end()) {
                  const std::size_t before = out.size();
                  flatten_block(it->second, t({0, 0}), t.sx, t.sy, t.rotation, std::nullopt, blocks, depth + 1, out, budget);
                  if (out.size() > before) return;
                }
              }
              if (r.points.size() >= 2) out.push_back(polyline_of(t, r.points, false));
            },
            [&](const block::RText& r) {
              const Point2 p{r.record.insertion_point.x, r.record.insertion_point.y};
              const double h = r.record.height;
              const Point2 c0 = t({p.x, p.y + h}), c2 = t({p.x + 10.0 * h, p.y});
              out.push_back(prim::Quad{{c0, {c2.x, c0.y}, c2, {c0.x, c2.y}}});
            },
            [&](const block::ArcAlignedText& r) {
              const double d = r.record.radius + r.record.height;
              const Point2 c0 = t({r.record.center.x - d, r.record.center.y + d});
              const Point2 c2 = t({r.record.center.x + d, r.record.center.y - d});
              out.push_back(prim::Quad{{c0, {c2.x, c0.y}, c2, {c0.x, c2.y}}});
            },
            [&](const block::MPolygon& r) {
              if (r.record.boundaries.empty() || r.record.boundaries.front().vertices.size() < 2) return;
              const auto& loop = r.record.boundaries.front();
              std::vector<Point2> pts;
              for (const kit::Vec3& v : loop.vertices) pts.push_back({v.x, v.y});
              out.push_back(polyline_of(t, pts, loop.is_closed));
            },
            [&](const kit::Box<block::Surface>& r) {
              cad::entities::Bounds2D b{{0, 0}, {0, 0}};
              if (!r->segments.empty()) {
                b = cad::entities::Bounds2D::empty();
                for (const auto& seg : r->segments) {
                  b.add(Point2{seg.start.x, seg.start.y});
                  b.add(Point2{seg.end.x, seg.end.y});
                }
              }
              out.push_back(box_polyline(t, b.min, b.max));
            },
            // The other live kinds: the closed outline of the box they measure in block coordinates.
            [&](const auto& boxed) {
              if constexpr (requires { boxed->bounds(); }) {
                const cad::entities::Bounds2D b = boxed->bounds();
                if (!b.is_empty()) out.push_back(box_polyline(t, b.min, b.max));
              }
            },
        },
        e);
  }
};

}  // namespace

Point2 BlockPlacement::operator()(Point2 p) const {
  const Point2 local{(p.x - base.x) * sx, (p.y - base.y) * sy};
  const double r = rotation * kDegToRad;
  const double c = std::cos(r), s = std::sin(r);
  return position + Point2{local.x * c - local.y * s, local.x * s + local.y * c};
}

double BlockPlacement::average_scale() const { return (std::abs(sx) + std::abs(sy)) / 2.0; }

void push_arrowhead(std::vector<BlockPrimitive>& out, const BlockPlacement& t, Point2 tip, Point2 next, double size) {
  const double len = tip.distance(next);
  if (size <= 1e-10 || len < 1e-10) return;
  const Point2 d = (tip - next) / len;
  const Point2 b = tip - d * size;
  const Point2 q = Point2{-d.y, d.x} * (size / 6);
  out.push_back(prim::Quad{{t(tip), t(b + q), t(b - q), t(b - q)}});
}

namespace {

void flatten_block(const BlockDefinition& def, Point2 position, double sx, double sy, double rotation,
                   const std::optional<std::vector<std::uint64_t>>& indices, const BlockTable& blocks, int depth,
                   std::vector<BlockPrimitive>& out, std::uint64_t& budget) {
  if (def.entities.empty()) return;
  const std::vector<bool> marks = attributes_of_references(def.entities);
  std::optional<std::set<std::uint64_t>> wanted;
  if (indices) wanted.emplace(indices->begin(), indices->end());
  const BlockPlacement t{position, sx, sy, rotation, def.base_point};
  Flatten flatten{blocks, depth, out, budget};
  for (std::size_t i = 0; i < def.entities.size(); ++i) {
    if (wanted && !wanted->contains(i)) continue;
    if (budget == 0) return;
    --budget;
    flatten.add(def.entities[i], t, marks[i]);
  }
}

}  // namespace

std::vector<BlockPrimitive> block_primitives(const BlockDefinition& def, Point2 position, double sx, double sy,
                                             double rotation, const std::optional<std::vector<std::uint64_t>>& indices,
                                             const BlockTable& blocks, int depth) {
  std::vector<BlockPrimitive> out;
  std::uint64_t budget = kBlockPrimitivesRecordBudget;
  flatten_block(def, position, sx, sy, rotation, indices, blocks, depth, out, budget);
  return out;
}

}  // namespace orvo::core::document
