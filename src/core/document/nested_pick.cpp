#include <orvo/core/document/nested_pick.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/face3d.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/image.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/mline.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/entities/wipeout.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/hash.hpp>
#include <kit/overloaded.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::core::document {

namespace ent = cad::entities;

namespace {

ent::EntityColor color_of(std::uint16_t color, const std::optional<std::uint32_t>& true_color) {
  if (true_color) {
    return ent::ColorRgb{static_cast<std::uint8_t>(*true_color >> 16), static_cast<std::uint8_t>(*true_color >> 8),
                         static_cast<std::uint8_t>(*true_color)};
  }
  if (color == 0) return ent::ColorByBlock{};
  if (color >= 1 && color <= 255) return ent::ColorIndex{static_cast<std::uint8_t>(color)};
  return ent::ColorByLayer{};
}

template <class Record>
void copy_common(ent::Entity& e, const Record& r) {
  auto& p = e.properties_mut();
  p.layer = r.layer;
  p.color = color_of(r.color, r.true_color);
  p.lineweight = r.lineweight < 0 ? -1.0f : static_cast<float>(r.lineweight) / 100.0f;
  if constexpr (requires { r.linetype; r.linetype_scale; }) {
    p.linetype = r.linetype;
    p.linetype_scale = r.linetype_scale;
  }
}

template <class T>
std::unique_ptr<ent::Entity> boxed(T&& e) {
  return std::make_unique<std::decay_t<T>>(std::forward<T>(e));
}

}  // namespace

ent::EntityId sub_entity_id(std::string_view block_name, std::uint64_t position) {
  kit::Fnv1a64 h;
  for (char c : block_name) {
    const char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    h.write_u8(static_cast<std::uint8_t>(u));
  }
  const std::uint64_t name_bits = h.state & ((std::uint64_t{1} << 41) - 1);
  return ent::EntityId{(std::uint64_t{1} << 63) | (name_bits << 22) | std::min(position, kSubEntityPositionMask)};
}

