// The line processor: visual-style words, the active command's answers, point-input subcommands,
// typed points, polar offsets and numbers, and finally a new command for the dispatcher.

#include <orvo/ui/command_line/command_line_state.hpp>

#include <orvo/ui/command_line/cal.hpp>
#include <orvo/ui/command_line/command_dispatch.hpp>
#include <orvo/ui/command_line/subcommands.hpp>
#include <orvo/ui/command_line/typed_values.hpp>

#include <kit/log.hpp>
#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <array>

namespace orvo::ui::command_line {

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::command_line::commands";

constexpr std::array<std::string_view, 10> kVisualStyleNames{
    "2D Wireframe", "Wireframe", "Hidden", "Shaded", "Shaded with edges", "Realistic", "Conceptual",
    "Shades of Gray", "Sketchy", "X-ray"};

std::string debug_optional(const std::optional<std::string>& s) {
  return s ? "Some(\"" + *s + "\")" : std::string("None");
}

bool is_drawing_command(std::string_view cmd) {
  for (std::string_view c :
       {"ARC", "LINE", "TEXT", "DONUT", "MTEXT", "CIRCLE", "ELLIPSE", "POLYGON", "POLYLINE", "RECTANGLE"}) {
    if (cmd == c) return true;
  }
  return false;
}

std::optional<std::uint8_t> visual_style_word(std::string_view key) {
  if (key == "VS2DWIRE") return 0;
  if (key == "VS3DWIRE") return 1;
  if (key == "VSHIDDEN" || key == "HIDE") return 2;
  if (key == "VSSHADED") return 3;
  if (key == "VSSHADEDEDGES") return 4;
  if (key == "VSREALISTIC") return 5;
  if (key == "VSCONCEPTUAL") return 6;
  if (key == "VSGRAY" || key == "VSSHADESOFGRAY") return 7;
  if (key == "VSSKETCHY") return 8;
  if (key == "VSXRAY") return 9;
  return std::nullopt;
}

void record_action_line(CommandLineState& state, std::string_view trimmed) {
  if (!state.macros.recording || trimmed.empty()) return;
  std::string_view rest = trimmed;
  while (!rest.empty() && rest.front() == '_') rest.remove_prefix(1);
  const auto words = split_white_space(rest);
  const std::string first = words.empty() ? std::string() : kit::ascii_upper(words[0]);
  for (std::string_view skip : {"U", "UNDO", "REDO", "ACTSTOP", "ACTIONS", "ACTRECORD", "ACTMANAGER"}) {
    if (first == skip) return;
  }
  state.macros.recording->push_back(std::string(trimmed));
}

// CAL owns the command line: a line answers the outstanding pick or is the expression.
void cal_answer(CommandLineState& state, std::string_view text) {
  const std::string_view t = kit::utf8::trim(text);
  if (state.cal_awaiting_pick()) {
    if (t.empty()) {
      cal_clear_pick(state);
      state.clear_active_command();
      state.push_history("*Cancel*", HistoryKind::Notice);
    } else if (auto p = parse_point_input(t)) {
      state.events.emplace_back(std::move(*p));
    } else {
      state.report_error("CAL: '" + std::string(t) + "' is not a point \u2014 click in the drawing or type x,y.");
    }
    return;
  }
  if (t.empty()) {
    state.clear_active_command();
    return;
  }
  cal_start(state, t);
}

}  // namespace

std::optional<std::uint8_t> parse_visual_style_name(std::string_view text) {
  const std::string n = kit::ascii_lower(kit::utf8::trim(text));
  if (n == "2d" || n == "2dwireframe") return 0;
  if (n == "3d" || n == "3dwireframe" || n == "wireframe") return 1;
  if (n == "hidden") return 2;
  if (n == "shaded") return 3;
  if (n == "shadededges" || n == "shaded_edges" || n == "shadedwithedges") return 4;
  if (n == "realistic") return 5;
  if (n == "conceptual") return 6;
  if (n == "gray" || n == "grey" || n == "shadesofgray" || n == "shades_of_gray") return 7;
  if (n == "sketchy") return 8;
  if (n == "xray" || n == "x-ray" || n == "x_ray") return 9;
  return std::nullopt;
}

