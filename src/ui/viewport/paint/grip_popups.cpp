#include <orvo/ui/viewport/paint/grip_popups.hpp>

#include <kit/log.hpp>
#include <kit/overloaded.hpp>

#include <fmt/ranges.h>

#include <algorithm>
#include <array>

namespace orvo::ui::viewport::paint {

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::viewport::grip_popup_renderer";

using core::paint::Painter;
using core::paint::RectF;
using core::paint::Stroke;
using kit::Vec2f;

constexpr float kRowHeight = 24.0f;
constexpr std::size_t kLookupRows = 20;

bool inside(RectF r, std::optional<Vec2f> p) {
  return p && p->x >= r.min.x && p->x <= r.max.x && p->y >= r.min.y && p->y <= r.max.y;
}

RectF row_rect(Vec2f o, float row_width, std::size_t i) {
  const float top = o.y + 2.0f + kRowHeight * static_cast<float>(i);
  return {{o.x + 2.0f, top}, {o.x + 2.0f + row_width, top + kRowHeight}};
}

void draw_frame(Painter& painter, const ColourScheme& scheme, RectF r) {
  painter.rect(r, scheme.popup_fill, {0.0f, Rgba8::clear()});
  painter.rect(r, Rgba8::clear(), {1.0f, scheme.popup_border});
}

void draw_label(Painter& painter, RectF row, std::string_view label, Rgba8 colour) {
  painter.text({row.min.x + 8.0f, (row.min.y + row.max.y) * 0.5f}, core::paint::Anchor::MiddleLeft, label,
               {"", 13.0f, 0.0f}, colour);
}

// A menu laid out from its top-left corner: rows of equal width under each other.
struct Menu {
  RectF frame;
  float row_width = 0.0f;
  RectF row(std::size_t i) const { return row_rect(frame.min, row_width, i); }
};

Menu menu_at(Vec2f o, float width, float height) { return {{o, {o.x + width, o.y + height}}, width - 4.0f}; }

// The popup's work on one frame: the copy of the record it draws, and the record it changes.
class PopupStep {
 public:
  PopupStep(GripRecords& grips, const GripHover& hover, const GripPopupInput& input, ViewportFrameRequests& requests)
      : grips_(grips), hover_(hover), input_(input), requests_(requests) {}

  const GripHover& hover() const { return hover_; }
  const GripPopupInput& input() const { return input_; }
  ViewportFrameRequests& requests() { return requests_; }
  GripRecords& grips() { return grips_; }

  void close() { grips_.hover.reset(); }

  void start_drag(GripEditMode mode, bool flag_a, bool flag_b) {
    GripDragItem item;
    item.mode = mode;
    item.hover_kind = hover_.kind;
    item.entity = hover_.entity;
    item.grip_index = hover_.grip_index;
    item.flag_a = flag_a;
    item.flag_b = flag_b;
    grips_.drag.items = std::vector<GripDragItem>{std::move(item)};
    grips_.drag.start = hover_.world;
    grips_.drag.current = hover_.world;
    grips_.drag.started_flag = true;
    grips_.drag.moved_flag = true;
    close();
  }

  std::optional<MouseButton> first_click() const {
    if (input_.clicks.empty()) return std::nullopt;
    return input_.clicks.front();
  }

  // The click that opened the popup also reaches it: it is swallowed once.
  bool skip_opening_click() {
    if (!grips_.hover || !grips_.hover->skip_first_click) return false;
    grips_.hover->skip_first_click = false;
    requests_.click_consumed = true;
    return true;
  }

