#include <orvo/cad/dxf/import/block_records.hpp>

#include <orvo/cad/entities/acis_body.hpp>
#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/arc_text.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/face3d.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mleader.hpp>
#include <orvo/cad/entities/mpolygon.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/cad/entities/surface.hpp>
#include <orvo/cad/entities/text.hpp>

#include <kit/log.hpp>
#include <kit/overloaded.hpp>
#include <kit/text/utf8.hpp>

#include <array>
#include <cmath>
#include <numbers>

namespace orvo::cad::dxf::import {

namespace {

constexpr std::string_view kLogTarget = "orvo::cad::dxf::import::blocks";
constexpr double kTwoPi = 2.0 * std::numbers::pi;

namespace ent = cad::entities;
namespace blk = core::document::block;
using core::document::BlockEntity;

constexpr std::array<std::string_view, 13> kPatternNames{"Continuous", "Dashed", "Dotted", "DashDot", "DashDotDot",
                                                        "Hidden", "Center", "Phantom", "Border", "Divide",
                                                        "ByLayer", "ByBlock", "Custom"};

// The record linetype: the entity's name when it has one, else the pattern's variant name.
std::string record_linetype(const ent::EntityProperties& p) {
  if (!kit::utf8::trim(p.linetype).empty()) return p.linetype;
  return std::string(kPatternNames[static_cast<std::size_t>(p.linetype_pattern.kind)]);
}

template <class R>
void fill_common(R& r, const ent::EntityProperties& p) {
  r.layer = p.layer;
  const core::document::BlockColor c = core::document::block_color_of(p.color);
  r.color = c.color;
  r.true_color = c.true_color;
  r.lineweight = core::document::block_lineweight_of(p.lineweight);
}

template <class R>
void fill_stroke(R& r, const ent::EntityProperties& p) {
  fill_common(r, p);
  r.linetype = record_linetype(p);
  r.linetype_scale = p.linetype_scale;
}

std::string style_font(const core::document::TextStyleTable* styles, std::string_view style) {
  if (styles == nullptr) return {};
  const core::document::TextStyle* s = styles->get(style);
  return s != nullptr ? s->font : std::string();
}

bool has_field_code(std::string_view text) {
  const std::size_t open = text.find("%<");
  return open != std::string_view::npos && text.find(">%", open + 2) != std::string_view::npos;
}

kit::Vec2 unit_or_x(kit::Vec2 d) {
  const double len = std::hypot(d.x, d.y);
  if (!(len > 0.0)) return {1.0, 0.0};
  return {d.x / len, d.y / len};
}

template <class T>
std::unique_ptr<ent::Entity> with_props(std::unique_ptr<T> e, const std::string& layer, std::uint16_t aci,
                                        std::optional<std::uint32_t> true_color) {
  ent::EntityProperties& p = e->properties_mut();
  p.layer = layer;
  p.color = entity_color_of(aci, true_color);
  return e;
}

std::unique_ptr<ent::Entity> text_entity(ent::EntityId id, const std::string& value, kit::Vec2 at,
                                         std::optional<kit::Vec2> align, double height, double rotation,
                                         std::uint8_t halign, std::uint8_t valign, std::string style,
                                         double width_factor, double oblique) {
  auto t = std::make_unique<ent::Text>(id, value, at, height);
  t->rotation = rotation;
  t->style = std::move(style);
  t->width_factor = width_factor;
  t->oblique_angle = oblique;
  t->halign = static_cast<ent::TextHAlign>(std::min<std::uint8_t>(halign, 5));
  t->valign = static_cast<ent::TextVAlign>(valign <= 3 ? valign : 0);
  if (halign != 0 || (valign != 0 && valign <= 3)) {
    t->alignment_point = align ? *align : at;
  } else if (valign > 3) {
    t->alignment_point = align ? *align : at;
  }
  return t;
}

}  // namespace

entities::EntityColor entity_color_of(std::uint16_t aci, std::optional<std::uint32_t> true_color) {
  if (true_color) {
    const std::uint32_t v = *true_color;
    return ent::ColorRgb{static_cast<std::uint8_t>((v >> 16) & 0xFF), static_cast<std::uint8_t>((v >> 8) & 0xFF),
                         static_cast<std::uint8_t>(v & 0xFF)};
  }
  if (aci == 0) return ent::ColorByBlock{};
  if (aci >= 1 && aci <= 255) return ent::ColorIndex{static_cast<std::uint8_t>(aci)};
  return ent::ColorByLayer{};
}

std::optional<BlockEntity> entity_to_block_entity(const ent::Entity& e, const core::document::TextStyleTable* styles) {
  const ent::EntityProperties& p = e.properties();
  if (const auto* line = ent::entity_cast<ent::Line>(e)) {
    switch (line->kind) {
      case ent::LineKind::Line: {
        blk::Line r;
        r.start = line->start;
        r.end = line->end;
        fill_stroke(r, p);
        return r;
      }
      case ent::LineKind::Ray: {
        blk::Ray r;
        r.base_point = line->start;
        r.direction = unit_or_x(line->end - line->start);
        fill_common(r, p);
        return r;
      }
      case ent::LineKind::XLine: {
        blk::XLine r;
        r.base_point = (line->start + line->end) * 0.5;
        r.direction = unit_or_x(line->end - line->start);
        fill_common(r, p);
        return r;
      }
    }
  }
  if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    blk::Circle r;
    r.center = c->center;
    r.radius = c->radius;
    fill_stroke(r, p);
    return r;
  }
  if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
    blk::Arc r;
    r.center = a->center;
    r.radius = a->radius;
    r.start_angle = a->start_angle;
    r.end_angle = a->end_angle;
    fill_stroke(r, p);
    return r;
  }
  if (const auto* pl = ent::entity_cast<ent::Polyline>(e)) {
    blk::Polyline r;
    for (const ent::PolylineVertex& v : pl->vertices) r.vertices.push_back({v.x, v.y, v.bulge, v.start_width, v.end_width});
    r.closed = pl->closed;
    fill_stroke(r, p);
    return r;
  }
  if (const auto* el = ent::entity_cast<ent::Ellipse>(e)) {
    blk::Ellipse r;
    r.center = el->center;
    r.major_axis = el->major_axis;
    r.ratio = el->ratio;
    r.start_param = el->start_param;
    r.end_param = el->end_param;
    fill_stroke(r, p);
    return r;
  }
  if (const auto* ml = ent::entity_cast<ent::MLeader>(e)) {
    // The leader lines through the landing to the dogleg's end; the content stays with the entity.
    blk::MLeader r;
    for (const ent::MLeaderPath& path : ml->leaders) {
      std::vector<core::document::BPoint> points;
      for (const ent::Point2 v : path.vertices) points.push_back({v.x, v.y});
      if (path.dogleg_end) points.push_back({path.dogleg_end->x, path.dogleg_end->y});
      if (points.size() >= 2) r.leader_lines.push_back(std::move(points));
    }
    if (r.leader_lines.empty()) return std::nullopt;
    r.arrow_size = ml->arrowhead ? ml->arrow_size : 0.0;
    fill_common(r, p);
    return r;
  }
  if (const auto* sp = ent::entity_cast<ent::Spline>(e)) {
    blk::Spline r;
    r.degree = sp->degree;
    r.control_points = sp->control_points;
    r.knots = sp->knots;
    r.weights = sp->weights;
    r.fit_points = sp->fit_points;
    r.closed = sp->closed;
    fill_stroke(r, p);
    return r;
  }
  if (const auto* pt = ent::entity_cast<ent::Point>(e)) {
    blk::Point r;
    r.position = pt->position;
    fill_common(r, p);
    return r;
  }
  if (const auto* f = ent::entity_cast<ent::Face3D>(e)) {
    blk::Face3D r;
    r.corner1 = f->corner1.xy();
    r.corner2 = f->corner2.xy();
    r.corner3 = f->corner3.xy();
    r.corner4 = f->corner4.xy();
    for (std::size_t i = 0; i < 4; ++i) r.edge_visible[i] = (f->edge_flags & (1u << i)) == 0;
    fill_common(r, p);
    return r;
  }
  if (const auto* t = ent::entity_cast<ent::Text>(e)) {
    blk::Text r;
    r.position = t->insertion;
    r.alignment_point = t->alignment_point;
    r.height = t->height;
    r.text = t->value;
    r.rotation = t->rotation;
    r.halign = static_cast<std::uint8_t>(t->halign);
    r.valign = static_cast<std::uint8_t>(t->valign);
    r.style = t->style;
    r.font = style_font(styles, t->style);
    r.width_factor = t->width_factor;
    r.oblique_angle = t->oblique_angle;
    r.alignment_flag = t->no_alignment;
    r.has_fields = p.has_xdictionary || has_field_code(t->value);
    fill_common(r, p);
    return r;
  }
  if (const auto* m = ent::entity_cast<ent::MText>(e)) {
    blk::MText r;
    r.position = m->position;
    r.height = m->height;
    r.width = m->width;
    r.text = m->content;
    r.rotation = m->rotation;
    r.attachment = m->attachment;
    r.style = m->style;
    r.font = m->font.empty() ? style_font(styles, m->style) : m->font;
    r.line_spacing = m->line_spacing_factor;
    r.has_fields = p.has_xdictionary || has_field_code(m->content);
    fill_common(r, p);
    return r;
  }
  if (const auto* d = ent::entity_cast<ent::Dimension>(e)) {
    blk::Dimension r;
    r.points = {d->dim_line_point, {d->text_position_x, d->text_position_y}, d->ext1, d->ext2};
    r.block_name = d->block_name;
    fill_common(r, p);
    return r;
  }
  if (const auto* ins = ent::entity_cast<ent::Insert>(e)) {
    blk::Insert r;
    r.block_name = ins->block_name;
    r.position = ins->insertion_point;
    r.x_scale = ins->x_scale;
    r.y_scale = ins->y_scale;
    r.rotation = ins->rotation;
    fill_common(r, p);
    return r;
  }
  // Kinds that keep their file record (solids, surfaces, multi-polygons, reactive and arc-aligned
  // text) go into the block whole, so that saving writes them back.
  if (const auto* a = ent::entity_cast<ent::AcisEntity>(e)) return kit::Box<blk::Acis>(*a);
  if (const auto* sf = ent::entity_cast<ent::SurfaceEntity>(e)) return kit::Box<blk::Surface>(*sf);
  if (const auto* m = ent::entity_cast<ent::MPolygonEntity>(e)) {
    blk::MPolygon r;
    r.record = m->record;
    fill_common(r, p);
    return r;
  }
  if (const auto* t = ent::entity_cast<ent::RTextEntity>(e)) {
    blk::RText r;
    r.record = t->record;
    fill_common(r, p);
    return r;
  }
  if (const auto* t = ent::entity_cast<ent::ArcAlignedTextEntity>(e)) {
    blk::ArcAlignedText r;
    r.record = t->record;
    fill_common(r, p);
    return r;
  }
  if (const auto* h = ent::entity_cast<ent::Hatch>(e)) {
    blk::Hatch r;
    r.pattern_name = h->pattern_name;
    r.solid_fill = h->solid_fill;
    for (const ent::HatchLoop& loop : h->loops) {
      r.loops.push_back({loop.to_points(), static_cast<std::int32_t>(loop.path_type)});
    }
    if (h->gradient) {
      r.gradient = core::document::HatchGradient{h->gradient->name, h->gradient->angle, h->gradient->centered,
                                                 h->gradient->one_color, h->gradient->tint,
                                                 {h->gradient->color1, h->gradient->color2}};
    }
    r.pattern_angle = h->pattern_angle;
    r.pattern_scale = h->pattern_scale;
    r.pattern_double = h->pattern_double;
    for (const ent::PatternLine& l : h->pattern_lines) r.pattern_lines.push_back({l.angle, l.base, l.offset, l.dashes});
    r.style = h->style;
    fill_common(r, p);
    return r;
  }
  KIT_LOG_WARN(kLogTarget, "entity type {} has no block record form; left out", e.type_name());
  return std::nullopt;
}

