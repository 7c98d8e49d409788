#include <orvo/ui/viewport/paint/view_cube.hpp>

#include <kit/sync.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace orvo::ui::viewport::paint {

namespace {

using core::paint::Painter;
using core::paint::RectF;
using core::paint::Stroke;
using kit::Vec2f;
using kit::Vec3;

constexpr double kPi = std::numbers::pi;

kit::RwLock<ViewCubeSettings>& settings_cell() {
  static kit::RwLock<ViewCubeSettings> cell;
  return cell;
}

constexpr std::array<Vec3, 8> kCorners{{{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                        {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}};
struct Face {
  std::array<std::uint8_t, 4> corners;
  Vec3 normal;
  const char* label;
};
constexpr std::array<Face, 6> kFaces{{{{4, 5, 6, 7}, {0, 0, 1}, "TOP"},
                                      {{3, 2, 1, 0}, {0, 0, -1}, "BOTTOM"},
                                      {{0, 1, 5, 4}, {0, -1, 0}, "FRONT"},
                                      {{2, 3, 7, 6}, {0, 1, 0}, "BACK"},
                                      {{3, 0, 4, 7}, {-1, 0, 0}, "LEFT"},
                                      {{1, 2, 6, 5}, {1, 0, 0}, "RIGHT"}}};
constexpr std::array<std::array<std::uint8_t, 2>, 12> kEdges{
    {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}}};
struct Letter {
  const char* text;
  double x, y;
};
constexpr std::array<Letter, 4> kCompass{{{"N", 0, 1}, {"E", 1, 0}, {"S", 0, -1}, {"W", -1, 0}}};

double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec3 operator*(double k, Vec3 v) { return {k * v.x, k * v.y, k * v.z}; }
float dist(Vec2f a, Vec2f b) { return std::hypot(a.x - b.x, a.y - b.y); }

std::uint8_t channel(double v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); }
// A premultiplied colour scaled by k is, in the painter's straight form, the same colour with its
// alpha scaled.
Rgba8 scaled(Rgba8 c, double k) { return {c.r, c.g, c.b, channel(c.a * k)}; }

bool face_has_corner(const Face& f, std::uint8_t c) {
  return std::find(f.corners.begin(), f.corners.end(), c) != f.corners.end();
}

bool inside_quad(const std::array<Vec2f, 4>& q, Vec2f p) {
  std::array<float, 4> c{};
  for (std::size_t k = 0; k < 4; ++k) {
    const Vec2f a = q[k], b = q[(k + 1) % 4];
    c[k] = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
  }
  return c[0] * c[1] >= 0 && c[0] * c[2] >= 0 && c[0] * c[3] >= 0;
}

std::array<Vec2f, 4> face_quad(const CubeProjection& p, const Face& f) {
  return {p.corners[f.corners[0]], p.corners[f.corners[1]], p.corners[f.corners[2]], p.corners[f.corners[3]]};
}

Vec2f compass_position(const CubeProjection& p, const Letter& l, float r) {
  const Vec3 w{l.x, l.y, 0};
  Vec2f d{static_cast<float>(dot(p.right, w)), static_cast<float>(-dot(p.up, w))};
  const float len = std::hypot(d.x, d.y);
  d = len > 0.001f ? Vec2f{d.x / len, d.y / len} : Vec2f{0, 1};
  return {p.centre.x + r * d.x, p.centre.y + r * d.y};
}

Vec2f home_position(RectF cube) { return {cube.min.x + 10.0f, cube.min.y + 10.0f}; }

bool in_rect(RectF r, Vec2f p) { return p.x >= r.min.x && p.x <= r.max.x && p.y >= r.min.y && p.y <= r.max.y; }

RectF ucs_bar_rect(RectF cube) {
  const float cx = (cube.min.x + cube.max.x) * 0.5f, w = cube.max.x - cube.min.x;
  return {{cx - 0.39f * w, cube.max.y - 7.5f}, {cx + 0.39f * w, cube.max.y + 9.5f}};
}

constexpr float kUcsRowHeight = 22.0f;

// The drop-down under the bar: "World", then the named systems.
std::vector<std::string> ucs_entries(const UcsMenuInput& ucs) {
  std::vector<std::string> out{"World"};
  out.insert(out.end(), ucs.names.begin(), ucs.names.end());
  return out;
}

RectF ucs_menu_rect(RectF bar, std::size_t entries, std::size_t names) {
  const float width = std::max(130.0f, bar.max.x - bar.min.x);
  const float separator = names > 0 ? 6.0f : 0.0f;
  return {{bar.min.x, bar.max.y + 2.0f},
          {bar.min.x + width, bar.max.y + 2.0f + 4.0f + kUcsRowHeight * static_cast<float>(entries) + separator}};
}

RectF ucs_row_rect(RectF menu, std::size_t i) {
  const float top = menu.min.y + 2.0f + kUcsRowHeight * static_cast<float>(i) + (i > 0 ? 6.0f : 0.0f);
  return {{menu.min.x + 2.0f, top}, {menu.max.x - 2.0f, top + kUcsRowHeight}};
}

void draw_face(Painter& painter, const CubeProjection& p, std::size_t i, const CubeTarget& target, double fade,
               const ColourScheme& scheme) {
  const Face& f = kFaces[i];
  const std::array<Vec2f, 4> q = face_quad(p, f);
  const double k = p.facing[i];
  const auto g = static_cast<std::uint8_t>(std::clamp(150.0 + 52.0 * k, 0.0, 255.0));
  painter.path(q, true, scaled({g, g, static_cast<std::uint8_t>(std::min(g + 3, 255)), 255}, fade),
               {0.0f, Rgba8::clear()});

  const Rgba8 highlight = scaled(scheme.accent, 0.55);
  const auto region = [&](float u0, float v0, float u1, float v1) {
    const std::array<Vec2f, 4> r{quad_point(q, u0, v0), quad_point(q, u1, v0), quad_point(q, u1, v1),
                                 quad_point(q, u0, v1)};
    painter.path(r, true, highlight, {0.0f, Rgba8::clear()});
  };
  // Position of a face corner in the face's (u, v) frame.
  const auto corner_uv = [&](std::uint8_t c) -> std::pair<float, float> {
    const auto at = static_cast<std::size_t>(std::find(f.corners.begin(), f.corners.end(), c) - f.corners.begin());
    static constexpr std::array<std::pair<float, float>, 4> kUv{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}};
    return kUv[at];
  };
  if (const auto* t = std::get_if<cube_target::Face>(&target); t && t->index == i) {
    region(0.2f, 0.2f, 0.8f, 0.8f);
  } else if (const auto* c = std::get_if<cube_target::Corner>(&target); c && face_has_corner(f, c->index)) {
    const auto [u, v] = corner_uv(c->index);
    region(u == 0 ? 0.0f : 0.8f, v == 0 ? 0.0f : 0.8f, u == 0 ? 0.2f : 1.0f, v == 0 ? 0.2f : 1.0f);
  } else if (const auto* e = std::get_if<cube_target::Edge>(&target);
             e && face_has_corner(f, kEdges[e->index][0]) && face_has_corner(f, kEdges[e->index][1])) {
    // The edge is the face side where both ends share u or v: a strip 0.2 deep along it.
    const auto [u0, v0] = corner_uv(kEdges[e->index][0]);
    const float v_end = corner_uv(kEdges[e->index][1]).second;
    if (v0 == v_end) {
      region(0.2f, v0 == 0 ? 0.0f : 0.8f, 0.8f, v0 == 0 ? 0.2f : 1.0f);
    } else {
      region(u0 == 0 ? 0.0f : 0.8f, 0.2f, u0 == 0 ? 0.2f : 1.0f, 0.8f);
    }
  }