 private:
  GripRecords& grips_;
  GripHover hover_;
  const GripPopupInput& input_;
  ViewportFrameRequests& requests_;
};

void arc_midpoint_menu(PopupStep& step, Painter& painter, const ColourScheme& scheme) {
  const GripHover& h = step.hover();
  const Menu menu = menu_at({h.screen.x + 15.0f, h.screen.y - 26.0f}, 100.0f, 52.0f);
  const std::uint8_t choice = step.grips().arc_grip_choice;
  const auto& pointer = step.input().pointer;
  draw_frame(painter, scheme, menu.frame);
  draw_menu_row(painter, scheme, menu.row(0), "Stretch (S)", inside(menu.row(0), pointer), choice == 0);
  draw_menu_row(painter, scheme, menu.row(1), "Radius (R)", inside(menu.row(1), pointer), choice != 0);

  const auto stretch = [&] {
    step.grips().arc_grip_choice = 0;
    step.start_drag({GripEditMode::Kind::ArcMidpoint, 0}, false, true);
  };
  const auto radius = [&] {
    step.grips().arc_grip_choice = 1;
    step.start_drag({GripEditMode::Kind::ArcMidpoint, 1}, true, true);
  };
  if (step.input().pressed('S')) stretch();
  if (step.input().pressed('R')) radius();
  if (step.first_click()) {
    if (inside(menu.row(0), pointer)) {
      stretch();
    } else if (inside(menu.row(1), pointer)) {
      radius();
    } else if (!inside(menu.frame, pointer)) {
      step.close();
    }
  }
  if (step.input().escape) step.close();
}

void polyline_vertex_menu(PopupStep& step, const grip_hover::PolylineGrip& grip, Painter& painter,
                          const ColourScheme& scheme) {
  const GripHover& h = step.hover();
  const bool removable = grip.vertex_count >= 3;
  const float height = removable ? 76.0f : 52.0f;
  const Menu menu = menu_at({h.screen.x + 15.0f, h.screen.y - height / 2.0f}, 120.0f, height);
  const std::uint8_t choice = step.grips().vertex_grip_choice;
  const auto& pointer = step.input().pointer;
  draw_frame(painter, scheme, menu.frame);
  draw_menu_row(painter, scheme, menu.row(0), "Stretch (S)", inside(menu.row(0), pointer), choice == 0);
  draw_menu_row(painter, scheme, menu.row(1), "Add Vertex (A)", inside(menu.row(1), pointer), choice == 1);
  if (removable) draw_menu_row(painter, scheme, menu.row(2), "Remove (R)", inside(menu.row(2), pointer), choice == 2);

  const auto drag = [&](std::uint8_t c) {
    step.grips().vertex_grip_choice = c;
    step.start_drag({GripEditMode::Kind::PolylineVertex, c}, false, false);
  };
  const auto remove = [&] {
    step.requests().remove_vertex = std::pair{h.entity, h.grip_index};
    step.close();
  };
  if (step.input().pressed('S')) drag(0);
  if (step.input().pressed('A')) drag(1);
  if (removable && step.input().pressed('R')) remove();
  if (step.first_click()) {
    if (inside(menu.row(0), pointer)) {
      drag(0);
    } else if (inside(menu.row(1), pointer)) {
      drag(1);
    } else if (removable && inside(menu.row(2), pointer)) {
      remove();
    } else if (!inside(menu.frame, pointer)) {
      step.close();
    }
  }
  if (step.input().escape) step.close();
}

void polyline_segment_menu(PopupStep& step, Painter& painter, const ColourScheme& scheme) {
  const GripHover& h = step.hover();
  const Menu menu = menu_at({h.screen.x + 15.0f, h.screen.y - 38.0f}, 140.0f, 76.0f);
  const std::uint8_t choice = step.grips().segment_grip_choice;
  const std::uint8_t convert = h.arc_segment ? 3 : 2;
  const auto& pointer = step.input().pointer;
  draw_frame(painter, scheme, menu.frame);
  draw_menu_row(painter, scheme, menu.row(0), "Stretch (S)", inside(menu.row(0), pointer), choice == 0);
  draw_menu_row(painter, scheme, menu.row(1), "Add Vertex (A)", inside(menu.row(1), pointer), choice == 1);
  draw_menu_row(painter, scheme, menu.row(2), h.arc_segment ? "Convert to Line (C)" : "Convert to Arc (C)",
                inside(menu.row(2), pointer), choice == convert);

  const auto drag = [&](std::uint8_t c) {
    step.grips().segment_grip_choice = c;
    step.start_drag({GripEditMode::Kind::PolylineSegment, c}, false, true);
  };
  const auto convert_segment = [&] {
    step.grips().segment_grip_choice = convert;
    step.close();
  };
  if (step.input().pressed('S')) drag(0);
  if (step.input().pressed('A')) drag(1);
  if (step.input().pressed('C')) convert_segment();
  if (step.first_click()) {
    if (inside(menu.row(0), pointer)) {
      drag(0);
    } else if (inside(menu.row(1), pointer)) {
      drag(1);
    } else if (inside(menu.row(2), pointer)) {
      convert_segment();
    } else if (!inside(menu.frame, pointer)) {
      step.close();
    }
  }
  if (step.input().escape) step.close();
}

// The click handling of the menus that swallow their opening click: true when the step ends.
bool skip_or_consume(PopupStep& step, const Menu& menu) {
  if (step.skip_opening_click()) return true;
  if (inside(menu.frame, step.input().pointer)) step.requests().click_consumed = true;
  return false;
}

void spline_menu(PopupStep& step, const grip_hover::SplineGrip& grip, Painter& painter, const ColourScheme& scheme) {
  const GripHover& h = step.hover();
  const Menu menu = menu_at({h.screen.x + 15.0f, h.screen.y - 26.0f}, 150.0f, 52.0f);
  const auto& pointer = step.input().pointer;
  draw_frame(painter, scheme, menu.frame);
  draw_menu_row(painter, scheme, menu.row(0), "Fit", inside(menu.row(0), pointer), !grip.control_vertices);
  draw_menu_row(painter, scheme, menu.row(1), "Control Vertices", inside(menu.row(1), pointer), grip.control_vertices);
  if (step.first_click()) {
    if (skip_or_consume(step, menu)) return;
    for (std::size_t i = 0; i < 2; ++i) {
      if (inside(menu.row(i), pointer)) {
        step.requests().spline_display = std::pair{h.entity, i == 1};
        step.close();
        break;
      }
    }
    if (!inside(menu.frame, pointer)) step.close();
  }
  if (step.input().escape) step.close();
}

void dimension_text_menu(PopupStep& step, Painter& painter, const ColourScheme& scheme) {
  const GripHover& h = step.hover();
  const Menu menu = menu_at({h.screen.x + 15.0f, h.screen.y - 38.0f}, 170.0f, 76.0f);
  const auto& pointer = step.input().pointer;
  static constexpr std::array<std::string_view, 3> kLabels{"Move with Dim Line (M)", "Move Text Only (T)",
                                                           "Reset Text Position (R)"};
  draw_frame(painter, scheme, menu.frame);
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    const RectF row = menu.row(i);
    // The first row always looks chosen: moving with the dimension line is the plain drag.
    if (i == 0) {
      painter.rect(row, scheme.menu_selected_fill, {0.0f, Rgba8::clear()});
    } else if (inside(row, pointer)) {
      painter.rect(row, scheme.menu_hover_fill, {0.0f, Rgba8::clear()});
    }
    draw_label(painter, row, kLabels[i], i == 0 ? scheme.menu_selected_text : scheme.menu_text);
  }
  const auto drag = [&](GripEditMode::Kind kind) { step.start_drag({kind, 0}, false, true); };
  const auto reset = [&] {
    step.requests().reset_dimension_text = h.entity;
    step.close();
  };
  if (step.input().pressed('M')) return drag(GripEditMode::Kind::DimensionTextWithLine);
  if (step.input().pressed('T')) return drag(GripEditMode::Kind::DimensionTextOnly);
  if (step.input().pressed('R')) return reset();
  if (step.first_click()) {
    if (skip_or_consume(step, menu)) return;
    if (inside(menu.row(0), pointer)) {
      drag(GripEditMode::Kind::DimensionTextWithLine);
    } else if (inside(menu.row(1), pointer)) {
      drag(GripEditMode::Kind::DimensionTextOnly);
    } else if (inside(menu.row(2), pointer)) {
      reset();
    } else if (!inside(menu.frame, pointer)) {
      step.close();
    }
  }
  if (step.input().escape) step.close();
}

