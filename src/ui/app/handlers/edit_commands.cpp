#include <orvo/ui/app/handlers/edit_commands.hpp>

#include <orvo/ui/app/handlers/array_commands.hpp>
#include <orvo/ui/app/handlers/block_define.hpp>
#include <orvo/ui/app/handlers/center_mark_commands.hpp>
#include <orvo/ui/app/handlers/clipboard_commands.hpp>
#include <orvo/ui/app/handlers/entity_commit.hpp>
#include <orvo/ui/app/handlers/pedit_commands.hpp>
#include <orvo/ui/app/handlers/text_commands.hpp>
#include <orvo/ui/app/handlers/transform_commands.hpp>
#include <orvo/ui/app/handlers/zoom_commands.hpp>

#include <orvo/cad/editing/chamfer.hpp>
#include <orvo/cad/editing/cutting_segments.hpp>
#include <orvo/cad/editing/extend.hpp>
#include <orvo/cad/editing/fillet_dispatch.hpp>
#include <orvo/cad/editing/offset.hpp>
#include <orvo/cad/editing/picked_curve.hpp>
#include <orvo/cad/editing/spline_polyline.hpp>
#include <orvo/cad/editing/trim.hpp>
#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/selection_ops.hpp>
#include <orvo/ui/settings/options_settings.hpp>

#include <kit/log.hpp>
#include <kit/num_text.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace orvo::ui::app::handlers {

namespace {

namespace ent = cad::entities;
namespace ed = cad::editing;
using command_line::HistoryKind;
using core::document::Document;
using core::undo::UndoRecord;
using ent::EntityId;
using ent::Point2;
using kit::Vec2;

constexpr std::string_view kLogTarget = "orvo::ui::app::handlers::edit";
constexpr double kTwoPi = 6.283185307179586;

Point2 pt(Vec2 v) { return Point2{v.x, v.y}; }

void say(App& app, std::string_view text) { app.command_line.push_history(text, HistoryKind::Message); }
void notice(App& app, std::string_view text) { app.command_line.push_history(text, HistoryKind::Notice); }
void error(App& app, std::string_view text) {
  if (!text.empty()) app.command_line.push_error(text);
}

EditState& edit(App& app) { return app.handlers.edit; }

void clear_selection(App& app) {
  auto docs = app.documents->write();
  if (Document* doc = docs->active_document()) doc->clear_selection();
}

void select(App& app, EntityId id) {
  auto docs = app.documents->write();
  if (Document* doc = docs->active_document()) doc->selection.insert(id);
}

// Ends the running modify command.
void finish(App& app) {
  EditState& st = edit(app);
  st.step = EditStep::None;
  st.edges.clear();
  st.offset_source.reset();
  st.offset_created.clear();
  st.offset_multiple = false;
  st.offset_distance.reset();
  st.fillet_first.reset();
  st.fillet_first_point.reset();
  st.chamfer_first.reset();
  st.chamfer_first_point.reset();
  app.command_line.pending.offset_prompt_pending = false;
  app.command_line.clear_active_command();
}

// The topmost entity within tolerance of `at`, none on empty space.
std::optional<EntityId> pick_at(App& app, Vec2 at, double tolerance) {
  auto docs = app.documents->read();
  const Document* doc = docs->active_document();
  if (doc == nullptr) return std::nullopt;
  const auto hits = doc->pick_entities(pt(at), tolerance, false);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

// A new entity with a fresh id and the properties of the entity it comes from.
template <class E, class... Args>
std::unique_ptr<ent::Entity> piece(Document& doc, const ent::EntityProperties& props, Args&&... args) {
  auto e = std::make_unique<E>(doc.next_entity_id(), std::forward<Args>(args)...);
  e->properties_mut() = props;
  return e;
}

// A picked spline becomes its polyline first; the conversion is its own undo step.
std::optional<EntityId> convert_spline(App& app, EntityId id, std::string_view command) {
  bool is_spline = false;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    if (doc == nullptr) return std::nullopt;
    const ent::Entity* e = doc->entity(id);
    if (e == nullptr) return std::nullopt;
    is_spline = e->type_name() == "Spline";
  }
  if (!is_spline) return id;
  std::optional<EntityId> made;
  commit(app, std::string(command), [&](Document& doc, Commit& c) {
    const auto* s = ent::entity_cast<ent::Spline>(*doc.entity(id));
    if (s == nullptr) return false;
    auto poly = ed::spline_to_polyline(*s, doc.next_entity_id());
    if (!poly) return false;
    poly->properties_mut() = s->properties();
    made = poly->id();
    c.added.push_back(std::make_unique<ent::Polyline>(std::move(*poly)));
    c.removed.push_back(id);
    return true;
  });
  if (!made) {
    error(app, fmt::format("{}: Could not convert spline", command));
    return std::nullopt;
  }
  notice(app, fmt::format("{}: Spline auto-converted to polyline", command));
  return made;
}

// ---------- TRIM and EXTEND ----------

void add_edge(App& app, EntityId id, bool extend) {
  EditState& st = edit(app);
  if (std::find(st.edges.begin(), st.edges.end(), id) != st.edges.end()) return;
  st.edges.push_back(id);
  select(app, id);
  notice(app, extend ? fmt::format("EXTEND: {} boundary edge(s) selected \u2014 press Enter when done, or select more",
                                   st.edges.size())
                     : fmt::format("TRIM: {} cutting edge(s) selected \u2014 press Enter when done, or select more",
                                   st.edges.size()));
}

void accept_edges(App& app, bool extend) {
  EditState& st = edit(app);
  st.all_edges = false;
  if (st.edges.empty()) {
    st.all_edges = true;
    {
      auto docs = app.documents->read();
      if (const Document* doc = docs->active_document()) {
        for (const auto& [id, e] : doc->entities()) st.edges.push_back(id);
      }
    }
    notice(app, extend ? "EXTEND: Using all entities as boundary edges" : "TRIM: Using all entities as cutting edges");
  }
  st.step = extend ? EditStep::ExtendObjects : EditStep::TrimObjects;
  say(app, extend ? "Select object to extend:" : "Select object to trim:");
}

// The entity `id` replaced by the pieces, one undo step labelled TRIM.
template <class Build>
void replace_by_pieces(App& app, EntityId id, std::string_view done, Build build) {
  const bool ok = commit(app, "TRIM", [&](Document& doc, Commit& c) {
    const ent::Entity* e = doc.entity(id);
    if (e == nullptr) return false;
    build(doc, e->properties(), c.added);
    c.removed.push_back(id);
    return true;
  });
  if (ok) notice(app, done);
}

void trim_pick(App& app, Vec2 click, double tolerance) {
  const auto picked = pick_at(app, click, tolerance);
  if (!picked) {
    error(app, "TRIM: No entity found at click point");
    return;
  }
  const auto id = convert_spline(app, *picked, "TRIM");
  if (!id) return;
  const std::vector<EntityId> edges = edit(app).edges;
  std::optional<ed::PickedCurve> curve;
  std::optional<ent::Polyline> poly;
  std::vector<ed::CutSegment> segments;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    if (doc == nullptr) return;
    const ent::Entity* e = doc->entity(*id);
    if (e == nullptr) return;
    if (e->type_name() == "Polyline") {
      poly = *ent::entity_cast<ent::Polyline>(*e);
    } else {
      curve = ed::PickedCurve::from_entity(*e);
    }
    segments = ed::cutting_segments(*doc, edges, *id);
  }
  const Point2 p = pt(click);
  if (poly) {
    auto pieces = ed::trim_polyline(poly->vertices, poly->closed, p, segments);
    if (!pieces) {
      error(app, ed::trim_error_text(pieces.error()));
      return;
    }
    replace_by_pieces(app, *id, "TRIM: Polyline trimmed", [&](Document& doc, const auto& props, auto& out) {
      for (auto& v : *pieces) out.push_back(piece<ent::Polyline>(doc, props, std::move(v), false));
    });
    return;
  }
  if (!curve) {
    error(app, "TRIM: Entity type not supported for trimming");
    return;
  }
  if (const auto* l = std::get_if<ed::PickedLine>(&curve->shape)) {
    auto r = ed::trim_line(l->start, l->end, p, segments);
    if (!r) return error(app, ed::trim_error_text(r.error()));
    replace_by_pieces(app, *id, "TRIM: Line trimmed", [&](Document& doc, const auto& props, auto& out) {
      for (const auto& s : *r) out.push_back(piece<ent::Line>(doc, props, s.start.x, s.start.y, s.end.x, s.end.y));
    });
  } else if (const auto* a = std::get_if<ed::PickedArc>(&curve->shape)) {
    auto r = ed::trim_arc(a->center, a->radius, a->start, a->end, p, segments);
    if (!r) return error(app, ed::trim_error_text(r.error()));
    replace_by_pieces(app, *id, "TRIM: Arc trimmed", [&](Document& doc, const auto& props, auto& out) {
      for (const auto& s : *r) out.push_back(piece<ent::Arc>(doc, props, s.center.x, s.center.y, s.radius, s.start, s.end));
    });
  } else if (const auto* c = std::get_if<ed::PickedCircle>(&curve->shape)) {
    auto r = ed::trim_circle(c->center, c->radius, p, segments);
    if (!r) return error(app, ed::trim_error_text(r.error()));
    replace_by_pieces(app, *id, "TRIM: Circle trimmed to arc(s)", [&](Document& doc, const auto& props, auto& out) {
      for (const auto& s : *r) out.push_back(piece<ent::Arc>(doc, props, s.center.x, s.center.y, s.radius, s.start, s.end));
    });
  } else if (const auto* el = std::get_if<ed::PickedEllipse>(&curve->shape)) {
    auto r = ed::trim_ellipse(el->center, el->major_axis, el->ratio, el->start, el->end, p, segments);
    if (!r) return error(app, ed::trim_error_text(r.error()));
    replace_by_pieces(app, *id, "TRIM: Ellipse trimmed", [&](Document& doc, const auto& props, auto& out) {
      for (const auto& s : *r) out.push_back(piece<ent::Ellipse>(doc, props, s.center, s.major_axis, s.ratio, s.start, s.end));
    });
  }
}

