// Multileaders: the annotation context (roots, leader lines, text or block content) and the
// entity's own properties. Every count is bounded before anything is reserved.

#include <brenk/reader/entity_kinds.hpp>

#include <algorithm>

namespace brenk::reader::detail {

namespace {

using namespace brenk::entities;

constexpr std::uint32_t kMaxRoots = 1'024;
constexpr std::uint32_t kMaxBreaks = 4'096;
constexpr std::uint32_t kMaxPoints = 65'536;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

DwgResult<std::uint32_t> read_bounded(BitReader& r, std::uint32_t limit) {
  KIT_TRY_ASSIGN(auto n, r.read_bl());
  if (n > limit) return kit::Err(DwgError::eof(r.position()));
  return n;
}

// A BL whose negative values are 0.
DwgResult<std::uint32_t> read_non_negative(BitReader& r) {
  KIT_TRY_ASSIGN(auto n, r.read_bl());
  return static_cast<std::int32_t>(n) < 0 ? 0U : n;
}

DwgResult<bool> read_flag(BitReader& r, std::uint8_t& out) {
  KIT_TRY_ASSIGN(auto b, r.read_b());
  out = b ? 1 : 0;
  return b;
}

DwgResult<DwgPlainColor> read_color(BitReader& r, DwgVersion v) {
  KIT_TRY_ASSIGN(auto c, r.read_cmc_plain(v));
  DwgPlainColor out;
  out.index = c.index;
  if (at_least(v, DwgVersion::R2004)) {
    out.rgb = c.rgb;
    out.flags = c.flags;
  }
  return out;
}

DwgResult<std::vector<BreakPair>> read_break_pairs(BitReader& r, std::uint32_t n) {
  std::vector<BreakPair> out;
  out.reserve(n);
  for (std::uint32_t i = 0; i < n; ++i) {
    KIT_TRY_ASSIGN(auto start, r.read_3bd());
    KIT_TRY_ASSIGN(auto end, r.read_3bd());
    out.emplace_back(start, end);
  }
  return out;
}

DwgResult<DwgMLeaderLine> read_line(BitReader& r, DwgVersion v) {
  DwgMLeaderLine line;
  KIT_TRY_ASSIGN(auto points, read_bounded(r, kMaxPoints));
  line.points.reserve(points);
  for (std::uint32_t i = 0; i < points; ++i) {
    KIT_TRY_ASSIGN(auto p, r.read_3bd());
    line.points.push_back(p);
  }
  KIT_TRY_ASSIGN(auto infos_raw, r.read_bl());
  const std::uint32_t infos = static_cast<std::int32_t>(infos_raw) < 0 ? 0U : infos_raw;
  if (infos > kMaxBreaks) return kit::Err(DwgError::eof(r.position()));
  if (infos >= 1) {
    line.break_info_count = infos;
    KIT_TRY_ASSIGN(line.segment_index, r.read_bl());
    KIT_TRY_ASSIGN(auto pairs_raw, r.read_bl());
    if (static_cast<std::int32_t>(pairs_raw) > 0 && pairs_raw > kMaxBreaks) {
      return kit::Err(DwgError::eof(r.position()));
    }
    const std::uint32_t pairs = static_cast<std::int32_t>(pairs_raw) <= 0 ? 0U : pairs_raw;
    KIT_TRY_ASSIGN(line.break_pairs, read_break_pairs(r, pairs));
  }
  KIT_TRY_ASSIGN(line.line_index, read_non_negative(r));
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(line.leader_type, r.read_bs());
    KIT_TRY_ASSIGN(line.color_index, r.read_bs());
    KIT_TRY(r.read_bl());
    KIT_TRY(r.read_rc());
    KIT_TRY_ASSIGN(line.line_weight, r.read_bl());
    KIT_TRY_ASSIGN(line.arrow_size, r.read_bd());
    KIT_TRY_ASSIGN(line.flags, r.read_bl());
  }
  return line;
}

DwgResult<DwgMLeaderRoot> read_root(BitReader& r, DwgVersion v) {
  DwgMLeaderRoot root;
  KIT_TRY(read_flag(r, root.is_content_valid));
  KIT_TRY(read_flag(r, root.unknown_flag));
  KIT_TRY_ASSIGN(root.connection_point, r.read_3bd());
  KIT_TRY_ASSIGN(root.direction, r.read_3bd());
  KIT_TRY_ASSIGN(auto pairs, read_bounded(r, kMaxBreaks));
  KIT_TRY_ASSIGN(root.break_pairs, read_break_pairs(r, pairs));
  KIT_TRY_ASSIGN(root.leader_index, read_non_negative(r));
  KIT_TRY_ASSIGN(root.landing_distance, r.read_bd());
  KIT_TRY_ASSIGN(auto lines, read_bounded(r, kMaxBreaks));
  root.lines.reserve(lines);
  for (std::uint32_t i = 0; i < lines; ++i) {
    KIT_TRY_ASSIGN(auto line, read_line(r, v));
    root.lines.push_back(std::move(line));
  }
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(root.attachment_direction, r.read_bs());
  }
  return root;
}