void dimension_line_menu(PopupStep& step, const grip_hover::DimensionLineGrip& grip, Painter& painter,
                         const ColourScheme& scheme) {
  const GripHover& h = step.hover();
  const Menu menu = menu_at({h.screen.x + 15.0f, h.screen.y - 38.0f}, 150.0f, 76.0f);
  const auto& pointer = step.input().pointer;
  static constexpr std::array<std::string_view, 3> kLabels{"Continue (C)", "Baseline (B)", "Flip Arrow (F)"};
  draw_frame(painter, scheme, menu.frame);
  for (std::size_t i = 0; i < kLabels.size(); ++i) {
    const RectF row = menu.row(i);
    if (inside(row, pointer)) painter.rect(row, scheme.menu_hover_fill, {0.0f, Rgba8::clear()});
    draw_label(painter, row, kLabels[i], scheme.menu_text);
  }
  const auto choose = [&](std::size_t i) {
    if (i < 2) {
      step.requests().dimension_chain = std::pair{h.entity, static_cast<std::uint8_t>(i)};
    } else {
      step.requests().flip_arrow = std::pair{h.entity, grip.arrow_side};
    }
    step.close();
  };
  static constexpr std::array<char, 3> kKeys{'C', 'B', 'F'};
  for (std::size_t i = 0; i < kKeys.size(); ++i) {
    if (step.input().pressed(kKeys[i])) return choose(i);
  }
  if (step.first_click()) {
    if (skip_or_consume(step, menu)) return;
    bool chosen = false;
    for (std::size_t i = 0; i < kKeys.size() && !chosen; ++i) {
      if (inside(menu.row(i), pointer)) {
        choose(i);
        chosen = true;
      }
    }
    if (!chosen && !inside(menu.frame, pointer)) step.close();
  }
  if (step.input().escape) step.close();
}

