#pragma once
// MULTILEADER records: the multileader's properties, its context block (content placement and
// leaders), and the file's own pairs of that block and of what follows it, so a multileader read
// from a file is written back pair for pair.
#include <tarsk/entities/entity.hpp>
#include <tarsk/reader/error.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarsk {

enum class MLeaderLineType : std::uint8_t { Invisible = 0, Straight = 1, Spline = 2 };
enum class MLeaderContentType : std::uint8_t { None = 0, Block = 1, MText = 2, Tolerance = 3 };
enum class MLeaderTextAttachment : std::uint8_t {
  TopOfTopLine = 0, MiddleOfTopLine = 1, MiddleOfText = 2, MiddleOfBottomLine = 3, BottomOfBottomLine = 4,
  BottomLine = 5, BottomOfTopLineUnderlineAll = 6, BottomOfTopLineUnderlineTop = 7, BottomOfTopLine = 8,
  BottomOfBottomLineUnderlineAll = 9,
};
enum class MLeaderTextAttachmentDirection : std::uint8_t { Horizontal = 0, Vertical = 1 };
enum class MLeaderDrawOrder : std::uint8_t { LeaderFirst = 0, ContentFirst = 1 };

struct MLeaderLine {
  std::vector<Point3D> vertices;
  std::vector<Point3D> break_start_points;
  std::vector<Point3D> break_end_points;
  std::int32_t index = 0;
  MLeaderLineType leader_type = MLeaderLineType::Straight;
  bool operator==(const MLeaderLine&) const = default;
};

struct MLeaderLeader {
  std::vector<MLeaderLine> lines;
  Point3D last_leader_point;
  Point3D dogleg_vector;
  double dogleg_length = 0.0;
  bool has_dogleg = false;
  bool operator==(const MLeaderLeader&) const = default;
};

struct MLeaderContext {
  double content_scale = 1.0;
  Point3D content_base_point;
  double text_height = 0.18;
  double arrow_head_size = 0.18;
  double landing_gap = 0.09;
  bool has_text_content = false;
  Point3D text_normal{0.0, 0.0, 1.0};
  Point3D text_location;
  Point3D mtext_insert;
  Point3D text_direction{1.0, 0.0, 0.0};
  double text_rotation = 0.0;
  double text_width = 0.0;
  double text_actual_height = 0.0;
  double text_line_spacing_factor = 1.0;
  std::int16_t text_line_spacing_style = 1;
  MLeaderTextAttachment text_attachment_left = MLeaderTextAttachment::MiddleOfTopLine;
  MLeaderTextAttachment text_attachment_right = MLeaderTextAttachment::MiddleOfTopLine;
  std::int16_t text_flow_direction = 1;
  std::optional<std::int32_t> text_background_color;
  double text_background_scale_factor = 1.5;
  std::int32_t text_background_transparency = 0;
  bool has_block_content = false;
  Handle block_content_handle = 0;
  Point3D block_content_normal{0.0, 0.0, 1.0};
  Point3D block_content_position;
  Point3D block_content_scale{1.0, 1.0, 1.0};
  double block_content_rotation = 0.0;
  std::int16_t block_content_color = 0;
  Point3D plane_origin;
  Point3D plane_x_axis{1.0, 0.0, 0.0};
  Point3D plane_y_axis{0.0, 1.0, 0.0};
  Point3D plane_normal{0.0, 0.0, 1.0};
  std::vector<MLeaderLeader> leaders;
  bool operator==(const MLeaderContext&) const = default;
};

struct MLeader {
  EntityCommon common;
  Handle mleader_style_handle = 0;
  std::int32_t property_override_flag = 0;
  MLeaderLineType leader_type = MLeaderLineType::Straight;
  std::int32_t leader_line_color = 256;
  Handle leader_linetype_handle = 0;
  std::int32_t leader_line_weight = -1;
  bool enable_landing = true;
  bool enable_dogleg = true;
  double dogleg_length = 0.36;
  double arrow_head_size = 0.18;
  Handle arrow_head_handle = 0;
  MLeaderContentType content_type = MLeaderContentType::MText;
  Handle text_style_handle = 0;
  MLeaderTextAttachment text_left_attachment = MLeaderTextAttachment::MiddleOfTopLine;
  MLeaderTextAttachment text_right_attachment = MLeaderTextAttachment::MiddleOfTopLine;
  std::int16_t text_angle_type = 0;
  std::int16_t text_alignment = 0;
  std::int32_t text_color = 256;
  bool enable_frame_text = false;
  Handle block_content_handle = 0;
  std::int32_t block_content_color = 256;
  Point3D block_content_scale{1.0, 1.0, 1.0};
  double block_content_rotation = 0.0;
  std::int16_t block_content_connection_type = 0;
  bool enable_annotation_scale = false;
  std::int32_t arrow_head_index = 0;
  std::int32_t block_attribute_index = 0;
  bool text_direction_negative = false;
  std::int16_t text_align_in_ipe = 0;
  std::int16_t text_attachment_point = 0;
  double scale_factor = 1.0;
  MLeaderTextAttachmentDirection text_attachment_direction = MLeaderTextAttachmentDirection::Horizontal;
  MLeaderTextAttachment text_bottom_attachment = MLeaderTextAttachment::MiddleOfTopLine;
  MLeaderTextAttachment text_top_attachment = MLeaderTextAttachment::MiddleOfTopLine;
  MLeaderDrawOrder draw_order = MLeaderDrawOrder::LeaderFirst;
  MLeaderContext context;
  std::string default_text;
  std::vector<std::string> binary_data;   // 310 chunks as read
  std::optional<std::int32_t> color_160;
  std::vector<RawPair> raw_context_pairs;        // inside CONTEXT_DATA{ ... }, the closing 301 included
  std::vector<RawPair> raw_post_context_pairs;   // after the context block

  // Adds one leader of one straight line through `points` (nothing for no points), its last
  // leader point the last of them, with a dogleg of the default length to the right.
  void push_leader(std::vector<Point3D> points);
  bool operator==(const MLeader&) const = default;
};

DxfEntityKind kind_of(const MLeader&);
// Every leader line vertex, every leader's last point, the text location when there is text and
// the block position when there is a block.
std::optional<BoundingBox> bounds_of(const MLeader&);

// The error every reader gives for a multileader point cut off by the end of its entity.
[[nodiscard]] DxfError mleader_point_eof_error();

}  // namespace tarsk
