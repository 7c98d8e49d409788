#include <orvo/ui/viewport/mesh/build_driver.hpp>


#include <orvo/ui/viewport/mesh/block_tessellation.hpp>
#include <orvo/ui/viewport/mesh/curve_emitters.hpp>
#include <orvo/ui/viewport/mesh/dash_patterns.hpp>
#include <orvo/ui/viewport/mesh/face_emitters.hpp>
#include <orvo/ui/viewport/mesh/fill_triangulation.hpp>
#include <orvo/ui/viewport/mesh/hatch_mesh.hpp>
#include <orvo/ui/viewport/mesh/instancing.hpp>
#include <orvo/ui/viewport/mesh/line_emitters.hpp>
#include <orvo/ui/viewport/mesh/model_emitters.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>
#include <orvo/ui/viewport/mesh/thick_strokes.hpp>
#include <orvo/ui/viewport/mesh/viewport_background.hpp>

#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/ellipse.hpp>
#include <orvo/cad/entities/face3d.hpp>
#include <orvo/cad/entities/hatch.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/leader.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/point.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/solid.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/cad/entities/table.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/geometry.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/par.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::mesh {

using core::document::Document;
using core::document::RenderCacheEntry;
using core::document::RenderKind;
namespace ent = cad::entities;

namespace {

// A solid's or trace's fill: corners 1, 2, 4, 3 (as the files store them), a triangle when the
// last two corners meet.
void fill_quad_corners(const cad::entities::QuadCorners& q, PackedColor color, std::vector<FillPiece>& fills) {
  std::vector<kit::Vec2> pts{q.corner1, q.corner2, q.corner4};
  if (std::abs(q.corner3.x - q.corner4.x) > 1e-12 || std::abs(q.corner3.y - q.corner4.y) > 1e-12) pts.push_back(q.corner3);
  fill_polygon(pts, color, fills);
}

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Hidden records, and paper-space records, which a model-space mesh never shows.
bool entry_hidden(const RenderCacheEntry& e) { return e.hidden || e.on_defpoints || e.paper_space; }

std::vector<BandVertex> band_vertices(const ent::Polyline& p) {
  std::vector<BandVertex> out;
  out.reserve(p.vertices.size());
  for (const ent::PolylineVertex& v : p.vertices) out.push_back({v.x, v.y, v.bulge, v.start_width, v.end_width});
  return out;
}

bool has_width(const ent::Polyline& p) {
  return std::any_of(p.vertices.begin(), p.vertices.end(),
                     [](const ent::PolylineVertex& v) { return v.start_width > 1e-9 || v.end_width > 1e-9; });
}

bool draws_lineweight(RenderKind k) {
  return k == RenderKind::Line || k == RenderKind::Polyline || k == RenderKind::Circle || k == RenderKind::Arc ||
         k == RenderKind::Ellipse || k == RenderKind::Spline;
}

// The curve kinds shared by the full build and the one-entity rebuild. False when the kind is not
// one of them (or the entity is not of the kind's type).
bool emit_curve(const ent::Entity& e, RenderKind kind, PackedColor color,
                const std::optional<DashPattern>& dash, double scale, std::vector<WorldLineVertex>& lines) {
  const DashSegments segs = dash ? DashSegments(dash->segments) : DashSegments{};
  switch (kind) {
    case RenderKind::Line:
      if (const auto* l = ent::entity_cast<ent::Line>(e)) {
        if (dash) {
          emit_dashed_segment(l->start.x, l->start.y, l->end.x, l->end.y, color, segs, scale, lines);
        } else {
          emit_line_segment(l->start.x, l->start.y, l->end.x, l->end.y, color, lines);
        }
      }
      return true;
    case RenderKind::Circle:
      if (const auto* c = ent::entity_cast<ent::Circle>(e)) {
        if (dash) {
          emit_dashed_arc(c->center.x, c->center.y, c->radius, 0.0, kTwoPi, color, segs, scale, lines);
        } else {
          emit_circle(c->center.x, c->center.y, c->radius, color, lines);
        }
      }
      return true;
    case RenderKind::Arc:
      if (const auto* a = ent::entity_cast<ent::Arc>(e)) {
        if (dash) {
          emit_dashed_arc(a->center.x, a->center.y, a->radius, a->start_angle, a->end_angle, color, segs, scale, lines);
        } else {
          emit_arc(a->center.x, a->center.y, a->radius, a->start_angle, a->end_angle, color, lines);
        }
      }
      return true;
    case RenderKind::Ellipse:
      if (const auto* el = ent::entity_cast<ent::Ellipse>(e)) {
        if (dash) {
          emit_dashed_ellipse(el->center, el->major_axis, el->ratio, el->start_param, el->end_param, color, segs,
                              scale, lines);
        } else {
          emit_ellipse(el->center, el->major_axis, el->ratio, el->start_param, el->end_param, color, lines);
        }
      }
      return true;
    case RenderKind::Spline:
      if (const auto* s = ent::entity_cast<ent::Spline>(e)) emit_spline(*s, color, lines);
      return true;
    default:
      return false;
  }
}

}  // namespace