// The entity `id` changed in place by `change` (on a copy), one undo step labelled EXTEND.
template <class E, class Change>
void change_in_place(App& app, EntityId id, std::string_view label, std::string_view done, Change change) {
  const bool ok = commit(app, std::string(label), [&](Document& doc, Commit& c) {
    const ent::Entity* e = doc.entity(id);
    const E* typed = e ? ent::entity_cast<E>(*e) : nullptr;
    if (typed == nullptr) return false;
    auto copy = std::make_unique<E>(*typed);
    change(*copy);
    c.changed.push_back(std::move(copy));
    return true;
  });
  if (ok) notice(app, done);
}

void extend_pick(App& app, Vec2 click, double tolerance) {
  const auto picked = pick_at(app, click, tolerance);
  if (!picked) {
    error(app, "EXTEND: No entity found at click point");
    return;
  }
  EditState& st = edit(app);
  // With every entity taken as a boundary, any of them may still be extended (it is skipped as
  // its own boundary); only a boundary picked on purpose is refused.
  if (!st.all_edges && std::find(st.edges.begin(), st.edges.end(), *picked) != st.edges.end()) {
    error(app, "EXTEND: That entity is already a boundary edge \u2014 pick a different one to extend");
    return;
  }
  const auto id = convert_spline(app, *picked, "EXTEND");
  if (!id) return;
  const std::vector<EntityId> edges = st.edges;
  std::optional<ed::PickedCurve> curve;
  std::optional<ent::Polyline> poly;
  std::vector<ed::CutSegment> segments;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    if (doc == nullptr) return;
    const ent::Entity* e = doc->entity(*id);
    if (e == nullptr) return;
    if (e->type_name() == "Polyline") {
      poly = *ent::entity_cast<ent::Polyline>(*e);
    } else {
      curve = ed::PickedCurve::from_entity(*e);
    }
    segments = ed::cutting_segments(*doc, edges, *id);
  }
  const Point2 p = pt(click);
  if (poly) {
    auto r = ed::extend_polyline(poly->vertices, poly->closed, p, segments);
    if (!r) return error(app, ed::extend_error_text(r.error()));
    change_in_place<ent::Polyline>(app, *id, "EXTEND", "EXTEND: Polyline extended",
                                   [&](ent::Polyline& e) { e.vertices = *r; });
    return;
  }
  if (!curve) return error(app, "EXTEND: Entity type not supported");
  if (const auto* l = std::get_if<ed::PickedLine>(&curve->shape)) {
    auto r = ed::extend_line(l->start, l->end, p, segments);
    if (!r) return error(app, ed::extend_error_text(r.error()));
    change_in_place<ent::Line>(app, *id, "EXTEND", "EXTEND: Line extended", [&](ent::Line& e) {
      (r->moves_start ? e.start : e.end) = r->point;
    });
  } else if (const auto* a = std::get_if<ed::PickedArc>(&curve->shape)) {
    auto r = ed::extend_arc(a->center, a->radius, a->start, a->end, p, segments);
    if (!r) return error(app, ed::extend_error_text(r.error()));
    change_in_place<ent::Arc>(app, *id, "EXTEND", "EXTEND: Arc extended", [&](ent::Arc& e) {
      (r->moves_start ? e.start_angle : e.end_angle) = r->value;
    });
  } else if (std::holds_alternative<ed::PickedCircle>(curve->shape)) {
    error(app, "EXTEND: Cannot extend a circle");
  } else if (const auto* el = std::get_if<ed::PickedEllipse>(&curve->shape)) {
    if (std::abs(std::abs(el->end - el->start) - kTwoPi) < 0.001) return error(app, "EXTEND: Cannot extend a full ellipse");
    auto r = ed::extend_ellipse(el->center, el->major_axis, el->ratio, el->start, el->end, p, segments);
    if (!r) return error(app, ed::extend_error_text(r.error()));
    change_in_place<ent::Ellipse>(app, *id, "EXTEND", "EXTEND: Ellipse extended", [&](ent::Ellipse& e) {
      (r->moves_start ? e.start_param : e.end_param) = r->value;
    });
  }
}

