#include <orvo/ui/viewport/mesh/block_tessellation.hpp>

#include <orvo/ui/viewport/mesh/block_hatch.hpp>
#include <orvo/ui/viewport/mesh/curve_emitters.hpp>
#include <orvo/ui/viewport/mesh/dash_patterns.hpp>
#include <orvo/ui/viewport/mesh/fill_triangulation.hpp>
#include <orvo/ui/viewport/mesh/line_emitters.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/polyface_mesh.hpp>
#include <orvo/cad/entities/polygon_mesh.hpp>
#include <orvo/cad/entities/shape.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/render_cache.hpp>
#include <orvo/ui/settings/options_settings.hpp>

#include <kit/overloaded.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::ui::viewport::mesh {

namespace blk = core::document::block;
using core::document::Document;
using kit::Vec2;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr std::uint32_t kMaxDepth = 10;

PackedColor rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) { return pack_rgba(r, g, b, 255); }

PackedColor maybe_fade(const BlockColorContext& ctx, PackedColor c) {
  return ctx.xref ? fade_toward_background(c, ctx.background, ctx.fade_percent) : c;
}

// The shape and text marks of a member's complex linetype (ByLayer and ByBlock through the
// member's layer).
core::document::SharedLinetypeMarks block_linetype_marks(const Document& doc, std::string_view linetype,
                                                         std::string_view layer) {
  if (doc.linetype_marks.empty()) return nullptr;
  const std::string_view name = kit::utf8::trim(linetype);
  if (name.empty() || kit::iequals_ascii(name, "BYLAYER") || kit::iequals_ascii(name, "BYBLOCK")) {
    const core::document::Layer* l = doc.layers.get(layer);
    return l ? doc.linetype_shapes(kit::utf8::trim(l->linetype)) : nullptr;
  }
  return doc.linetype_shapes(name);
}

// Everything one call shares while walking a block.
struct Walk {
  const Document& doc;
  const BlockTransform& t;
  BlockColorContext colors;
  std::vector<WorldLineVertex>& lines;
  LineweightGroups& groups;
  std::vector<FillPiece>& fills;
  std::uint32_t depth;
  PackedColor background;

  std::vector<WorldLineVertex>& list_for(std::int16_t lineweight) {
    return lineweight >= 1 ? groups[lineweight] : lines;
  }
  void segment(Vec2 a, Vec2 b, PackedColor c, std::vector<WorldLineVertex>& out) const {
    emit_line_segment(a.x, a.y, b.x, b.y, c, out);
  }
  double dash_scale(double entity_scale) const {
    double unit = 1.0;
    switch (doc.settings.insunits) {
      case 1: unit = 0.03937007874015748; break;
      case 2: unit = 0.0032808398950131233; break;
      case 5: unit = 0.1; break;
      case 6: unit = 0.001; break;
      default: break;
    }
    return doc.settings.ltscale * entity_scale * unit;
  }
  // World-space radius of a block circle under a possibly non-uniform scale.
  double radius(double r) const { return r * std::sqrt((t.sx * t.sx + t.sy * t.sy) / 2.0); }
  bool mirrored() const { return t.sx * t.sy < 0.0; }

  void fill_quad(Vec2 c1, Vec2 c2, Vec2 c3, Vec2 c4, PackedColor color) {
    const Vec2 o = tessellation_context().origin;
    FillPiece piece;
    const auto v = [&](Vec2 p) {
      return FillPieceVertex{static_cast<float>(p.x - o.x), static_cast<float>(p.y - o.y), 0, 0, color};
    };
    piece.vertices = {v(c1), v(c2), v(c4)};
    piece.indices = {0, 1, 2};
    if (std::abs(c3.x - c4.x) > 1e-6 || std::abs(c3.y - c4.y) > 1e-6) {
      piece.vertices.push_back(v(c3));
      piece.indices.insert(piece.indices.end(), {0, 2, 3});
    }
    fills.push_back(std::move(piece));
  }
};

// Size used by block culling, in block units; the largest double for kinds never culled.
double culling_size(const core::document::BlockEntity& entity) {
  return std::visit(kit::overloaded{
                        [](const blk::Line& l) { return std::hypot(l.end.x - l.start.x, l.end.y - l.start.y); },
                        [](const blk::Circle& c) { return 2.0 * c.radius; },
                        [](const blk::Arc& a) { return 2.0 * a.radius; },
                        [](const blk::Polyline& p) {
                          if (p.vertices.size() < 2) return std::numeric_limits<double>::max();
                          double x0 = p.vertices[0].x, x1 = x0, y0 = p.vertices[0].y, y1 = y0;
                          for (const auto& v : p.vertices) {
                            x0 = std::min(x0, v.x);
                            x1 = std::max(x1, v.x);
                            y0 = std::min(y0, v.y);
                            y1 = std::max(y1, v.y);
                          }
                          return std::hypot(x1 - x0, y1 - y0);
                        },
                        [](const blk::Ellipse& e) { return 2.0 * std::hypot(e.major_axis.x, e.major_axis.y); },
                        [](const auto&) { return std::numeric_limits<double>::max(); },
                    },
                    entity);
}

