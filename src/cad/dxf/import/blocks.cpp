#include <orvo/cad/dxf/import/blocks.hpp>

#include <orvo/cad/dxf/import/block_records.hpp>
#include <orvo/cad/dxf/import/entity_conversion.hpp>
#include <orvo/cad/dxf/import/hatch_loops.hpp>
#include <orvo/cad/dxf/import/properties.hpp>
#include <orvo/cad/dxf/import/raw_records.hpp>
#include <orvo/core/document/geometry.hpp>

#include <tarsk/entities/curves.hpp>
#include <tarsk/entities/hatch.hpp>
#include <tarsk/entities/mleader.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/log.hpp>
#include <kit/num_text.hpp>
#include <kit/overloaded.hpp>
#include <kit/par.hpp>
#include <kit/stopwatch.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace orvo::cad::dxf::import {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dxf::import::blocks";
constexpr double kTwoPi = 2.0 * std::numbers::pi;

namespace blk = core::document::block;
using core::document::BlockEntity;
using core::document::BPoint;
using tarsk::DxfEntityKind;

double reduce_angle(double a) {
  double r = std::fmod(a, kTwoPi);
  if (r < 0.0) r += kTwoPi;
  return r;
}

// The entity's object system: none for +Z.
struct EntityOcs {
  std::optional<core::document::Ocs> ocs;
  bool mirror = false;
  bool reversing = false;

  BPoint to_xy(const tarsk::Point3D& p) const {
    if (!ocs) return {p.x, p.y};
    return ocs->to_world({p.x, p.y}, p.z);
  }
};

EntityOcs entity_ocs(const tarsk::Point3D& n) {
  EntityOcs out;
  if (std::fabs(n.x) <= 1e-10 && std::fabs(n.y) <= 1e-10 && std::fabs(n.z - 1.0) <= 1e-10) return out;
  out.ocs = core::document::Ocs::from_normal({n.x, n.y, n.z});
  const core::document::Ocs& o = *out.ocs;
  out.mirror = std::fabs(o.x.x + 1.0) < 1e-10 && std::fabs(o.x.y) < 1e-10 && std::fabs(o.x.z) < 1e-10 &&
               std::fabs(o.y.x) < 1e-10 && std::fabs(o.y.y - 1.0) < 1e-10 && std::fabs(o.y.z) < 1e-10;
  out.reversing = o.x.x * o.y.y - o.x.y * o.y.x < 0.0;
  return out;
}

struct RecordColor {
  std::uint16_t aci = 256;
  std::optional<std::uint32_t> true_color;
};
RecordColor record_color(const tarsk::Color& c) {
  return std::visit(kit::overloaded{
                        [](const tarsk::color::ByLayer&) { return RecordColor{256, std::nullopt}; },
                        [](const tarsk::color::ByBlock&) { return RecordColor{0, std::nullopt}; },
                        [](const tarsk::color::Index& i) { return RecordColor{i.index, std::nullopt}; },
                        [](const tarsk::color::TrueColor& t) {
                          return RecordColor{7, (std::uint32_t{t.r} << 16) | (std::uint32_t{t.g} << 8) | t.b};
                        },
                    },
                    c);
}

template <class R>
void common_of(R& r, const tarsk::EntityCommon& c) {
  r.layer = c.layer;
  const RecordColor col = record_color(c.color);
  r.color = col.aci;
  r.true_color = col.true_color;
  r.lineweight = c.lineweight;
}
template <class R>
void stroke_of(R& r, const tarsk::EntityCommon& c) {
  common_of(r, c);
  r.linetype = c.linetype;
  r.linetype_scale = c.linetype_scale;
}

StyleFont font_of(const StyleFontMap& fonts, std::string_view style, std::string_view default_font) {
  const auto it = fonts.find(kit::utf8::to_upper(style));
  if (it == fonts.end()) return StyleFont{std::string(default_font), 1.0};
  return it->second;
}

// First pair of `code` read as a number; 0 when missing or not a number.
double first_number(const std::vector<tarsk::RawPair>& pairs, std::int32_t code) {
  for (const tarsk::RawPair& p : pairs) {
    if (p.code != code) continue;
    const auto v = kit::parse_f64(kit::utf8::trim(p.value));
    return v ? *v : 0.0;
  }
  return 0.0;
}

