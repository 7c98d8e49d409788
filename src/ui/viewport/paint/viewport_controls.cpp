#include <orvo/ui/viewport/paint/viewport_controls.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace orvo::ui::viewport::paint {

namespace {

using core::paint::Anchor;
using core::paint::Painter;
using core::paint::RectF;
using core::paint::Stroke;
using kit::Vec2f;

constexpr double kPi = std::numbers::pi;
constexpr double kIso = 0.6154797086703873;
constexpr float kEntryHeight = 22.0f;
constexpr float kSeparatorHeight = 7.0f;

std::uint8_t channel(double v) { return static_cast<std::uint8_t>(std::clamp(v + 0.5, 0.0, 255.0)); }
// A premultiplied colour scaled by k is, in the painter's straight form, the same colour with its
// alpha scaled.
Rgba8 scaled(Rgba8 c, double k) { return {c.r, c.g, c.b, channel(c.a * k)}; }
bool in_rect(RectF r, std::optional<Vec2f> p) {
  return p && p->x >= r.min.x && p->x <= r.max.x && p->y >= r.min.y && p->y <= r.max.y;
}
bool near(double a, double b) { return std::abs(a - b) < 1e-9; }

double eased_fade(float& fade, bool hovered, float dt, float inactive_opacity) {
  const float step = std::clamp(dt, 0.0f, 1.0f) / 0.15f;
  fade = hovered ? std::min(1.0f, fade + step) : std::max(0.0f, fade - step);
  const double h = fade * fade * (3.0 - 2.0 * fade);
  const double o = std::min(1.0, std::max(0.05, static_cast<double>(inactive_opacity)));
  return o + (1.0 - o) * h;
}

struct MenuEntry {
  enum class Kind : std::uint8_t { Item, Separator, Heading, Disabled };
  std::string label;
  Kind kind = Kind::Item;
  bool selected = false;
  std::uint8_t value = 0;
  std::string_view tooltip;
};

// A drop-down under `button`; returns the value of the entry clicked this frame.
std::optional<std::uint8_t> drop_down(Painter& painter, const std::vector<MenuEntry>& entries, RectF button,
                                      float min_width, const OverlayPointer& input, const ColourScheme& scheme,
                                      bool& hovered) {
  const core::paint::FontSpec font{"", 13.0f, 0.0f};
  float width = min_width, height = 4.0f;
  for (const MenuEntry& e : entries) {
    if (e.kind != MenuEntry::Kind::Separator) width = std::max(width, painter.measure_text(e.label, font).x + 24.0f);
    height += e.kind == MenuEntry::Kind::Separator ? kSeparatorHeight : kEntryHeight;
  }
  const RectF menu{{button.min.x, button.max.y + 2.0f}, {button.min.x + width, button.max.y + 2.0f + height}};
  hovered = in_rect(menu, input.pointer);
  painter.rect(menu, scheme.popup_fill, {0.0f, Rgba8::clear()});
  painter.rect(menu, Rgba8::clear(), {1.0f, scheme.popup_border});
  std::optional<std::uint8_t> chosen;
  float y = menu.min.y + 2.0f;
  for (const MenuEntry& e : entries) {
    if (e.kind == MenuEntry::Kind::Separator) {
      const float mid = y + kSeparatorHeight * 0.5f;
      painter.line({menu.min.x + 4.0f, mid}, {menu.max.x - 4.0f, mid}, {1.0f, scheme.popup_border});
      y += kSeparatorHeight;
      continue;
    }
    const RectF row{{menu.min.x + 2.0f, y}, {menu.max.x - 2.0f, y + kEntryHeight}};
    y += kEntryHeight;
    const bool over = in_rect(row, input.pointer);
    Rgba8 text = scheme.menu_text;
    if (e.kind == MenuEntry::Kind::Item) {
      if (e.selected) {
        painter.rect(row, scheme.menu_selected_fill, {0.0f, Rgba8::clear()});
        text = scheme.menu_selected_text;
      } else if (over) {
        painter.rect(row, scheme.menu_hover_fill, {0.0f, Rgba8::clear()});
      }
      if (over && input.clicked) chosen = e.value;
    } else {
      text = scheme.weak_text;
    }
    painter.text({row.min.x + 8.0f, (row.min.y + row.max.y) * 0.5f}, Anchor::MiddleLeft, e.label, font, text);
    if (over && !e.tooltip.empty()) {
      const Vec2f at{input.pointer->x + 14.0f, input.pointer->y + 16.0f};
      const Vec2f size = painter.measure_text(e.tooltip, font);
      painter.rect({at, {at.x + size.x + 12.0f, at.y + size.y + 8.0f}}, scheme.popup_fill, {1.0f, scheme.popup_border});
      painter.text({at.x + 6.0f, at.y + 4.0f}, Anchor::TopLeft, e.tooltip, font, scheme.menu_text);
    }
  }
  return chosen;
}

struct Button {
  RectF rect;
  float next_x = 0.0f;
  bool hovered = false;
};

Button control_button(Painter& painter, Vec2f at, std::string_view label, bool menu_open, const OverlayPointer& input,
                      const ColourScheme& scheme) {
  const core::paint::FontSpec font{"", 13.0f, 0.0f};
  const Vec2f size = painter.measure_text(label, font);
  Button b;
  b.rect = {at, {at.x + size.x + 6.0f, at.y + size.y + 4.0f}};
  b.hovered = in_rect(b.rect, input.pointer);
  const bool lit = b.hovered || menu_open;
  if (lit) painter.rect(b.rect, scaled(scheme.popup_fill, 0.85), {1.0f, scheme.popup_border});
  painter.text({(b.rect.min.x + b.rect.max.x) * 0.5f, (b.rect.min.y + b.rect.max.y) * 0.5f}, Anchor::Center, label,
               font, lit ? scheme.strong_text : scheme.weak_text);
  b.next_x = b.rect.max.x + 2.0f;
  return b;
}

}  // namespace