void draw_polyline(Walk& w, const blk::Polyline& p) {
  const PackedColor color = resolve_block_entity_color(w.colors, p.color, p.true_color, p.layer);
  const double sign = w.mirrored() ? -1.0 : 1.0;
  const bool wide = std::any_of(p.vertices.begin(), p.vertices.end(),
                                [](const blk::PolylineVertex& v) { return v.start_width > 1e-9 || v.end_width > 1e-9; });
  const std::size_t n = p.vertices.size();
  const std::size_t segments = n < 2 ? 0 : (p.closed ? n : n - 1);
  if (wide) {
    const Vec2 o = tessellation_context().origin;
    for (std::size_t i = 0; i < segments; ++i) {
      const blk::PolylineVertex& a = p.vertices[i];
      const blk::PolylineVertex& b = p.vertices[(i + 1) % n];
      const double chord = std::hypot(b.x - a.x, b.y - a.y);
      if (a.start_width <= 1e-9 || chord < 1e-9) continue;
      const double h = a.start_width / 2.0;
      const Vec2 nrm{-(b.y - a.y) / chord, (b.x - a.x) / chord};
      std::vector<std::pair<Vec2, Vec2>> samples;  // (outer, inner), block space
      const double bulge = a.bulge * sign;
      if (std::abs(bulge) < 1e-6) {
        samples.push_back({{a.x + nrm.x * h, a.y + nrm.y * h}, {a.x - nrm.x * h, a.y - nrm.y * h}});
        samples.push_back({{b.x + nrm.x * h, b.y + nrm.y * h}, {b.x - nrm.x * h, b.y - nrm.y * h}});
      } else {
        const double theta = 4.0 * std::atan(bulge), c = chord / 2.0, s = std::abs(bulge) * c;
        const double R = (s * s + c * c) / (2.0 * s), m = (R - s) * (bulge > 0 ? 1.0 : -1.0);
        const Vec2 centre{(a.x + b.x) / 2.0 + m * nrm.x, (a.y + b.y) / 2.0 + m * nrm.y};
        const double a0 = std::atan2(a.y - centre.y, a.x - centre.x);
        const int steps = static_cast<int>(std::clamp(std::abs(theta) * 16.0, 8.0, 64.0));
        for (int k = 0; k <= steps; ++k) {
          const double ang = a0 + k * theta / steps;
          const Vec2 q{centre.x + R * std::cos(ang), centre.y + R * std::sin(ang)};
          const Vec2 d{(q.x - centre.x) / R * h, (q.y - centre.y) / R * h};
          samples.push_back({q + d, q - d});
        }
      }
      FillPiece piece;
      const std::uint64_t first = i, second = (i + 1) % n;
      const auto v = [&](Vec2 bp, std::uint64_t vertex) {
        const Vec2 wp = w.t.apply_vertex(bp, vertex);
        return FillPieceVertex{static_cast<float>(wp.x - o.x), static_cast<float>(wp.y - o.y), 0, 0, color};
      };
      for (std::size_t k = 0; k + 1 < samples.size(); ++k) {
        const auto base = static_cast<std::uint32_t>(piece.vertices.size());
        piece.vertices.insert(piece.vertices.end(), {v(samples[k].first, first), v(samples[k].second, first),
                                                     v(samples[k + 1].first, second), v(samples[k + 1].second, second)});
        piece.indices.insert(piece.indices.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
      }
      if (!piece.indices.empty()) w.fills.push_back(std::move(piece));
    }
  }
  std::vector<BandVertex> world;
  for (std::size_t i = 0; i < n; ++i) {
    const blk::PolylineVertex& v = p.vertices[i];
    const Vec2 q = w.t.apply_vertex({v.x, v.y}, i);
    world.push_back({q.x, q.y, v.bulge * sign, 0, 0});
  }
  auto& out = w.list_for(p.lineweight);
  const auto pattern = compile_dash_pattern(resolve_block_linetype(w.doc, p.linetype, p.layer, true));
  if (pattern) {
    const LinetypeMarksScope marks(block_linetype_marks(w.doc, p.linetype, p.layer));
    emit_dashed_polyline(world, p.closed, color, pattern->segments, w.dash_scale(p.linetype_scale), out);
  } else {
    emit_polyline_outline(world, p.closed, color, out);
  }
}

// An arrowhead at `tip` pointing away from `from`, s long and s/3 wide, filled as one triangle.
void arrowhead(Walk& w, Vec2 tip, Vec2 from, double s, PackedColor color) {
  const double d = std::hypot(tip.x - from.x, tip.y - from.y);
  if (!(s > 1e-10) || d < 1e-10) return;
  const Vec2 u{(tip.x - from.x) / d, (tip.y - from.y) / d};
  const Vec2 base = tip - u * s, side{-u.y * s / 6.0, u.x * s / 6.0};
  const Vec2 a = w.t.apply(tip), b = w.t.apply(base + side), c = w.t.apply(base - side);
  w.fill_quad(a, b, c, c, color);
}

void draw_wire_edges(Walk& w, const std::vector<cad::entities::Edge2>& edges,
                     const cad::entities::EntityProperties& props) {
  const PackedColor c = resolve_properties_color(w.colors, props);
  for (const auto& [a, b] : edges) w.segment(w.t.apply(a), w.t.apply(b), c, w.lines);
}

// The shape's pen strokes, or a diamond the shape's size across when the shape file is missing.
void draw_shape(Walk& w, const blk::Shape& shape) {
  const PackedColor c = resolve_properties_color(w.colors, shape.properties());
  bool drew = false;
  if (const auto strokes = shape.strokes()) {
    for (const cad::entities::Stroke2& stroke : *strokes) {
      if (stroke.size() < 2) continue;
      drew = true;
      for (std::size_t i = 0; i + 1 < stroke.size(); ++i) {
        w.segment(w.t.apply(stroke[i]), w.t.apply(stroke[i + 1]), c, w.lines);
      }
    }
  }
  if (drew) return;
  const double h = std::max(std::abs(shape.size / 2.0), 1e-9);
  const Vec2 p = shape.insertion;
  const Vec2 d[4] = {{p.x, p.y + h}, {p.x + h, p.y}, {p.x, p.y - h}, {p.x - h, p.y}};
  for (int i = 0; i < 4; ++i) w.segment(w.t.apply(d[i]), w.t.apply(d[(i + 1) % 4]), c, w.lines);
}

void draw_entity(Walk& w, const core::document::BlockEntity& entity) {
  std::visit(
      kit::overloaded{
          [&](const blk::Line& l) {
            const PackedColor c = resolve_block_entity_color(w.colors, l.color, l.true_color, l.layer);
            const Vec2 a = w.t.apply(l.start), b = w.t.apply(l.end);
            auto& out = w.list_for(l.lineweight);
            if (auto p = compile_dash_pattern(resolve_block_linetype(w.doc, l.linetype, l.layer))) {
              const LinetypeMarksScope marks(block_linetype_marks(w.doc, l.linetype, l.layer));
              emit_dashed_segment(a.x, a.y, b.x, b.y, c, p->segments, w.dash_scale(l.linetype_scale), out);
            } else {
              w.segment(a, b, c, out);
            }
          },
          [&](const blk::Circle& ci) {
            const PackedColor c = resolve_block_entity_color(w.colors, ci.color, ci.true_color, ci.layer);
            const Vec2 centre = w.t.apply(ci.center);
            auto& out = w.list_for(ci.lineweight);
            if (auto p = compile_dash_pattern(resolve_block_linetype(w.doc, ci.linetype, ci.layer))) {
              const LinetypeMarksScope marks(block_linetype_marks(w.doc, ci.linetype, ci.layer));
              emit_dashed_arc(centre.x, centre.y, w.radius(ci.radius), 0.0, 2.0 * kPi, c, p->segments,
                              w.dash_scale(ci.linetype_scale), out);
            } else {
              emit_circle(centre.x, centre.y, w.radius(ci.radius), c, out);
            }
          },
          [&](const blk::Arc& a) {
            const PackedColor c = resolve_block_entity_color(w.colors, a.color, a.true_color, a.layer);
            auto& out = w.list_for(a.lineweight);
            double sweep = a.end_angle - a.start_angle;
            if (sweep <= 0.0) sweep += 2.0 * kPi;
            if (auto p = compile_dash_pattern(resolve_block_linetype(w.doc, a.linetype, a.layer))) {
              const Vec2 centre = w.t.apply(a.center);
              const Vec2 s = w.t.apply({a.center.x + a.radius * std::cos(a.start_angle),
                                        a.center.y + a.radius * std::sin(a.start_angle)});
              const Vec2 e = w.t.apply({a.center.x + a.radius * std::cos(a.end_angle),
                                        a.center.y + a.radius * std::sin(a.end_angle)});
              double a0 = std::atan2(s.y - centre.y, s.x - centre.x), a1 = std::atan2(e.y - centre.y, e.x - centre.x);
              if (w.mirrored()) std::swap(a0, a1);
              const LinetypeMarksScope marks(block_linetype_marks(w.doc, a.linetype, a.layer));
              emit_dashed_arc(centre.x, centre.y, w.radius(a.radius), a0, a1, c, p->segments,
                              w.dash_scale(a.linetype_scale), out);
              return;
            }
            const int n = static_cast<int>(std::clamp(std::trunc(std::abs(2.0 * a.radius * sweep)), 8.0, 128.0));
            Vec2 prev = w.t.apply({a.center.x + a.radius * std::cos(a.start_angle),
                                   a.center.y + a.radius * std::sin(a.start_angle)});
            for (int k = 1; k <= n; ++k) {
              const double ang = a.start_angle + k * sweep / n;
              const Vec2 q = w.t.apply({a.center.x + a.radius * std::cos(ang), a.center.y + a.radius * std::sin(ang)});
              w.segment(prev, q, c, out);
              prev = q;
            }
          },
          [&](const blk::Polyline& p) { draw_polyline(w, p); },
          [&](const blk::Solid& s) {
            w.fill_quad(w.t.apply(s.corner1), w.t.apply(s.corner2), w.t.apply(s.corner3), w.t.apply(s.corner4),
                        resolve_block_entity_color(w.colors, s.color, s.true_color, s.layer));
          },
          [&](const blk::Trace& s) {
            w.fill_quad(w.t.apply(s.corner1), w.t.apply(s.corner2), w.t.apply(s.corner3), w.t.apply(s.corner4),
                        resolve_block_entity_color(w.colors, s.color, s.true_color, s.layer));
          },
          [&](const blk::Insert& ins) {
            const core::document::BlockDefinition* nested = w.doc.block(ins.block_name);
            if (!nested) return;
            BlockReference ref;
            ref.block = ins.block_name;
            ref.insertion = w.t.apply(ins.position);
            ref.x_scale = ins.x_scale * w.t.sx;
            ref.y_scale = ins.y_scale * w.t.sy;
            const double parent_rot = std::atan2(w.t.sin_r, w.t.cos_r) * 180.0 / kPi;
            ref.rotation_deg = (w.mirrored() ? -ins.rotation : ins.rotation) + parent_rot;
            const PackedColor c = resolve_block_entity_color(w.colors, ins.color, ins.true_color, ins.layer);
            tessellate_block_insert_flat(ref, *nested, c, w.lines, w.fills, w.doc, w.depth + 1, w.background);
          },
          [&](const blk::Ellipse& e) {
            const double major = std::hypot(e.major_axis.x, e.major_axis.y);
            if (major < 1e-10) return;
            const PackedColor c = resolve_block_entity_color(w.colors, e.color, e.true_color, e.layer);
            double sweep = e.end_param - e.start_param;
            if (std::abs(sweep) < 1e-10) sweep = 2.0 * kPi;
            if (sweep < 0.0) sweep += 2.0 * kPi;
            const double b = std::clamp(std::trunc(std::abs(2.0 * major)), 16.0, 256.0);
            const int n = static_cast<int>(std::max(std::ceil(b * sweep / (2.0 * kPi)), 4.0));
            const Vec2 u{e.major_axis.x, e.major_axis.y};
            const Vec2 v{-u.y * e.ratio, u.x * e.ratio};
            auto& out = w.list_for(e.lineweight);
            const auto at = [&](double t) { return w.t.apply(e.center + u * std::cos(t) + v * std::sin(t)); };
            Vec2 prev = at(e.start_param);
            for (int k = 1; k <= n; ++k) {
              const Vec2 q = at(e.start_param + k * sweep / n);
              w.segment(prev, q, c, out);
              prev = q;
            }
          },
          [&](const blk::Point& p) {
            const Vec2 q = w.t.apply(p.position);
            emit_point_marker(q.x, q.y, w.doc.point_display_mode, w.doc.point_display_size,
                              resolve_block_entity_color(w.colors, p.color, p.true_color, p.layer), w.lines);
          },
          [&](const blk::Face3D& f) {
            const PackedColor c = resolve_block_entity_color(w.colors, f.color, f.true_color, f.layer);
            const Vec2 p[4] = {w.t.apply(f.corner1), w.t.apply(f.corner2), w.t.apply(f.corner3), w.t.apply(f.corner4)};
            if (f.edge_visible[0]) w.segment(p[0], p[1], c, w.lines);
            if (f.edge_visible[1]) w.segment(p[1], p[2], c, w.lines);
            const bool triangle = std::abs(f.corner3.x - f.corner4.x) < 1e-9 && std::abs(f.corner3.y - f.corner4.y) < 1e-9;
            if (triangle) {
              if (f.edge_visible[2]) w.segment(p[2], p[0], c, w.lines);
            } else {
              if (f.edge_visible[2]) w.segment(p[2], p[3], c, w.lines);
              if (f.edge_visible[3]) w.segment(p[3], p[0], c, w.lines);
            }
          },
          [&](const blk::Ray& r) {
            w.segment(w.t.apply(r.base_point), w.t.apply(r.base_point + r.direction * 1e7),
                      resolve_block_entity_color(w.colors, r.color, r.true_color, r.layer), w.lines);
          },
          [&](const blk::XLine& r) {
            w.segment(w.t.apply(r.base_point - r.direction * 1e7), w.t.apply(r.base_point + r.direction * 1e7),
                      resolve_block_entity_color(w.colors, r.color, r.true_color, r.layer), w.lines);
          },
          [&](const blk::Dimension& d) {
            const PackedColor c = resolve_block_entity_color(w.colors, d.color, d.true_color, d.layer);
            if (const core::document::BlockDefinition* nested = d.block_name.empty() ? nullptr : w.doc.block(d.block_name)) {
              BlockReference ref;
              ref.block = d.block_name;
              ref.insertion = w.t.apply({0, 0});
              ref.x_scale = w.t.sx;
              ref.y_scale = w.t.sy;
              ref.rotation_deg = std::atan2(w.t.sin_r, w.t.cos_r) * 180.0 / kPi;
              tessellate_block_insert_flat(ref, *nested, c, w.lines, w.fills, w.doc, w.depth + 1, w.background);
              return;
            }
            for (std::size_t i = 0; i + 1 < d.points.size(); ++i) {
              w.segment(w.t.apply(d.points[i]), w.t.apply(d.points[i + 1]), c, w.lines);
            }
          },
          [&](const blk::Wipeout& wipe) {
            if (wipe.vertices.size() < 3) return;
            std::vector<Vec2> pts;
            for (const Vec2 p : wipe.vertices) pts.push_back(w.t.apply(p));
            fill_polygon(pts, w.background | 0xFF000000u, w.fills);
          },
          [&](const blk::Spline& sp) {
            std::vector<Vec2> world;
            for (const Vec2 p : sp.control_points) world.push_back(w.t.apply(p));
            emit_block_spline(world, sp.degree, sp.knots, sp.closed,
                              resolve_block_entity_color(w.colors, sp.color, sp.true_color, sp.layer),
                              w.list_for(sp.lineweight));
          },
          [&](const blk::Leader& l) {
            const PackedColor c = resolve_block_entity_color(w.colors, l.color, l.true_color, l.layer);
            for (std::size_t i = 0; i + 1 < l.vertices.size(); ++i) {
              w.segment(w.t.apply(l.vertices[i]), w.t.apply(l.vertices[i + 1]), c, w.lines);
            }
            if (l.has_arrowhead && l.vertices.size() >= 2) arrowhead(w, l.vertices[0], l.vertices[1], l.arrow_size, c);
          },
          [&](const blk::MLeader& ml) {
            const PackedColor c = resolve_block_entity_color(w.colors, ml.color, ml.true_color, ml.layer);
            const double size = ml.arrow_size > 0.0 ? ml.arrow_size : 3.5;
            for (const std::vector<Vec2>& leader : ml.leader_lines) {
              if (leader.size() < 2) continue;
              for (std::size_t i = 0; i + 1 < leader.size(); ++i) {
                w.segment(w.t.apply(leader[i]), w.t.apply(leader[i + 1]), c, w.lines);
              }
              arrowhead(w, leader[0], leader[1], size, c);
            }
          },
          [&](const blk::MLine& ml) {
            if (ml.vertices.size() < 2) return;
            const PackedColor c = resolve_block_entity_color(w.colors, ml.color, ml.true_color, ml.layer);
            for (double offset : ml.element_offsets) {
              const double o = offset * ml.scale;
              for (std::size_t i = 0; i + 1 < ml.vertices.size(); ++i) {
                const Vec2 m0 = i < ml.miter_directions.size() ? ml.miter_directions[i] : Vec2{0, 1};
                const Vec2 m1 = i + 1 < ml.miter_directions.size() ? ml.miter_directions[i + 1] : m0;
                w.segment(w.t.apply(ml.vertices[i] + m0 * o), w.t.apply(ml.vertices[i + 1] + m1 * o), c, w.lines);
              }
            }
          },
          [&](const blk::Image& im) {
            const PackedColor c = resolve_block_entity_color(w.colors, im.color, im.true_color, im.layer);
            const Vec2 p0 = im.insertion, p1 = p0 + im.u_vector * im.width_px;
            const Vec2 p2 = p1 + im.v_vector * im.height_px, p3 = p0 + im.v_vector * im.height_px;
            w.segment(w.t.apply(p0), w.t.apply(p1), c, w.lines);
            w.segment(w.t.apply(p1), w.t.apply(p2), c, w.lines);
            w.segment(w.t.apply(p2), w.t.apply(p3), c, w.lines);
            w.segment(w.t.apply(p3), w.t.apply(p0), c, w.lines);
          },
          [&](const blk::Hatch& h) {
            tessellate_block_hatch(h, w.t, resolve_block_entity_color(w.colors, h.color, h.true_color, h.layer), w.lines,
                                   w.fills);
          },
          [&](const kit::Box<blk::PolygonMesh>& m) { draw_wire_edges(w, m->edges, m->properties()); },
          [&](const kit::Box<blk::PolyfaceMesh>& m) { draw_wire_edges(w, m->edges, m->properties()); },
          [&](const kit::Box<blk::Shape>& sh) { draw_shape(w, *sh); },
          // Text-bearing kinds are drawn by the screen text pass; surfaces, ACIS bodies, tables,
          // tolerances, viewports and OLE frames draw nothing inside a block.
          [](const auto&) {},
      },
      entity);
}

}  // namespace

