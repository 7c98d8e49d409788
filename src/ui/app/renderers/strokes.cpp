#include <orvo/ui/app/renderers/strokes.hpp>

#include <orvo/cad/entities/insert.hpp>
#include <orvo/core/document/document.hpp>

#include <kit/env.hpp>
#include <kit/num_text.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace orvo::ui::app::renderers {

namespace {

namespace paint = core::paint;

float dist(kit::Vec2f a, kit::Vec2f b) { return std::hypot(b.x - a.x, b.y - a.y); }

paint::Stroke stroke_of(const StrokeLayer& l) {
  return l.width > 0.0f ? paint::Stroke{l.width, l.colour} : paint::Stroke{0.0f, paint::Rgba8::clear()};
}

template <typename T>
std::int16_t stored_lineweight(const T& v) {
  if constexpr (requires { v.lineweight; }) {
    return v.lineweight;
  } else if constexpr (requires { v->lineweight; }) {
    return v->lineweight;
  } else {
    return 0;
  }
}

}  // namespace

void stroke_layered_polyline(paint::Painter& painter, std::span<const kit::Vec2f> p, const StrokeLayer& l1,
                             const StrokeLayer& l2, const StrokeLayer& l3) {
  const std::array<const StrokeLayer*, 3> layers{&l1, &l2, &l3};
  const std::size_t n = p.size();
  if (n < 2) return;
  const auto dot = [&](kit::Vec2f c, const StrokeLayer& l) {
    painter.circle(c, l.width / 2.0f, l.colour, paint::Stroke{0.0f, paint::Rgba8::clear()});
  };
  if (n >= 4 && dist(p[0], p[n - 1]) < 0.5f) {
    const auto axis = [](kit::Vec2f a, kit::Vec2f b) { return std::abs(b.x - a.x) < 0.5f || std::abs(b.y - a.y) < 0.5f; };
    if (n == 5 && axis(p[0], p[1]) && axis(p[1], p[2]) && axis(p[2], p[3]) && axis(p[3], p[0])) {
      float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
      for (std::size_t i = 1; i < 4; ++i) {
        x0 = std::min(x0, p[i].x), y0 = std::min(y0, p[i].y), x1 = std::max(x1, p[i].x), y1 = std::max(y1, p[i].y);
      }
      const std::array<kit::Vec2f, 4> c{kit::Vec2f{x0, y0}, kit::Vec2f{x1, y0}, kit::Vec2f{x1, y1}, kit::Vec2f{x0, y1}};
      for (const StrokeLayer* l : layers) {
        if (l->colour.a == 0) continue;
        for (std::size_t i = 0; i < 4; ++i) {
          const std::array<kit::Vec2f, 2> e{c[i], c[(i + 1) % 4]};
          painter.polyline(e, false, stroke_of(*l));
        }
        for (const kit::Vec2f q : c) dot(q, *l);
      }
      return;
    }
    for (const StrokeLayer* l : layers) {
      if (l->colour.a == 0) continue;
      for (std::size_t i = 0; i + 1 < n; ++i) {
        const std::array<kit::Vec2f, 2> e{p[i], i + 2 == n ? p[0] : p[i + 1]};
        painter.polyline(e, false, stroke_of(*l));
      }
      for (std::size_t i = 0; i + 1 < n; ++i) dot(p[i], *l);
    }
    return;
  }
  std::vector<kit::Vec2f> s;
  s.reserve(n + 16);
  s.push_back(p[0]);
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const kit::Vec2f a = p[i - 1], e = p[i], b = p[i + 1];
    const kit::Vec2f u{e.x - a.x, e.y - a.y}, w{b.x - e.x, b.y - e.y};
    const float lu = std::hypot(u.x, u.y), lw = std::hypot(w.x, w.y);
    float turn = std::abs(std::atan2(u.y, u.x) - std::atan2(w.y, w.x));
    if (turn > std::numbers::pi_v<float>) turn = 2.0f * std::numbers::pi_v<float> - turn;
    if (lu < 0.001f || lw < 0.001f || turn < 0.3f) {
      s.push_back(e);
      continue;
    }
    const float r = std::min({0.3f * l1.width, 0.4f * lu, 0.4f * lw});
    const kit::Vec2f p0{e.x - r * u.x / lu, e.y - r * u.y / lu}, p1{e.x + r * w.x / lw, e.y + r * w.y / lw};
    for (int k = 0; k <= 6; ++k) {
      const float t = static_cast<float>(k) / 6.0f, m = 1.0f - t;
      s.push_back({m * m * p0.x + 2 * t * m * e.x + t * t * p1.x, m * m * p0.y + 2 * t * m * e.y + t * t * p1.y});
    }
  }
  s.push_back(p[n - 1]);
  for (const StrokeLayer* l : layers) {
    if (l->colour.a != 0) painter.polyline(s, false, stroke_of(*l));
  }
  const auto cap = [&](kit::Vec2f at, kit::Vec2f d) {
    if (std::hypot(d.x, d.y) < 0.001f) return;
    const float a0 = std::atan2(d.y, d.x) - std::numbers::pi_v<float> / 2.0f;
    for (const StrokeLayer* l : layers) {
      if (l->colour.a == 0) continue;
      std::array<kit::Vec2f, 15> half{};
      for (int k = 0; k < 15; ++k) {
        const float a = a0 + static_cast<float>(k) * std::numbers::pi_v<float> / 14.0f;
        half[static_cast<std::size_t>(k)] = {at.x + l->width / 2.0f * std::cos(a), at.y + l->width / 2.0f * std::sin(a)};
      }
      painter.fill_polygon(half, l->colour);
    }
  };
  const std::size_t m = s.size();
  cap(s[0], {s[0].x - s[1].x, s[0].y - s[1].y});
  cap(s[m - 1], {s[m - 1].x - s[m - 2].x, s[m - 1].y - s[m - 2].y});
}

