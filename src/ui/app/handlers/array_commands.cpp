#include <orvo/ui/app/handlers/array_commands.hpp>

#include <orvo/cad/entities/array.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/draw_prompts.hpp>
#include <orvo/ui/app/handlers/entity_commit.hpp>

#include <kit/text/ascii.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

namespace orvo::ui::app::handlers {

namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;
using core::document::Document;
using ent::EntityId;

constexpr double kDegToRad = 0.017453292519943295;
constexpr std::string_view kMaxItemsText = "ARRAY: an array holds at most 100000 items.";

// Whole-number answers: clamped to the signed 32-bit range, NaN counting as 0.
std::int64_t whole(double v) {
  if (std::isnan(v)) return 0;
  const double c = std::clamp(v, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                              static_cast<double>(std::numeric_limits<std::int32_t>::max()));
  return static_cast<std::int64_t>(c);
}

bool too_many(std::uint64_t rows, std::uint64_t columns) { return !ent::checked_grid_items(rows, columns); }

// After the columns (or the row distance): the distances asked only where there is more than one.
std::uint8_t step_after_columns(const ArrayState& s) {
  if (s.rows != 1) return 3;
  return s.columns == 1 ? 9 : 4;
}

void set_step_flags(command_line::PendingPrompt& p, std::uint8_t step) {
  p.array_type_step = step == 0;
  p.array_rows_step = step == 1;
  p.array_columns_step = step == 2;
  p.array_row_spacing_step = step == 3;
  p.array_column_spacing_step = step == 4;
  p.array_center_step = step == 5;
  p.array_items_step = step == 6;
  p.array_fill_angle_step = step == 7;
  p.array_rotate_step = step == 8;
}

bool any_step_flag(const command_line::PendingPrompt& p) {
  return p.array_type_step || p.array_rows_step || p.array_columns_step || p.array_row_spacing_step ||
         p.array_column_spacing_step || p.array_center_step || p.array_items_step || p.array_fill_angle_step ||
         p.array_rotate_step;
}

bool array_running(const App& app) { return app.command_line.active_command == std::optional<std::string>("ARRAY"); }

std::vector<EntityId> selected_ids(App& app) {
  auto docs = app.documents->read();
  const Document* doc = docs->active_document();
  if (doc == nullptr) return {};
  std::vector<EntityId> ids(doc->selection.begin(), doc->selection.end());
  std::sort(ids.begin(), ids.end(), [](EntityId a, EntityId b) { return a.value < b.value; });
  return ids;
}

void end_array(App& app) {
  set_step_flags(app.command_line.pending, 0xFF);
  app.handlers.array_prompt = ArrayState{};
  app.handlers.array_settings.array_sources.clear();
  app.command_line.clear_active_command();
}

// Takes the sources out of the drawing into a new array built by `make`; one undo step. False
// when none of the sources is still there.
bool build_array(App& app, std::string label, const std::function<void(ent::Array&)>& make, ent::Array* made) {
  const std::vector<EntityId> ids = app.handlers.array_settings.array_sources;
  return commit(app, std::move(label), [&](Document& doc, Commit& c) {
    auto a = std::make_unique<ent::Array>(doc.next_entity_id());
    for (EntityId id : ids) {
      const ent::Entity* e = doc.entity(id);
      if (e == nullptr) continue;
      a->sources.push_back(e->clone_box());
      c.removed.push_back(id);
    }
    if (a->sources.empty()) return false;
    make(*a);
    if (made != nullptr) *made = *a;
    c.added.push_back(std::move(a));
    doc.clear_selection();
    return true;
  });
}

}  // namespace

std::string array_prompt(const ArrayState& s) {
  switch (s.step) {
    case 1: return fmt::format("Enter the number of rows (---) <{}>:", s.rows);
    case 2: return fmt::format("Enter the number of columns (|||) <{}>:", s.columns);
    case 3: return fmt::format("Specify the distance between rows (---) <{:.4f}>:", s.row_spacing);
    case 4: return fmt::format("Specify the distance between columns (|||) <{:.4f}>:", s.column_spacing);
    case 5: return "Specify center point of array:";
    case 6: return fmt::format("Enter the number of items in the array <{}>:", s.item_count);
    case 7: return fmt::format("Specify the angle to fill (+=ccw, -=cw) <{:.1f}>:", s.fill_angle);
    case 8: return fmt::format("Rotate arrayed objects? [Yes/No] <{}>:", s.rotate_items ? "Y" : "N");
    case 9: return {};
    default: return "Enter type of array [Rectangular/Polar] <R>:";
  }
}