  const Stroke division{1.0f, scaled({112, 116, 122, 255}, fade)};
  const std::array<Vec2f, 4> inner{quad_point(q, 0.2f, 0.2f), quad_point(q, 0.8f, 0.2f), quad_point(q, 0.8f, 0.8f),
                                   quad_point(q, 0.2f, 0.8f)};
  painter.polyline(inner, true, division);
  static constexpr std::array<std::array<float, 4>, 8> kTicks{{{0.2f, 0, 0.2f, 0.2f},
                                                               {0.8f, 0, 0.8f, 0.2f},
                                                               {1, 0.2f, 0.8f, 0.2f},
                                                               {1, 0.8f, 0.8f, 0.8f},
                                                               {0.8f, 1, 0.8f, 0.8f},
                                                               {0.2f, 1, 0.2f, 0.8f},
                                                               {0, 0.8f, 0.2f, 0.8f},
                                                               {0, 0.2f, 0.2f, 0.2f}}};
  for (const auto& t : kTicks) painter.line(quad_point(q, t[0], t[1]), quad_point(q, t[2], t[3]), division);
  painter.polyline(q, true, {1.2f, scaled({78, 82, 88, 255}, fade)});

  if (k > 0.28) {
    const Vec2f mid{(q[0].x + q[1].x + q[2].x + q[3].x) / 4.0f, (q[0].y + q[1].y + q[2].y + q[3].y) / 4.0f};
    const bool hot = std::holds_alternative<cube_target::Face>(target) && std::get<cube_target::Face>(target).index == i;
    // At rest a dark label that strengthens as the face turns to the eye.
    const Rgba8 label = hot ? Rgba8{255, 255, 255, 255} : scaled(scaled({52, 56, 62, 255}, 0.6 + 0.4 * k), fade);
    painter.text(mid, core::paint::Anchor::Center, f.label, {"", 9.5f, 0.0f}, label);
  }
}

