#include <orvo/ui/command_line/drawing_options.hpp>

#include <orvo/ui/command_line/command_line_state.hpp>
#include <orvo/ui/command_line/typed_values.hpp>

#include <kit/log.hpp>

#include <fmt/format.h>

#include <numbers>

namespace orvo::ui::command_line {

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::command_line::subcommands";

bool any_of(std::string_view u, std::initializer_list<std::string_view> words) {
  for (std::string_view w : words) {
    if (u == w) return true;
  }
  return false;
}

void say(CommandLineState& s, std::string_view text) { s.push_history(text, HistoryKind::Message); }

StepResult error(CommandLineState& s, std::string_view text) {
  s.report_error(text);
  return StepResult::handled();
}

// Typed lengths become geometry: only finite numbers count.
std::optional<double> number(std::string_view u) { return parse_finite(u); }

}  // namespace

StepResult drawing_option_keyword(CommandLineState& state, std::string_view u, std::string_view command) {
  PendingPrompt& p = state.pending;
  // Options whose handler writes the prompt (with the current value) only queue their event.
  auto event = [](auto e) { return StepResult::queued(std::move(e)); };
  auto prompted = [&state](std::string_view prompt, auto e) {
    say(state, prompt);
    return StepResult::queued(std::move(e));
  };
  if (command == "CIRCLE") {
    if (any_of(u, {"D", "DIAMETER"})) return prompted("Specify diameter of circle:", ev::CircleDiameter{});
    if (u == "3P") return event(ev::Circle3Point{});
    if (u == "2P") return event(ev::Circle2Point{});
    if (any_of(u, {"T", "TTR"})) {
      p.circle_ttr_stage = 1;
      return prompted("Specify point on object for first tangent of circle:", ev::CircleTtr{});
    }
    if (any_of(u, {"TT", "TTT"})) {
      p.circle_ttr_stage = 1;
      p.circle_ttt_pending = true;
      return prompted("Specify point on object for first tangent of circle:", ev::CircleTtt{});
    }
  } else if (command == "ARC") {
    if (any_of(u, {"C", "CENTER"})) return event(ev::ArcCenter{});
    if (any_of(u, {"E", "END"})) return event(ev::ArcEnd{});
  } else if (command == "LINE" || command == "POLYLINE") {
    if (any_of(u, {"A", "ANGLE"})) {
      KIT_LOG_INFO(kLogTarget, "Drawing subcommand: ANGLE detected, entering angle input mode");
      p.angle_input = true;
      say(state, "Specify angle:");
      return StepResult::handled();
    }
    if (command == "LINE") {
      if (any_of(u, {"L", "LENGTH"})) {
        p.length_input = true;
        say(state, "Specify length:");
        return StepResult::handled();
      }
      if (u == "FROM") {
        p.from_wait_base = true;
        say(state, "Base point:");
        return StepResult::handled();
      }
    } else {
      if (u == "ARC") return event(ev::PolylineArc{});
      if (any_of(u, {"L", "LINE"})) return event(ev::PolylineLine{});
      if (any_of(u, {"H", "HALFWIDTH"})) {
        p.half_width_input = true;
        p.start_width.reset();
        return prompted("Specify starting half-width <0.0000>:", ev::PolylineHalfwidth{});
      }
      if (any_of(u, {"W", "WIDTH"})) {
        p.width_input = true;
        p.start_width.reset();
        return prompted("Specify starting width <0.0000>:", ev::PolylineWidth{});
      }
    }
  } else if (command == "RECTANGLE") {
    if (any_of(u, {"C", "CHAMFER"})) {
      p.rect_chamfer_stage = 1;
      p.rect_first_chamfer.reset();
      return event(ev::RectangleChamfer{});
    }
    if (any_of(u, {"F", "FILLET"})) {
      p.rect_fillet_pending = true;
      return event(ev::RectangleFillet{});
    }
    if (any_of(u, {"W", "WIDTH"})) {
      p.rect_width_pending = true;
      return event(ev::RectangleWidth{});
    }
    if (any_of(u, {"A", "AREA"})) return event(ev::RectangleArea{});
    if (any_of(u, {"D", "DIMENSIONS"})) return event(ev::RectangleDimensions{});
    if (any_of(u, {"R", "ROTATION"})) return event(ev::RectangleRotation{});
  } else if (command == "POLYGON") {
    if (any_of(u, {"E", "EDGE"})) return event(ev::PolygonEdge{});
    if (any_of(u, {"I", "INSCRIBED"})) return event(ev::PolygonInscribed{});
    if (any_of(u, {"C", "CIRCUMSCRIBED"})) return event(ev::PolygonCircumscribed{});
  } else if (command == "ELLIPSE") {
    if (any_of(u, {"A", "ARC"})) return event(ev::EllipseArc{});
    if (any_of(u, {"C", "CENTER"})) return event(ev::EllipseCenter{});
    if (any_of(u, {"R", "ROTATION"})) {
      p.ellipse_rotation_pending = true;
      return prompted("Specify rotation around major axis (degrees):", ev::EllipseRotation{});
    }
  }
  return StepResult::not_mine();
}