void emit_entity_geometry(const Document& doc, const ent::Entity& e, RenderKind kind, PackedColor entry_color,
                          EmitTarget sink) {
  const PackedColor background = sink.background;
  const PackedColor color = xref_faded_color(doc, e, entry_color);
  const EmitTarget target = sink;
  const std::optional<DashPattern> dash = entity_dash_pattern(doc, e.properties());
  const double scale = dash_scale(doc, e.properties());
  LinetypeMarksScope marks(dash ? doc.entity_linetype_shapes(e.properties()) : nullptr);
  if (emit_curve(e, kind, color, dash, scale, sink.lines)) return;
  if (kind != RenderKind::Polyline) marks.clear();
  switch (kind) {
    case RenderKind::Polyline:
      if (const auto* p = ent::entity_cast<ent::Polyline>(e)) {
        const std::vector<BandVertex> v = band_vertices(*p);
        if (has_width(*p)) emit_polyline_band(v, p->closed, color, sink.fills);
        if (dash) {
          emit_dashed_polyline(v, p->closed, color, dash->segments, scale, sink.lines);
        } else {
          emit_polyline_outline(v, p->closed, color, sink.lines);
        }
      }
      return;
    case RenderKind::Dimension:
      if (const auto* d = ent::entity_cast<ent::Dimension>(e); d && !d->block_name.empty()) {
        if (const core::document::BlockDefinition* def = doc.block(d->block_name)) {
          BlockReference ref;
          ref.block = d->block_name;
          tessellate_block_insert(ref, *def, color, sink.lines, sink.groups, sink.fills, doc, 0, background);
        }
      }
      return;
    case RenderKind::Hatch:
      if (const auto* h = ent::entity_cast<ent::Hatch>(e)) emit_hatch(*h, color, sink.lines, sink.fills);
      return;
    case RenderKind::Insert:
      if (const auto* ins = ent::entity_cast<ent::Insert>(e)) emit_insert(doc, *ins, color, target);
      return;
    case RenderKind::Table:
      if (const auto* t = ent::entity_cast<ent::Table>(e)) emit_table(doc, *t, color, target);
      return;
    case RenderKind::Leader:
      if (const auto* l = ent::entity_cast<ent::Leader>(e)) emit_leader(*l, color, target);
      return;
    case RenderKind::Point:
      if (const auto* pt = ent::entity_cast<ent::Point>(e)) {
        emit_point_marker(pt->position.x, pt->position.y, doc.point_display_mode, doc.point_display_size, color,
                          sink.lines);
      }
      return;
    case RenderKind::Other: {
      if (const auto* trace = ent::entity_cast<ent::Trace>(e)) {
        fill_quad_corners(trace->quad, color, sink.fills);
        return;
      }
      if (const auto outline = core::document::entity_outline_points(e); outline && !outline->empty()) {
        for (std::size_t i = 0; i + 1 < outline->size(); ++i) {
          emit_line_segment((*outline)[i].x, (*outline)[i].y, (*outline)[i + 1].x, (*outline)[i + 1].y, color,
                            sink.lines);
        }
        return;
      }
      if (const auto* f = ent::entity_cast<ent::Face3D>(e)) {
        if (style_draws_edges(sink.visual_style)) emit_face3d_edges(*f, color, sink.lines);
        if (style_draws_faces(sink.visual_style)) {
          const FaceShade shade = entity_face_shade(doc, e, color, target);
          emit_face3d_faces(*f, shade.color, shade.material, sink.faces);
        }
        return;
      }
      if (const auto* t = ent::entity_cast<ent::Table>(e)) {
        emit_table(doc, *t, color, target);
        return;
      }
      emit_stored_geometry(doc, e, color, target);
      return;
    }
    case RenderKind::Solid: {
      // Filled quadrilaterals, their outline running corner 1, 2, 4, 3 as the files store them.
      if (const auto* solid = ent::entity_cast<ent::Solid>(e)) fill_quad_corners(solid->quad, color, sink.fills);
      return;
    }
    case RenderKind::Text:
    case RenderKind::MText:
    case RenderKind::MLeader:
      // Drawn by the screen text pass.
      return;
    case RenderKind::Line:
    case RenderKind::Circle:
    case RenderKind::Arc:
    case RenderKind::Ellipse:
    case RenderKind::Spline:
      return;
  }
}

