#include <orvo/cad/entities/insert.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/text_utils.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace orvo::cad::entities {

namespace {

std::atomic<std::uint8_t> g_attribute_display{0};

constexpr core::paint::Rgba8 kHighlight{0, 150, 255, 255};
constexpr core::paint::Rgba8 kHighlightSquare{0, 100, 200, 255};
constexpr float kDiamond = 8.0f;

constexpr std::array<std::string_view, 21> kUnitNames{
    "Unitless",   "Inches",      "Feet",       "Miles",      "Millimeters", "Centimeters",       "Meters",
    "Kilometers", "Microinches", "Mils",       "Yards",      "Angstroms",   "Nanometers",        "Microns",
    "Decimeters", "Decameters",  "Hectometers", "Gigameters", "Astronomical Units", "Light Years", "Parsecs"};

bool blank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

Point2 turn(Point2 v, double degrees) {
  const double a = degrees * kDegToRad;
  const double c = std::cos(a), s = std::sin(a);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void shift_attribute(AttributeRecord& a, Point2 d) {
  a.insertion += d;
  if (a.alignment_point) *a.alignment_point += d;
}

}  // namespace

AttributeDisplay attribute_display_mode() { return static_cast<AttributeDisplay>(g_attribute_display.load()); }
void set_attribute_display_mode(AttributeDisplay mode) { g_attribute_display.store(static_cast<std::uint8_t>(mode)); }

bool attribute_shown(const AttributeRecord& a) {
  switch (attribute_display_mode()) {
    case AttributeDisplay::On: return true;
    case AttributeDisplay::Off: return false;
    case AttributeDisplay::Normal: break;
  }
  return !a.invisible();
}

Bounds2D AttributeRecord::bounds() const {
  const std::string shown = text_utils::display_text(value);
  const double h = height;
  const double n = static_cast<double>(std::max<std::size_t>(kit::utf8::code_point_count(shown), 1));
  double w = width_factor * h * 0.6 * n;
  if (known_width && *known_width > 0) w = *known_width;
  const Point2 anchor = (alignment_point && (halign != 0 || valign != 0)) ? *alignment_point : insertion;
  double a = 0.0;
  if (halign == 1 || halign == 4) a = -w / 2;
  if (halign == 2) a = -w;
  double v = 0.0;
  if (halign == 3 || halign == 5) {
    v = 0.0;
  } else if (halign == 4) {
    v = -h / 3;
  } else if (valign == 1) {
    v = h / 3;
  } else if (valign == 2) {
    v = -h / 2;
  } else if (valign == 3) {
    v = -h;
  }
  const double r = rotation * kDegToRad;
  const Point2 d{std::cos(r), std::sin(r)}, nrm{-std::sin(r), std::cos(r)};
  Bounds2D b = Bounds2D::empty();
  b.add(anchor + d * a + nrm * v);
  b.add(anchor + d * (a + w) + nrm * v);
  b.add(anchor + d * (a + w) + nrm * (v + h));
  b.add(anchor + d * a + nrm * (v + h));
  return b;
}

std::optional<std::vector<Point2>> clip_boundary_polygon(const std::vector<Point2>& points, bool is_polygon) {
  if (points.size() < 2) return std::nullopt;
  if (points.size() > 2) return points;
  if (is_polygon) return std::nullopt;
  const Point2 a = points[0], b = points[1];
  // A NaN coordinate takes the first point's value.
  const auto lo = [](double p, double q) { return std::isnan(q) ? p : std::min(p, q); };
  const auto hi = [](double p, double q) { return std::isnan(q) ? p : std::max(p, q); };
  const Point2 mn{lo(a.x, b.x), lo(a.y, b.y)}, mx{hi(a.x, b.x), hi(a.y, b.y)};
  constexpr double kEps = 2.220446049250313e-16;
  if (!(mx.x - mn.x >= kEps) || !(mx.y - mn.y >= kEps)) return std::nullopt;
  return std::vector<Point2>{{mn.x, mn.y}, {mx.x, mn.y}, {mx.x, mx.y}, {mn.x, mx.y}};
}

std::string_view insert_unit_name(std::uint8_t unit) { return unit < kUnitNames.size() ? kUnitNames[unit] : ""; }

Insert::Insert(EntityId id, std::string name, double x, double y) : block_name(std::move(name)), insertion_point{x, y} {
  id_ = id;
}

Point2 Insert::to_world(Point2 local) const {
  return insertion_point + turn({local.x * x_scale, local.y * y_scale}, rotation);
}

void Insert::clear_caches() {
  cached_bounds.reset();
  cached_primitives.reset();
}

Bounds2D Insert::bounds() const {
  Bounds2D b = cached_bounds ? *cached_bounds : Bounds2D{insertion_point, insertion_point};
  for (const AttributeRecord& a : attributes) {
    if (!attribute_shown(a) || blank(text_utils::display_text(a.value))) continue;
    b.add(a.bounds());
  }
  if (clip_enabled && !clip_inverted && clip_boundary.size() >= 2) {
    if (const auto poly = clip_boundary_polygon(clip_boundary, clip_polygonal)) {
      Bounds2D clip = Bounds2D::empty();
      for (const Point2& p : *poly) clip.add(to_world(p));
      b.min = {std::max(b.min.x, clip.min.x), std::max(b.min.y, clip.min.y)};
      b.max = {std::min(b.max.x, clip.max.x), std::min(b.max.y, clip.max.y)};
    }
  }
  return b;
}

std::string_view Insert::type_name() const {
  if (column_count > 1 || row_count > 1) return "Rectangular Array";
  if (dynamic_block) {
    const auto& acts = dynamic_block->actions;
    const auto has = [&](DynamicActionKind k) {
      return std::any_of(acts.begin(), acts.end(), [&](const DynamicAction& a) { return a.kind == k; });
    };
    if (has(DynamicActionKind::PolarStretch)) return "Polar Array";
    if (has(DynamicActionKind::Array)) return "Rectangular Array";
  }
  return "Block Reference";
}

void Insert::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                  bool highlighted) const {
  const core::paint::Rgba8 c = highlighted ? kHighlight : color;
  const kit::Vec2f s = to_screen(insertion_point);
  const std::array<kit::Vec2f, 4> diamond{kit::Vec2f{s.x, s.y - kDiamond}, kit::Vec2f{s.x + kDiamond, s.y},
                                          kit::Vec2f{s.x, s.y + kDiamond}, kit::Vec2f{s.x - kDiamond, s.y}};
  if (c != core::paint::Rgba8{0, 0, 0, 0}) painter.polyline(diamond, true, core::paint::Stroke{1.0f, c});
  painter.text({s.x + 10.0f, s.y}, core::paint::Anchor::MiddleLeft, block_name, core::paint::FontSpec{{}, 10.0f}, c);
  for (const AttributeRecord& a : attributes) {
    if (!attribute_shown(a)) continue;
    const kit::Vec2f at = to_screen(a.insertion);
    const kit::Vec2f up = to_screen(a.insertion + Point2{0, a.height});
    const float size = std::max(8.0f, std::hypot(up.x - at.x, up.y - at.y));
    painter.text(at, core::paint::Anchor::BottomLeft, a.value, core::paint::FontSpec{{}, size}, c);
  }
  if (highlighted) {
    const auto square = [&](kit::Vec2f p) {
      painter.rect({{p.x - 4.0f, p.y - 4.0f}, {p.x + 4.0f, p.y + 4.0f}}, kHighlightSquare,
                   core::paint::Stroke{0.0f, core::paint::Rgba8::clear()});
    };
    square(s);
    for (const AttributeRecord& a : attributes) square(to_screen(a.insertion));
  }
}

