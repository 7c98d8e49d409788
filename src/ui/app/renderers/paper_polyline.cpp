#include <orvo/ui/app/renderers/paper_polyline.hpp>

#include <orvo/ui/app/renderers/dashed_polyline.hpp>
#include <orvo/ui/app/renderers/screen_primitives.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace orvo::ui::app::renderers {

namespace {

namespace ent = cad::entities;
namespace paint = core::paint;
constexpr double kPi = std::numbers::pi;

struct Slab {
  std::array<kit::Vec2f, 4> corner;  // start-left, start-right, end-left, end-right
  kit::Vec2f start, end;
  kit::Vec2f dir;  // unit screen direction
  float start_width = 0.0f;
};

std::optional<Slab> make_slab(kit::Vec2f a, kit::Vec2f b, float wa, float wb) {
  const float dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
  if (l < 0.1f) return std::nullopt;
  const kit::Vec2f u{dx / l, dy / l}, n{-u.y, u.x};
  const auto off = [](kit::Vec2f p, kit::Vec2f d, float k) { return kit::Vec2f{p.x + d.x * k, p.y + d.y * k}; };
  return Slab{{off(a, n, wa / 2), off(a, n, -wa / 2), off(b, n, wb / 2), off(b, n, -wb / 2)}, a, b, u, wa};
}

// Where the lines p0 + t (p1 - p0) and q0 + s (q1 - q0) meet; none when parallel.
std::optional<kit::Vec2f> meet(kit::Vec2f p0, kit::Vec2f p1, kit::Vec2f q0, kit::Vec2f q1) {
  const double rx = p1.x - p0.x, ry = p1.y - p0.y, sx = q1.x - q0.x, sy = q1.y - q0.y;
  const double cross = rx * sy - ry * sx;
  if (std::abs(cross) < 1e-10) return std::nullopt;
  const double t = ((q0.x - p0.x) * sy - (q0.y - p0.y) * sx) / cross;
  return kit::Vec2f{static_cast<float>(p0.x + t * rx), static_cast<float>(p0.y + t * ry)};
}

void draw_ring(Painter& painter, const ent::Polyline& pl, const PointMapping& m, float zoom, Rgba8 colour) {
  const ent::PolylineVertex &v0 = pl.vertices[0], &v1 = pl.vertices[1];
  const double c = std::hypot(v1.x - v0.x, v1.y - v0.y);
  const double hw = std::max({std::abs(v0.start_width), std::abs(v0.end_width), std::abs(v1.start_width), std::abs(v1.end_width)}) / 2.0;
  const double ro = c / 2.0 + hw, ri = std::max(c / 2.0 - hw, 0.0);
  if (ro < 1e-10) return;
  const kit::Vec2f centre = m.project((v0.x + v1.x) / 2.0, (v0.y + v1.y) / 2.0);
  const double big_r = ro * zoom, small_r = ri * zoom;
  const int k = big_r <= 4 ? 12 : big_r <= 16 ? 24 : big_r <= 64 ? 48 : big_r <= 256 ? 64 : 96;
  const auto at = [&](double r, int i) {
    const double a = 2.0 * kPi * i / k;
    return kit::Vec2f{static_cast<float>(centre.x + r * std::cos(a)), static_cast<float>(centre.y - r * std::sin(a))};
  };
  if (small_r < 0.5) {
    std::vector<kit::Vec2f> outer;
    for (int i = 0; i < k; ++i) outer.push_back(at(big_r, i));
    painter.fill_polygon(outer, colour);
    return;
  }
  std::vector<paint::MeshVertex> verts;
  std::vector<std::uint32_t> idx;
  for (int i = 0; i < k; ++i) {
    verts.push_back({at(big_r, i), colour});
    verts.push_back({at(small_r, i), colour});
  }
  const auto n = static_cast<std::uint32_t>(2 * k);
  for (std::uint32_t i = 0; i < static_cast<std::uint32_t>(k); ++i) {
    const std::uint32_t o = 2 * i, o2 = (2 * i + 2) % n, i2 = (2 * i + 3) % n;
    idx.insert(idx.end(), {o, o + 1, o2, o + 1, i2, o2});
  }
  painter.triangles(verts, idx);
}

void draw_wide(Painter& painter, const ent::Polyline& pl, const PointMapping& m, float zoom, Rgba8 colour, float w) {
  const std::size_t n = pl.vertices.size();
  if (pl.closed && n == 2 && std::abs(pl.vertices[0].bulge) > 0.9 && std::abs(pl.vertices[1].bulge) > 0.9) {
    draw_ring(painter, pl, m, zoom, colour);
    return;
  }
  const auto local = [&](double world_width) {
    return std::abs(world_width) > 1e-10 ? std::max(static_cast<float>(world_width) * zoom, w) : w;
  };
  std::vector<Slab> slabs;
  for (std::size_t i = 0; i < pl.segment_count(); ++i) {
    const auto [ia, ib] = pl.segment(i);
    const ent::PolylineVertex &va = pl.vertices[ia], &vb = pl.vertices[ib];
    const float wa = local(va.start_width), wb = local(va.end_width);
    if (std::abs(va.bulge) < 1e-10) {
      if (auto s = make_slab(m.project(va.x, va.y), m.project(vb.x, vb.y), wa, wb)) slabs.push_back(*s);
      continue;
    }
    if (std::hypot(vb.x - va.x, vb.y - va.y) < 1e-10) continue;
    const ent::BulgeArc arc = ent::bulge_arc({va.x, va.y}, {vb.x, vb.y}, va.bulge);
    const int chords = std::clamp(static_cast<int>(std::trunc(std::abs(4.0 * std::atan(va.bulge)) * 8.0 / kPi)), 8, 48);
    const auto point = [&](int k) {
      const double a = arc.start + arc.sweep * k / chords;
      return m.project(arc.center.x + arc.radius * std::cos(a), arc.center.y + arc.radius * std::sin(a));
    };
    for (int k = 0; k < chords; ++k) {
      const float t0 = static_cast<float>(k) / chords, t1 = static_cast<float>(k + 1) / chords;
      if (auto s = make_slab(point(k), point(k + 1), wa + (wb - wa) * t0, wa + (wb - wa) * t1)) slabs.push_back(*s);
    }
  }
  if (slabs.empty()) return;
  const std::size_t count = slabs.size();
  const std::size_t joints = pl.closed ? count : count - 1;
  // Joint j joins slab j to slab j + 1 (the last to the first when closed).
  std::vector<std::optional<kit::Vec2f>> left(joints), right(joints);
  std::vector<paint::MeshVertex> verts;
  std::vector<std::uint32_t> idx;
  const auto triangle = [&](kit::Vec2f a, kit::Vec2f b, kit::Vec2f c) {
    const auto base = static_cast<std::uint32_t>(verts.size());
    verts.insert(verts.end(), {{a, colour}, {b, colour}, {c, colour}});
    idx.insert(idx.end(), {base, base + 1, base + 2});
  };
  for (std::size_t j = 0; j < joints; ++j) {
    const Slab &s1 = slabs[j], &s2 = slabs[(j + 1) % count];
    const float reach = s1.start_width + s2.start_width;
    const auto near_joint = [&](const std::optional<kit::Vec2f>& p) {
      return p && std::hypot(p->x - s1.end.x, p->y - s1.end.y) < reach ? p : std::nullopt;
    };
    left[j] = near_joint(meet(s1.corner[0], s1.corner[2], s2.corner[0], s2.corner[2]));
    right[j] = near_joint(meet(s1.corner[1], s1.corner[3], s2.corner[1], s2.corner[3]));
  }
  for (std::size_t i = 0; i < count; ++i) {
    const Slab& s = slabs[i];
    kit::Vec2f sl = s.corner[0], sr = s.corner[1], el = s.corner[2], er = s.corner[3];
    if (i < joints) {
      if (left[i]) el = *left[i];
      if (right[i]) er = *right[i];
    }
    if (i > 0 || pl.closed) {
      const std::size_t before = (i + count - 1) % count;
      if (before < joints) {
        if (left[before]) sl = *left[before];
        if (right[before]) sr = *right[before];
      }
    }
    triangle(sl, el, er);
    triangle(sl, er, sr);
  }
  for (std::size_t j = 0; j < joints; ++j) {
    const Slab &s1 = slabs[j], &s2 = slabs[(j + 1) % count];
    const bool left_outer = s1.dir.x * s2.dir.y - s1.dir.y * s2.dir.x > 0.0f;
    if (left_outer && !left[j]) triangle(s1.end, s1.corner[2], s2.corner[0]);
    if (!left_outer && !right[j]) triangle(s1.end, s1.corner[3], s2.corner[1]);
  }
  painter.triangles(verts, idx);
}

}  // namespace

