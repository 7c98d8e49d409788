#pragma once
// Model and paper layouts, and where a paper layout's sheet lies in paper-space coordinates.

#include <orvo/cad/entities/entity_id.hpp>
#include <orvo/core/document/view_state.hpp>

#include <kit/vec.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvo::core::document {

struct PaperPlacement {
  std::string_view mode;  // "printable-at-origin", "limits-as-printable", "limits-as-paper", "extents-centred", "wcs-origin"
  kit::Vec2 origin;
  double width = 0.0, height = 0.0;
  double margin_left = 0.0, margin_right = 0.0, margin_top = 0.0, margin_bottom = 0.0;
};

struct Layout {
  std::string name;
  std::int32_t tab_order = 0;
  bool is_model = false;
  double paper_width = 420.0;
  double paper_height = 297.0;
  double margin_left = 25.0;
  double margin_right = 10.0;
  double margin_top = 10.0;
  double margin_bottom = 10.0;
  std::uint32_t plot_rotation = 0;
  kit::Vec2 limits_min{0, 0};
  kit::Vec2 limits_max{420, 297};
  kit::Vec2 extents_min{0, 0};
  kit::Vec2 extents_max{420, 297};
  std::string block_name;
  std::vector<cad::entities::EntityId> viewport_ids;
  kit::Vec2 insertion_base{0, 0};
  std::string handle_text;
  std::string page_setup;
  std::string plot_style_table;
  std::uint16_t paper_units = 1;  // 0 inches, else millimetres
  ViewState view = default_view();

  static Layout new_model();
  // Where the sheet lies in paper space; a pure function of the record.
  PaperPlacement paper_placement() const;
};

}  // namespace orvo::core::document