bool Insert::hit_test(Point2 p, double tolerance) const { return insert_hit_test(*this, p, tolerance); }

bool insert_hit_test(const Insert& ins, Point2 p, double t) {
  if (ins.clip_enabled && ins.clip_boundary.size() >= 2) {
    if (const auto poly = clip_boundary_polygon(ins.clip_boundary, ins.clip_polygonal); poly && poly->size() >= 3) {
      std::vector<Point2> world;
      world.reserve(poly->size());
      for (const Point2& q : *poly) world.push_back(ins.to_world(q));
      if (point_in_polygon(world, p) == ins.clip_inverted) return false;
    }
  }
  for (const AttributeRecord& a : ins.attributes) {
    const Bounds2D b = a.bounds();
    if (p.x >= b.min.x - t && p.x <= b.max.x + t && p.y >= b.min.y - t && p.y <= b.max.y + t) return true;
  }
  const bool in_cached = !ins.cached_bounds || (p.x >= ins.cached_bounds->min.x - t && p.x <= ins.cached_bounds->max.x + t &&
                                                p.y >= ins.cached_bounds->min.y - t && p.y <= ins.cached_bounds->max.y + t);
  if (in_cached && ins.cached_primitives && !ins.cached_primitives->empty()) {
    for (const BlockPrimitive& prim : *ins.cached_primitives) {
      if (primitive_hit(prim, p, t)) return true;
    }
    return false;
  }
  return std::abs(p.x - ins.insertion_point.x) <= 2 * t && std::abs(p.y - ins.insertion_point.y) <= 2 * t;
}

