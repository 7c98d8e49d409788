#include <orvo/ui/viewport/blocks/insert_renderer.hpp>

#include <orvo/ui/viewport/blocks/block_style.hpp>
#include <orvo/ui/viewport/blocks/screen_primitives.hpp>

#include <orvo/ui/app/renderers/text_painter.hpp>

#include <orvo/ui/viewport/input/navigation.hpp>
#include <orvo/ui/viewport/mesh/block_tessellation.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/cad/entities/mleader.hpp>
#include <orvo/cad/entities/mtext.hpp>
#include <orvo/cad/entities/text.hpp>
#include <orvo/cad/entities/spline.hpp>
#include <orvo/core/document/document.hpp>
#include <orvo/core/document/block_bounds.hpp>
#include <orvo/core/document/geometry.hpp>

#include <orvo/cad/text_metrics.hpp>
#include <orvo/cad/text_utils.hpp>

#include <kit/env.hpp>
#include <kit/num_text.hpp>
#include <kit/overloaded.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <numbers>
#include <vector>

namespace orvo::ui::viewport::blocks {

namespace blk = core::document::block;
using core::paint::Stroke;
using kit::Vec2;
using kit::Vec2f;

namespace {

constexpr double kPi = std::numbers::pi;

// Block members one top-level call may still paint, nested contents included: a block that
// holds several references to itself would otherwise multiply past any frame budget before the
// depth limit stops it.
struct Budget {
  std::uint64_t left = kMaxMembersPerReference;
};

// The placement of one reference: block point to world, world to screen.
struct Placement {
  const InsertDrawContext& ctx;
  mesh::BlockTransform t;
  Rgba8 byblock;
  std::optional<core::document::Ocs> ocs;  // the reference's extrusion frame, when it has one
  double elevation = 0.0;

