#include <orvo/ui/viewport/input/input_handler.hpp>

#include <orvo/ui/viewport/input/shape_builders.hpp>
#include <orvo/ui/viewport/input/tangent_input.hpp>
#include <orvo/ui/viewport/snap/grid_snap.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mline.hpp>
#include <orvo/cad/entities/viewport.hpp>
#include <orvo/cad/entities/point.hpp>

#include <kit/log.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::input {

namespace ent = cad::entities;
using kit::Vec2;

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::viewport::viewport_impl::input_handler";
constexpr double kPi = std::numbers::pi;
constexpr double kDeg = kPi / 180.0;

double len(Vec2 v) { return std::hypot(v.x, v.y); }
Vec2 widen(kit::Vec2f v) { return {v.x, v.y}; }

// Stores a new entity with a fresh id and the current properties; none without a document.
template <class E, class... Args>
std::optional<EntityId> create(core::document::Document* doc, Args&&... args) {
  if (!doc) return std::nullopt;
  auto e = std::make_unique<E>(doc->next_entity_id(), std::forward<Args>(args)...);
  doc->apply_current_properties(e->properties_mut());
  const EntityId id = e->id();
  doc->add_entity(std::move(e));
  return id;
}

std::optional<EntityId> create_polyline(core::document::Document* doc, std::vector<ent::PolylineVertex> v,
                                        bool closed, bool as_3d = false) {
  if (!doc) return std::nullopt;
  auto e = std::make_unique<ent::Polyline>(doc->next_entity_id(), std::move(v), closed);
  e->is_3d = as_3d;
  doc->apply_current_properties(e->properties_mut());
  const EntityId id = e->id();
  doc->add_entity(std::move(e));
  return id;
}

std::optional<EntityId> create_arc(core::document::Document* doc, const ArcFit& a) {
  return create<ent::Arc>(doc, a.centre.x, a.centre.y, a.radius, a.start, a.end);
}

void record_line_point(DrawState& s, Vec2 p) {
  if (s.seq_points.empty() || s.seq_points.back().x != p.x || s.seq_points.back().y != p.y) s.seq_points.push_back(p);
}

bool polar_mode(ViewportMode m) {
  switch (m) {
    case ViewportMode::DrawLine: case ViewportMode::DrawPolyline: case ViewportMode::DrawCircle:
    case ViewportMode::DrawArc: case ViewportMode::DrawRectangle: case ViewportMode::DrawEllipse:
    case ViewportMode::DrawPolygon: case ViewportMode::DrawMLine: case ViewportMode::DrawXLine:
    case ViewportMode::DrawRay:
      return true;
    default:
      return false;
  }
}

// Base angle (degrees) of relative polar measurement.
double polar_base(const DrawState& s) {
  if (!s.polar_relative) return 0.0;
  const auto& p = s.draw_points;
  if (p.size() >= 2) {
    const Vec2 d = p[p.size() - 1] - p[p.size() - 2];
    if (len(d) > 1e-9) return std::atan2(d.y, d.x) / kDeg;
  }
  if (s.mode == ViewportMode::DrawLine && s.last_segment_angle) return *s.last_segment_angle;
  return 0.0;
}

double polar_distance(const DrawState& s, double d) {
  if (s.polar_snap && std::isfinite(d) && std::isfinite(s.polar_snap_distance) && s.polar_snap_distance > 0.0) {
    return std::max(std::round(d / s.polar_snap_distance), 1.0) * s.polar_snap_distance;
  }
  return d;
}

void build_donut(DrawState& s, Vec2 c, core::document::Document* doc) {
  const double ri = s.donut_inner_radius, ro = s.donut_outer_radius;
  const double w = ro - ri, mid = (ri + ro) / 2.0;
  KIT_LOG_INFO(kLogTarget, "Creating donut: center=({:.2f}, {:.2f}), inner_r={:.2f}, outer_r={:.2f}, width={:.2f}, mid_radius={:.2f}",
               c.x, c.y, ri, ro, w, mid);
  if (w > 1e-10 && mid > 1e-10) {
    if (auto id = create_polyline(doc, {{c.x + mid, c.y, 1.0, w, w}, {c.x - mid, c.y, 1.0, w, w}}, true)) {
      KIT_LOG_INFO(kLogTarget, "Donut added with id={}", id->value);
    }
  } else {
    KIT_LOG_WARN(kLogTarget, "Donut not created: width={:.6f}, mid_radius={:.6f}", w, mid);
  }
}

