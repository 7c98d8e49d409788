#pragma once
// The options record: every option the Options dialog edits and the rest of the program reads.
// One process-wide copy lives behind a reader-writer lock, created with the defaults on first
// use; writers replace the whole record, so a reader never sees half a change. Stored as one
// inline table of the named fields, in this order.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::ui::settings {

enum class PlotLogMode : std::uint8_t { Continuous = 0, PerPlot = 1 };
enum class RightClickAction : std::uint8_t { Repeat = 0, ShortcutMenu = 1 };
enum class CrosshairLabels : std::uint8_t { Xyz = 0, Nez = 1, Custom = 2 };
enum class WindowSelectionMethod : std::uint8_t { TwoClicks = 0, PressAndDrag = 1, Both = 2 };

inline constexpr std::array<std::string_view, 2> kPlotLogModeNames{"Continuous", "PerPlot"};
inline constexpr std::array<std::string_view, 2> kRightClickActionNames{"Repeat", "ShortcutMenu"};
inline constexpr std::array<std::string_view, 3> kCrosshairLabelsNames{"Xyz", "Nez", "Custom"};
inline constexpr std::array<std::string_view, 3> kWindowSelectionMethodNames{"TwoClicks", "PressAndDrag", "Both"};

std::vector<std::string> default_scale_list();

struct OptionsSettings {
  bool large_toolbar_buttons = false;
  bool large_ribbon_icons = true;
  bool show_tooltips = true;
  bool tooltip_shortcut_keys = true;
  bool extended_tooltips = true;
  bool show_file_tabs = true;
  float ui_font_scale = 1.0f;
  bool show_layout_tabs = true;
  bool show_printable_area = true;
  bool show_paper_background = true;
  bool show_paper_shadow = true;
  bool page_setup_for_new_layouts = false;
  bool viewport_in_new_layouts = true;
  std::uint32_t isolines = 4;
  std::uint32_t splinesegs = 8;
  std::uint8_t xref_fade = 50;
  std::uint8_t inplace_fade = 50;
  bool create_backup = true;
  bool log_file_mode = false;
  std::uint64_t recent_files_count = 9;
  bool full_path_in_title = false;
  bool thumbnail_preview = true;
  std::uint32_t thumbnail_px = 256;
  std::string default_plot_device = "None";
  std::string plot_to_file_dir{};
  bool plot_log_enabled = false;
  PlotLogMode plot_log_mode = PlotLogMode::Continuous;
  bool plot_offset_printable_area = true;
  bool plot_stamp = false;
  bool stamp_drawing_name = true;
  bool stamp_layout_name = true;
  bool stamp_date_time = true;
  bool stamp_device = false;
  bool stamp_paper_size = false;
  bool beep_on_error = false;
  bool reverse_zoom = false;
  bool field_background = true;
  bool field_eval_open = true;
  bool field_eval_save = true;
  bool field_eval_plot = true;
  bool field_eval_regen = true;
  bool undo_combine_zoom_pan = true;
  bool undo_combine_layer = true;
  RightClickAction right_click_default = RightClickAction::ShortcutMenu;
  RightClickAction right_click_edit = RightClickAction::ShortcutMenu;
  RightClickAction right_click_command = RightClickAction::ShortcutMenu;
  std::uint16_t insunits_source = 4;
  std::uint16_t insunits_target = 4;
  std::vector<std::string> scale_list = default_scale_list();
  bool autosnap_magnet = true;
  bool aperture_box = false;
  bool osnap_ignore_hatch = true;
  bool osnap_ignore_dim_ext = false;
  bool osnap_ignore_negative_z = true;
  bool osnap_replace_z = false;
  bool show_polar_vector = true;
  bool show_fullscreen_vector = true;
  bool show_autotrack_tooltip = true;
  bool acquire_automatically = true;
  std::int32_t drafting_tooltip_size = 0;
  std::uint8_t drafting_tooltip_alpha = 100;
  bool crosshair_show_z = false;
  bool crosshair_labels_on = false;
  CrosshairLabels crosshair_labels = CrosshairLabels::Xyz;
  std::array<std::string, 3> crosshair_custom = {"X","Y","Z"};
  bool show_viewport_controls = true;
  std::uint32_t isolines_u = 6;
  std::uint32_t isolines_v = 6;
  bool delete_profile_curves = true;
  bool shift_to_add = false;
  bool group_selection = true;
  bool associative_hatch = false;
  bool press_and_drag = true;
  bool lasso = true;
  WindowSelectionMethod window_selection = WindowSelectionMethod::Both;
  std::uint64_t prop_obj_limit = 25000;
  bool preview_when_command_active = true;
  bool grip_tips = true;
  bool grip_dynamic_menu = true;
  std::uint64_t grip_obj_limit = 100;
  bool selection_area_effect = true;
  std::uint8_t selection_area_opacity = 25;
  bool preview_exclude_locked = true;
  bool preview_exclude_xrefs = false;
  bool preview_exclude_hatch = false;
  std::vector<std::string> trusted_paths{};

  bool operator==(const OptionsSettings&) const = default;

