// DIVIDE and MEASURE answers: the count or interval, the Block option and the block name.

#include <orvo/ui/command_line/command_line_state.hpp>

#include <orvo/ui/command_line/typed_values.hpp>

#include <kit/text/utf8.hpp>

namespace orvo::ui::command_line {

void CommandLineState::division_answer(std::string_view line) {
  const bool divide = active_command == "DIVIDE";
  const std::string typed(kit::utf8::trim(line));
  if (divide ? divide_count.has_value() : measure_interval.has_value()) {
    if (typed.empty()) {
      report_error("Block name cannot be empty.");
      return;
    }
    if (divide) {
      events.emplace_back(ev::DivideWithBlock{divide_target.value_or(cad::entities::EntityId{}).value, *divide_count, typed});
    } else {
      events.emplace_back(ev::MeasureWithBlock{measure_target.value_or(cad::entities::EntityId{}).value, *measure_interval,
                                               typed});
    }
    return;
  }
  const std::string word = kit::utf8::to_upper(typed);
  if (word == "B" || word == "BLOCK") {
    (divide ? divide_block_option : measure_block_option) = true;
    push_history(divide ? "Enter number of segments for block placement:" : "Enter interval length for block placement:",
                 HistoryKind::Message);
    return;
  }
  if (auto n = parse_number_input(typed)) {
    events.emplace_back(std::move(*n));
    return;
  }
  report_error("Invalid option '" + typed + "' for " + *active_command + " command.");
}

}  // namespace orvo::ui::command_line