std::vector<SnapPoint> Insert::grip_list() const {
  std::vector<SnapPoint> out;
  const auto push = [&](SnapPointKind k, Point2 p) { out.push_back({k, p.x, p.y}); };
  bool flip_shown = false;
  if (dynamic_block) {
    for (const DynamicParameter& par : dynamic_block->parameters) {
      if (par.kind != DynamicParameterKind::Flip) continue;
      flip_shown = entity_visible_in_state(*dynamic_block, par.handle, visibility_state);
      break;
    }
  }
  if (!flip_shown) push(SnapPointKind::Insertion, insertion_point);
  const std::vector<DynamicRotation> rotations = dynamic_rotations();
  const auto turned = [&](Point2 p) {
    for (const DynamicRotation& r : rotations) p = rotate_point(p, to_world(r.base_point), r.angle);
    return p;
  };
  for (const AttributeRecord& a : attributes) {
    push(SnapPointKind::Insertion, turned(a.insertion));
    push(SnapPointKind::Insertion, turned(a.alignment_point.value_or(a.insertion)));
  }
  if (!lookup_labels.empty()) {
    Point2 at = insertion_point + Point2{-20, 20};
    if (lookup_grip_position) {
      const Point2 local = rotate_by_dynamic_parameters(*lookup_grip_position);
      at = insertion_point + Point2{local.x * x_scale, local.y * y_scale};
    }
    push(SnapPointKind::Perpendicular, at);
  }
  if (!dynamic_block) return out;
  const DynamicBlockData& data = *dynamic_block;
  const auto grip_of = [&](DynamicGripKind k) -> const DynamicGrip* {
    for (const DynamicGrip& g : data.grips) {
      if (g.kind == k) return &g;
    }
    return nullptr;
  };
  const auto param_of = [&](DynamicParameterKind k) -> const DynamicParameter* {
    for (const DynamicParameter& p : data.parameters) {
      if (p.kind == k) return &p;
    }
    return nullptr;
  };
  if (find_wildcard_lookup_action(data.actions)) {
    Point2 at = insertion_point + Point2{-20, 20};
    if (const DynamicGrip* g = grip_of(DynamicGripKind::Lookup)) at = to_world(rotate_by_dynamic_parameters(g->position));
    push(SnapPointKind::Perpendicular, at);
  }
  const auto linear = linear_parameters(data.parameters);
  if (std::any_of(linear.begin(), linear.end(), [&](const DynamicParameter* p) {
        return entity_visible_in_state(data, p->handle, visibility_state);
      })) {
    for (const Point2& p : linear_grip_points()) push(SnapPointKind::Midpoint, p);
  }
  if (const DynamicParameter* xy = param_of(DynamicParameterKind::XY);
      xy && entity_visible_in_state(data, xy->handle, visibility_state)) {
    if (const DynamicGrip* g = grip_of(DynamicGripKind::XY)) {
      const Point2 array_term{column_spacing * (std::max<int>(column_count, 1) - 1),
                              row_spacing * (std::max<int>(row_count, 1) - 1)};
      push(SnapPointKind::Quadrant, to_world(rotate_by_dynamic_parameters(g->position)) + turn(array_term, rotation));
    }
  }
  if (const DynamicParameter* flip = param_of(DynamicParameterKind::Flip);
      flip && entity_visible_in_state(data, flip->handle, visibility_state)) {
    if (const DynamicGrip* g = grip_of(DynamicGripKind::Flip)) {
      push(SnapPointKind::Tangent, to_world(rotate_by_dynamic_parameters(g->position)));
    }
  }
  for (const Point2& p : rotation_grip_points()) push(SnapPointKind::Node, p);
  for (const auto& [index, p] : move_grip_points()) push(SnapPointKind::Center, p);
  return out;
}

