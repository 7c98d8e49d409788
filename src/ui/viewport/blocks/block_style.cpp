#include <orvo/ui/viewport/blocks/block_style.hpp>

#include <orvo/core/document/document.hpp>
#include <orvo/core/document/render_cache.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::blocks {

namespace {

constexpr Rgba8 kBlack{0, 0, 0, 255};

Rgba8 palette(std::int32_t aci) {
  const auto& p = core::document::aci_palette()[static_cast<std::size_t>(aci)];
  return {p[0], p[1], p[2], 255};
}

Rgba8 layer_colour(const core::document::Document& doc, std::string_view layer) {
  const core::document::Layer* l = doc.layers.get(layer);
  if (!l) return kBlack;
  // Near-white layers would vanish on paper-like backgrounds, so they draw black.
  if (l->color[0] >= 250 && l->color[1] >= 250 && l->color[2] >= 250) return kBlack;
  return {l->color[0], l->color[1], l->color[2], 255};
}

}  // namespace

Rgba8 resolve_entity_color(Rgba8 inherited, const core::document::Document* doc, std::int32_t aci,
                           std::optional<std::uint32_t> true_color, std::string_view layer) {
  if (true_color) {
    const std::uint32_t c = *true_color;
    return {static_cast<std::uint8_t>((c >> 16) & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
            static_cast<std::uint8_t>(c & 0xFF), 255};
  }
  return resolve_aci_color(aci, layer, inherited, doc);
}

Rgba8 resolve_aci_color(std::int32_t aci, std::string_view layer, Rgba8 fallback, const core::document::Document* doc) {
  if (aci >= 1 && aci <= 255) return palette(aci);
  if (aci == 256) {
    if (layer == "0" || !doc) return fallback;
    return layer_colour(*doc, layer);
  }
  return fallback;
}

float lineweight_to_pixels(float fallback, std::int32_t lw) {
  if (lw < 0) return fallback;
  const float mm = static_cast<float>(lw) / 100.0f;
  constexpr std::pair<float, float> kSteps[] = {{0.35f, 1}, {0.6f, 2}, {0.9f, 3}, {1.06f, 4},
                                                {1.4f, 5},  {1.58f, 6}, {2.11f, 8}};
  for (const auto& [bound, px] : kSteps) {
    if (mm <= bound) return px;
  }
  return std::max(1.0f, std::round(mm * 96.0f / 25.4f));
}

std::size_t spline_segment_count(std::span<const kit::Vec2> points, kit::FunctionRef<kit::Vec2f(kit::Vec2)> to_screen) {
  const std::size_t n = points.size();
  const kit::Vec2f a = to_screen({0, 0}), b = to_screen({1, 0});
  const double pixel = std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
  const double tol = pixel > 1e-9 ? 0.5 / pixel : 0.0;
  const std::size_t base = std::min<std::size_t>(8 * n, 256);
  if (n == 0) return base;
  double x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
  for (const kit::Vec2 p : points) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  const double d = std::hypot(x1 - x0, y1 - y0);
  if (d < 1e-9 || !std::isfinite(d) || !(tol > 0.0)) return base;
  const double c = std::max(1.0 - std::min(tol, d) / d, -1.0);
  const double count = std::ceil(std::max(0.25 * static_cast<double>(n), 1.0) * std::numbers::pi / std::acos(c));
  const std::size_t whole = count >= 1e18 ? static_cast<std::size_t>(1e18) : static_cast<std::size_t>(std::max(count, 0.0));
  return whole < base ? base : std::min<std::size_t>(whole, 3000);
}

}  // namespace orvo::ui::viewport::blocks
