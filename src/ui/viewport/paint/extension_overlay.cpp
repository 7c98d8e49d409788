#include <orvo/ui/viewport/paint/extension_overlay.hpp>

#include <orvo/ui/viewport/paint/screen_projection.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

namespace {

using core::paint::Stroke;
using kit::Vec2;
using kit::Vec2f;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr double kDegrees = 57.29577951308232;

double dist(Vec2 a, Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y); }
bool same(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6; }

ExtensionSource line_source(Vec2 direction, Vec2 p, cad::entities::EntityId id) {
  if (direction.x * direction.x + direction.y * direction.y <= 1e-18) return std::monostate{};
  return ExtensionLineSource{p, std::atan2(direction.y, direction.x) * kDegrees, id};
}

Vec2f narrowed(const core::document::ViewState& view, Vec2 p, Vec2f centre) {
  return world_to_screen_f32(view, static_cast<float>(p.x), static_cast<float>(p.y), centre);
}

void draw_marker(core::paint::Painter& painter, Vec2f s, Stroke stroke) {
  painter.line({s.x - 3.0f, s.y}, {s.x + 3.0f, s.y}, stroke);
  painter.line({s.x, s.y - 3.0f}, {s.x, s.y + 3.0f}, stroke);
}

void draw_dashed_arc(core::paint::Painter& painter, const ExtensionArcPath& arc, const core::document::ViewState& view,
                     Vec2f centre, Stroke stroke) {
  double sweep = arc.counter_clockwise ? std::fmod(arc.end - arc.start, kTwoPi) : std::fmod(arc.start - arc.end, kTwoPi);
  if (sweep < 0) sweep += kTwoPi;
  const double length = std::max(sweep * std::abs(static_cast<double>(view.zoom) * arc.radius), 1.0);
  auto n = static_cast<std::int64_t>(std::ceil(length / 5.0));
  if (n < 5) n = 4;
  n = std::min<std::int64_t>(n, 512);
  const double dir = arc.counter_clockwise ? 1.0 : -1.0;
  const auto point = [&](std::int64_t k) {
    const double a = arc.start + dir * sweep * static_cast<double>(k) / static_cast<double>(n);
    return narrowed(view, {arc.centre.x + arc.radius * std::cos(a), arc.centre.y + arc.radius * std::sin(a)}, centre);
  };
  Vec2f prev = point(0);
  for (std::int64_t k = 1; k <= n; ++k) {
    const Vec2f next = point(k);
    const double phase = (static_cast<double>(k) - 0.5) / static_cast<double>(n) * length * 0.25;
    // Saturating, with NaN as 0, as a float-to-unsigned conversion that cannot fault.
    const std::uint64_t whole =
        std::isnan(phase) || phase <= 0 ? 0 : phase >= 1.8e19 ? UINT64_MAX : static_cast<std::uint64_t>(phase);
    if (whole % 2 == 0) painter.line(prev, next, stroke);
    prev = next;
  }
}

void draw_dashed_line(core::paint::Painter& painter, const ExtensionLinePath& line,
                      const core::document::ViewState& view, Vec2f centre, Stroke stroke) {
  const Vec2f s = narrowed(view, line.start, centre), e = narrowed(view, line.end, centre);
  const float length = std::hypot(e.x - s.x, e.y - s.y);
  if (!(length > 0.001f)) return;
  const Vec2f u{(e.x - s.x) / length, (e.y - s.y) / length};
  for (float t = 0.0f; t < length; t += 8.0f) {
    const float t1 = std::min(t + 4.0f, length);
    painter.line({s.x + t * u.x, s.y + t * u.y}, {s.x + t1 * u.x, s.y + t1 * u.y}, stroke);
  }
}

}  // namespace

Vec2 ExtensionArcSource::point() const { return {centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle)}; }