// The index of the first digit key 1..limit pressed this frame.
std::optional<std::size_t> digit_choice(const GripPopupInput& input, std::size_t count) {
  const std::size_t limit = std::min<std::size_t>(count, 9);
  for (std::size_t i = 0; i < limit; ++i) {
    if (input.pressed(static_cast<char>('1' + i))) return i;
  }
  return std::nullopt;
}

void visibility_list(PopupStep& step, const grip_hover::VisibilityGrip& grip, Painter& painter,
                     const ColourScheme& scheme) {
  if (grip.states.empty()) return;
  const GripHover& h = step.hover();
  const std::size_t n = grip.states.size();
  const float height = kRowHeight * static_cast<float>(n) + 4.0f;
  const Menu menu = menu_at({h.screen.x + 15.0f, h.screen.y - height / 2.0f}, 160.0f, height);
  const auto& pointer = step.input().pointer;
  draw_frame(painter, scheme, menu.frame);
  std::optional<std::size_t> hovered;
  for (std::size_t i = 0; i < n; ++i) {
    const bool over = inside(menu.row(i), pointer);
    if (over && !hovered) hovered = i;
    draw_menu_row(painter, scheme, menu.row(i), grip.states[i], over, grip.current && *grip.current == grip.states[i]);
  }
  const auto choose = [&](std::size_t i) {
    step.requests().visibility_selection = std::pair{h.entity, grip.states[i]};
    step.close();
  };
  if (const auto key = digit_choice(step.input(), n)) return choose(*key);
  if (step.first_click()) {
    if (skip_or_consume(step, menu)) return;
    if (hovered) {
      choose(*hovered);
    } else if (!inside(menu.frame, pointer)) {
      step.close();
    }
  }
  if (step.input().escape) step.close();
}