namespace {

struct EntityRecord {
  cad::entities::EntityId id;
  std::array<double, 4> bounds;
  std::uint32_t line_first, line_count, fill_first, fill_pieces, thick_first, thick_count, point_first, point_count;
};


// The values a worker copies into its own thread's tessellation context.
struct TessellationSetup {
  kit::Vec2 origin;
  double chord_tolerance = 0.0015;
  double block_culling_size = 0.0;
  std::uint8_t fine_curves = 0;
};

// One chunk's output, with slices relative to its own lists.
struct PartialMesh {
  std::vector<WorldLineVertex> lines;
  std::vector<FillPiece> fill_pieces;
  std::vector<float> fill_depths;
  std::vector<WorldThickVertex> thick;
  std::vector<WorldLineVertex> points;
  std::vector<EntityRecord> records;
  LineweightGroups groups;
  std::vector<WorldFaceVertex> faces;
};

constexpr std::size_t kChunkEntries = 8192;

PartialMesh tessellate_entries(const Document& doc, std::span<const RenderCacheEntry* const> entries,
                               const BuildOptions& options, std::uint64_t max_order, const TessellationSetup& setup) {
  TessellationContext& ctx = tessellation_context();
  const double saved_tolerance = ctx.chord_tolerance, saved_culling = ctx.block_culling_size;
  const std::uint8_t saved_fine = ctx.fine_curves;
  ctx.chord_tolerance = setup.chord_tolerance;
  ctx.block_culling_size = setup.block_culling_size;
  ctx.fine_curves = setup.fine_curves;
  const OriginScope origin_scope(setup.origin);
  PartialMesh out;
  const EmitTarget sink{out.lines, out.fill_pieces, out.groups, out.faces, options.visual_style,
                        viewport_background_color()};
  for (const RenderCacheEntry* entry_ptr : entries) {
    const RenderCacheEntry& entry = *entry_ptr;
    const ent::Entity* e = doc.entity(entry.entity_id);
    if (!e) continue;
    const auto line0 = static_cast<std::uint32_t>(out.lines.size());
    const auto fill0 = static_cast<std::uint32_t>(out.fill_pieces.size());
    const auto thick0 = static_cast<std::uint32_t>(out.thick.size());
    const auto point0 = static_cast<std::uint32_t>(out.points.size());
    emit_entity_geometry(doc, *e, entry.shape_kind, entry.color, sink);
    std::vector<WorldLineVertex> dots = take_pending_dots();
    out.points.insert(out.points.end(), dots.begin(), dots.end());

    const float depth =
        draw_order_depth(static_cast<std::uint64_t>(std::max<std::int64_t>(entry.sequence, 0)), max_order);
    for (std::size_t i = line0; i < out.lines.size(); ++i) out.lines[i].depth = depth;
    for (std::size_t i = point0; i < out.points.size(); ++i) out.points[i].depth = depth;
    for (std::size_t i = fill0; i < out.fill_pieces.size(); ++i) out.fill_depths.push_back(depth);

    if (options.show_lineweights && draws_lineweight(entry.shape_kind)) {
      const float w = entry.pixel_width * options.lineweight_scale;
      if (w > 1.01f && out.lines.size() > line0) {
        emit_thick_strokes(std::span<const WorldLineVertex>(out.lines).subspan(line0), w / 2.0f, out.thick);
        out.lines.resize(line0);
      }
    }
    const auto line1 = static_cast<std::uint32_t>(out.lines.size());
    const auto fill1 = static_cast<std::uint32_t>(out.fill_pieces.size());
    const auto thick1 = static_cast<std::uint32_t>(out.thick.size());
    const auto point1 = static_cast<std::uint32_t>(out.points.size());
    if (line1 == line0 && fill1 == fill0 && thick1 == thick0 && point1 == point0) continue;
    out.records.push_back({entry.entity_id,
                           {entry.bounds_min.x, entry.bounds_min.y, entry.bounds_max.x, entry.bounds_max.y},
                           line0, line1 - line0, fill0, fill1 - fill0, thick0, thick1 - thick0, point0,
                           point1 - point0});
  }
  ctx.chord_tolerance = saved_tolerance;
  ctx.block_culling_size = saved_culling;
  ctx.fine_curves = saved_fine;
  return out;
}

template <class T>
void append_moved(std::vector<T>& to, std::vector<T>& from) {
  if (to.empty()) {
    to = std::move(from);
  } else {
    to.insert(to.end(), std::make_move_iterator(from.begin()), std::make_move_iterator(from.end()));
  }
}

void join_partial(WorldMesh& mesh, std::vector<EntityRecord>& records, LineweightGroups& groups, PartialMesh part) {
  for (auto& [weight, group] : part.groups) append_moved(groups[weight], group);
  const auto line_base = static_cast<std::uint32_t>(mesh.lines.size());
  const auto fill_base = static_cast<std::uint32_t>(mesh.fill_pieces.size());
  const auto thick_base = static_cast<std::uint32_t>(mesh.thick.size());
  const auto point_base = static_cast<std::uint32_t>(mesh.points.size());
  for (EntityRecord r : part.records) {
    r.line_first += line_base;
    r.fill_first += fill_base;
    r.thick_first += thick_base;
    r.point_first += point_base;
    records.push_back(r);
  }
  append_moved(mesh.lines, part.lines);
  append_moved(mesh.fill_pieces, part.fill_pieces);
  append_moved(mesh.fill_depths, part.fill_depths);
  append_moved(mesh.thick, part.thick);
  append_moved(mesh.points, part.points);
  append_moved(mesh.faces, part.faces);
}

}  // namespace