// The most recently created line or arc: its end point and the direction there.
std::optional<std::pair<Vec2, Vec2>> last_line_or_arc_end(const core::document::Document& doc) {
  const ent::Entity* best = nullptr;
  for (const auto& [id, e] : doc.entities()) {
    if (!ent::entity_cast<ent::Line>(*e) && !ent::entity_cast<ent::Arc>(*e)) continue;
    if (!best || id.value > best->id().value) best = e.get();
  }
  if (!best) return std::nullopt;
  if (const auto* l = ent::entity_cast<ent::Line>(*best)) return std::pair{l->end, l->end - l->start};
  const auto* a = ent::entity_cast<ent::Arc>(*best);
  const double e = a->end_angle;
  return std::pair{Vec2{a->center.x + a->radius * std::cos(e), a->center.y + a->radius * std::sin(e)},
                   Vec2{-std::sin(e), std::cos(e)}};
}

void finish_polyline(DrawState& s, core::document::Document* doc, bool as_3d) {
  if (s.pline_vertices.size() >= 2) (void)create_polyline(doc, s.pline_vertices, false, as_3d);
}

// Whether a finished sequence shape's id goes into the frame's created list (a finishing input)
// or not (Escape).
enum class Report : std::uint8_t { Created, Silent };

// There is no multileader kind in the drawing model yet, so a multileader request is kept as a
// plain leader through the same points rather than dropped.
void finish_leader(DrawState& s, core::document::Document* doc, ViewportFrameOutput& out, Report report) {
  if (s.seq_points.size() < 2) return;
  const std::optional<EntityId> id = create<ent::Leader>(doc, s.seq_points);
  if (!id) return;
  out.leader_created = std::pair{false, *id};
  if (report == Report::Created) out.created_ids.push_back(*id);
}

void finish_mline(DrawState& s, core::document::Document* doc, ViewportFrameOutput& out, Report report) {
  if (s.seq_points.size() < 2) return;
  const std::optional<EntityId> id =
      create<ent::MLine>(doc, s.seq_points, mline_miter_directions(s.seq_points), std::vector<double>{0.5, -0.5});
  if (id && report == Report::Created) out.created_ids.push_back(*id);
}

void finish_sequence(DrawState& s, core::document::Document* doc, ViewportFrameOutput& out, Report report) {
  if (s.mode == ViewportMode::DrawLeader) {
    finish_leader(s, doc, out, report);
  } else {
    finish_mline(s, doc, out, report);
  }
  s.seq_points.clear();
  s.draw_points.clear();
  s.leader_is_multileader = false;
}

// A paper-space viewport centred on the rectangle, switched on; it keeps its own properties.
void create_viewport_rectangle(core::document::Document* doc, Vec2 a, Vec2 b) {
  if (!doc) return;
  auto vp = std::make_unique<ent::ViewportEntity>(doc->next_entity_id(), (a + b) * 0.5, std::abs(b.x - a.x),
                                                  std::abs(b.y - a.y));
  vp->status = 1;
  vp->properties_mut().paper_space = true;
  doc->add_entity(std::move(vp));
}

void complete_line(DrawState& s, Vec2 p, ViewportFrameOutput& out, core::document::Document* doc) {
  record_line_point(s, p);
  const std::size_t n = s.draw_points.size();
  KIT_LOG_INFO(kLogTarget, "LINE: draw_points.len()={}", n);
  if (n < 2) return;
  const Vec2 a = s.draw_points[0], b = s.draw_points[1];
  s.last_segment_angle = std::atan2(b.y - a.y, b.x - a.x) / kDeg;
  std::optional<EntityId> id;
  if (s.line_width > 0.0) {
    id = create_polyline(doc, {{a.x, a.y, 0, s.line_width, s.line_width}, {b.x, b.y, 0, s.line_width, s.line_width}},
                         false);
    if (id) KIT_LOG_INFO(kLogTarget, "LINE (wide): Created polyline id={} via mouse click", id->value);
  } else {
    id = create<ent::Line>(doc, a.x, a.y, b.x, b.y);
    if (id) KIT_LOG_INFO(kLogTarget, "LINE: Created entity id={} via mouse click", id->value);
  }
  if (id) {
    s.line_segment_ids.push_back(*id);
    out.created_ids.push_back(*id);
  }
  s.draw_points = {b};
}