std::optional<std::string> array_number_input(ArrayState& s, double value) {
  switch (s.step) {
    case 1: {
      const std::int64_t n = whole(value);
      if (n < 1) return "Number of rows must be at least 1";
      if (too_many(static_cast<std::uint64_t>(n), 1)) return std::string(kMaxItemsText);
      s.rows = static_cast<std::uint32_t>(n);
      s.step = 2;
      return std::nullopt;
    }
    case 2: {
      const std::int64_t n = whole(value);
      if (n < 1) return "Number of columns must be at least 1";
      // A grid the array would cut short is refused here rather than built incomplete.
      if (too_many(s.rows, static_cast<std::uint64_t>(n))) return std::string(kMaxItemsText);
      s.columns = static_cast<std::uint32_t>(n);
      s.step = step_after_columns(s);
      return std::nullopt;
    }
    case 3:
      s.row_spacing = value;
      s.step = s.columns == 1 ? 9 : 4;
      return std::nullopt;
    case 4:
      s.column_spacing = value;
      s.step = 9;
      return std::nullopt;
    case 5: return "Specify center point of array:";
    case 6: {
      const std::int64_t n = whole(value);
      if (n < 2) return "Number of items must be at least 2";
      if (static_cast<std::uint64_t>(n) > ent::kMaxArrayItems) return std::string(kMaxItemsText);
      s.item_count = static_cast<std::uint32_t>(n);
      s.step = 7;
      return std::nullopt;
    }
    case 7:
      if (std::abs(value) < 1e-9) return "Angle to fill cannot be zero";
      s.fill_angle = value;
      s.step = 8;
      return std::nullopt;
    case 9: return std::nullopt;
    default: return array_prompt(s);
  }
}

std::optional<std::string> parse_array_keyword(ArrayState& s, std::string_view text) {
  std::string_view t = kit::utf8::trim(text);
  while (!t.empty() && t.front() == '_') t.remove_prefix(1);
  const std::string w = kit::ascii_upper(t);
  if (s.step == 8) {
    if (w.empty()) {
      s.step = 9;
      return std::nullopt;
    }
    if (w == "Y" || w == "YES" || w == "N" || w == "NO") {
      s.rotate_items = w.front() == 'Y';
      s.step = 9;
      return std::nullopt;
    }
  } else if (s.step == 0) {
    if (w.empty() || w == "R" || w == "RECTANGULAR") {
      s.array_type = 0;
      s.step = 1;
      return std::nullopt;
    }
    if (w == "P" || w == "POLAR") {
      s.array_type = 1;
      s.step = 5;
      return std::nullopt;
    }
  }
  return array_prompt(s);
}

void continue_array_prompt(App& app, const std::optional<std::string>& outcome) {
  command_line::CommandLineState& cl = app.command_line;
  ArrayState& s = app.handlers.array_prompt;
  if (outcome) {
    cl.push_error(*outcome);
    set_step_flags(cl.pending, s.step);
    const std::string prompt = array_prompt(s);
    if (!prompt.empty()) cl.push_history(prompt, HistoryKind::Message);
    return;
  }
  if (s.step != 9) {
    set_step_flags(cl.pending, s.step);
    cl.push_history(array_prompt(s), HistoryKind::Message);
    return;
  }
  set_step_flags(cl.pending, 0xFF);
  // The answers become the defaults of the next run.
  ArraySettings& st = app.handlers.array_settings;
  st.center = s.center;
  st.row_spacing = s.row_spacing;
  st.column_spacing = s.column_spacing;
  st.fill_angle = s.fill_angle;
  st.rows = s.rows;
  st.columns = s.columns;
  st.item_count = s.item_count;
  st.rotate_items = s.rotate_items;
  const bool polar = s.array_type == 1;
  s = ArrayState{};
  if (polar) {
    create_polar_array(app);
  } else {
    create_rectangular_array(app);
  }
  set_step_flags(cl.pending, 0xFF);
  cl.clear_active_command();
}