PackedColor viewport_background_color() {
  const ViewportTheme theme = viewport_theme();
  return theme.follow_theme ? theme_background_color(theme.theme_index) : kDarkCanvasColor;
}

float draw_order_depth(std::uint64_t order, std::uint64_t max_order) {
  const double m = static_cast<double>(std::max<std::uint64_t>(max_order, 1));
  return static_cast<float>(0.98 - 0.96 * static_cast<double>(order) / m);
}

float lineweight_group_pixels(std::uint16_t key) {
  const double mm = key / 100.0;
  constexpr std::pair<double, float> kSteps[] = {{0.27, 1},  {0.32, 2},  {0.37, 3}, {0.45, 4},  {0.56, 5},
                                                 {0.65, 6},  {0.75, 7},  {0.85, 8}, {0.95, 9},  {1.13, 10},
                                                 {1.3, 11},  {1.5, 12},  {1.7, 13}, {2.05, 14}};
  for (const auto& [bound, px] : kSteps) {
    if (mm <= bound) return px;
  }
  return static_cast<float>(std::max(std::round(7.0 * mm), 15.0));
}

void push_merged_range(std::vector<DrawRange>& ranges, DrawRange range) {
  if (!ranges.empty()) {
    DrawRange& last = ranges.back();
    if (last.kind == range.kind) {
      const bool by_vertex = range.kind == DrawRangeKind::Lines || range.kind == DrawRangeKind::Thick;
      if (by_vertex && last.first + static_cast<std::uint32_t>(last.count) == range.first) {
        last.count += range.count;
        return;
      }
      if (range.kind == DrawRangeKind::Fills && last.first + 4u * static_cast<std::uint32_t>(last.count) == range.first) {
        last.count += range.count;
        return;
      }
    }
  }
  ranges.push_back(range);
}

