#include <orvo/ui/viewport/selection/lasso_selection.hpp>

#include <orvo/ui/viewport/input/navigation.hpp>
#include <orvo/ui/viewport/mesh/curve_emitters.hpp>
#include <orvo/ui/viewport/mesh/line_emitters.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/core/document/geometry.hpp>

#include <algorithm>
#include <bit>
#include <cmath>

namespace orvo::ui::viewport::selection {

namespace ent = cad::entities;
using core::document::RenderCacheEntry;
using kit::Vec2f;

namespace {

constexpr std::size_t kMaxLassoCells = std::size_t{1} << 16;

bool considered(const core::document::Document& doc, const RenderCacheEntry& e) {
  const bool model = doc.layouts.empty() || doc.layout().is_model;
  return e.paper_space != model && !e.hidden && !e.on_defpoints;
}

std::uint64_t view_fingerprint(const core::document::ViewState& view, Vec2f centre) {
  const Vec2f p = input::world_to_screen(view, {0, 0}, centre);
  const Vec2f q = input::world_to_screen(view, {1000, 0}, centre);
  const std::uint64_t a = std::bit_cast<std::uint32_t>(p.x), b = std::bit_cast<std::uint32_t>(p.y);
  const std::uint64_t c = std::bit_cast<std::uint32_t>(q.x), d = std::bit_cast<std::uint32_t>(q.y);
  return a ^ (b << 16) ^ (c << 32) ^ std::rotl(d, 48);
}

bool crosses(Vec2f s, Vec2f e, Vec2f u, Vec2f v) {
  const auto side_uv = [&](Vec2f p) { return (p.y - u.y) * (v.x - u.x) > (p.x - u.x) * (v.y - u.y); };
  const auto side_se = [&](Vec2f q) { return (q.x - s.x) * (e.y - s.y) < (q.y - s.y) * (e.x - s.x); };
  return side_uv(s) != side_uv(e) && side_se(u) != side_se(v);
}

}  // namespace

std::vector<EntityId> entities_in_world_rect(const core::document::Document& doc, kit::Vec2 min, kit::Vec2 max,
                                             bool crossing) {
  std::vector<EntityId> out;
  for (const RenderCacheEntry& e : doc.render_cache()) {
    if (!considered(doc, e)) continue;
    if (e.bounds_max.x < min.x || e.bounds_min.x > max.x || e.bounds_max.y < min.y || e.bounds_min.y > max.y) continue;
    const ent::Entity* entity = doc.entity(e.entity_id);
    if (!entity) continue;
    if (crossing ? entity->crosses_window(min, max) : entity->inside_window(min, max)) out.push_back(e.entity_id);
  }
  return out;
}

LassoGrid LassoGrid::build(const std::vector<Vec2f>& polygon) {
  LassoGrid g;
  if (polygon.empty()) return g;
  for (const Vec2f p : polygon) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return g;
  }
  float max_x = polygon[0].x, max_y = polygon[0].y;
  g.min_x = polygon[0].x;
  g.min_y = polygon[0].y;
  for (const Vec2f p : polygon) {
    g.min_x = std::min(g.min_x, p.x);
    g.min_y = std::min(g.min_y, p.y);
    max_x = std::max(max_x, p.x);
    max_y = std::max(max_y, p.y);
  }
  g.max_x = max_x;
  g.max_y = max_y;
  // 32 px cells; a lasso reaching far off screen gets coarser cells instead of a huge grid.
  while ((max_x - g.min_x) / g.cell * ((max_y - g.min_y) / g.cell) > static_cast<float>(kMaxLassoCells)) g.cell *= 2.0f;
  g.columns = static_cast<std::size_t>(std::floor((max_x - g.min_x) / g.cell)) + 1;
  g.rows = static_cast<std::size_t>(std::floor((max_y - g.min_y) / g.cell)) + 1;
  g.cells.assign(g.columns * g.rows, {});
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vec2f a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    const auto c0 = static_cast<std::size_t>((std::min(a.x, b.x) - g.min_x) / g.cell);
    const auto c1 = std::min(g.columns - 1, static_cast<std::size_t>((std::max(a.x, b.x) - g.min_x) / g.cell));
    const auto r0 = static_cast<std::size_t>((std::min(a.y, b.y) - g.min_y) / g.cell);
    const auto r1 = std::min(g.rows - 1, static_cast<std::size_t>((std::max(a.y, b.y) - g.min_y) / g.cell));
    for (std::size_t r = r0; r <= r1; ++r) {
      for (std::size_t c = c0; c <= c1; ++c) g.cells[r * g.columns + c].push_back(static_cast<std::uint32_t>(i));
    }
  }
  return g;
}