std::optional<BlockEntity> convert_raw_block(const tarsk::ProxyEntity& raw, const EntityOcs& eo) {
  if (auto e = read_raw_ellipse(raw)) {
    blk::Ellipse r;
    r.center = {e->center.x, e->center.y};
    r.major_axis = {e->major_axis.x, e->major_axis.y};
    r.ratio = e->ratio;
    r.start_param = e->start_param;
    r.end_param = e->end_param;
    if (eo.mirror) {
      r.start_param = reduce_angle(kTwoPi - e->end_param);
      r.end_param = reduce_angle(kTwoPi - e->start_param);
    }
    stroke_of(r, raw.common);
    return r;
  }
  if (auto s = read_raw_spline(raw)) {
    blk::Spline r;
    r.degree = s->degree;
    for (const kit::Vec3& p : s->control_points) r.control_points.push_back({p.x, p.y});
    for (const kit::Vec3& p : s->fit_points) r.fit_points.push_back({p.x, p.y});
    r.knots = s->knots;
    r.weights = s->weights;
    r.closed = (s->flags & 1) != 0;
    stroke_of(r, raw.common);
    return r;
  }
  if (auto w = read_raw_raster(raw, "WIPEOUT")) {
    std::vector<kit::Vec2> corners = w->clip_vertices;
    if (corners.size() == 2 && w->clip_type != 2) {
      // A rectangular boundary is stored as two opposite corners.
      const kit::Vec2 a = corners[0], b = corners[1];
      corners = {a, {b.x, a.y}, b, {a.x, b.y}};
    }
    blk::Wipeout out;
    for (const kit::Vec2 v : corners) {
      const double u = v.x + 0.5, t = v.y + 0.5;
      out.vertices.push_back(eo.to_xy({w->insertion.x + u * w->u_vector.x + t * w->v_vector.x,
                                       w->insertion.y + u * w->u_vector.y + t * w->v_vector.y,
                                       w->insertion.z + u * w->u_vector.z + t * w->v_vector.z}));
    }
    if (out.vertices.size() <= 2) return std::nullopt;
    common_of(out, raw.common);
    return out;
  }
  if (auto img = read_raw_raster(raw, "IMAGE")) {
    // The image file is found through the drawing's objects, which the block road does not see.
    blk::Image out;
    out.insertion = eo.to_xy({img->insertion.x, img->insertion.y, img->insertion.z});
    out.u_vector = eo.to_xy({img->u_vector.x, img->u_vector.y, 0.0});
    out.v_vector = eo.to_xy({img->v_vector.x, img->v_vector.y, 0.0});
    out.width_px = img->size_u;
    out.height_px = img->size_v;
    out.image_flag = (img->display & 1) != 0;
    out.brightness = static_cast<std::uint16_t>(std::max<std::int16_t>(img->brightness, 0));
    out.contrast = static_cast<std::uint16_t>(std::max<std::int16_t>(img->contrast, 0));
    out.fade = static_cast<std::uint16_t>(std::max<std::int16_t>(img->fade, 0));
    common_of(out, raw.common);
    return out;
  }
  if (raw.original_type == "ACAD_PROXY_ENTITY") {
    // A proxy's graphics are not decoded here: its location stands in for it.
    blk::Point r;
    r.position = {first_number(raw.raw_data, 10), first_number(raw.raw_data, 20)};
    common_of(r, raw.common);
    return r;
  }
  // Kinds the library keeps raw (hatches, leaders, ...) have no record form yet.
  return std::nullopt;
}

blk::Attrib attrib_record(const tarsk::EntityCommon& c, const EntityOcs& eo, const StyleFontMap& fonts,
                          const std::string& text, const std::string& tag, const std::string& prompt,
                          const std::string& style, const tarsk::Point3D& position,
                          const std::optional<tarsk::Point3D>& second, tarsk::TextHAlign halign,
                          tarsk::TextVAlign valign, double height, double rotation, double width_factor,
                          double oblique, std::int16_t flags) {
  const StyleFont sf = font_of(fonts, style, "txt");
  blk::Attrib r;
  r.value = text;
  r.tag = tag;
  r.prompt = prompt;
  r.style = style;
  r.font = sf.font;
  const bool use_second = halign != tarsk::TextHAlign::Left && second.has_value();
  r.position = eo.to_xy(use_second ? *second : position);
  r.height = height;
  r.rotation = rotation;
  r.width_factor = width_factor * sf.width_factor;
  r.oblique_angle = oblique;
  r.flags = static_cast<std::uint16_t>(flags);
  r.has_fields = c.xdictionary_handle.has_value();
  r.halign = static_cast<std::uint8_t>(halign);
  r.valign = static_cast<std::uint8_t>(valign);
  common_of(r, c);
  return r;
}

// The reference point an entity votes with in the R12 repair.
std::optional<BPoint> voter_point(const BlockEntity& b) {
  return std::visit(kit::overloaded{
                        [](const blk::Circle& r) -> std::optional<BPoint> { return r.center; },
                        [](const blk::Arc& r) -> std::optional<BPoint> { return r.center; },
                        [](const blk::Text& r) -> std::optional<BPoint> { return r.position; },
                        [](const blk::Polyline& r) -> std::optional<BPoint> {
                          if (r.vertices.empty()) return std::nullopt;
                          return BPoint{r.vertices.front().x, r.vertices.front().y};
                        },
                        [](const blk::Solid& r) -> std::optional<BPoint> { return r.corner1; },
                        [](const blk::Attrib& r) -> std::optional<BPoint> { return r.position; },
                        [](const blk::Ellipse& r) -> std::optional<BPoint> { return r.center; },
                        [](const blk::Spline& r) -> std::optional<BPoint> {
                          if (!r.control_points.empty()) return r.control_points.front();
                          if (!r.fit_points.empty()) return r.fit_points.front();
                          return std::nullopt;
                        },
                        [](const blk::Point& r) -> std::optional<BPoint> { return r.position; },
                        [](const auto&) -> std::optional<BPoint> { return std::nullopt; },
                    },
                    b);
}