kit::Vec2 world_mesh_origin(const Document& doc) {
  double min_x = std::numeric_limits<double>::infinity(), min_y = min_x, max_x = -min_x, max_y = -min_x;
  for (const RenderCacheEntry& e : doc.render_cache()) {
    if (e.infinite || e.paper_space) continue;
    if (!std::isfinite(e.bounds_min.x) || !std::isfinite(e.bounds_min.y) || !std::isfinite(e.bounds_max.x) ||
        !std::isfinite(e.bounds_max.y))
      continue;
    min_x = std::min(min_x, e.bounds_min.x);
    min_y = std::min(min_y, e.bounds_min.y);
    max_x = std::max(max_x, e.bounds_max.x);
    max_y = std::max(max_y, e.bounds_max.y);
  }
  if (!(min_x <= max_x)) return {};
  const auto snap = [](double v) { return std::round(v / 1024.0) * 1024.0; };
  return {snap((min_x + max_x) / 2.0), snap((min_y + max_y) / 2.0)};
}

WorldMesh build_world_mesh_pass(const Document& doc, double lod_threshold, const BuildOptions& options) {
  WorldMesh mesh;
  mesh.origin = world_mesh_origin(doc);
  if (doc.layouts.empty() || !doc.layout().is_model) {
    mesh.empty = true;
    return mesh;
  }
  refresh_chord_tolerance(doc);
  TessellationContext& ctx = tessellation_context();
  ctx.block_culling_size = std::max(lod_threshold, 0.0);
  const OriginScope origin_scope(mesh.origin);

  const std::vector<RenderCacheEntry>& entries = doc.render_cache();
  std::uint64_t max_order = 1;
  for (const RenderCacheEntry& e : entries) {
    if (!entry_hidden(e) && e.sequence > 0) max_order = std::max(max_order, static_cast<std::uint64_t>(e.sequence));
  }
  mesh.max_draw_order = max_order;

  // Entities are tessellated in chunks on the pool, each chunk into its own lists with its
  // thread's context set like this one's; the chunks are then joined in draw order, so the mesh is
  // the same whatever the schedule.
  std::vector<const RenderCacheEntry*> visible;
  visible.reserve(entries.size());
  for (const RenderCacheEntry& entry : entries) {
    if (!entry_hidden(entry)) visible.push_back(&entry);
  }
  const TessellationSetup setup{mesh.origin, ctx.chord_tolerance, ctx.block_culling_size, ctx.fine_curves};
  const std::size_t chunks = (visible.size() + kChunkEntries - 1) / kChunkEntries;
  std::vector<PartialMesh> parts;
  if (chunks <= 1) {
    parts.push_back(tessellate_entries(doc, visible, options, max_order, setup));
  } else {
    parts = kit::par::map_indexed<PartialMesh>(chunks, [&](std::size_t c) {
      const std::size_t first = c * kChunkEntries;
      const std::size_t count = std::min(kChunkEntries, visible.size() - first);
      return tessellate_entries(doc, std::span(visible).subspan(first, count), options, max_order, setup);
    });
  }
  std::vector<EntityRecord> records;
  LineweightGroups groups;
  for (PartialMesh& part : parts) join_partial(mesh, records, groups, std::move(part));

  if (frame_profile_enabled()) {
    std::size_t fill_verts = 0;
    for (const FillPiece& p : mesh.fill_pieces) fill_verts += p.vertices.size();
    kit::diag::eprintln("[PERF] WORLD_VBO: line_verts={} fill_verts={} fill_meshes={} thick_verts={} point_verts={}",
                        mesh.lines.size(), fill_verts, mesh.fill_pieces.size(), mesh.thick.size(), mesh.points.size());
  }

  // Byte offsets of the pieces in the joined index list.
  std::vector<std::uint32_t> piece_offset(mesh.fill_pieces.size() + 1, 0);
  for (std::size_t i = 0; i < mesh.fill_pieces.size(); ++i) {
    piece_offset[i + 1] = piece_offset[i] + static_cast<std::uint32_t>(mesh.fill_pieces[i].indices.size());
  }
  mesh.entity_ranges.reserve(records.size());
  mesh.entity_index.reserve(records.size());
  for (const EntityRecord& r : records) {
    EntityRange range;
    range.bounds = r.bounds;
    range.line_first = r.line_first;
    range.line_count = r.line_count;
    range.fill_offset = 4 * piece_offset[r.fill_first];
    range.fill_count = piece_offset[r.fill_first + r.fill_pieces] - piece_offset[r.fill_first];
    range.thick_first = r.thick_first;
    range.thick_count = r.thick_count;
    range.point_first = r.point_first;
    range.point_count = r.point_count;
    if (range.fill_count > 0)
      push_merged_range(mesh.draw_ranges, {DrawRangeKind::Fills, range.fill_offset, static_cast<std::int32_t>(range.fill_count)});
    if (range.line_count > 0)
      push_merged_range(mesh.draw_ranges, {DrawRangeKind::Lines, range.line_first, static_cast<std::int32_t>(range.line_count)});
    if (range.thick_count > 0)
      push_merged_range(mesh.draw_ranges, {DrawRangeKind::Thick, range.thick_first, static_cast<std::int32_t>(range.thick_count)});
    if (range.point_count > 0)
      mesh.draw_ranges.push_back({DrawRangeKind::Points, range.point_first, static_cast<std::int32_t>(range.point_count)});
    mesh.entity_index.emplace(r.id, static_cast<std::uint32_t>(mesh.entity_ranges.size()));
    mesh.entity_ranges.push_back(range);
  }
  mesh.group_thick_start = static_cast<std::uint32_t>(mesh.thick.size());

  // Block-nested lines with a lineweight: wide groups become strokes (their ranges go last),
  // the others stay lines with their pixel width.
  std::vector<DrawRange> group_strokes;
  for (auto& [weight, group] : groups) {
    if (group.empty()) continue;
    const float px = lineweight_group_pixels(static_cast<std::uint16_t>(weight));
    if (options.show_lineweights && px > 1.01f) {
      const auto first = static_cast<std::uint32_t>(mesh.thick.size());
      emit_thick_strokes(group, px / 2.0f, mesh.thick);
      const auto count = static_cast<std::uint32_t>(mesh.thick.size()) - first;
      if (count > 0) group_strokes.push_back({DrawRangeKind::Thick, first, static_cast<std::int32_t>(count), 0.0f});
    } else {
      const auto first = static_cast<std::uint32_t>(mesh.lines.size());
      mesh.lines.insert(mesh.lines.end(), group.begin(), group.end());
      mesh.draw_ranges.push_back({DrawRangeKind::GroupLines, first, static_cast<std::int32_t>(group.size()), px});
    }
  }
  mesh.draw_ranges.insert(mesh.draw_ranges.end(), group_strokes.begin(), group_strokes.end());
  if (kit::env::is_exactly("ORVO_INSTANCING", "1")) analyse_block_instancing(doc, mesh);
  return mesh;
}

