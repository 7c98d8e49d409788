#include <orvo/ui/viewport/blocks/block_style.hpp>

#include <orvo/core/document/document.hpp>
#include <orvo/core/document/render_cache.hpp>

#include <algorithm>
#include <cctype>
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

std::string trimmed_lower(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Walks long screen paths in at most this many dash steps; a finer pattern is drawn solid.
constexpr std::uint64_t kMaxDashSteps = 1u << 20;

}  // namespace

std::optional<LinetypeDashes> resolve_block_linetype(const core::document::Document* doc, std::string_view linetype,
                                                     std::string_view layer, double entity_scale) {
  if (!doc) return std::nullopt;
  std::string name = trimmed_lower(linetype);
  if (name.empty() || name == "bylayer" || name == "byblock") {
    const core::document::Layer* l = doc->layers.get(layer);
    if (!l) return std::nullopt;
    name = trimmed_lower(l->linetype);
    if (name.empty()) return std::nullopt;
  }
  if (name == "continuous") return std::nullopt;
  const std::vector<double>* lengths = doc->find_linetype_dashes(name);
  if (!lengths || std::none_of(lengths->begin(), lengths->end(), [](double v) { return v < 0.0; })) return std::nullopt;
  const double own = std::abs(entity_scale) > 1e-9 ? entity_scale : 1.0;
  return LinetypeDashes{*lengths, own * doc->settings.ltscale};
}

void stroke_dashed(core::paint::Painter& painter, std::span<const kit::Vec2f> pts, bool closed, core::paint::Stroke stroke,
                   const LinetypeDashes* dashes, double to_screen) {
  if (pts.size() < 2) return;
  const auto solid = [&] {
    if (pts.size() == 2 && !closed) {
      painter.line(pts[0], pts[1], stroke);
    } else {
      painter.polyline(pts, closed, stroke);
    }
  };
  double period = 0.0;
  if (dashes) {
    for (const double v : dashes->lengths) period += std::abs(v) * std::abs(dashes->scale) * to_screen;
  }
  if (!dashes || !(period >= 2.0) || !std::isfinite(period)) {
    solid();
    return;
  }
  double total = 0.0;
  const std::size_t n = pts.size(), segments = closed ? n : n - 1;
  for (std::size_t i = 0; i < segments; ++i) {
    const kit::Vec2f a = pts[i], b = pts[(i + 1) % n];
    total += std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
  }
  if (total / period * static_cast<double>(dashes->lengths.size()) > static_cast<double>(kMaxDashSteps)) {
    solid();
    return;
  }
  // The pattern runs on along the path across its vertices.
  std::size_t k = 0;
  double left = std::abs(dashes->lengths[0]) * std::abs(dashes->scale) * to_screen;
  for (std::size_t i = 0; i < segments; ++i) {
    const kit::Vec2f a = pts[i], b = pts[(i + 1) % n];
    const double len = std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
    double at = 0.0;
    while (at < len) {
      const double v = dashes->lengths[k];
      const double step = std::min(left, len - at);
      const auto point = [&](double t) {
        const float f = len > 0.0 ? static_cast<float>(t / len) : 0.0f;
        return kit::Vec2f{a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f};
      };
      if (v > 0.0 && step > 0.0) {
        painter.line(point(at), point(at + step), stroke);
      } else if (v == 0.0 && left == 0.0) {
        const kit::Vec2f d = point(at);
        painter.line(d, {d.x + 0.5f, d.y}, stroke);  // a dot
      }
      at += step;
      left -= step;
      if (left <= 0.0) {
        k = (k + 1) % dashes->lengths.size();
        left = std::abs(dashes->lengths[k]) * std::abs(dashes->scale) * to_screen;
      }
    }
  }
}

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
