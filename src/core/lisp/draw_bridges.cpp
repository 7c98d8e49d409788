// The draw bridges of the LISP command function: LINE, CIRCLE, ARC, POINT, TEXT, MTEXT, PLINE,
// ELLIPSE, RECTANGLE and POLYGON. Arguments are checked before anything is created.

#include <orvo/core/lisp/command_bridge.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/text.hpp>

#include <kit/text/utf8.hpp>

#include <charconv>
#include <cmath>
#include <limits>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;
using wirra::Tag;
using wirra::Value;

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// Keeps the vertex list of a polygon allocatable.
constexpr std::int64_t kMaxPolygonSides = 1'000'000;

std::optional<double> number_of(const Value& v) {
  if (v.is_number()) return v.number();
  return std::nullopt;
}

// Puts a created entity on the current layer with ByLayer lineweight (as a new entity typed at the
// command line gets it; the kinds' constructors default to 0.00 mm) and adds it.
void add_created(document::Document& doc, std::unique_ptr<ent::Entity> e) {
  e->properties_mut().layer = doc.layers.current;
  e->properties_mut().lineweight = -1.0f;
  doc.add_entity(std::move(e));
}

}  // namespace

BridgeResult line_command(document::Document& doc, BridgeArgs args) {
  const auto points = collect_points(args);
  if (points.size() < 2) return failure("command LINE: need at least 2 points");
  for (std::size_t k = 1; k < points.size(); ++k) {
    const ent::EntityId id = doc.next_entity_id();
    add_created(doc, std::make_unique<ent::Line>(id, points[k - 1].x, points[k - 1].y, points[k].x, points[k].y));
  }
  return Value::nil();
}

BridgeResult circle_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.empty()) return failure("command CIRCLE: need center point");
  auto centre = value_to_point(args[0]);
  if (!centre) return failure("command CIRCLE: invalid center point");
  if (args.size() < 2) return failure("command CIRCLE: need radius");
  double radius = 0.0;
  if (auto r = number_of(args[1])) {
    radius = *r;
  } else if (auto p = value_to_point(args[1])) {
    radius = std::hypot(p->x - centre->x, p->y - centre->y);
  } else {
    return failure("command CIRCLE: invalid radius");
  }
  const ent::EntityId id = doc.next_entity_id();
  add_created(doc, std::make_unique<ent::Circle>(id, centre->x, centre->y, radius));
  return Value::nil();
}

BridgeResult arc_command(document::Document& doc, BridgeArgs args) {
  if (!args.empty() && args[0].tag() == Tag::Str) {
    const std::string word = kit::utf8::to_upper(args[0].as_str());
    if (word == "C" || word == "CENTER") {
      if (args.size() == 1) return failure("ARC: expected center point");
      std::optional<kit::Vec2> centre, start;
      double included = 0.0;
      bool has_angle = false;
      for (std::size_t i = 1; i < args.size(); ++i) {
        const Value& v = args[i];
        if (v.tag() != Tag::Str) {
          if (auto p = value_to_point(v)) {
            if (!centre) centre = p;
            else if (!start) start = p;
          }
          continue;
        }
        const std::string w = kit::utf8::to_upper(v.as_str());
        if (w != "A" && w != "ANGLE") continue;
        if (i + 1 >= args.size()) break;
        const Value& a = args[++i];
        std::optional<double> angle;
        if (a.is_number()) angle = a.number();
        else if (a.tag() == Tag::Str) angle = parse_real_text(a.as_str());
        has_angle = angle.has_value();
        included = angle.value_or(0.0);
      }
      if (!centre) return failure("ARC: expected center point");
      if (!start) return failure("ARC: expected start point");
      const double radius = std::hypot(start->x - centre->x, start->y - centre->y);
      const double a0 = std::atan2(start->y - centre->y, start->x - centre->x);
      const double a1 = has_angle ? a0 + included * kDegToRad : a0 + kPi;
      const ent::EntityId id = doc.next_entity_id();
      add_created(doc, std::make_unique<ent::Arc>(id, centre->x, centre->y, radius, a0, a1));
      return Value::nil();
    }
  }
  args = skip_empty_strings(args);
  if (args.size() < 3) return failure("command ARC: need center + start + end, or 3 points");
  auto first = value_to_point(args[0]);
  if (!first) return failure("command ARC: could not parse arguments");
  if (args.size() >= 4 && args[1].is_number() && args[2].is_number() && args[3].is_number()) {
    const ent::EntityId id = doc.next_entity_id();
    add_created(doc, std::make_unique<ent::Arc>(id, first->x, first->y, args[1].number(), args[2].number() * kDegToRad,
                                                args[3].number() * kDegToRad));
    return Value::nil();
  }
  auto second = value_to_point(args[1]);
  auto third = value_to_point(args[2]);
  if (!second || !third) return failure("command ARC: could not parse arguments");
  const double x1 = first->x, y1 = first->y, x2 = second->x, y2 = second->y, x3 = third->x, y3 = third->y;
  const double w = 2.0 * (x1 * (y2 - y3) + x2 * (y3 - y1) + x3 * (y1 - y2));
  if (std::abs(w) < 1e-12) return failure("command ARC: points are collinear");
  const double s1 = x1 * x1 + y1 * y1, s2 = x2 * x2 + y2 * y2, s3 = x3 * x3 + y3 * y3;
  const double cx = (s1 * (y2 - y3) + s2 * (y3 - y1) + s3 * (y1 - y2)) / w;
  const double cy = (s1 * (x3 - x2) + s2 * (x1 - x3) + s3 * (x2 - x1)) / w;
  const double radius = std::hypot(x1 - cx, y1 - cy);
  const double a1 = std::atan2(y1 - cy, x1 - cx), a3 = std::atan2(y3 - cy, x3 - cx);
  const ent::EntityId id = doc.next_entity_id();
  add_created(doc, std::make_unique<ent::Arc>(id, cx, cy, radius, w > 0 ? a1 : a3, w > 0 ? a3 : a1));
  return Value::nil();
}