BlockTransform BlockTransform::of(const BlockReference& ref, const core::document::BlockDefinition& def) {
  BlockTransform t;
  t.base = def.base_point;
  t.sx = ref.x_scale;
  t.sy = ref.y_scale;
  const double r = ref.rotation_deg * kPi / 180.0;
  t.cos_r = std::cos(r);
  t.sin_r = std::sin(r);
  t.insertion = ref.insertion;
  t.rotations = ref.rotations;
  t.stretches = ref.stretches;
  t.offsets = ref.offsets;
  return t;
}

Vec2 BlockTransform::apply_at(Vec2 p, bool has_vertex, std::uint64_t vertex) const {
  if (!stretches.empty()) p = apply_dynamic_stretch(stretches, p, entity, has_vertex, vertex);
  for (const BlockRotation& r : rotations) {
    if (!r.entities.empty() && std::find(r.entities.begin(), r.entities.end(), entity) == r.entities.end()) continue;
    const double c = std::cos(r.angle), s = std::sin(r.angle);
    const Vec2 d = p - r.base;
    p = {r.base.x + c * d.x - s * d.y, r.base.y + s * d.x + c * d.y};
  }
  for (const BlockOffset& o : offsets) {
    const bool applies = o.entities.empty() ? !o.exclusive
                                            : std::find(o.entities.begin(), o.entities.end(), entity) != o.entities.end();
    if (applies) p = p + o.offset;
  }
  const Vec2 m{sx * (p.x - base.x), sy * (p.y - base.y)};
  return {insertion.x + cos_r * m.x - sin_r * m.y, insertion.y + sin_r * m.x + cos_r * m.y};
}