void finish_shape(DrawState& s, ViewportFrameOutput& out) {
  out.finished = true;
  s.skip_next_select_click = true;
}

}  // namespace

bool drawing_aids_apply(ViewportMode m) {
  return polar_mode(m) || m == ViewportMode::DrawDonut || m == ViewportMode::DrawWipeout;
}

void complete_draw_click(DrawState& s, Vec2 p, Vec2 c, ViewportFrameOutput& out, core::document::Document* doc) {
  const std::size_t n = s.draw_points.size();
  const auto& pts = s.draw_points;
  switch (s.mode) {
    case ViewportMode::DrawLine:
      complete_line(s, p, out, doc);
      return;
    case ViewportMode::DrawPolyline: {
      ent::PolylineVertex v{p.x, p.y, 0.0, s.pline_width, s.pline_width};
      if (!s.pline_vertices.empty()) {
        ent::PolylineVertex& prev = s.pline_vertices.back();
        const Vec2 pv{prev.x, prev.y};
        if (s.pline_arc_mode) {
          prev.bulge = s.pline_tangent ? bulge_from_tangent(pv, p, *s.pline_tangent) : 0.414;
          const double sign = prev.bulge > 0.0 ? 1.0 : (prev.bulge < 0.0 ? -1.0 : prev.bulge);
          s.pline_tangent = std::atan2(p.y - pv.y, p.x - pv.x) + kPi / 2.0 * sign;
        } else {
          s.pline_tangent = std::atan2(p.y - pv.y, p.x - pv.x);
        }
      }
      s.pline_vertices.push_back(v);
      return;
    }
    case ViewportMode::DrawCircle: {
      const std::uint8_t sub = s.circle_submode;
      bool made = false;
      if (sub == 0) {
        if (n < 2) return;
        const double r = len(pts[0] - pts[1]);
        if (r * r > 0.0) made = create<ent::Circle>(doc, pts[0].x, pts[0].y, r).has_value() || !doc;
        s.draw_points.clear();
      } else if (sub == 1 || sub == 3) {
        if (n < 2) return;
        const double d = len(pts[0] - pts[1]);
        const double r = sub == 1 ? d : d / 2.0;
        const Vec2 centre = sub == 1 ? pts[0] : (pts[0] + pts[1]) * 0.5;
        if (r > 0.0) made = create<ent::Circle>(doc, centre.x, centre.y, r).has_value() || !doc;
        s.draw_points.clear();
        s.circle_submode = 0;
      } else if (sub == 2) {
        if (n < 3) return;
        if (auto fit = circle_through_three_points(pts[0], pts[1], pts[2]); fit && fit->radius > 0.0) {
          made = create<ent::Circle>(doc, fit->centre.x, fit->centre.y, fit->radius).has_value() || !doc;
        }
        s.draw_points.clear();
        s.circle_submode = 0;
      } else {
        s.draw_points.clear();
      }
      if (made) finish_shape(s, out);
      return;
    }
    case ViewportMode::DrawArc: {
      const std::uint8_t sub = s.arc_submode;
      if (sub == 4) {
        if (n < 1 || !doc) return;
        if (auto from = last_line_or_arc_end(*doc)) {
          if (auto fit = arc_tangent_continuation(from->first, from->second, pts[0])) (void)create_arc(doc, *fit);
        }
        s.draw_points.clear();
        s.arc_submode = 0;
        return;
      }
      if (n < 3) return;
      if (sub == 0) {
        if (auto fit = arc_through_three_points(pts[0], pts[1], pts[2])) (void)create_arc(doc, *fit);
      } else if (sub >= 1 && sub <= 3) {
        const Vec2 centre = sub == 1 ? pts[0] : (sub == 2 ? pts[1] : pts[2]);
        const Vec2 st = sub == 1 ? pts[1] : pts[0];
        const Vec2 en = sub == 3 ? pts[1] : pts[2];
        const double r = len(st - centre);
        if (r > 1e-10) {
          (void)create_arc(doc, {centre, r, std::atan2(st.y - centre.y, st.x - centre.x),
                                 std::atan2(en.y - centre.y, en.x - centre.x)});
        }
      } else if (sub == 5 || sub == 6) {
        const Vec2 st = pts[0], centre = pts[1], q = pts[2];
        const double r = len(st - centre), a = std::atan2(st.y - centre.y, st.x - centre.x);
        double included = 0.0;
        if (sub == 5) {
          included = std::atan2(q.y - centre.y, q.x - centre.x) - a;
        } else if (r > 1e-10) {
          included = 2.0 * std::asin(std::min(1.0, len(st - q) / (2.0 * r)));
        }
        if (r > 1e-10 && std::abs(included) > 1e-9) (void)create_arc(doc, {centre, r, a, a + included});
      }
      s.draw_points.clear();
      s.arc_submode = 0;
      return;
    }
    case ViewportMode::DrawRectangle: {
      const bool sized = s.rect_size.has_value();
      if (n < (sized ? 1u : 2u)) return;
      const Vec2 a = pts[0];
      const Vec2 b = sized ? a + Vec2{s.rect_size->first, s.rect_size->second} : pts[1];
      const double w = s.rect_width > 0.0 ? s.rect_width : 0.0;
      if (std::abs(s.rect_rotation) > 1e-6) {
        const double r = s.rect_rotation * kDeg;
        const Vec2 u{std::cos(r), std::sin(r)}, v{-std::sin(r), std::cos(r)};
        const double dx = b.x - a.x, dy = b.y - a.y;
        const Vec2 c1 = a + u * dx, c2 = a + u * dx + v * dy, c3 = a + v * dy;
        (void)create_polyline(doc, {{a.x, a.y, 0, w, w}, {c1.x, c1.y, 0, w, w}, {c2.x, c2.y, 0, w, w},
                                    {c3.x, c3.y, 0, w, w}}, true);
      } else if (s.rect_fillet > 0.0) {
        (void)create_polyline(doc, filleted_rectangle_vertices(a, b, s.rect_fillet, w), true);
      } else if (s.rect_chamfer1 > 0.0 || s.rect_chamfer2 > 0.0) {
        (void)create_polyline(doc, chamfered_rectangle_vertices(a, b, s.rect_chamfer1, s.rect_chamfer2, w), true);
      } else if (s.rect_width > 0.0) {
        (void)create_polyline(doc, wide_rectangle_vertices(a, b, w), true);
      } else if (s.rect_as_viewport) {
        create_viewport_rectangle(doc, a, b);
        s.rect_as_viewport = false;
      } else {
        // The drawing model has no rectangle kind: plain rectangles are closed four-vertex polylines.
        (void)create_polyline(doc, wide_rectangle_vertices(a, b, 0.0), true);
      }
      s.rect_size.reset();
      s.draw_points.clear();
      finish_shape(s, out);
      return;
    }
    case ViewportMode::DrawEllipse: {
      if (n < 3) return;
      if (s.ellipse_submode == 1) {
        const Vec2 m = pts[1] - pts[0];
        const double ml = len(m);
        if (ml * ml > 0.0) (void)create<ent::Ellipse>(doc, pts[0], m, len(pts[0] - pts[2]) / ml, 0.0, 2.0 * kPi);
      } else {
        const Vec2 mid = (pts[0] + pts[1]) * 0.5, h = (pts[1] - pts[0]) * 0.5;
        const double hl = len(mid - pts[1]);
        if (hl * hl > 0.0) {
          const Vec2 d = pts[1] - pts[0];
          const double dl = len(d);
          const double other = dl < 1e-10 ? len(pts[2] - pts[0])
                                           : std::abs((pts[2].x - pts[0].x) * d.y - (pts[2].y - pts[0].y) * d.x) / dl;
          const double end = s.ellipse_submode == 2 ? kPi : 2.0 * kPi;
          (void)create<ent::Ellipse>(doc, mid, h, other / hl, 0.0, end);
        }
      }
      s.draw_points.clear();
      if (s.ellipse_submode != 0) s.ellipse_submode = 0;
      return;
    }
    case ViewportMode::DrawPoint:
      if (auto id = create<ent::Point>(doc, c.x, c.y)) out.created_ids.push_back(*id);
      return;
    case ViewportMode::DrawText:
      out.last_point.reset();
      s.draw_points.clear();
      out.text_request = c;
      return;
    case ViewportMode::DrawPolygon: {
      if (n < 2) return;
      if (auto verts = polygon_vertices(s.polygon_kind, pts[0], c, s.polygon_sides)) {
        std::vector<ent::PolylineVertex> v;
        for (const Vec2 q : *verts) v.push_back({q.x, q.y, 0, 0, 0});
        if (auto id = create_polyline(doc, std::move(v), true)) out.created_ids.push_back(*id);
      }
      s.draw_points.clear();
      s.polygon_kind = 0;
      out.finished = true;
      return;
    }
    case ViewportMode::DrawSpline:
    case ViewportMode::DrawLeader:
    case ViewportMode::DrawMLine:
      record_line_point(s, p);
      if (n >= 2) s.draw_points = {s.draw_points.back()};
      return;
    case ViewportMode::DrawXLine:
    case ViewportMode::DrawRay: {
      if (n < 2) return;
      const Vec2 base = pts[0], through = pts[1];
      const double l = len(through - base);
      if (l > 1e-10) {
        const Vec2 u = (through - base) * (1.0 / l);
        const bool ray = s.mode == ViewportMode::DrawRay;
        const Vec2 st = ray ? base : base - u * 100000.0, en = base + u * 100000.0;
        if (doc) {
          auto e = std::make_unique<ent::Line>(doc->next_entity_id(), st.x, st.y, en.x, en.y);
          e->kind = ray ? ent::LineKind::Ray : ent::LineKind::XLine;
          doc->apply_current_properties(e->properties_mut());
          out.created_ids.push_back(e->id());
          doc->add_entity(std::move(e));
        }
      }
      s.draw_points = {base};
      return;
    }
    default:
      return;
  }
}

