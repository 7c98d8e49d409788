// Screen painting of SHX text: each glyph's commands replayed as open polylines, scaled to a
// pixel height, stretched, mirrored and rotated.

#include <orvo/cad/shx/shx.hpp>

#include <orvo/cad/shx_extents.hpp>
#include <orvo/cad/text_layout_context.hpp>

#include <kit/text/utf8.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvo::cad::shx {

namespace {

using core::paint::Vec2f;

struct FontPoint {
  float x = 0, y = 0;
};

// Replays one glyph into screen polylines; consecutive segments that meet within 0.01 px are
// joined into one polyline.
class GlyphReplay {
 public:
  GlyphReplay(core::paint::Painter& painter, core::paint::Stroke stroke, Vec2f origin, float cos_r, float sin_r,
              float su, float sv)
      : painter_(painter), stroke_(stroke), origin_(origin), cos_(cos_r), sin_(sin_r), su_(su), sv_(sv) {}

  void run(const ShxGlyph& glyph, const ShxFont& font) {
    const float above = font.above;
    const bool clamp = glyph.bottom > -0.15f * above;
    const float limit = -0.1f * above;
    FontPoint p;
    std::vector<FontPoint> stack;
    for (const ShapeCmd& cmd : glyph.commands) {
      if (const auto* m = std::get_if<ShapeCmd::Move>(&cmd.value)) {
        flush();
        p.x += m->dx;
        p.y += m->dy;
      } else if (const auto* l = std::get_if<ShapeCmd::Line>(&cmd.value)) {
        const FontPoint q{p.x + l->dx, p.y + l->dy};
        if (clamp) {
          clamped_segment(p, q, limit);
        } else {
          segment(p, q);
        }
        p = q;
      } else if (const auto* a = std::get_if<ShapeCmd::Arc>(&cmd.value)) {
        const FontPoint centre{p.x + a->centre_dx, p.y + a->centre_dy};
        const int n = std::max(4, static_cast<int>(std::ceil(std::abs(a->sweep) / (std::numbers::pi_v<float> / 4) * 4)));
        FontPoint prev = p;
        for (int i = 1; i <= n; ++i) {
          const float t = a->start_angle + static_cast<float>(i) / static_cast<float>(n) * a->sweep;
          const FontPoint next{centre.x + a->radius * std::cos(t), centre.y + a->radius * std::sin(t)};
          segment(prev, next);
          prev = next;
        }
        const float end = a->start_angle + a->sweep;
        p = {centre.x + a->radius * std::cos(end), centre.y + a->radius * std::sin(end)};
      } else if (std::holds_alternative<ShapeCmd::Push>(cmd.value)) {
        stack.push_back(p);
      } else if (std::holds_alternative<ShapeCmd::Pop>(cmd.value)) {
        flush();
        if (!stack.empty()) {
          p = stack.back();
          stack.pop_back();
        }
      } else {
        break;  // End
      }
    }
    flush();
  }

 private:
  Vec2f to_screen(FontPoint g) const {
    const float u = g.x * su_, v = g.y * sv_;
    return {origin_.x + u * cos_ + v * sin_, origin_.y + u * sin_ - v * cos_};
  }

  // Glyphs without descender never draw below the baseline: shallow dips are pressed onto it,
  // deeper parts are cut off where the segment crosses it.
  void clamped_segment(FontPoint p, FontPoint q, float limit) {
    const auto on_baseline = [](FontPoint a, FontPoint b) {
      return FontPoint{a.x + (b.x - a.x) * (0.0f - a.y) / (b.y - a.y), 0.0f};
    };
    if (p.y >= 0) {
      if (q.y >= 0) return segment(p, q);
      if (q.y >= limit) return segment(p, {q.x, 0});
      return segment(p, on_baseline(p, q));
    }
    if (p.y >= limit) {
      if (q.y < 0) return segment({p.x, 0}, {q.x, 0});
      return segment({p.x, 0}, q);
    }
    if (q.y < limit) return flush();
    if (q.y < 0) return segment({p.x, 0}, {q.x, 0});
    segment(on_baseline(p, q), q);
  }

  void segment(FontPoint a, FontPoint b) {
    const Vec2f sa = to_screen(a), sb = to_screen(b);
    if (!line_.empty() && std::abs(line_.back().x - sa.x) <= 0.01f && std::abs(line_.back().y - sa.y) <= 0.01f) {
      line_.push_back(sb);
      return;
    }
    flush();
    line_.push_back(sa);
    line_.push_back(sb);
  }

  void flush() {
    if (line_.size() >= 2) painter_.polyline(line_, false, stroke_);
    line_.clear();
  }

  core::paint::Painter& painter_;
  core::paint::Stroke stroke_;
  Vec2f origin_;
  float cos_, sin_, su_, sv_;
  std::vector<Vec2f> line_;
};

}  // namespace

FallbackGlyph ShxFont::fallback_glyph(core::paint::Painter& painter, char32_t c, float height) const {
  FallbackGlyph g;
  kit::utf8::append(g.text, c);
  if (const SharedTextLayoutContext context = gui_context()) {
    // The TrueType stand-in sized to this font's x-height, its ascent on the baseline.
    const FallbackFont font = fallback_font(*context, *this, height);
    const FallbackGlyphMetrics m = fallback_glyph_metrics(*context, *this, c, height);
    g.font.family = font.family_key.value_or(std::string());
    g.font.size = font.size;
    g.top = font.ascent;
    g.left = m.left;
    g.advance = m.advance;
    return g;
  }
  g.font.size = height;
  const Vec2f size = painter.measure_text(g.text, g.font);
  g.top = size.y;
  g.advance = size.x;
  return g;
}

float ShxFont::paint_text(core::paint::Painter& painter, std::string_view text, Vec2f at, float height,
                          core::paint::Rgba8 color, const ShxTextOptions& options) const {
  if (above == 0 || text.empty()) return 0.0f;
  const float sx = options.backward ? -1.0f : 1.0f;
  const float sy = options.upside_down ? -1.0f : 1.0f;
  const float cos_r = std::cos(options.rotation), sin_r = std::sin(options.rotation);
  const float w = height / static_cast<float>(above);
  const core::paint::Stroke stroke{color == core::paint::Rgba8::clear() ? 0.0f : 1.0f, color};

  float pen = 0.0f;
  std::size_t offset = 0;
  while (offset < text.size()) {
    char32_t c = kit::utf8::kReplacement;
    if (const auto cp = kit::utf8::next_code_point(text, offset)) {
      c = cp->value;
      offset += cp->length;
    } else {
      offset += std::max<std::size_t>(cp.error().length, 1);
    }
    const Vec2f origin{at.x + sx * pen * cos_r, at.y + sx * pen * sin_r};
    if (const ShxGlyph* g = glyphs.empty() ? nullptr : glyph(c)) {
      GlyphReplay(painter, stroke, origin, cos_r, sin_r, w * options.width_factor * sx, w * sy).run(*g, *this);
      pen += static_cast<float>(g->advance) * w * options.width_factor;
      continue;
    }
    // Substitute characters are neither stretched nor mirrored.
    const FallbackGlyph fb = fallback_glyph(painter, c, height);
    const float d = sx * pen - fb.left;
    const Vec2f pos{at.x + d * cos_r + fb.top * sin_r, at.y + d * sin_r - fb.top * cos_r};
    core::paint::FontSpec turned = fb.font;
    turned.angle = options.rotation;
    painter.text(pos, core::paint::Anchor::TopLeft, fb.text, turned, color);
    pen += fb.advance * options.width_factor;
  }
  return pen;
}

}  // namespace orvo::cad::shx
