// PEDIT, JOIN and STRETCH from LISP: polylines closed, opened, joined to lines and turned into
// splines; lines, arcs and polylines merged; ends and vertices inside a crossing window moved.

#include <orvo/core/lisp/command_bridge.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/spline.hpp>

#include <hovik/geom/skin.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <cmath>
#include <deque>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Tag;
using wirra::Value;

ent::PolylineVertex vertex_at(kit::Vec2 p) { return {p.x, p.y, 0.0, 0.0, 0.0}; }

// JOIN's coincidence.
bool same_point(kit::Vec2 a, kit::Vec2 b) { return std::abs(a.x - b.x) < 1e-6 && std::abs(a.y - b.y) < 1e-6; }
// PEDIT JOIN's coincidence.
bool near_point(kit::Vec2 a, kit::Vec2 b) { return std::hypot(a.x - b.x, a.y - b.y) < 1e-4; }

void add_polyline(document::Document& doc, std::vector<ent::PolylineVertex> vertices,
                  const ent::EntityProperties& props) {
  auto pl = std::make_unique<ent::Polyline>(doc.next_entity_id(), std::move(vertices), false);
  pl->properties_mut() = props;
  doc.add_entity(std::move(pl));
}

void pedit_join(document::Document& doc, ent::EntityId target, const std::vector<ent::EntityId>& ids) {
  const ent::Entity* found = doc.entity(target);
  const auto* pl = found ? ent::entity_cast<ent::Polyline>(*found) : nullptr;
  if (!pl || pl->closed || pl->vertices.empty()) return;
  std::deque<ent::PolylineVertex> vertices(pl->vertices.begin(), pl->vertices.end());
  const kit::Vec2 u{vertices.front().x, vertices.front().y}, v{vertices.back().x, vertices.back().y};
  std::vector<ent::EntityId> used;
  for (const ent::EntityId id : ids) {
    if (id == target) continue;
    const ent::Entity* e = doc.entity(id);
    const auto* line = e ? ent::entity_cast<ent::Line>(*e) : nullptr;
    if (!line) continue;
    const kit::Vec2 p = line->start, q = line->end;
    if (near_point(p, v)) vertices.push_back(vertex_at(q));
    else if (near_point(q, v)) vertices.push_back(vertex_at(p));
    else if (near_point(p, u)) vertices.push_front(vertex_at(q));
    else if (near_point(q, u)) vertices.push_front(vertex_at(p));
    else continue;
    used.push_back(id);
  }
  if (used.empty()) return;
  const ent::EntityProperties props = pl->properties();
  for (const ent::EntityId id : used) doc.remove_entity(id);
  doc.remove_entity(target);
  add_polyline(doc, {vertices.begin(), vertices.end()}, props);
}

std::vector<ent::PolylineVertex> reversed(const std::vector<ent::PolylineVertex>& v) {
  std::vector<ent::PolylineVertex> out(v.rbegin(), v.rend());
  // Each bulge belongs to the segment that now starts one vertex earlier, turned the other way.
  for (std::size_t i = 0; i < out.size(); ++i) out[i].bulge = i + 1 < out.size() ? -out[i + 1].bulge : 0.0;
  return out;
}

}  // namespace

