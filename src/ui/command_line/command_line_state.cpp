#include <orvo/ui/command_line/command_line_state.hpp>

#include <orvo/ui/command_line/alias_file.hpp>
#include <orvo/ui/command_line/command_log.hpp>

#include <kit/fs.hpp>
#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <system_error>

namespace orvo::ui::command_line {

namespace {

std::string_view log_prefix(HistoryKind kind) {
  switch (kind) {
    case HistoryKind::Command: return "Command: ";
    case HistoryKind::Error: return "Error: ";
    case HistoryKind::Message:
    case HistoryKind::Notice: return "";
  }
  return "";
}

}  // namespace

CommandLineState::CommandLineState() : CommandLineState(std::make_shared<CommandLineHost>()) {}

CommandLineState::CommandLineState(std::shared_ptr<CommandLineHost> h) : host(std::move(h)) {
  if (!host) host = std::make_shared<CommandLineHost>();
  push_history("Talvern - Professional CAD Application", HistoryKind::Notice);
  push_history("Type 'help' for available commands", HistoryKind::Notice);
  push_history("", HistoryKind::Notice);
  load_aliases_silently();
}

void CommandLineState::push_history(std::string_view text, HistoryKind kind) {
  history.push_back(HistoryEntry{std::string(text), std::chrono::steady_clock::now(), kind});
  ++history_generation;
  while (history.size() > history_limit) history.pop_front();
  append_to_log(text, kind);
}

void CommandLineState::append_to_log(std::string_view text, HistoryKind kind) {
  if (log_failed) return;
  const bool logging = host->log_file_mode();
  if (logging && !log_path) {
    log_path = host->temp_folder() / "orvo" / "orvo.log";
    log_path_resolved = true;
  } else if (!logging && log_path_resolved) {
    log_path.reset();
    log_path_resolved = false;
  }
  if (!log_path) return;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(now).count();
  std::string line = format_log_time(seconds);
  line += "  ";
  line += log_prefix(kind);
  line += text;
  line += '\n';
  const std::string error = append_log_line(*log_path, line);
  if (error.empty()) return;
  // One notice, then no more log writes for this session.
  const std::string shown = log_path->string();
  log_failed = true;
  log_path.reset();
  log_path_resolved = false;
  push_history("Log file " + shown + " could not be written (" + error + ") \u2014 logging is off for this session.",
               HistoryKind::Notice);
}

void CommandLineState::report_error(std::string_view text) {
  push_history(text, HistoryKind::Error);
  if (host->beep_on_error()) host->warning_beep();
}

void CommandLineState::set_active_command(std::string_view name) {
  active_command = std::string(name);
  last_command = std::string(name);
}

void CommandLineState::clear_active_command() {
  active_command.reset();
  pending.from_wait_base = false;
  pending.from_wait_offset = false;
  pending.from_base.reset();
  pending.zoom_center.reset();
  pending.centermark_layer_pending = false;
}

void CommandLineState::finish_command(std::string_view text) {
  clear_active_command();
  push_history(text, HistoryKind::Message);
}

void CommandLineState::cancel() {
  if (active_command) {
    push_history("*Cancel*", HistoryKind::Notice);
    active_command.reset();
  }
  pending = PendingPrompt{};
}

void CommandLineState::load_aliases_silently() {
  const auto path = host->alias_file_path();
  if (!path) return;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(*path, ec)) return;
  auto bytes = kit::read_file(*path);
  if (!bytes) return;
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (!kit::utf8::is_valid(text)) return;
  aliases = parse_alias_file(text);
}

void CommandLineState::reload_aliases() {
  const auto path = host->alias_file_path();
  if (!path) {
    report_error("No config dir; cannot load aliases.toml");
    return;
  }
  std::error_code ec;
  if (!std::filesystem::exists(*path, ec)) {
    push_history("No aliases.toml at " + path->string(), HistoryKind::Notice);
    aliases.clear();
    return;
  }
  auto bytes = kit::read_file(*path);
  if (!bytes) {
    report_error("Read failed: " + bytes.error().reason());
    return;
  }
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  if (auto valid = kit::utf8::validate(text); !valid) {
    report_error("Read failed: the file is not UTF-8 text (" + valid.error().to_string() + ")");
    return;
  }
  aliases = parse_alias_file(text);
  push_history("Loaded " + kit::disp(aliases.size()) + " user aliases from " + path->string(), HistoryKind::Notice);
}

void CommandLineState::switch_drawing(std::uint64_t from_id, std::uint64_t to_id) {
  PerDrawingLines& saved = saved_lines[from_id];
  saved.history = std::move(history);
  saved.recall = std::move(recall);
  saved.last_command = std::move(last_command);
  auto it = saved_lines.find(to_id);
  if (it != saved_lines.end()) {
    history = std::move(it->second.history);
    recall = std::move(it->second.recall);
    last_command = std::move(it->second.last_command);
    saved_lines.erase(it);
  } else {
    history.clear();
    recall.clear();
    last_command.reset();
  }
  recall_index.reset();
  input.clear();
  ++history_generation;
  // PEDIT, DIVIDE, MEASURE and -BLOCK name entities of the drawing being left; ARRAY, TEXT and the
  // centre-mark layer question answer for that drawing too.
  PendingPrompt& p = pending;
  const bool array_step = p.array_type_step || p.array_rows_step || p.array_columns_step || p.array_row_spacing_step ||
                          p.array_column_spacing_step || p.array_center_step || p.array_items_step ||
                          p.array_fill_angle_step || p.array_rotate_step;
  const bool text_step = p.text_entry_mode || p.text_prompt_stage != 0 || p.mtext_prompt_stage != 0;
  if (array_step || text_step || p.centermark_layer_pending) {
    p.array_type_step = p.array_rows_step = p.array_columns_step = p.array_row_spacing_step = false;
    p.array_column_spacing_step = p.array_center_step = p.array_items_step = false;
    p.array_fill_angle_step = p.array_rotate_step = false;
    p.text_entry_mode = false;
    p.text_prompt_stage = p.mtext_prompt_stage = 0;
    p.centermark_layer_pending = false;
    clear_active_command();
  }
  if (pedit_target || pedit_options_active || awaiting_pedit_width || divide_target || measure_target ||
      block_name_pending || block_base_point_pending) {
    end_pedit();
    divide_target.reset();
    measure_target.reset();
    divide_block_option = measure_block_option = false;
    divide_count.reset();
    measure_interval.reset();
    block_name_pending = block_base_point_pending = false;
    block_name.clear();
  }
}

}  // namespace orvo::ui::command_line