// ---------- OFFSET ----------

void offset_object_prompt(App& app) { say(app, "Select object to offset or [Exit/Undo] <Exit>:"); }
void offset_side_prompt(App& app) { say(app, "Specify point on side to offset or [Exit/Multiple/Undo]:"); }

void offset_distance_prompt(App& app) {
  const EditState& st = edit(app);
  const std::string shown = (!st.offset_last_distance || st.offset_through) ? std::string("Through")
                                                                           : kit::fixed(*st.offset_last_distance, 4);
  say(app, "Specify offset distance or [Through/Erase/Layer] <" + shown + ">:");
}

void offset_accept_distance(App& app, double d) {
  EditState& st = edit(app);
  if (!(d > 0.0) || !std::isfinite(d)) {
    error(app, "OFFSET: Distance must be positive");
    return;
  }
  st.offset_distance = d;
  st.offset_last_distance = d;
  st.offset_through = false;
  app.command_line.pending.offset_through = false;
  st.step = EditStep::OffsetObject;
  app.command_line.pending.offset_prompt_pending = false;
  offset_object_prompt(app);
}

// The copy of `e` at distance d on the side of p, with a fresh id; none when it would vanish.
std::unique_ptr<ent::Entity> offset_copy(Document& doc, const ent::Entity& e, double d, Point2 p) {
  const ent::EntityProperties& props = e.properties();
  if (const auto* l = ent::entity_cast<ent::Line>(e)) {
    const auto r = ed::offset_line(l->start, l->end, d, p);
    if (!r) return nullptr;
    return piece<ent::Line>(doc, props, r->start.x, r->start.y, r->end.x, r->end.y);
  }
  if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    const auto r = ed::offset_radius(c->center, c->radius, d, p);
    if (!r) return nullptr;
    auto copy = std::make_unique<ent::Circle>(*c);
    copy->set_id(doc.next_entity_id());
    copy->radius = *r;
    return copy;
  }
  if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    const auto r = ed::offset_radius(a->center, a->radius, d, p);
    if (!r) return nullptr;
    return piece<ent::Arc>(doc, props, a->center.x, a->center.y, *r, a->start_angle, a->end_angle);
  }
  if (const auto* pl = ent::entity_cast<ent::Polyline>(e)) {
    if (pl->is_3d) return nullptr;
    auto r = ed::offset_polyline(pl->vertices, pl->closed, d, p);
    if (!r) return nullptr;
    return piece<ent::Polyline>(doc, props, std::move(r->vertices), r->closed);
  }
  if (const auto* el = ent::entity_cast<ent::Ellipse>(e)) {
    auto r = ed::offset_ellipse(el->center, el->major_axis, el->ratio, el->start_param, el->end_param, d, p);
    if (!r) return nullptr;
    return piece<ent::Polyline>(doc, props, std::move(r->vertices), r->closed);
  }
  return nullptr;
}

bool offsettable(const ent::Entity& e) {
  if (const auto* pl = ent::entity_cast<ent::Polyline>(e)) return !pl->is_3d;
  return ent::entity_cast<ent::Line>(e) || ent::entity_cast<ent::Circle>(e) || ent::entity_cast<ent::Arc>(e) ||
         ent::entity_cast<ent::Ellipse>(e);
}