std::unique_ptr<ent::Entity> block_record_entity(const BlockEntity& record, ent::EntityId id) {
  std::unique_ptr<ent::Entity> out = std::visit(
      kit::overloaded{
          [&](const block::Line& r) -> std::unique_ptr<ent::Entity> {
            auto e = boxed(ent::Line(id, r.start.x, r.start.y, r.end.x, r.end.y));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Circle& r) -> std::unique_ptr<ent::Entity> {
            auto e = boxed(ent::Circle(id, r.center.x, r.center.y, r.radius));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Arc& r) -> std::unique_ptr<ent::Entity> {
            auto e = boxed(ent::Arc(id, r.center.x, r.center.y, r.radius, r.start_angle, r.end_angle));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Text& r) -> std::unique_ptr<ent::Entity> {
            ent::Text t(id, r.text, r.position, r.height);
            t.alignment_point = r.alignment_point;
            t.rotation = r.rotation;
            t.style = r.style.empty() ? t.style : r.style;
            t.width_factor = r.width_factor;
            t.oblique_angle = r.oblique_angle;
            t.halign = static_cast<ent::TextHAlign>(std::min<std::uint8_t>(r.halign, 5));
            t.valign = static_cast<ent::TextVAlign>(std::min<std::uint8_t>(r.valign, 3));
            auto e = boxed(std::move(t));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Polyline& r) -> std::unique_ptr<ent::Entity> {
            std::vector<ent::PolylineVertex> verts;
            for (const auto& v : r.vertices) verts.push_back({v.x, v.y, v.bulge, v.start_width, v.end_width});
            auto e = boxed(ent::Polyline(id, std::move(verts), r.closed));
            copy_common(*e, r);
            return e;
          },
          [&](const block::MText& r) -> std::unique_ptr<ent::Entity> {
            ent::MText m(id, r.position, r.height, r.text);
            m.width = r.width;
            m.rotation = r.rotation;
            m.attachment = r.attachment;
            m.style = r.style.empty() ? m.style : r.style;
            auto e = boxed(std::move(m));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Insert& r) -> std::unique_ptr<ent::Entity> {
            ent::Insert ins(id, r.block_name, r.position.x, r.position.y);
            ins.x_scale = r.x_scale;
            ins.y_scale = r.y_scale;
            ins.rotation = r.rotation;
            auto e = boxed(std::move(ins));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Ellipse& r) -> std::unique_ptr<ent::Entity> {
            auto e = boxed(ent::Ellipse(id, r.center, r.major_axis, r.ratio, r.start_param, r.end_param));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Spline& r) -> std::unique_ptr<ent::Entity> {
            ent::Spline s;
            s.set_id(id);
            s.degree = r.degree;
            s.control_points = r.control_points;
            s.knots = r.knots;
            s.weights = r.weights;
            s.fit_points = r.fit_points;
            s.closed = r.closed;
            auto e = boxed(std::move(s));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Point& r) -> std::unique_ptr<ent::Entity> {
            auto e = boxed(ent::Point(id, r.position.x, r.position.y));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Face3D& r) -> std::unique_ptr<ent::Entity> {
            const auto v3 = [](kit::Vec2 p) { return kit::Vec3{p.x, p.y, 0}; };
            std::uint8_t flags = 0;
            for (int i = 0; i < 4; ++i) {
              if (!r.edge_visible[static_cast<std::size_t>(i)]) flags |= static_cast<std::uint8_t>(1 << i);
            }
            auto e = boxed(ent::Face3D(id, v3(r.corner1), v3(r.corner2), v3(r.corner3), v3(r.corner4), flags));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Hatch& r) -> std::unique_ptr<ent::Entity> {
            ent::Hatch h(id, r.pattern_name);
            h.solid_fill = r.solid_fill;
            h.pattern_angle = r.pattern_angle;
            h.pattern_scale = r.pattern_scale;
            h.pattern_double = r.pattern_double;
            h.pattern_lines = r.pattern_lines;
            h.style = r.style;
            for (const auto& loop : r.loops) {
              ent::HatchLoop l;
              l.path_type = static_cast<std::uint32_t>(loop.flags);
              for (const auto& p : loop.points) l.vertices.push_back({p.x, p.y, 0.0});
              h.loops.push_back(std::move(l));
            }
            if (r.gradient) {
              ent::HatchGradientFill g;
              g.name = r.gradient->name;
              g.angle = r.gradient->angle;
              if (!r.gradient->colors.empty()) g.color1 = r.gradient->colors.front();
              if (r.gradient->colors.size() > 1) g.color2 = r.gradient->colors[1];
              h.gradient = g;
            }
            auto e = boxed(std::move(h));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Leader& r) -> std::unique_ptr<ent::Entity> {
            ent::Leader l(id, r.vertices);
            l.has_arrowhead = r.has_arrowhead;
            l.arrow_size = r.arrow_size;
            auto e = boxed(std::move(l));
            copy_common(*e, r);
            return e;
          },
          [&](const block::MLine& r) -> std::unique_ptr<ent::Entity> {
            ent::MLine m(id, r.vertices, r.miter_directions, r.element_offsets);
            m.scale_factor = r.scale;
            auto e = boxed(std::move(m));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Wipeout& r) -> std::unique_ptr<ent::Entity> {
            auto e = boxed(ent::Wipeout(id, r.vertices));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Image& r) -> std::unique_ptr<ent::Entity> {
            ent::Image img(id, r.insertion, r.file_path);
            img.u_vector = r.u_vector;
            img.v_vector = r.v_vector;
            img.width_px = r.width_px;
            img.height_px = r.height_px;
            img.brightness = r.brightness;
            img.contrast = r.contrast;
            img.fade = r.fade;
            auto e = boxed(std::move(img));
            copy_common(*e, r);
            return e;
          },
          [&](const block::Ray& r) -> std::unique_ptr<ent::Entity> {
            ent::Line l(id, r.base_point.x, r.base_point.y, r.base_point.x + r.direction.x, r.base_point.y + r.direction.y);
            l.kind = ent::LineKind::Ray;
            auto e = boxed(std::move(l));
            copy_common(*e, r);
            return e;
          },
          [&](const block::XLine& r) -> std::unique_ptr<ent::Entity> {
            ent::Line l(id, r.base_point.x, r.base_point.y, r.base_point.x + r.direction.x, r.base_point.y + r.direction.y);
            l.kind = ent::LineKind::XLine;
            auto e = boxed(std::move(l));
            copy_common(*e, r);
            return e;
          },
          [&](const auto&) -> std::unique_ptr<ent::Entity> { return nullptr; },
      },
      record);
  return out;
}