const std::array<ViewPreset, 10>& view_presets() {
  static const std::array<ViewPreset, 10> kPresets{{{"Top", -kPi / 2, kPi / 2},
                                                    {"Bottom", -kPi / 2, -kPi / 2},
                                                    {"Front", -kPi / 2, 0},
                                                    {"Back", kPi / 2, 0},
                                                    {"Left", kPi, 0},
                                                    {"Right", 0, 0},
                                                    {"SW Isometric", -3 * kPi / 4, kIso},
                                                    {"SE Isometric", -kPi / 4, kIso},
                                                    {"NE Isometric", kPi / 4, kIso},
                                                    {"NW Isometric", 3 * kPi / 4, kIso}}};
  return kPresets;
}

const std::array<std::string_view, 10>& visual_style_names() {
  static constexpr std::array<std::string_view, 10> kNames{"2D Wireframe", "Wireframe",         "Hidden",
                                                           "Shaded",       "Shaded with edges", "Realistic",
                                                           "Conceptual",   "Shades of Gray",    "Sketchy",
                                                           "X-ray"};
  return kNames;
}

std::string_view current_view_name(double azimuth, double elevation, float twist) {
  // The order matters only where presets coincide; Left and Right come before Front and Back.
  static constexpr std::array<std::size_t, 10> kOrder{0, 1, 4, 5, 2, 3, 6, 7, 8, 9};
  for (const std::size_t i : kOrder) {
    const ViewPreset& p = view_presets()[i];
    if (near(azimuth, p.azimuth) && near(elevation, p.elevation)) return twist == 0.0f ? p.name : "Custom View";
  }
  return "Custom View";
}