PackedColor fade_toward_background(PackedColor color, PackedColor background, std::uint8_t fade_percent) {
  const float g = static_cast<float>(std::min<std::uint8_t>(fade_percent, 90)) / 100.0f;
  if (g <= 0.0f) return color;
  PackedColor out = color & 0xFF000000u;
  for (int shift = 0; shift < 24; shift += 8) {
    const float c = static_cast<float>((color >> shift) & 0xFF), bg = static_cast<float>((background >> shift) & 0xFF);
    const float v = std::clamp(std::round(c + (bg - c) * g), 0.0f, 255.0f);
    out |= static_cast<PackedColor>(v) << shift;
  }
  return out;
}

PackedColor resolve_block_entity_color(const BlockColorContext& ctx, std::uint16_t aci,
                                       std::optional<std::uint32_t> true_color, std::string_view layer) {
  if (true_color) {
    const std::uint32_t t = *true_color;
    return maybe_fade(ctx, rgb((t >> 16) & 0xFF, (t >> 8) & 0xFF, t & 0xFF));
  }
  if (aci == 0) return ctx.inherited;
  if (aci == 256) {
    if (layer == "0" || !ctx.doc) return ctx.inherited;
    const core::document::Layer* l = ctx.doc->layers.get(layer);
    if (!l) return ctx.inherited;
    return maybe_fade(ctx, rgb(l->color[0], l->color[1], l->color[2]));
  }
  if (aci >= 1 && aci <= 255) {
    const auto& p = core::document::aci_palette()[aci];
    return maybe_fade(ctx, rgb(p[0], p[1], p[2]));
  }
  return ctx.inherited;
}