void offset_pick_side(App& app, Vec2 side) {
  EditState& st = edit(app);
  if (!st.offset_source) return;
  const EntityId source = *st.offset_source;
  const Point2 p = pt(side);
  double d = 0.0;
  bool supported = true;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    const ent::Entity* e = doc ? doc->entity(source) : nullptr;
    if (e != nullptr) supported = offsettable(*e);
    if (st.offset_through) {
      std::optional<double> through;
      if (e != nullptr && supported) {
        const ent::Bounds2D b = e->bounds();
        through = ed::through_distance(ed::Box2{b.min, b.max}, p,
                                       [&](Point2 q, double tol) { return e->hit_test(q, tol); });
      }
      if (!through || *through <= 1e-9) {
        error(app, "OFFSET: pick a point off the object to offset through");
        return;
      }
      d = *through;
    } else {
      if (!st.offset_distance) return;
      d = *st.offset_distance;
    }
  }
  if (!supported) {
    error(app, "OFFSET: Cannot offset this entity type");
    st.step = EditStep::OffsetObject;
    offset_object_prompt(app);
    return;
  }
  std::optional<EntityId> made;
  commit(app, "OFFSET", [&](Document& doc, Commit& c) {
    const ent::Entity* e = doc.entity(source);
    if (e == nullptr) return false;
    auto copy = offset_copy(doc, *e, d, p);
    if (!copy) return false;
    if (st.offset_layer_current) doc.apply_current_properties(copy->properties_mut());
    made = copy->id();
    c.added.push_back(std::move(copy));
    if (st.offset_erase && !st.offset_multiple) c.removed.push_back(source);
    return true;
  });
  if (made) {
    st.offset_created.push_back(*made);
    notice(app, "OFFSET: Object created");
  }
  if (st.offset_multiple) {
    offset_side_prompt(app);
  } else {
    st.offset_source.reset();
    st.step = EditStep::OffsetObject;
    offset_object_prompt(app);
  }
}

// ---------- FILLET ----------

void end_fillet(App& app, bool keep_selection) {
  if (!keep_selection) clear_selection(app);
  finish(app);
}

// The arc of a fillet as an entity with the properties of the curve passed first.
std::unique_ptr<ent::Entity> fillet_arc(Document& doc, const ed::FilletArc& a, const ent::EntityProperties& props) {
  return piece<ent::Arc>(doc, props, a.center.x, a.center.y, a.radius, a.start, a.end);
}

struct FilletPick {
  EntityId id;
  Point2 at;
  ed::PickedCurve curve;
};

// A line, arc or circle after the fillet has cut it at `theta`; a circle opens into a new arc.
void cut_round(Document& doc, Commit& c, const FilletPick& p, double theta) {
  if (const auto* a = std::get_if<ed::PickedArc>(&p.curve.shape)) {
    const ed::ArcAtCut cut = ed::arc_cut_at(a->center, a->radius, a->start, a->end, theta);
    auto arc = std::make_unique<ent::Arc>(*ent::entity_cast<ent::Arc>(*doc.entity(p.id)));
    arc->start_angle = cut.start;
    arc->end_angle = cut.end;
    c.changed.push_back(std::move(arc));
  } else if (const auto* ci = std::get_if<ed::PickedCircle>(&p.curve.shape)) {
    const ed::ArcAtCut cut = ed::circle_cut_at(theta);
    c.added.push_back(piece<ent::Arc>(doc, p.curve.properties, ci->center.x, ci->center.y, ci->radius, cut.start, cut.end));
    c.removed.push_back(p.id);
  }
}

// An ellipse after the fillet has cut it at parameter `cut`; a full ellipse opens into a new one.
void cut_ellipse(Document& doc, Commit& c, const FilletPick& p, double cut) {
  const auto shape = ed::picked_ellipse(p.curve);
  const auto* el = ent::entity_cast<ent::Ellipse>(*doc.entity(p.id));
  if (!shape || el == nullptr) return;
  const ed::EllipseAfterCut after = ed::ellipse_cut_at(*shape, cut, p.at);
  if (after.replaced) {
    c.added.push_back(piece<ent::Ellipse>(doc, p.curve.properties, shape->center, after.major_axis, after.ratio,
                                          after.start, after.end));
    c.removed.push_back(p.id);
    return;
  }
  auto copy = std::make_unique<ent::Ellipse>(*el);
  copy->major_axis = after.major_axis;
  copy->ratio = after.ratio;
  copy->start_param = after.start;
  copy->end_param = after.end;
  c.changed.push_back(std::move(copy));
}

void set_line(Commit& c, const Document& doc, EntityId id, const ed::LineEnds& ends) {
  const auto* l = ent::entity_cast<ent::Line>(*doc.entity(id));
  if (l == nullptr) return;
  auto copy = std::make_unique<ent::Line>(*l);
  copy->start = ends.start;
  copy->end = ends.end;
  c.changed.push_back(std::move(copy));
}