void draw_compass(Painter& painter, const CubeProjection& p, float r, const CubeTarget& target, double fade,
                  const ColourScheme& scheme) {
  painter.circle(p.centre, r + 8.0f, scaled({0, 0, 0, 60}, fade), {0.0f, Rgba8::clear()});
  painter.circle(p.centre, r + 8.0f, Rgba8::clear(), {1.0f, scaled({95, 100, 108, 255}, fade)});
  const Stroke tick{1.0f, scaled({120, 124, 130, 255}, fade)};
  for (const float sx : {0.7071f, -0.7071f}) {
    for (const float sy : {0.7071f, -0.7071f}) {
      painter.line({p.centre.x + sx * (r + 3.0f), p.centre.y + sy * (r + 3.0f)},
                   {p.centre.x + sx * (r + 8.0f), p.centre.y + sy * (r + 8.0f)}, tick);
    }
  }
  for (std::size_t i = 0; i < kCompass.size(); ++i) {
    const Vec2f at = compass_position(p, kCompass[i], r);
    const bool hot = std::holds_alternative<cube_target::Compass>(target) &&
                     std::get<cube_target::Compass>(target).index == i;
    if (hot) painter.circle(at, 8.5f, scaled(scheme.accent, 0.45), {0.0f, Rgba8::clear()});
    if (i == 0) {
      Vec2f u{at.x - p.centre.x, at.y - p.centre.y};
      if (const float len = std::hypot(u.x, u.y); len > 0.0f) u = {u.x / len, u.y / len};
      const Vec2f n{-u.y, u.x};
      const std::array<Vec2f, 3> tri{Vec2f{at.x + 9.0f * u.x, at.y + 9.0f * u.y},
                                     Vec2f{at.x + 3.2f * n.x, at.y + 3.2f * n.y},
                                     Vec2f{at.x - 3.2f * n.x, at.y - 3.2f * n.y}};
      painter.fill_polygon(tri, scaled(scaled(scheme.accent, 0.9), fade));
    }
    painter.text(at, core::paint::Anchor::Center, kCompass[i].text, {"", 10.5f, 0.0f},
                 hot ? Rgba8{255, 255, 255, 255} : scaled({210, 214, 220, 255}, fade));
  }
}