// Applies mirror type 1 (x), 2 (y) or 3 (both); true when the record changed.
bool mirror_record(BlockEntity& b, int type) {
  const double sx = (type == 1 || type == 3) ? -1.0 : 1.0;
  const double sy = (type == 2 || type == 3) ? -1.0 : 1.0;
  auto m = [&](BPoint& p) { p = {p.x * sx, p.y * sy}; };
  const bool flips = type != 3;
  return std::visit(kit::overloaded{
                        [&](blk::Circle& r) { m(r.center); return true; },
                        [&](blk::Point& r) { m(r.position); return true; },
                        [&](blk::Arc& r) {
                          m(r.center);
                          if (std::fabs(r.end_angle - r.start_angle) >= kTwoPi - 1e-9) {
                            r.start_angle = 0.0;
                            r.end_angle = kTwoPi;
                            return true;
                          }
                          const double s = r.start_angle, e = r.end_angle;
                          if (type == 1) {
                            r.start_angle = reduce_angle(std::numbers::pi - e);
                            r.end_angle = reduce_angle(std::numbers::pi - s);
                          } else if (type == 2) {
                            r.start_angle = reduce_angle(kTwoPi - e);
                            r.end_angle = reduce_angle(kTwoPi - s);
                          } else {
                            r.start_angle = reduce_angle(s + std::numbers::pi);
                            r.end_angle = reduce_angle(e + std::numbers::pi);
                          }
                          return true;
                        },
                        [&](blk::Text& r) { m(r.position); return true; },
                        [&](blk::Attrib& r) { m(r.position); return true; },
                        [&](blk::Polyline& r) {
                          for (blk::PolylineVertex& v : r.vertices) {
                            v.x *= sx;
                            v.y *= sy;
                            if (flips) v.bulge = -v.bulge;
                          }
                          return true;
                        },
                        [&](blk::Solid& r) {
                          m(r.corner1);
                          m(r.corner2);
                          m(r.corner3);
                          m(r.corner4);
                          return true;
                        },
                        [&](blk::Ellipse& r) {
                          m(r.center);
                          m(r.major_axis);
                          if (flips) {
                            const double s = r.start_param, e = r.end_param;
                            r.start_param = reduce_angle(kTwoPi - e);
                            r.end_param = reduce_angle(kTwoPi - s);
                          }
                          return true;
                        },
                        [&](blk::Spline& r) {
                          for (BPoint& p : r.control_points) m(p);
                          for (BPoint& p : r.fit_points) m(p);
                          return true;
                        },
                        [](auto&) { return false; },
                    },
                    b);
}

}  // namespace

int font_file_class(std::string_view font) {
  const std::string lower = kit::utf8::to_lower(font);
  auto ends_with = [&](std::string_view suffix) {
    return lower.size() >= suffix.size() && lower.compare(lower.size() - suffix.size(), suffix.size(), suffix) == 0;
  };
  if (ends_with(".ttf") || ends_with(".otf")) return 2;
  if (lower.empty() || lower == "txt" || lower == "txt.shx" || lower == "simplex" || lower == "simplex.shx") return 0;
  return 1;
}

StyleFontMap build_style_font_map(const tarsk::DxfDocument& source) {
  StyleFontMap fonts;
  for (const auto& [name, st] : source.text_styles) {
    const std::string key = kit::utf8::to_upper(st.name);
    const auto it = fonts.find(key);
    if (it == fonts.end()) {
      fonts.emplace(key, StyleFont{st.font, st.width_factor});
    } else if (font_file_class(st.font) > font_file_class(it->second.font)) {
      it->second = StyleFont{st.font, st.width_factor};
    }
  }
  return fonts;
}