bool point_in_lasso(const std::vector<Vec2f>& polygon, Vec2f p) {
  int winding = 0;
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vec2f a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    const float side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    if (a.y <= p.y && p.y < b.y && side > 0.0f) ++winding;
    if (b.y <= p.y && p.y < a.y && side < 0.0f) --winding;
  }
  return winding != 0;
}

bool lasso_crosses_segment(const LassoGrid& g, const std::vector<Vec2f>& polygon, ScreenSegment s) {
  if (g.cells.empty()) return false;
  const float max_x = g.max_x, max_y = g.max_y;
  const float sx0 = std::min(s[0], s[2]), sx1 = std::max(s[0], s[2]);
  const float sy0 = std::min(s[1], s[3]), sy1 = std::max(s[1], s[3]);
  if (sx1 < g.min_x || sx0 > max_x || sy1 < g.min_y || sy0 > max_y) return false;
  const auto clamp_col = [&](float x) {
    return std::min(g.columns - 1, static_cast<std::size_t>(std::max(0.0f, (x - g.min_x) / g.cell)));
  };
  const auto clamp_row = [&](float y) {
    return std::min(g.rows - 1, static_cast<std::size_t>(std::max(0.0f, (y - g.min_y) / g.cell)));
  };
  const Vec2f a{s[0], s[1]}, b{s[2], s[3]};
  for (std::size_t r = clamp_row(sy0); r <= clamp_row(sy1); ++r) {
    for (std::size_t c = clamp_col(sx0); c <= clamp_col(sx1); ++c) {
      for (std::uint32_t i : g.cells[r * g.columns + c]) {
        if (crosses(a, b, polygon[i], polygon[(i + 1) % polygon.size()])) return true;
      }
    }
  }
  return false;
}

bool segments_satisfy_lasso(bool crossing, const std::vector<Vec2f>& polygon, const LassoGrid& grid,
                            const std::vector<ScreenSegment>& segments) {
  if (polygon.empty()) return false;
  const auto inside = [&](const ScreenSegment& s, int end) {
    return point_in_lasso(polygon, {s[2 * end], s[2 * end + 1]});
  };
  if (crossing) {
    for (const ScreenSegment& s : segments) {
      if (inside(s, 0) || inside(s, 1)) return true;
    }
    return std::any_of(segments.begin(), segments.end(),
                       [&](const ScreenSegment& s) { return lasso_crosses_segment(grid, polygon, s); });
  }
  for (const ScreenSegment& s : segments) {
    if (!inside(s, 0) || !inside(s, 1)) return false;
  }
  return !std::any_of(segments.begin(), segments.end(),
                      [&](const ScreenSegment& s) { return lasso_crosses_segment(grid, polygon, s); });
}

std::vector<std::array<kit::Vec2, 2>> entity_world_outline(const ent::Entity& e) {
  std::vector<std::array<kit::Vec2, 2>> out;
  if (const auto pts = core::document::entity_outline_points(e); pts && pts->size() >= 2) {
    for (std::size_t i = 0; i + 1 < pts->size(); ++i) out.push_back({(*pts)[i], (*pts)[i + 1]});
    return out;
  }
  // Curves sampled through the world-mesh emitters at the origin under a coarse fixed tolerance.
  mesh::TessellationContext& ctx = mesh::tessellation_context();
  const double saved_tolerance = ctx.chord_tolerance;
  ctx.chord_tolerance = 0.01;
  const mesh::OriginScope origin({0, 0});
  std::vector<mesh::WorldLineVertex> lines;
  if (const auto* l = ent::entity_cast<ent::Line>(e)) {
    mesh::emit_line_segment(l->start.x, l->start.y, l->end.x, l->end.y, 0, lines);
  } else if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    mesh::emit_circle(c->center.x, c->center.y, c->radius, 0, lines);
  } else if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    mesh::emit_arc(a->center.x, a->center.y, a->radius, a->start_angle, a->end_angle, 0, lines);
  } else if (const auto* el = ent::entity_cast<ent::Ellipse>(e)) {
    mesh::emit_ellipse(el->center, el->major_axis, el->ratio, el->start_param, el->end_param, 0, lines);
  } else if (const auto* p = ent::entity_cast<ent::Polyline>(e)) {
    std::vector<mesh::BandVertex> v;
    for (const auto& q : p->vertices) v.push_back({q.x, q.y, q.bulge, 0, 0});
    mesh::emit_polyline_outline(v, p->closed, 0, lines);
  }
  ctx.chord_tolerance = saved_tolerance;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    out.push_back({kit::Vec2{lines[i].x, lines[i].y}, kit::Vec2{lines[i + 1].x, lines[i + 1].y}});
  }
  return out;
}