void draw_home(Painter& painter, RectF cube, bool hot, double fade, const ColourScheme& scheme) {
  const Vec2f h = home_position(cube);
  if (hot) painter.circle(h, 9.0f, scaled(scheme.accent, 0.35), {0.0f, Rgba8::clear()});
  const Rgba8 c = hot ? Rgba8{255, 255, 255, 255} : scaled(scaled(scheme.strong_text, 0.75), fade);
  painter.line({h.x - 5.0f, h.y + 0.5f}, {h.x, h.y - 4.5f}, {1.4f, c});
  painter.line({h.x, h.y - 4.5f}, {h.x + 5.0f, h.y + 0.5f}, {1.4f, c});
  painter.rect({{h.x - 3.2f, h.y}, {h.x + 3.2f, h.y + 5.0f}}, Rgba8::clear(), {1.3f, c});
}

}  // namespace

ViewCubeSettings view_cube_settings() { return *settings_cell().read(); }
void set_view_cube_settings(const ViewCubeSettings& settings) { *settings_cell().write() = settings; }

RectF view_cube_rect(RectF pane, const ViewCubeSettings& settings) {
  float s = 0.0f;
  if (settings.auto_size) {
    const float m = std::min(pane.max.x - pane.min.x, pane.max.y - pane.min.y);
    s = m < 380.0f ? 64.0f : m < 560.0f ? 88.0f : m < 1100.0f ? 116.0f : 152.0f;
  } else {
    static constexpr std::array<float, 4> kSizes{64.0f, 88.0f, 116.0f, 152.0f};
    s = kSizes[std::min<std::size_t>(settings.size, 3)];
  }
  const float extra = settings.show_compass ? 14.0f : 0.0f;
  Vec2f o;
  switch (settings.location) {
    case 1: o = {pane.min.x + 24.0f, pane.min.y + 8.0f}; break;
    case 2: o = {pane.max.x - s - 24.0f, pane.max.y - s - 8.0f - extra}; break;
    case 3: o = {pane.min.x + 24.0f, pane.max.y - s - 8.0f - extra}; break;
    default: o = {pane.max.x - s - 24.0f, pane.min.y + 8.0f}; break;
  }
  return {o, {o.x + s, o.y + s}};
}

Vec2f CubeProjection::project(Vec3 v) const {
  return {centre.x + scale * static_cast<float>(dot(right, v)), centre.y + scale * static_cast<float>(-dot(up, v))};
}

CubeProjection project_cube(RectF cube, double azimuth, double elevation, double twist, double ucs_off) {
  CubeProjection p;
  const double az = azimuth - ucs_off, el = elevation;
  const Vec3 r{-std::sin(az), std::cos(az), 0};
  const Vec3 u{-std::sin(el) * std::cos(az), -std::sin(el) * std::sin(az), std::cos(el)};
  if (twist != 0.0) {
    p.right = std::cos(twist) * r + std::sin(twist) * u;
    p.up = std::cos(twist) * u - std::sin(twist) * r;
  } else {
    p.right = r;
    p.up = u;
  }
  p.eye = {std::cos(el) * std::cos(az), std::cos(el) * std::sin(az), std::sin(el)};
  p.centre = {(cube.min.x + cube.max.x) * 0.5f, (cube.min.y + cube.max.y) * 0.5f - 4.0f};
  p.scale = 0.2f * (cube.max.x - cube.min.x);
  for (std::size_t i = 0; i < 8; ++i) p.corners[i] = p.project(kCorners[i]);
  for (std::size_t i = 0; i < 6; ++i) {
    p.facing[i] = dot(kFaces[i].normal, p.eye);
    p.visible[i] = p.facing[i] > 1e-6;
  }
  return p;
}

