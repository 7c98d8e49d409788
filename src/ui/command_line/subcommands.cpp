#include <orvo/ui/command_line/subcommands.hpp>

#include <orvo/ui/command_line/command_line_state.hpp>
#include <orvo/ui/command_line/argument_readers.hpp>
#include <orvo/ui/command_line/drawing_options.hpp>
#include <orvo/ui/command_line/typed_values.hpp>

#include <kit/log.hpp>
#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <array>

namespace orvo::ui::command_line {

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::command_line::subcommands";

bool special_input_mode(const PendingPrompt& p) {
  return p.angle_input || p.length_input || p.width_input || p.half_width_input || p.ellipse_rotation_pending ||
         p.rect_fillet_pending || p.rect_width_pending || p.rect_rotation_pending || p.circle_ttt_pending ||
         p.rect_chamfer_stage != 0 || p.rect_area_stage != 0 || p.rect_dimensions_stage != 0 ||
         p.circle_ttr_stage != 0;
}

bool is_point_command(std::string_view cmd) {
  for (std::string_view c : {"ARC", "LINE", "TEXT", "DONUT", "MTEXT", "POINT", "CIRCLE", "ELLIPSE", "POLYGON",
                             "POLYLINE", "RECTANGLE"}) {
    if (cmd == c) return true;
  }
  return false;
}

struct SnapWord {
  std::string_view words[3];
  std::string_view echo;
  std::string_view code;   // empty: FROM / M2P
};

constexpr std::array<SnapWord, 16> kSnapWords{{
    {{"END", "ENDPOINT", ""}, "_endpoint of", "END"},
    {{"MID", "MIDPOINT", ""}, "_midpoint of", "MID"},
    {{"CEN", "CENTER", ""}, "_center of", "CEN"},
    {{"QUA", "QUADRANT", ""}, "_quadrant of", "QUA"},
    {{"INT", "INTERSECTION", ""}, "_intersection of", "INT"},
    {{"PER", "PERPENDICULAR", ""}, "_perpendicular to", "PER"},
    {{"TAN", "TANGENT", ""}, "_tangent to", "TAN"},
    {{"NEA", "NEAREST", ""}, "_nearest to", "NEA"},
    {{"NOD", "NODE", ""}, "_node of", "NOD"},
    {{"INS", "INSERTION", ""}, "_insertion of", "INS"},
    {{"PAR", "PARALLEL", ""}, "_parallel to", "PAR"},
    {{"EXT", "EXTENSION", ""}, "_extension of", "EXT"},
    {{"APP", "APPINT", "APPARENT"}, "_apparent intersection of", "APP"},
    {{"NON", "NONE", ""}, "_none", "NON"},
    {{"FRO", "FROM", ""}, "_from Base point:", ""},
    {{"M2P", "MTP", ""}, "_m2p First point of mid:", ""},
}};

std::optional<CommandEvent> snap_word(CommandLineState& state, std::string_view u, std::string_view cmd) {
  for (const SnapWord& s : kSnapWords) {
    bool match = false;
    for (std::string_view w : s.words) match = match || (!w.empty() && u == w);
    if (!match) continue;
    if (s.code == "CEN" && cmd == "ELLIPSE") return std::nullopt;
    state.push_history(s.echo, HistoryKind::Message);
    if (s.code.empty()) {
      if (s.words[0] == "FRO") return CommandEvent(ev::FromBasePoint{});
      return CommandEvent(ev::MidBetweenTwoPointsStart{});
    }
    return CommandEvent(ev::SnapOverride{std::string(s.code)});
  }
  return std::nullopt;
}

std::optional<CommandEvent> figure_word(CommandLineState& state, std::string_view u, std::string_view cmd) {
  std::optional<CommandEvent> event;
  if ((u == "C" && (cmd == "LINE" || cmd == "POLYLINE")) || u == "CL" || u == "CLOSE") {
    event = CommandEvent(ev::CloseShape{});
  } else if (u == "U" || u == "UNDO") {
    event = CommandEvent(ev::UndoPoint{});
  } else if ((u == "F" && cmd != "RECTANGLE") || u == "DONE" || u == "FINISH") {
    event = CommandEvent(ev::FinishDrawing{});
  }
  if (event) {
    state.pending.angle_input = false;
    state.pending.length_input = false;
    state.pending.pending_angle.reset();
    state.pending.pending_length.reset();
  }
  return event;
}

// Typed widths and lengths become geometry: only finite numbers count.
std::optional<double> typed_number(std::string_view u) { return parse_finite(u); }

StepResult typed_value_step(CommandLineState& state, std::string_view u) {
  PendingPrompt& p = state.pending;
  auto say = [&state](std::string text) { state.push_history(text, HistoryKind::Message); };
  if (p.angle_input) {
    const auto a = typed_number(u);
    if (!a) {
      state.report_error("Invalid angle value. Enter a number or U to undo.");
      return StepResult::handled();
    }
    p.angle_input = false;
    if (p.pending_length) {
      const double l = *p.pending_length;
      p.pending_length.reset();
      return StepResult::queued(CommandEvent(ev::AngleLengthInput{*a, l}));
    }
    p.pending_angle = *a;
    p.length_input = true;
    say("Angle: " + kit::fixed(*a, 1) + "\u00b0");
    say("Specify length (or click to place point):");
    return StepResult::queued(CommandEvent(ev::AngleConstraint{*a}));
  }
  if (p.length_input) {
    const auto l = typed_number(u);
    if (!l) {
      state.report_error("Invalid length value. Enter a number or U to undo.");
      return StepResult::handled();
    }
    p.length_input = false;
    if (p.pending_angle) {
      const double a = *p.pending_angle;
      p.pending_angle.reset();
      return StepResult::queued(CommandEvent(ev::AngleLengthInput{a, *l}));
    }
    return StepResult::queued(CommandEvent(ev::LengthOnlyInput{*l}));
  }
  if (p.from_wait_base || p.from_wait_offset) {
    std::optional<kit::Vec2> point = parse_plain_point(u);
    if (point && !point->is_finite()) point.reset();
    if (p.from_wait_base) {
      if (!point) {
        state.report_error("Invalid point. Enter X,Y coordinates.");
        return StepResult::handled();
      }
      p.from_base = *point;
      p.from_wait_base = false;
      p.from_wait_offset = true;
      say("Base point: (" + kit::fixed(point->x, 4) + "," + kit::fixed(point->y, 4) + ")");
      say("Specify offset <Offset>:");
      return StepResult::handled();
    }
    if (!point) {
      state.report_error("Invalid offset. Enter X,Y offset values.");
      return StepResult::handled();
    }
    p.from_wait_offset = false;
    if (!p.from_base) return StepResult::handled();
    const kit::Vec2 target = *p.from_base + *point;
    p.from_base.reset();
    say("From point: (" + kit::fixed(target.x, 4) + "," + kit::fixed(target.y, 4) + ")");
    return StepResult::queued(CommandEvent(ev::LineFromPoint{target.x, target.y}));
  }
  if (p.width_input || p.half_width_input) {
    const bool half = p.half_width_input;
    const std::string_view word = half ? "half-width" : "width";
    const double scale = half ? 2.0 : 1.0;
    const auto w = typed_number(u);
    const std::string title = half ? "Starting half-width: " : "Starting width: ";
    const std::string ending = half ? "Ending half-width: " : "Ending width: ";
    if (w && !p.start_width) {
      p.start_width = *w * scale;
      say(title + kit::disp(*w));
      say("Specify ending " + std::string(word) + " <" + kit::fixed(*w, 4) + ">:");
      return StepResult::handled();
    }
    if (w && p.start_width) {
      const double s = *p.start_width;
      p.start_width.reset();
      p.width_input = false;
      p.half_width_input = false;
      say(ending + kit::disp(*w));
      return StepResult::queued(CommandEvent(ev::PolylineWidthValue{s, *w * scale}));
    }
    if (u.empty() && p.start_width) {
      const double s = *p.start_width;
      p.start_width.reset();
      p.width_input = false;
      p.half_width_input = false;
      say(ending + kit::disp(s / scale));
      return StepResult::queued(CommandEvent(ev::PolylineWidthValue{s, s}));
    }
    state.report_error(half ? "Invalid half-width value. Enter a number." : "Invalid width value. Enter a number.");
    return StepResult::handled();
  }
  return StepResult::not_mine();
}

}  // namespace