ControlsFrame draw_viewport_controls(Painter& painter, ViewportControlsUi& ui, const OverlayPointer& input, Vec2f at,
                                     std::string_view view_name, std::uint8_t visual_style, bool view_cube_on,
                                     const ColourScheme& scheme) {
  ControlsFrame out;
  const std::array<std::string, 3> labels{
      "[-]", fmt::format("[{}]", view_name),
      fmt::format("[{}]", visual_style_names()[std::min<std::size_t>(visual_style, 9)])};
  std::array<Button, 3> buttons{};
  float x = at.x;
  for (std::size_t i = 0; i < 3; ++i) {
    buttons[i] = control_button(painter, {x, at.y}, labels[i], ui.open_menu == i, input, scheme);
    x = buttons[i].next_x;
    out.pointer_on_control = out.pointer_on_control || buttons[i].hovered;
  }

  bool menu_hovered = false;
  if (ui.open_menu) {
    const std::uint8_t open = *ui.open_menu;
    std::vector<MenuEntry> entries;
    float min_width = 150.0f;
    if (open == 0) {
      entries.push_back({"ViewCube", MenuEntry::Kind::Item, view_cube_on, 0, {}});
    } else if (open == 1) {
      static constexpr std::array<std::uint8_t, 10> kMenuOrder{0, 1, 4, 5, 2, 3, 6, 7, 8, 9};
      for (std::size_t k = 0; k < kMenuOrder.size(); ++k) {
        if (k == 6) entries.push_back({"", MenuEntry::Kind::Separator, false, 0, {}});
        const ViewPreset& p = view_presets()[kMenuOrder[k]];
        entries.push_back({std::string(p.name), MenuEntry::Kind::Item, p.name == view_name, kMenuOrder[k], {}});
      }
    } else {
      min_width = 180.0f;
      entries.push_back({"Custom Visual Styles", MenuEntry::Kind::Heading, false, 0, {}});
      entries.push_back({"", MenuEntry::Kind::Separator, false, 0, {}});
      static constexpr std::array<std::uint8_t, 10> kStyleOrder{0, 6, 2, 5, 3, 4, 7, 8, 1, 9};
      for (const std::uint8_t s : kStyleOrder) {
        entries.push_back({std::string(visual_style_names()[s]), MenuEntry::Kind::Item, s == visual_style, s, {}});
      }
      entries.push_back({"", MenuEntry::Kind::Separator, false, 0, {}});
      entries.push_back({"Visual Styles Manager...", MenuEntry::Kind::Disabled, false, 0,
                         "VISUALSTYLES \u2014 Coming Soon (not supported yet)"});
    }
    if (const auto chosen = drop_down(painter, entries, buttons[open].rect, min_width, input, scheme, menu_hovered)) {
      if (open == 0) {
        out.result = control_result::ToggleViewCube{};
      } else if (open == 1) {
        out.result = control_result::SetView{*chosen};
      } else {
        out.result = control_result::SetVisualStyle{*chosen};
      }
      ui.open_menu.reset();
    } else if (input.clicked && !menu_hovered) {
      ui.open_menu.reset();  // a click elsewhere closes it (a click on a button reopens below)
    }
  }
  out.pointer_on_control = out.pointer_on_control || menu_hovered;
  if (input.clicked) {
    for (std::uint8_t i = 0; i < 3; ++i) {
      if (buttons[i].hovered) {
        // A click on the open menu's own button closes it.
        const bool was_open = std::exchange(ui.open_menu, std::nullopt) == std::optional<std::uint8_t>{i};
        if (!was_open) ui.open_menu = i;
      }
    }
  }
  return out;
}

RectF nav_bar_rect(RectF cube, RectF pane, const ViewCubeSettings& settings) {
  const float cx = (cube.min.x + cube.max.x) * 0.5f;
  float top = settings.location <= 1 ? cube.max.y + 18.0f : cube.min.y - 98.0f - 18.0f;
  if (pane.min.y + 4.0f > top) {
    top = pane.min.y + 4.0f;
  } else if (top + 98.0f > pane.max.y - 4.0f) {
    top -= top + 98.0f - (pane.max.y - 4.0f);
  }
  return {{cx - 15.0f, top}, {cx + 15.0f, top + 98.0f}};
}

