#include <orvo/ui/app/handlers/command.hpp>

#include <orvo/core/document/center_marks.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/add_selected.hpp>
#include <orvo/ui/app/handlers/array_commands.hpp>
#include <orvo/ui/app/handlers/block_define.hpp>
#include <orvo/ui/app/handlers/center_mark_commands.hpp>
#include <orvo/ui/app/handlers/clipboard_commands.hpp>
#include <orvo/ui/app/handlers/creation.hpp>
#include <orvo/ui/app/handlers/dialog_starts.hpp>
#include <orvo/ui/app/handlers/division_commands.hpp>
#include <orvo/ui/app/handlers/document_switch.hpp>
#include <orvo/ui/app/handlers/draw_options.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/app/handlers/edit_commands.hpp>
#include <orvo/ui/app/handlers/file_commands.hpp>
#include <orvo/ui/app/handlers/mtext_commands.hpp>
#include <orvo/ui/app/handlers/hatch_commands.hpp>
#include <orvo/ui/app/handlers/pedit_commands.hpp>
#include <orvo/ui/app/handlers/point_input.hpp>
#include <orvo/ui/app/handlers/spline_commands.hpp>
#include <orvo/ui/app/handlers/text_commands.hpp>
#include <orvo/ui/app/handlers/transform_commands.hpp>
#include <orvo/ui/app/handlers/zoom_commands.hpp>

#include <kit/log.hpp>

#include <fmt/format.h>

#include <cmath>
#include <vector>