ExtensionSource classify_extension_source(const core::document::Document* doc, cad::entities::EntityId id, Vec2 p) {
  namespace ent = cad::entities;
  if (doc == nullptr) return std::monostate{};
  const ent::Entity* e = doc->entity(id);
  if (e == nullptr) return std::monostate{};
  if (const auto* line = ent::entity_cast<ent::Line>(*e)) {
    const Vec2 a{line->start.x, line->start.y}, b{line->end.x, line->end.y};
    const Vec2 dir = dist(p, a) < dist(p, b) ? Vec2{a.x - b.x, a.y - b.y} : Vec2{b.x - a.x, b.y - a.y};
    return line_source(dir, p, id);
  }
  if (const auto* arc = ent::entity_cast<ent::Arc>(*e)) {
    double sweep = std::fmod(arc->end_angle - arc->start_angle, kTwoPi);
    if (sweep < 0) sweep += kTwoPi;
    if (sweep < 1e-6) return std::monostate{};
    const Vec2 c{arc->center.x, arc->center.y};
    const double r = arc->radius;
    const double j = dist(p, {c.x + r * std::cos(arc->start_angle), c.y + r * std::sin(arc->start_angle)});
    const double k = dist(p, {c.x + r * std::cos(arc->end_angle), c.y + r * std::sin(arc->end_angle)});
    const bool from_end = j >= k;
    return ExtensionArcSource{c, r, from_end ? arc->end_angle : arc->start_angle, sweep, from_end, id};
  }
  if (const auto* pl = ent::entity_cast<ent::Polyline>(*e)) {
    const auto& v = pl->vertices;
    if (pl->closed || v.size() < 2) return std::monostate{};
    const std::size_t n = v.size() - 1;
    const Vec2 v0{v[0].x, v[0].y}, vn{v[n].x, v[n].y};
    const bool at_last = dist(p, v0) >= dist(p, vn);
    if (!same(at_last ? vn : v0, p)) return std::monostate{};
    const std::size_t first = at_last ? n - 1 : 0;
    const Vec2 a{v[first].x, v[first].y}, b{v[first + 1].x, v[first + 1].y};
    const double bulge = v[first].bulge;
    if (std::abs(bulge) > 1e-9) {
      const std::optional<BulgeArc> arc = bulge_arc(a, b, bulge);
      if (!arc || std::abs(arc->sweep) < 1e-6) return std::monostate{};
      return ExtensionArcSource{arc->centre,
                                arc->radius,
                                at_last ? arc->start + arc->sweep : arc->start,
                                std::abs(arc->sweep),
                                at_last == (arc->sweep > 0),
                                id};
    }
    return line_source(at_last ? Vec2{vn.x - a.x, vn.y - a.y} : Vec2{v0.x - b.x, v0.y - b.y}, p, id);
  }
  return std::monostate{};
}

void draw_extension_overlay(core::paint::Painter& painter, ExtensionState& state, bool enabled,
                            const std::optional<ExtensionSnap>& snap, const core::document::Document* doc,
                            const core::document::ViewState& view, Vec2f centre, const ColourScheme& scheme) {
  if (!enabled) {
    if (!state.lines.empty() || !state.arcs.empty() || state.line || state.arc) {
      state = ExtensionState{};
    }
    return;
  }
  if (!snap || snap->kind != cad::entities::SnapPointKind::Endpoint) {
    state.dwell_frames = 0;
    state.dwell_point.reset();
  } else if (state.dwell_point && same(*state.dwell_point, snap->point)) {
    if (++state.dwell_frames == 10) {
      const Vec2 p = snap->point;
      const auto line = std::find_if(state.lines.begin(), state.lines.end(), [&](const auto& s) { return same(s.point, p); });
      const auto arc = std::find_if(state.arcs.begin(), state.arcs.end(), [&](const auto& s) { return same(s.point(), p); });
      if (line != state.lines.end()) {
        state.lines.erase(line);
      } else if (arc != state.arcs.end()) {
        state.arcs.erase(arc);
      } else if (state.lines.size() + state.arcs.size() < kMaxExtensionSources) {
        const ExtensionSource source = classify_extension_source(doc, snap->entity, p);
        if (const auto* l = std::get_if<ExtensionLineSource>(&source)) state.lines.push_back(*l);
        if (const auto* a = std::get_if<ExtensionArcSource>(&source)) state.arcs.push_back(*a);
      }
    }
  } else {
    state.dwell_frames = 0;
    state.dwell_point = snap->point;
  }

  const Stroke stroke{1.0f, scheme.tracking};
  for (const ExtensionLineSource& s : state.lines) draw_marker(painter, narrowed(view, s.point, centre), stroke);
  for (const ExtensionArcSource& s : state.arcs) draw_marker(painter, narrowed(view, s.point(), centre), stroke);
  if (state.arc) draw_dashed_arc(painter, *state.arc, view, centre, stroke);
  if (state.line) draw_dashed_line(painter, *state.line, view, centre, stroke);
}

}  // namespace orvo::ui::viewport::paint