PackedColor resolve_properties_color(const BlockColorContext& ctx, const cad::entities::EntityProperties& props) {
  return std::visit(kit::overloaded{
                        [&](const cad::entities::ColorByLayer&) {
                          return resolve_block_entity_color(ctx, 256, std::nullopt, props.layer);
                        },
                        [&](const cad::entities::ColorByBlock&) { return ctx.inherited; },
                        [&](const cad::entities::ColorRgb& c) { return maybe_fade(ctx, rgb(c.r, c.g, c.b)); },
                        [&](const cad::entities::ColorIndex& c) {
                          return resolve_block_entity_color(ctx, c.index, std::nullopt, props.layer);
                        },
                    },
                    props.color);
}

cad::entities::LinePattern resolve_block_linetype(const Document& doc, std::string_view linetype,
                                                  std::string_view layer, bool polyline_rule) {
  using cad::entities::LinePattern;
  using cad::entities::LinePatternKind;
  const auto by_name = [&](std::string_view name) -> LinePattern {
    if (kit::iequals_ascii(name, "CONTINUOUS")) return {LinePatternKind::Continuous, {}};
    if (const std::vector<double>* dashes = doc.find_linetype_dashes(name)) return {LinePatternKind::Custom, *dashes};
    return {core::document::builtin_linetype_kind(name), {}};
  };
  const std::string_view name = kit::utf8::trim(linetype);
  if (kit::iequals_ascii(name, "CONTINUOUS")) return {LinePatternKind::Continuous, {}};
  if (name.empty() || kit::iequals_ascii(name, "BYLAYER") || kit::iequals_ascii(name, "BYBLOCK")) {
    if (!polyline_rule) {
      if (const std::vector<double>* dashes = doc.find_linetype_dashes(layer)) return {LinePatternKind::Custom, *dashes};
    }
    const core::document::Layer* l = doc.layers.get(layer);
    if (!l) return {LinePatternKind::Continuous, {}};
    const LinePattern p = by_name(kit::utf8::trim(l->linetype));
    // The layer's own linetype never points back to ByLayer or ByBlock.
    if (p.kind == LinePatternKind::ByLayer || p.kind == LinePatternKind::ByBlock) return {LinePatternKind::Continuous, {}};
    return p;
  }
  return by_name(name);
}