WorldMesh build_world_mesh(const Document& doc, const BuildOptions& options) {
  WorldMesh mesh = build_world_mesh_pass(doc, 0.0, options);
  const std::size_t d = mesh.lines.size();
  if (mesh.empty || d == 0 || !kit::env::is_exactly("ORVO_LOD", "1")) return mesh;
  double diag = 0.0;
  {
    double min_x = std::numeric_limits<double>::infinity(), min_y = min_x, max_x = -min_x, max_y = -min_x;
    for (const RenderCacheEntry& e : doc.render_cache()) {
      if (e.infinite || e.paper_space) continue;
      min_x = std::min(min_x, e.bounds_min.x);
      min_y = std::min(min_y, e.bounds_min.y);
      max_x = std::max(max_x, e.bounds_max.x);
      max_y = std::max(max_y, e.bounds_max.y);
    }
    if (!(min_x <= max_x)) return mesh;
    diag = std::hypot(max_x - min_x, max_y - min_y);
  }
  const double size = 0.0007 * diag;
  if (!(size > 0.0)) return mesh;
  BuildOptions coarse_options = options;
  coarse_options.visual_style = 0;
  WorldMesh coarse = build_world_mesh_pass(doc, size, coarse_options);
  if (static_cast<double>(coarse.lines.size()) > 0.85 * static_cast<double>(d)) return mesh;
  const auto full_thick = static_cast<std::uint32_t>(mesh.thick.size());
  mesh.lines.insert(mesh.lines.end(), coarse.lines.begin(), coarse.lines.end());
  mesh.thick.insert(mesh.thick.end(), coarse.thick.begin(), coarse.thick.end());
  std::size_t coarse_lines = 0;
  for (EntityRange r : coarse.entity_ranges) {
    coarse_lines += r.line_count;
    r.line_first += static_cast<std::uint32_t>(d);
    if (r.thick_count > 0) r.thick_first += full_thick;
    r.fill_offset = 0;
    r.fill_count = 0;
    mesh.coarse_ranges.push_back(r);
  }
  for (const EntityRange& r : mesh.entity_ranges) {
    if (r.point_count == 0) continue;
    EntityRange p;
    p.bounds = r.bounds;
    p.point_first = r.point_first;
    p.point_count = r.point_count;
    mesh.coarse_ranges.push_back(p);
  }
  mesh.coarse_size = size;
  if (frame_profile_enabled()) {
    kit::diag::eprintln("[PERF] coarse LOD: {} verts (full {}), size={:.3}", coarse_lines, d, size);
  }
  return mesh;
}