void lookup_list(PopupStep& step, const grip_hover::LookupGrip& grip, Painter& painter, const ColourScheme& scheme) {
  if (grip.labels.empty()) return;
  const GripHover& h = step.hover();
  KIT_LOG_DEBUG(kLogTarget, "draw_insert_lookup_popup: entity_id={}, entries={}, current_index={}", h.entity.value,
                grip.labels, grip.current ? fmt::format("Some({})", *grip.current) : std::string("None"));
  const std::size_t n = std::min(grip.labels.size(), kLookupRows);
  const float height = kRowHeight * static_cast<float>(n) + 4.0f;
  const Menu menu = menu_at({h.screen.x + 15.0f, h.screen.y - height / 2.0f}, 140.0f, height);
  const auto& pointer = step.input().pointer;
  draw_frame(painter, scheme, menu.frame);
  std::optional<std::size_t> hovered;
  for (std::size_t i = 0; i < n; ++i) {
    const bool over = inside(menu.row(i), pointer);
    if (over && !hovered) hovered = i;
    draw_menu_row(painter, scheme, menu.row(i), grip.labels[i], over, grip.current == i);
  }
  const auto choose = [&](std::size_t i) {
    step.requests().lookup_selection = std::pair{h.entity, static_cast<std::uint64_t>(i)};
    step.close();
  };
  if (const auto key = digit_choice(step.input(), grip.labels.size())) {
    KIT_LOG_INFO(kLogTarget, "Lookup popup: keyboard selection key=Num{}, index={}", *key + 1, *key);
    return choose(*key);
  }
  const bool primary = std::find(step.input().clicks.begin(), step.input().clicks.end(), MouseButton::Primary) !=
                       step.input().clicks.end();
  if (primary) {
    const std::string at = pointer ? fmt::format("({}, {})", pointer->x, pointer->y) : std::string("none");
    KIT_LOG_INFO(kLogTarget,
                 "Lookup popup: primary click detected, mouse_pos={}, popup_rect=[({}, {}) - ({}, {})], hovered_index={}",
                 at, menu.frame.min.x, menu.frame.min.y, menu.frame.max.x, menu.frame.max.y,
                 hovered ? fmt::format("Some({})", *hovered) : std::string("None"));
    if (step.grips().hover && step.grips().hover->skip_first_click) {
      KIT_LOG_INFO(kLogTarget, "Lookup popup: skipping initial click");
      step.skip_opening_click();
      return;
    }
    const bool in_list = inside(menu.frame, pointer);
    if (in_list) step.requests().click_consumed = true;
    if (hovered) {
      KIT_LOG_INFO(kLogTarget, "Lookup popup selection: entity_id={}, index={}", h.entity.value, *hovered);
      choose(*hovered);
    } else if (in_list) {
      KIT_LOG_INFO(kLogTarget, "Lookup popup: clicked inside popup but no item hovered");
    } else {
      KIT_LOG_INFO(kLogTarget, "Lookup popup: clicked outside, closing popup");
      step.close();
    }
  }
  if (step.input().escape) step.close();
}

}  // namespace

void draw_menu_row(Painter& painter, const ColourScheme& scheme, RectF row, std::string_view label, bool hovered,
                   bool selected) {
  if (selected) {
    painter.rect(row, scheme.menu_selected_fill, {0.0f, Rgba8::clear()});
  } else if (hovered) {
    painter.rect(row, scheme.menu_hover_fill, {0.0f, Rgba8::clear()});
  }
  draw_label(painter, row, label, selected ? scheme.menu_selected_text : scheme.menu_text);
}

void draw_grip_popup(GripRecords& grips, Painter& painter, const ColourScheme& scheme, const GripPopupInput& input,
                     ViewportFrameRequests& requests) {
  if (!grips.hover || !grips.hover->popup_open) return;
  PopupStep step(grips, *grips.hover, input, requests);
  const GripHover& h = step.hover();
  std::visit(kit::overloaded{
                 [&](const grip_hover::Plain&) {
                   if (h.grip_index == 3 && h.snap_kind == 1) arc_midpoint_menu(step, painter, scheme);
                 },
                 [&](const grip_hover::PolylineGrip& g) {
                   if (h.grip_index < g.vertex_count) {
                     polyline_vertex_menu(step, g, painter, scheme);
                   } else {
                     polyline_segment_menu(step, painter, scheme);
                   }
                 },
                 [&](const grip_hover::VisibilityGrip& g) { visibility_list(step, g, painter, scheme); },
                 [&](const grip_hover::LookupGrip& g) { lookup_list(step, g, painter, scheme); },
                 [&](const grip_hover::SplineGrip& g) { spline_menu(step, g, painter, scheme); },
                 [&](const grip_hover::DimensionTextGrip&) { dimension_text_menu(step, painter, scheme); },
                 [&](const grip_hover::DimensionLineGrip& g) { dimension_line_menu(step, g, painter, scheme); },
                 [](const auto&) {},
             },
             h.kind);
}

}  // namespace orvo::ui::viewport::paint
