#pragma once
// DIVIDE and MEASURE: points (or references of a block) placed along the selected curve at equal
// divisions or at every interval from its start, as one undo step.

#include <cstdint>
#include <string>

namespace orvo::ui::app {
class App;
}

namespace orvo::ui::app::handlers {

void start_division(App& app, bool measure);
// The typed count (DIVIDE) or interval (MEASURE); false when neither command is running.
bool division_number(App& app, double x);
void divide_with_block(App& app, std::uint64_t curve, std::uint32_t segments, const std::string& block);
void measure_with_block(App& app, std::uint64_t curve, double interval, const std::string& block);
// Escape or the end of the command: the target and the Block answers are dropped.
void end_division(App& app);

}  // namespace orvo::ui::app::handlers