void fillet_curves(App& app, const FilletPick& first, const FilletPick& second) {
  const double r = edit(app).fillet_radius;
  const ed::FilletDispatch how = ed::fillet_dispatch(first.curve, second.curve);
  const FilletPick& a = how.swapped ? second : first;
  const FilletPick& b = how.swapped ? first : second;
  switch (how.pair) {
    case ed::FilletPair::LineLine: {
      auto res = ed::fillet_line_line(*ed::picked_line(a.curve), a.at, *ed::picked_line(b.curve), b.at, r);
      if (!res) return error(app, ed::fillet_error_text(res.error()));
      const bool ok = commit(app, "FILLET", [&](Document& doc, Commit& c) {
        set_line(c, doc, a.id, res->first);
        // The same line picked twice is one entity: it keeps the second result.
        if (b.id != a.id) set_line(c, doc, b.id, res->second);
        if (res->arc) c.added.push_back(fillet_arc(doc, *res->arc, a.curve.properties));
        return true;
      });
      if (ok) notice(app, res->arc ? "FILLET: Fillet arc created" : "FILLET: Lines trimmed to intersection");
      return;
    }
    case ed::FilletPair::LineArc: {
      const auto arc = *ed::picked_arc(b.curve);
      auto res = ed::fillet_line_arc(*ed::picked_line(a.curve), a.at, arc.center, arc.radius, arc.start, arc.end, b.at, r);
      if (!res) return error(app, ed::fillet_error_text(res.error()));
      const bool ok = commit(app, "FILLET", [&](Document& doc, Commit& c) {
        set_line(c, doc, a.id, res->line);
        cut_round(doc, c, b, res->arc_cut_angle);
        c.added.push_back(fillet_arc(doc, res->arc, a.curve.properties));
        return true;
      });
      if (ok) notice(app, "FILLET: Line-Arc fillet created");
      return;
    }
    case ed::FilletPair::ArcArc: {
      auto res = ed::fillet_arc_arc(*ed::picked_arc(a.curve), a.at, *ed::picked_arc(b.curve), b.at, r);
      if (!res) return error(app, ed::fillet_error_text(res.error()));
      const bool ok = commit(app, "FILLET", [&](Document& doc, Commit& c) {
        cut_round(doc, c, a, res->first_cut_angle);
        if (b.id != a.id) cut_round(doc, c, b, res->second_cut_angle);
        c.added.push_back(fillet_arc(doc, res->arc, a.curve.properties));
        return true;
      });
      if (ok) notice(app, "FILLET: Arc-Arc fillet created");
      return;
    }
    case ed::FilletPair::LineEllipse: {
      auto res = ed::fillet_line_ellipse(*ed::picked_line(a.curve), a.at, *ed::picked_ellipse(b.curve), b.at, r);
      if (!res) return error(app, ed::fillet_error_text(res.error()));
      const bool ok = commit(app, "FILLET", [&](Document& doc, Commit& c) {
        set_line(c, doc, a.id, res->line);
        cut_ellipse(doc, c, b, res->ellipse_cut);
        if (res->arc) c.added.push_back(fillet_arc(doc, *res->arc, a.curve.properties));
        return true;
      });
      if (ok) notice(app, "FILLET: Line-Ellipse fillet created");
      return;
    }
    case ed::FilletPair::ArcEllipse: {
      auto res = ed::fillet_arc_ellipse(*ed::picked_arc(a.curve), a.at, *ed::picked_ellipse(b.curve), b.at, r);
      if (!res) return error(app, ed::fillet_error_text(res.error()));
      const bool ok = commit(app, "FILLET", [&](Document& doc, Commit& c) {
        cut_round(doc, c, a, res->arc_cut_angle);
        cut_ellipse(doc, c, b, res->ellipse_cut);
        c.added.push_back(fillet_arc(doc, res->arc, a.curve.properties));
        return true;
      });
      if (ok) notice(app, "FILLET: Arc-Ellipse fillet created");
      return;
    }
    case ed::FilletPair::EllipseEllipse: {
      auto res = ed::fillet_ellipse_ellipse(*ed::picked_ellipse(a.curve), a.at, *ed::picked_ellipse(b.curve), b.at, r);
      if (!res) return error(app, ed::fillet_error_text(res.error()));
      const bool ok = commit(app, "FILLET", [&](Document& doc, Commit& c) {
        cut_ellipse(doc, c, a, res->first_cut);
        if (b.id != a.id) cut_ellipse(doc, c, b, res->second_cut);
        c.added.push_back(fillet_arc(doc, res->arc, a.curve.properties));
        return true;
      });
      if (ok) notice(app, "FILLET: Ellipse-Ellipse fillet created");
      return;
    }
  }
}

void fillet_polyline(App& app, EntityId id, Point2 first_pick, Point2 second_pick) {
  std::optional<ent::Polyline> poly;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    const ent::Entity* e = doc ? doc->entity(id) : nullptr;
    if (e == nullptr) return;
    poly = *ent::entity_cast<ent::Polyline>(*e);
  }
  const double r = edit(app).fillet_radius;
  auto res = ed::fillet_polyline(poly->vertices, poly->closed, first_pick, second_pick, r);
  if (!res) return error(app, ed::fillet_error_text(res.error()));
  if (!res->changed) {
    notice(app, "FILLET: Radius=0, segments already meet at shared vertex");
    return;
  }
  change_in_place<ent::Polyline>(app, id, "FILLET", "FILLET: Polyline fillet created",
                                 [&](ent::Polyline& e) { e.vertices = res->vertices; });
}

void fillet_pick(App& app, Vec2 at, double tolerance) {
  EditState& st = edit(app);
  const auto id = pick_at(app, at, tolerance);
  if (!id) {
    error(app, "FILLET: No entity found");
    return;
  }
  if (st.step == EditStep::FilletFirst) {
    select(app, *id);
    st.fillet_first = *id;
    st.fillet_first_point = at;
    st.step = EditStep::FilletSecond;
    say(app, "Select second object:");
    return;
  }
  if (!st.fillet_first || !st.fillet_first_point) return;
  std::optional<ed::PickedCurve> c1, c2;
  bool first_poly = false, second_poly = false;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    if (doc == nullptr) return end_fillet(app, false);
    const ent::Entity* e1 = doc->entity(*st.fillet_first);
    const ent::Entity* e2 = doc->entity(*id);
    first_poly = e1 && ent::entity_cast<ent::Polyline>(*e1);
    second_poly = e2 && ent::entity_cast<ent::Polyline>(*e2);
    if (!first_poly && !second_poly) {
      if (e1) c1 = ed::PickedCurve::from_entity(*e1);
      if (e2) c2 = ed::PickedCurve::from_entity(*e2);
    }
  }
  const Point2 p1 = pt(*st.fillet_first_point), p2 = pt(at);
  if (first_poly || second_poly) {
    if (first_poly && *id == *st.fillet_first) {
      fillet_polyline(app, *id, p1, p2);
      return end_fillet(app, true);
    }
    error(app, "FILLET: Select same polyline twice to fillet adjacent segments");
    return end_fillet(app, false);
  }
  if (!c1 || !c2) {
    error(app, "FILLET: Unsupported entity type");
    return end_fillet(app, false);
  }
  fillet_curves(app, FilletPick{*st.fillet_first, p1, *c1}, FilletPick{*id, p2, *c2});
  end_fillet(app, false);
}

// ---------- CHAMFER ----------

