#include <orvo/core/document/picking.hpp>

#include <orvo/cad/entities/insert.hpp>

#include <orvo/core/document/document.hpp>
#include <orvo/core/document/geometry.hpp>
#include <orvo/core/document/text_utils.hpp>

#include <orvo/cad/text_metrics.hpp>
#include <orvo/cad/vector_fill.hpp>

#include <kit/diag.hpp>
#include <kit/env.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace orvo::core::document {

using cad::entities::Dimension;
using cad::entities::Entity;
using cad::entities::EntityId;
using cad::entities::Point2;
using cad::entities::Text;
using cad::entities::TextHAlign;
using cad::entities::TextVAlign;

namespace {

constexpr double kDegToRad = 0.017453292519943295;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

Point2 closest_on_segment(Point2 p, Point2 a, Point2 b) {
  const Point2 d = b - a;
  const double len2 = d.length_squared();
  if (len2 < 1e-20) return a;
  const double t = std::clamp((p - a).dot(d) / len2, 0.0, 1.0);
  return a + d * t;
}

bool outline_hit(const std::vector<Point2>& pts, Point2 p, double t) {
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
    if (closest_on_segment(p, pts[i], pts[i + 1]).distance(p) <= t) return true;
  }
  return false;
}

// Inside (or on an edge of) triangle abc: the three edge orientations do not disagree.
bool in_triangle(Point2 p, Point2 a, Point2 b, Point2 c) {
  const double d1 = (b - a).cross(p - a), d2 = (c - b).cross(p - b), d3 = (a - c).cross(p - c);
  const bool has_neg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool has_pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(has_neg && has_pos);
}

bool in_quad(Point2 q, Point2 c1, Point2 c2, Point2 c3, Point2 c4) {
  return in_triangle(q, c1, c2, c3) || in_triangle(q, c2, c3, c4);
}

bool in_box(const TextPickBox& box, Point2 p, double t) {
  const Point2 d = p - box.center;
  const double c = std::cos(box.rotation), s = std::sin(box.rotation);
  return std::abs(d.x * c + d.y * s) <= box.half_width + t && std::abs(-d.x * s + d.y * c) <= box.half_height + t;
}

// Attachment code of a single-line text record from its justification.
int attachment_of(std::uint8_t halign, std::uint8_t valign) {
  int column = 0;
  if (halign == 1 || halign == 4) column = 1;
  else if (halign == 2) column = 2;
  if (valign == 3) return column + 1;
  if (valign == 2) return column | 4;
  return column + 7;
}

void add_segment(std::vector<Segment2>& out, Point2 a, Point2 b, Point2 base) { out.push_back({a - base, b - base}); }

}  // namespace

std::vector<Segment2> block_wireframe_segments(const BlockDefinition& block) {
  std::vector<Segment2> out;
  const Point2 base = block.base_point;
  for (std::size_t i = 0; i < block.entities.size(); ++i) {
    if (!block.is_shown(i)) continue;
    const BlockEntity& be = block.entities[i];
    if (const auto* line = std::get_if<block::Line>(&be)) {
      add_segment(out, line->start, line->end, base);
    } else if (const auto* circle = std::get_if<block::Circle>(&be)) {
      Point2 prev{circle->center.x + circle->radius, circle->center.y};
      for (int k = 1; k <= 32; ++k) {
        const double th = k / 32.0 * kTwoPi;
        const Point2 next{circle->center.x + circle->radius * std::cos(th), circle->center.y + circle->radius * std::sin(th)};
        add_segment(out, prev, next, base);
        prev = next;
      }
    } else if (const auto* arc = std::get_if<block::Arc>(&be)) {
      double sweep = arc->end_angle - arc->start_angle;
      if (!(sweep > 0)) sweep += kTwoPi;
      int n = static_cast<int>(std::clamp(std::trunc(sweep * arc->radius * 2.0), -1.0, 1e6));
      if (n < 9) n = 8;
      n = std::min(n, 64);
      const auto at = [&](int k) {
        const double a = arc->start_angle + sweep * k / n;
        return Point2{arc->center.x + arc->radius * std::cos(a), arc->center.y + arc->radius * std::sin(a)};
      };
      for (int k = 0; k < n; ++k) add_segment(out, at(k), at(k + 1), base);
    } else if (const auto* poly = std::get_if<block::Polyline>(&be)) {
      const auto& v = poly->vertices;
      for (std::size_t k = 0; k + 1 < v.size(); ++k) add_segment(out, {v[k].x, v[k].y}, {v[k + 1].x, v[k + 1].y}, base);
      if (poly->closed && v.size() > 2) add_segment(out, {v.back().x, v.back().y}, {v.front().x, v.front().y}, base);
    } else {
      const auto quad = [&](Point2 c1, Point2 c2, Point2 c3, Point2 c4) {
        add_segment(out, c1, c2, base);
        add_segment(out, c2, c4, base);
        add_segment(out, c4, c3, base);
        add_segment(out, c3, c1, base);
      };
      if (const auto* solid = std::get_if<block::Solid>(&be)) quad(solid->corner1, solid->corner2, solid->corner3, solid->corner4);
      if (const auto* trace = std::get_if<block::Trace>(&be)) quad(trace->corner1, trace->corner2, trace->corner3, trace->corner4);
    }
  }
  return out;
}