  Vec2 world(Vec2 block_point) const {
    const Vec2 plane = t.apply(block_point);
    return ocs ? ocs->to_world(plane, elevation) : plane;
  }
  Vec2f screen(Vec2 block_point) const { return input::world_to_screen(*ctx.view, world(block_point), ctx.centre); }
  double scale() const { return std::sqrt((t.sx * t.sx + t.sy * t.sy) / 2.0); }
  double rotation() const { return std::atan2(t.sin_r, t.cos_r); }
  Rgba8 colour(std::uint16_t aci, std::optional<std::uint32_t> true_color, std::string_view layer) const {
    if (ctx.single_colour) return byblock;
    return resolve_entity_color(byblock, ctx.document, aci, true_color, layer);
  }
  float width(std::int16_t lineweight) const { return lineweight_to_pixels(ctx.default_line_width, lineweight); }
  std::optional<LinetypeDashes> dashes(std::string_view linetype, std::string_view layer, double scale) const {
    return resolve_block_linetype(ctx.document, linetype, layer, scale);
  }
  double points_per_unit() const { return scale() * static_cast<double>(ctx.view->zoom); }
  void stroke(core::paint::Painter& painter, std::span<const Vec2f> pts, bool closed, Stroke s,
              const std::optional<LinetypeDashes>& d) const {
    stroke_dashed(painter, pts, closed, s, d ? &*d : nullptr, points_per_unit());
  }
};

bool layer_hidden(const InsertDrawContext& ctx, std::string_view layer) {
  if (layer == "0" || ctx.hidden_layers.empty()) return false;
  return ctx.hidden_layers.count(kit::ascii_lower(layer)) != 0;
}

// Chords of a circle or arc on screen: about one per two pixels of radius, 16 to 256 per turn.
int chords_for(const Placement& p, double radius, double sweep) {
  const double screen_r = radius * p.scale() * static_cast<double>(p.ctx.view->zoom);
  const double per_turn = std::clamp(0.5 * screen_r, 16.0, 256.0);
  return std::max(8, static_cast<int>(std::floor(per_turn * std::abs(sweep) / (2.0 * kPi))));
}

void draw_curve(core::paint::Painter& painter, const Placement& p, Vec2 centre, double radius, double start,
                double sweep, Stroke s, bool closed, const std::optional<LinetypeDashes>& dashes) {
  const int n = chords_for(p, radius, sweep);
  std::vector<Vec2f> pts;
  pts.reserve(static_cast<std::size_t>(n) + 1);
  for (int i = 0; i <= n; ++i) {
    if (closed && i == n) break;
    const double a = start + sweep * i / n;
    pts.push_back(p.screen(centre + Vec2{radius * std::cos(a), radius * std::sin(a)}));
  }
  p.stroke(painter, pts, closed, s, dashes);
}

void draw_polyline(core::paint::Painter& painter, const Placement& p, const blk::Polyline& pl, Stroke s) {
  const std::size_t n = pl.vertices.size();
  if (n < 2) return;
  std::vector<Vec2f> pts;
  const std::size_t segments = pl.closed ? n : n - 1;
  pts.push_back(p.screen({pl.vertices[0].x, pl.vertices[0].y}));
  for (std::size_t i = 0; i < segments; ++i) {
    const blk::PolylineVertex& a = pl.vertices[i];
    const blk::PolylineVertex& b = pl.vertices[(i + 1) % n];
    const Vec2 pa{a.x, a.y}, pb{b.x, b.y};
    const double chord = std::hypot(pb.x - pa.x, pb.y - pa.y);
    if (std::abs(a.bulge) > 1e-10 && chord > 1e-10) {
      // The arc through the bulge: included angle 4 atan(bulge), centre off the chord midpoint.
      const double theta = 4.0 * std::atan(a.bulge);
      const double radius = chord / (2.0 * std::sin(std::abs(theta) / 2.0));
      const Vec2 mid = (pa + pb) * 0.5;
      const Vec2 left{-(pb.y - pa.y) / chord, (pb.x - pa.x) / chord};
      const double offset = radius * std::cos(theta / 2.0) * (theta > 0 ? 1.0 : -1.0);
      const Vec2 c = mid + left * offset;
      const double a0 = std::atan2(pa.y - c.y, pa.x - c.x);
      const int k = chords_for(p, radius, theta);
      for (int j = 1; j <= k; ++j) {
        const double ang = a0 + theta * j / k;
        pts.push_back(p.screen(c + Vec2{radius * std::cos(ang), radius * std::sin(ang)}));
      }
    } else {
      pts.push_back(p.screen(pb));
    }
  }
  if (pl.closed) pts.pop_back();
  p.stroke(painter, pts, pl.closed, s, p.dashes(pl.linetype, pl.layer, pl.linetype_scale));
}

// Block coordinates to the pane, as the screen text painters take a mapping.
class PlacementMapping final : public app::renderers::PointMapping {
 public:
  explicit PlacementMapping(const Placement& p) : p_(p) {}
  Vec2f project(double x, double y) const override { return p_.screen({x, y}); }
  using PointMapping::project;
  // The placement is affine in the drawing plane: its matrix from three images.
  core::paint::ScreenMap screen_map() const override {
    const Vec2f o = project(0, 0), ex = project(1, 0), ey = project(0, 1);
    return core::paint::ScreenMap({double(ex.x) - o.x, double(ey.x) - o.x, 0, o.x,  //
                                   double(ex.y) - o.y, double(ey.y) - o.y, 0, o.y,  //
                                   0, 0, 1, 0,                                      //
                                   0, 0, 0, 1});
  }

