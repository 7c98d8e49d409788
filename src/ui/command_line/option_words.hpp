#pragma once
// Option words typed as answers or after a command word: justification, alignment, transparency,
// mapping, mesh shapes, DWG/DXF versions, object snaps, pane arrangements, -LAYER operations and
// the small word normalisers and flag tests the command arms use. None of them prints anything.

#include <orvo/ui/command_line/command_event_types.hpp>

#include <kit/result.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::ui::command_line {

// Trimmed and upper-cased (full Unicode).
std::string trim_upper(std::string_view text);

// "L", "C", "R", "MC" or a two-letter code; empty means L.
std::optional<std::string> parse_text_justification(std::string_view text);
// "H" or "V"; empty means H.
std::optional<std::string> parse_alignment_direction(std::string_view text);
// "BYLAYER" or a whole number 0..90 in plain decimal.
std::optional<std::string> parse_transparency(std::string_view text);
// Leading underscores dropped, ASCII upper-cased: P/PLANAR, B/BOX, C/CYLINDRICAL, S/SPHERICAL.
std::optional<MaterialMapping> parse_material_map_type(std::string_view text);
// The MESH usage line of a primitive.
std::string mesh_primitive_usage(MeshPrimKind kind);

std::string strip_underscores(std::string_view word);
std::string strip_underscores_upper(std::string_view word);
// Drops every leading "_" or ".", then upper-cases.
std::string normalize_option_word(std::string_view word);

bool has_fix_flag(std::span<const std::string> args);
bool has_force_flag(std::span<const std::string> args);
bool has_binary_flag(std::span<const std::string> args);
std::optional<std::string> first_non_binary_arg(std::span<const std::string> args);
bool is_surface_word(std::string_view word);
bool is_settings_abbrev(std::string_view word);
bool is_template_word(std::string_view word);
bool is_method_word(std::string_view word);
bool is_degree_word(std::string_view word);
bool is_yes_word(std::string_view word);
bool starts_with_c_or_y(std::string_view word);
bool is_vertical_word(std::string_view word);
bool is_lisp_word(std::string_view word);

enum class OnOff : std::uint8_t { Off = 0, On = 1, Unknown = 2 };
OnOff parse_on_off(std::string_view upper_word);
OnOff parse_show_hide(std::string_view upper_word);
// 0 left, 1 centre (every other word), 2 right.
std::uint8_t parse_justify_lcr(std::string_view word);
std::optional<std::uint8_t> parse_mleader_align_mode(std::string_view word);
std::optional<char> parse_dimedit_option(std::string_view upper_word);
std::optional<MeshPrimKind> parse_mesh_primitive(std::string_view word);
std::optional<SaveFormat> parse_dwg_version(std::string_view word);
std::optional<SaveFormat> parse_dxf_version(std::string_view word);
std::optional<OsnapKind> parse_osnap_word(std::string_view word);

enum class PaneLayout : std::uint8_t {
  Single = 1, TwoVertical = 2, TwoHorizontal = 3, ThreeRight = 4, ThreeLeft = 5, ThreeAbove = 6,
  ThreeBelow = 7, ThreeVertical = 8, ThreeHorizontal = 9, FourEqual = 10, FourRight = 11, FourLeft = 12,
};
std::optional<PaneLayout> parse_pane_layout(std::string_view word);

struct LayerVerbInfo {
  LayerCliVerb verb;
  bool takes_value;
};
std::optional<LayerVerbInfo> parse_layer_verb(std::string_view upper_word);
// The operations of "-LAYER <words>"; errors are the texts the arm prints.
[[nodiscard]] kit::Result<std::vector<LayerCliOp>, std::string> parse_layer_ops(std::span<const std::string> words);

// Pieces between commas, trimmed, empty ones skipped.
std::vector<std::string> comma_words(std::string_view text);
// The arguments except A, ADD, D, DELETE, _A, _D (upper-cased comparison).
std::vector<std::string> object_scale_names(std::span<const std::string> args);

// The arguments joined with single spaces.
std::string join_args(std::span<const std::string> args);

}  // namespace orvo::ui::command_line
