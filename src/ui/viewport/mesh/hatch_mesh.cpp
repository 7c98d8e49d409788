#include <orvo/ui/viewport/mesh/hatch_mesh.hpp>

#include <orvo/ui/viewport/mesh/block_hatch.hpp>
#include <orvo/ui/viewport/mesh/block_tessellation.hpp>
#include <orvo/ui/viewport/mesh/fill_triangulation.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/core/document/block_entity.hpp>

#include <kit/env.hpp>
#include <kit/overloaded.hpp>
#include <kit/text/ascii.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <span>

namespace orvo::ui::viewport::mesh {

namespace ent = cad::entities;
using kit::Vec2;

namespace {

// The hatch in its block-record form, so the drawing's hatches and the hatches inside blocks
// share one region grouping and one pattern clipper (seen through the identity placement).
core::document::block::Hatch as_block_hatch(const ent::Hatch& h, bool solid) {
  core::document::block::Hatch b;
  b.pattern_name = h.pattern_name;
  b.solid_fill = solid;
  b.pattern_double = h.pattern_double;
  b.style = h.style;
  if (!solid) b.pattern_lines = h.pattern_lines;
  for (const ent::HatchLoop& loop : h.loops) {
    core::document::BlockHatchLoop l;
    l.points = solid ? flatten_hatch_loop(loop) : loop.to_points();
    l.flags = static_cast<std::int32_t>(loop.path_type);
    if (l.points.size() > 2) b.loops.push_back(std::move(l));
  }
  return b;
}

PackedColor rgb_of(std::uint32_t c) {
  return pack_rgba(static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                   static_cast<std::uint8_t>((c >> 16) & 0xFF), 255);
}

std::uint8_t mix_channel(float k, std::uint32_t first, std::uint32_t second, int shift) {
  const float a = static_cast<float>((first >> shift) & 0xFF), b = static_cast<float>((second >> shift) & 0xFF);
  return static_cast<std::uint8_t>(std::clamp(k * b + (1.0f - k) * a, 0.0f, 255.0f));
}

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180.0;

double reduce_degrees(double a) {
  const double r = std::fmod(a, 360.0);
  return r < 0.0 ? r + 360.0 : r;
}

void append_bulge_arc(Vec2 a, Vec2 b, double bulge, std::vector<Vec2>& out) {
  const double g = std::hypot(b.x - a.x, b.y - a.y);
  const std::uint32_t n = full_circle_segments((std::abs(bulge) + 1.0) * g);
  if (g < 1e-10) {
    out.push_back(b);
    return;
  }
  const double s = std::abs(bulge) * g / 2.0;
  const double radius = (s * s + (g / 2.0) * (g / 2.0)) / (2.0 * s);
  const Vec2 mid = (a + b) * 0.5;
  const Vec2 left{-(b.y - a.y) / g, (b.x - a.x) / g};
  const double side = bulge > 0.0 ? 1.0 : -1.0;
  const Vec2 c = mid + left * ((radius - s) * side);
  const double start = std::atan2(a.y - c.y, a.x - c.x);
  double sweep = std::atan2(b.y - c.y, b.x - c.x) - start;
  if (bulge > 0.0) {
    while (sweep <= 0.0) sweep += kTwoPi;
    while (sweep > kTwoPi) sweep -= kTwoPi;
  } else {
    while (sweep >= 0.0) sweep -= kTwoPi;
    while (sweep < -kTwoPi) sweep += kTwoPi;
  }
  for (std::uint32_t i = 1; i <= n; ++i) {
    const double t = start + sweep * static_cast<double>(i) / static_cast<double>(n);
    out.push_back({c.x + radius * std::cos(t), c.y + radius * std::sin(t)});
  }
}

// De Boor evaluation of a non-rational B-spline; none when the knot span cannot be found.
std::optional<Vec2> bspline_point(std::span<const Vec2> control, std::span<const double> knots, std::size_t p,
                                  double u) {
  const std::size_t n = control.size();
  if (n == 0 || knots.size() < n + p + 1) return std::nullopt;
  std::size_t k = p;
  while (k + 1 < n && u >= knots[k + 1]) ++k;
  std::vector<Vec2> d(control.begin() + static_cast<std::ptrdiff_t>(k - p),
                      control.begin() + static_cast<std::ptrdiff_t>(k + 1));
  for (std::size_t r = 1; r <= p; ++r) {
    for (std::size_t j = p; j >= r; --j) {
      const double lo = knots[j + k - p], hi = knots[j + 1 + k - r];
      const double alpha = hi - lo > 0.0 ? (u - lo) / (hi - lo) : 0.0;
      d[j] = d[j - 1] * (1.0 - alpha) + d[j] * alpha;
    }
  }
  if (!std::isfinite(d[p].x) || !std::isfinite(d[p].y)) return std::nullopt;
  return d[p];
}

void drop_near_duplicates(std::vector<Vec2>& pts) {
  if (pts.size() < 2) return;
  Vec2 lo = pts[0], hi = pts[0];
  for (const Vec2 p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  const double eps = std::clamp(std::hypot(hi.x - lo.x, hi.y - lo.y) * 1e-10, 1e-8, 1e-5);
  std::vector<Vec2> kept{pts[0]};
  for (std::size_t i = 1; i < pts.size(); ++i) {
    if (std::abs(pts[i].x - kept.back().x) < eps && std::abs(pts[i].y - kept.back().y) < eps) continue;
    kept.push_back(pts[i]);
  }
  pts = std::move(kept);
}

}  // namespace

std::optional<std::vector<Vec2>> flatten_hatch_edge(const ent::HatchEdge& edge) {
  std::vector<Vec2> out;
  std::visit(kit::overloaded{
                 [&](const ent::hatch_edge::Line& l) { out = {l.start, l.end}; },
                 [&](const ent::hatch_edge::CircularArc& a) {
                   const std::uint32_t n = full_circle_segments(a.radius);
                   const double s = reduce_degrees(a.start_angle), e = reduce_degrees(a.end_angle);
                   const auto at = [&](double t) { return Vec2{a.center.x + a.radius * std::cos(t), a.center.y + a.radius * std::sin(t)}; };
                   if (a.counter_clockwise) {
                     double sweep = (e - s) * kDegToRad;
                     if (sweep <= 0.0) sweep += kTwoPi;
                     for (std::uint32_t i = 0; i <= n; ++i) out.push_back(at(s * kDegToRad + sweep * i / n));
                   } else {
                     const double from = (360.0 - s) * kDegToRad, to = (360.0 - e) * kDegToRad;
                     double sweep = from - to;
                     while (sweep <= 0.0) sweep += kTwoPi;
                     for (std::uint32_t i = 0; i <= n; ++i) out.push_back(at(from - sweep * i / n));
                   }
                 },
                 [&](const ent::hatch_edge::EllipticArc& el) {
                   const double major = std::hypot(el.major_axis.x, el.major_axis.y);
                   if (major < 1e-10) return;
                   const Vec2 u = el.major_axis * (1.0 / major), v{-u.y, u.x};
                   const double minor = el.ratio * major;
                   double s = el.start_angle, e = el.end_angle;
                   if (!el.counter_clockwise) {
                     const double s0 = s;
                     s = 360.0 - e;
                     e = 360.0 - s0;
                   }
                   const auto param = [&](double degrees) {
                     const double phi = reduce_degrees(degrees) * kDegToRad;
                     return std::atan2(std::sin(phi) * major, minor * std::cos(phi));
                   };
                   const double t0 = param(s);
                   double sweep = param(e) - t0;
                   if (sweep <= 1e-12) sweep += kTwoPi;
                   const std::uint32_t n = full_circle_segments(major);
                   for (std::uint32_t i = 0; i <= n; ++i) {
                     const double t = t0 + sweep * i / n;
                     out.push_back(el.center + u * (major * std::cos(t)) + v * (minor * std::sin(t)));
                   }
                 },
                 [&](const ent::hatch_edge::Spline& sp) {
                   const std::size_t p = sp.degree;
                   const std::size_t knots = sp.knots.size();
                   if (sp.control_points.empty() || p == 0) {
                     out = sp.control_points.empty() ? sp.fit_points : sp.control_points;
                     return;
                   }
                   if (2 * p >= knots || knots < p + 1) {
                     out = sp.control_points;
                     return;
                   }
                   const double u0 = sp.knots[p], u1 = sp.knots[knots - 1 - p];
                   if (!(u1 - u0 > 1e-10)) {
                     out = sp.control_points;
                     return;
                   }
                   const std::size_t c = sp.control_points.size();
                   const std::size_t steps = 8 * c < 40 ? 32 : std::min<std::size_t>(8 * c, 256);
                   for (std::size_t i = 0; i <= steps; ++i) {
                     const double t = u0 + (u1 - u0) * static_cast<double>(i) / static_cast<double>(steps);
                     if (const auto q = bspline_point(sp.control_points, sp.knots, p, std::min(t, u1 - 1e-12 * (u1 - u0)))) {
                       out.push_back(*q);
                     }
                   }
                 },
             },
             edge);
  if (out.size() < 2) return std::nullopt;
  return out;
}

std::vector<Vec2> flatten_hatch_loop(const ent::HatchLoop& loop) {
  std::vector<Vec2> out;
  if (!loop.vertices.empty()) {
    const std::size_t n = loop.vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      const ent::HatchVertex& v = loop.vertices[i];
      out.push_back({v.x, v.y});
      const bool has_next = i + 1 < n || loop.is_closed;
      if (std::abs(v.bulge) >= 1e-6 && has_next) {
        const ent::HatchVertex& w = loop.vertices[(i + 1) % n];
        append_bulge_arc({v.x, v.y}, {w.x, w.y}, v.bulge, out);
      }
    }
    if (out.size() >= 4 && std::abs(out.front().x - out.back().x) <= 1e-9 &&
        std::abs(out.front().y - out.back().y) <= 1e-9) {
      out.pop_back();
    }
  } else {
    std::vector<std::vector<Vec2>> pieces;
    for (const ent::HatchEdge& e : loop.edges) {
      if (auto piece = flatten_hatch_edge(e)) pieces.push_back(std::move(*piece));
    }
    if (pieces.empty()) return out;
    out = std::move(pieces.front());
    std::vector<bool> used(pieces.size(), false);
    used[0] = true;
    for (std::size_t round = 1; round < pieces.size(); ++round) {
      const Vec2 e = out.back();
      std::optional<std::size_t> best;
      bool reversed = false;
      double best_d = std::numeric_limits<double>::infinity();
      for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (used[i]) continue;
        const Vec2 a = pieces[i].front() - e, b = pieces[i].back() - e;
        const double da = a.x * a.x + a.y * a.y, db = b.x * b.x + b.y * b.y;
        if (da < best_d) {
          best_d = da;
          best = i;
          reversed = false;
        }
        if (db < best_d) {
          best_d = db;
          best = i;
          reversed = true;
        }
      }
      if (!best) break;
      used[*best] = true;
      std::vector<Vec2>& piece = pieces[*best];
      if (reversed) std::reverse(piece.begin(), piece.end());
      out.insert(out.end(), piece.begin() + 1, piece.end());
    }
  }
  drop_near_duplicates(out);
  return out;
}