DwgResult<void> read_text_content(BitReader& r, DwgVersion v, DwgMLeaderContext& c) {
  KIT_TRY_ASSIGN(c.label_text, r.read_text(v));
  KIT_TRY_ASSIGN(c.text_normal, r.read_3bd());
  KIT_TRY_ASSIGN(c.text_location, r.read_3bd());
  KIT_TRY_ASSIGN(c.text_direction, r.read_3bd());
  KIT_TRY_ASSIGN(c.text_rotation, r.read_bd());
  KIT_TRY_ASSIGN(c.boundary_width, r.read_bd());
  KIT_TRY_ASSIGN(c.boundary_height, r.read_bd());
  KIT_TRY_ASSIGN(c.line_spacing_factor, r.read_bd());
  KIT_TRY_ASSIGN(c.line_spacing_style, r.read_bs());
  KIT_TRY_ASSIGN(c.text_color, read_color(r, v));
  KIT_TRY_ASSIGN(c.text_flow_alignment, r.read_bs());
  KIT_TRY_ASSIGN(c.flow_direction, r.read_bs());
  KIT_TRY_ASSIGN(c.background_color, read_color(r, v));
  KIT_TRY_ASSIGN(c.background_scale_factor, r.read_bd());
  KIT_TRY_ASSIGN(c.background_transparency, r.read_bl());
  KIT_TRY(read_flag(r, c.background_enabled));
  KIT_TRY(read_flag(r, c.background_mask_fill));
  KIT_TRY_ASSIGN(c.column_type, r.read_bs());
  KIT_TRY(read_flag(r, c.text_height_automatic));
  KIT_TRY_ASSIGN(c.column_width, r.read_bd());
  KIT_TRY_ASSIGN(c.column_gutter, r.read_bd());
  KIT_TRY(read_flag(r, c.column_flow_reversed));
  KIT_TRY_ASSIGN(auto sizes, read_bounded(r, kMaxBreaks));
  c.column_sizes.reserve(sizes);
  for (std::uint32_t i = 0; i < sizes; ++i) {
    KIT_TRY_ASSIGN(auto d, r.read_bd());
    c.column_sizes.push_back(d);
  }
  KIT_TRY(read_flag(r, c.word_break));
  KIT_TRY(read_flag(r, c.text_unknown_bit));
  return {};
}

DwgResult<void> read_block_content(BitReader& r, DwgVersion v, DwgMLeaderContext& c) {
  KIT_TRY_ASSIGN(c.block_normal, r.read_3bd());
  KIT_TRY_ASSIGN(c.text_location, r.read_3bd());
  KIT_TRY_ASSIGN(c.block_scale, r.read_3bd());
  KIT_TRY_ASSIGN(c.text_rotation, r.read_bd());
  KIT_TRY_ASSIGN(c.block_color, read_color(r, v));
  for (double& d : c.block_transform) {
    KIT_TRY_ASSIGN(d, r.read_bd());
  }
  return {};
}

DwgResult<void> read_context(BitReader& r, DwgVersion v, DwgMLeaderContext& c) {
  KIT_TRY_ASSIGN(auto raw_count, r.read_bl());
  const auto count = static_cast<std::int32_t>(raw_count);
  if (count > static_cast<std::int32_t>(kMaxRoots)) return kit::Err(DwgError::eof(r.position()));
  std::uint32_t roots = static_cast<std::uint32_t>(std::max(count, 0));
  if (count <= 0) {
    // A count of zero still stands for one or two roots; the sixth of the next seven bits says which.
    if (r.bits_left() < 7) return kit::Err(DwgError::eof(r.position()));
    bool selector = false;
    for (int i = 0; i < 7; ++i) {
      KIT_TRY_ASSIGN(auto b, r.read_b());
      if (i == 5) selector = b;
    }
    roots = selector ? 2 : 1;
  }
  c.roots.reserve(roots);
  for (std::uint32_t i = 0; i < roots; ++i) {
    KIT_TRY_ASSIGN(auto root, read_root(r, v));
    c.roots.push_back(std::move(root));
  }
  KIT_TRY_ASSIGN(c.overall_scale, r.read_bd());
  KIT_TRY_ASSIGN(c.content_base_point, r.read_3bd());
  KIT_TRY_ASSIGN(c.text_height, r.read_bd());
  KIT_TRY_ASSIGN(c.arrow_head_size, r.read_bd());
  KIT_TRY_ASSIGN(c.landing_gap, r.read_bd());
  KIT_TRY_ASSIGN(c.text_left_attachment, r.read_bs());
  KIT_TRY_ASSIGN(c.text_right_attachment, r.read_bs());
  KIT_TRY_ASSIGN(c.text_alignment, r.read_bs());
  KIT_TRY_ASSIGN(c.block_connection_type, r.read_bs());
  KIT_TRY_ASSIGN(auto has_text, read_flag(r, c.has_text_content));
  if (has_text) {
    KIT_TRY(read_text_content(r, v, c));
  } else {
    KIT_TRY_ASSIGN(auto has_block, read_flag(r, c.has_block_content));
    if (has_block) {
      KIT_TRY(read_block_content(r, v, c));
    }
  }
  KIT_TRY_ASSIGN(c.base_point, r.read_3bd());
  KIT_TRY_ASSIGN(c.base_direction, r.read_3bd());
  KIT_TRY_ASSIGN(c.base_vertical, r.read_3bd());
  KIT_TRY(read_flag(r, c.normal_reversed));
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(c.text_top_attachment, r.read_bs());
    KIT_TRY_ASSIGN(c.text_bottom_attachment, r.read_bs());
  }
  return {};
}

}  // namespace