CubeTarget cube_hit_test(const CubeProjection& p, RectF cube, Vec2f pointer, bool show_compass) {
  const auto corner_shown = [&](std::uint8_t c) {
    for (std::size_t f = 0; f < 6; ++f) {
      if (p.visible[f] && face_has_corner(kFaces[f], c)) return true;
    }
    return false;
  };
  for (std::uint8_t c = 0; c < 8; ++c) {
    if (corner_shown(c) && dist(p.corners[c], pointer) < 7.0f) return cube_target::Corner{c};
  }
  for (std::uint8_t e = 0; e < 12; ++e) {
    const auto [a, b] = kEdges[e];
    bool shown = false;
    for (std::size_t f = 0; f < 6; ++f) {
      shown = shown || (p.visible[f] && face_has_corner(kFaces[f], a) && face_has_corner(kFaces[f], b));
    }
    const Vec2f mid{(p.corners[a].x + p.corners[b].x) * 0.5f, (p.corners[a].y + p.corners[b].y) * 0.5f};
    if (shown && dist(mid, pointer) < 6.0f) return cube_target::Edge{e};
  }
  if (dist(home_position(cube), pointer) < 9.0f) return cube_target::Home{};
  if (show_compass) {
    const float r = 0.4f * (cube.max.x - cube.min.x);
    for (std::uint8_t i = 0; i < 4; ++i) {
      if (dist(compass_position(p, kCompass[i], r), pointer) < 9.0f) return cube_target::Compass{i};
    }
  }
  for (std::uint8_t f = 0; f < 6; ++f) {
    if (p.visible[f] && inside_quad(face_quad(p, kFaces[f]), pointer)) return cube_target::Face{f};
  }
  return std::monostate{};
}

std::pair<double, double> direction_angles(Vec3 v) {
  const double az = v.x == 0.0 && v.y == 0.0 ? -kPi / 2 : std::atan2(v.y, v.x);
  return {az, std::atan2(v.z, std::hypot(v.x, v.y))};
}

cube_action::SetView closest_standard_view(const CubeProjection& p, double ucs_off) {
  const auto unit = [](Vec3 v) { return (1.0 / std::max(std::sqrt(dot(v, v)), 1e-12)) * v; };
  const Vec3 eye = unit(p.eye);
  Vec3 best{0, 0, 1};
  double best_cos = -2.0;
  const auto consider = [&](Vec3 v) {
    if (const double c = dot(unit(v), eye); c >= best_cos) {
      best_cos = c;
      best = v;
    }
  };
  for (const Face& f : kFaces) consider(f.normal);
  for (const auto& [a, b] : kEdges) consider(0.5 * (kCorners[a] + kCorners[b]));
  for (const Vec3& c : kCorners) consider(c);
  const auto [az, el] = direction_angles(best);
  return {az + ucs_off, el};
}

Vec2f quad_point(const std::array<Vec2f, 4>& q, float u, float v) {
  const float a = (1 - u) * (1 - v), b = u * (1 - v), c = u * v, d = (1 - u) * v;
  return {a * q[0].x + b * q[1].x + c * q[2].x + d * q[3].x, a * q[0].y + b * q[1].y + c * q[2].y + d * q[3].y};
}

