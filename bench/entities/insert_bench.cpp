// Block references at scale: 100,000 references to a 50-entity block with three nesting levels.
// Prints the milliseconds of one full bounds pass and the microseconds of one pick.

#include <orvo/cad/entities/insert.hpp>
#include <orvo/core/document/block_bounds.hpp>
#include <orvo/core/document/block_primitives.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/stopwatch.hpp>

#include <fmt/format.h>

#include <cmath>
#include <cstdio>
#include <random>

namespace {

using namespace orvo::core::document;
using orvo::cad::entities::Bounds2D;
using orvo::cad::entities::EntityId;
using orvo::cad::entities::Insert;
using orvo::cad::entities::Point2;

constexpr int kReferences = 100000;
constexpr int kPicks = 20000;

// Mixed geometry: lines, circles, arcs and polylines spread over a 10 x 10 cell.
void fill(std::vector<BlockEntity>& out, int count, int seed) {
  for (int i = 0; i < count; ++i) {
    const double x = (i * 37 + seed) % 10, y = (i * 53 + seed) % 10;
    switch (i % 4) {
      case 0: {
        block::Line l;
        l.start = {x, y};
        l.end = {x + 1.5, y + 0.5};
        out.emplace_back(l);
        break;
      }
      case 1: {
        block::Circle c;
        c.center = {x, y};
        c.radius = 0.4;
        out.emplace_back(c);
        break;
      }
      case 2: {
        block::Arc a;
        a.center = {x, y};
        a.radius = 0.7;
        a.start_angle = 0.3;
        a.end_angle = 2.1;
        out.emplace_back(a);
        break;
      }
      default: {
        block::Polyline p;
        p.vertices = {{x, y, 0, 0, 0}, {x + 1, y, 0.3, 0, 0}, {x + 1, y + 1, 0, 0, 0}};
        out.emplace_back(p);
        break;
      }
    }
  }
}

block::Insert ref(std::string name, Point2 at, double sx, double sy, double rot) {
  block::Insert i;
  i.block_name = std::move(name);
  i.position = at;
  i.x_scale = sx;
  i.y_scale = sy;
  i.rotation = rot;
  return i;
}

}  // namespace

int main() {
  Document doc("bench");
  BlockDefinition leaf, mid, top;
  leaf.name = "LEAF";
  fill(leaf.entities, 10, 1);
  mid.name = "MID";
  fill(mid.entities, 9, 2);
  mid.entities.emplace_back(ref("LEAF", {2, 3}, 0.5, 0.25, 30));
  top.name = "TOP";
  fill(top.entities, 29, 3);
  top.entities.emplace_back(ref("MID", {5, 5}, 2, 1, 45));
  // 50 entities in the top block once the nested levels are counted (29 + 1 + 9 + 1 + 10).
  doc.blocks["LEAF"] = leaf;
  doc.blocks["MID"] = mid;
  doc.blocks["TOP"] = top;

  kit::Stopwatch prep;
  const auto box = block_bounds_in_state(doc.blocks["TOP"], doc.blocks, std::nullopt);
  const int side = static_cast<int>(std::ceil(std::sqrt(kReferences)));
  for (int i = 0; i < kReferences; ++i) {
    auto ins = std::make_unique<Insert>(EntityId{static_cast<std::uint64_t>(i + 1)}, "TOP", (i % side) * 25.0,
                                        (i / side) * 25.0);
    ins->x_scale = 1.0 + (i % 3) * 0.25;
    ins->y_scale = 1.0;
    ins->rotation = (i % 8) * 15.0;
    auto prims = block_primitives(doc.blocks["TOP"], ins->insertion_point, ins->x_scale, ins->y_scale, ins->rotation,
                                  std::nullopt, doc.blocks, 0);
    Bounds2D b = Bounds2D::empty();
    for (const auto& p : prims) orvo::cad::entities::add_primitive_bounds(b, p);
    ins->cached_bounds = b;
    ins->cached_primitives = std::move(prims);
    doc.insert_loaded(std::move(ins));
  }
  const double prep_ms = prep.elapsed_ms();
  (void)box;

  // Full bounds pass over the references (their cached contents boxes).
  double best_cached = 1e300;
  for (int round = 0; round < 5; ++round) {
    kit::Stopwatch w;
    Bounds2D all = Bounds2D::empty();
    for (const auto& [id, e] : doc.entities()) all.add(e->bounds());
    best_cached = std::min(best_cached, w.elapsed_ms());
    if (all.is_empty()) return 1;
  }
  // Full bounds pass measured from the records: every reference's block measured anew.
  kit::Stopwatch w_records;
  Bounds2D all_records = Bounds2D::empty();
  for (const auto& [id, e] : doc.entities()) {
    const auto* ins = orvo::cad::entities::entity_cast<Insert>(*e);
    const auto b = block_bounds_in_state(doc.blocks["TOP"], doc.blocks, std::nullopt);
    if (!b) continue;
    for (const Point2 c : {b->min, Point2{b->max.x, b->min.y}, b->max, Point2{b->min.x, b->max.y}}) {
      all_records.add(ins->to_world(c));
    }
  }
  const double records_ms = w_records.elapsed_ms();

  kit::Stopwatch w_cache;
  doc.update_render_cache();
  const double cache_ms = w_cache.elapsed_ms();

  // The same pass over the render cache's records, which keep every box in one array.
  double best_records = 1e300;
  for (int round = 0; round < 5; ++round) {
    kit::Stopwatch w;
    Bounds2D all = Bounds2D::empty();
    for (const RenderCacheEntry& r : doc.render_cache()) {
      all.add(r.bounds_min);
      all.add(r.bounds_max);
    }
    best_records = std::min(best_records, w.elapsed_ms());
    if (all.is_empty()) return 1;
  }

  std::mt19937 rng(42);
  std::uniform_real_distribution<double> coord(0.0, side * 25.0);
  std::size_t hits = 0;
  kit::Stopwatch w_pick;
  for (int i = 0; i < kPicks; ++i) hits += doc.pick_entities({coord(rng), coord(rng)}, 0.5, false).size();
  const double pick_us = w_pick.elapsed_ms() * 1000.0 / kPicks;

  std::printf("%s\n", fmt::format("references: {}, primitives per reference: {}", kReferences,
                                   orvo::cad::entities::entity_cast<Insert>(*doc.entities().begin()->second)
                                       ->cached_primitives->size())
                          .c_str());
  std::printf("preparation (bounds and primitives of every reference): %.1f ms\n", prep_ms);
  std::printf("full bounds pass, entity bounds (cached contents boxes): %.2f ms\n", best_cached);
  std::printf("full bounds pass, measured from the block records: %.1f ms\n", records_ms);
  std::printf("render cache build: %.1f ms\n", cache_ms);
  std::printf("full bounds pass, render cache records: %.2f ms\n", best_records);
  std::printf("pick (tolerance 0.5, %d random points, %zu hits): %.2f us per pick\n", kPicks, hits, pick_us);
  return 0;
}