BridgeResult point_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.empty()) return failure("command POINT: need a point");
  auto p = value_to_point(args[0]);
  if (!p) return failure("command POINT: invalid point");
  const ent::EntityId id = doc.next_entity_id();
  add_created(doc, std::make_unique<ent::Point>(id, p->x, p->y));
  return Value::nil();
}

BridgeResult text_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.size() < 2) return failure("command TEXT: need position and text");
  auto at = value_to_point(args[0]);
  if (!at) return failure("command TEXT: invalid position");
  double height = 2.5, rotation = 0.0;
  const Value* text = &args[1];
  if (args.size() == 3) {
    height = number_of(args[1]).value_or(2.5);
    text = &args[2];
  } else if (args.size() >= 4) {
    height = number_of(args[1]).value_or(2.5);
    rotation = number_of(args[2]).value_or(0.0);
    text = &args[3];
  }
  std::string contents = value_to_text(*text);
  if (contents.empty()) return Value::nil();
  const ent::EntityId id = doc.next_entity_id();
  auto t = std::make_unique<ent::Text>(id, std::move(contents), *at, height);
  t->rotation = rotation;
  t->style = "STANDARD";
  t->width_factor = 1.0;
  add_created(doc, std::move(t));
  return Value::nil();
}

BridgeResult mtext_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.size() < 2) return failure("command MTEXT: need position and text");
  auto at = value_to_point(args[0]);
  if (!at) return failure("command MTEXT: invalid position");
  double height = 2.5;
  const Value* text = &args[1];
  if (args.size() >= 3) {
    height = number_of(args[1]).value_or(2.5);
    text = &args[2];
  }
  std::string contents = value_to_text(*text);
  if (contents.empty()) return Value::nil();
  const ent::EntityId id = doc.next_entity_id();
  add_created(doc, make_mtext(id, std::move(contents), at->x, at->y, height));
  return Value::nil();
}

BridgeResult pline_command(document::Document& doc, BridgeArgs args) {
  std::vector<ent::PolylineVertex> vertices;
  bool closed = false;
  double start_width = 0.0, end_width = 0.0;
  const auto width_of = [](const Value& v) { return v.is_number() ? v.number() : 0.0; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const Value& v = args[i];
    if (v.tag() != Tag::Str) {
      if (auto p = value_to_point(v)) vertices.push_back(ent::PolylineVertex{p->x, p->y, 0.0, 0.0, 0.0});
      continue;
    }
    const std::string word = kit::utf8::to_upper(v.as_str());
    if (word == "C" || word == "CLOSE") {
      closed = true;
    } else if (word == "U" || word == "UNDO") {
      if (!vertices.empty()) vertices.pop_back();
    } else if (word == "W" || word == "WIDTH") {
      if (i + 1 < args.size()) start_width = width_of(args[i + 1]);
      if (i + 2 < args.size()) end_width = width_of(args[i + 2]);
      i += 2;
    } else if (word == "S" || word == "SECOND") {
      if (i + 1 >= args.size()) break;
      auto second = value_to_point(args[i + 1]);
      if (!second) {
        ++i;
        continue;
      }
      if (i + 2 >= args.size()) break;
      auto end = value_to_point(args[i + 2]);
      i += 2;
      if (!end) continue;
      if (!vertices.empty()) {
        auto& last = vertices.back();
        const double ux = last.x - second->x, uy = last.y - second->y;
        const double vx = end->x - second->x, vy = end->y - second->y;
        const double h = std::atan2(ux * vy - uy * vx, ux * vx + uy * vy) / 2.0;
        last.bulge = std::abs(h) < 1e-12 ? 0.0 : -1.0 / std::tan(h);
        last.start_width = start_width;
        last.end_width = end_width;
      }
      vertices.push_back(ent::PolylineVertex{end->x, end->y, 0.0, 0.0, 0.0});
    }
  }
  if (vertices.size() < 2) return failure("command PLINE: need at least 2 points");
  const ent::EntityId id = doc.next_entity_id();
  add_created(doc, std::make_unique<ent::Polyline>(id, std::move(vertices), closed));
  return Value::nil();
}