bool is_point_expected(const CommandLineState& state) {
  if (!state.active_command) return false;
  if (special_input_mode(state.pending)) return false;
  return is_point_command(*state.active_command);
}

StepResult route_subcommand(CommandLineState& state, std::string_view text) {
  const std::string u = kit::utf8::to_upper(kit::utf8::trim(text));
  const std::string cmd = state.active_command.value_or("");
  const bool expected = is_point_expected(state);
  if (!state.active_command) {
    KIT_LOG_INFO(kLogTarget, "is_point_expected: false (no active command)");
  } else if (special_input_mode(state.pending)) {
    KIT_LOG_INFO(kLogTarget, "is_point_expected: false (special input mode active)");
  } else {
    KIT_LOG_INFO(kLogTarget, "is_point_expected: {} (cmd=Some(\"{}\"))", expected, cmd);
  }
  if (expected) {
    if (auto e = snap_word(state, u, cmd)) return StepResult::queued(std::move(*e));
  }
  if (auto e = figure_word(state, u, cmd)) return StepResult::queued(std::move(*e));
  if (StepResult r = typed_value_step(state, u); r.kind != StepResult::Kind::NotMine) return r;
  if (state.pending.ellipse_rotation_pending) return ellipse_rotation_step(state, u);
  if (StepResult r = rectangle_value_step(state, u); r.kind != StepResult::Kind::NotMine) return r;
  if (state.pending.circle_ttr_stage == 3 && !state.pending.circle_ttt_pending) return ttr_radius_step(state, u);
  return drawing_option_keyword(state, u, cmd);
}

std::optional<CommandEvent> handle_subcommand(CommandLineState& state, std::string_view text) {
  return route_subcommand(state, text).event;
}

}  // namespace orvo::ui::command_line
