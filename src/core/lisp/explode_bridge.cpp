// EXPLODE from LISP: polylines become lines and arcs, circles two half arcs, block references the
// members of their block; the pieces take new ids. Other kinds stay as they are.

#include <orvo/core/lisp/command_bridge.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>

#include <cmath>

namespace orvo::core::lisp {
namespace {

namespace ent = cad::entities;

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

std::unique_ptr<ent::Entity> segment_piece(ent::Point2 p0, ent::Point2 p1, double bulge) {
  const double c = std::hypot(p1.x - p0.x, p1.y - p0.y);
  if (std::abs(bulge) < 1e-10 || c < 1e-10) return std::make_unique<ent::Line>(ent::EntityId{0}, p0.x, p0.y, p1.x, p1.y);
  const double s = bulge * c / 2.0;
  const double r = (s * s + (c / 2.0) * (c / 2.0)) / (2.0 * std::abs(s));
  const double d = r - std::abs(s);
  const ent::Point2 normal{-(p1.y - p0.y) / c, (p1.x - p0.x) / c};
  const double k = bulge > 0 ? 1.0 : -1.0;
  const ent::Point2 centre{(p0.x + p1.x) / 2.0 + k * d * normal.x, (p0.y + p1.y) / 2.0 + k * d * normal.y};
  const double a0 = std::atan2(p0.y - centre.y, p0.x - centre.x);
  const double a1 = std::atan2(p1.y - centre.y, p1.x - centre.x);
  return std::make_unique<ent::Arc>(ent::EntityId{0}, centre.x, centre.y, r, bulge > 0 ? a0 : a1, bulge > 0 ? a1 : a0);
}

// The properties of an entity made from a block record: the reference's, with the record's layer
// when it has one, its colour unless ByBlock, and its lineweight unless ByBlock (-2).
ent::EntityProperties block_member_properties(const ent::EntityProperties& reference,
                                              const document::BlockEntity& record) {
  ent::EntityProperties p = reference;
  std::visit(
      [&](const auto& r) {
        const auto& rec = [&]() -> const auto& {
          if constexpr (requires { r.get(); }) return *r;
          else return r;
        }();
        if constexpr (requires { rec.layer; rec.color; rec.lineweight; }) {
          if (!rec.layer.empty()) p.layer = rec.layer;
          if (rec.true_color) {
            const std::uint32_t c = *rec.true_color;
            p.color = ent::ColorRgb{static_cast<std::uint8_t>((c >> 16) & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                                    static_cast<std::uint8_t>(c & 0xFF)};
          } else if (rec.color >= 1 && rec.color <= 255) {
            p.color = ent::ColorIndex{static_cast<std::uint8_t>(rec.color)};
          } else if (rec.color != 0) {
            p.color = ent::ColorByLayer{};
          }
          if (rec.lineweight != -2) p.lineweight = rec.lineweight < 0 ? 0.0f : static_cast<float>(rec.lineweight) / 100.0f;
        }
      },
      record);
  return p;
}

// The members of the referenced block placed at the reference, one level deep. Only references
// with one positive scale for x and y are exploded here; others stay whole.
std::vector<std::unique_ptr<ent::Entity>> explode_block_reference(const document::Document& doc,
                                                                  const ent::Insert& in) {
  std::vector<std::unique_ptr<ent::Entity>> out;
  const auto* def = doc.block(in.block_name);
  if (!def || !(in.x_scale > 0.0) || in.x_scale != in.y_scale) return out;
  const double r = in.rotation * 0.017453292519943295;
  for (std::size_t i = 0; i < def->entities.size(); ++i) {
    auto e = doc.block_sub_entity(in.block_name, i);
    if (!e) continue;
    e->translate(-def->base_point.x, -def->base_point.y);
    if (in.x_scale != 1.0) e->scale({0.0, 0.0}, in.x_scale);
    if (r != 0.0) e->rotate({0.0, 0.0}, r);
    e->translate(in.insertion_point.x, in.insertion_point.y);
    e->properties_mut() = block_member_properties(in.properties(), def->entities[i]);
    out.push_back(std::move(e));
  }
  return out;
}

std::vector<std::unique_ptr<ent::Entity>> pieces_of(const document::Document& doc, const ent::Entity& e) {
  std::vector<std::unique_ptr<ent::Entity>> out;
  if (const auto* in = ent::entity_cast<ent::Insert>(e)) return explode_block_reference(doc, *in);
  if (const auto* pl = ent::entity_cast<ent::Polyline>(e)) {
    const auto& v = pl->vertices;
    if (v.size() < 2) return out;
    const std::size_t segments = pl->closed ? v.size() : v.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
      const auto& a = v[i];
      const auto& b = v[(i + 1) % v.size()];
      out.push_back(segment_piece({a.x, a.y}, {b.x, b.y}, a.bulge));
    }
  } else if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
    out.push_back(std::make_unique<ent::Arc>(ent::EntityId{0}, c->center.x, c->center.y, c->radius, 0.0, kPi));
    out.push_back(std::make_unique<ent::Arc>(ent::EntityId{0}, c->center.x, c->center.y, c->radius, kPi, kTwoPi));
  }
  for (auto& piece : out) piece->properties_mut() = e.properties();
  return out;
}

}  // namespace

BridgeResult explode_command(document::Document& doc, BridgeArgs args) {
  auto [ids, rest] = collect_entity_args(args);
  for (const ent::EntityId id : ids) {
    const ent::Entity* source = doc.entity(id);
    if (!source) continue;
    auto pieces = pieces_of(doc, *source);
    if (pieces.empty()) continue;
    doc.remove_entity(id);
    for (auto& piece : pieces) {
      piece->set_id(doc.next_entity_id());
      doc.add_entity(std::move(piece));
    }
  }
  return wirra::Value::nil();
}

}  // namespace orvo::core::lisp