DwgResult<kit::Box<DwgMLeader>> decode_mleader(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  kit::Box<DwgMLeader> box(DwgMLeader{});
  DwgMLeader& e = *box;
  e.header = std::move(header);
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(auto version, r.read_bs());
    e.class_version = static_cast<std::int16_t>(version) < 0 ? 0 : version;
  }
  KIT_TRY(read_context(r, v, e.context));
  KIT_TRY_ASSIGN(e.property_override_flag, r.read_bl());
  KIT_TRY_ASSIGN(e.leader_type, r.read_bs());
  KIT_TRY_ASSIGN(e.leader_line_color, read_color(r, v));
  KIT_TRY_ASSIGN(auto weight, r.read_bl());
  e.leader_line_weight = static_cast<std::int32_t>(weight);
  KIT_TRY(read_flag(r, e.enable_landing));
  KIT_TRY(read_flag(r, e.enable_dogleg));
  KIT_TRY_ASSIGN(e.dogleg_length, r.read_bd());
  KIT_TRY_ASSIGN(e.arrow_head_size, r.read_bd());
  KIT_TRY_ASSIGN(e.content_type, r.read_bs());
  KIT_TRY_ASSIGN(e.text_left_attachment, r.read_bs());
  KIT_TRY_ASSIGN(e.text_right_attachment, r.read_bs());
  KIT_TRY_ASSIGN(e.text_angle_type, r.read_bs());
  KIT_TRY_ASSIGN(e.text_alignment, r.read_bs());
  KIT_TRY_ASSIGN(e.text_color, read_color(r, v));
  KIT_TRY(read_flag(r, e.enable_frame_text));
  KIT_TRY_ASSIGN(e.block_content_color, read_color(r, v));
  KIT_TRY_ASSIGN(e.block_content_scale, r.read_3bd());
  KIT_TRY_ASSIGN(e.block_content_rotation, r.read_bd());
  KIT_TRY_ASSIGN(e.block_content_connection_type, r.read_bs());
  KIT_TRY(read_flag(r, e.enable_annotation_scale));
  if (!at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(auto arrows, read_bounded(r, kMaxRoots));
    e.arrow_head_is_default.reserve(arrows);
    for (std::uint32_t i = 0; i < arrows; ++i) {
      KIT_TRY_ASSIGN(auto b, r.read_b());
      e.arrow_head_is_default.push_back(b ? 1 : 0);
    }
  }
  KIT_TRY_ASSIGN(auto labels, read_bounded(r, kMaxRoots));
  e.block_labels.reserve(labels);
  for (std::uint32_t i = 0; i < labels; ++i) {
    DwgMLeaderBlockLabel label;
    KIT_TRY_ASSIGN(label.label_text, r.read_text(v));
    KIT_TRY_ASSIGN(label.ui_index, r.read_bs());
    KIT_TRY_ASSIGN(label.width, r.read_bd());
    e.block_labels.push_back(std::move(label));
  }
  KIT_TRY(read_flag(r, e.text_direction_negative));
  KIT_TRY_ASSIGN(e.text_align_in_ipe, r.read_bs());
  KIT_TRY_ASSIGN(e.text_attachment_point, r.read_bs());
  KIT_TRY_ASSIGN(e.scale_factor, r.read_bd());
  if (at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(e.text_attachment_direction, r.read_bs());
    KIT_TRY_ASSIGN(e.text_top_attachment, r.read_bs());
    KIT_TRY_ASSIGN(e.text_bottom_attachment, r.read_bs());
  }
  if (at_least(v, DwgVersion::R2013)) {
    KIT_TRY(read_flag(r, e.leader_extended_to_text));
  }
  e.decoded = true;
  return box;
}

}  // namespace brenk::reader::detail