StepResult rectangle_value_step(CommandLineState& state, std::string_view u) {
  PendingPrompt& p = state.pending;
  const std::optional<double> v = number(u);
  if (p.rect_chamfer_stage == 1) {
    if (!v) return error(state, "Invalid chamfer distance. Enter a number.");
    say(state, fmt::format("First chamfer distance: {:.4f}", *v));
    say(state, fmt::format("Specify second chamfer distance <{:.4f}>:", *v));
    p.rect_first_chamfer = *v;
    p.rect_chamfer_stage = 2;
    return StepResult::handled();
  }
  if (p.rect_chamfer_stage == 2) {
    if (!v && !u.empty()) return error(state, "Invalid chamfer distance. Enter a number.");
    const double first = p.rect_first_chamfer.value_or(v.value_or(0.0));
    const double second = v.value_or(first);
    say(state, fmt::format("Second chamfer distance: {:.4f}", second));
    p.rect_chamfer_stage = 0;
    p.rect_first_chamfer.reset();
    return StepResult::queued(ev::RectangleChamferValue{first, second});
  }
  if (p.rect_fillet_pending) {
    if (!v) return error(state, "Invalid fillet radius. Enter a number.");
    say(state, fmt::format("Fillet radius: {:.4f}", *v));
    p.rect_fillet_pending = false;
    return StepResult::queued(ev::RectangleFilletValue{*v});
  }
  if (p.rect_width_pending) {
    if (!v) return error(state, "Invalid width value. Enter a number.");
    say(state, fmt::format("Line width: {:.4f}", *v));
    p.rect_width_pending = false;
    return StepResult::queued(ev::RectangleWidthValue{*v});
  }
  if (p.rect_area_stage > 4) p.rect_area_stage = 0;
  switch (p.rect_area_stage) {
    case 1:
      if (!v) return error(state, "Invalid area value.");
      if (!(*v > 0.0)) return error(state, "Area must be positive.");
      say(state, fmt::format("Area: {:.4f}", *v));
      say(state, "Calculate rectangle dimensions based on [Length/Width] <Length>:");
      p.rect_area = *v;
      p.rect_area_stage = 2;
      return StepResult::handled();
    case 2:
      if (u.empty() || u == "L" || u == "LENGTH") {
        say(state, "Enter rectangle length:");
        p.rect_area_stage = 3;
      } else if (u == "W" || u == "WIDTH") {
        say(state, "Enter rectangle width:");
        p.rect_area_stage = 4;
      } else {
        state.report_error("Enter L(ength) or W(idth).");
      }
      return StepResult::handled();
    case 3:
    case 4: {
      const bool length_given = p.rect_area_stage == 3;
      if (!v) return error(state, length_given ? "Invalid length." : "Invalid width.");
      // A zero side would make the other one infinite.
      if (*v == 0.0) return error(state, length_given ? "Invalid length." : "Invalid width.");
      const double area = p.rect_area.value_or(100.0);
      const double l = length_given ? *v : area / *v;
      const double w = length_given ? area / *v : *v;
      say(state, fmt::format("Length: {:.4f}, Width: {:.4f}", l, w));
      p.rect_area_stage = 0;
      p.rect_area.reset();
      return StepResult::queued(ev::RectangleDimensionsValue{l, w});
    }
    default: break;
  }
  if (p.rect_dimensions_stage == 1) {
    if (!v) return error(state, "Invalid length value.");
    say(state, fmt::format("Length: {:.4f}", *v));
    say(state, "Specify rectangle width:");
    p.rect_length = *v;
    p.rect_dimensions_stage = 2;
    return StepResult::handled();
  }
  if (p.rect_dimensions_stage == 2) {
    if (!v) return error(state, "Invalid width value.");
    say(state, fmt::format("Width: {:.4f}", *v));
    const double l = p.rect_length.value_or(1.0);
    p.rect_dimensions_stage = 0;
    p.rect_length.reset();
    return StepResult::queued(ev::RectangleDimensionsValue{l, *v});
  }
  if (p.rect_rotation_pending) {
    if (u.empty()) {
      p.rect_rotation_pending = false;
      return StepResult::queued(ev::RectangleRotationValue{0.0});
    }
    if (!v) return error(state, "Invalid angle. Enter degrees.");
    say(state, fmt::format("Rotation angle: {:.2f}\u00b0", *v));
    p.rect_rotation_pending = false;
    return StepResult::queued(ev::RectangleRotationValue{*v});
  }
  return StepResult::not_mine();
}

StepResult ellipse_rotation_step(CommandLineState& state, std::string_view u) {
  const std::optional<double> v = number(u);
  if (!v) return error(state, "Invalid rotation value. Enter angle in degrees.");
  say(state, fmt::format("Rotation: {:.1f}\u00b0", *v));
  state.pending.ellipse_rotation_pending = false;
  return StepResult::queued(ev::EllipseRotationValue{*v * std::numbers::pi / 180.0});
}

StepResult ttr_radius_step(CommandLineState& state, std::string_view u) {
  const std::optional<double> v = number(u);
  if (!v) return error(state, "Invalid radius value. Enter a positive number.");
  if (!(*v > 0.0)) return error(state, "Radius must be positive.");
  say(state, fmt::format("Radius: {:.4f}", *v));
  state.pending.circle_ttr_stage = 0;
  return StepResult::queued(ev::CircleTtrRadius{*v});
}

}  // namespace orvo::ui::command_line