ViewCubeFrame draw_view_cube(Painter& painter, ViewCubeUi& ui, const OverlayPointer& input, RectF cube,
                             const core::document::ViewState& view, const ViewCubeSettings& settings,
                             const ColourScheme& scheme, const UcsMenuInput& ucs, double ucs_angle) {
  ViewCubeFrame out;
  const double off = settings.orient_to_current_ucs ? ucs_angle : 0.0;
  const CubeProjection p = project_cube(cube, view.azimuth, view.elevation, static_cast<double>(view.twist), off);
  const bool hovered = input.pointer && in_rect(cube, *input.pointer);
  const RectF bar = ucs_bar_rect(cube);
  const bool bar_hovered = settings.show_ucs_menu && input.pointer && in_rect(bar, *input.pointer);
  CubeTarget target;
  if (hovered && !bar_hovered && !ui.dragging) target = cube_hit_test(p, cube, *input.pointer, settings.show_compass);

  // The fade follows the hover (or a drag) over 0.15 s, eased.
  const float goal = hovered || ui.dragging ? 1.0f : 0.0f;
  const float step = std::clamp(input.dt, 0.0f, 1.0f) / 0.15f;
  ui.fade = goal > ui.fade ? std::min(goal, ui.fade + step) : std::max(goal, ui.fade - step);
  const double h = ui.fade * ui.fade * (3.0 - 2.0 * ui.fade);
  const double o = std::min(1.0, std::max(0.05, static_cast<double>(settings.inactive_opacity)));
  const double fade = o + (1.0 - o) * h;

  if (settings.show_compass) draw_compass(painter, p, 0.4f * (cube.max.x - cube.min.x), target, fade, scheme);
  for (std::size_t i = 0; i < 6; ++i) {
    if (p.visible[i]) draw_face(painter, p, i, target, fade, scheme);
  }
  draw_home(painter, cube, std::holds_alternative<cube_target::Home>(target), fade, scheme);

  // The UCS bar and its drop-down.
  std::optional<std::string> ucs_choice;
  bool menu_hovered = false;
  if (settings.show_ucs_menu) {
    painter.rect(bar, scaled(bar_hovered ? scaled(scheme.accent, 0.4) : Rgba8{0, 0, 0, 60}, fade),
                 {0.0f, Rgba8::clear()});
    painter.rect(bar, Rgba8::clear(), {1.0f, scaled({95, 100, 108, 255}, fade)});
    const float cy = (bar.min.y + bar.max.y) * 0.5f;
    painter.text({bar.min.x + 7.0f, cy}, core::paint::Anchor::MiddleLeft, ucs.current, {"", 10.5f, 0.0f},
                 scaled({210, 214, 220, 255}, fade));
    const Stroke chevron{1.3f, scaled({180, 186, 194, 255}, fade)};
    painter.line({bar.max.x - 12.5f, cy - 1.5f}, {bar.max.x - 9.0f, cy + 2.0f}, chevron);
    painter.line({bar.max.x - 9.0f, cy + 2.0f}, {bar.max.x - 5.5f, cy - 1.5f}, chevron);
    if (ui.ucs_menu_open) {
      const std::vector<std::string> entries = ucs_entries(ucs);
      const RectF menu = ucs_menu_rect(bar, entries.size(), ucs.names.size());
      menu_hovered = input.pointer && in_rect(menu, *input.pointer);
      painter.rect(menu, scheme.popup_fill, {0.0f, Rgba8::clear()});
      painter.rect(menu, Rgba8::clear(), {1.0f, scheme.popup_border});
      if (!ucs.names.empty()) {
        const float y = ucs_row_rect(menu, 0).max.y + 3.0f;
        painter.line({menu.min.x + 4.0f, y}, {menu.max.x - 4.0f, y}, {1.0f, scheme.popup_border});
      }
      for (std::size_t i = 0; i < entries.size(); ++i) {
        const RectF row = ucs_row_rect(menu, i);
        const bool over = input.pointer && in_rect(row, *input.pointer);
        const bool selected = entries[i] == ucs.current;
        if (selected || over) {
          painter.rect(row, selected ? scheme.menu_selected_fill : scheme.menu_hover_fill, {0.0f, Rgba8::clear()});
        }
        painter.text({row.min.x + 8.0f, (row.min.y + row.max.y) * 0.5f}, core::paint::Anchor::MiddleLeft, entries[i],
                     {"", 13.0f, 0.0f}, selected ? scheme.menu_selected_text : scheme.menu_text);
        if (over && input.clicked) ucs_choice = entries[i];
      }
      // A click anywhere closes the drop-down; one on an entry chooses it.
      if (input.clicked && !bar_hovered) ui.ucs_menu_open = false;
    }
    if (bar_hovered && input.clicked) ui.ucs_menu_open = !ui.ucs_menu_open;
  }
  out.pointer_on_control = hovered || bar_hovered || menu_hovered || ui.dragging;

  // Pointer interaction: a press on the cube may become a drag (orbit) or a click (a target).
  if (input.pressed && hovered && !bar_hovered) ui.pressed_on_cube = true;
  ViewCubeAction action;
  if (ucs_choice) {
    action = cube_action::SetUcs{*ucs_choice};
  } else if (ui.pressed_on_cube && input.down && !input.clicked && (input.delta.x != 0.0f || input.delta.y != 0.0f)) {
    ui.dragging = true;
    action = cube_action::Orbit{input.delta.x, input.delta.y};
  } else if (ui.pressed_on_cube && input.released && ui.dragging) {
    if (settings.snap_to_closest_view) action = closest_standard_view(p, off);
  } else if (ui.pressed_on_cube && input.clicked) {
    std::visit(
        [&](const auto& t) {
          using T = std::decay_t<decltype(t)>;
          const auto set = [&](Vec3 v, bool plan_azimuth) {
            auto [az, el] = direction_angles(v);
            if (plan_azimuth) az = -kPi / 2;
            action = cube_action::SetView{az + off, el};
          };
          if constexpr (std::is_same_v<T, cube_target::Face>) {
            set(kFaces[t.index].normal, t.index <= 1);
          } else if constexpr (std::is_same_v<T, cube_target::Edge>) {
            set(0.5 * (kCorners[kEdges[t.index][0]] + kCorners[kEdges[t.index][1]]), false);
          } else if constexpr (std::is_same_v<T, cube_target::Corner>) {
            set(kCorners[t.index], false);
          } else if constexpr (std::is_same_v<T, cube_target::Compass>) {
            action = cube_action::SetView{std::atan2(kCompass[t.index].y, kCompass[t.index].x) + off, view.elevation};
          } else if constexpr (std::is_same_v<T, cube_target::Home>) {
            action = cube_action::Home{};
          }
        },
        target);
  }
  if (input.released || !input.down) {
    ui.pressed_on_cube = false;
    ui.dragging = false;
  }
  out.action = std::move(action);
  return out;
}

