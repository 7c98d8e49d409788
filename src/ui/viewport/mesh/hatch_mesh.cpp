#include <orvo/ui/viewport/mesh/hatch_mesh.hpp>

#include <orvo/ui/viewport/mesh/block_hatch.hpp>
#include <orvo/ui/viewport/mesh/block_tessellation.hpp>
#include <orvo/ui/viewport/mesh/fill_triangulation.hpp>
#include <orvo/ui/viewport/mesh/tessellation_context.hpp>

#include <orvo/core/document/block_entity.hpp>

#include <kit/text/ascii.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace orvo::ui::viewport::mesh {

namespace ent = cad::entities;
using kit::Vec2;

namespace {

// The hatch in its block-record form, so the drawing's hatches and the hatches inside blocks
// share one region grouping and one pattern clipper (seen through the identity placement).
core::document::block::Hatch as_block_hatch(const ent::Hatch& h, bool solid) {
  core::document::block::Hatch b;
  b.pattern_name = h.pattern_name;
  b.solid_fill = solid;
  b.pattern_double = h.pattern_double;
  b.style = h.style;
  if (!solid) b.pattern_lines = h.pattern_lines;
  for (const ent::HatchLoop& loop : h.loops) {
    core::document::BlockHatchLoop l;
    l.points = loop.to_points();
    l.flags = static_cast<std::int32_t>(loop.path_type);
    if (l.points.size() > 2) b.loops.push_back(std::move(l));
  }
  return b;
}

PackedColor rgb_of(std::uint32_t c) {
  return pack_rgba(static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                   static_cast<std::uint8_t>((c >> 16) & 0xFF), 255);
}

std::uint8_t mix_channel(float k, std::uint32_t first, std::uint32_t second, int shift) {
  const float a = static_cast<float>((first >> shift) & 0xFF), b = static_cast<float>((second >> shift) & 0xFF);
  return static_cast<std::uint8_t>(std::clamp(k * b + (1.0f - k) * a, 0.0f, 255.0f));
}

}  // namespace

float gradient_shape(std::string_view name, float t) {
  constexpr float kPi = 3.14159265f, kHalfPi = 1.57079633f;
  if (name == "CYLINDER") return 0.5f - 0.5f * std::cos(kPi * t);
  if (name == "INVCYLINDER") return 0.5f * std::cos(kPi * t) + 0.5f;
  if (name == "SPHERICAL") return std::sin(kHalfPi * t);
  if (name == "INVSPHERICAL") return 1.0f - std::sin(kHalfPi * t);
  if (name == "HEMISPHERICAL") return std::sqrt(t);
  if (name == "INVHEMISPHERICAL") return 1.0f - std::sqrt(1.0f - t);
  if (name == "CURVED") return t * t * (3.0f - 2.0f * t);
  if (name == "INVCURVED") {
    const float w = 1.0f - t;
    return 1.0f - w * w * (3.0f - 2.0f * w);
  }
  return t;
}

void build_hatch_solid_fill(const ent::Hatch& hatch, PackedColor color, std::vector<FillPiece>& fills) {
  const core::document::block::Hatch b = as_block_hatch(hatch, /*solid=*/true);
  if (b.loops.empty()) return;
  if (b.loops.size() == 1) {
    fill_polygon(b.loops[0].points, color, fills);
    return;
  }
  std::vector<WorldLineVertex> unused;
  tessellate_block_hatch(b, BlockTransform{}, color, unused, fills);
}

void build_hatch_gradient_fill(const std::vector<ent::HatchLoop>& loops, const ent::HatchGradientFill& gradient,
                               std::vector<FillPiece>& fills) {
  const std::string name = kit::ascii_upper(gradient.name);
  const Vec2 d{std::cos(gradient.angle), std::sin(gradient.angle)};
  const Vec2 origin = tessellation_context().origin;
  for (const ent::HatchLoop& loop : loops) {
    const std::vector<Vec2> pts = loop.to_points();
    if (pts.size() <= 2) continue;
    Vec2 lo = pts[0], hi = pts[0];
    for (const Vec2 p : pts) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    const Vec2 c{(lo.x + hi.x) / 2.0, (lo.y + hi.y) / 2.0};
    double qmin = std::numeric_limits<double>::infinity(), qmax = -qmin;
    for (const Vec2 p : pts) {
      const double q = (p.x - c.x) * d.x + (p.y - c.y) * d.y;
      qmin = std::min(qmin, q);
      qmax = std::max(qmax, q);
    }
    const std::size_t first = fills.size();
    fill_polygon(pts, 0, fills);
    // The triangulation may reorder or add vertices, so each vertex is coloured from its own place.
    for (std::size_t i = first; i < fills.size(); ++i) {
      for (FillPieceVertex& v : fills[i].vertices) {
        const double px = static_cast<double>(v.x) + origin.x, py = static_cast<double>(v.y) + origin.y;
        const double q = (px - c.x) * d.x + (py - c.y) * d.y;
        float t = static_cast<float>(std::clamp((q - qmin) / std::max(qmax - qmin, 1e-12), 0.0, 1.0));
        if (gradient.centered > 0.5) t = t <= 0.5f ? 2.0f * t : 2.0f * (1.0f - t);
        const float k = std::clamp(gradient_shape(name, t), 0.0f, 1.0f);
        v.color = pack_rgba(mix_channel(k, gradient.color1, gradient.color2, 0),
                            mix_channel(k, gradient.color1, gradient.color2, 8),
                            mix_channel(k, gradient.color1, gradient.color2, 16), 255);
      }
    }
  }
}

void build_hatch_mesh(const ent::Hatch& hatch, PackedColor color, std::vector<WorldLineVertex>& lines) {
  if (hatch.pattern_lines.empty()) return;
  const core::document::block::Hatch b = as_block_hatch(hatch, /*solid=*/false);
  std::vector<FillPiece> unused;
  tessellate_block_hatch(b, BlockTransform{}, color, lines, unused);
}

void emit_hatch(const ent::Hatch& hatch, PackedColor color, std::vector<WorldLineVertex>& lines,
                std::vector<FillPiece>& fills) {
  if (hatch.background_color && !hatch.solid_fill && !hatch.gradient) {
    build_hatch_solid_fill(hatch, rgb_of(*hatch.background_color), fills);
  }
  if (hatch.gradient) {
    build_hatch_gradient_fill(hatch.loops, *hatch.gradient, fills);
  } else if (hatch.solid_fill) {
    build_hatch_solid_fill(hatch, color, fills);
  } else if (!hatch.pattern_lines.empty()) {
    build_hatch_mesh(hatch, color, lines);
  }
}

}  // namespace orvo::ui::viewport::mesh