BridgeResult pedit_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.empty()) return Value::nil();
  ent::EntityId target{0};
  const Value& first = args[0];
  if (first.tag() == Tag::Str && (kit::ascii_upper(first.as_str()) == "L" || kit::ascii_upper(first.as_str()) == "LAST")) {
    if (doc.entities().empty()) return Value::nil();
    for (const auto& [id, e] : doc.entities()) target = std::max(target, id);
  } else if (first.tag() == Tag::Ename) {
    target = ent::EntityId{first.as_ename()};
  } else if (first.tag() == Tag::Pickset) {
    if (first.as_pickset()->names.empty()) return failure("command PEDIT: empty selection set");
    target = ent::EntityId{first.as_pickset()->names.front()};
  } else {
    return failure("command PEDIT: expected entity");
  }
  const ent::Entity* found = doc.entity(target);
  if (!found || !ent::entity_cast<ent::Polyline>(*found)) {
    const auto* line = found ? ent::entity_cast<ent::Line>(*found) : nullptr;
    if (!line) return failure("command PEDIT: entity is not a polyline");
    const ent::EntityProperties props = line->properties();
    const kit::Vec2 a = line->start, b = line->end;
    doc.remove_entity(target);
    add_polyline(doc, {vertex_at(a), vertex_at(b)}, props);
    return Value::nil();
  }
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].tag() != Tag::Str || args[i].as_str().empty()) continue;
    const std::string word = kit::utf8::to_upper(args[i].as_str());
    if (word == "C" || word == "CLOSE" || word == "O" || word == "OPEN") {
      doc.bump_epoch();
      if (!doc.entity(target)) continue;
      if (auto* pl = ent::entity_cast<ent::Polyline>(*doc.entity_mut(target))) pl->closed = word == "C" || word == "CLOSE";
    } else if (word == "J" || word == "JOIN") {
      std::vector<ent::EntityId> ids;
      std::size_t k = i + 1;
      for (; k < args.size(); ++k) {
        if (args[k].tag() == Tag::Str && args[k].as_str().empty()) break;
        if (args[k].tag() == Tag::Ename) ids.push_back(ent::EntityId{args[k].as_ename()});
      }
      pedit_join(doc, target, ids);
      i = k;  // the empty string (or the end) is consumed
    } else if (word == "S" || word == "SPLINE") {
      const ent::Entity* e = doc.entity(target);
      if (!e) return failure("command PEDIT: entity is gone");
      const auto* pl = ent::entity_cast<ent::Polyline>(*e);
      if (!pl) return failure("command PEDIT SPLINE: target is not a polyline");
      if (pl->vertices.size() < 2) return failure("command PEDIT SPLINE: polyline has no vertices");
      std::vector<hovik::geom::Point3> points;
      for (const auto& v : pl->vertices) points.push_back({v.x, v.y, 0.0});
      auto curve = hovik::geom::interpolate_curve(points);
      if (!curve) return failure("command PEDIT SPLINE: " + curve.error().message());
      auto spline = std::make_unique<ent::Spline>();
      spline->properties_mut() = pl->properties();
      spline->degree = curve->degree;
      spline->knots = curve->knots;
      for (const auto& p : curve->control_points) spline->control_points.push_back({p.x, p.y});
      for (const auto& v : pl->vertices) spline->fit_points.push_back({v.x, v.y});
      doc.remove_entity(target);
      spline->set_id(doc.next_entity_id());
      doc.add_entity(std::move(spline));
    } else if (word == "W" || word == "WIDTH") {
      ++i;
    }
  }
  return Value::nil();
}