bool Insert::move_grip(std::size_t index, Point2 to) {
  if (index == 0) {
    const Point2 d = to - insertion_point;
    insertion_point = to;
    for (AttributeRecord& a : attributes) shift_attribute(a, d);
    clear_caches();
    return true;
  }
  const std::size_t k = (index - 1) / 2;
  if (k >= attributes.size()) return false;
  AttributeRecord& a = attributes[k];
  const Point2 grabbed = (index % 2 == 1) ? a.insertion : a.alignment_point.value_or(a.insertion);
  shift_attribute(a, to - grabbed);
  clear_caches();
  return true;
}

void Insert::translate(double dx, double dy) {
  insertion_point += Point2{dx, dy};
  for (AttributeRecord& a : attributes) shift_attribute(a, {dx, dy});
  clear_caches();
}

void Insert::rotate(Point2 base, double angle) {
  insertion_point = rotate_point(insertion_point, base, angle);
  const double degrees = angle / kDegToRad;
  rotation += degrees;
  for (AttributeRecord& a : attributes) {
    a.insertion = rotate_point(a.insertion, base, angle);
    if (a.alignment_point) *a.alignment_point = rotate_point(*a.alignment_point, base, angle);
    a.rotation += degrees;
  }
  clear_caches();
}

void Insert::scale(Point2 base, double factor) {
  insertion_point = scale_point(insertion_point, base, factor);
  x_scale *= factor;
  y_scale *= factor;
  z_scale *= factor;
  column_spacing *= std::abs(factor);
  row_spacing *= std::abs(factor);
  for (AttributeRecord& a : attributes) {
    a.insertion = scale_point(a.insertion, base, factor);
    if (a.alignment_point) *a.alignment_point = scale_point(*a.alignment_point, base, factor);
    a.height *= std::abs(factor);
  }
  clear_caches();
}

void Insert::mirror(Point2 p1, Point2 p2) {
  if ((p2 - p1).length_squared() < kMirrorLineTolerance) return;
  insertion_point = mirror_point(insertion_point, p1, p2);
  rotation = -rotation;
  x_scale = -x_scale;
  for (AttributeRecord& a : attributes) {
    a.insertion = mirror_point(a.insertion, p1, p2);
    if (a.alignment_point) *a.alignment_point = mirror_point(*a.alignment_point, p1, p2);
    a.rotation = -a.rotation;
  }
  clear_caches();
}

bool Insert::crosses_window(Point2 min, Point2 max) const {
  if (!box_overlaps_window(bounds(), min, max)) return false;
  for (const AttributeRecord& a : attributes) {
    if (box_overlaps_window(a.bounds(), min, max)) return true;
  }
  if (column_count >= 2 || row_count >= 2 || !cached_primitives || cached_primitives->empty()) return true;
  return block_primitives_cross_window(*cached_primitives, min, max);
}

bool Insert::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