void draw_round_end_dot(paint::Painter& painter, kit::Vec2f at, float width, paint::Rgba8 colour) {
  if (width > 1.5f) painter.circle(at, width / 2.0f, colour, paint::Stroke{0.0f, paint::Rgba8::clear()});
}

float lineweight_to_pixels(float mm) {
  static constexpr std::array<std::pair<float, float>, 14> kTable{{{0.27f, 1},
                                                                  {0.32f, 2},
                                                                  {0.37f, 3},
                                                                  {0.45f, 4},
                                                                  {0.56f, 5},
                                                                  {0.65f, 6},
                                                                  {0.75f, 7},
                                                                  {0.85f, 8},
                                                                  {0.95f, 9},
                                                                  {1.13f, 10},
                                                                  {1.3f, 11},
                                                                  {1.5f, 12},
                                                                  {1.7f, 13},
                                                                  {2.05f, 14}}};
  for (const auto& [bound, px] : kTable) {
    if (mm <= bound) return px;
  }
  return std::max(std::round(7.0f * mm), 15.0f);
}

float effective_lineweight_mm(const core::document::Document& doc, const cad::entities::Entity& e) {
  float mm = e.properties().lineweight;
  if (!(mm > 0.0f)) {
    const core::document::Layer* layer = doc.layers.get(e.properties().layer);
    mm = layer && layer->lineweight > 0.0f ? layer->lineweight : 0.0f;
  }
  if (const auto* insert = cad::entities::entity_cast<cad::entities::Insert>(e); insert && !doc.blocks.empty()) {
    if (const core::document::BlockDefinition* def = doc.block(insert->block_name); def && !def->entities.empty()) {
      std::int16_t heaviest = 0;
      for (const core::document::BlockEntity& be : def->entities) {
        heaviest = std::max(heaviest, std::visit([](const auto& v) { return stored_lineweight(v); }, be));
      }
      if (heaviest > 0) mm = std::max(mm, static_cast<float>(heaviest) / 100.0f);
    }
  }
  return mm;
}

float halo_edge_px() {
  static const float value = [] {
    float v = 3.5f;
    if (const std::optional<std::string> text = kit::env::get("ORVO_HALO_EDGE_PX")) {
      if (const std::optional<double> parsed = kit::parse_f64(*text); parsed && !std::isnan(*parsed)) {
        v = static_cast<float>(*parsed);
      }
    }
    return std::clamp(v, 0.0f, 20.0f);
  }();
  return value;
}

}  // namespace orvo::ui::app::renderers
