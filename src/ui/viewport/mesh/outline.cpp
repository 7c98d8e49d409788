#include <orvo/ui/viewport/mesh/outline.hpp>

#include <orvo/ui/viewport/input/navigation.hpp>
#include <orvo/ui/viewport/mesh/build_driver.hpp>
#include <orvo/ui/viewport/mesh/hatch_mesh.hpp>
#include <orvo/ui/viewport/mesh/line_emitters.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/cad/entities/array.hpp>
#include <orvo/cad/entities/dimension.hpp>
#include <orvo/cad/entities/dimension/geometry.hpp>
#include <orvo/cad/entities/solid.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/render_cache.hpp>

namespace orvo::ui::viewport::mesh {

using core::document::Document;
using core::document::RenderKind;
namespace ent = cad::entities;

namespace {

void quad_edges(const ent::QuadCorners& q, std::vector<WorldLineVertex>& lines) {
  const ent::Point2 c[4] = {q.corner1, q.corner2, q.corner4, q.corner3};
  for (int i = 0; i < 4; ++i) {
    emit_line_segment(c[i].x, c[i].y, c[(i + 1) % 4].x, c[(i + 1) % 4].y, kOutlineColor, lines);
  }
}

// A hatch with pattern lines and neither a solid nor a gradient fill shows its pattern; the
// others show their boundary.
bool outlines_by_pattern(const ent::Hatch& h) {
  return !h.solid_fill && !h.gradient.has_value() && !h.pattern_lines.empty();
}

void append_array(const Document& doc, const ent::Array& a, std::vector<WorldLineVertex>& lines) {
  std::vector<WorldLineVertex> item;
  for (const auto& s : a.sources) append_outline_vertices(doc, *s, item);
  if (item.empty()) return;
  const kit::Vec2 origin = tessellation_context().origin;
  for (const ent::ItemTransform& t : ent::array_item_transforms(a)) {
    // Past the cap the outline is refused anyway; stop copying items there.
    if (lines.size() > kMaxOutlineVertices) return;
    for (WorldLineVertex v : item) {
      const ent::Point2 p = ent::apply_item_transform(t, {v.x + origin.x, v.y + origin.y});
      v.x = static_cast<float>(p.x - origin.x);
      v.y = static_cast<float>(p.y - origin.y);
      lines.push_back(v);
    }
  }
}

void append_dimension(const Document& doc, const ent::Dimension& d, std::vector<WorldLineVertex>& lines) {
  const std::size_t before = lines.size();
  std::vector<FillPiece> fills;
  LineweightGroups groups;
  std::vector<WorldFaceVertex> faces;
  emit_entity_geometry(doc, d, RenderKind::Dimension, kOutlineColor, {lines, fills, groups, faces, 0, 0});
  for (const auto& [key, group] : groups) lines.insert(lines.end(), group.begin(), group.end());
  if (lines.size() > before) return;
  const auto* style = doc.dimension_styles.get(d.style_name);
  for (const ent::DimSegment& s : ent::compute_dimension_geometry(d, style, style != nullptr)) {
    emit_line_segment(s.a.x, s.a.y, s.b.x, s.b.y, kOutlineColor, lines);
  }
}

}  // namespace

void append_hatch_loop_outline(const ent::HatchLoop& loop, PackedColor color, std::vector<WorldLineVertex>& lines) {
  const std::vector<kit::Vec2> pts = flatten_hatch_loop(loop);
  if (pts.size() < 2) return;
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    emit_line_segment(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, color, lines);
  }
  if (loop.is_closed) emit_line_segment(pts.back().x, pts.back().y, pts.front().x, pts.front().y, color, lines);
}