void chamfer_curves(App& app, const FilletPick& first, double d1, const FilletPick& second, double d2) {
  const ed::FilletDispatch how = ed::fillet_dispatch(first.curve, second.curve);
  const FilletPick& a = how.swapped ? second : first;
  const FilletPick& b = how.swapped ? first : second;
  // The distances travel with their curves.
  const double da = how.swapped ? d2 : d1, db = how.swapped ? d1 : d2;
  if (how.pair == ed::FilletPair::LineLine) {
    auto res = ed::chamfer_line_line(*ed::picked_line(a.curve), a.at, da, *ed::picked_line(b.curve), b.at, db);
    if (!res) return error(app, ed::chamfer_error_text(res.error()));
    const bool bevel = res->bevel.has_value();
    // Meeting without a bevel is the same edit as a fillet of radius 0, and is recorded as one.
    const bool ok = commit(app, bevel ? "CHAMFER" : "FILLET", [&](Document& doc, Commit& c) {
      set_line(c, doc, a.id, res->first);
      if (b.id != a.id) set_line(c, doc, b.id, res->second);
      if (bevel) c.added.push_back(piece<ent::Line>(doc, a.curve.properties, res->bevel->start.x, res->bevel->start.y,
                                                    res->bevel->end.x, res->bevel->end.y));
      return true;
    });
    if (!ok) return;
    if (!bevel) notice(app, "FILLET: Lines trimmed to intersection");
    notice(app, bevel ? "CHAMFER: Chamfer created" : "CHAMFER: Lines trimmed to intersection");
    return;
  }
  if (how.pair == ed::FilletPair::LineArc) {
    auto res = ed::chamfer_line_arc(*ed::picked_line(a.curve), a.at, da, *ed::picked_arc(b.curve), b.at, db);
    if (!res) return error(app, ed::chamfer_error_text(res.error()));
    const bool ok = commit(app, "CHAMFER", [&](Document& doc, Commit& c) {
      set_line(c, doc, a.id, res->line);
      cut_round(doc, c, b, res->arc_cut_angle);
      if (res->bevel) c.added.push_back(piece<ent::Line>(doc, a.curve.properties, res->bevel->start.x,
                                                         res->bevel->start.y, res->bevel->end.x, res->bevel->end.y));
      return true;
    });
    if (ok) notice(app, res->bevel ? "CHAMFER: Line-Arc chamfer created" : "CHAMFER: Entities trimmed to intersection");
    return;
  }
  if (how.pair == ed::FilletPair::ArcArc) {
    // Arcs keep the order they were picked in.
    auto res = ed::chamfer_arc_arc(*ed::picked_arc(first.curve), first.at, d1, *ed::picked_arc(second.curve), second.at, d2);
    if (!res) return error(app, ed::chamfer_error_text(res.error()));
    const bool ok = commit(app, "CHAMFER", [&](Document& doc, Commit& c) {
      cut_round(doc, c, first, res->first_cut_angle);
      if (second.id != first.id) cut_round(doc, c, second, res->second_cut_angle);
      if (res->bevel) c.added.push_back(piece<ent::Line>(doc, first.curve.properties, res->bevel->start.x,
                                                         res->bevel->start.y, res->bevel->end.x, res->bevel->end.y));
      return true;
    });
    if (ok) notice(app, res->bevel ? "CHAMFER: Arc-Arc chamfer created" : "CHAMFER: Arcs trimmed to intersection");
    return;
  }
  // An ellipse takes part: the line first, then an arc or circle, then the ellipses.
  auto operand = [](const FilletPick& p, double d) {
    ed::ChamferOperand o;
    o.pick = p.at;
    o.distance = d;
    if (const auto as_line = ed::picked_line(p.curve)) {
      o.kind = ed::ChamferOperand::Kind::Line;
      o.line = *as_line;
    } else if (const auto as_arc = ed::picked_arc(p.curve)) {
      o.kind = ed::ChamferOperand::Kind::Arc;
      o.arc = *as_arc;
    } else {
      o.kind = ed::ChamferOperand::Kind::Ellipse;
      o.ellipse = *ed::picked_ellipse(p.curve);
    }
    return o;
  };
  const ed::ChamferOperand oa = operand(a, da), ob = operand(b, db);
  auto res = ed::chamfer_with_ellipse(oa, ob);
  if (!res) return error(app, ed::chamfer_error_text(res.error()));
  auto apply = [&](Document& doc, Commit& c, const FilletPick& p, const ed::ChamferOperand& o, const ed::OperandCut& cut) {
    switch (o.kind) {
      case ed::ChamferOperand::Kind::Line: set_line(c, doc, p.id, cut.line); break;
      case ed::ChamferOperand::Kind::Arc: cut_round(doc, c, p, cut.arc_angle); break;
      case ed::ChamferOperand::Kind::Ellipse: cut_ellipse(doc, c, p, cut.ellipse_param); break;
    }
  };
  const bool ok = commit(app, "CHAMFER", [&](Document& doc, Commit& c) {
    apply(doc, c, a, oa, res->first);
    if (b.id != a.id) apply(doc, c, b, ob, res->second);
    if (res->bevel) c.added.push_back(piece<ent::Line>(doc, a.curve.properties, res->bevel->start.x,
                                                       res->bevel->start.y, res->bevel->end.x, res->bevel->end.y));
    return true;
  });
  if (!ok) return;
  const bool line = oa.kind == ed::ChamferOperand::Kind::Line, arc = oa.kind == ed::ChamferOperand::Kind::Arc;
  if (res->bevel) {
    notice(app, line ? "CHAMFER: Line-Ellipse chamfer created"
                     : (arc ? "CHAMFER: Arc-Ellipse chamfer created" : "CHAMFER: Ellipse-Ellipse chamfer created"));
  } else {
    notice(app, line ? "CHAMFER: Trimmed to intersection"
                     : (arc ? "CHAMFER: Trimmed to tangent points" : "CHAMFER: Ellipses trimmed"));
  }
}