BridgeResult ellipse_command(document::Document& doc, BridgeArgs args) {
  args = skip_empty_strings(args);
  if (args.size() < 3) return failure("command ELLIPSE: need center, axis endpoint, ratio");
  auto centre = value_to_point(args[0]);
  if (!centre) return failure("command ELLIPSE: invalid center");
  auto axis_end = value_to_point(args[1]);
  if (!axis_end) return failure("command ELLIPSE: invalid axis endpoint");
  auto ratio = number_of(args[2]);
  if (!ratio) return failure("command ELLIPSE: invalid ratio");
  const double r = std::clamp(*ratio, 0.001, 1.0);
  const ent::EntityId id = doc.next_entity_id();
  add_created(doc, std::make_unique<ent::Ellipse>(id, *centre, *axis_end - *centre, r, 0.0, kTwoPi));
  return Value::nil();
}

BridgeResult rectangle_command(document::Document& doc, BridgeArgs args) {
  const auto points = collect_points(args);
  if (points.size() < 2) return failure("command RECTANGLE: need two corner points");
  const kit::Vec2 p = points[0], q = points[1];
  std::vector<ent::PolylineVertex> vertices{
      {p.x, p.y, 0.0, 0.0, 0.0}, {q.x, p.y, 0.0, 0.0, 0.0}, {q.x, q.y, 0.0, 0.0, 0.0}, {p.x, q.y, 0.0, 0.0, 0.0}};
  const ent::EntityId id = doc.next_entity_id();
  add_created(doc, std::make_unique<ent::Polyline>(id, std::move(vertices), true));
  return Value::nil();
}

BridgeResult polygon_command(document::Document& doc, BridgeArgs args) {
  if (args.size() < 3) return failure("POLYGON: too few arguments");
  std::int64_t sides = 0;
  if (args[0].tag() == Tag::Int) {
    sides = args[0].as_int();
  } else if (args[0].tag() == Tag::Real) {
    const double r = args[0].as_real();
    sides = std::isnan(r) ? 0
                          : static_cast<std::int64_t>(std::clamp(std::trunc(r), -2147483648.0, 2147483647.0));
  } else {
    return failure("POLYGON: expected side count");
  }
  if (sides < 3) return failure("POLYGON: need at least 3 sides");
  if (sides > kMaxPolygonSides) return failure("POLYGON: too many sides");
  const Value& c = args[1];
  if (!c.is_cons() || !c.car().is_number() || !c.cdr().is_cons() || !c.cdr().car().is_number())
    return failure("POLYGON: expected center point");
  const kit::Vec2 centre{c.car().number(), c.cdr().car().number()};
  bool inscribed = true;
  std::optional<double> radius;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i].tag() == Tag::Str) {
      const std::string w = kit::utf8::to_upper(args[i].as_str());
      if (w == "I" || w == "INSCRIBED") inscribed = true;
      else if (w == "C" || w == "CIRCUMSCRIBED") inscribed = false;
    } else if (args[i].is_number() && !radius) {
      radius = args[i].number();
    }
  }
  if (!radius) return failure("POLYGON: expected radius");
  const double n = static_cast<double>(sides);
  const double r = inscribed ? *radius : *radius / std::cos(kPi / n);
  std::vector<ent::PolylineVertex> vertices;
  vertices.reserve(static_cast<std::size_t>(sides));
  for (std::int64_t j = 0; j < sides; ++j) {
    const double a = static_cast<double>(j) * kTwoPi / n + kPi / 2.0;
    vertices.push_back(ent::PolylineVertex{centre.x + r * std::cos(a), centre.y + r * std::sin(a), 0.0, 0.0, 0.0});
  }
  auto polygon = std::make_unique<ent::Polyline>(doc.next_entity_id(), std::move(vertices), true);
  polygon->properties_mut().lineweight = -1.0f;
  doc.add_entity(std::move(polygon));
  return Value::nil();
}

}  // namespace orvo::core::lisp
