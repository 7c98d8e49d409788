// Enter in the command line: decides who the line is for (LISP, text entry, the 3D prompts, the
// line processor) and what an empty Enter means.

#include <orvo/ui/command_line/command_line_state.hpp>

#include <orvo/ui/command_line/subcommands.hpp>
#include <orvo/ui/command_line/typed_values.hpp>

#include <kit/text/utf8.hpp>

#include <cmath>

namespace orvo::ui::command_line {

namespace {

// A number for the 3D answers: finite and not zero.
std::optional<double> non_zero(std::string_view t) {
  const auto v = parse_finite(t);
  if (v && *v != 0.0) return v;
  return std::nullopt;
}

std::array<double, 3> arr(kit::Vec3 v) { return {v.x, v.y, v.z}; }

// A drawing command's value prompt that gives an empty answer a meaning (or an error).
bool value_prompt_open(const PendingPrompt& p) {
  return p.width_input || p.half_width_input || p.ellipse_rotation_pending || p.rect_fillet_pending ||
         p.rect_width_pending || p.rect_rotation_pending || p.rect_chamfer_stage != 0 || p.rect_area_stage != 0 ||
         p.rect_dimensions_stage != 0 || p.circle_ttr_stage == 3;
}

}  // namespace

void CommandLineState::submit() {
  const std::string line = std::move(input);
  input.clear();
  const std::string t(kit::utf8::trim(line));

  if (lisp_input_mode) {
    if (!lisp_input_pending) {
      if (!t.empty()) push_history(t, HistoryKind::Command);
      events.emplace_back(ev::LispInput{t});
      lisp_input_pending = true;
    }
    return;
  }
  if (!t.empty() && t.front() == '(') {
    events.emplace_back(ev::EvalLisp{t});
    return;
  }
  if (pending.text_entry_mode) {
    if (!t.empty()) push_history(t, HistoryKind::Command);
    events.emplace_back(ev::TextEntryLine{t});
    return;
  }
  if (submit_3d_answer(t)) return;

  if (pending.solidedit_shell_pending) {
    if (t.empty()) {
      pending.solidedit_shell_pending = false;
      active_command.reset();
      push_history("SOLIDEDIT: cancelled.", HistoryKind::Notice);
      return;
    }
    const auto v = parse_finite(t);
    if (v && *v > 0.0) {
      pending.solidedit_shell_pending = false;
      events.emplace_back(ev::SolidEditShell{*v});
    } else {
      report_error("SOLIDEDIT B SHELL: the wall thickness must be a positive number (e.g. 1.5).");
    }
    return;
  }

  if (t.empty()) {
    submit_empty_enter();
    return;
  }

  push_history(t, HistoryKind::Command);
  recall.push_back(t);
  recall_index.reset();
  if (active_command) {
    process_command(t);
    return;
  }
  last_command = t;
  process_command(t);
  if (!active_command) return;
  // "LINE 0,0 10,0" starts LINE and then answers its questions, one word at a time.
  const std::vector<std::string> tokens = tokenize_command_line(t);
  for (std::size_t i = 1; i < tokens.size(); ++i) {
    input = tokens[i];
    submit();
  }
}

bool CommandLineState::submit_3d_answer(std::string_view t) {
  if (pending.sectionplane_pending) {
    pending.sectionplane_pending = false;
    active_command.reset();
    std::vector<std::string> pieces;
    for (std::string_view p : split_white_space(t)) pieces.emplace_back(p);
    if (pieces.empty()) {
      push_history("SECTIONPLANE: cancelled.", HistoryKind::Notice);
      return true;
    }
    auto spec = parse_section_spec(pieces);
    if (!spec) {
      report_error("SECTIONPLANE: " + spec.error());
      return true;
    }
    if (const auto* side = std::get_if<ViewSide>(&*spec)) {
      events.emplace_back(ev::SectionPlane{{}, arr(view_side_up(*side)), static_cast<std::uint8_t>(*side)});
    } else {
      ev::SectionPlane e;
      for (const kit::Vec3& p : std::get<SectionLine>(*spec).points) e.verts.push_back(arr(p));
      e.vertical = {0.0, 0.0, 1.0};
      events.emplace_back(std::move(e));
    }
    return true;
  }
  if (pending.thicken_pending) {
    pending.thicken_pending = false;
    active_command.reset();
    if (const auto v = non_zero(t)) {
      events.emplace_back(ev::Thicken{*v});
    } else {
      report_error("THICKEN: enter the thickness (e.g. 2 or -1.5).");
    }
    return true;
  }
  if (pending.slice_pending) {
    pending.slice_pending = false;
    active_command.reset();
    std::vector<std::string> pieces;
    for (std::string_view p : split_white_space(t)) pieces.emplace_back(p);
    if (pieces.empty()) {
      push_history("SLICE: cancelled.", HistoryKind::Notice);
      return true;
    }
    auto plane = parse_slice_plane(pieces);
    if (!plane) {
      report_error("SLICE: " + plane.error());
      return true;
    }
    events.emplace_back(ev::Slice{arr(plane->origin), arr(plane->normal), plane->keep});
    return true;
  }
  if (pending.presspull_pending && pending.presspull_pick) {
    if (const auto v = non_zero(t)) {
      pending.presspull_pending = false;
      active_command.reset();
      events.emplace_back(ev::PressPull{*v});
    } else {
      report_error("PRESSPULL: enter the extrusion height (e.g. 10 or -4).");
    }
    return true;
  }
  if (pending.solidedit_face_edit && pending.solidedit_face) {
    if (pending.solidedit_taper) {
      if (!pending.taper_axis_end) {
        const auto p = parse_xyz(t);
        if (!p) {
          report_error(pending.taper_axis_start ? "SOLIDEDIT F T: second axis point as x,y,z."
                                                : "SOLIDEDIT F T: axis point as x,y,z (e.g. 5,0,10).");
        } else if (!pending.taper_axis_start) {
          pending.taper_axis_start = *p;
          push_history("Second axis point x,y,z:", HistoryKind::Message);
        } else {
          pending.taper_axis_end = *p;
          push_history("Taper angle in degrees:", HistoryKind::Message);
        }
        return true;
      }
      const auto angle = non_zero(t);
      if (!angle) {
        report_error("SOLIDEDIT F T: enter the taper angle in degrees (e.g. 15).");
        return true;
      }
      pending.solidedit_face_edit = false;
      pending.solidedit_taper = false;
      events.emplace_back(
          ev::SolidEditFaceTaper{arr(pending.taper_axis_start.value_or(kit::Vec3{})), arr(*pending.taper_axis_end), *angle});
      pending.taper_axis_start.reset();
      pending.taper_axis_end.reset();
      return true;
    }
    if (pending.solidedit_offset) {
      if (t.find('<') != std::string_view::npos) {
        report_error("SOLIDEDIT: taper is not supported yet \u2014 enter a plain distance.");
      } else if (const auto d = non_zero(t)) {
        pending.solidedit_face_edit = false;
        pending.solidedit_offset = false;
        events.emplace_back(ev::SolidEditFaceOffset{*d});
      } else {
        report_error("SOLIDEDIT: enter the offset distance (e.g. 3 or -2).");
      }
      return true;
    }
    const auto values = parse_number_list(t);
    if (values && values->size() == 3) {
      pending.solidedit_face_edit = false;
      pending.solidedit_move = false;
      events.emplace_back(ev::SolidEditFaceMove{{(*values)[0], (*values)[1], (*values)[2]}});
    } else {
      report_error("SOLIDEDIT F M: enter the displacement as dx,dy,dz (e.g. -3,0,0).");
    }
    return true;
  }
  return false;
}

void CommandLineState::submit_empty_enter() {
  if (pending.mesh_crease_pick) {
    pending.mesh_crease_pick = false;
    events.emplace_back(ev::EndMeshCreasePick{});
  } else if (pending.presspull_pending) {
    pending.presspull_pending = false;
    pending.presspull_pick.reset();
    active_command.reset();
    push_history("PRESSPULL: cancelled.", HistoryKind::Notice);
  } else if (pending.solidedit_face_edit || pending.solidedit_edge_copy) {
    pending.solidedit_face_edit = false;
    pending.solidedit_edge_copy = false;
    events.emplace_back(ev::EndSolidEditFacePick{});
  } else if (active_command == "TEXT" && pending.text_prompt_stage != 0) {
    text_prompt_step("");
  } else if (active_command == "MTEXT" && pending.mtext_prompt_stage != 0) {
    mtext_prompt_step("");
  } else if (pending.dim_text_pending || pending.dim_angle_pending || pending.dim_rotated_pending) {
    pending.dim_text_pending = false;
    pending.dim_angle_pending = false;
    pending.dim_rotated_pending = false;
  } else if (pending.centermark_layer_pending) {
    pending.centermark_layer_pending = false;
    events.emplace_back(ev::CenterMarkLayer{std::string()});
  } else if (active_command && value_prompt_open(pending)) {
    // An open option value prompt takes Enter as its default answer.
    StepResult r = route_subcommand(*this, "");
    if (r.event) events.push_back(std::move(*r.event));
  } else if (active_command == "BLOCK" && block_name_pending) {
    report_error("Block name cannot be empty.");
  } else if ((active_command == "DIVIDE" && divide_count) || (active_command == "MEASURE" && measure_interval)) {
    division_answer("");
  } else if (active_command == "PEDIT" && pedit_options_active) {
    pedit_option("");
  } else if (!active_command) {
    // nothing to accept
  } else if (*active_command == "DIM") {
    clear_active_command();
    events.emplace_back(ev::Cancel{});
  } else {
    events.emplace_back(ev::AcceptDefault{});
  }
}

}  // namespace orvo::ui::command_line