void push_text_pick_box(Point2 insertion, double height, std::string_view text, double rotation_deg,
                        std::string_view font, double width_factor, int attachment, Point2 base,
                        std::vector<TextPickBox>& boxes) {
  if (!(height > 0)) return;
  const std::string shown = text_utils::normalize_display_text(text);
  if (shown.empty()) return;
  // Advance width per unit height in the resolved TrueType font (the proportional fallback when
  // the name resolves to nothing); the character estimate when no metrics are loaded.
  const std::optional<std::string> key = cad::text_metrics::resolve_ttf_font(font);
  std::optional<double> measured =
      cad::text_metrics::text_width(key ? std::string_view(*key) : cad::text_metrics::kProportionalFont, shown);
  const std::size_t chars = kit::utf8::code_point_count(shown);
  const double u = measured ? *measured : 0.55 * static_cast<double>(chars == 0 ? 1 : chars);
  const double w = std::max(width_factor, 0.1) * u * height;
  double ox = -w / 2, oy = 0.6 * height;
  if (attachment == 1 || attachment == 4 || attachment == 7) ox = w / 2;
  else if (attachment == 2 || attachment == 5 || attachment == 8) ox = 0;
  if (attachment == 1 || attachment == 2 || attachment == 3) oy = -0.6 * height;
  else if (attachment == 4 || attachment == 5 || attachment == 6) oy = 0;
  const double r = rotation_deg * kDegToRad;
  const Point2 center{insertion.x + ox * std::cos(r) - oy * std::sin(r), insertion.y + ox * std::sin(r) + oy * std::cos(r)};
  boxes.push_back({center - base, w / 2, 0.6 * height, r});
}

bool pick_dimension(const Document& doc, const Dimension& d, Point2 p, double t) {
  const BlockDefinition* block = d.block_name.empty() ? nullptr : doc.block(d.block_name);
  if (!block) return d.hit_test_with_style(p, t, doc.dimension_styles.get(d.style_name));

  for (const Segment2& s : block_wireframe_segments(*block)) {
    const Point2 c = closest_on_segment(p, s.a, s.b);
    if (std::abs(c.x - p.x) <= t && std::abs(c.y - p.y) <= t) return true;
  }
  const Point2 q = p + block->base_point;
  std::vector<TextPickBox> boxes;
  for (std::size_t i = 0; i < block->entities.size(); ++i) {
    if (!block->is_shown(i)) continue;
    const BlockEntity& be = block->entities[i];
    if (const auto* solid = std::get_if<block::Solid>(&be)) {
      if (in_quad(q, solid->corner1, solid->corner2, solid->corner3, solid->corner4)) return true;
    } else if (const auto* trace = std::get_if<block::Trace>(&be)) {
      if (in_quad(q, trace->corner1, trace->corner2, trace->corner3, trace->corner4)) return true;
    } else if (const auto* text = std::get_if<block::Text>(&be)) {
      const bool justified = text->halign != 0 || text->valign != 0;
      const Point2 at = justified && text->alignment_point ? *text->alignment_point : text->position;
      push_text_pick_box(at, text->height, text->text, text->rotation, text->font, text->width_factor,
                         attachment_of(text->halign, text->valign), block->base_point, boxes);
    } else if (const auto* mtext = std::get_if<block::MText>(&be)) {
      push_text_pick_box(mtext->position, mtext->height, mtext->text, mtext->rotation, mtext->font, 1.0,
                         mtext->attachment, block->base_point, boxes);
    } else if (const auto* attrib = std::get_if<block::Attrib>(&be)) {
      push_text_pick_box(attrib->position, attrib->height, attrib->value, attrib->rotation, {}, 1.0, 7,
                         block->base_point, boxes);
    }
  }
  if (!boxes.empty()) {
    return std::any_of(boxes.begin(), boxes.end(), [&](const TextPickBox& b) { return in_box(b, p, t); });
  }
  if (std::abs(d.text_position_x) < 1e-9 && std::abs(d.text_position_y) < 1e-9) return false;
  return d.text_box_contains(p, d.text_midpoint());
}