 private:
  const Placement& p_;
};

// A readable block TEXT through the screen text painter: alignment, SHX or TrueType, width factor and
// the style's flags, turned with the reference.
void paint_block_text(core::paint::Painter& painter, const Placement& p, const blk::Text& t, Rgba8 colour) {
  if (t.text.empty()) return;
  cad::entities::Text text(cad::entities::EntityId{}, t.text, t.position, t.height);
  text.alignment_point = t.alignment_point;
  text.rotation = t.rotation + p.rotation() * 180.0 / kPi;
  text.width_factor = t.width_factor > 0.0 ? t.width_factor : 1.0;
  text.halign = static_cast<cad::entities::TextHAlign>(std::min<std::uint8_t>(t.halign, 5));
  text.valign = static_cast<cad::entities::TextVAlign>(std::min<std::uint8_t>(t.valign, 3));
  text.style = t.style;
  app::renderers::TextPaintInput in;
  in.view = p.ctx.view;
  in.screen_centre = p.ctx.centre;
  in.colour = colour;
  in.style = p.ctx.document ? p.ctx.document->text_styles.get(t.style) : nullptr;
  app::renderers::paint_text_entity(painter, text, in, PlacementMapping(p));
}

// A block's MTEXT laid out by the MTEXT painter through the reference's placement.
void draw_block_mtext(core::paint::Painter& painter, const Placement& p, const blk::MText& m, Rgba8 colour) {
  if (m.text.empty()) return;
  cad::entities::MText text(cad::entities::EntityId{}, m.position, m.height, m.text);
  text.width = m.width;
  text.rotation = m.rotation + p.rotation() * 180.0 / kPi;
  text.attachment = m.attachment;
  text.style = m.style;
  text.font = m.font;
  text.line_spacing_factor = m.line_spacing;
  text.draw(painter, PlacementMapping(p).screen_map(), colour, false);
}

// Texts below this screen height (pixels) are drawn as a short line along their middle;
// ORVO_TEXT_MARK_PX sets it (a finite value of 0 or more).
float text_mark_threshold() {
  static const float threshold = [] {
    if (const auto v = kit::env::get("ORVO_TEXT_MARK_PX")) {
      if (const auto d = kit::parse_f64(kit::utf8::trim(*v)); d && std::isfinite(static_cast<float>(*d)) && *d >= 0.0) {
        return static_cast<float>(*d);
      }
    }
    return 1.5f;
  }();
  return threshold;
}

std::size_t scalar_count(std::string_view s) {
  std::size_t n = 0;
  for (const char ch : s) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
  return n;
}

// The mark of a text too small to read: a line along its middle, as long as its characters
// would run, faded with its screen height `k`; nothing under 0.15 pixels. `at` and the rotation
// are in the space `to_screen` maps from.
void draw_text_mark(core::paint::Painter& painter, kit::FunctionRef<Vec2f(Vec2)> to_screen, Vec2 at, double rotation,
                    double height, double width_factor, std::uint8_t h, std::uint8_t v, std::string_view text, float k,
                    Rgba8 c) {
  if (k < 0.15f) return;
  const double n = static_cast<double>(std::max<std::size_t>(scalar_count(text), 1));
  const double wm = (n + 0.5) * width_factor * height * 0.85;
  const double m = h == 1 || h == 4 ? -wm / 2.0 : h == 2 ? -wm : 0.0;
  double shift = 0.0;
  if (h == 4) {
    shift = -height / 3.0;
  } else if (h != 3 && h != 5) {
    shift = v == 1 ? height / 3.0 : v == 2 ? -height / 2.0 : v == 3 ? -height : 0.0;
  }
  const double yc = height / 2.0 + shift;
  const double ca = std::cos(rotation), sa = std::sin(rotation);
  const Vec2f e0 = to_screen({at.x + ca * m - sa * yc, at.y + sa * m + ca * yc});
  const Vec2f e1 = to_screen({at.x + ca * (wm + m) - sa * yc, at.y + sa * (wm + m) + ca * yc});
  const float f = std::min(std::max(0.75f * k, 0.15f), 0.75f);
  const auto fade = [f](std::uint8_t x) { return static_cast<std::uint8_t>(std::clamp(x * f + 0.5f, 0.0f, 255.0f)); };
  painter.line(e0, e1, {std::min(std::max(k, 1.0f), 2.0f), Rgba8{fade(c.r), fade(c.g), fade(c.b), fade(c.a)}});
}

// Glyphs of `shown` whose laid-out box has its top-left corner at S - (u, v), turned by `phi`
// about S; u from the horizontal alignment (left, centre, right of the box width).
void place_text(core::paint::Painter& painter, Vec2f s, float phi, std::string_view shown,
                const core::paint::FontSpec& font, Rgba8 c, int column, float v) {
  const Vec2f box = painter.measure_text(shown, font);
  const float u = column == 1 ? 0.5f * box.x : column == 2 ? box.x : 0.0f;
  const float cs = std::cos(phi), sn = std::sin(phi);
  painter.text({s.x - (u * cs - v * sn), s.y - (u * sn + v * cs)}, core::paint::Anchor::TopLeft, shown, font, c);
}

// A single-line text member: anchored at its alignment point when it is aligned, sized by its
// projected height, a mark line when too small to read, else glyphs placed by its alignment.
void draw_block_text(core::paint::Painter& painter, const Placement& p, const blk::Text& t, Rgba8 c) {
  const bool aligned = t.alignment_point && (t.halign != 0 || t.valign != 0);
  const Vec2 at = aligned ? *t.alignment_point : t.position;
  const Vec2f s = p.screen(at), top = p.screen(at + Vec2{0, t.height});
  const float k = std::hypot(top.x - s.x, top.y - s.y);
  if (!std::isfinite(k)) return;
  const std::uint8_t h = t.halign < 6 ? t.halign : 0;
  if (k < text_mark_threshold()) {
    draw_text_mark(painter, [&](Vec2 q) { return p.screen(q); }, at, t.rotation * kPi / 180.0, t.height, t.width_factor, h,
                   t.valign, t.text, k, c);
    return;
  }
  // Readable: the full text painter (shape or TrueType font, alignment, width factor, style flags).
  paint_block_text(painter, p, t, c);
}

// An attribute of the reference, in world coordinates: turned with the dynamic rotation records
// that reach its definition, shifted by the dynamic offsets of its definition, sized by its
// projected height, a mark when too small to read, else glyphs placed by its alignment.
struct AttribContext {
  const cad::entities::Insert& insert;
  const core::document::BlockDefinition& block;
  const InsertDrawContext& ctx;
};

void draw_block_attrib(core::paint::Painter& painter, const AttribContext& ac, const cad::entities::AttributeRecord& a,
                       Rgba8 c) {
  const cad::entities::Insert& ins = ac.insert;
  // The member defining the attribute: by exact tag for the offsets, by tag in any case for the rotations.
  std::optional<std::size_t> definition, definition_any_case;
  for (std::size_t i = 0; i < ac.block.entities.size(); ++i) {
    if (const auto* d = std::get_if<blk::Attrib>(&ac.block.entities[i])) {
      if (d->tag == a.tag) definition = i;
      if (kit::ascii_lower(d->tag) == kit::ascii_lower(a.tag)) definition_any_case = i;
    }
  }
  const double ir = ins.rotation * kPi / 180.0, ic = std::cos(ir), is = std::sin(ir);
  Vec2 at = a.alignment_point ? *a.alignment_point : a.insertion;
  double rotation = a.rotation;
  // Dynamic offsets move the attribute with its definition.
  if (definition) {
    Vec2 sum{0, 0};
    for (const mesh::BlockOffset& o : mesh::dynamic_offsets(ins)) {
      const bool applies = o.entities.empty() ? !o.exclusive
                                              : std::find(o.entities.begin(), o.entities.end(), *definition) != o.entities.end();
      if (applies) sum = sum + o.offset;
    }
    if (std::abs(sum.x) > 1e-9 || std::abs(sum.y) > 1e-9) {
      const Vec2 q{sum.x * ins.x_scale, sum.y * ins.y_scale};
      at = at + Vec2{ic * q.x - is * q.y, is * q.x + ic * q.y};
    }
  }
  // Dynamic rotations: the angles of every record that reaches the definition, about the first one's centre.
  double turn = 0.0;
  std::optional<Vec2> centre;
  if (ins.dynamic_block) {
    for (const cad::entities::DynamicRotation& r : ins.dynamic_rotations()) {
      if (std::abs(r.angle) < 1e-9) continue;
      const bool nothing = std::find(r.rotate_indices.begin(), r.rotate_indices.end(), ~std::uint64_t{0}) != r.rotate_indices.end();
      const bool applies = r.rotate_indices.empty() ||
                           (!nothing && definition_any_case &&
                            std::find(r.rotate_indices.begin(), r.rotate_indices.end(), *definition_any_case) !=
                                r.rotate_indices.end());
      if (!applies) continue;
      turn += r.angle;
      if (!centre) centre = r.base_point;
    }
  }
  if (centre) {
    const Vec2 m{centre->x * ins.x_scale, centre->y * ins.y_scale};
    const Vec2 wc = ins.insertion_point + Vec2{ic * m.x - is * m.y, is * m.x + ic * m.y};
    const double tc = std::cos(turn), ts = std::sin(turn);
    const Vec2 d = at - wc;
    at = wc + Vec2{tc * d.x - ts * d.y, ts * d.x + tc * d.y};
    rotation += turn * 180.0 / kPi;
  }
  const auto to_screen = [&](Vec2 q) { return input::world_to_screen(*ac.ctx.view, q, ac.ctx.centre); };
  const Vec2f s = to_screen(at), top = to_screen(at + Vec2{0, a.height});
  const float k = std::hypot(top.x - s.x, top.y - s.y);
  const double factor = cad::text_metrics::em_per_cap(cad::text_metrics::kProportionalFont).value_or(1.4);
  const float size = static_cast<float>(factor) * k;
  if (!std::isfinite(size) || !(size > 0.0f)) return;
  const std::uint8_t h = a.halign < 6 ? a.halign : 0;
  if (k < text_mark_threshold()) {
    draw_text_mark(painter, to_screen, at, rotation * kPi / 180.0, a.height, a.width_factor, h, a.valign, a.value, k, c);
    return;
  }
  const std::string shown = cad::text_utils::display_text(a.value);
  if (shown.empty()) return;
  const float phi = static_cast<float>(-rotation * kPi / 180.0);
  const core::paint::FontSpec font{"", size, phi};
  const float h0 = painter.measure_text(shown, font).y, ascent = 0.8f * h0;
  const float v = h == 4 || a.valign == 2 ? ascent - k / 2.0f
                  : a.valign == 1         ? h0
                  : a.valign == 3         ? ascent - k
                                          : ascent;
  place_text(painter, s, phi, shown, font, c, h == 1 || h == 4 ? 1 : h == 2 ? 2 : 0, v);
}

// A paragraph text member, laid out by the MTEXT painter once it is large enough to read.
void draw_mtext(core::paint::Painter& painter, const Placement& p, const blk::MText& m, Rgba8 c) {
  const float size = static_cast<float>(m.height * std::abs(p.t.sy) * p.ctx.view->zoom);
  if (!(size > 0.5f) || m.text.empty()) return;
  draw_block_mtext(painter, p, m, c);
}

void draw_cell(core::paint::Painter& painter, const cad::entities::Insert& insert,
               const core::document::BlockDefinition& block, Rgba8 byblock, const InsertDrawContext& ctx,
               std::uint32_t depth, Budget& budget);

void draw_nested(core::paint::Painter& painter, const Placement& p, const blk::Insert& nested, Rgba8 colour,
                 std::uint32_t depth, Budget& budget) {
  if (!p.ctx.document) return;
  const core::document::BlockDefinition* def = p.ctx.document->block(nested.block_name);
  if (!def) return;
  cad::entities::Insert child(cad::entities::EntityId{}, nested.block_name, 0, 0);
  child.insertion_point = p.t.apply(nested.position);
  child.x_scale = nested.x_scale * p.t.sx;
  child.y_scale = nested.y_scale * p.t.sy;
  const double parent = p.rotation() * 180.0 / kPi;
  child.rotation = (p.t.sx * p.t.sy < 0 ? -nested.rotation : nested.rotation) + parent;
  // The child lies in the parent's plane, so it shares the parent's extrusion frame.
  child.properties_mut().extrusion = p.ocs ? std::optional<kit::Vec3>(p.ocs->z) : std::nullopt;
  child.properties_mut().elevation = p.elevation;
  draw_cell(painter, child, *def, colour, p.ctx, depth + 1, budget);
}

void draw_entity(core::paint::Painter& painter, const Placement& p, const core::document::BlockEntity& e,
                 std::uint32_t depth, Budget& budget) {
  if (p.ctx.texts_only && !std::holds_alternative<blk::Text>(e) && !std::holds_alternative<blk::MText>(e) &&
      !std::holds_alternative<blk::Insert>(e) && !std::holds_alternative<blk::Dimension>(e)) {
    return;
  }
  std::visit(
      kit::overloaded{
          [&](const blk::Line& l) {
            const Vec2f pts[2] = {p.screen(l.start), p.screen(l.end)};
            const Stroke stroke{p.width(l.lineweight), p.colour(l.color, l.true_color, l.layer)};
            if (std::abs(pts[1].x - pts[0].x) < 0.5f && std::abs(pts[1].y - pts[0].y) < 0.5f) {
              // Shorter than half a pixel: a dot, so the line does not vanish.
              painter.circle(pts[0], std::max(stroke.width, 1.0f), stroke.color, {0.0f, Rgba8::clear()});
              return;
            }
            p.stroke(painter, pts, false, stroke, p.dashes(l.linetype, l.layer, l.linetype_scale));
          },
          [&](const blk::Circle& c) {
            draw_curve(painter, p, c.center, c.radius, 0.0, 2.0 * kPi,
                       {p.width(c.lineweight), p.colour(c.color, c.true_color, c.layer)}, /*closed=*/true,
                       p.dashes(c.linetype, c.layer, c.linetype_scale));
          },
          [&](const blk::Arc& a) {
            double sweep = a.end_angle - a.start_angle;
            if (sweep <= 0.0) sweep += 2.0 * kPi;
            draw_curve(painter, p, a.center, a.radius, a.start_angle, sweep,
                       {p.width(a.lineweight), p.colour(a.color, a.true_color, a.layer)}, /*closed=*/false,
                       p.dashes(a.linetype, a.layer, a.linetype_scale));
          },
          [&](const blk::Ellipse& el) {
            const double major = std::hypot(el.major_axis.x, el.major_axis.y);
            if (major < 1e-10) return;
            double sweep = el.end_param - el.start_param;
            if (std::abs(sweep) < 1e-10) sweep = 2.0 * kPi;
            if (sweep < 0.0) sweep += 2.0 * kPi;
            const int n = chords_for(p, major, sweep);
            const Vec2 u = el.major_axis, v{-u.y * el.ratio, u.x * el.ratio};
            std::vector<Vec2f> pts;
            for (int i = 0; i <= n; ++i) {
              const double t = el.start_param + sweep * i / n;
              pts.push_back(p.screen(el.center + u * std::cos(t) + v * std::sin(t)));
            }
            p.stroke(painter, pts, /*closed=*/false, {p.width(el.lineweight), p.colour(el.color, el.true_color, el.layer)},
                     p.dashes(el.linetype, el.layer, el.linetype_scale));
          },
          [&](const blk::Spline& sp) {
            const Stroke stroke{p.width(sp.lineweight), p.colour(sp.color, sp.true_color, sp.layer)};
            const auto sample = [&](const std::vector<Vec2>& control, const std::vector<double>& weights,
                                    const std::vector<double>& knots, std::uint8_t degree) {
              const std::size_t n = spline_segment_count(control, [&](Vec2 q) { return p.screen(q); });
              return cad::entities::sample_nurbs_curve(control, weights, knots, degree, sp.closed, n);
            };
            std::vector<Vec2> samples;
            if (sp.control_points.size() >= 2 && sp.degree != 0) {
              samples = sample(sp.control_points, sp.weights, sp.knots, sp.degree);
            }
            if (samples.size() < 2 && sp.fit_points.size() >= 2) {
              // Only fit points: the curve interpolated through them.
              cad::entities::Spline fitted;
              fitted.fit_points = sp.fit_points;
              fitted.degree = sp.degree == 0 ? 3 : sp.degree;
              fitted.closed = sp.closed;
              if (fitted.fit_control_points() && fitted.control_points.size() >= 2) {
                samples = sample(fitted.control_points, fitted.weights, fitted.knots, fitted.degree);
              }
            }
            bool polygon = false;
            if (samples.size() < 2) {
              // Nothing to sample: the points themselves, closed when the spline is.
              samples = sp.fit_points.empty() ? sp.control_points : sp.fit_points;
              polygon = true;
            }
            if (samples.size() < 2) return;
            std::vector<Vec2f> pts;
            pts.reserve(samples.size());
            for (const Vec2 q : samples) pts.push_back(p.screen(q));
            p.stroke(painter, pts, polygon && sp.closed, stroke, p.dashes(sp.linetype, sp.layer, sp.linetype_scale));
          },
          [&](const blk::Ray& r) {
            // Far enough to leave any pane; the painter clips.
            const Vec2f pts[2] = {p.screen(r.base_point), p.screen(r.base_point + r.direction * 1e7)};
            painter.line(pts[0], pts[1], {p.ctx.default_line_width, p.colour(r.color, r.true_color, r.layer)});
          },
          [&](const blk::XLine& x) {
            const Vec2f pts[2] = {p.screen(x.base_point - x.direction * 1e7), p.screen(x.base_point + x.direction * 1e7)};
            painter.line(pts[0], pts[1], {p.ctx.default_line_width, p.colour(x.color, x.true_color, x.layer)});
          },
          [&](const blk::Polyline& pl) {
            draw_polyline(painter, p, pl, {p.width(pl.lineweight), p.colour(pl.color, pl.true_color, pl.layer)});
          },
          [&](const blk::Solid& s) {
            fill_solid_quad(painter, p.screen(s.corner1), p.screen(s.corner2), p.screen(s.corner3), p.screen(s.corner4),
                            p.colour(s.color, s.true_color, s.layer));
          },
          [&](const blk::Trace& s) {
            fill_solid_quad(painter, p.screen(s.corner1), p.screen(s.corner2), p.screen(s.corner3), p.screen(s.corner4),
                            p.colour(s.color, s.true_color, s.layer));
          },
          [&](const blk::Point& pt) {
            painter.circle(p.screen(pt.position), 1.0f, p.colour(pt.color, pt.true_color, pt.layer),
                           {0.0f, Rgba8::clear()});
          },
          [&](const blk::Text& t) { draw_block_text(painter, p, t, p.colour(t.color, t.true_color, t.layer)); },
          [&](const blk::Dimension& d) {
            // A dimension member draws its graphics block where it lies in this block.
            if (d.block_name.empty()) return;
            blk::Insert graphics;
            graphics.block_name = d.block_name;
            graphics.layer = d.layer;
            graphics.color = d.color;
            const Rgba8 c = p.ctx.single_colour ? p.byblock : p.colour(d.color, d.true_color, d.layer);
            draw_nested(painter, p, graphics, c, depth, budget);
          },
          [&](const blk::MText& m) { draw_mtext(painter, p, m, p.colour(m.color, m.true_color, m.layer)); },
          [&](const blk::Wipeout& w) {
            if (w.vertices.size() < 3) return;
            std::vector<Vec2f> q;
            for (const Vec2 v : w.vertices) q.push_back(p.screen(v));
            painter.fill_polygon(q, p.ctx.background);
          },
          [&](const blk::Insert& ins) {
            const Rgba8 c = p.ctx.single_colour ? p.byblock : resolve_aci_color(ins.color, ins.layer, p.byblock, p.ctx.document);
            draw_nested(painter, p, ins, c, depth, budget);
          },
          // The remaining kinds are painted by their own block painters or not at all.
          [](const auto&) {},
      },
      e);
}

std::string_view layer_of(const core::document::BlockEntity& e) {
  return std::visit(
      [](const auto& v) -> std::string_view {
        if constexpr (requires { v.layer; }) {
          return v.layer;
        } else if constexpr (requires { v.properties.layer; }) {
          return v.properties.layer;
        } else {
          return "0";
        }
      },
      e);
}

// The box of each member of a block (nested contents included), kept per thread until the
// drawing changes, so that culling costs one box test per member and frame.
const std::vector<std::optional<cad::entities::Bounds2D>>& member_boxes(const core::document::Document& doc,
                                                                        const core::document::BlockDefinition& def) {
  struct Entry {
    const core::document::Document* doc = nullptr;
    std::uint64_t epoch = 0;
    std::string name;  // a later drawing may reuse both addresses at the same epoch
    std::vector<std::optional<cad::entities::Bounds2D>> boxes;  // per member, then the whole block last
  };
  thread_local std::unordered_map<const core::document::BlockDefinition*, Entry> cache;
  if (cache.size() > 4096) cache.clear();
  Entry& e = cache[&def];
  if (e.doc != &doc || e.epoch != doc.epoch() || e.name != def.name || e.boxes.size() != def.entities.size() + 1) {
    e.doc = &doc;
    e.epoch = doc.epoch();
    e.name = def.name;
    e.boxes.clear();
    e.boxes.reserve(def.entities.size());
    for (std::size_t i = 0; i < def.entities.size(); ++i) {
      e.boxes.push_back(core::document::block_bounds_in_state(def, doc.blocks, std::vector<std::uint64_t>{i}));
    }
    std::optional<cad::entities::Bounds2D> whole;
    for (const auto& b : e.boxes) {
      if (!b) continue;
      whole = whole ? cad::entities::Bounds2D{{std::min(whole->min.x, b->min.x), std::min(whole->min.y, b->min.y)},
                                              {std::max(whole->max.x, b->max.x), std::max(whole->max.y, b->max.y)}}
                    : *b;
    }
    e.boxes.push_back(whole);
  }
  return e.boxes;
}

// Whether a member's box lies wholly outside `cull` on screen; a member without a box, or with a
// corner that does not project to a finite point, is drawn.
bool culled(const Placement& p, const std::optional<cad::entities::Bounds2D>& box, const core::paint::RectF& cull) {
  if (!box || !(box->min.x <= box->max.x) || !(box->min.y <= box->max.y)) return false;
  float lo_x = std::numeric_limits<float>::infinity(), lo_y = lo_x, hi_x = -lo_x, hi_y = -lo_x;
  for (const Vec2 c : {box->min, Vec2{box->max.x, box->min.y}, box->max, Vec2{box->min.x, box->max.y}}) {
    const Vec2f s = p.screen(c);
    if (!std::isfinite(s.x) || !std::isfinite(s.y)) return false;
    lo_x = std::min(lo_x, s.x);
    hi_x = std::max(hi_x, s.x);
    lo_y = std::min(lo_y, s.y);
    hi_y = std::max(hi_y, s.y);
  }
  return hi_x < cull.min.x || hi_y < cull.min.y || lo_x > cull.max.x || lo_y > cull.max.y;
}

void draw_cell(core::paint::Painter& painter, const cad::entities::Insert& insert,
               const core::document::BlockDefinition& block, Rgba8 byblock, const InsertDrawContext& ctx,
               std::uint32_t depth, Budget& budget) {
  if (depth > kMaxInsertDepth || !ctx.view) return;
  const mesh::BlockReference ref = mesh::block_reference_of(insert);
  Placement p{ctx, mesh::BlockTransform::of(ref, block), byblock, std::nullopt, insert.properties().elevation};
  if (const auto& n = insert.properties().extrusion) p.ocs = core::document::Ocs::from_normal(*n);
  // Members off the painter's clip grown by 64 pixels are left out.
  const core::paint::RectF clip = painter.clip_rect();
  const core::paint::RectF cull{{clip.min.x - 64.0f, clip.min.y - 64.0f}, {clip.max.x + 64.0f, clip.max.y + 64.0f}};
  const auto* boxes = ctx.document ? &member_boxes(*ctx.document, block) : nullptr;
  // Without dynamic records every member maps alike, so a whole block off the clip ends here;
  // a member without a box keeps the reference in.
  const bool plain = p.t.rotations.empty() && p.t.stretches.empty() && p.t.offsets.empty();
  if (boxes && plain && std::all_of(boxes->begin(), boxes->end() - 1, [](const auto& b) { return b.has_value(); }) &&
      culled(p, boxes->back(), cull)) {
    return;
  }
  for (const std::size_t i : mesh::visible_entity_indices(block, ref.visibility_state)) {
    const core::document::BlockEntity& e = block.entities[i];
    if (layer_hidden(ctx, layer_of(e))) continue;
    p.t.entity = i;
    if (boxes && i < boxes->size() && culled(p, (*boxes)[i], cull)) continue;
    if (budget.left == 0) return;
    --budget.left;
    draw_entity(painter, p, e, depth, budget);
  }
}

void draw_reference(core::paint::Painter& painter, const cad::entities::Insert& insert,
                    const core::document::BlockDefinition& block, Rgba8 byblock, const InsertDrawContext& ctx,
                    std::uint32_t depth, bool selected, Budget& budget) {
  if (depth > kMaxInsertDepth || !ctx.view) return;
  if (insert.column_count >= 2 || insert.row_count >= 2) {
    const auto cells = [](std::uint16_t n) { return n < 2 ? 1u : std::min<std::uint32_t>(n, kMaxArrayCells); };
    const std::uint32_t columns = cells(insert.column_count), rows = cells(insert.row_count);
    const double a = insert.rotation * kPi / 180.0;
    for (std::uint32_t r = 0; r < rows; ++r) {
      for (std::uint32_t c = 0; c < columns; ++c) {
        cad::entities::Insert cell = insert;
        cell.insertion_point = insert.insertion_point +
                               Vec2{c * insert.column_spacing * std::cos(a) - r * insert.row_spacing * std::sin(a),
                                    c * insert.column_spacing * std::sin(a) + r * insert.row_spacing * std::cos(a)};
        cell.column_count = cell.row_count = 1;
        cell.column_spacing = cell.row_spacing = 0.0;
        draw_reference(painter, cell, block, byblock, ctx, depth + 1, selected, budget);
      }
    }
    return;
  }
  draw_cell(painter, insert, block, byblock, ctx, depth, budget);
  const AttribContext attribs{insert, block, ctx};
  for (const cad::entities::AttributeRecord& a : insert.attributes) {
    if (cad::entities::attribute_shown(a)) draw_block_attrib(painter, attribs, a, byblock);
  }
  if (selected) {
    const Vec2f at = input::world_to_screen(*ctx.view, insert.insertion_point, ctx.centre);
    painter.rect({{at.x - 6.0f, at.y - 6.0f}, {at.x + 6.0f, at.y + 6.0f}}, ctx.marker, {0.0f, Rgba8::clear()});
  }
}

}  // namespace

void draw_insert(core::paint::Painter& painter, const cad::entities::Insert& insert,
                 const core::document::BlockDefinition& block, Rgba8 byblock, const InsertDrawContext& ctx,
                 std::uint32_t depth, bool selected) {
  Budget budget;
  draw_reference(painter, insert, block, byblock, ctx, depth, selected, budget);
}

}  // namespace orvo::ui::viewport::blocks
