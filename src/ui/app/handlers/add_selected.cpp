#include <orvo/ui/app/handlers/add_selected.hpp>

#include <orvo/core/lisp/table_records.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <variant>

namespace orvo::ui::app::handlers {

namespace {

namespace ent = cad::entities;
using command_line::CommandEventKind;
using command_line::HistoryKind;
using core::document::Document;

struct Target {
  std::string_view type;
  std::string_view command;
  std::string_view prompt;
  std::optional<ViewportMode> mode;
};

constexpr std::array<Target, 7> kTargets{{
    {"Line", "LINE", "Specify first point:", ViewportMode::DrawLine},
    {"Circle", "CIRCLE", "Specify center point for circle or [3P/2P/Ttr (tan tan radius)]:", ViewportMode::DrawCircle},
    {"Arc", "ARC", "Specify start point of arc:", ViewportMode::DrawArc},
    {"Polyline", "POLYLINE", "Specify start point:", ViewportMode::DrawPolyline},
    {"Text", "TEXT", "Specify start point of text:", ViewportMode::DrawText},
    {"MText", "MTEXT", "Specify insertion point for MTEXT:", ViewportMode::DrawText},
    {"Hatch", "HATCH", "Select closed objects for hatch boundary, then press Enter:", std::nullopt},
}};

std::uint16_t color_code(const ent::EntityColor& c) {
  if (std::holds_alternative<ent::ColorByBlock>(c)) return 0;
  if (const auto* i = std::get_if<ent::ColorIndex>(&c)) return i->index;
  if (const auto* rgb = std::get_if<ent::ColorRgb>(&c)) {
    return static_cast<std::uint16_t>(core::lisp::nearest_aci(rgb->r, rgb->g, rgb->b));
  }
  return 256;
}

std::string linetype_name(const ent::EntityProperties& p) {
  using K = ent::LinePatternKind;
  static constexpr std::array<std::string_view, 10> kNames{"Continuous", "Dashed",  "Dotted",  "DashDot", "DashDotDot",
                                                           "Hidden",     "Center",  "Phantom", "Border",  "Divide"};
  switch (p.linetype_pattern.kind) {
    case K::ByLayer: return "BYLAYER";
    case K::ByBlock: return "BYBLOCK";
    case K::Custom: return p.linetype.empty() ? "CONTINUOUS" : p.linetype;
    default: return std::string(kNames[static_cast<std::size_t>(p.linetype_pattern.kind)]);
  }
}

std::int16_t lineweight_code(float mm) {
  if (mm < 0.0f) return -1;
  return static_cast<std::int16_t>(std::clamp<double>(std::round(static_cast<double>(mm) * 100.0), -32768.0, 32767.0));
}

}  // namespace

void start_addselected(App& app) {
  command_line::CommandLineState& cl = app.command_line;
  app.handlers.addselected_select_pending = false;
  const Target* target = nullptr;
  {
    auto docs = app.documents->write();
    Document* doc = docs->active_document();
    if (doc == nullptr) {
      cl.push_error("ADDSELECTED: No active document.");
      return;
    }
    if (doc->selection.empty()) {
      cl.set_active_command("ADDSELECTED");
      cl.push_history("Select object:", HistoryKind::Message);
      reset_draw_state(app.handlers.draw);
      app.handlers.addselected_select_pending = true;
      return;
    }
    if (doc->selection.size() > 1) {
      cl.push_error("ADDSELECTED: Select a single object.");
      return;
    }
    const ent::Entity* e = doc->entity(*doc->selection.begin());
    if (e == nullptr) {
      cl.push_error("ADDSELECTED: Selected entity not found.");
      return;
    }
    const std::string_view type = e->type_name();
    const auto it = std::find_if(kTargets.begin(), kTargets.end(), [&](const Target& t) { return t.type == type; });
    if (it == kTargets.end()) {
      cl.push_history(fmt::format("ADDSELECTED: {} objects are not supported. Supported types: Line, Circle, Arc, "
                                  "Polyline, Text, MText, Hatch.",
                                  type),
                      HistoryKind::Notice);
      return;
    }
    target = &*it;
    const ent::EntityProperties props = e->properties();
    app.handlers.addselected_stash =
        AddSelectedStash{doc->layers.current, doc->current_linetype, doc->settings.cecolor, doc->settings.celweight};
    if (const auto* layer = doc->layers.get(props.layer)) doc->layers.current = layer->name;
    doc->settings.cecolor = color_code(props.color);
    doc->current_linetype = linetype_name(props);
    doc->settings.celweight = lineweight_code(props.lineweight);
    doc->clear_selection();
  }
  cl.set_active_command(target->command);
  cl.push_history(target->prompt, HistoryKind::Message);
  if (target->mode) enter_mode(app.handlers.draw, *target->mode);
  // HATCH takes its boundaries from the objects selected next, ended with Enter.
  if (target->command == "HATCH") app.handlers.hatch_select_pending = true;
  cl.push_history(fmt::format("ADDSELECTED: drawing a new {} with the selected object's properties.", target->command),
                  HistoryKind::Notice);
}

bool addselected_accept_default(App& app) {
  if (!app.handlers.addselected_select_pending || app.command_line.active_command != "ADDSELECTED") return false;
  app.handlers.addselected_select_pending = false;
  bool any = false;
  {
    auto docs = app.documents->read();
    const Document* doc = docs->active_document();
    any = doc != nullptr && !doc->selection.empty();
  }
  if (!any) {
    app.command_line.push_error("ADDSELECTED: No objects selected.");
    app.command_line.clear_active_command();
    return true;
  }
  start_addselected(app);
  return true;
}

void restore_addselected_stash(App& app) {
  std::optional<AddSelectedStash> stash = std::exchange(app.handlers.addselected_stash, std::nullopt);
  if (!stash) return;
  auto docs = app.documents->write();
  Document* doc = docs->active_document();
  if (doc == nullptr) return;
  if (const auto* layer = doc->layers.get(stash->layer); layer != nullptr && layer->name == stash->layer) {
    doc->layers.current = stash->layer;
  }
  doc->settings.cecolor = stash->color;
  doc->current_linetype = stash->linetype;
  doc->settings.celweight = stash->lineweight;
}

bool keeps_addselected_override(CommandEventKind k) {
  switch (k) {
    case CommandEventKind::PointInput: case CommandEventKind::AngleLengthInput: case CommandEventKind::LengthOnlyInput:
    case CommandEventKind::AngleConstraint: case CommandEventKind::NumericInput: case CommandEventKind::AcceptDefault:
    case CommandEventKind::CloseShape: case CommandEventKind::UndoPoint: case CommandEventKind::FinishDrawing:
    case CommandEventKind::LineFromPoint: case CommandEventKind::LineEnterFromMode: case CommandEventKind::CircleDiameter:
    case CommandEventKind::Circle3Point: case CommandEventKind::Circle2Point: case CommandEventKind::CircleTtr:
    case CommandEventKind::CircleTtt: case CommandEventKind::PolylineArc: case CommandEventKind::PolylineLine:
    case CommandEventKind::PolylineHalfwidth: case CommandEventKind::PolylineWidth: case CommandEventKind::ArcCenter:
    case CommandEventKind::ArcEnd: case CommandEventKind::PolylineWidthValue: case CommandEventKind::CircleTtrRadius:
    case CommandEventKind::CircleTtrTangent: case CommandEventKind::SnapOverride:
    case CommandEventKind::MidBetweenTwoPointsStart: case CommandEventKind::MidBetweenTwoPointsSecond:
    case CommandEventKind::FromBasePoint: case CommandEventKind::FromOffset:
    // TEXT's answers and lines: the texts it makes take the picked object's properties too.
    case CommandEventKind::TextHeightSet: case CommandEventKind::TextRotationSet: case CommandEventKind::TextEntryLine:
      return true;
    default:
      return false;
  }
}

}  // namespace orvo::ui::app::handlers