float gradient_shape(std::string_view name, float t) {
  constexpr float kPi = 3.14159265f, kHalfPi = 1.57079633f;
  if (name == "CYLINDER") return 0.5f - 0.5f * std::cos(kPi * t);
  if (name == "INVCYLINDER") return 0.5f * std::cos(kPi * t) + 0.5f;
  if (name == "SPHERICAL") return std::sin(kHalfPi * t);
  if (name == "INVSPHERICAL") return 1.0f - std::sin(kHalfPi * t);
  if (name == "HEMISPHERICAL") return std::sqrt(t);
  if (name == "INVHEMISPHERICAL") return 1.0f - std::sqrt(1.0f - t);
  if (name == "CURVED") return t * t * (3.0f - 2.0f * t);
  if (name == "INVCURVED") {
    const float w = 1.0f - t;
    return 1.0f - w * w * (3.0f - 2.0f * w);
  }
  return t;
}

void build_hatch_solid_fill(const ent::Hatch& hatch, PackedColor color, std::vector<FillPiece>& fills) {
  const core::document::block::Hatch b = as_block_hatch(hatch, /*solid=*/true);
  if (b.loops.empty()) return;
  if (b.loops.size() == 1) {
    fill_polygon(b.loops[0].points, color, fills);
    return;
  }
  std::vector<WorldLineVertex> unused;
  tessellate_block_hatch(b, BlockTransform{}, color, unused, fills);
}