void chamfer_pick(App& app, Vec2 at, double tolerance) {
  EditState& st = edit(app);
  const auto id = pick_at(app, at, tolerance);
  if (!id) {
    error(app, "CHAMFER: No entity found");
    return;
  }
  if (st.step == EditStep::ChamferFirst) {
    bool accepted = false;
    {
      auto docs = app.documents->read();
      const Document* doc = docs->active_document();
      const ent::Entity* e = doc ? doc->entity(*id) : nullptr;
      accepted = e == nullptr || ent::entity_cast<ent::Line>(*e) || ent::entity_cast<ent::Arc>(*e) ||
                 ent::entity_cast<ent::Polyline>(*e);
    }
    if (!accepted) {
      error(app, "CHAMFER: Only lines, arcs, and polylines are supported");
      return;
    }
    select(app, *id);
    st.chamfer_first = *id;
    st.chamfer_first_point = at;
    st.step = EditStep::ChamferSecond;
    say(app, "Select second object:");
    return;
  }
  if (!st.chamfer_first || !st.chamfer_first_point) return;
  const EntityId first = *st.chamfer_first;
  const Point2 p1 = pt(*st.chamfer_first_point), p2 = pt(at);
  std::optional<ed::PickedCurve> c1, c2;
  std::optional<ent::Polyline> poly;
  bool any_poly = false;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    if (doc == nullptr) return end_fillet(app, false);
    const ent::Entity* e1 = doc->entity(first);
    const ent::Entity* e2 = doc->entity(*id);
    const auto* pl1 = e1 ? ent::entity_cast<ent::Polyline>(*e1) : nullptr;
    any_poly = pl1 != nullptr || (e2 && ent::entity_cast<ent::Polyline>(*e2));
    if (pl1 != nullptr && *id == first) poly = *pl1;
    if (!any_poly) {
      if (e1) c1 = ed::PickedCurve::from_entity(*e1);
      if (e2) c2 = ed::PickedCurve::from_entity(*e2);
    }
  }
  if (poly) {
    auto res = ed::chamfer_polyline(poly->vertices, poly->closed, p1, p2, st.chamfer_distance1, st.chamfer_distance2);
    if (!res) {
      error(app, ed::chamfer_error_text(res.error()));
    } else if (!res->changed) {
      notice(app, "CHAMFER: Dist=0, segments already meet at shared vertex");
    } else {
      change_in_place<ent::Polyline>(app, first, "CHAMFER", "CHAMFER: Polyline chamfer created",
                                     [&](ent::Polyline& e) { e.vertices = res->vertices; });
    }
    return end_fillet(app, true);
  }
  if (any_poly) {
    error(app, "CHAMFER: Select same polyline twice to chamfer adjacent segments");
    return end_fillet(app, false);
  }
  if (!c1 || !c2) {
    error(app, "CHAMFER: Unsupported entity type");
    return end_fillet(app, false);
  }
  chamfer_curves(app, FilletPick{first, p1, *c1}, st.chamfer_distance1, FilletPick{*id, p2, *c2},
                 st.chamfer_distance2);
  end_fillet(app, false);
}

}  // namespace

void start_chamfer(App& app) {
  EditState& st = edit(app);
  st.chamfer_first.reset();
  st.chamfer_first_point.reset();
  clear_selection(app);
  st.step = EditStep::ChamferFirstDistance;
  say(app, fmt::format("Specify first chamfer distance <{:.4f}>:", st.chamfer_distance1));
}

void start_trim(App& app) {
  EditState& st = edit(app);
  st.edges.clear();
  st.step = EditStep::TrimEdges;
  clear_selection(app);
}

void start_extend(App& app) {
  EditState& st = edit(app);
  st.edges.clear();
  st.step = EditStep::ExtendEdges;
  clear_selection(app);
}

void start_offset(App& app, std::optional<double> distance) {
  EditState& st = edit(app);
  app.command_line.set_active_command("OFFSET");
  st.offset_distance.reset();
  st.offset_source.reset();
  st.offset_multiple = false;
  st.offset_created.clear();
  st.step = EditStep::OffsetDistance;
  app.command_line.pending.offset_prompt_pending = true;
  notice(app, fmt::format("Current settings: Erase source={}  Layer={}", st.offset_erase ? "Yes" : "No",
                          st.offset_layer_current ? "Current" : "Source"));
  if (distance) {
    offset_accept_distance(app, *distance);
    return;
  }
  offset_distance_prompt(app);
}

void start_fillet(App& app) {
  EditState& st = edit(app);
  st.fillet_first.reset();
  st.fillet_first_point.reset();
  clear_selection(app);
  st.step = EditStep::FilletRadius;
  say(app, fmt::format("Current fillet radius = {:.4f}. Specify fillet radius <{:.4f}>:", st.fillet_radius,
                       st.fillet_radius));
}

void offset_set_multiple(App& app) {
  edit(app).offset_multiple = true;
  notice(app, "OFFSET: Multiple mode ON");
  offset_side_prompt(app);
}

void offset_exit(App& app) {
  finish(app);
  notice(app, "OFFSET: Command completed");
}

void offset_undo(App& app) {
  EditState& st = edit(app);
  bool removed = false;
  if (!st.offset_created.empty()) {
    const EntityId id = st.offset_created.back();
    st.offset_created.pop_back();
    auto docs = app.documents->write();
    if (Document* doc = docs->active_document()) removed = doc->remove_entity(id) != nullptr;
  }
  notice(app, removed ? "OFFSET: Last offset removed" : "OFFSET: Nothing to undo");
  if (st.step == EditStep::OffsetSide) {
    offset_side_prompt(app);
  } else {
    offset_object_prompt(app);
  }
}

namespace {

bool running(const App& app, std::string_view name) {
  return app.command_line.active_command == std::optional<std::string>(name);
}

// A command that asks "Select objects:" (or "Select object:") and ends the selection with Enter.
bool selecting_objects(const App& app) {
  return (app.handlers.array_select_pending && running(app, "ARRAY")) ||
         (app.handlers.addselected_select_pending && running(app, "ADDSELECTED")) ||
         (app.handlers.block_select_pending && running(app, "BLOCK")) ||
         (app.handlers.hatch_select_pending && running(app, "HATCH"));
}

// MOVE, COPY, ROTATE, SCALE and MIRROR while they take objects or points.
bool transform_takes_pick(const App& app) {
  using Step = TransformState::Step;
  const Step st = app.handlers.transform.step;
  return st == Step::Select || st == Step::Base || st == Step::Second;
}

bool array_center_pending(const App& app) { return array_prompt_open(app) && app.handlers.array_prompt.step == 5; }

// TEXT's start point, and a second point that shows its height or rotation.
bool text_takes_pick(const App& app) { return running(app, "TEXT") && !app.handlers.text.entry_active; }

bool center_mark_picking(const App& app) {
  return running(app, "CENTERMARK") && !app.command_line.pending.centermark_layer_pending;
}

}  // namespace

bool edit_pick_pending(const App& app) {
  return modify_pick_pending(app) || selecting_objects(app) || transform_takes_pick(app) || array_center_pending(app) ||
         center_mark_picking(app) || text_takes_pick(app);
}

