// PEDIT's edit loop on the command line: option words become events; X, EXIT or an empty answer
// ends the loop.

#include <orvo/ui/command_line/command_line_state.hpp>

#include <kit/text/utf8.hpp>

namespace orvo::ui::command_line {

void CommandLineState::end_pedit() {
  pedit_target.reset();
  pedit_options_active = false;
  awaiting_pedit_width = false;
  clear_active_command();
}

void CommandLineState::pedit_option(std::string_view line) {
  const std::string typed(kit::utf8::trim(line));
  const std::string w = kit::utf8::to_upper(typed);
  auto is = [&](std::initializer_list<std::string_view> words) {
    for (std::string_view x : words) {
      if (w == x) return true;
    }
    return false;
  };
  if (w.empty() || is({"X", "EXIT"})) {
    end_pedit();
    push_history("", HistoryKind::Message);
  } else if (is({"C", "CLOSE"})) {
    events.emplace_back(ev::PeditClose{});
  } else if (is({"O", "OPEN"})) {
    events.emplace_back(ev::PeditOpen{});
  } else if (is({"J", "JOIN"})) {
    push_history("Select objects to join:", HistoryKind::Message);
    events.emplace_back(ev::PeditJoin{});
  } else if (is({"W", "WIDTH"})) {
    events.emplace_back(ev::PeditWidth{});
  } else if (is({"F", "FIT"})) {
    events.emplace_back(ev::PeditFitCurve{});
  } else if (is({"S", "SPLINE"})) {
    events.emplace_back(ev::PeditSplineCurve{});
  } else if (is({"DC", "DECURVE"})) {
    events.emplace_back(ev::PeditDecurve{});
  } else if (is({"I", "INSERT"})) {
    push_history("Click on polyline segment to insert vertex:", HistoryKind::Message);
    events.emplace_back(ev::PeditInsertVertex{});
  } else if (is({"D", "DEL", "DELETE"})) {
    push_history("Click near vertex to delete:", HistoryKind::Message);
    events.emplace_back(ev::PeditDeleteVertex{});
  } else if (is({"R", "REV", "REVERSE"})) {
    events.emplace_back(ev::PeditReverse{});
  } else if (is({"TW", "TAPER", "TAPERWIDTH"})) {
    events.emplace_back(ev::PeditTaperWidth{});
  } else if (is({"LT", "LTGEN", "LTYPE"})) {
    events.emplace_back(ev::PeditLtypeGen{});
  } else {
    report_error("PEDIT: Unknown option '" + typed + "'");
    push_history(kPeditUnknownPrompt, HistoryKind::Message);
  }
}

}  // namespace orvo::ui::command_line