void append_outline_vertices(const Document& doc, const ent::Entity& e, std::vector<WorldLineVertex>& lines) {
  if (const auto* a = ent::entity_cast<ent::Array>(e)) {
    append_array(doc, *a, lines);
    return;
  }
  if (const auto* h = ent::entity_cast<ent::Hatch>(e)) {
    if (outlines_by_pattern(*h)) {
      build_hatch_mesh(*h, kOutlineColor, lines);
    } else {
      for (const ent::HatchLoop& loop : h->loops) append_hatch_loop_outline(loop, kOutlineColor, lines);
    }
    return;
  }
  if (const auto* s = ent::entity_cast<ent::Solid>(e)) {
    quad_edges(s->quad, lines);
    return;
  }
  if (const auto* t = ent::entity_cast<ent::Trace>(e)) {
    quad_edges(t->quad, lines);
    return;
  }
  if (const auto* d = ent::entity_cast<ent::Dimension>(e)) {
    append_dimension(doc, *d, lines);
    return;
  }
  // Everything else as the world mesh draws it, with fills and faces left out and lines of every
  // lineweight gathered into one list.
  std::vector<FillPiece> fills;
  LineweightGroups groups;
  std::vector<WorldFaceVertex> faces;
  emit_entity_geometry(doc, e, core::document::render_kind_of(e), kOutlineColor,
                       {lines, fills, groups, faces, 0, 0});
  for (const auto& [key, group] : groups) lines.insert(lines.end(), group.begin(), group.end());
}

OutlineResult entity_outline_segments(const Document& doc, const ent::Entity& e, kit::Vec2 origin) {
  TessellationContext& ctx = tessellation_context();
  const OriginScope origin_scope(origin);
  const double saved_tolerance = ctx.chord_tolerance;
  const bool saved_mode = ctx.outline_mode;
  std::vector<WorldLineVertex> saved_dots = take_pending_dots();
  refresh_chord_tolerance(doc);
  ctx.outline_mode = true;

  std::vector<WorldLineVertex> lines;
  append_outline_vertices(doc, e, lines);
  // Dots of dashed linetypes are part of the outline: each becomes a segment of no length.
  for (const WorldLineVertex& dot : take_pending_dots()) {
    lines.push_back(dot);
    lines.push_back(dot);
  }

  ctx.outline_mode = saved_mode;
  ctx.chord_tolerance = saved_tolerance;
  ctx.dots = std::move(saved_dots);

  for (WorldLineVertex& v : lines) {
    v.color = kOutlineColor;
    v.depth = kOutlineWidth;
  }
  if (lines.size() < 2) return OutlineNone{};
  if (lines.size() > kMaxOutlineVertices) return OutlineTooMany{std::move(lines)};
  std::vector<WorldSegment> out;
  out.reserve(lines.size() / 2);
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const WorldLineVertex& a = lines[i];
    const WorldLineVertex& b = lines[i + 1];
    out.push_back({{a.x + origin.x, a.y + origin.y, a.z}, {b.x + origin.x, b.y + origin.y, b.z}});
  }
  return out;
}

std::optional<std::vector<OutlineScreenSegment>> entity_screen_outline(const core::document::ViewState& view,
                                                                       const Document& doc, ent::EntityId id,
                                                                       kit::Vec2f pane_centre) {
  const ent::Entity* e = doc.entity(id);
  if (!e) return std::nullopt;
  const OutlineResult result = entity_outline_segments(doc, *e, world_mesh_origin(doc));
  const auto* segments = std::get_if<std::vector<WorldSegment>>(&result);
  if (!segments) return std::nullopt;
  std::vector<OutlineScreenSegment> out;
  out.reserve(segments->size());
  for (const WorldSegment& s : *segments) {
    const kit::Vec2f a = input::world_to_screen(view, {s.a.x, s.a.y}, pane_centre);
    const kit::Vec2f b = input::world_to_screen(view, {s.b.x, s.b.y}, pane_centre);
    out.push_back({a.x, a.y, b.x, b.y});
  }
  return out;
}

}  // namespace orvo::ui::viewport::mesh
