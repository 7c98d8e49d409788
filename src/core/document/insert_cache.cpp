#include <orvo/core/document/insert_cache.hpp>

#include <orvo/cad/entities/geometry.hpp>
#include <orvo/core/document/block_box_cache.hpp>
#include <orvo/core/document/block_primitives.hpp>
#include <orvo/core/document/geometry.hpp>

#include <kit/overloaded.hpp>

#include <algorithm>
#include <cmath>

namespace orvo::core::document {

namespace ent = cad::entities;

std::optional<std::vector<std::uint64_t>> visibility_state_indices(const BlockDefinition& def,
                                                                   const std::optional<std::string>& state) {
  if (!state) return std::nullopt;
  for (const VisibilityState& v : def.visibility_states) {
    if (v.name == *state) return v.entities;
  }
  return std::nullopt;
}

namespace {

constexpr int kCurveChords = 32;

// Samples a circle or arc into a polyline of the plane's points, for planes that do not keep
// circles round in the world view.
ent::prim::Polyline sampled(ent::Point2 c, double r, double start, double sweep, bool closed) {
  ent::prim::Polyline pl;
  pl.closed = closed;
  const int n = closed ? kCurveChords : kCurveChords + 1;
  for (int i = 0; i < n; ++i) {
    const double a = start + sweep * i / kCurveChords;
    pl.vertices.push_back({c + ent::Point2{std::cos(a), std::sin(a)} * r, 0.0, 0.0});
  }
  return pl;
}

// Carries primitives of a reference's object coordinate system to the world view.
void to_world(std::vector<ent::BlockPrimitive>& prims, const Ocs& ocs, double elevation) {
  const auto w = [&](ent::Point2 p) { return ocs.to_world(p, elevation); };
  // A plane whose x axis is turned over keeps circles round: their angles mirror.
  const bool mirrored = ocs == Ocs::from_normal({0, 0, -1});
  for (ent::BlockPrimitive& prim : prims) {
    std::visit(kit::overloaded{
                   [&](ent::prim::Segment& s) {
                     s.start = w(s.start);
                     s.end = w(s.end);
                   },
                   [&](ent::prim::Circle& c) {
                     if (mirrored) {
                       c.center = w(c.center);
                     } else {
                       auto pl = sampled(c.center, c.radius, 0.0, ent::kTwoPi, true);
                       for (auto& v : pl.vertices) v.point = w(v.point);
                       prim = std::move(pl);
                     }
                   },
                   [&](ent::prim::Arc& a) {
                     if (mirrored) {
                       const double start = ent::kPi - a.end_angle, end = ent::kPi - a.start_angle;
                       a.center = w(a.center);
                       a.start_angle = start;
                       a.end_angle = end;
                     } else {
                       double sweep = a.end_angle - a.start_angle;
                       while (sweep <= 0) sweep += ent::kTwoPi;
                       auto pl = sampled(a.center, a.radius, a.start_angle, sweep, false);
                       for (auto& v : pl.vertices) v.point = w(v.point);
                       prim = std::move(pl);
                     }
                   },
                   [&](ent::prim::Polyline& pl) {
                     for (auto& v : pl.vertices) v.point = w(v.point);
                   },
                   [&](ent::prim::Quad& q) {
                     for (auto& c : q.corners) c = w(c);
                   },
                   [&](ent::prim::TextBox& t) { t.center = w(t.center); },
                   [&](ent::prim::HatchFill& h) {
                     for (auto& loop : h.loops) {
                       for (auto& p : loop) p = w(p);
                     }
                     for (auto& line : h.pattern_lines) line.base = w(line.base);
                   },
               },
               prim);
  }
}

}  // namespace

void refresh_insert_caches(ent::Insert& ins, const BlockTable& blocks) {
  ins.clear_caches();
  const auto it = blocks.find(ins.block_name);
  if (it == blocks.end()) return;
  const BlockDefinition& def = it->second;
  BlockBoxCache boxes;
  const auto box = insert_contents_box(ins, blocks, boxes);
  if (!box) return;
  ins.cached_bounds = box;
  const auto indices = visibility_state_indices(def, ins.visibility_state);
  const std::uint32_t columns = std::clamp<std::uint32_t>(ins.column_count, 1, 1024);
  const std::uint32_t rows = std::clamp<std::uint32_t>(ins.row_count, 1, 1024);
  const double r = ins.rotation * ent::kDegToRad;
  const auto item_offset = [&](std::uint32_t c, std::uint32_t row) {
    const ent::Point2 v{c * ins.column_spacing, row * ins.row_spacing};
    return ent::Point2{v.x * std::cos(r) - v.y * std::sin(r), v.x * std::sin(r) + v.y * std::cos(r)};
  };
  std::vector<ent::BlockPrimitive> prims =
      block_primitives(def, ins.insertion_point, ins.x_scale, ins.y_scale, ins.rotation, indices, blocks, 0);
  if (columns * rows > 1 && columns * rows <= kMaxArrayItemsWithPrimitives) {
    for (std::uint32_t row = 0; row < rows; ++row) {
      for (std::uint32_t c = 0; c < columns; ++c) {
        if (c == 0 && row == 0) continue;
        auto item = block_primitives(def, ins.insertion_point + item_offset(c, row), ins.x_scale, ins.y_scale,
                                     ins.rotation, indices, blocks, 0);
        for (auto& p : item) prims.push_back(std::move(p));
      }
    }
  }
  // A reference in a plane of its own: insertion point and contents are plane coordinates.
  if (const auto& n = ins.properties().extrusion; n && !(n->x == 0 && n->y == 0 && n->z > 0)) {
    to_world(prims, Ocs::from_normal(*n), ins.properties().elevation);
  }
  ins.cached_primitives = std::move(prims);
}

}  // namespace orvo::core::document