std::vector<std::size_t> visible_entity_indices(const core::document::BlockDefinition& def,
                                                const std::optional<std::string>& state) {
  std::vector<std::size_t> out;
  if (state) {
    const auto it = std::find_if(def.visibility_states.begin(), def.visibility_states.end(),
                                 [&](const core::document::VisibilityState& v) { return v.name == *state; });
    if (it != def.visibility_states.end()) {
      std::vector<bool> listed(def.entities.size(), false);
      for (const std::uint64_t i : it->entities) {
        if (i < listed.size()) listed[i] = true;
      }
      for (std::size_t i = 0; i < listed.size(); ++i) {
        if (listed[i]) out.push_back(i);
      }
      return out;
    }
  }
  for (std::size_t i = 0; i < def.entities.size(); ++i) {
    if (def.is_shown(i)) out.push_back(i);
  }
  return out;
}

namespace {

bool lists(const std::vector<std::uint64_t>& v, std::uint64_t x) { return std::find(v.begin(), v.end(), x) != v.end(); }

}  // namespace

Vec2 apply_dynamic_stretch(const std::vector<BlockStretch>& records, Vec2 p, std::uint64_t entity, bool grip,
                           std::uint64_t grip_id) {
  for (const BlockStretch& r : records) {
    if (!r.entities.empty() && !lists(r.entities, entity)) continue;
    if (!r.vertices.empty() && grip) {
      if (lists(r.vertices, grip_id)) p = p + r.offset;
      continue;
    }
    if (r.vertices.empty() && !r.points.empty() && grip) {
      const bool named = std::any_of(r.points.begin(), r.points.end(), [&](Vec2 q) {
        return std::abs(q.x - p.x) < 0.01 && std::abs(q.y - p.y) < 0.01;
      });
      if (named) p = p + r.offset;
      continue;
    }
    if (r.band_min && r.band_max) {
      const double s = r.direction.x * p.y - r.direction.y * p.x;
      const double w = std::max(std::abs(*r.band_max - *r.band_min), 0.05);
      if (s < *r.band_min - w || s > *r.band_max + w) continue;
    }
    if (r.direction.x * p.x + r.direction.y * p.y > r.threshold) p = p + r.offset;
  }
  return p;
}