std::vector<EntityId> select_by_lasso(const core::document::ViewState& view, std::optional<Vec2f> pane_centre,
                                      const std::vector<kit::Vec2>& lasso, const core::document::Document& doc,
                                      bool crossing, OutlineCache& cache) {
  std::vector<EntityId> out;
  if (!pane_centre || lasso.empty()) return out;
  std::vector<Vec2f> polygon;
  polygon.reserve(lasso.size());
  for (const kit::Vec2 p : lasso) polygon.push_back(input::world_to_screen(view, p, *pane_centre));
  if (polygon.size() < 3) return out;
  // A lasso point off every representable screen position selects nothing.
  if (!std::all_of(polygon.begin(), polygon.end(), [](Vec2f p) { return std::isfinite(p.x) && std::isfinite(p.y); })) {
    return out;
  }
  const std::uint64_t fingerprint = view_fingerprint(view, *pane_centre);
  if (fingerprint != cache.view_fingerprint) {
    cache.outlines.clear();
    cache.view_fingerprint = fingerprint;
  }
  const LassoGrid grid = LassoGrid::build(polygon);
  const float lasso_max_x = grid.max_x, lasso_max_y = grid.max_y;

  const auto precise = [&](const RenderCacheEntry& e, const std::array<Vec2f, 4>& corners) {
    auto it = cache.outlines.find(e.entity_id);
    if (it == cache.outlines.end()) {
      std::vector<ScreenSegment> segs;
      if (const ent::Entity* entity = doc.entity(e.entity_id)) {
        for (const auto& [a, b] : entity_world_outline(*entity)) {
          const Vec2f sa = input::world_to_screen(view, a, *pane_centre), sb = input::world_to_screen(view, b, *pane_centre);
          segs.push_back({sa.x, sa.y, sb.x, sb.y});
        }
      }
      ++cache.outline_requests;
      it = cache.outlines.emplace(e.entity_id, std::move(segs)).first;
    }
    if (!it->second.empty()) return segments_satisfy_lasso(crossing, polygon, grid, it->second);
    std::vector<ScreenSegment> box;
    for (int i = 0; i < 4; ++i) {
      box.push_back({corners[i].x, corners[i].y, corners[(i + 1) % 4].x, corners[(i + 1) % 4].y});
    }
    return segments_satisfy_lasso(crossing, polygon, grid, box);
  };

  for (const RenderCacheEntry& e : doc.render_cache()) {
    if (!considered(doc, e) || !doc.entity(e.entity_id)) continue;
    const std::array<Vec2f, 4> corners{
        input::world_to_screen(view, {e.bounds_min.x, e.bounds_min.y}, *pane_centre),
        input::world_to_screen(view, {e.bounds_max.x, e.bounds_min.y}, *pane_centre),
        input::world_to_screen(view, {e.bounds_max.x, e.bounds_max.y}, *pane_centre),
        input::world_to_screen(view, {e.bounds_min.x, e.bounds_max.y}, *pane_centre)};
    float bx0 = corners[0].x, bx1 = corners[0].x, by0 = corners[0].y, by1 = corners[0].y;
    for (const Vec2f c : corners) {
      bx0 = std::min(bx0, c.x);
      bx1 = std::max(bx1, c.x);
      by0 = std::min(by0, c.y);
      by1 = std::max(by1, c.y);
    }
    if (bx1 < grid.min_x || bx0 > lasso_max_x || by1 < grid.min_y || by0 > lasso_max_y) continue;
    bool edge_crosses = false;
    for (int i = 0; i < 4 && !edge_crosses; ++i) {
      edge_crosses = lasso_crosses_segment(grid, polygon, {corners[i].x, corners[i].y, corners[(i + 1) % 4].x,
                                                           corners[(i + 1) % 4].y});
    }
    bool take = false;
    if (edge_crosses) {
      take = precise(e, corners);
    } else if (std::all_of(corners.begin(), corners.end(), [&](Vec2f c) { return point_in_lasso(polygon, c); })) {
      take = true;
    } else if (polygon[0].x >= bx0 && polygon[0].x <= bx1 && polygon[0].y >= by0 && polygon[0].y <= by1) {
      take = precise(e, corners);
    }
    if (take) out.push_back(e.entity_id);
  }
  return out;
}

}  // namespace orvo::ui::viewport::selection
