#pragma once
// Small pure helpers of the scripted runs: the texts they print or write and the readers of
// their environment values.

#include <orvo/core/document/document.hpp>
#include <orvo/ui/command_line/command_line_state.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvo::ui::app {

// One line per history entry: "Command: " before echoes, "Error: " before errors.
std::vector<std::string> history_lines(const std::deque<command_line::HistoryEntry>& history);
// The lines joined with line feeds, no final line feed.
std::string history_text(const std::deque<command_line::HistoryEntry>& history);

std::string current_layout_name(const core::document::Document& doc);
std::string selection_entry_text(const core::document::Document& doc, cad::entities::EntityId id);
std::vector<std::uint64_t> parse_id_list(std::string_view text);
std::vector<cad::entities::EntityId> first_entity_ids(const core::document::Document& doc, std::size_t n);
inline std::string default_text_style_name() { return "STANDARD"; }
std::map<cad::entities::EntityId, std::unique_ptr<cad::entities::Entity>> snapshot_entity_map(
    const core::document::Document& doc);

// A frame number: trimmed, unsigned 32-bit decimal, one leading "+" allowed.
std::optional<std::uint32_t> parse_frame_number(std::string_view text);
// An unsigned 64-bit count: an optional "+", then digits only (no trimming).
std::optional<std::uint64_t> parse_u64_strict(std::string_view text);
// "WxH": split at the first "x" or "X", both sides trimmed, unsigned 32-bit with an optional "+".
std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_pixel_size(std::string_view text);
// A value split at ";" into trimmed, non-empty steps.
std::vector<std::string> split_steps(std::string_view text);
// A step split at "," into numbers; parts that do not convert are dropped.
std::vector<double> parse_numbers(std::string_view step);

// TILEMODE: 1 while the model layout is current, else 0.
std::int16_t tilemode_of(const core::document::Document& doc);

}  // namespace orvo::ui::app