void build_hatch_gradient_fill(const std::vector<ent::HatchLoop>& loops, const ent::HatchGradientFill& gradient,
                               std::vector<FillPiece>& fills) {
  const std::string name = kit::ascii_upper(gradient.name);
  const Vec2 d{std::cos(gradient.angle), std::sin(gradient.angle)};
  const Vec2 origin = tessellation_context().origin;
  for (const ent::HatchLoop& loop : loops) {
    const std::vector<Vec2> pts = flatten_hatch_loop(loop);
    if (pts.size() <= 2) continue;
    Vec2 lo = pts[0], hi = pts[0];
    for (const Vec2 p : pts) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Vec2 c{(lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0};
    double qmin = std::numeric_limits<double>::infinity(), qmax = -qmin;
    for (const Vec2 p : pts) {
      const double q = (p.x - c.x) * d.x + (p.y - c.y) * d.y;
      qmin = std::min(qmin, q);
      qmax = std::max(qmax, q);
    }
    const std::size_t first = fills.size();
    fill_polygon(pts, 0, fills);
    // The triangulation may reorder or add vertices, so each vertex is coloured from its own place.
    for (std::size_t i = first; i < fills.size(); ++i) {
      for (FillPieceVertex& v : fills[i].vertices) {
        const double px = static_cast<double>(v.x) + origin.x, py = static_cast<double>(v.y) + origin.y;
        const double q = (px - c.x) * d.x + (py - c.y) * d.y;
        float t = static_cast<float>(std::clamp((q - qmin) / std::max(qmax - qmin, 1e-12), 0.0, 1.0));
        if (gradient.centered > 0.5) t = t <= 0.5f ? 2.0f * t : 2.0f * (1.0f - t);
        const float k = std::clamp(gradient_shape(name, t), 0.0f, 1.0f);
        v.color = pack_rgba(mix_channel(k, gradient.color1, gradient.color2, 0),
                            mix_channel(k, gradient.color1, gradient.color2, 8),
                            mix_channel(k, gradient.color1, gradient.color2, 16), 255);
      }
    }
  }
}

bool hatch_bay_enabled() { return !kit::env::cached_is_exactly("ORVO_HATCH_BAY", "0"); }

std::vector<bool> open_boundary_marks(const ent::Hatch& hatch, const std::vector<std::vector<Vec2>>& polygons) {
  std::vector<bool> marks(polygons.size(), false);
  // An edge loop that flattens to exactly two points switches the rule off for the whole hatch.
  for (const ent::HatchLoop& loop : hatch.loops) {
    if (loop.vertices.empty() && loop.to_points().size() == 2) return marks;
  }
  std::vector<Vec2> open_points;
  for (const ent::HatchLoop& loop : hatch.loops) {
    if (!loop.vertices.empty() || (loop.path_type & 0x10u) == 0 || loop.edges.empty()) continue;
    std::vector<std::vector<Vec2>> pieces;
    for (const ent::HatchEdge& e : loop.edges) {
      if (auto piece = flatten_hatch_edge(e)) pieces.push_back(std::move(*piece));
    }
    if (pieces.empty()) continue;
    const std::vector<Vec2> chained = flatten_hatch_loop(loop);
    if (chained.size() < 2) continue;
    const std::vector<Vec2> raw = loop.to_points();
    double side = 0.0;
    if (!raw.empty()) {
      Vec2 lo = raw[0], hi = raw[0];
      for (const Vec2 p : raw) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
      }
      side = std::max(hi.x - lo.x, hi.y - lo.y);
    }
    const double gap = std::hypot(chained.back().x - chained.front().x, chained.back().y - chained.front().y);
    if (gap > std::max(0.003 * side, 1e-6)) open_points.insert(open_points.end(), raw.begin(), raw.end());
  }
  if (open_points.empty()) return marks;
  for (std::size_t i = 0; i < polygons.size(); ++i) {
    if (polygons[i].empty()) continue;
    Vec2 lo = polygons[i][0], hi = polygons[i][0];
    for (const Vec2 p : polygons[i]) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const double grow = std::max(0.001 * std::max(hi.x - lo.x, hi.y - lo.y), 1e-9);
    marks[i] = std::any_of(open_points.begin(), open_points.end(), [&](Vec2 p) {
      return p.x >= lo.x - grow && p.x <= hi.x + grow && p.y >= lo.y - grow && p.y <= hi.y + grow;
    });
  }
  return marks;
}