std::optional<std::vector<WorldLineVertex>> rebuild_entity_lines(const Document& doc, const RenderCacheEntry& entry,
                                                                  std::uint64_t max_draw_order, kit::Vec2 origin) {
  const ent::Entity* e = doc.entity(entry.entity_id);
  if (!e) return std::nullopt;
  refresh_chord_tolerance(doc);
  const OriginScope origin_scope(origin);
  const PackedColor color = entry.color;
  const std::optional<DashPattern> dash = entity_dash_pattern(doc, e->properties());
  const double scale = dash_scale(doc, e->properties());
  LinetypeMarksScope marks(dash ? doc.entity_linetype_shapes(e->properties()) : nullptr);
  std::vector<WorldLineVertex> lines;
  if (!emit_curve(*e, entry.shape_kind, color, dash, scale, lines)) {
    switch (entry.shape_kind) {
      case RenderKind::Polyline: {
        const auto* p = ent::entity_cast<ent::Polyline>(*e);
        if (!p || has_width(*p)) return std::nullopt;
        const std::vector<BandVertex> v = band_vertices(*p);
        if (dash) {
          emit_dashed_polyline(v, p->closed, color, dash->segments, scale, lines);
        } else {
          emit_polyline_outline(v, p->closed, color, lines);
        }
        break;
      }
      case RenderKind::Point: {
        const auto* pt = ent::entity_cast<ent::Point>(*e);
        if (!pt) return std::nullopt;
        const double x = pt->position.x, y = pt->position.y;
        emit_line_segment(x - 0.5, y, x + 0.5, y, color, lines);
        emit_line_segment(x, y - 0.5, x, y + 0.5, color, lines);
        break;
      }
      default:
        return std::nullopt;
    }
  }
  // Dots cannot be patched: the point buffer is not rewritten per entity.
  if (!take_pending_dots().empty()) return std::nullopt;
  const float depth =
      draw_order_depth(static_cast<std::uint64_t>(std::max<std::int64_t>(entry.sequence, 0)), max_draw_order);
  for (WorldLineVertex& v : lines) v.depth = depth;
  return lines;
}

}  // namespace orvo::ui::viewport::mesh