int hit_test_text(const Document& doc, const Text& text, Point2 p, double t) {
  const TextStyle* style = doc.text_styles.get(text.style);
  if (style && style->generation_flags != 0) return 2;
  const std::optional<std::string> key = style ? cad::text_metrics::resolve_ttf_font(style->font) : std::nullopt;
  if (kit::env::get("ORVO_HIT_TRACE")) {
    const auto some = [](const std::optional<std::string>& v) { return v ? "Some(\"" + *v + "\")" : std::string("None"); };
    kit::diag::eprintln("[HIT] stil={} font={} aile={}", some(text.style),
                        some(style ? std::optional<std::string>(style->font) : std::nullopt), some(key));
  }
  if (!key) return 2;

  // The run's frame: start point, direction and the baseline through it.
  const std::u32string shown = kit::utf8::decode(text_utils::normalize_display_text(text.value));
  const double h = text.height;
  Point2 start = text.insertion;
  Point2 dir{std::cos(text.rotation * kDegToRad), std::sin(text.rotation * kDegToRad)};
  const bool two_point_kind = text.halign == TextHAlign::Aligned || text.halign == TextHAlign::Fit;
  if (text.is_two_point()) {
    const Point2 d = *text.alignment_point - text.insertion;
    dir = d * (1.0 / d.length());
  } else if (!(text.no_alignment && !two_point_kind)) {
    const bool justified = text.halign != TextHAlign::Left || text.valign != TextVAlign::Baseline;
    if (justified && text.alignment_point) start = *text.alignment_point;
    const double w = h * text.width_factor * 0.85 * (static_cast<double>(std::max<std::size_t>(shown.size(), 1)) + 0.5);
    double along = 0.0;
    if (text.halign == TextHAlign::Center || text.halign == TextHAlign::Middle) along = -w / 2.0;
    if (text.halign == TextHAlign::Right) along = -w;
    double up = 0.0;
    if (!two_point_kind) {
      if (text.valign == TextVAlign::Bottom) up = h / 3.0;
      else if (text.valign == TextVAlign::Middle) up = -h / 2.0;
      else if (text.valign == TextVAlign::Top) up = -h;
      else if (text.halign == TextHAlign::Middle) up = -h / 3.0;
    }
    const Point2 normal{-dir.y, dir.x};
    start = start + dir * along + normal * up;
  }
  const Point2 normal{-dir.y, dir.x};
  const Point2 d = p - start;
  const double px = d.x * dir.x + d.y * dir.y;
  const double py = d.x * normal.x + d.y * normal.y;

  const cad::vector_fill::SharedGlyphCache cache = cad::vector_fill::glyph_cache_for_font(*key);
  if (!cache || cache->units_per_em <= 0.0f) return 2;
  const double scale = h / cache->units_per_em;
  if (!(scale > 0.0)) return 2;
  const double wf = text.width_factor;
  const double slant = std::tan(text.oblique_angle * kDegToRad);
  const std::array<Point2, 5> probes{Point2{px, py}, Point2{px, py + t}, Point2{px, py - t}, Point2{px + t, py},
                                     Point2{px - t, py}};
  auto tables = cache->tables.lock();
  double pen = 0.0;
  for (char32_t c : shown) {
    const auto glyph = cad::vector_fill::glyph_shape(*cache, *tables, c);
    if (!glyph) {
      pen += h * wf / 2.0;
      continue;
    }
    if (std::abs(wf) > 1e-12) {
      // Each probe taken back into the glyph's font units: y' = gy·s, x' = gx·s·f + pen + gy·s·tan(oblique).
      for (const Point2& q : probes) {
        const double gy = q.y / scale;
        const double gx = (q.x - pen - q.y * slant) / (scale * wf);
        if (cad::vector_fill::point_in_triangles({static_cast<float>(gx), static_cast<float>(gy)}, glyph->triangles)) {
          return 1;
        }
      }
    }
    pen += glyph->advance * scale * wf;
  }
  return 0;
}