std::optional<BlockEntity> convert_block_entity(const tarsk::DxfEntity& e, const StyleFontMap& fonts,
                                                std::span<const tarsk::DxfLinetype> linetypes) {
  const tarsk::EntityCommon& c = e.common();
  const EntityOcs eo = entity_ocs(c.extrusion);
  const DxfEntityKind kind = e.kind();
  if (eo.ocs && !eo.mirror) {
    switch (kind) {
      case DxfEntityKind::Circle:
      case DxfEntityKind::Arc:
      case DxfEntityKind::Polyline:
      case DxfEntityKind::LwPolyline:
      case DxfEntityKind::Insert:
      case DxfEntityKind::Solid:
      case DxfEntityKind::Trace: return std::nullopt;
      default: break;
    }
  }
  switch (kind) {
    case DxfEntityKind::Line: {
      const auto* r = tarsk::entity_cast<tarsk::Line>(e);
      if (r == nullptr) return std::nullopt;
      blk::Line out;
      out.start = {r->start.x, r->start.y};
      out.end = {r->end.x, r->end.y};
      stroke_of(out, c);
      return out;
    }
    case DxfEntityKind::Point: {
      const auto* r = tarsk::entity_cast<tarsk::Point>(e);
      if (r == nullptr) return std::nullopt;
      blk::Point out;
      out.position = {r->location.x, r->location.y};
      common_of(out, c);
      return out;
    }
    case DxfEntityKind::ProxyEntity: {
      const auto* r = tarsk::entity_cast<tarsk::ProxyEntity>(e);
      if (r == nullptr) return std::nullopt;
      if (auto out = convert_raw_block(*r, eo)) return out;
      break;  // solids and the other raw kinds take the entity road below
    }
    case DxfEntityKind::Circle: {
      const auto* r = tarsk::entity_cast<tarsk::Circle>(e);
      if (r == nullptr) return std::nullopt;
      blk::Circle out;
      out.center = eo.to_xy(r->center);
      out.radius = r->radius;
      stroke_of(out, c);
      return out;
    }
    case DxfEntityKind::Arc: {
      const auto* r = tarsk::entity_cast<tarsk::Arc>(e);
      if (r == nullptr) return std::nullopt;
      const double a0 = r->start_angle * std::numbers::pi / 180.0, a1 = r->end_angle * std::numbers::pi / 180.0;
      double start = a0, end = a1;
      if (eo.ocs) {
        const core::document::Ocs& o = *eo.ocs;
        auto world = [&](double a) {
          return std::atan2(std::sin(a) * o.y.y + std::cos(a) * o.x.y, std::sin(a) * o.y.x + std::cos(a) * o.x.x);
        };
        start = world(a0);
        end = world(a1);
        if (eo.reversing) std::swap(start, end);
      }
      blk::Arc out;
      out.center = eo.to_xy(r->center);
      out.radius = r->radius;
      out.start_angle = reduce_angle(start);
      out.end_angle = reduce_angle(end);
      stroke_of(out, c);
      return out;
    }
    case DxfEntityKind::Text: {
      const auto* r = tarsk::entity_cast<tarsk::Text>(e);
      if (r == nullptr) return std::nullopt;
      const StyleFont sf = font_of(fonts, r->style, "txt");
      blk::Text out;
      if (r->alignment_point) out.alignment_point = eo.to_xy(*r->alignment_point);
      out.text = r->content;
      out.style = r->style;
      out.font = sf.font;
      out.position = eo.to_xy(r->position);
      out.height = r->height;
      out.rotation = r->rotation;
      out.width_factor = r->width_factor * sf.width_factor;
      out.oblique_angle = r->oblique_angle;
      out.has_fields = c.xdictionary_handle.has_value();
      out.halign = static_cast<std::uint8_t>(r->halign);
      out.valign = static_cast<std::uint8_t>(r->valign);
      common_of(out, c);
      return out;
    }
    case DxfEntityKind::Polyline: {
      const auto* r = tarsk::entity_cast<tarsk::Polyline>(e);
      if (r == nullptr) return std::nullopt;
      // Meshes need the document's mesh kinds, which arrive with later entity work.
      if (r->polyline_type == tarsk::PolylineType::PolygonMesh ||
          r->polyline_type == tarsk::PolylineType::PolyfaceMesh) {
        return std::nullopt;
      }
      blk::Polyline out;
      for (const tarsk::Vertex& v : r->vertices) {
        const bool face_marker = std::find(v.common.subclass_markers.begin(), v.common.subclass_markers.end(),
                                           "AcDbFaceRecord") != v.common.subclass_markers.end();
        const bool no_faces = v.face_indices == std::array<std::int16_t, 4>{0, 0, 0, 0};
        const bool face_flag = (v.flags & 128) != 0 && !((v.flags & 64) != 0 && no_faces);
        if (face_marker || face_flag) continue;
        const BPoint p = eo.to_xy(v.location);
        out.vertices.push_back({p.x, p.y, eo.reversing ? -v.bulge : v.bulge, v.start_width, v.end_width});
      }
      out.closed = r->closed;
      stroke_of(out, c);
      return out;
    }
    case DxfEntityKind::LwPolyline: {
      const auto* r = tarsk::entity_cast<tarsk::LwPolyline>(e);
      if (r == nullptr) return std::nullopt;
      const EntityOcs own = entity_ocs(r->extrusion);
      blk::Polyline out;
      for (const tarsk::LwVertex& v : r->vertices) {
        const BPoint p = own.to_xy({v.x, v.y, r->elevation});
        out.vertices.push_back({p.x, p.y, own.reversing ? -v.bulge : v.bulge,
                                v.start_width > 0.0 ? v.start_width : r->const_width,
                                v.end_width > 0.0 ? v.end_width : r->const_width});
      }
      out.closed = (r->flag & 1) != 0;
      stroke_of(out, c);
      return out;
    }
    case DxfEntityKind::Insert: {
      const auto* r = tarsk::entity_cast<tarsk::Insert>(e);
      if (r == nullptr) return std::nullopt;
      blk::Insert out;
      out.block_name = r->block_name;
      out.position = eo.to_xy(r->position);
      out.x_scale = r->x_scale;
      out.y_scale = r->y_scale;
      out.rotation = r->rotation;
      if (eo.mirror) {
        out.rotation = -out.rotation;
        out.x_scale = -out.x_scale;
      }
      common_of(out, c);
      return out;
    }
    case DxfEntityKind::Solid:
    case DxfEntityKind::Trace: {
      const tarsk::Point3D* corners[4] = {nullptr, nullptr, nullptr, nullptr};
      if (const auto* s = tarsk::entity_cast<tarsk::Solid>(e)) {
        corners[0] = &s->corner1, corners[1] = &s->corner2, corners[2] = &s->corner3, corners[3] = &s->corner4;
      } else if (const auto* t = tarsk::entity_cast<tarsk::Trace>(e)) {
        corners[0] = &t->corner1, corners[1] = &t->corner2, corners[2] = &t->corner3, corners[3] = &t->corner4;
      } else {
        return std::nullopt;
      }
      if (kind == DxfEntityKind::Solid) {
        blk::Solid out;
        out.corner1 = eo.to_xy(*corners[0]);
        out.corner2 = eo.to_xy(*corners[1]);
        out.corner3 = eo.to_xy(*corners[2]);
        out.corner4 = eo.to_xy(*corners[3]);
        common_of(out, c);
        return out;
      }
      blk::Trace out;
      out.corner1 = eo.to_xy(*corners[0]);
      out.corner2 = eo.to_xy(*corners[1]);
      out.corner3 = eo.to_xy(*corners[2]);
      out.corner4 = eo.to_xy(*corners[3]);
      common_of(out, c);
      return out;
    }
    case DxfEntityKind::AttDef: {
      const auto* r = tarsk::entity_cast<tarsk::AttDef>(e);
      if (r == nullptr) return std::nullopt;
      return attrib_record(c, eo, fonts, r->default_value, r->tag, r->prompt, r->style_name, r->position,
                           r->second_point, r->halign, r->valign, r->height, r->rotation, r->width_factor,
                           r->oblique_angle, r->flags);
    }
    case DxfEntityKind::Attrib: {
      const auto* r = tarsk::entity_cast<tarsk::Attrib>(e);
      if (r == nullptr) return std::nullopt;
      return attrib_record(c, eo, fonts, r->value, r->tag, std::string(), r->style_name, r->position,
                           r->second_point, r->halign, r->valign, r->height, r->rotation, r->width_factor,
                           r->oblique_angle, r->flags);
    }
    case DxfEntityKind::Face3D: {
      const auto* r = tarsk::entity_cast<tarsk::Face3D>(e);
      if (r == nullptr) return std::nullopt;
      blk::Face3D out;
      out.corner1 = eo.to_xy(r->corner1);
      out.corner2 = eo.to_xy(r->corner2);
      out.corner3 = eo.to_xy(r->corner3);
      out.corner4 = eo.to_xy(r->corner4);
      for (std::size_t i = 0; i < 4; ++i) out.edge_visible[i] = (r->edge_flags & (1 << i)) == 0;
      common_of(out, c);
      return out;
    }
    case DxfEntityKind::Dimension: {
      const auto* r = tarsk::entity_cast<tarsk::Dimension>(e);
      if (r == nullptr) return std::nullopt;
      blk::Dimension out;
      out.points = {{r->definition_point.x, r->definition_point.y},
                    {r->text_midpoint.x, r->text_midpoint.y},
                    {r->ext_line1_start.x, r->ext_line1_start.y},
                    {r->ext_line2_start.x, r->ext_line2_start.y}};
      out.block_name = r->block_name;
      common_of(out, c);
      return out;
    }
    case DxfEntityKind::MText: {
      const auto* r = tarsk::entity_cast<tarsk::MText>(e);
      if (r == nullptr) return std::nullopt;
      const StyleFont sf = font_of(fonts, r->style, "");
      const EntityOcs own = entity_ocs(r->extrusion);
      blk::MText out;
      out.text = r->content;
      out.style = r->style;
      out.font = sf.font;
      out.position = own.ocs ? own.to_xy(r->position) : BPoint{r->position.x, r->position.y};
      out.height = r->height;
      out.width = r->width;
      out.rotation = r->rotation * 57.29577951308232;
      out.attachment = static_cast<std::uint8_t>(r->attachment);
      out.has_fields = c.xdictionary_handle.has_value();
      common_of(out, c);
      return out;
    }
    case DxfEntityKind::Ray:
    case DxfEntityKind::XLine: {
      tarsk::Point3D base, dir;
      if (const auto* ray = tarsk::entity_cast<tarsk::Ray>(e)) {
        base = ray->start, dir = ray->direction;
      } else if (const auto* xl = tarsk::entity_cast<tarsk::XLine>(e)) {
        base = xl->base_point, dir = xl->direction;
      } else {
        return std::nullopt;
      }
      const BPoint b = eo.to_xy(base), d = eo.to_xy({dir.x, dir.y, 0.0});
      if (kind == DxfEntityKind::Ray) {
        blk::Ray out;
        out.base_point = b;
        out.direction = d;
        common_of(out, c);
        return out;
      }
      blk::XLine out;
      out.base_point = b;
      out.direction = d;
      common_of(out, c);
      return out;
    }
    case DxfEntityKind::Ellipse: {
      const auto* r = tarsk::entity_cast<tarsk::Ellipse>(e);
      if (r == nullptr) return std::nullopt;
      blk::Ellipse out;
      out.center = {r->center.x, r->center.y};
      out.major_axis = {r->major_axis.x, r->major_axis.y};
      out.ratio = r->ratio;
      out.start_param = r->start_param;
      out.end_param = r->end_param;
      if (eo.mirror) {
        out.start_param = reduce_angle(kTwoPi - r->end_param);
        out.end_param = reduce_angle(kTwoPi - r->start_param);
      }
      stroke_of(out, c);
      return out;
    }
    case DxfEntityKind::Hatch: {
      const auto* r = tarsk::entity_cast<tarsk::Hatch>(e);
      if (r == nullptr) return std::nullopt;
      blk::Hatch out;
      out.pattern_name = r->pattern_name;
      std::string_view bare = r->pattern_name;
      if (!bare.empty() && bare.front() == '_') bare.remove_prefix(1);
      out.solid_fill = kit::iequals_ascii(bare, "SOLID");
      for (const entities::HatchLoop& loop : hatch_loops(*r)) {
        core::document::BlockHatchLoop record;
        for (const entities::Point2 p : loop.to_points()) record.points.push_back(eo.to_xy({p.x, p.y, r->elevation}));
        record.flags = static_cast<std::int32_t>(loop.path_type);
        if (!record.points.empty()) out.loops.push_back(std::move(record));
      }
      if (out.loops.empty()) return std::nullopt;
      if (const auto g = hatch_gradient(*r)) {
        out.gradient = core::document::HatchGradient{g->name, g->angle, g->centered, g->one_color, g->tint,
                                                     {g->color1, g->color2}};
      }
      out.pattern_angle = r->pattern_angle;
      out.pattern_scale = r->pattern_scale;
      out.pattern_double = r->pattern_double;
      for (const entities::PatternLine& l : hatch_pattern_lines(*r)) {
        out.pattern_lines.push_back({l.angle, l.base, l.offset, l.dashes});
      }
      out.style = static_cast<std::uint8_t>(r->style);
      common_of(out, c);
      return out;
    }
    case DxfEntityKind::Wipeout: {
      const auto* r = tarsk::entity_cast<tarsk::Wipeout>(e);
      if (r == nullptr) return std::nullopt;
      blk::Wipeout out;
      for (const tarsk::Point3D& v : r->clip_vertices) {
        const double u = v.x + 0.5, w = v.y + 0.5;
        out.vertices.push_back(eo.to_xy({r->insertion_point.x + u * r->u_vector.x + w * r->v_vector.x,
                                         r->insertion_point.y + u * r->u_vector.y + w * r->v_vector.y,
                                         r->insertion_point.z + u * r->u_vector.z + w * r->v_vector.z}));
      }
      if (out.vertices.size() <= 2) return std::nullopt;
      common_of(out, c);
      return out;
    }
    case DxfEntityKind::MLeader: {
      // The leader lines (through the landing and along the dogleg); the content is not kept.
      const auto* r = tarsk::entity_cast<tarsk::MLeader>(e);
      if (r == nullptr) return std::nullopt;
      blk::MLeader out;
      for (const tarsk::MLeaderLeader& leader : r->context.leaders) {
        for (const tarsk::MLeaderLine& line : leader.lines) {
          std::vector<BPoint> points;
          for (const tarsk::Point3D& v : line.vertices) points.push_back(eo.to_xy(v));
          points.push_back(eo.to_xy(leader.last_leader_point));
          if (r->enable_dogleg && leader.has_dogleg && leader.dogleg_length > 0.0) {
            const tarsk::Point3D& p = leader.last_leader_point;
            const tarsk::Point3D& d = leader.dogleg_vector;
            points.push_back(eo.to_xy({p.x + d.x * leader.dogleg_length, p.y + d.y * leader.dogleg_length, p.z}));
          }
          out.leader_lines.push_back(std::move(points));
        }
      }
      if (out.leader_lines.empty()) return std::nullopt;
      out.arrow_size = r->context.arrow_head_size;
      common_of(out, c);
      return out;
    }
    default: break;
  }
  // Kinds without a mapping of their own take the document entity and its record form.
  auto entity = convert_entity_with_ocs(e, entities::EntityId{0}, linetypes);
  if (entity) {
    if (auto record = entity_to_block_entity(**entity, nullptr)) return record;
  }
  KIT_LOG_DEBUG(kLogTarget, "Block entity type {} not supported — skipped", kind_display_name(kind));
  return std::nullopt;
}