std::unique_ptr<ent::Entity> block_entity_to_entity(const BlockEntity& record, ent::EntityId id) {
  return std::visit(
      kit::overloaded{
          [&](const blk::Line& r) {
            return with_props(std::make_unique<ent::Line>(id, r.start.x, r.start.y, r.end.x, r.end.y), r.layer, r.color,
                              r.true_color);
          },
          [&](const blk::Ray& r) {
            auto l = std::make_unique<ent::Line>(id, r.base_point.x, r.base_point.y, r.base_point.x + r.direction.x,
                                                 r.base_point.y + r.direction.y);
            l->kind = ent::LineKind::Ray;
            return with_props(std::move(l), r.layer, r.color, r.true_color);
          },
          [&](const blk::XLine& r) {
            auto l = std::make_unique<ent::Line>(id, r.base_point.x, r.base_point.y, r.base_point.x + r.direction.x,
                                                 r.base_point.y + r.direction.y);
            l->kind = ent::LineKind::XLine;
            return with_props(std::move(l), r.layer, r.color, r.true_color);
          },
          [&](const blk::Circle& r) {
            return with_props(std::make_unique<ent::Circle>(id, r.center.x, r.center.y, r.radius), r.layer, r.color,
                              r.true_color);
          },
          [&](const blk::Arc& r) {
            return with_props(std::make_unique<ent::Arc>(id, r.center.x, r.center.y, r.radius, r.start_angle, r.end_angle),
                              r.layer, r.color, r.true_color);
          },
          [&](const blk::Polyline& r) {
            std::vector<ent::PolylineVertex> verts;
            verts.reserve(r.vertices.size());
            for (const blk::PolylineVertex& v : r.vertices) verts.push_back({v.x, v.y, v.bulge, v.start_width, v.end_width});
            return with_props(std::make_unique<ent::Polyline>(id, std::move(verts), r.closed), r.layer, r.color,
                              r.true_color);
          },
          [&](const blk::Point& r) {
            return with_props(std::make_unique<ent::Point>(id, r.position.x, r.position.y), r.layer, r.color,
                              r.true_color);
          },
          [&](const blk::Face3D& r) {
            std::uint8_t flags = 0;
            for (std::size_t i = 0; i < 4; ++i) {
              if (!r.edge_visible[i]) flags = static_cast<std::uint8_t>(flags | (1u << i));
            }
            auto v = [](kit::Vec2 q) { return kit::Vec3{q.x, q.y, 0.0}; };
            return with_props(std::make_unique<ent::Face3D>(id, v(r.corner1), v(r.corner2), v(r.corner3), v(r.corner4), flags),
                              r.layer, r.color, r.true_color);
          },
          [&](const blk::Text& r) {
            auto t = text_entity(id, r.text, r.position, r.alignment_point, r.height, r.rotation, r.halign, r.valign,
                                 r.style, r.width_factor, r.oblique_angle);
            t->properties_mut().has_xdictionary = r.has_fields;
            return with_props(std::move(t), r.layer, r.color, r.true_color);
          },
          [&](const blk::Attrib& r) {
            auto t = text_entity(id, r.value, r.position, std::nullopt, r.height, r.rotation, r.halign, r.valign,
                                 r.style, r.width_factor, r.oblique_angle);
            t->properties_mut().has_xdictionary = r.has_fields;
            return with_props(std::move(t), r.layer, r.color, r.true_color);
          },
          [&](const blk::MText& r) {
            auto m = std::make_unique<ent::MText>(id, r.position, r.height, r.text);
            m->width = r.width;
            m->rotation = r.rotation;
            m->attachment = (r.attachment >= 1 && r.attachment <= 9) ? r.attachment : std::uint8_t{1};
            m->style = r.style;
            m->font = r.font;
            m->line_spacing_factor = r.line_spacing;
            m->properties_mut().has_xdictionary = r.has_fields;
            return with_props(std::move(m), r.layer, r.color, r.true_color);
          },
          [&](const blk::Ellipse& r) {
            double ratio = r.ratio;
            kit::Vec2 major = r.major_axis;
            double start = r.start_param, end = r.end_param;
            if (std::isnan(ratio)) ratio = 1.0;
            const bool full = std::fabs(std::fabs(end - start) - kTwoPi) < 1e-9 || std::fabs(end - start) < 1e-12;
            if (ratio > 1.0) {
              // The minor axis is the longer one: turn the major axis a quarter and shift the parameters.
              major = kit::Vec2{-major.y * ratio, major.x * ratio};
              ratio = 1.0 / ratio;
              if (!full) {
                start -= std::numbers::pi / 2.0;
                end -= std::numbers::pi / 2.0;
              }
            }
            if (ratio < 0.001) ratio = 0.001;
            if (full) {
              start = 0.0;
              end = kTwoPi;
            }
            return with_props(std::make_unique<ent::Ellipse>(id, r.center, major, ratio, start, end), r.layer, r.color,
                              r.true_color);
          },
          [&](const blk::Spline& r) {
            auto s = std::make_unique<ent::Spline>();
            s->set_id(id);
            s->degree = r.degree;
            s->control_points = r.control_points;
            s->knots = r.knots;
            s->closed = r.closed;
            return with_props(std::move(s), r.layer, r.color, r.true_color);
          },
          [&](const blk::Insert& r) {
            auto ins = std::make_unique<ent::Insert>(id, r.block_name, r.position.x, r.position.y);
            ins->x_scale = r.x_scale;
            ins->y_scale = r.y_scale;
            ins->rotation = r.rotation;
            return with_props(std::move(ins), r.layer, r.color, r.true_color);
          },
          [&](const blk::Hatch& r) {
            auto h = std::make_unique<ent::Hatch>(id, r.pattern_name);
            h->solid_fill = r.solid_fill;
            for (const core::document::BlockHatchLoop& loop : r.loops) {
              ent::HatchLoop out;
              for (const kit::Vec2 q : loop.points) out.vertices.push_back({q.x, q.y, 0.0});
              out.path_type = static_cast<std::uint32_t>(loop.flags);
              h->loops.push_back(std::move(out));
            }
            h->pattern_angle = r.pattern_angle;
            h->pattern_scale = r.pattern_scale;
            h->pattern_double = r.pattern_double;
            for (const core::document::PatternLine& l : r.pattern_lines) h->pattern_lines.push_back({l.angle, l.base, l.offset, l.dashes});
            h->style = r.style <= 2 ? r.style : std::uint8_t{0};
            h->refresh_bounds();
            return with_props(std::move(h), r.layer, r.color, r.true_color);
          },
          [&](const auto&) -> std::unique_ptr<ent::Entity> {
            KIT_LOG_TRACE(kLogTarget, "block record variant {} has no entity form", record.index());
            return nullptr;
          },
      },
      record);
}

}  // namespace orvo::cad::dxf::import