void start_array(App& app, std::uint8_t kind) {
  command_line::CommandLineState& cl = app.command_line;
  const std::vector<EntityId> ids = selected_ids(app);
  cl.set_active_command("ARRAY");
  set_step_flags(cl.pending, 0xFF);
  if (ids.empty()) {
    // The typed command already asked for the objects.
    if (cl.history.empty() || cl.history.back().text != "Select objects:") {
      cl.push_history("Select objects:", HistoryKind::Message);
    }
    enter_mode(app.handlers.draw, ViewportMode::Select);
    app.handlers.array_select_pending = true;
    return;
  }
  app.handlers.array_select_pending = false;
  ArraySettings& st = app.handlers.array_settings;
  st.array_sources = ids;
  ArrayState& s = app.handlers.array_prompt;
  s = ArrayState{};
  s.row_spacing = st.row_spacing;
  s.column_spacing = st.column_spacing;
  s.fill_angle = st.fill_angle;
  s.rows = std::max<std::uint32_t>(st.rows, 1);
  s.columns = std::max<std::uint32_t>(st.columns, 1);
  s.item_count = std::max<std::uint32_t>(st.item_count, 2);
  s.rotate_items = st.rotate_items;
  s.array_type = std::min<std::uint8_t>(kind, 2);
  s.step = s.array_type == 2 ? 0 : (s.array_type == 0 ? 1 : 5);
  cl.push_history(fmt::format("ARRAY: {} object(s) selected", ids.size()), HistoryKind::Notice);
  set_step_flags(cl.pending, s.step);
  cl.push_history(array_prompt(s), HistoryKind::Message);
}

bool array_prompt_open(const App& app) { return array_running(app) && any_step_flag(app.command_line.pending); }

bool array_accept_default(App& app) {
  if (!array_running(app)) return false;
  if (app.handlers.array_select_pending) {
    app.handlers.array_select_pending = false;
    if (selected_ids(app).empty()) {
      app.command_line.push_error("ARRAY: No objects selected.");
      end_array(app);
      return true;
    }
    start_array(app, 2);
    return true;
  }
  if (!any_step_flag(app.command_line.pending)) return false;
  ArrayState& s = app.handlers.array_prompt;
  // Enter takes the value shown in the brackets.
  switch (s.step) {
    case 0: case 8: continue_array_prompt(app, parse_array_keyword(s, "")); return true;
    case 1: continue_array_prompt(app, array_number_input(s, s.rows)); return true;
    case 2: continue_array_prompt(app, array_number_input(s, s.columns)); return true;
    case 3: continue_array_prompt(app, array_number_input(s, s.row_spacing)); return true;
    case 4: continue_array_prompt(app, array_number_input(s, s.column_spacing)); return true;
    case 6: continue_array_prompt(app, array_number_input(s, s.item_count)); return true;
    case 7: continue_array_prompt(app, array_number_input(s, s.fill_angle)); return true;
    default: continue_array_prompt(app, array_prompt(s)); return true;
  }
}

bool array_numeric_input(App& app, double value) {
  if (!array_prompt_open(app)) return false;
  continue_array_prompt(app, array_number_input(app.handlers.array_prompt, value));
  return true;
}

bool array_center_point(App& app, kit::Vec2 at) {
  if (!array_prompt_open(app)) return false;
  app.command_line.push_history(fmt::format("Center point: ({:.4f}, {:.4f})", at.x, at.y), HistoryKind::Notice);
  ArrayState& s = app.handlers.array_prompt;
  if (s.step != 5) {
    continue_array_prompt(app, array_prompt(s));
    return true;
  }
  s.center = at;
  s.step = 6;
  continue_array_prompt(app, std::nullopt);
  return true;
}