std::optional<std::string> best_visibility_state(std::span<const core::document::VisibilityState> states,
                                                 const std::set<std::uint64_t>& visible, std::size_t entity_count) {
  std::optional<std::string> best;
  std::int64_t best_score = std::numeric_limits<std::int64_t>::min();
  for (const core::document::VisibilityState& s : states) {
    if (s.entities.empty()) continue;
    const std::set<std::uint64_t> members(s.entities.begin(), s.entities.end());
    std::int64_t common = 0;
    for (const std::uint64_t i : members) common += visible.count(i) != 0 ? 1 : 0;
    const auto size = static_cast<std::int64_t>(members.size());
    const auto vsize = static_cast<std::int64_t>(visible.size());
    if (size == vsize && common == vsize) return s.name;
    const std::int64_t score = visible.size() < entity_count ? 2 * common - (size - common) - (vsize - common) : -size;
    if (!best || score > best_score) {
      best = s.name;
      best_score = score;
    }
  }
  return best;
}

std::size_t r12_ocs_repair(std::string_view block_name, std::vector<BlockEntity>& list) {
  if (list.size() <= 10) return 0;
  double min_x = std::numeric_limits<double>::infinity(), min_y = min_x;
  double max_x = -min_x, max_y = -min_x;
  std::size_t lines = 0;
  for (const BlockEntity& b : list) {
    if (const auto* l = std::get_if<blk::Line>(&b)) {
      for (const BPoint p : {l->start, l->end}) {
        min_x = std::fmin(min_x, p.x), min_y = std::fmin(min_y, p.y);
        max_x = std::fmax(max_x, p.x), max_y = std::fmax(max_y, p.y);
      }
      ++lines;
    }
  }
  if (lines < 3 || !(min_x < max_x) || !(min_y < max_y)) return 0;
  const double mx = 0.2 * (max_x - min_x), my = 0.2 * (max_y - min_y);
  auto inside = [&](double x, double y) {
    return min_x - mx <= x && x <= max_x + mx && min_y - my <= y && y <= max_y + my;
  };
  std::array<std::uint32_t, 4> votes{0, 0, 0, 0};
  std::size_t voters = 0;
  for (const BlockEntity& b : list) {
    const auto p = voter_point(b);
    if (!p) continue;
    ++voters;
    if (inside(p->x, p->y)) ++votes[0];
    if (inside(-p->x, p->y)) ++votes[1];
    if (inside(p->x, -p->y)) ++votes[2];
    if (inside(-p->x, -p->y)) ++votes[3];
  }
  int winner = 0;
  for (int t = 1; t < 4; ++t) {
    if (votes[static_cast<std::size_t>(t)] > votes[static_cast<std::size_t>(winner)]) winner = t;
  }
  if (winner == 0) return 0;
  const double margin = std::max(2.0, 0.05 * static_cast<double>(voters));
  if (static_cast<double>(votes[static_cast<std::size_t>(winner)]) - static_cast<double>(votes[0]) < margin) return 0;
  std::size_t changed = 0;
  for (BlockEntity& b : list) changed += mirror_record(b, winner) ? 1 : 0;
  if (changed > 0) {
    KIT_LOG_INFO(kLogTarget,
                 "R12 OCS repair: block '{}' — transform type {} applied to {} entities (votes: id={}, negX={}, "
                 "negY={}, negXY={})",
                 block_name, winner, changed, votes[0], votes[1], votes[2], votes[3]);
  }
  return changed;
}

