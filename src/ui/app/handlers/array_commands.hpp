#pragma once
// ARRAY on the command line: the type, rows, columns and distances of a rectangular array, or
// the centre, item count, fill angle and rotation of a polar one, one question at a time; the
// answers build one associative array that takes its source objects in (one undo step).
// ARRAYEDIT changes one value of a selected associative array.

#include <orvo/ui/app/handlers/handler_state.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

// The question of the state's step; empty once the answers are complete.
std::string array_prompt(const ArrayState& state);

// A typed number for the open step: none when taken (the step moves on), else the text to report.
std::optional<std::string> array_number_input(ArrayState& state, double value);
// The word answers of the type and rotate steps, as array_number_input.
std::optional<std::string> parse_array_keyword(ArrayState& state, std::string_view text);

// After any answer: a refusal is reported and the step asked again; otherwise the next step is
// asked, or the array built once the answers are complete.
void continue_array_prompt(App& app, const std::optional<std::string>& outcome);

// kind: 0 rectangular, 1 polar, 2 ask for the type. Works on the selection, or asks for one.
void start_array(App& app, std::uint8_t kind);

// Whether the command line's step flags say ARRAY waits for an answer.
bool array_prompt_open(const App& app);
// Enter, a typed number and a point while ARRAY runs; each false when ARRAY does not want it.
bool array_accept_default(App& app);
bool array_numeric_input(App& app, double value);
bool array_center_point(App& app, kit::Vec2 at);

void create_rectangular_array(App& app);
void create_polar_array(App& app);

void open_classic_array_dialog(ClassicArrayDialog& dialog);
void handle_array_edit_param(App& app, std::string_view word, double value);

// Escape, or the drawing went away: the answers so far are dropped.
void cancel_array(App& app);

}  // namespace orvo::ui::app::handlers