void handle_draw_input(DrawState& s, const DrawInput& in, ViewportFrameOutput& out, core::document::Document* doc) {
  if (s.mode == ViewportMode::DrawDonut) KIT_LOG_INFO(kLogTarget, "handle_draw_input called for DrawDonut mode");
  if (out.pressed) {
    Vec2 point;
    if (in.snap) {
      point = in.snap->point;
      out.snapped_entity = in.snap->entity;
      KIT_LOG_INFO(kLogTarget, "Click with snap: {} at ({:.6f}, {:.6f})",
                   snap::snap_kind_label(in.snap->kind), point.x, point.y);
    } else {
      point = widen(in.cursor_world);
      out.snapped_entity.reset();
      KIT_LOG_INFO(kLogTarget, "Click without snap, world_pos: ({:.6f}, {:.6f}), raw: ({:.6f}, {:.6f})",
                   in.cursor_world.x, in.cursor_world.y, in.cursor_raw.x, in.cursor_raw.y);
    }
    const Vec2 click = point;
    if (s.m2p_pending) {
      if (!s.m2p_first) {
        s.m2p_first = point;
        KIT_LOG_INFO(kLogTarget, "M2P: first point set to ({:.2f}, {:.2f})", point.x, point.y);
        return;
      }
      const Vec2 mid = (*s.m2p_first + point) * 0.5;
      s.m2p_pending = false;
      s.m2p_first.reset();
      s.draw_points.push_back(mid);
      out.last_point = mid;
      s.snap_override = snap::kNoOverride;
      if (s.mode == ViewportMode::DrawLine) {
        record_line_point(s, mid);
        if (s.draw_points.size() >= 2) {
          const Vec2 a = s.draw_points[s.draw_points.size() - 2];
          (void)create<ent::Line>(doc, a.x, a.y, mid.x, mid.y);
          s.draw_points = {mid};
        }
      }
      return;
    }
    if (s.from_pending) {
      s.from_base = point;
      s.from_pending = false;
      KIT_LOG_INFO(kLogTarget, "FROM: base point set to ({:.2f}, {:.2f})", point.x, point.y);
      return;
    }
    if (s.snap_override == static_cast<std::uint8_t>(snap::OsnapKind::Tangent) &&
        tangent_override_step(s, click, out.snapped_entity, widen(in.cursor_raw), in.zoom, out, doc) ==
            StepResult::Completed) {
      return;
    }
    if (s.tangent_pick && deferred_tangent_step(s, click, widen(in.cursor_raw), out, doc) == StepResult::Completed) {
      return;
    }
    bool fixed_by_angle = false;
    if (s.mode == ViewportMode::DrawLine && !s.draw_points.empty()) {
      const Vec2 b = s.draw_points.front();
      const Vec2 cw = widen(in.cursor_world);
      const Vec2 d = cw - b;
      if (s.typed_angle) {
        const Vec2 u{std::cos(*s.typed_angle * kDeg), std::sin(*s.typed_angle * kDeg)};
        if (s.typed_length) {
          point = b + u * *s.typed_length;
        } else {
          double t = d.x * u.x + d.y * u.y;
          if (std::abs(t) < 1.0) t = 1.0;
          point = b + u * t;
        }
        fixed_by_angle = true;
      } else if (s.typed_length) {
        const double dl = len(d);
        point = dl < 0.001 ? Vec2{b.x + *s.typed_length, b.y} : b + d * (*s.typed_length / dl);
      } else {
        point = cw;
      }
      s.typed_angle.reset();
      s.typed_length.reset();
    }
    if (s.mode == ViewportMode::DrawDonut) {
      build_donut(s, click, doc);
      return;
    }
    if (s.ortho && !s.draw_points.empty()) {
      if (!fixed_by_angle && !s.typed_angle) {
        const Vec2 last = s.draw_points.back();
        if (s.iso_ortho) {
          point = iso_ortho_point(last, point, s.iso_plane);
        } else if (std::abs(point.x - last.x) >= std::abs(point.y - last.y)) {
          point.y = last.y;
        } else {
          point.x = last.x;
        }
      }
      s.polar_hit.reset();
    } else if (!s.ortho) {
      if (!s.polar) {
        s.polar_hit.reset();
      } else if (!fixed_by_angle && !s.typed_angle && !s.draw_points.empty() && polar_mode(s.mode) &&
                 !in.tracking_active) {
        const Vec2 last = s.draw_points.back();
        const Vec2 d = point - last;
        const double angle = std::atan2(d.y, d.x) / kDeg;
        if (auto hit = snap::polar_angle_match(angle, s.polar_increment, s.polar_extra_angles, polar_base(s), 5.0)) {
          s.polar_hit = hit;
          const double dist = polar_distance(s, len(d));
          point = last + Vec2{std::cos(*hit * kDeg), std::sin(*hit * kDeg)} * dist;
        } else {
          s.polar_hit.reset();
        }
      }
    }
    if (s.draw_points.empty()) s.deferred_snap.reset();
    const bool line_like = s.mode == ViewportMode::DrawLine || s.mode == ViewportMode::DrawPolyline ||
                           s.mode == ViewportMode::DrawMLine || s.mode == ViewportMode::DrawXLine ||
                           s.mode == ViewportMode::DrawRay;
    if (line_like && s.draw_points.empty() && !s.tangent_pick && s.snap_override == snap::kNoOverride &&
        !s.deferred_snap) {
      capture_deferred_snap(s, point, in.zoom, out, doc);
    }
    const bool had_points = !s.draw_points.empty();
    s.draw_points.push_back(point);
    if (had_points && s.deferred_snap) {
      const DrawState::DeferredSnap armed = *s.deferred_snap;
      s.deferred_snap.reset();
      resolve_deferred_snap(s, armed, out, doc);
    }
    out.last_point = point;
    s.typed_angle.reset();
    s.typed_length.reset();
    s.snap_override = snap::kNoOverride;
    complete_draw_click(s, point, click, out, doc);
  }

  const bool finishing = in.secondary_click || (in.enter && !in.enter_blocked && !in.keys_blocked);
  if (finishing) {
    switch (s.mode) {
      case ViewportMode::DrawLine:
      case ViewportMode::DrawXLine:
      case ViewportMode::DrawRay:
        s.draw_points.clear();
        s.mode = ViewportMode::Select;
        break;
      case ViewportMode::DrawPolyline:
        finish_polyline(s, doc, s.pline_3d);
        s.pline_vertices.clear();
        s.pline_tangent.reset();
        s.pline_3d = false;
        s.draw_points.clear();
        s.mode = ViewportMode::Select;
        break;
      case ViewportMode::DrawSpline:
        if (s.seq_points.size() >= 2) out.spline_fit_points = s.seq_points;
        s.seq_points.clear();
        s.draw_points.clear();
        s.mode = ViewportMode::Select;
        break;
      case ViewportMode::DrawLeader:
      case ViewportMode::DrawMLine:
        finish_sequence(s, doc, out, Report::Created);
        s.mode = ViewportMode::Select;
        break;
      default:
        s.reset();
        break;
    }
  }

  if (in.escape && !in.keys_blocked) {
    out.escape_consumed = true;
    if (s.tangent_pick) {
      cancel_tangent_pick(s);
      return;
    }
    switch (s.mode) {
      case ViewportMode::DrawLine:
        if (!s.draw_points.empty()) {
          s.draw_points.pop_back();
        } else {
          s.mode = ViewportMode::Select;
        }
        break;
      case ViewportMode::DrawPolyline:
        if (s.pline_vertices.size() >= 2) finish_polyline(s, doc, false);
        if (!s.pline_vertices.empty()) {
          s.pline_vertices.clear();
          s.pline_tangent.reset();
          s.draw_points.clear();
        } else {
          s.mode = ViewportMode::Select;
        }
        break;
      case ViewportMode::DrawSpline:
        if (s.seq_points.size() < 2) {
          s.seq_points.clear();
          s.draw_points.clear();
          s.mode = ViewportMode::Select;
        } else {
          out.spline_fit_points = s.seq_points;
          s.seq_points.clear();
          s.draw_points.clear();
        }
        break;
      case ViewportMode::DrawLeader:
      case ViewportMode::DrawMLine:
        if (s.seq_points.size() < 2) s.mode = ViewportMode::Select;
        finish_sequence(s, doc, out, Report::Silent);
        break;
      default:
        if (!s.draw_points.empty()) {
          s.draw_points.pop_back();
        } else {
          s.mode = ViewportMode::Select;
        }
        break;
    }
  }
}