BridgeResult join_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  if (ids.size() < 2) return Value::nil();
  struct LineItem {
    kit::Vec2 start;
    ent::EntityId id;
    kit::Vec2 end;
  };
  std::vector<LineItem> lines;
  std::vector<const ent::Arc*> arcs;
  std::vector<ent::EntityId> arc_ids, polylines;
  std::optional<ent::EntityProperties> props;
  for (const ent::EntityId id : ids) {
    const ent::Entity* e = doc.entity(id);
    if (!e) continue;
    if (!props) props = e->properties();
    if (const auto* l = ent::entity_cast<ent::Line>(*e)) {
      lines.push_back({l->start, id, l->end});
    } else if (const auto* a = ent::entity_cast<ent::Arc>(*e)) {
      arcs.push_back(a);
      arc_ids.push_back(id);
    } else if (ent::entity_cast<ent::Polyline>(*e)) {
      polylines.push_back(id);
    }
  }
  if (!props) return Value::nil();

  if (lines.size() >= 2) {
    std::deque<kit::Vec2> chain{lines[0].start, lines[0].end};
    std::vector<bool> used(lines.size(), false);
    used[0] = true;
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t i = 0; i < lines.size() && !grew; ++i) {
        if (used[i]) continue;
        if (same_point(lines[i].start, chain.back())) chain.push_back(lines[i].end);
        else if (same_point(lines[i].end, chain.back())) chain.push_back(lines[i].start);
        else continue;
        used[i] = grew = true;
      }
    }
    for (bool grew = true; grew;) {
      grew = false;
      for (std::size_t i = 0; i < lines.size() && !grew; ++i) {
        if (used[i]) continue;
        if (same_point(lines[i].end, chain.front())) chain.push_front(lines[i].start);
        else if (same_point(lines[i].start, chain.front())) chain.push_front(lines[i].end);
        else continue;
        used[i] = grew = true;
      }
    }
    if (std::count(used.begin(), used.end(), true) >= 2) {
      for (std::size_t i = 0; i < lines.size(); ++i)
        if (used[i]) doc.remove_entity(lines[i].id);
      std::vector<ent::PolylineVertex> vertices;
      for (const kit::Vec2 p : chain) vertices.push_back(vertex_at(p));
      add_polyline(doc, std::move(vertices), *props);
      return Value::nil();
    }
  }

  if (!lines.empty() && !polylines.empty()) {
    for (const ent::EntityId pid : polylines) {
      const auto* pl = ent::entity_cast<ent::Polyline>(*doc.entity(pid));
      if (pl->closed || pl->vertices.empty()) continue;
      std::deque<ent::PolylineVertex> vertices(pl->vertices.begin(), pl->vertices.end());
      const kit::Vec2 head{vertices.front().x, vertices.front().y}, tail{vertices.back().x, vertices.back().y};
      std::optional<std::size_t> at_tail, at_head;
      for (std::size_t i = 0; i < lines.size() && !at_tail; ++i)
        if (same_point(lines[i].start, tail)) {
          vertices.push_back(vertex_at(lines[i].end));
          at_tail = i;
        }
      for (std::size_t i = 0; i < lines.size() && !at_tail; ++i)
        if (same_point(lines[i].end, tail)) {
          vertices.push_back(vertex_at(lines[i].start));
          at_tail = i;
        }
      for (std::size_t i = 0; i < lines.size() && !at_head; ++i)
        if (i != at_tail && same_point(lines[i].end, head)) {
          vertices.push_front(vertex_at(lines[i].start));
          at_head = i;
        }
      for (std::size_t i = 0; i < lines.size() && !at_head; ++i)
        if (i != at_tail && same_point(lines[i].start, head)) {
          vertices.push_front(vertex_at(lines[i].end));
          at_head = i;
        }
      if (!at_tail && !at_head) continue;
      if (at_tail) doc.remove_entity(lines[*at_tail].id);
      if (at_head) doc.remove_entity(lines[*at_head].id);
      if (auto* target = ent::entity_cast<ent::Polyline>(*doc.entity_mut(pid)))
        target->vertices.assign(vertices.begin(), vertices.end());
      return Value::nil();
    }
  }

  if (arcs.size() == 2 && same_point(arcs[0]->center, arcs[1]->center) &&
      std::abs(arcs[0]->radius - arcs[1]->radius) < 1e-6) {
    const ent::Arc a = *arcs[0], b = *arcs[1];
    doc.remove_entity(arc_ids[0]);
    doc.remove_entity(arc_ids[1]);
    auto joined = std::make_unique<ent::Arc>(doc.next_entity_id(), a.center.x, a.center.y, a.radius,
                                             std::min(a.start_angle, b.start_angle), std::max(a.end_angle, b.end_angle));
    joined->properties_mut() = *props;
    doc.add_entity(std::move(joined));
    return Value::nil();
  }

  if (polylines.size() >= 2) {
    struct Open {
      ent::EntityId id;
      std::vector<ent::PolylineVertex> vertices;
      ent::EntityProperties props;
    };
    std::vector<Open> open;
    for (const ent::EntityId pid : polylines) {
      const auto* pl = ent::entity_cast<ent::Polyline>(*doc.entity(pid));
      if (!pl->closed) open.push_back({pid, pl->vertices, pl->properties()});
    }
    if (open.size() < 2) return Value::nil();
    std::vector<ent::PolylineVertex> chain = open[0].vertices;
    std::vector<bool> used(open.size(), false);
    used[0] = true;
    bool joined_any = false;
    for (bool grew = true; grew && !chain.empty();) {
      grew = false;
      for (std::size_t i = 1; i < open.size() && !grew; ++i) {
        if (used[i]) continue;
        const auto& v = open[i].vertices;
        if (v.size() == 1) {
          used[i] = grew = true;
          continue;
        }
        if (v.empty()) continue;
        const kit::Vec2 last{chain.back().x, chain.back().y};
        std::vector<ent::PolylineVertex> piece;
        if (same_point({v.front().x, v.front().y}, last)) piece = v;
        else if (same_point({v.back().x, v.back().y}, last)) piece = reversed(v);
        else continue;
        // The piece's first segment now starts at the chain's last vertex: carry its bulge and
        // widths there, or an arc segment at the joint would come out straight.
        chain.back().bulge = piece.front().bulge;
        chain.back().start_width = piece.front().start_width;
        chain.back().end_width = piece.front().end_width;
        chain.insert(chain.end(), piece.begin() + 1, piece.end());
        used[i] = grew = joined_any = true;
      }
    }
    if (!joined_any) return Value::nil();
    for (std::size_t i = 0; i < open.size(); ++i)
      if (used[i]) doc.remove_entity(open[i].id);
    add_polyline(doc, std::move(chain), open[0].props);
  }
  return Value::nil();
}