std::optional<BuiltBlock> build_block_definition(const tarsk::DxfBlock& block, const StyleFontMap& fonts,
                                                 std::span<const tarsk::DxfLinetype> linetypes,
                                                 const std::map<std::string, BlockVisibilityData>& vis, bool r12) {
  const std::string upper = kit::utf8::to_upper(block.name);
  if (upper.find("MODEL_SPACE") != std::string::npos || upper.find("PAPER_SPACE") != std::string::npos) {
    return std::nullopt;
  }
  BuiltBlock built;
  core::document::BlockDefinition& def = built.definition;
  def.name = block.name;
  def.base_point = core::document::sanitized_base_point(block.name, {block.base_point.x, block.base_point.y});
  def.description = block.description;
  def.xref_path = block.xref_path;
  for (const tarsk::DxfEntityBox& e : block.entities) {
    const std::string handle = handle_text(e->handle());
    auto record = convert_block_entity(*e, fonts, linetypes);
    if (!record) {
      ++built.dropped[entity_report_name(*e)];
      continue;
    }
    def.entities.push_back(std::move(*record));
    def.entity_shown.push_back(e->common().visible);
    def.entity_xdata.push_back(e->common().xdata.blocks.empty()
                                   ? std::nullopt
                                   : std::optional<std::vector<entities::XDataGroup>>(convert_xdata(e->common().xdata)));
    if (!handle.empty() && handle != "0") def.handle_index[handle] = def.entities.size() - 1;
  }
  if (r12) r12_ocs_repair(def.name, def.entities);
  if (const auto it = vis.find(block.name); it != vis.end()) {
    const BlockVisibilityData& data = it->second;
    def.visibility_grip = data.parameter_point;
    for (const auto& [state_name, handles] : data.states) {
      core::document::VisibilityState state{state_name, {}};
      for (const std::string& h : handles) {
        if (const auto found = def.handle_index.find(kit::ascii_upper(h)); found != def.handle_index.end()) {
          state.entities.push_back(found->second);
        }
      }
      def.visibility_states.push_back(std::move(state));
    }
    if (data.current_state < def.visibility_states.size()) {
      def.default_visibility_state = def.visibility_states[data.current_state].name;
    } else if (!def.entities.empty() && !def.visibility_states.empty()) {
      std::set<std::uint64_t> shown;
      for (std::size_t i = 0; i < def.entities.size(); ++i) {
        if (def.is_shown(i)) shown.insert(i);
      }
      def.default_visibility_state = best_visibility_state(def.visibility_states, shown, def.entities.size());
    }
  }
  def.is_xref = (block.flags & 4) != 0;
  def.is_overlay = (block.flags & 8) != 0;
  def.xref_status = def.is_xref && def.entities.empty() ? core::document::XrefStatus::Unresolved
                                                        : core::document::XrefStatus::Loaded;
  if (!built.dropped.empty()) {
    std::size_t total = 0;
    std::string summary;
    for (const auto& [kind_name, count] : built.dropped) {
      total += count;
      if (!summary.empty()) summary += ", ";
      summary += fmt::format("{}×{}", kind_name, count);
    }
    KIT_LOG_WARN(kLogTarget, "[DXF] blok '{}': {} çocuk DÜŞÜRÜLDÜ: {}", block.name, total, summary);
    if (kit::env::get("ORVO_BLOCKCHILD_TRACE")) {
      kit::diag::eprintln("[blockchild/dxf] {}: {} düştü: {}", block.name, total, summary);
    }
  }
  return built;
}