void update_polar_tracking(DrawState& s, Vec2& cursor, bool tracking_alignment, bool snap_active) {
  s.polar_hit.reset();
  if (!s.polar || s.ortho || s.draw_points.empty() || !drawing_aids_apply(s.mode) || tracking_alignment) return;
  const Vec2 last = s.draw_points.back();
  const Vec2 d = cursor - last;
  if (d.x * d.x + d.y * d.y < 1e-12) return;
  const double angle = std::atan2(d.y, d.x) / kDeg;
  double base = 0.0;
  if (s.polar_relative) {
    const auto& p = s.draw_points;
    if (p.size() >= 2) {
      const Vec2 seg = p[p.size() - 1] - p[p.size() - 2];
      if (seg.x * seg.x + seg.y * seg.y > 1e-18) base = std::atan2(seg.y, seg.x) / kDeg;
    } else if (s.mode == ViewportMode::DrawLine && s.last_segment_angle) {
      base = *s.last_segment_angle;
    }
  }
  s.polar_hit = snap::polar_angle_match(angle, s.polar_increment, s.polar_extra_angles, base, 5.0);
  if (!s.polar_hit || snap_active) return;
  const Vec2 u{std::cos(*s.polar_hit * kDeg), std::sin(*s.polar_hit * kDeg)};
  double l = d.x * u.x + d.y * u.y;
  if (l <= 0.0) {
    s.polar_hit.reset();
    return;
  }
  l = polar_distance(s, l);
  cursor = last + u * l;
}