namespace {

// The stretch action a dragged grip of parameter `p` drives: first by the action's parameter
// handle, else the frames that lie along the parameter, the one nearest the grip across it.
const cad::entities::DynamicAction* stretch_action_for(const std::vector<const cad::entities::DynamicAction*>& frames,
                                                      const cad::entities::DynamicParameter& p, Vec2 q, double length,
                                                      Vec2 grip) {
  const auto across = [&](Vec2 v) { return v.y * q.x - v.x * q.y; };
  std::vector<const cad::entities::DynamicAction*> chosen;
  for (const cad::entities::DynamicAction* a : frames) {
    if (a->extra_text && kit::iequals_ascii(*a->extra_text, p.handle)) chosen.push_back(a);
  }
  if (chosen.empty()) {
    const double lo = std::min(p.base_point.dot(q), p.end_point.dot(q));
    const double hi = std::max(p.base_point.dot(q), p.end_point.dot(q));
    for (const cad::entities::DynamicAction* a : frames) {
      const Vec2 p0 = a->points_a[0], p1 = a->points_a[1];
      const double m = ((p0 + p1) * 0.5).dot(q);
      const double e = std::abs(p1.dot(q) - p0.dot(q));
      const double w = std::abs(across(p1) - across(p0));
      if (lo - e <= m && m <= hi + e && (2.0 * length > e || w > e / 2.0)) chosen.push_back(a);
    }
  }
  const cad::entities::DynamicAction* best = nullptr;
  double best_gap = 0.0;
  for (const cad::entities::DynamicAction* a : chosen) {
    const double gap = std::abs(across((a->points_a[0] + a->points_a[1]) * 0.5) - across(grip));
    if (best == nullptr || gap < best_gap) best = a, best_gap = gap;
  }
  return best;
}

}  // namespace

