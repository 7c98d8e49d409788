#pragma once
// The one record behind the command line: the input text, the history and command log, the
// queue of command events, the active command, the aliases, the action macros, and the block of
// pending-prompt values that says which question the next typed line answers. Main thread only.
//
// Producers append to `events`; the per-frame update drains it with pop_front in a loop
// (handlers may queue more; never keep a reference into it across a call).

#include <orvo/cad/entities/entity_id.hpp>
#include <orvo/ui/command_line/action_macros.hpp>
#include <orvo/ui/command_line/command_event.hpp>
#include <orvo/ui/command_line/command_line_host.hpp>

#include <kit/vec.hpp>

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::ui::command_line {

enum class HistoryKind : std::uint8_t { Command = 0, Message = 1, Error = 2, Notice = 3 };

struct HistoryEntry {
  std::string text;
  std::chrono::steady_clock::time_point time;
  HistoryKind kind = HistoryKind::Message;
};

inline constexpr std::size_t kHistoryLimit = 1000;

// A face picked for a SOLIDEDIT face edit, and the object or area picked for PRESSPULL; the
// handlers fill them, the command line only asks whether they are set.
struct PickedFace {
  std::uint64_t entity = 0;
  std::uint32_t face = 0;
};
struct PickedBoundary {
  std::optional<std::uint64_t> object;
  std::optional<kit::Vec2> point;
};

// Everything one command has been told so far. Cancel resets the whole block to these defaults.
struct PendingPrompt {
  // Point input (typed angle, length, FROM, polyline widths).
  std::optional<double> pending_angle;
  std::optional<double> pending_length;
  std::optional<kit::Vec2> from_base;
  std::optional<double> start_width;
  bool from_wait_base = false;
  bool from_wait_offset = false;
  bool angle_input = false;
  bool length_input = false;
  bool width_input = false;
  bool half_width_input = false;
  // Drawing commands' own option prompts (answered by their value prompts).
  bool ellipse_rotation_pending = false;
  bool rect_fillet_pending = false;
  bool rect_width_pending = false;
  bool rect_rotation_pending = false;
  bool circle_ttt_pending = false;
  std::uint8_t rect_chamfer_stage = 0;
  std::uint8_t rect_area_stage = 0;
  std::uint8_t rect_dimensions_stage = 0;
  std::uint8_t circle_ttr_stage = 0;
  std::optional<double> rect_first_chamfer;  // chamfer distance typed at stage 1
  std::optional<double> rect_area;           // area typed at Area stage 1
  std::optional<double> rect_length;         // length typed at Dimensions stage 1
  // ZOOM Center.
  std::optional<kit::Vec2> zoom_center;
  // 3D prompts answered when the line is submitted.
  std::optional<kit::Vec3> taper_axis_start;
  std::optional<kit::Vec3> taper_axis_end;
  std::optional<PickedFace> solidedit_face;
  std::optional<PickedBoundary> presspull_pick;
  bool sectionplane_pending = false;
  bool thicken_pending = false;
  bool slice_pending = false;
  bool presspull_pending = false;
  bool solidedit_face_edit = false;
  bool solidedit_move = false;
  bool solidedit_offset = false;
  bool solidedit_taper = false;
  bool solidedit_shell_pending = false;
  bool solidedit_edge_copy = false;
  bool mesh_crease_pick = false;
  float meshcrease_value = 0.0f;
  std::uint32_t meshcrease_step = 0;
  // Dimension answers.
  bool dim_text_pending = false;
  bool dim_angle_pending = false;
  bool dim_rotated_pending = false;
  std::int32_t dimedit_option = -1;   // 'N', 'O' or 'R'; -1 for none
  std::uint8_t dimedit_stage = 0;
  bool centermark_layer_pending = false;
  // RENAME.
  std::string rename_old;
  std::string rename_new;
  std::uint8_t rename_kind = 0;   // 0 Layer, 1 Block, 2 Text Style, 3 Dimension Style, 4 Linetype
  std::uint8_t rename_stage = 0;  // 0 object type, 1 old name, 2 new name
  // TEXT and MTEXT.
  std::string mtext_style;
  double text_default_height = 0.0;
  double mtext_height = 0.0;
  double mtext_rotation = 0.0;
  double mtext_line_spacing = 0.0;
  double mtext_gutter = 0.0;
  std::uint32_t mtext_columns = 0;
  std::uint8_t mtext_justification = 0;   // 1..9: TL TC TR ML MC MR BL BC BR
  bool text_entry_mode = false;
  std::uint8_t text_prompt_stage = 0;     // 0 none, 1 height, 2 rotation
  std::uint8_t mtext_prompt_stage = 0;    // 0 options, 1 height ... 8 gutter
  // Block, insert, attribute and reference prompts.
  bool bedit_name_pending = false;
  bool insert_prompt_pending = false;
  std::array<double, 3> insert_scale{0.0, 0.0, 0.0};
  double insert_rotation = 0.0;
  std::uint16_t insert_prompt_step = 0;
  bool xref_option_pending = false;
  bool xref_detach_pending = false;
  bool xref_reload_pending = false;
  bool xref_unload_pending = false;
  bool xref_bind_pending = false;
  std::uint8_t attdef_stage = 0;
  std::vector<std::string> attdef_texts;
  // OFFSET, TABLE, TOLERANCE.
  std::optional<double> offset_distance;
  bool offset_through = false;
  bool offset_prompt_pending = false;
  std::uint8_t table_stage = 0;        // 0 placement, 1 style name, 2 column width
  std::uint8_t table_size_stage = 0;
  std::uint8_t tolerance_stage = 0;    // 0 none, 1 symbol, 2 value, 3 datum
  std::string tolerance_symbol;
  std::string tolerance_value;
  std::string tolerance_datum;
  // CAL picks under way.
  bool cal_pick_active = false;
  // Classic ARRAY: exactly the flag of the open step is on.
  bool array_type_step = false;
  bool array_rows_step = false;
  bool array_columns_step = false;
  bool array_row_spacing_step = false;
  bool array_column_spacing_step = false;
  bool array_center_step = false;
  bool array_items_step = false;
  bool array_fill_angle_step = false;
  bool array_rotate_step = false;
};

// The lines that belong to one drawing: saved while another drawing is active.
struct PerDrawingLines {
  std::deque<HistoryEntry> history;
  std::vector<std::string> recall;
  std::optional<std::string> last_command;
};

struct CommandLineState {
  CommandLineState();   // defaults, the three welcome notices, then the alias file (silently)
  explicit CommandLineState(std::shared_ptr<CommandLineHost> host);

  // --- outlives a single command ---
  std::string input;
  ActionMacroStore macros;
  std::deque<HistoryEntry> history;      // oldest first, at most history_limit entries
  std::vector<std::string> recall;       // submitted command lines, oldest first
  std::optional<std::size_t> recall_index;
  std::deque<CommandEvent> events;
  std::optional<std::string> active_command;
  std::optional<std::string> last_command;
  std::optional<std::string> lisp_prompt;
  std::map<std::string, std::string> aliases;   // upper-case alias -> upper-case command
  std::optional<std::filesystem::path> log_path;
  std::uint64_t history_generation = 0;
  std::size_t history_limit = kHistoryLimit;
  bool lisp_input_mode = false;
  bool lisp_input_pending = false;
  bool log_path_resolved = false;
  bool log_failed = false;
  std::shared_ptr<CommandLineHost> host;        // never null
  std::map<std::uint64_t, PerDrawingLines> saved_lines;   // by the drawings' command-line ids

  // PEDIT's edit loop: the polyline being edited, typed lines read as its option words, and the
  // width answer outstanding.
  std::optional<cad::entities::EntityId> pedit_target;
  bool pedit_options_active = false;
  bool awaiting_pedit_width = false;

  // DIVIDE and MEASURE: the object, and with the Block option the count or interval given so far
  // (the next typed text is then the block name).
  std::optional<cad::entities::EntityId> divide_target;
  std::optional<cad::entities::EntityId> measure_target;
  bool divide_block_option = false;
  bool measure_block_option = false;
  std::optional<std::uint32_t> divide_count;
  std::optional<double> measure_interval;

  // -BLOCK: the name answer, then the base point.
  bool block_name_pending = false;
  bool block_base_point_pending = false;
  std::string block_name;

  // --- reset by cancel ---
  PendingPrompt pending;

  // Appends a history line (dropping the oldest beyond the limit) and, when the log option is
  // on, appends it to the command log.
  void push_history(std::string_view text, HistoryKind kind);
  // An error line, then the warning beep when the beep option is on.
  void report_error(std::string_view text);
  void push_error(std::string_view text) { report_error(text); }

  // Hands the command line to `name` (also remembered as the last command).
  void set_active_command(std::string_view name);
  // Ends a command normally: no active command, FROM, ZOOM centre and CENTERMARK layer reset.
  void clear_active_command();
  // clear_active_command, then the text as a message line.
  void finish_command(std::string_view text);
  // The complete reset: "*Cancel*" when a command was active, then the whole pending block.
  void cancel();

  // Line submission (Enter) and the line processor.
  void submit();
  void process_command(std::string_view line);

  // Prompt machines answered on the state itself.
  void text_prompt_step(std::string_view answer);
  void mtext_prompt_step(std::string_view answer);
  void ucs_option(std::string_view answer);
  void zoom_option(std::string_view answer);
  void rename_step(std::string_view answer);
  void offset_distance_prompt();
  void table_prompt_step(std::string_view text);
  void tolerance_prompt_step(std::string_view text);

  // RELOADALIAS: reads the alias file again and reports the outcome.
  void reload_aliases();
  // Loads the alias file silently (construction).
  void load_aliases_silently();

  bool cal_awaiting_pick() const;

  // Ends PEDIT's edit loop and the command.
  void end_pedit();

  // The active drawing changed: history, recall and last command move out under `from_id` and
  // those saved for `to_id` move in (empty for a drawing seen first); input is emptied.
  void switch_drawing(std::uint64_t from_id, std::uint64_t to_id);

 private:
  void append_to_log(std::string_view text, HistoryKind kind);
  bool submit_3d_answer(std::string_view t);
  void submit_empty_enter();
  void pedit_option(std::string_view line);
  void division_answer(std::string_view line);
};

// PEDIT's option prompt, and the longer one written after an unknown answer.
inline constexpr std::string_view kPeditOptionPrompt =
    "Enter an option [Close/Open/Join/Width/Fit/Spline/Decurve/Insert/Delete/Reverse/Undo] <Close>:";
inline constexpr std::string_view kPeditUnknownPrompt =
    "Enter an option [Close/Open/Join/Width/Fit/Spline/Decurve/Insert/Delete/Reverse/TaperWidth/Ltype/Undo]:";

// The options prompt of MTEXT.
inline constexpr std::string_view kMTextOptionsPrompt =
    "Specify opposite corner or [Height/Justify/Line spacing/Rotation/Style/Width/Columns]:";

// The TOLERANCE symbol question.
inline constexpr std::string_view kToleranceSymbolPrompt =
    "Enter tolerance symbol [POSition/FLatness/STraightness/CIRCularity/CYlindricity/PERPendicularity/"
    "PARallelism/ANgularity/PROFILESurface/PROFILELine/RUnout/TOTalrunout/CONCentricity/SYmmetry] <POSITION>:";

}  // namespace orvo::ui::command_line
