// The multileader's style part (after the context block) and the context's text and block
// fields, decoded from the pairs the parser recorded. The codes after the context block mean
// other things than the same codes inside it (172 is the content type there, 341 the leader
// linetype), so they are read here by position, not by the parser's shared dispatch.
#include <tarsk/entities/mleader.hpp>
#include <tarsk/reader/pair.hpp>

#include <kit/num_text.hpp>

#include <optional>
#include <span>

namespace tarsk {

namespace {

std::optional<double> real_of(const RawPair& p) { return parse_f64_fast(trim_ws(p.value)); }

std::optional<std::int32_t> int_of(const RawPair& p) {
  const std::optional<double> v = real_of(p);
  if (!v || *v < -2147483648.0 || *v > 2147483647.0) return std::nullopt;
  return static_cast<std::int32_t>(*v);
}

Handle handle_of(const RawPair& p) { return parse_handle_hex(trim_ws(p.value)).value_or(0); }

MLeaderTextAttachment attachment_of(std::int32_t v) {
  return v >= 0 && v <= 9 ? static_cast<MLeaderTextAttachment>(v) : MLeaderTextAttachment::MiddleOfTopLine;
}

// Sets the axis of `point` that a code 1x/2x/3x (or 11x/12x/13x) names.
void coordinate(Point3D& point, std::int32_t code, double v) {
  const int axis = (code % 100) / 10;
  (axis == 1 ? point.x : axis == 2 ? point.y : point.z) = v;
}

void refine_context(MLeader& m, std::span<const RawPair> pairs) {
  MLeaderContext& c = m.context;
  int depth = 0;   // inside LEADER{ ... } blocks
  bool plane_seen = false;
  for (const RawPair& p : pairs) {
    if (p.code == 302) ++depth;
    if (p.code == 303 && depth > 0) --depth;
    if (depth > 0) continue;
    const std::optional<double> v = real_of(p);
    switch (p.code) {
      case 11: case 21: case 31: if (v) coordinate(c.text_normal, p.code, *v); break;
      case 13: case 23: case 33: if (v) coordinate(c.text_direction, p.code, *v); break;
      case 14: case 24: case 34: if (v) coordinate(c.block_content_normal, p.code, *v); break;
      case 15: case 25: case 35: if (v) coordinate(c.block_content_position, p.code, *v); break;
      case 16: case 26: case 36: if (v) coordinate(c.block_content_scale, p.code, *v); break;
      case 110: case 120: case 130:
        plane_seen = true;
        if (v) coordinate(c.plane_origin, p.code, *v);
        break;
      case 111: case 121: case 131: if (v) coordinate(c.plane_x_axis, p.code, *v); break;
      case 112: case 122: case 132: if (v) coordinate(c.plane_y_axis, p.code, *v); break;
      case 42: if (v) c.text_rotation = *v; break;
      case 43: if (v) c.text_width = *v; break;
      case 44: if (v) c.text_actual_height = *v; break;
      case 45: if (v) c.text_line_spacing_factor = *v; break;
      case 46: if (v) c.block_content_rotation = *v; break;
      case 141: if (v) c.text_background_scale_factor = *v; break;
      case 170: if (auto i = int_of(p)) c.text_line_spacing_style = static_cast<std::int16_t>(*i); break;
      case 172: if (auto i = int_of(p)) c.text_flow_direction = static_cast<std::int16_t>(*i); break;
      case 91: if (auto i = int_of(p)) c.text_background_color = *i; break;
      case 92: if (auto i = int_of(p)) c.text_background_transparency = *i; break;
      case 93: if (auto i = int_of(p)) c.block_content_color = static_cast<std::int16_t>(*i); break;
      case 272: if (auto i = int_of(p)) c.text_attachment_left = attachment_of(*i); break;
      case 273: if (auto i = int_of(p)) c.text_attachment_right = attachment_of(*i); break;
      case 297:   // before the plane: a block is the content; after it: the plane's normal is reversed
        if (!plane_seen) c.has_block_content = int_of(p).value_or(0) != 0;
        break;
      case 341: c.block_content_handle = handle_of(p); break;
      default: break;
    }
  }
}

void refine_style(MLeader& m, std::span<const RawPair> pairs) {
  for (const RawPair& p : pairs) {
    if (p.code >= 1000) break;   // extended data
    const std::optional<double> v = real_of(p);
    const std::optional<std::int32_t> i = int_of(p);
    switch (p.code) {
      case 340: m.mleader_style_handle = handle_of(p); break;
      case 341: m.leader_linetype_handle = handle_of(p); break;
      case 342: m.arrow_head_handle = handle_of(p); break;
      case 343: m.text_style_handle = handle_of(p); break;
      case 344: m.block_content_handle = handle_of(p); break;
      case 90: if (i) m.property_override_flag = *i; break;
      case 91: if (i) m.leader_line_color = *i; break;
      case 92: if (i) m.text_color = *i; break;
      case 93: if (i) m.block_content_color = *i; break;
      case 94: if (i) m.arrow_head_index = *i; break;
      case 95: if (i) m.text_right_attachment = attachment_of(*i); break;
      case 170:
        if (i) m.leader_type = *i == 0 ? MLeaderLineType::Invisible : *i == 2 ? MLeaderLineType::Spline : MLeaderLineType::Straight;
        break;
      case 171: if (i) m.leader_line_weight = *i; break;
      case 172: if (i) m.content_type = static_cast<MLeaderContentType>(*i >= 0 && *i <= 3 ? *i : 0); break;
      case 173: if (i) m.text_left_attachment = attachment_of(*i); break;
      case 174: if (i) m.text_angle_type = static_cast<std::int16_t>(*i); break;
      case 175: if (i) m.text_alignment = static_cast<std::int16_t>(*i); break;
      case 176: if (i) m.block_content_connection_type = static_cast<std::int16_t>(*i); break;
      case 178: if (i) m.text_align_in_ipe = static_cast<std::int16_t>(*i); break;
      case 179: if (i) m.text_attachment_point = static_cast<std::int16_t>(*i); break;
      case 271:
        if (i) m.text_attachment_direction = *i == 1 ? MLeaderTextAttachmentDirection::Vertical : MLeaderTextAttachmentDirection::Horizontal;
        break;
      case 272: if (i) m.text_bottom_attachment = attachment_of(*i); break;
      case 273: if (i) m.text_top_attachment = attachment_of(*i); break;
      case 290: if (i) m.enable_landing = *i != 0; break;
      case 291: if (i) m.enable_dogleg = *i != 0; break;
      case 292: if (i) m.enable_frame_text = *i != 0; break;
      case 293: if (i) m.enable_annotation_scale = *i != 0; break;
      case 294: if (i) m.text_direction_negative = *i != 0; break;
      case 10: case 20: case 30: if (v) coordinate(m.block_content_scale, p.code, *v); break;
      case 41: if (v) m.dogleg_length = *v; break;
      case 42: if (v) m.arrow_head_size = *v; break;
      case 43: if (v) m.block_content_rotation = *v; break;
      case 45: if (v) m.scale_factor = *v; break;
      default: break;
    }
  }
}

}  // namespace

void refine_mleader_from_pairs(MLeader& m) {
  refine_context(m, m.raw_context_pairs);
  if (!m.raw_context_pairs.empty()) m.block_content_rotation = m.context.block_content_rotation;
  refine_style(m, m.raw_post_context_pairs);
}

}  // namespace tarsk