std::vector<BlockStretch> dynamic_stretches(const cad::entities::Insert& insert) {
  std::vector<BlockStretch> out;
  if (!insert.dynamic_block) return out;
  const cad::entities::DynamicBlockData& data = *insert.dynamic_block;
  const auto linear = cad::entities::linear_parameters(data.parameters);
  const auto grips = cad::entities::dynamic_block_grips(data, insert.visibility_state);
  std::vector<const cad::entities::DynamicAction*> frames;
  for (const cad::entities::DynamicAction& a : data.actions) {
    if (a.kind == cad::entities::DynamicActionKind::Stretch && a.points_a.size() >= 2) frames.push_back(&a);
  }
  const bool anonymous = insert.block_name.size() >= 2 && insert.block_name.starts_with("*U");
  for (std::size_t j = 0; j < grips.size(); ++j) {
    const Vec2 offset = j < insert.linear_grip_offsets.size() ? insert.linear_grip_offsets[j] : Vec2{0, 0};
    if (std::abs(offset.x) < 1e-9 && std::abs(offset.y) < 1e-9) continue;
    const auto [k, grip] = grips[j];
    if (k >= linear.size()) continue;
    const Vec2 u = linear[k]->base_point, e = linear[k]->end_point;
    const double length = std::hypot(e.x - u.x, e.y - u.y);
    if (length < 1e-9) continue;
    const Vec2 g = grip->position;
    const bool near_start = std::hypot(g.x - e.x, g.y - e.y) > std::hypot(g.x - u.x, g.y - u.y);
    const Vec2 q{(e.x - u.x) / length, (e.y - u.y) / length};
    BlockStretch r;
    r.direction = near_start ? Vec2{-q.x, -q.y} : q;
    r.threshold = ((u + e) * 0.5).dot(r.direction);
    r.offset = offset;
    // Without a stretch frame for the grip everything past the parameter's middle moves.
    const cad::entities::DynamicAction* action =
        frames.empty() ? nullptr : stretch_action_for(frames, *linear[k], q, length, g);
    if (action != nullptr) {
      constexpr double kFar = std::numeric_limits<double>::max();
      double from = kFar;
      for (const Vec2 f : action->points_a) from = std::min(from, f.dot(r.direction));
      if (near_start || from < kFar) {
        // Across the stretch direction, as the point test measures it (the parameter's own axis
        // would mirror the band of a grip at the start).
        const auto across = [&](Vec2 v) { return r.direction.x * v.y - r.direction.y * v.x; };
        const double c0 = across(action->points_a[0]), c1 = across(action->points_a[1]);
        r.band_min = std::min(c0, c1);
        r.band_max = std::max(c0, c1);
        r.entities = action->indices_a;
        if (!anonymous) {
          for (const auto& [handle, vertices] : action->selection_sets) {
            r.vertices.insert(r.vertices.end(), vertices.begin(), vertices.end());
          }
        }
        r.points = action->points_b;
        r.threshold = from;
      }
    }
    out.push_back(std::move(r));
  }
  return out;
}

std::vector<BlockOffset> dynamic_offsets(const cad::entities::Insert& insert) {
  std::vector<BlockOffset> out;
  if (!insert.dynamic_block) return out;
  std::size_t k = 0;
  for (const cad::entities::DynamicAction& a : insert.dynamic_block->actions) {
    if (a.kind != cad::entities::DynamicActionKind::Move) continue;
    const Vec2 offset = k < insert.move_offsets.size() ? insert.move_offsets[k] : Vec2{0, 0};
    ++k;
    if (std::abs(offset.x) < 1e-9 && std::abs(offset.y) < 1e-9) continue;
    out.push_back({a.move_indices, offset * a.value_c, !a.selection_sets.empty()});
  }
  return out;
}

BlockReference block_reference_of(const cad::entities::Insert& insert) {
  BlockReference ref;
  ref.block = insert.block_name;
  ref.insertion = insert.insertion_point;
  ref.x_scale = insert.x_scale;
  ref.y_scale = insert.y_scale;
  ref.rotation_deg = insert.rotation;
  ref.visibility_state = insert.visibility_state;
  if (insert.dynamic_block) {
    for (const cad::entities::DynamicRotation& r : insert.dynamic_rotations()) {
      ref.rotations.push_back({r.rotate_indices, r.base_point, r.angle});
    }
    ref.stretches = dynamic_stretches(insert);
    ref.offsets = dynamic_offsets(insert);
  }
  return ref;
}

void tessellate_block_insert(const BlockReference& ref, const core::document::BlockDefinition& def,
                             PackedColor inherited, std::vector<WorldLineVertex>& lines, LineweightGroups& groups,
                             std::vector<FillPiece>& fills, const Document& doc, std::uint32_t depth,
                             PackedColor background) {
  if (depth > kMaxDepth) return;
  TessellationContext& context = tessellation_context();
  if (depth == 0) context.block_members_left = kBlockMemberBudget;
  BlockTransform t = BlockTransform::of(ref, def);
  BlockColorContext colors;
  colors.xref = def.is_xref || def.name.find('|') != std::string::npos;
  colors.background = background;
  colors.inherited = inherited;
  colors.doc = &doc;
  if (colors.xref) colors.fade_percent = settings::OptionsSettings::current().xref_fade;
  Walk walk{doc, t, colors, lines, groups, fills, depth, background};
  const double m = std::max(std::abs(ref.x_scale), std::abs(ref.y_scale));
  const double culling = context.block_culling_size;
  for (const std::size_t i : visible_entity_indices(def, ref.visibility_state)) {
    const core::document::BlockEntity& e = def.entities[i];
    if (m > 0.0 && culling > 0.0 && culling > culling_size(e) * m) continue;
    if (context.block_members_left == 0) return;
    --context.block_members_left;
    t.entity = i;
    draw_entity(walk, e);
  }
}

void tessellate_block_insert_flat(const BlockReference& ref, const core::document::BlockDefinition& def,
                                  PackedColor inherited, std::vector<WorldLineVertex>& lines,
                                  std::vector<FillPiece>& fills, const Document& doc, std::uint32_t depth,
                                  PackedColor background) {
  LineweightGroups groups;
  tessellate_block_insert(ref, def, inherited, lines, groups, fills, doc, depth, background);
  for (auto& [weight, group] : groups) lines.insert(lines.end(), group.begin(), group.end());
}

}  // namespace orvo::ui::viewport::mesh