bool CommandLineState::cal_awaiting_pick() const { return active_command == "CAL" && cal_pick_outstanding(); }

void CommandLineState::process_command(std::string_view line) {
  KIT_LOG_INFO(kLogTarget, "process_command called with: '{}', active_command: {}", line,
               debug_optional(active_command));
  const std::string_view trimmed = kit::utf8::trim(line);
  record_action_line(*this, trimmed);

  const std::string upper = kit::utf8::to_upper(trimmed);
  const auto words = split_white_space(upper);
  const std::string_view key = words.empty() ? std::string_view() : words[0];
  if (auto style = visual_style_word(key)) {
    events.emplace_back(ev::SetVisualStyle{static_cast<VisualStyleKind>(*style)});
    push_history("Visual style set to " + std::string(kVisualStyleNames[*style]) + ".", HistoryKind::Message);
    return;
  }
  if (key == "VSCURRENT") {
    const auto original = split_white_space(trimmed);
    const auto style = original.size() >= 2 ? parse_visual_style_name(original[1]) : std::nullopt;
    if (!style) {
      push_history("VSCURRENT <2dwireframe|wireframe|hidden|realistic|conceptual|shaded|shadededges|shadesofgray|"
                   "sketchy|xray>",
                   HistoryKind::Message);
      return;
    }
    events.emplace_back(ev::SetVisualStyle{static_cast<VisualStyleKind>(*style)});
    push_history("Visual style set to " + std::string(kVisualStyleNames[*style]) + ".", HistoryKind::Message);
    return;
  }

  if (active_command) {
    const std::string cmd = *active_command;
    if (cmd == "PEDIT" && awaiting_pedit_width) {
      if (auto n = parse_number_input(line)) {
        events.emplace_back(std::move(*n));
      } else {
        report_error("PEDIT: Width must be a number.");
      }
      return;
    }
    if (cmd == "BLOCK" && block_name_pending) {
      const std::string name(kit::utf8::trim(line));
      if (name.empty()) {
        report_error("Block name cannot be empty.");
        return;
      }
      block_name = name;
      block_name_pending = false;
      block_base_point_pending = true;
      push_history("Specify insertion base point:", HistoryKind::Message);
      return;
    }
    if (pending.centermark_layer_pending) {
      pending.centermark_layer_pending = false;
      events.emplace_back(ev::CenterMarkLayer{std::string(trimmed)});
      return;
    }
    if (cmd == "CENTERMARK" && (key == "L" || key == "LAYER")) {
      pending.centermark_layer_pending = true;
      events.emplace_back(ev::CenterMarkLayerPrompt{});
      return;
    }
    if (cmd == "ARRAY" && (pending.array_type_step || pending.array_rotate_step)) {
      // The two word answers of ARRAY; its numbers and centre point take the roads below.
      events.emplace_back(ev::ArrayKeyword{std::string(trimmed)});
      return;
    }
    if (cmd == "DIVIDE" || cmd == "MEASURE") {
      division_answer(line);
      return;
    }
    if (cmd == "PEDIT" && pedit_options_active) {
      // A typed point answers the vertex pick of Insert or Delete.
      if (auto p = parse_point_input(line)) {
        events.emplace_back(std::move(*p));
        return;
      }
      pedit_option(line);
      return;
    }
    if (pending.angle_input || pending.length_input) {
      if (auto e = handle_subcommand(*this, line)) {
        events.push_back(std::move(*e));
        return;
      }
      if (pending.angle_input || pending.length_input) return;
    }
    if (cmd == "MTEXT") {
      if (pending.mtext_prompt_stage != 0 || !parse_point_input(line)) {
        mtext_prompt_step(line);
        return;
      }
    } else if (cmd == "TEXT") {
      if (pending.text_prompt_stage != 0) {
        text_prompt_step(line);
        return;
      }
    } else if (cmd == "UCS") {
      ucs_option(line);
      return;
    } else if (cmd == "ZOOM" || cmd.starts_with("ZOOM ")) {
      if (!(cmd == "ZOOM WINDOW" && parse_point_input(line))) {
        zoom_option(line);
        return;
      }
    } else if (cmd == "RENAME") {
      rename_step(line);
      return;
    } else if (cmd == "TABLE") {
      if (pending.table_stage != 0 || !parse_point_input(line)) {
        table_prompt_step(line);
        return;
      }
    } else if (cmd == "TOLERANCE" && pending.tolerance_stage != 0) {
      tolerance_prompt_step(line);
      return;
    } else if (cmd == "CAL") {
      cal_answer(*this, line);
      return;
    } else if ((cmd == "ROTATE" || cmd == "SCALE") && (key == "C" || key == "COPY")) {
      return events.emplace_back(ev::TransformCopyToggle{}), void();
    } else if ((cmd == "ROTATE" || cmd == "SCALE") && (key == "R" || key == "REFERENCE")) {
      return events.emplace_back(ev::TransformReference{}), void();
    } else if (cmd == "COPY" && (key == "U" || key == "UNDO")) {
      return events.emplace_back(ev::TransformUndo{}), void();
    } else if (cmd == "COPY" && (key == "E" || key == "EXIT" || key == "X")) {
      return events.emplace_back(ev::TransformExit{}), void();
    } else if (cmd == "MIRROR" && (key == "Y" || key == "YES" || key == "N" || key == "NO")) {
      // The answer to "Erase source objects?"; a stray one before it is ignored by the handler.
      return events.emplace_back(ev::MirrorEraseConfirm{key.front() == 'Y'}), void();
    } else if (cmd == "OFFSET" && pending.offset_prompt_pending && (key == "T" || key == "THROUGH")) {
      // Through: the distance comes from a point picked after the object.
      pending.offset_through = true;
      return events.emplace_back(ev::AcceptDefault{}), void();
    } else if (cmd == "OFFSET" && !pending.offset_prompt_pending) {
      // The options of OFFSET's object and side prompts.
      if (key == "M" || key == "MULTIPLE") return events.emplace_back(ev::OffsetSetMultiple{}), void();
      if (key == "U" || key == "UNDO") return events.emplace_back(ev::OffsetUndo{}), void();
      if (key == "E" || key == "EXIT" || key == "X") return events.emplace_back(ev::OffsetExit{}), void();
    }

    const bool drawing = is_drawing_command(cmd);
    if (drawing) {
      KIT_LOG_INFO(kLogTarget, "{} command active, checking subcommands for: '{}'", cmd, line);
      StepResult r = route_subcommand(*this, line);
      if (r.event) {
        KIT_LOG_INFO(kLogTarget, "Subcommand returned event: {}", r.event->debug_text());
        events.push_back(std::move(*r.event));
        return;
      }
      if (r.kind == StepResult::Kind::Handled) return;
      KIT_LOG_INFO(kLogTarget, "No subcommand match, continuing to other parsers");
    }
    if (auto p = parse_point_input(line)) {
      events.emplace_back(std::move(*p));
      return;
    }
    if (auto p = parse_polar_input(line)) {
      events.emplace_back(std::move(*p));
      return;
    }
    if (auto n = parse_number_input(line)) {
      events.emplace_back(std::move(*n));
      return;
    }
    if (drawing) {
      push_history("Invalid option '" + std::string(line) + "' for " + cmd + " command.", HistoryKind::Message);
      return;
    }
  }

  const std::vector<std::string> tokens = tokenize_command_line(line);
  if (tokens.empty()) return;
  std::string name = kit::utf8::to_upper(tokens[0]);
  if (name == "RELOADALIAS") {
    reload_aliases();
    return;
  }
  if (!aliases.empty()) {
    if (auto it = aliases.find(name); it != aliases.end()) name = it->second;
  }
  dispatch_command(*this, name, std::span<const std::string>(tokens).subspan(1));
}

}  // namespace orvo::ui::command_line