void draw_paper_polyline(Painter& painter, const core::document::ViewState& view, kit::Vec2f screen_centre,
                         const ent::Polyline& pl, Rgba8 colour, float w, const core::document::DashPattern* pattern,
                         double dash_scale) {
  const std::size_t n = pl.vertices.size();
  if (n < 2) return;
  const ViewProjector m(view, screen_centre);
  const float zoom = view.zoom;
  const bool wide = std::any_of(pl.vertices.begin(), pl.vertices.end(), [](const ent::PolylineVertex& v) {
    return std::abs(v.start_width) > 1e-10 || std::abs(v.end_width) > 1e-10;
  });
  if (wide) {
    draw_wide(painter, pl, m, zoom, colour, w);
    return;
  }
  const ent::Bounds2D box = pl.bounds();
  const double extent = std::max(box.max.x - box.min.x, box.max.y - box.min.y) * zoom;
  const bool bulged = std::any_of(pl.vertices.begin(), pl.vertices.end(), [](const ent::PolylineVertex& v) { return std::abs(v.bulge) > 1e-10; });
  const auto screen = [&](std::size_t i) { return m.project(pl.vertices[i].x, pl.vertices[i].y); };
  const float dash = static_cast<float>(dash_scale);
  if (!bulged && n > 48 && extent >= 2.0 && extent < 8.0) {
    // Too small to show its detail: every step-th vertex.
    const std::size_t step = n / 16;
    std::size_t last = 0;
    for (std::size_t i = 0; i < n; i += step) {
      const std::size_t j = i + step < n ? i + step : (pl.closed ? 0 : n - 1);
      if (j == i) continue;
      paint_screen_segment(painter, screen(i), screen(j), colour, w, pattern, zoom, dash);
      last = j;
      if (j == 0 || j == n - 1) break;
    }
    if (!pl.closed && last < n - 1) paint_screen_segment(painter, screen(last), screen(n - 1), colour, w, pattern, zoom, dash);
    return;
  }
  if (extent < 2.0) {
    painter.circle(m.project((box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2), std::max(w, 1.0f), colour,
                   paint::Stroke{0.0f, Rgba8::clear()});
    return;
  }
  if (pattern && !pattern->segments.empty()) {
    std::vector<kit::Vec2f> pts;
    std::vector<double> bulges;
    for (std::size_t i = 0; i < n; ++i) {
      pts.push_back(screen(i));
      bulges.push_back(pl.vertices[i].bulge);
    }
    paint_dashed_polyline(painter, pts, bulges, pl.closed, colour, w, pattern->segments, static_cast<double>(zoom) * dash_scale,
                          pl.linetype_generation);
    return;
  }
  if (w > 1.5f) {
    for (std::size_t i = 0; i < n; ++i) painter.circle(screen(i), w / 2.0f, colour, paint::Stroke{0.0f, Rgba8::clear()});
  }
  for (std::size_t i = 0; i < pl.segment_count(); ++i) {
    const auto [ia, ib] = pl.segment(i);
    const ent::PolylineVertex &va = pl.vertices[ia], &vb = pl.vertices[ib];
    if (std::abs(va.bulge) < 1e-10) {
      paint_screen_segment(painter, screen(ia), screen(ib), colour, w, nullptr, zoom, dash);
      continue;
    }
    if (std::hypot(vb.x - va.x, vb.y - va.y) < 1e-10) continue;
    const ent::BulgeArc arc = ent::bulge_arc({va.x, va.y}, {vb.x, vb.y}, va.bulge);
    const int chords = std::clamp(static_cast<int>(std::trunc(std::abs(4.0 * std::atan(va.bulge)) * 12.0 / kPi)), 16, 64);
    const auto point = [&](int k) {
      const double a = arc.start + arc.sweep * k / chords;
      return m.project(arc.center.x + arc.radius * std::cos(a), arc.center.y + arc.radius * std::sin(a));
    };
    kit::Vec2f prev = point(0);
    for (int k = 1; k <= chords; ++k) {
      const kit::Vec2f next = point(k);
      paint_screen_segment(painter, prev, next, colour, w, nullptr, zoom, dash);
      prev = next;
    }
  }
}

}  // namespace orvo::ui::app::renderers
