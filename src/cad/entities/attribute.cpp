#include <orvo/cad/entities/attribute.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/cad/text_utils.hpp>

#include <kit/hash.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::cad::entities {

namespace {

constexpr double kRadToDeg = 180.0 / kPi;

bool box_hit(const Bounds2D& b, Point2 p, double t) {
  return p.x >= b.min.x - t && p.x <= b.max.x + t && p.y >= b.min.y - t && p.y <= b.max.y + t;
}

std::uint64_t digest(std::string_view a, std::string_view b) {
  kit::SipHasher13 h(0, 0);
  h.write_str(a);
  h.write_str(b);
  return h.finish();
}

std::size_t chars(std::string_view s) { return kit::utf8::code_point_count(s); }

}  // namespace

std::string_view attribute_display_label(AttributeDisplay mode) {
  switch (mode) {
    case AttributeDisplay::On: return "ON (all attributes visible)";
    case AttributeDisplay::Off: return "OFF (all attributes hidden)";
    case AttributeDisplay::Normal: break;
  }
  return "Normal (per-attribute visibility)";
}

void AttributePlacement::translate(double dx, double dy) {
  pos += Point2{dx, dy};
  if (alignment_point) *alignment_point += Point2{dx, dy};
}

void AttributePlacement::rotate(Point2 base, double angle) {
  pos = rotate_point(pos, base, angle);
  if (alignment_point) *alignment_point = rotate_point(*alignment_point, base, angle);
  rotation += angle * kRadToDeg;
}

void AttributePlacement::scale(Point2 base, double factor) {
  pos = scale_point(pos, base, factor);
  if (alignment_point) *alignment_point = scale_point(*alignment_point, base, factor);
  height *= std::abs(factor);
}

void AttributePlacement::mirror(Point2 a, Point2 b) {
  pos = mirror_point(pos, a, b);
  if (alignment_point) *alignment_point = mirror_point(*alignment_point, a, b);
  rotation = -rotation;
}

void AttributePlacement::draw_text(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen,
                                   core::paint::Rgba8 color, bool highlighted, std::string_view text) const {
  const kit::Vec2f p = to_screen(pos);
  const float span = std::abs(to_screen(Point2{pos.x, pos.y + height}).y - p.y);
  const core::paint::Rgba8 c = highlighted ? core::paint::Rgba8{0, 150, 255, 255} : color;
  painter.text(p, core::paint::Anchor::BottomLeft, text, core::paint::FontSpec{{}, std::max(8.0f, span)}, c);
}

Attrib::Attrib(EntityId id, std::string attribute_tag, std::string attribute_value, Point2 pos, double height)
    : value(std::move(attribute_value)), tag(std::move(attribute_tag)) {
  id_ = id;
  place.pos = pos;
  place.height = height;
}

AttributeRecord Attrib::record() const {
  AttributeRecord r;
  r.value = value;
  r.tag = tag;
  r.insertion = place.pos;
  r.alignment_point = place.alignment_point;
  r.height = place.height;
  r.rotation = place.rotation;
  r.width_factor = place.width_factor;
  r.halign = place.halign;
  r.valign = place.valign;
  r.flags = flags;
  r.known_width = known_width;
  return r;
}

std::uint64_t Attrib::cache_key() const { return digest(tag, value); }

void Attrib::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                  bool highlighted) const {
  if (!attribute_shown(record())) return;
  place.draw_text(painter, to_screen, color, highlighted, value);
}

bool Attrib::hit_test(Point2 p, double tolerance) const { return box_hit(bounds(), p, tolerance); }

std::vector<SnapPoint> Attrib::snap_points() const { return {{SnapPointKind::Insertion, place.pos.x, place.pos.y}}; }

bool Attrib::move_grip(std::size_t index, Point2 to) {
  if (index != 0) return false;
  place.pos = to;
  return true;
}

bool Attrib::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool Attrib::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

AttDef::AttDef(EntityId id, std::string definition_tag, std::string definition_prompt, std::string default_text,
               Point2 pos, double height)
    : default_value(std::move(default_text)), tag(std::move(definition_tag)), prompt(std::move(definition_prompt)) {
  id_ = id;
  place.pos = pos;
  place.height = height;
  place.style = "STANDARD";
}

Attrib AttDef::instantiate(EntityId id, Point2 offset) const {
  Attrib a(id, tag, default_value, place.pos, place.height);
  a.place = place;
  a.place.translate(offset.x, offset.y);
  a.flags = flags;
  a.prompt = prompt;
  a.attribute_option = attribute_option;
  a.properties_mut() = properties_;
  return a;
}

Bounds2D AttDef::bounds() const {
  const double n = static_cast<double>(
      std::max<std::size_t>({chars(tag), chars(prompt), chars(text_utils::display_text(default_value)), 1}));
  const double c = place.width_factor * place.height * 0.85 * (n + 0.5);
  Point2 anchor = place.alignment_point.value_or(place.pos);
  double x = 0.0;
  switch (place.halign) {
    case 0:
      x = place.pos.x;
      anchor.y = place.pos.y;
      break;
    case 2: x = anchor.x - c; break;
    default: x = anchor.x - c / 2.0; break;
  }
  double lo = anchor.y, hi = anchor.y + place.height;
  if (place.valign == 3) {
    lo = anchor.y - place.height;
    hi = anchor.y;
  } else if (place.valign == 2) {
    lo = anchor.y - place.height / 2.0;
    hi = anchor.y + place.height / 2.0;
  }
  return Bounds2D{{x, lo}, {x + c, hi}};
}

std::uint64_t AttDef::cache_key() const { return digest(tag, default_value); }

void AttDef::draw(core::paint::Painter& painter, const core::paint::ScreenMap& to_screen, core::paint::Rgba8 color,
                  bool highlighted) const {
  place.draw_text(painter, to_screen, color, highlighted, "<" + tag + ">");
}

bool AttDef::hit_test(Point2 p, double tolerance) const { return box_hit(bounds(), p, tolerance); }

std::vector<SnapPoint> AttDef::snap_points() const { return {{SnapPointKind::Insertion, place.pos.x, place.pos.y}}; }

bool AttDef::move_grip(std::size_t index, Point2 to) {
  if (index != 0) return false;
  place.pos = to;
  return true;
}

bool AttDef::crosses_window(Point2 min, Point2 max) const { return box_overlaps_window(bounds(), min, max); }
bool AttDef::inside_window(Point2 min, Point2 max) const { return box_inside_window(bounds(), min, max); }

}  // namespace orvo::cad::entities