bool modify_pick_pending(const App& app) {
  if (pedit_vertex_pick_pending(app) || paste_pick_pending(app)) return true;
  if (app.command_line.block_base_point_pending && app.command_line.active_command == "BLOCK") return true;
  if (zoom_window_pending(app)) return true;
  switch (app.handlers.edit.step) {
    case EditStep::TrimEdges: case EditStep::TrimObjects: case EditStep::ExtendEdges: case EditStep::ExtendObjects:
    case EditStep::OffsetObject: case EditStep::OffsetSide: case EditStep::FilletFirst: case EditStep::FilletSecond:
    case EditStep::ChamferFirst: case EditStep::ChamferSecond:
      return true;
    default:
      return false;
  }
}

double typed_pick_tolerance(const App& app) {
  // A typed point names the spot exactly; only rounding is allowed for.
  (void)app;
  return 1e-6;
}

void handle_edit_pick(App& app, Vec2 at, double tolerance) {
  if (pedit_vertex_pick_pending(app)) {
    pedit_vertex_pick(app, at);
    return;
  }
  if (paste_pick_pending(app)) {
    place_pasted_entities(app, at);
    return;
  }
  if (block_base_point(app, at)) return;
  if (zoom_window_pending(app)) {
    zoom_window_point(app, at);
    return;
  }
  if (selecting_objects(app) || app.handlers.transform.step == TransformState::Step::Select) {
    select_at_click(app, at, false, tolerance);
    return;
  }
  if (transform_takes_pick(app)) {
    transform_point(app, at);
    return;
  }
  if (array_center_pending(app)) {
    array_center_point(app, at);
    return;
  }
  if (center_mark_picking(app)) {
    center_mark_pick(app, at, tolerance);
    return;
  }
  if (text_takes_pick(app)) {
    text_point(app, at);
    return;
  }
  EditState& st = edit(app);
  switch (st.step) {
    case EditStep::TrimEdges:
    case EditStep::ExtendEdges: {
      const bool extend = st.step == EditStep::ExtendEdges;
      if (const auto id = pick_at(app, at, tolerance)) {
        add_edge(app, *id, extend);
      } else {
        error(app, extend ? "EXTEND: No entity found at that point" : "TRIM: No entity found at that point");
      }
      return;
    }
    case EditStep::TrimObjects: trim_pick(app, at, tolerance); return;
    case EditStep::ExtendObjects: extend_pick(app, at, tolerance); return;
    case EditStep::OffsetObject:
      if (const auto id = pick_at(app, at, tolerance)) {
        st.offset_source = *id;
        st.step = EditStep::OffsetSide;
        offset_side_prompt(app);
      } else {
        error(app, "OFFSET: No entity found at that point");
      }
      return;
    case EditStep::OffsetSide: offset_pick_side(app, at); return;
    case EditStep::FilletFirst:
    case EditStep::FilletSecond: fillet_pick(app, at, tolerance); return;
    case EditStep::ChamferFirst:
    case EditStep::ChamferSecond: chamfer_pick(app, at, tolerance); return;
    default: return;
  }
}

bool edit_numeric_input(App& app, double x) {
  EditState& st = edit(app);
  if (st.step == EditStep::OffsetDistance) {
    offset_accept_distance(app, x);
    return true;
  }
  if (st.step == EditStep::FilletRadius) {
    if (x < 0.0 || !std::isfinite(x)) {
      error(app, "FILLET: Radius cannot be negative");
      return true;
    }
    st.fillet_radius = x;
    st.step = EditStep::FilletFirst;
    say(app, "Select first object:");
    return true;
  }
  if (st.step == EditStep::ChamferFirstDistance) {
    if (x < 0.0 || !std::isfinite(x)) {
      error(app, "CHAMFER: Distance cannot be negative");
      return true;
    }
    st.chamfer_distance1 = x;
    st.step = EditStep::ChamferSecondDistance;
    say(app, fmt::format("Specify second chamfer distance <{:.4f}>:", x));
    return true;
  }
  if (st.step == EditStep::ChamferSecondDistance) {
    // A negative answer takes the first distance.
    st.chamfer_distance2 = x < 0.0 || !std::isfinite(x) ? st.chamfer_distance1 : x;
    st.step = EditStep::ChamferFirst;
    say(app, "Select first line:");
    return true;
  }
  return modify_pick_pending(app);  // a number is no pick: ignored while picks are awaited
}

bool edit_accept_default(App& app) {
  EditState& st = edit(app);
  switch (st.step) {
    case EditStep::TrimEdges: accept_edges(app, false); return true;
    case EditStep::ExtendEdges: accept_edges(app, true); return true;
    case EditStep::OffsetDistance:
      if (app.command_line.pending.offset_through) st.offset_through = true;
      if (st.offset_last_distance && !st.offset_through) {
        offset_accept_distance(app, *st.offset_last_distance);
      } else {
        st.offset_through = true;
        st.step = EditStep::OffsetObject;
        app.command_line.pending.offset_prompt_pending = false;
        offset_object_prompt(app);
      }
      return true;
    case EditStep::FilletRadius:
      st.step = EditStep::FilletFirst;
      say(app, "Select first object:");
      return true;
    case EditStep::OffsetObject:
    case EditStep::OffsetSide:
      offset_exit(app);
      return true;
    case EditStep::ChamferFirstDistance:
      st.step = EditStep::ChamferSecondDistance;
      say(app, fmt::format("Specify second chamfer distance <{:.4f}>:", st.chamfer_distance1));
      return true;
    case EditStep::ChamferSecondDistance:
      st.chamfer_distance2 = st.chamfer_distance1;
      st.step = EditStep::ChamferFirst;
      say(app, "Select first line:");
      return true;
    case EditStep::TrimObjects: case EditStep::ExtendObjects: case EditStep::FilletFirst:
    case EditStep::FilletSecond: case EditStep::ChamferFirst: case EditStep::ChamferSecond:
      clear_selection(app);
      finish(app);
      return true;
    case EditStep::None: return false;
  }
  return false;
}

void cancel_edit(App& app) {
  if (edit(app).step == EditStep::None) return;
  KIT_LOG_INFO(kLogTarget, "modify command cancelled");
  finish(app);
}

}  // namespace orvo::ui::app::handlers