void build_hatch_mesh(const ent::Hatch& hatch, PackedColor color, std::vector<WorldLineVertex>& lines) {
  if (hatch.pattern_lines.empty()) return;
  std::vector<HatchLoop> loops;
  std::vector<std::vector<Vec2>> polygons;
  for (const ent::HatchLoop& loop : hatch.loops) {
    std::vector<Vec2> points = loop.to_points();
    if (points.size() <= 2) continue;
    polygons.push_back(points);
    loops.push_back({std::move(points), static_cast<std::int32_t>(loop.path_type)});
  }
  if (loops.empty()) return;
  const std::vector<bool> marks = open_boundary_marks(hatch, polygons);
  const bool bay_on = hatch_bay_enabled();
  for (const HatchRegion& region : hatch_regions(loops, hatch.style)) {
    bool marked = false;
    for (std::size_t i = 0; i < polygons.size(); ++i) marked = marked || (marks[i] && polygons[i] == region.outer);
    emit_region_pattern(region, hatch.pattern_lines, hatch.pattern_double, BlockTransform{}, color,
                        marked && bay_on ? BayRule::On : BayRule::Off, lines);
  }
}

void emit_hatch(const ent::Hatch& hatch, PackedColor color, std::vector<WorldLineVertex>& lines,
                std::vector<FillPiece>& fills) {
  if (hatch.background_color && !hatch.solid_fill && !hatch.gradient) {
    build_hatch_solid_fill(hatch, rgb_of(*hatch.background_color), fills);
  }
  if (hatch.gradient) {
    build_hatch_gradient_fill(hatch.loops, *hatch.gradient, fills);
  } else if (hatch.solid_fill) {
    build_hatch_solid_fill(hatch, color, fills);
  } else if (!hatch.pattern_lines.empty()) {
    build_hatch_mesh(hatch, color, lines);
  }
}

}  // namespace orvo::ui::viewport::mesh