void create_rectangular_array(App& app) {
  ArraySettings& st = app.handlers.array_settings;
  if (st.array_sources.empty()) {
    app.command_line.push_error("ARRAY: No source entities.");
    app.command_line.clear_active_command();
    return;
  }
  const std::uint64_t rows = std::max<std::uint32_t>(st.rows, 1), columns = std::max<std::uint32_t>(st.columns, 1);
  if (too_many(rows, columns)) {
    app.command_line.push_error(kMaxItemsText);
    st.array_sources.clear();
    app.command_line.clear_active_command();
    return;
  }
  const bool built = build_array(app, "Rectangular Array", [&](ent::Array& a) {
    a.kind = ent::ArrayKind::Rectangular;
    a.rows = rows;
    a.columns = columns;
    a.row_spacing = st.row_spacing;
    a.column_spacing = st.column_spacing;
    a.axis_angle = 0.0;
    a.count = 1;
  }, nullptr);
  if (built) {
    app.command_line.push_history(fmt::format("ARRAY: associative {}x{} rectangular array ({} items) created", st.rows,
                                              st.columns, rows * columns),
                                  HistoryKind::Notice);
  } else {
    app.command_line.push_error("ARRAY: No source entities.");
  }
  st.array_sources.clear();
  app.command_line.clear_active_command();
}

void create_polar_array(App& app) {
  ArraySettings& st = app.handlers.array_settings;
  if (!st.center) {
    app.command_line.push_error("ARRAY: No center point specified.");
    app.command_line.clear_active_command();
    return;
  }
  if (st.array_sources.empty() || st.item_count < 2) {
    app.command_line.push_error("ARRAY: Invalid parameters.");
    app.command_line.clear_active_command();
    return;
  }
  const kit::Vec2 c = *st.center;
  const bool built = build_array(app, "Polar Array", [&](ent::Array& a) {
    a.kind = ent::ArrayKind::Polar;
    a.base_point = {c.x, c.y};
    a.count = st.item_count;
    a.fill_angle = st.fill_angle * kDegToRad;
    a.rotate_items = st.rotate_items;
  }, nullptr);
  if (built) {
    app.command_line.push_history(fmt::format("ARRAY: associative polar array ({} items, {:.0f} degrees) created",
                                              st.item_count, st.fill_angle),
                                  HistoryKind::Notice);
  } else {
    app.command_line.push_error("ARRAY: No source entities.");
  }
  st.array_sources.clear();
  st.center.reset();
  app.command_line.clear_active_command();
}

void open_classic_array_dialog(ClassicArrayDialog& dialog) {
  dialog.open = true;
  dialog.text.reset();
}

void handle_array_edit_param(App& app, std::string_view word, double value) {
  {
    auto docs = app.documents->read();
    if (docs->active_document() == nullptr) return;
  }
  std::optional<std::string> message;
  commit(app, "Geometry Change", [&](Document& doc, Commit& c) {
    std::vector<EntityId> ids(doc.selection.begin(), doc.selection.end());
    std::sort(ids.begin(), ids.end(), [](EntityId a, EntityId b) { return a.value < b.value; });
    const ent::Array* source = nullptr;
    for (EntityId id : ids) {
      if (const auto* a = dynamic_cast<const ent::Array*>(doc.entity(id))) {
        source = a;
        break;
      }
    }
    if (source == nullptr) return false;
    auto a = std::make_unique<ent::Array>(*source);
    // Counts: cut to whole numbers, never below 1.
    const auto count = [&] {
      if (!(value >= 1.0)) return std::uint64_t{1};
      if (value >= 1.8e19) return std::numeric_limits<std::uint64_t>::max();
      return static_cast<std::uint64_t>(value);
    };
    if (word == "ROWS") a->rows = count();
    if (word == "COLUMNS") a->columns = count();
    if (word == "COUNT") a->count = count();
    if (word == "ROWSPACING") a->row_spacing = value;
    if (word == "COLSPACING") a->column_spacing = value;
    if (word == "ANGLE") a->axis_angle = value * kDegToRad;
    const std::uint64_t items = a->kind == ent::ArrayKind::Polar
                                    ? a->count
                                    : ent::checked_grid_items(a->rows, a->columns).value_or(a->rows * a->columns);
    message = fmt::format("ARRAYEDIT: {} = {:.4f} ({} items)", word, value, items);
    c.changed.push_back(std::move(a));
    return true;
  });
  app.command_line.push_history(message.value_or("ARRAYEDIT: select an associative array first"), HistoryKind::Notice);
}

void cancel_array(App& app) {
  app.handlers.array_select_pending = false;
  app.handlers.array_prompt = ArrayState{};
  app.handlers.array_settings.array_sources.clear();
  set_step_flags(app.command_line.pending, 0xFF);
}

}  // namespace orvo::ui::app::handlers