std::unique_ptr<ent::Entity> Document::block_sub_entity(std::string_view block_name, std::uint64_t position) const {
  const BlockDefinition* def = block(block_name);
  if (!def || position >= def->entities.size()) return nullptr;
  auto e = block_record_entity(def->entities[position], sub_entity_id(block_name, position));
  if (!e) return nullptr;
  for (const auto& [handle, index] : def->handle_index) {
    if (index == position) {
      e->properties_mut().handle = handle;
      break;
    }
  }
  return e;
}

namespace {

std::optional<NestedPick> pick_in(const Document& doc, std::string_view block_name, const BlockFrame& frame,
                                  kit::Vec2 p, double aperture, int depth, std::uint64_t& budget) {
  if (depth > kNestedPickDepthLimit) return std::nullopt;
  const kit::Vec2 a = frame.x_axis, b = frame.y_axis, o = frame.origin;
  const double det = a.x * b.y - a.y * b.x;
  if (!(std::abs(det) >= 1e-14)) return std::nullopt;
  const kit::Vec2 d = p - o;
  const kit::Vec2 local{(b.y * d.x - b.x * d.y) / det, (a.x * d.y - a.y * d.x) / det};
  const double la = a.length(), lb = b.length();
  const double m = (lb > la) ? lb : la;
  const double local_aperture = aperture / std::max(m, 1e-12);
  const BlockDefinition* def = doc.block(block_name);
  if (!def || def->entities.empty()) return std::nullopt;
  const std::uint64_t last = std::min<std::uint64_t>(def->entities.size() - 1, kSubEntityPositionMask - 1);
  for (std::uint64_t i = last + 1; i-- > 0;) {
    if (budget == 0) return std::nullopt;
    --budget;
    const auto e = doc.block_sub_entity(block_name, i);
    if (!e) continue;
    if (const auto* ins = ent::entity_cast<ent::Insert>(*e)) {
      const double th = ins->rotation * ent::kDegToRad;
      const double c = std::cos(th), s = std::sin(th);
      const BlockFrame inner{a * (ins->x_scale * c) + b * (ins->x_scale * s), a * (-ins->y_scale * s) + b * (ins->y_scale * c),
                             a * ins->insertion_point.x + b * ins->insertion_point.y + o};
      if (auto hit = pick_in(doc, ins->block_name, inner, p, aperture, depth + 1, budget)) {
        hit->path.push_back(sub_entity_id(block_name, i));
        return hit;
      }
      continue;
    }
    if (e->hit_test(local, local_aperture)) return NestedPick{{}, sub_entity_id(block_name, i), frame};
  }
  return std::nullopt;
}

}  // namespace

std::optional<NestedPick> pick_nested_in_block(const Document& doc, std::string_view block_name, const BlockFrame& frame,
                                               kit::Vec2 p, double aperture, int depth) {
  std::uint64_t budget = kNestedPickVisitBudget;
  return pick_in(doc, block_name, frame, p, aperture, depth, budget);
}

}  // namespace orvo::core::document
