#pragma once
// CAL, the command line's calculator: numbers and 2D/3D vectors, + - * / & (cross) ^, unary
// signs, brackets [x,y(,z)], the constants e and pi, and functions (angles in degrees). Snap
// words (end, mid, cen, int, nod, qua, per, tan, ins, nea) are answered by one picked point each
// before the expression is evaluated. Results and errors are written to the history.

#include <kit/result.hpp>

#include <string>
#include <string_view>

namespace orvo::ui::command_line {

struct CommandLineState;

struct CalValue {
  bool is_vector = false;
  double x = 0.0, y = 0.0, z = 0.0;   // a number is x
};

// Evaluates an expression without snap words; the error is the message shown after "CAL: ".
[[nodiscard]] kit::Result<CalValue, std::string> evaluate_cal(std::string_view expression);
// The result text of a value ("14", "[5,2.5]").
std::string format_cal_value(const CalValue& value);
// Whole numbers below 1e15 as integers; otherwise six decimals with trailing zeros removed.
std::string format_cal_number(double x);

// Starts an evaluation: without snap words it is evaluated at once; with them the picks begin.
void cal_start(CommandLineState& state, std::string_view text);
// Writes "<label> = <result>" or the error line "CAL: <message>".
void evaluate_expression(CommandLineState& state, std::string_view label, std::string_view expression);
void cal_clear_pick(CommandLineState& state);
void cal_prompt_next_snap(CommandLineState& state);
// A picked or typed point for the outstanding snap word.
void cal_pick_point(CommandLineState& state, double x, double y);
// True while snap words wait for points (this thread's pick state).
bool cal_pick_outstanding();

}  // namespace orvo::ui::command_line