namespace orvo::ui::app::handlers {

namespace ev = command_line::ev;
using command_line::CommandEvent;
using command_line::CommandEventKind;
using command_line::HistoryKind;

namespace {

constexpr std::string_view kLogTarget = "orvo::ui::app::handlers::command";

bool runs_without_drawing(CommandEventKind k) {
  switch (k) {
    case CommandEventKind::New: case CommandEventKind::Open: case CommandEventKind::Close:
    case CommandEventKind::Exit: case CommandEventKind::Cancel: case CommandEventKind::AcceptDefault:
    case CommandEventKind::StartRename:  // a typed rename is spent even with nothing to rename
      return true;
    default:
      return false;
  }
}

bool is_file_command(CommandEventKind k) {
  switch (k) {
    case CommandEventKind::New: case CommandEventKind::Open: case CommandEventKind::Close:
    case CommandEventKind::Exit: case CommandEventKind::DxfIn:
      return true;
    default:
      return false;
  }
}

bool is_save_command(CommandEventKind k) {
  switch (k) {
    case CommandEventKind::Save: case CommandEventKind::SaveAs: case CommandEventKind::DxfOut:
    case CommandEventKind::DwgConvert:
      return true;
    default:
      return false;
  }
}

std::size_t open_drawings(const App& app) { return app.documents->read()->documents.size(); }

void clear_selection(App& app) {
  auto docs = app.documents->write();
  if (core::document::Document* doc = docs->active_document()) doc->clear_selection();
}

// A draw command's start: the selection is let go and the mode entered; the command line already
// asked the first question.
void start_draw(App& app, ViewportMode mode) {
  clear_selection(app);
  enter_mode(app.handlers.draw, mode);
  if (mode == ViewportMode::DrawPolyline) app.handlers.draw.pline_3d = false;
}

bool in_draw_mode(const App& app) { return app.handlers.draw.mode != ViewportMode::Select; }

void undo_or_redo(App& app, bool redo) {
  std::optional<std::string> label;
  bool had_drawing = false;
  {
    auto docs = app.documents->write();
    if (core::document::Document* doc = docs->active_document()) {
      had_drawing = true;
      core::undo::UndoManager& m = app.handlers.undo.of(*doc);
      auto r = redo ? m.redo(*doc) : m.undo(*doc);
      if (r) label = *r;
      core::document::update_center_marks(*doc);
    }
  }
  if (!had_drawing) return;
  if (label) {
    app.command_line.push_history(fmt::format("{}: {}", redo ? "Redo" : "Undo", *label), HistoryKind::Notice);
  } else {
    app.command_line.push_history(redo ? "Nothing to redo" : "Nothing to undo", HistoryKind::Notice);
  }
}

// The application's unsaved flag follows the drawing that is active now.
void sync_unsaved_flag(App& app) {
  auto docs = app.documents->read();
  const core::document::Document* doc = docs->active_document();
  app.has_unsaved = doc != nullptr && doc->modified();
}

void new_drawing(App& app) {
  std::string name;
  {
    auto docs = app.documents->write();
    name = docs->new_drawing().name;
  }
  sync_unsaved_flag(app);
  // A modify command's edges and objects belonged to the drawing that was active.
  end_running_command(app);
  sync_active_document_state(app);
  KIT_LOG_INFO(kLogTarget, "new drawing {}", name);
  app.command_line.push_history("New document created", HistoryKind::Notice);
}

// Closes the active drawing; one with unsaved changes asks first (the Unsaved Changes prompt),
// decided by that drawing's own modified flag.
void close_drawing(App& app, bool ask = true) {
  bool asked = false;
  {
    auto docs = app.documents->write();
    core::document::Document* doc = docs->active_document();
    if (doc == nullptr) return;
    if (ask && doc->modified()) {
      asked = true;
    } else {
      app.handlers.undo.forget(*doc);
      const std::size_t at = *docs->active;
      docs->documents.erase(docs->documents.begin() + static_cast<std::ptrdiff_t>(at));
      if (docs->documents.empty()) {
        docs->active.reset();
      } else {
        docs->active = std::min(at, docs->documents.size() - 1);
      }
    }
  }
  // A modify command's edges and objects belonged to the drawing that was active.
  end_running_command(app);
  sync_active_document_state(app);
  if (asked) {
    app.pending_close = PendingClose::CloseActive;
  } else {
    sync_unsaved_flag(app);
    app.command_line.push_history("Document closed", HistoryKind::Notice);
  }
}

// Makes the first drawing with unsaved changes active; false when there is none.
bool activate_first_modified(App& app) {
  auto docs = app.documents->write();
  for (std::size_t i = 0; i < docs->documents.size(); ++i) {
    if (docs->documents[i]->modified()) {
      docs->active = i;
      return true;
    }
  }
  return false;
}

bool active_modified(const App& app) {
  auto docs = app.documents->read();
  const core::document::Document* doc = docs->active_document();
  return doc != nullptr && doc->modified();
}

// EXIT asks first when any drawing has unsaved changes.
void exit_app(App& app) {
  if (app.any_document_modified()) {
    app.pending_close = PendingClose::ExitApp;
  } else {
    app.exit_confirmed = true;
  }
}

// DONUT's diameters, typed or accepted: inside first, then outside, then the centres.
void donut_diameter(App& app, std::optional<double> typed) {
  DrawState& s = app.handlers.draw;
  if (app.handlers.donut_step == 0) {
    if (typed) s.donut_inner_radius = *typed / 2.0;
    KIT_LOG_INFO(kLogTarget, "Setting inner diameter: {}", s.donut_inner_radius * 2.0);
    app.handlers.donut_step = 1;
    app.command_line.push_history(fmt::format("Specify outside diameter of donut <{:.2f}>:", s.donut_outer_radius * 2.0),
                                  HistoryKind::Message);
  } else if (app.handlers.donut_step == 1) {
    if (typed) s.donut_outer_radius = *typed / 2.0;
    KIT_LOG_INFO(kLogTarget, "Setting outer diameter: {}", s.donut_outer_radius * 2.0);
    app.handlers.donut_step = 2;
    enter_mode(s, ViewportMode::DrawDonut);
    app.command_line.push_history("Specify center of donut or <exit>:", HistoryKind::Message);
  }
}

bool donut_active(const App& app) {
  return app.command_line.active_command == std::optional<std::string>("DONUT") && app.handlers.donut_step < 2;
}

std::uint64_t count_of(double x) {
  if (!(x > 0.0)) return 0;
  if (x >= 1.8e19) return UINT64_MAX;
  return static_cast<std::uint64_t>(x);
}

void polygon_sides(App& app, std::uint64_t n) {
  DrawState& s = app.handlers.draw;
  KIT_LOG_INFO(kLogTarget, "Setting polygon sides: {}", n);
  s.polygon_sides = n;
  app.handlers.polygon_sides_given = true;
  enter_mode(s, ViewportMode::DrawPolygon);
  app.command_line.push_history("Specify center of polygon or [Edge]:", HistoryKind::Message);
}

// A typed number: the sides of POLYGON, or the radius (diameter) of a circle whose centre is given.
void numeric_input(App& app, double x) {
  DrawState& s = app.handlers.draw;
  const bool polygon = app.command_line.active_command == std::optional<std::string>("POLYGON");
  if (polygon && !app.handlers.polygon_sides_given) {
    const std::uint64_t n = count_of(x);
    if (n < 3 || n > 1024) {
      app.command_line.push_error("Number of sides must be between 3 and 1024.");
      return;
    }
    polygon_sides(app, n);
    return;
  }
  if (donut_active(app)) {
    donut_diameter(app, x);
    return;
  }
  if (s.mode == ViewportMode::DrawCircle && !s.draw_points.empty() && s.circle_submode <= 1) {
    const double r = s.circle_submode == 1 ? x / 2.0 : x;
    const kit::Vec2 c = s.draw_points.front();
    s.draw_points = {c, {c.x + r, c.y}};
    s.circle_submode = 0;
    create_entity_from_draw_points(app);
    return;
  }
  if ((s.mode == ViewportMode::DrawLine || s.mode == ViewportMode::DrawPolyline) && !s.draw_points.empty()) {
    // Direct distance: the next point lies that far from the last one, towards the pointer.
    handle_length_input(app, x);
    return;
  }
  KIT_LOG_DEBUG(kLogTarget, "number {} has no use in mode {}", x, draw_mode_name(s.mode));
}

// Abandons what the user was doing: the command, its drawing input and the selection.
void cancel(App& app) {
  constexpr std::string_view kTarget = "orvo::ui::app::handlers::draw_commands";
  KIT_LOG_INFO(kTarget, "CommandEvent::Cancel received, clearing selection and canceling draw");
  app.file_dialog.close();  // Escape also dismisses the file browser
  app.close_after_save.reset();
  end_running_command(app);
  {
    auto docs = app.documents->write();
    if (core::document::Document* doc = docs->active_document()) {
      KIT_LOG_INFO(kTarget, "Clearing {} selected entities", doc->selection.size());
      doc->clear_selection();
    }
  }
  KIT_LOG_INFO(kTarget, "After cancel: mode={}, draw_points={}", draw_mode_name(app.handlers.draw.mode),
               app.handlers.draw.draw_points.size());
}

void accept_default_step(App& app) {
  if (pedit_width_answer(app, 0.0)) return;
  if (clipboard_accept_default(app)) return;
  if (finish_spline(app)) return;
  if (block_define_accept_default(app)) return;
  if (array_accept_default(app)) return;
  if (center_mark_accept_default(app)) return;
  if (hatch_accept_default(app)) return;
  if (edit_accept_default(app)) return;
  if (transform_accept_default(app)) return;
  if (donut_active(app)) {
    donut_diameter(app, std::nullopt);
    return;
  }
  const bool polygon = app.command_line.active_command == std::optional<std::string>("POLYGON");
  if (polygon && !app.handlers.polygon_sides_given) {
    KIT_LOG_INFO(kLogTarget, "Accepting default polygon sides: 6");
    polygon_sides(app, 6);
    return;
  }
  if (in_draw_mode(app)) finish_drawing(app);
}

void accept_default(App& app) {
  if (addselected_accept_default(app)) return;
  accept_default_step(app);
  restore_addselected_stash(app);
}

}  // namespace

void handle_command_event(App& app, CommandEvent event) {
  KIT_LOG_INFO(kLogTarget, "handle_command_event: {}, active_cmd={}", event.debug_text(),
               app.command_line.active_command ? "Some(\"" + *app.command_line.active_command + "\")" : "None");
  sync_active_document_state(app);
  const CommandEventKind kind = event.kind();
  // LISP texts and answers go to the worker through the frame's exchange, drawing or not.
  if (const auto* lisp = event.get<ev::EvalLisp>()) {
    queue_lisp_eval(app, lisp->f0);
    return;
  }
  if (const auto* answer = event.get<ev::LispInput>()) {
    answer_lisp_input(app, answer->f0);
    return;
  }
  if (!runs_without_drawing(kind) && open_drawings(app) == 0) {
    app.command_line.push_error("No drawing open \u2014 use NEW (Ctrl+N) or OPEN (Ctrl+O) first.");
    return;
  }
  if (app.block_editor_block) {
    if (is_file_command(kind)) {
      app.command_line.push_error("Cannot use file commands while in block editor. Use BCLOSE or BSAVE to exit first.");
      return;
    }
    if (is_save_command(kind)) {
      app.command_line.push_error("Cannot save while in block editor. Use BCLOSE or BSAVE to exit first.");
      return;
    }
  }
  // A drawing command started by ADDSELECTED keeps the picked object's properties for its own
  // input only; anything else puts the drawing's own current properties back first.
  if (app.handlers.addselected_stash && !keeps_addselected_override(kind)) restore_addselected_stash(app);
  if (handle_draw_option(app, event)) return;
  if (handle_pedit_option(app, kind)) return;
  if (handle_zoom_event(app, event)) return;
  switch (kind) {
    case CommandEventKind::StartLine: start_draw(app, ViewportMode::DrawLine); return;
    case CommandEventKind::StartCircle: start_draw(app, ViewportMode::DrawCircle); return;
    case CommandEventKind::StartArc: start_draw(app, ViewportMode::DrawArc); return;
    case CommandEventKind::StartPolyline: start_draw(app, ViewportMode::DrawPolyline); return;
    case CommandEventKind::StartRectangle: start_draw(app, ViewportMode::DrawRectangle); return;
    case CommandEventKind::StartEllipse: start_draw(app, ViewportMode::DrawEllipse); return;
    case CommandEventKind::StartPoint: start_draw(app, ViewportMode::DrawPoint); return;
    case CommandEventKind::StartPolygon:
      // The sides come first; the mode starts once they are answered.
      app.handlers.polygon_sides_given = false;
      enter_mode(app.handlers.draw, ViewportMode::Select);
      return;
    case CommandEventKind::StartXline: start_draw(app, ViewportMode::DrawXLine); return;
    case CommandEventKind::Ucs3Point: enter_mode(app.handlers.draw, ViewportMode::Ucs3Point); return;
    case CommandEventKind::SetVisualStyle:
      app.viewport.current_visual_style = static_cast<std::uint8_t>(event.get<ev::SetVisualStyle>()->f0);
      return;
    case CommandEventKind::UcsOrigin: enter_mode(app.handlers.draw, ViewportMode::UcsOrigin); return;
    case CommandEventKind::UcsZAxis: enter_mode(app.handlers.draw, ViewportMode::UcsZAxis); return;
    case CommandEventKind::StartRay: start_draw(app, ViewportMode::DrawRay); return;
    case CommandEventKind::StartDonut:
      app.handlers.donut_step = 0;
      enter_mode(app.handlers.draw, ViewportMode::Select);
      return;
    case CommandEventKind::PointInput: {
      const auto& p = *event.get<ev::PointInput>();
      if (block_base_point(app, {p.f0, p.f1})) return;
      if (array_center_point(app, {p.f0, p.f1})) return;
      if (mtext_point(app, {p.f0, p.f1})) return;
      if (text_point(app, {p.f0, p.f1})) return;
      if (center_mark_pick(app, {p.f0, p.f1}, typed_pick_tolerance(app))) return;
      if (zoom_window_pending(app)) {
        zoom_window_point(app, {p.f0, p.f1});
        return;
      }
      if (edit_pick_pending(app)) {
        handle_edit_pick(app, {p.f0, p.f1}, typed_pick_tolerance(app));
        return;
      }
      if (transform_active(app)) {
        transform_point(app, {p.f0, p.f1});
        return;
      }
      handle_point_input(app, p.f0, p.f1, p.f2);
      return;
    }
    case CommandEventKind::StartMove: start_transform(app, TransformKind::Move); return;
    case CommandEventKind::StartCopy: start_transform(app, TransformKind::Copy); return;
    case CommandEventKind::StartRotate: start_transform(app, TransformKind::Rotate); return;
    case CommandEventKind::StartScale: start_transform(app, TransformKind::Scale); return;
    case CommandEventKind::StartMirror: start_transform(app, TransformKind::Mirror); return;
    case CommandEventKind::MirrorEraseConfirm: mirror_erase_answer(app, event.get<ev::MirrorEraseConfirm>()->f0); return;
    case CommandEventKind::Delete: erase_selection(app); return;
    case CommandEventKind::TransformCopyToggle: toggle_rotate_scale_copy(app); return;
    case CommandEventKind::TransformReference: start_transform_reference(app); return;
    case CommandEventKind::TransformUndo: undo_last_copy(app); return;
    case CommandEventKind::TransformExit: exit_transform(app); return;
    case CommandEventKind::Oops: oops(app); return;
    case CommandEventKind::Spline: {
      const auto& e = *event.get<ev::Spline>();
      std::vector<kit::Vec2> pts;
      for (const auto& p : e.pts) pts.push_back({p[0], p[1]});
      handle_spline(app, e.cv, e.degree, pts);
      return;
    }
    case CommandEventKind::StartBlockDefine: start_block_define(app); return;
    case CommandEventKind::StartDivide: start_division(app, false); return;
    case CommandEventKind::StartMeasure: start_division(app, true); return;
    case CommandEventKind::DivideWithBlock: {
      const auto& e = *event.get<ev::DivideWithBlock>();
      divide_with_block(app, e.f0, e.f1, e.f2);
      return;
    }
    case CommandEventKind::MeasureWithBlock: {
      const auto& e = *event.get<ev::MeasureWithBlock>();
      measure_with_block(app, e.f0, e.f1, e.f2);
      return;
    }
    case CommandEventKind::StartLeader:
      // Points typed or picked next make the leader, its arrowhead at the first; Enter ends it.
      clear_selection(app);
      enter_mode(app.handlers.draw, ViewportMode::DrawLeader);
      app.handlers.draw.seq_points.clear();
      app.command_line.set_active_command("LEADER");
      app.command_line.push_history("Specify leader start point:", HistoryKind::Message);
      return;
    case CommandEventKind::StartHatch: start_hatch(app); return;
    case CommandEventKind::StartRename: start_rename(app); return;
    case CommandEventKind::StartBlockDialog: start_block_dialog(app); return;
    case CommandEventKind::StartInsertDialog: start_insert_dialog(app); return;
    case CommandEventKind::StartText: start_text(app); return;
    case CommandEventKind::StartMText: start_mtext(app); return;
    case CommandEventKind::MTextWidthSet: handle_mtext_width_set(app, event.get<ev::MTextWidthSet>()->f0); return;
    case CommandEventKind::StartAddSelected: start_addselected(app); return;
    case CommandEventKind::CenterMark: center_mark(app); return;
    case CommandEventKind::CenterMarkLayerPrompt: center_mark_layer_prompt(app); return;
    case CommandEventKind::CenterMarkLayer: center_mark_layer(app, event.get<ev::CenterMarkLayer>()->f0); return;
    case CommandEventKind::TextHeightSet: handle_text_height_set(app, event.get<ev::TextHeightSet>()->f0); return;
    case CommandEventKind::TextRotationSet: handle_text_rotation_set(app, event.get<ev::TextRotationSet>()->f0); return;
    case CommandEventKind::TextEntryLine: handle_text_entry_line(app, event.get<ev::TextEntryLine>()->f0); return;
    case CommandEventKind::StartArray: start_array(app, 2); return;
    case CommandEventKind::StartArrayTyped: start_array(app, event.get<ev::StartArrayTyped>()->f0 == 1 ? 1 : 0); return;
    case CommandEventKind::ArrayKeyword: {
      if (!array_prompt_open(app)) return;
      continue_array_prompt(app, parse_array_keyword(app.handlers.array_prompt, event.get<ev::ArrayKeyword>()->f0));
      return;
    }
    case CommandEventKind::ArrayClassic: open_classic_array_dialog(app.handlers.classic_array_dialog); return;
    case CommandEventKind::ArrayEditParam: {
      const auto& e = *event.get<ev::ArrayEditParam>();
      handle_array_edit_param(app, e.f0, e.f1);
      return;
    }
    case CommandEventKind::CopyClip: copy_clip(app, false); return;
    case CommandEventKind::CutClip: copy_clip(app, true); return;
    case CommandEventKind::PasteClip: paste_clip(app); return;
    case CommandEventKind::PasteOriginal: paste_original(app); return;
    case CommandEventKind::PasteAsBlock: paste_as_block(app); return;
    case CommandEventKind::SelectAll: select_all_entities(app); return;
    case CommandEventKind::SelectPrevious: select_previous(app); return;
    case CommandEventKind::SelectLast: select_last(app); return;
    case CommandEventKind::DeselectAll: deselect_all(app); return;
    case CommandEventKind::StartTrim: start_trim(app); return;
    case CommandEventKind::StartExtend: start_extend(app); return;
    case CommandEventKind::StartOffset: start_offset(app, event.get<ev::StartOffset>()->f0); return;
    case CommandEventKind::StartFillet: start_fillet(app); return;
    case CommandEventKind::StartChamfer: start_chamfer(app); return;
    case CommandEventKind::OffsetSetMultiple: offset_set_multiple(app); return;
    case CommandEventKind::OffsetExit: offset_exit(app); return;
    case CommandEventKind::OffsetUndo: offset_undo(app); return;
    case CommandEventKind::AngleLengthInput: {
      const auto& e = *event.get<ev::AngleLengthInput>();
      if (transform_active(app)) {
        const double t = e.f0 * 3.141592653589793 / 180.0;
        const kit::Vec2 base = app.handlers.transform.base.value_or(kit::Vec2{0, 0});
        transform_point(app, base + kit::Vec2{std::cos(t), std::sin(t)} * e.f1);
        return;
      }
      handle_polar_input(app, e.f0, e.f1);
      return;
    }
    case CommandEventKind::LengthOnlyInput: handle_length_input(app, event.get<ev::LengthOnlyInput>()->f0); return;
    case CommandEventKind::AngleConstraint: app.handlers.draw.typed_angle = event.get<ev::AngleConstraint>()->f0; return;
    case CommandEventKind::LineFromPoint: {
      const auto& e = *event.get<ev::LineFromPoint>();
      handle_line_from_point(app, e.f0, e.f1);
      return;
    }
    case CommandEventKind::FromBasePoint:
      KIT_LOG_INFO(kLogTarget, "FROM mode activated - waiting for base point");
      app.handlers.draw.from_pending = true;
      app.handlers.draw.from_base.reset();
      return;
    case CommandEventKind::MidBetweenTwoPointsStart:
      KIT_LOG_INFO(kLogTarget, "M2P mode activated - waiting for first point");
      app.handlers.draw.m2p_pending = true;
      app.handlers.draw.m2p_first.reset();
      return;
    case CommandEventKind::CloseShape: close_current_shape(app); return;
    case CommandEventKind::UndoPoint: undo_last_point(app); return;
    case CommandEventKind::FinishDrawing: finish_drawing(app); return;
    case CommandEventKind::AcceptDefault: accept_default(app); return;
    case CommandEventKind::NumericInput:
      if (pedit_width_answer(app, event.get<ev::NumericInput>()->f0)) return;
      if (division_number(app, event.get<ev::NumericInput>()->f0)) return;
      if (array_numeric_input(app, event.get<ev::NumericInput>()->f0)) return;
      if (edit_numeric_input(app, event.get<ev::NumericInput>()->f0)) return;
      if (transform_number(app, event.get<ev::NumericInput>()->f0)) return;
      numeric_input(app, event.get<ev::NumericInput>()->f0);
      return;
    case CommandEventKind::Cancel: cancel(app); return;
    case CommandEventKind::Undo: undo_or_redo(app, false); return;
    case CommandEventKind::Redo: undo_or_redo(app, true); return;
    case CommandEventKind::New: new_drawing(app); return;
    case CommandEventKind::Close: close_drawing(app); return;
    case CommandEventKind::Open: open_drawing_dialog(app); return;
    case CommandEventKind::Save: handle_save(app); return;
    case CommandEventKind::SaveAs: handle_save_as(app); return;
    case CommandEventKind::DxfIn: import_drawing_dialog(app); return;
    case CommandEventKind::DxfOut: {
      const auto& e = *event.get<ev::DxfOut>();
      handle_dxfout(app, e.f0, e.f1);
      return;
    }
    case CommandEventKind::DwgConvert: handle_dwgconvert(app, event.get<ev::DwgConvert>()->f0); return;
    case CommandEventKind::Exit: exit_app(app); return;
    default:
      KIT_LOG_DEBUG(kLogTarget, "command event without a handler yet: {}", event.debug_text());
      return;
  }
}

void carry_out_pending_close(App& app, PendingClose action) {
  if (action == PendingClose::ExitApp) {
    // Every drawing with changes is asked about in turn before the program ends.
    if (activate_first_modified(app)) {
      sync_active_document_state(app);
      app.pending_close = PendingClose::ExitApp;
      return;
    }
    app.exit_confirmed = true;
    return;
  }
  close_drawing(app, false);
}

void answer_unsaved_changes(App& app, bool save) {
  if (!app.pending_close) return;
  const PendingClose action = *app.pending_close;
  app.pending_close.reset();
  if (!save) {
    if (action == PendingClose::ExitApp) {
      app.exit_confirmed = true;
      return;
    }
    close_drawing(app, false);
    return;
  }
  handle_save(app);
  if (app.file_dialog.open()) {
    // Save As asks for the file first; the close follows once the drawing is written.
    app.close_after_save = action;
    return;
  }
  // A failed save keeps the drawing open: its error is on the command line and nothing is lost.
  if (!active_modified(app)) carry_out_pending_close(app, action);
}

void end_running_command(App& app) {
  app.handlers.donut_step = 0;
  app.handlers.polygon_sides_given = false;
  cancel_edit(app);
  cancel_transform(app);
  cancel_pedit(app);
  cancel_clipboard(app);
  end_division(app);
  cancel_block_define(app);
  cancel_array(app);
  finish_text(app);
  app.handlers.hatch_select_pending = false;
  app.handlers.tangent_points = {};
  app.handlers.tangent_entities = {};
  app.handlers.zoom_window_first_corner.reset();
  app.handlers.mtext_first_corner.reset();
  DrawState& s = app.handlers.draw;
  reset_draw_state(s);
  s.seq_points.clear();
  s.line_segment_ids.clear();
  app.command_line.clear_active_command();
}

void drain_command_events(App& app) {
  while (!app.command_line.events.empty()) {
    CommandEvent e = std::move(app.command_line.events.front());
    app.command_line.events.pop_front();
    handle_command_event(app, std::move(e));
  }
}

}  // namespace orvo::ui::app::handlers
