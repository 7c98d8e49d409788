#include <orvo/ui/viewport/panes.hpp>

#include <orvo/ui/viewport/paint/view_cube.hpp>
#include <orvo/ui/viewport/viewport.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace orvo::ui::viewport {
namespace {

using core::paint::RectF;

constexpr double kIsoElevation = 0.6154797086703873;

void set_angles(core::document::ViewState& v, double azimuth, double elevation) {
  v.twist = 0.0f;
  v.plane_height = 0.0;
  paint::set_view_angles(v, azimuth, elevation);
}

}  // namespace

std::optional<std::uint8_t> parse_viewport_configuration(std::string_view text) {
  std::string key;
  for (char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  struct Name {
    std::string_view text;
    std::uint8_t code;
  };
  static constexpr std::array<Name, 33> kNames{{
      {"1", 1},        {"single", 1},       {"2", 2},          {"2v", 2},           {"vertical", 2},
      {"twovertical", 2}, {"2h", 3},        {"horizontal", 3}, {"twohorizontal", 3}, {"3", 4},
      {"3r", 4},       {"threeright", 4},   {"3l", 5},         {"threeleft", 5},    {"3a", 6},
      {"above", 6},    {"threeabove", 6},   {"3b", 7},         {"below", 7},        {"threebelow", 7},
      {"3v", 8},       {"threevertical", 8}, {"3h", 9},        {"threehorizontal", 9}, {"4", 10},
      {"4e", 10},      {"equal", 10},       {"fourequal", 10}, {"4r", 11},          {"fourright", 11},
      {"4l", 12},      {"fourleft", 12},    {"", 0},
  }};
  for (const Name& n : kNames) {
    if (!n.text.empty() && n.text == key) return n.code;
  }
  return std::nullopt;
}

std::vector<RectF> configuration_tiles(std::uint8_t code) {
  constexpr float t1 = 1.0f / 3.0f, t2 = 2.0f / 3.0f;
  switch (code) {
    case 0:
    case 1: return {};
    case 2: return {{{0, 0}, {0.5f, 1}}, {{0.5f, 0}, {1, 1}}};
    case 3: return {{{0, 0}, {1, 0.5f}}, {{0, 0.5f}, {1, 1}}};
    case 4: return {{{0, 0}, {0.5f, 0.5f}}, {{0, 0.5f}, {0.5f, 1}}, {{0.5f, 0}, {1, 1}}};
    case 5: return {{{0, 0}, {0.5f, 1}}, {{0.5f, 0}, {1, 0.5f}}, {{0.5f, 0.5f}, {1, 1}}};
    case 6: return {{{0, 0}, {1, 0.5f}}, {{0, 0.5f}, {0.5f, 1}}, {{0.5f, 0.5f}, {1, 1}}};
    case 7: return {{{0, 0}, {0.5f, 0.5f}}, {{0.5f, 0}, {1, 0.5f}}, {{0, 0.5f}, {1, 1}}};
    case 8: return {{{0, 0}, {t1, 1}}, {{t1, 0}, {t2, 1}}, {{t2, 0}, {1, 1}}};
    case 9: return {{{0, 0}, {1, t1}}, {{0, t1}, {1, t2}}, {{0, t2}, {1, 1}}};
    case 10: return {{{0, 0}, {0.5f, 0.5f}}, {{0.5f, 0}, {1, 0.5f}}, {{0, 0.5f}, {0.5f, 1}}, {{0.5f, 0.5f}, {1, 1}}};
    case 11: return {{{0, 0}, {0.5f, t1}}, {{0, t1}, {0.5f, t2}}, {{0, t2}, {0.5f, 1}}, {{0.5f, 0}, {1, 1}}};
    case 12: return {{{0, 0}, {0.5f, 1}}, {{0.5f, 0}, {1, t1}}, {{0.5f, t1}, {1, t2}}, {{0.5f, t2}, {1, 1}}};
    default: return {{{0, 0}, {1, 1}}};
  }
}

void apply_viewport_configuration(Viewport& vp, std::uint8_t code) {
  if (code == 0 || code == 1) {
    vp.panes.clear();
    vp.active_pane = 0;
    return;
  }
  std::vector<Pane> panes;
  for (const RectF& tile : configuration_tiles(code)) panes.push_back(Pane{tile, vp.view});
  vp.panes = std::move(panes);
  if (vp.active_pane >= vp.panes.size()) vp.active_pane = 0;
}

void setup_panes_3d(Viewport& vp, std::optional<RectF> extents, kit::Vec2f area_size) {
  const std::size_t n = vp.panes.size();
  if (n == 0) return;
  constexpr double pi = std::numbers::pi;
  for (std::size_t i = 0; i < n; ++i) {
    core::document::ViewState& v = vp.panes[i].view;
    double a = -pi / 2, e = pi / 2;  // plan
    const bool iso = (n == 1 && i == 0) || (n == 2 && i == 1) || (n == 3 && i == 2) || (n >= 4 && i == n - 1);
    if (iso) {
      a = -pi / 4, e = kIsoElevation;
    } else if ((n == 3 && i == 1) || (n >= 4 && i == 1)) {
      a = -pi / 2, e = 0;  // front
    } else if (n >= 4 && i == 2) {
      a = 0, e = 0;  // side
    }
    set_angles(v, a, e);
    if (!extents) continue;
    const RectF& r = vp.panes[i].rect;
    const double w = std::max(1.0, double(r.max.x - r.min.x) * area_size.x);
    const double h = std::max(1.0, double(r.max.y - r.min.y) * area_size.y);
    const kit::Vec2 lo{extents->min.x, extents->min.y}, hi{extents->max.x, extents->max.y};
    if (is_plan_view(v)) {
      const double dx = hi.x - lo.x, dy = hi.y - lo.y;
      if (dx > 0 && dy > 0) v.zoom = std::clamp(static_cast<float>(std::min(w / dx, h / dy) * 0.95), v.min_zoom, v.max_zoom);
      v.center = {(lo.x + hi.x) * 0.5, (lo.y + hi.y) * 0.5};
    } else {
      const double diag = std::hypot(hi.x - lo.x, hi.y - lo.y);
      if (diag <= 1e-9) continue;
      v.center = {(lo.x + hi.x) * 0.5, (lo.y + hi.y) * 0.5};
      v.zoom = std::clamp(static_cast<float>(std::min(w, h) / diag * 0.9), v.min_zoom, v.max_zoom);
    }
    v.center_f = {static_cast<float>(v.center.x), static_cast<float>(v.center.y)};
  }
  vp.view = vp.panes[std::min(n - 1, vp.active_pane)].view;
}

RectF pane_screen_rect(const Pane& pane, RectF area) {
  const float w = area.max.x - area.min.x, h = area.max.y - area.min.y;
  return {{area.min.x + pane.rect.min.x * w, area.min.y + pane.rect.min.y * h},
          {area.min.x + pane.rect.max.x * w, area.min.y + pane.rect.max.y * h}};
}

}  // namespace orvo::ui::viewport
