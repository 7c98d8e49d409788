// Template body: the MULTILEADER parser. Included only through entities_section.ipp by the
// instance files under reader/instances/.
#pragma once

#include <tarsk/entities/mleader.hpp>
#include <tarsk/reader/entity_parsers.ipp>

namespace tarsk {

// Reads the style part and the context fields the dispatch leaves alone from the pairs the
// parser recorded, by the meaning the codes have where they stand in the file.
void refine_mleader_from_pairs(MLeader& m);

}  // namespace tarsk

namespace tarsk::detail {

template <class E>
inline std::uint8_t enum_in(std::int16_t v, std::int16_t last, E fallback) {
  return v >= 0 && v <= last ? static_cast<std::uint8_t>(v) : static_cast<std::uint8_t>(fallback);
}

}  // namespace tarsk::detail

namespace tarsk {

template <PairSource R>
DxfResult<MLeader> parse_mleader(R& r) {
  MLeader m;
  m.context.text_height = 2.5;
  m.context.landing_gap = 0.18;
  bool in_context = false, in_leader = false, in_line = false, context_done = false, text_seen = false;
  std::optional<MLeaderLeader> leader;
  std::vector<Point3D> line;
  std::optional<Point3D> insert_point;
  std::int16_t content_type = 2, left = 1, right = 1, direction = 0, leader_type = 1;

  const auto store_line = [&] {
    if (in_line && !line.empty() && leader) {
      MLeaderLine l;
      l.vertices = std::move(line);
      leader->lines.push_back(std::move(l));
    }
    line.clear();
  };
  for (;;) {
    if (!in_context && !context_done) {
      KIT_TRY_ASSIGN(bool taken, read_common_entity_code(r, m.common));
      if (taken) continue;
    }
    KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
    if (peeked == nullptr || peeked->code == 0) break;
    KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
    const DxfPair& p = *taken;
    const std::int32_t code = p.code;
    const std::string_view text = p.value_str();
    std::vector<RawPair>* record = nullptr;
    if (context_done) {
      if (code != 300 && code != 301) record = &m.raw_post_context_pairs;
    } else if (in_context) {
      record = &m.raw_context_pairs;
    }
    if (record) record->push_back({code, std::string(text)});

    // A point of three pairs: this one's x, then the next two pairs' values as y and z. A
    // following entity is never taken for a coordinate.
    const auto read_point = [&]() -> DxfResult<Point3D> {
      std::array<std::string, 2> yz;
      for (int i = 0; i < 2; ++i) {
        KIT_TRY_ASSIGN(const DxfPair* next, r.peek_pair());
        if (next == nullptr || next->code == 0) return kit::Err(mleader_point_eof_error());
        KIT_TRY_ASSIGN(std::optional<DxfPair> coord, r.next_pair());
        yz[static_cast<std::size_t>(i)] = std::string(coord->value_str());
        if (record) record->push_back({code + 10 * (i + 1), yz[static_cast<std::size_t>(i)]});
      }
      KIT_TRY_ASSIGN(double x, p.as_f64());
      KIT_TRY_ASSIGN(double y, (DxfPair{p.line, yz[0], code + 10}.as_f64()));
      KIT_TRY_ASSIGN(double z, (DxfPair{p.line, yz[1], code + 20}.as_f64()));
      return Point3D{x, y, z};
    };

    switch (code) {
      case 300:
        if (text == "CONTEXT_DATA{") {
          in_context = true;
          break;
        }
        if (text != "CONTEXT_DATA}") break;
        [[fallthrough]];
      case 301:
        if (!in_context) break;
        store_line();
        if (leader) m.context.leaders.push_back(std::move(*leader));
        leader.reset();
        context_done = true;
        in_context = in_leader = in_line = false;
        break;
      case 302:
        if (in_context && text == "LEADER{") {
          leader = MLeaderLeader{};
          in_leader = true;
        }
        break;
      case 303:
        if (!in_leader) break;
        store_line();
        if (leader) m.context.leaders.push_back(std::move(*leader));
        leader.reset();
        in_leader = in_line = false;
        break;
      case 304:
        if (!in_context) break;
        if (text == "LEADER_LINE{") {
          line.clear();
          in_line = true;
        } else {
          m.default_text = std::string(text);
          text_seen = true;
        }
        break;
      case 305:
        if (!in_line) break;
        store_line();
        in_line = false;
        break;
      case 10:
        if (in_line) {
          KIT_TRY_ASSIGN(Point3D v, read_point());
          line.push_back(v);
        } else if (in_leader) {
          if (leader) KIT_TRY(detail::f64_into(leader->last_leader_point.x, p));
        } else if (in_context) {
          KIT_TRY(detail::f64_into(m.context.text_location.x, p));
        }
        break;
      case 20: case 30:
        if (in_line) break;
        if (in_leader) {
          if (leader) KIT_TRY(detail::coord_into(leader->last_leader_point, p));
        } else if (in_context) {
          KIT_TRY(detail::coord_into(m.context.text_location, p));
        }
        break;
      case 11: case 13:
        if (in_leader && !in_line) {
          KIT_TRY_ASSIGN(Point3D v, read_point());
          if (leader) leader->dogleg_vector = v;
        }
        break;
      case 12:
        if (text_seen) {
          KIT_TRY_ASSIGN(Point3D v, read_point());
          insert_point = v;
        }
        break;
      case 40:
        if (in_context && !in_leader) KIT_TRY(detail::f64_into(m.context.content_scale, p));
        else if (in_leader && !in_line && leader) KIT_TRY(detail::f64_into(leader->dogleg_length, p));
        break;
      case 41:
        if (in_context && in_leader) break;
        KIT_TRY(detail::f64_into(in_context ? m.context.text_height : m.dogleg_length, p));
        break;
      case 42:
        if (!in_context) KIT_TRY(detail::f64_into(m.arrow_head_size, p));
        break;
      case 43: case 141: KIT_TRY(detail::f64_into(m.block_content_rotation, p)); break;
      case 45:
        if (in_leader && leader) KIT_TRY(detail::f64_into(leader->dogleg_length, p));
        break;
      case 91:
        if (in_line) KIT_TRY(p.as_i32());
        break;
      case 140:
        if (in_context && !in_leader) KIT_TRY(detail::f64_into(m.context.arrow_head_size, p));
        break;
      case 142: KIT_TRY(detail::f64_into(m.block_content_scale.x, p)); break;
      case 143: KIT_TRY(detail::f64_into(m.block_content_scale.y, p)); break;
      case 144: KIT_TRY(detail::f64_into(m.block_content_scale.z, p)); break;
      case 145:
        if (in_context && !in_leader) KIT_TRY(detail::f64_into(m.context.landing_gap, p));
        break;
      case 160: {
        KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
        m.color_160 = v;
        break;
      }
      case 171: KIT_TRY(detail::i16_into(left, p)); break;
      case 172: KIT_TRY(detail::i16_into(right, p)); break;
      case 173:
        if (!in_context) KIT_TRY(detail::i16_into(leader_type, p));
        break;
      case 270: KIT_TRY(detail::i16_into(content_type, p)); break;
      case 271: KIT_TRY(detail::i16_into(direction, p)); break;
      case 290:
        if (in_context) {
          if (in_leader && leader) KIT_TRY(detail::flag_into(leader->has_dogleg, p));
        } else {
          KIT_TRY(detail::flag_into(m.enable_landing, p));
        }
        break;
      case 291: if (!in_context) KIT_TRY(detail::flag_into(m.enable_dogleg, p)); break;
      case 292: if (!in_context) KIT_TRY(detail::flag_into(m.enable_frame_text, p)); break;
      case 294: if (!in_context) KIT_TRY(detail::flag_into(m.text_direction_negative, p)); break;
      case 310: m.binary_data.emplace_back(text); break;
      case 340: m.mleader_style_handle = parse_handle_hex(text).value_or(0); break;
      case 341: m.text_style_handle = parse_handle_hex(text).value_or(0); break;
      case 342: m.block_content_handle = parse_handle_hex(text).value_or(0); break;
      default: break;
    }
  }
  m.content_type = static_cast<MLeaderContentType>(content_type >= 0 && content_type <= 3 ? content_type : 0);
  m.text_left_attachment = static_cast<MLeaderTextAttachment>(detail::enum_in(left, 9, MLeaderTextAttachment::MiddleOfTopLine));
  m.text_right_attachment = static_cast<MLeaderTextAttachment>(detail::enum_in(right, 9, MLeaderTextAttachment::MiddleOfTopLine));
  m.text_attachment_direction =
      direction == 1 ? MLeaderTextAttachmentDirection::Vertical : MLeaderTextAttachmentDirection::Horizontal;
  m.leader_type = leader_type == 0   ? MLeaderLineType::Invisible
                  : leader_type == 2 ? MLeaderLineType::Spline
                                     : MLeaderLineType::Straight;
  m.context.has_text_content = !m.default_text.empty();
  m.context.mtext_insert = insert_point.value_or(m.context.text_location);
  refine_mleader_from_pairs(m);
  return m;
}

}  // namespace tarsk