  // Calls v(name, field) for every field in the stored order.
  template <class Self, class V>
  static void visit_fields(Self& o, V&& v) {
    v("large_toolbar_buttons", o.large_toolbar_buttons);
    v("large_ribbon_icons", o.large_ribbon_icons);
    v("show_tooltips", o.show_tooltips);
    v("tooltip_shortcut_keys", o.tooltip_shortcut_keys);
    v("extended_tooltips", o.extended_tooltips);
    v("show_file_tabs", o.show_file_tabs);
    v("ui_font_scale", o.ui_font_scale);
    v("show_layout_tabs", o.show_layout_tabs);
    v("show_printable_area", o.show_printable_area);
    v("show_paper_background", o.show_paper_background);
    v("show_paper_shadow", o.show_paper_shadow);
    v("page_setup_for_new_layouts", o.page_setup_for_new_layouts);
    v("viewport_in_new_layouts", o.viewport_in_new_layouts);
    v("isolines", o.isolines);
    v("splinesegs", o.splinesegs);
    v("xref_fade", o.xref_fade);
    v("inplace_fade", o.inplace_fade);
    v("create_backup", o.create_backup);
    v("log_file_mode", o.log_file_mode);
    v("recent_files_count", o.recent_files_count);
    v("full_path_in_title", o.full_path_in_title);
    v("thumbnail_preview", o.thumbnail_preview);
    v("thumbnail_px", o.thumbnail_px);
    v("default_plot_device", o.default_plot_device);
    v("plot_to_file_dir", o.plot_to_file_dir);
    v("plot_log_enabled", o.plot_log_enabled);
    v("plot_log_mode", o.plot_log_mode);
    v("plot_offset_printable_area", o.plot_offset_printable_area);
    v("plot_stamp", o.plot_stamp);
    v("stamp_drawing_name", o.stamp_drawing_name);
    v("stamp_layout_name", o.stamp_layout_name);
    v("stamp_date_time", o.stamp_date_time);
    v("stamp_device", o.stamp_device);
    v("stamp_paper_size", o.stamp_paper_size);
    v("beep_on_error", o.beep_on_error);
    v("reverse_zoom", o.reverse_zoom);
    v("field_background", o.field_background);
    v("field_eval_open", o.field_eval_open);
    v("field_eval_save", o.field_eval_save);
    v("field_eval_plot", o.field_eval_plot);
    v("field_eval_regen", o.field_eval_regen);
    v("undo_combine_zoom_pan", o.undo_combine_zoom_pan);
    v("undo_combine_layer", o.undo_combine_layer);
    v("right_click_default", o.right_click_default);
    v("right_click_edit", o.right_click_edit);
    v("right_click_command", o.right_click_command);
    v("insunits_source", o.insunits_source);
    v("insunits_target", o.insunits_target);
    v("scale_list", o.scale_list);
    v("autosnap_magnet", o.autosnap_magnet);
    v("aperture_box", o.aperture_box);
    v("osnap_ignore_hatch", o.osnap_ignore_hatch);
    v("osnap_ignore_dim_ext", o.osnap_ignore_dim_ext);
    v("osnap_ignore_negative_z", o.osnap_ignore_negative_z);
    v("osnap_replace_z", o.osnap_replace_z);
    v("show_polar_vector", o.show_polar_vector);
    v("show_fullscreen_vector", o.show_fullscreen_vector);
    v("show_autotrack_tooltip", o.show_autotrack_tooltip);
    v("acquire_automatically", o.acquire_automatically);
    v("drafting_tooltip_size", o.drafting_tooltip_size);
    v("drafting_tooltip_alpha", o.drafting_tooltip_alpha);
    v("crosshair_show_z", o.crosshair_show_z);
    v("crosshair_labels_on", o.crosshair_labels_on);
    v("crosshair_labels", o.crosshair_labels);
    v("crosshair_custom", o.crosshair_custom);
    v("show_viewport_controls", o.show_viewport_controls);
    v("isolines_u", o.isolines_u);
    v("isolines_v", o.isolines_v);
    v("delete_profile_curves", o.delete_profile_curves);
    v("shift_to_add", o.shift_to_add);
    v("group_selection", o.group_selection);
    v("associative_hatch", o.associative_hatch);
    v("press_and_drag", o.press_and_drag);
    v("lasso", o.lasso);
    v("window_selection", o.window_selection);
    v("prop_obj_limit", o.prop_obj_limit);
    v("preview_when_command_active", o.preview_when_command_active);
    v("grip_tips", o.grip_tips);
    v("grip_dynamic_menu", o.grip_dynamic_menu);
    v("grip_obj_limit", o.grip_obj_limit);
    v("selection_area_effect", o.selection_area_effect);
    v("selection_area_opacity", o.selection_area_opacity);
    v("preview_exclude_locked", o.preview_exclude_locked);
    v("preview_exclude_xrefs", o.preview_exclude_xrefs);
    v("preview_exclude_hatch", o.preview_exclude_hatch);
    v("trusted_paths", o.trusted_paths);
  }

  // The stored text: an inline table of every field.
  std::string to_text() const;
  // A stored text; a field of the wrong type makes the whole text unusable (none), a missing
  // field keeps its default.
  static std::optional<OptionsSettings> from_text(std::string_view text);

  // The process-wide copy.
  static OptionsSettings current();
  static void set_current(OptionsSettings value);
  // recent_files_count of the current copy, at least 1.
  static std::size_t recent_files_limit();
  static void reset_for_tests();
};

}  // namespace orvo::ui::settings