bool refine_text_pick(const Document& doc, EntityId id, Point2 p, double t) {
  const Entity* e = doc.entity(id);
  const Text* text = e ? cad::entities::entity_cast<Text>(*e) : nullptr;
  if (!text) return true;
  // Shape-font widths arrive with the font services; no shape font is available until then.
  if (!text->is_two_point() && text->rotation == 0.0) {
    const int code = hit_test_text(doc, *text, p, t);
    return code == 1 || code == 2;
  }
  const cad::entities::TextFrame f = text->frame();
  const double r = text->rotation * kDegToRad;
  const Point2 d = p - f.origin;
  const double u = std::cos(r) * d.x + std::sin(r) * d.y;
  const double v = -std::sin(r) * d.x + std::cos(r) * d.y;
  if (!(v >= f.min_y - t && u >= f.min_x - t && u <= f.max_x + t && v <= f.max_y + t)) return false;
  const int code = hit_test_text(doc, *text, p, t);
  return code == 1 || code == 2;
}

std::vector<EntityId> Document::pick_entities(Point2 p, double t, bool paper_space) const {
  std::vector<EntityId> hits;
  if (render_cache_valid_ && !render_cache_.empty()) {
    std::vector<std::uint32_t> candidates;
    if (spatial_grid_) {
      candidates = spatial_grid_->query({p.x - t, p.y - t}, {p.x + t, p.y + t});
    } else {
      candidates.resize(render_cache_.size());
      for (std::size_t i = 0; i < candidates.size(); ++i) candidates[i] = static_cast<std::uint32_t>(i);
    }
    for (const std::uint32_t position : candidates) {
      KIT_CHECK(position < render_cache_.size());
      const RenderCacheEntry& r = render_cache_[position];
      if (r.hidden || r.on_defpoints || r.paper_space != paper_space) continue;
      if (!is_unbinned_kind(r.kind) &&
          (p.x > r.bounds_max.x + t || p.x < r.bounds_min.x - t || p.y > r.bounds_max.y + t || p.y < r.bounds_min.y - t))
        continue;
      const Entity* e = entity(r.entity_id);
      if (!e) continue;
      bool hit = false;
      if (r.kind == RenderKind::Text && cad::entities::entity_cast<Text>(*e)) {
        hit = true;
      } else if (const auto* ins = cad::entities::entity_cast<cad::entities::Insert>(*e)) {
        hit = cad::entities::insert_hit_test(*ins, p, t);
      } else if (const auto outline = entity_outline_points(*e); outline && !outline->empty()) {
        hit = outline_hit(*outline, p, t);
      } else if (const auto* dim = cad::entities::entity_cast<Dimension>(*e)) {
        hit = pick_dimension(*this, *dim, p, t);
      } else {
        hit = e->hit_test(p, t);
      }
      if (hit) hits.push_back(r.entity_id);
    }
  } else {
    for (const auto& [id, e] : entities_) {
      if (e->properties().paper_space != paper_space) continue;
      const auto* dim = cad::entities::entity_cast<Dimension>(*e);
      if (dim ? pick_dimension(*this, *dim, p, t) : e->hit_test(p, t)) hits.push_back(id);
    }
  }

  std::erase_if(hits, [&](EntityId id) { return !refine_text_pick(*this, id, p, t); });

  if (!entities_.empty()) {
    // Block references keep a hit only when their contents are hit.
    std::erase_if(hits, [&](EntityId id) {
      const Entity* e = entity(id);
      const auto* ins = e ? cad::entities::entity_cast<cad::entities::Insert>(*e) : nullptr;
      return ins && !cad::entities::insert_hit_test(*ins, p, t);
    });
  }

  if (paper_space) {
    const std::string& current = layout().name;
    std::erase_if(hits, [&](EntityId id) {
      const Entity* e = entity(id);
      if (!e) return false;
      const std::string& own = e->properties().aux_text;
      return !own.empty() && own != current;
    });
  }

  std::stable_sort(hits.begin(), hits.end(), [&](EntityId a, EntityId b) {
    return draw_order_of(a).value_or(0) > draw_order_of(b).value_or(0);
  });
  return hits;
}

}  // namespace orvo::core::document