bool grip_context_menu_allowed(std::optional<Vec2> grip_edit_origin, bool grip_drag_in_progress, ViewportMode mode,
                               std::optional<Vec2> command_base_point) {
  if (!grip_edit_origin) return false;
  if (grip_drag_in_progress) return true;
  switch (mode) {
    case ViewportMode::MoveEntities: case ViewportMode::CopyEntities: case ViewportMode::RotateEntities:
    case ViewportMode::ScaleEntities: case ViewportMode::MirrorEntities: case ViewportMode::StretchEntities:
      return command_base_point && len(*command_base_point - *grip_edit_origin) <= 1e-9;
    default:
      return false;
  }
}

void update_ortho_direction(DrawState& s, Vec2 cursor) {
  if (!s.ortho || s.draw_points.empty() || !drawing_aids_apply(s.mode)) return;
  const Vec2 last = s.draw_points.back();
  const Vec2 v = cursor - last;
  if (!s.iso_ortho) {
    if (std::abs(v.x) >= std::abs(v.y)) {
      s.polar_hit = cursor.x >= last.x ? 0.0 : 180.0;
    } else {
      s.polar_hit = cursor.y >= last.y ? 90.0 : 270.0;
    }
    return;
  }
  const auto axes = iso_plane_axes(s.iso_plane);
  const double pa = v.x * std::cos(axes[0] * kDeg) + v.y * std::sin(axes[0] * kDeg);
  const double pb = v.x * std::cos(axes[1] * kDeg) + v.y * std::sin(axes[1] * kDeg);
  double hit = std::abs(pa) >= std::abs(pb) ? axes[0] + (pa < 0.0 ? 180.0 : 0.0) : axes[1] + (pb < 0.0 ? 180.0 : 0.0);
  hit = std::fmod(hit, 360.0);
  s.polar_hit = hit;
}

}  // namespace orvo::ui::viewport::input