NavBarFrame draw_nav_bar(Painter& painter, NavBarUi& ui, const OverlayPointer& input, RectF cube, RectF pane,
                         const ViewCubeSettings& settings, const ColourScheme& scheme) {
  NavBarFrame out;
  const RectF bar = nav_bar_rect(cube, pane, settings);
  const bool bar_hovered = in_rect(bar, input.pointer);
  out.pointer_on_control = bar_hovered;
  const double fade = eased_fade(ui.fade, bar_hovered, input.dt, settings.inactive_opacity);
  painter.rect(bar, scaled({0, 0, 0, 70}, fade), {0.0f, Rgba8::clear()});
  painter.rect(bar, Rgba8::clear(), {1.0f, scaled({95, 100, 108, 255}, fade)});
  static constexpr std::array<std::string_view, 3> kTips{"Pan", "Zoom", "Orbit"};
  static constexpr std::array<std::string_view, 3> kCommands{"PAN", "ZOOM", "3DORBIT"};
  const float cx = (bar.min.x + bar.max.x) * 0.5f;
  const Rgba8 k = scaled({214, 218, 224, 255}, fade);
  const Stroke s{1.4f, k};
  std::optional<std::size_t> tip;
  for (std::size_t i = 0; i < 3; ++i) {
    const float top = bar.min.y + 4.0f + 30.0f * static_cast<float>(i);
    const RectF button{{bar.min.x, top}, {bar.max.x, top + 30.0f}};
    const Vec2f c{cx, top + 15.0f};
    const bool hovered = in_rect(button, input.pointer);
    if (hovered) {
      painter.rect({{button.min.x + 2.0f, button.min.y + 2.0f}, {button.max.x - 2.0f, button.max.y - 2.0f}},
                   scaled(scaled(scheme.accent, 0.4), fade), {0.0f, Rgba8::clear()});
      tip = i;
    }
    if (i == 0) {
      // Four arrows out from the centre.
      for (const auto& [dx, dy] : std::array<std::pair<float, float>, 4>{{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}) {
        const Vec2f end{c.x + 8.0f * dx, c.y + 8.0f * dy};
        painter.line(c, end, s);
        const Vec2f base{c.x + 4.5f * dx, c.y + 4.5f * dy};
        const std::array<Vec2f, 3> head{end, Vec2f{base.x - 2.4f * dy, base.y + 2.4f * dx},
                                        Vec2f{base.x + 2.4f * dy, base.y - 2.4f * dx}};
        painter.fill_polygon(head, k);
      }
    } else if (i == 1) {
      painter.circle({c.x - 1.5f, c.y - 1.5f}, 6.0f, Rgba8::clear(), s);
      painter.line({c.x + 2.7f, c.y + 2.7f}, {c.x + 7.5f, c.y + 7.5f}, {2.0f, k});
      painter.line({c.x - 4.5f, c.y - 1.5f}, {c.x + 1.5f, c.y - 1.5f}, s);
      painter.line({c.x - 1.5f, c.y - 4.5f}, {c.x - 1.5f, c.y + 1.5f}, s);
    } else {
      painter.circle(c, 5.0f, Rgba8::clear(), s);
      std::array<Vec2f, 33> ring{};
      for (std::size_t j = 0; j <= 32; ++j) {
        const float t = static_cast<float>(j) * 2.0f * std::numbers::pi_v<float> / 32.0f;
        ring[j] = {c.x + 9.0f * std::cos(t), c.y + 3.78f * std::sin(t)};
      }
      painter.polyline(ring, false, s);
    }
    if (hovered && input.clicked) out.command = kCommands[i];
    if (i < 2) {
      painter.line({bar.min.x + 5.0f, button.max.y}, {bar.max.x - 5.0f, button.max.y},
                   {1.0f, scaled({80, 84, 92, 255}, fade)});
    }
  }
  if (tip && input.pointer) {
    const core::paint::FontSpec font{"", 13.0f, 0.0f};
    const Vec2f at{input.pointer->x + 14.0f, input.pointer->y + 16.0f};
    const Vec2f size = painter.measure_text(kTips[*tip], font);
    painter.rect({at, {at.x + size.x + 12.0f, at.y + size.y + 8.0f}}, scheme.popup_fill, {1.0f, scheme.popup_border});
    painter.text({at.x + 6.0f, at.y + 4.0f}, Anchor::TopLeft, kTips[*tip], font, scheme.menu_text);
  }
  return out;
}

}  // namespace orvo::ui::viewport::paint