std::map<std::string, std::size_t> import_blocks(const tarsk::DxfDocument& source, core::document::Document& doc,
                                                 const DxfPrescan& prescan) {
  const StyleFontMap fonts = build_style_font_map(source);
  const std::vector<tarsk::DxfLinetype> linetypes = installed_linetypes();
  const bool r12 = source.header.version == tarsk::DxfVersion::R12;

  kit::Stopwatch pass1;
  std::vector<const tarsk::DxfBlock*> blocks;
  blocks.reserve(source.blocks.size());
  for (const auto& [name, b] : source.blocks) blocks.push_back(&b);
  auto built = kit::par::map_indexed<std::optional<BuiltBlock>>(blocks.size(), [&](std::size_t i) {
    return build_block_definition(*blocks[i], fonts, linetypes, prescan.vis, r12);
  });
  std::size_t count = 0;
  for (const auto& b : built) count += b ? 1 : 0;
  KIT_LOG_INFO(kLogTarget, "[PERF]   pass1: {}ms ({} blocks)", static_cast<std::uint64_t>(pass1.elapsed_ms()), count);

  std::map<std::string, std::size_t> dropped;
  for (std::optional<BuiltBlock>& b : built) {
    if (!b) continue;
    for (const auto& [kind_name, n] : b->dropped) dropped[kind_name] += n;
    core::document::BlockDefinition& def = b->definition;
    if (const tarsk::DxfBlockRecord* record = source.find_block_record(def.name)) {
      for (const tarsk::RawPair& p : record->extra_codes) {
        const std::string_view value = kit::utf8::trim(p.value);
        if (p.code == 70) def.insertion_units = kit::parse_int<std::int16_t>(value).value_or(0);
        if (p.code == 280) def.allow_explode = value != "0";
        if (p.code == 281) def.scale_uniformly = value == "1";
      }
    }
    std::string name = def.name;
    doc.blocks.insert_or_assign(std::move(name), std::move(def));
  }

  kit::Stopwatch pass2;
  std::size_t given_states = 0;
  std::set<std::string> sources;
  for (const auto& [anon_name, true_name] : prescan.anon) {
    const core::document::BlockDefinition* truth = doc.block(true_name);
    if (truth == nullptr || truth->visibility_states.empty()) continue;
    sources.insert(true_name);
  }
  for (const auto& [anon_name, true_name] : prescan.anon) {
    if (sources.count(true_name) == 0) continue;
    const core::document::BlockDefinition truth = *doc.block(true_name);
    core::document::BlockDefinition* copy = doc.block_mut(anon_name);
    if (copy == nullptr) continue;
    if (copy->entities.size() != truth.entities.size()) {
      KIT_LOG_WARN(kLogTarget,
                   "Anonymous block '{}' -> '{}': Entity count mismatch (anon={}, true={}), skipping visibility states",
                   anon_name, true_name, copy->entities.size(), truth.entities.size());
      continue;
    }
    copy->visibility_states.insert(copy->visibility_states.end(), truth.visibility_states.begin(),
                                   truth.visibility_states.end());
    if (truth.visibility_grip) copy->visibility_grip = truth.visibility_grip;
    const bool truth_hides = std::find(truth.entity_shown.begin(), truth.entity_shown.end(), false) != truth.entity_shown.end();
    const bool copy_all_shown = std::find(copy->entity_shown.begin(), copy->entity_shown.end(), false) == copy->entity_shown.end();
    if (truth_hides && copy_all_shown && copy->entity_shown.size() == truth.entity_shown.size()) {
      copy->entity_shown = truth.entity_shown;
    }
    std::set<std::uint64_t> shown;
    for (std::size_t i = 0; i < copy->entities.size(); ++i) {
      if (copy->is_shown(i)) shown.insert(i);
    }
    if (auto state = best_visibility_state(truth.visibility_states, shown, copy->entities.size())) {
      copy->default_visibility_state = *state;
      KIT_LOG_INFO(kLogTarget, "Anonymous block '{}' -> '{}': baked state='{}'", anon_name, true_name, *state);
    } else {
      KIT_LOG_WARN(kLogTarget, "Anonymous block '{}' -> '{}': NO match! baked_visible={}", anon_name, true_name,
                   shown.size());
    }
    ++given_states;
  }
  KIT_LOG_INFO(kLogTarget, "[PERF]   pass2 (visibility): {}ms", static_cast<std::uint64_t>(pass2.elapsed_ms()));
  if (given_states > 0) KIT_LOG_INFO(kLogTarget, "Applied visibility states to {} anonymous blocks", given_states);
  KIT_LOG_INFO(kLogTarget, "Total blocks imported: {}", doc.blocks.size());
  return dropped;
}

}  // namespace orvo::cad::dxf::import