void set_view_angles(core::document::ViewState& view, double azimuth, double elevation) {
  if (!std::isfinite(azimuth)) {
    azimuth = -kPi / 2;
  } else if (azimuth <= -kPi || azimuth > kPi) {
    azimuth = std::fmod(azimuth, 2 * kPi);
    if (azimuth < 0) azimuth += 2 * kPi;
    if (azimuth > kPi) azimuth -= 2 * kPi;
  }
  elevation = std::isfinite(elevation) ? std::clamp(elevation, -kPi / 2, kPi / 2) : kPi / 2;
  view.azimuth = azimuth;
  view.elevation = elevation;
  if (azimuth == -kPi / 2 && elevation == kPi / 2) {
    view.right = {1, 0, 0};
    view.up = {0, 1, 0};
    view.view = {0, 0, 1};
    return;
  }
  const double ca = std::cos(azimuth), sa = std::sin(azimuth), ce = std::cos(elevation), se = std::sin(elevation);
  view.right = {-sa, ca, 0};
  view.up = {-se * ca, -se * sa, ce};
  view.view = {ce * ca, ce * sa, se};
}

void orbit_view(core::document::ViewState& view, float dx, float dy) {
  constexpr double kLimit = 1.5533430342749535;  // 89 degrees
  const double az = view.azimuth + 0.005 * dx;
  const double el = std::clamp(view.elevation - 0.005 * dy, -kLimit, kLimit);
  set_view_angles(view, std::isfinite(az) ? az : -kPi / 2, el);
}

bool advance_view_transition(core::document::ViewState& view, std::optional<ViewTransition>& target, bool off,
                             float dt) {
  if (off) {
    target.reset();
    return false;
  }
  if (!target) return false;
  double d_az = target->azimuth - view.azimuth;
  while (d_az > kPi) d_az -= 2 * kPi;
  while (d_az < -kPi) d_az += 2 * kPi;
  const double d_el = target->elevation - view.elevation;
  // A non-finite target arrives at once (set_view_angles replaces it).
  const bool finite = std::isfinite(d_az) && std::isfinite(d_el);
  if (!finite || (std::abs(d_el) < 1e-4 && std::abs(d_az) < 1e-4)) {
    set_view_angles(view, target->azimuth, target->elevation);
    if (target->reset_twist) view.twist = 0.0f;
    target.reset();
    return false;
  }
  const double k = 1.0 - std::exp(-12.0 * static_cast<double>(std::clamp(dt, 0.001f, 0.05f)));
  set_view_angles(view, view.azimuth + d_az * k, view.elevation + d_el * k);
  return true;
}

}  // namespace orvo::ui::viewport::paint