BridgeResult stretch_command(document::Document& doc, BridgeArgs args) {
  const bool crossing = !args.empty() && args[0].tag() == Tag::Str &&
                        (kit::ascii_upper(args[0].as_str()) == "C" || kit::ascii_upper(args[0].as_str()) == "_C" ||
                         kit::ascii_upper(args[0].as_str()) == "CROSSING");
  if (!crossing) {
    auto [ids, rest] = collect_entity_args(args);
    if (ids.empty()) return failure("command STRETCH: no entities selected");
    if (rest.size() < 2) return failure("command STRETCH: need base and displacement");
    kit::Vec2 d;
    const auto a = value_to_point(rest[0]), b = value_to_point(rest[1]);
    if (a && b) d = *b - *a;
    else if (rest[0].is_number() && rest[1].is_number()) d = {rest[0].number(), rest[1].number()};
    else return failure("command STRETCH: invalid displacement");
    for (const ent::EntityId id : ids) {
      doc.bump_epoch();
      if (doc.entity(id)) doc.entity_mut(id)->translate(d.x, d.y);
    }
    return Value::nil();
  }
  const auto points = collect_points(args.subspan(1));
  if (points.size() < 2) return failure("command STRETCH: crossing window needs two points");
  const kit::Vec2 lo{std::min(points[0].x, points[1].x), std::min(points[0].y, points[1].y)};
  const kit::Vec2 hi{std::max(points[0].x, points[1].x), std::max(points[0].y, points[1].y)};
  kit::Vec2 d;
  if (points.size() >= 4) {
    d = points[3] - points[2];
  } else {
    std::vector<double> numbers;
    for (const Value& v : args)
      if (v.is_number()) numbers.push_back(v.number());
    if (numbers.size() < 2) return failure("command STRETCH: need base and displacement points after the window");
    d = {numbers[numbers.size() - 2], numbers.back()};
  }
  const auto inside = [&](kit::Vec2 p) { return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y; };
  struct Action {
    ent::EntityId id;
    enum class Kind { MoveWhole, LineEnds, PolylineVertices } kind;
    bool start = false, end = false;
    std::vector<std::size_t> vertices;
  };
  std::vector<Action> plan;
  for (const auto& [id, e] : doc.entities()) {
    if (const auto* l = ent::entity_cast<ent::Line>(*e)) {
      const bool s = inside(l->start), t = inside(l->end);
      if (s && t) plan.push_back({id, Action::Kind::MoveWhole, false, false, {}});
      else if (s || t) plan.push_back({id, Action::Kind::LineEnds, s, t, {}});
    } else if (const auto* pl = ent::entity_cast<ent::Polyline>(*e)) {
      std::vector<std::size_t> in;
      for (std::size_t i = 0; i < pl->vertices.size(); ++i)
        if (inside({pl->vertices[i].x, pl->vertices[i].y})) in.push_back(i);
      if (in.size() == pl->vertices.size()) plan.push_back({id, Action::Kind::MoveWhole, false, false, {}});
      else if (!in.empty()) plan.push_back({id, Action::Kind::PolylineVertices, false, false, std::move(in)});
    } else if (const auto* c = ent::entity_cast<ent::Circle>(*e)) {
      if (inside(c->center)) plan.push_back({id, Action::Kind::MoveWhole, false, false, {}});
    } else if (const auto* a = ent::entity_cast<ent::Arc>(*e)) {
      if (inside(a->center)) plan.push_back({id, Action::Kind::MoveWhole, false, false, {}});
    }
  }
  std::int32_t changed = 0;
  for (const Action& action : plan) {
    doc.bump_epoch();
    if (!doc.entity(action.id)) continue;
    ent::Entity& e = *doc.entity_mut(action.id);
    if (action.kind == Action::Kind::MoveWhole) {
      e.translate(d.x, d.y);
      ++changed;
    } else if (auto* l = ent::entity_cast<ent::Line>(e); l && action.kind == Action::Kind::LineEnds) {
      if (action.start) l->start = l->start + d;
      if (action.end) l->end = l->end + d;
      ++changed;
    } else if (auto* pl = ent::entity_cast<ent::Polyline>(e); pl && action.kind == Action::Kind::PolylineVertices) {
      for (std::size_t i : action.vertices) {
        pl->vertices[i].x += d.x;
        pl->vertices[i].y += d.y;
      }
      ++changed;
    }
  }
  return Value::integer(changed);
}

}  // namespace orvo::core::lisp
