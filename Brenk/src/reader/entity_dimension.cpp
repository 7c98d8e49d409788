// Dimensions and leaders.

#include <brenk/reader/entity_kinds.hpp>

#include <algorithm>

namespace brenk::reader::detail {

namespace {

using namespace brenk::entities;

bool at_least(DwgVersion v, DwgVersion min) { return version_index(v) >= version_index(min); }

constexpr std::uint64_t kMaxLeaderPoints = 65'536;

DwgResult<Point3> read_three_bd(BitReader& r) {
  Point3 p;
  KIT_TRY_ASSIGN(p.x, r.read_bd());
  KIT_TRY_ASSIGN(p.y, r.read_bd());
  KIT_TRY_ASSIGN(p.z, r.read_bd());
  return p;
}

}  // namespace

DwgResult<DwgDimension> decode_dimension(BitReader& r, DwgEntityHeader header, DwgVersion v, std::uint8_t kind) {
  DwgDimension e;
  e.header = std::move(header);
  e.kind = kind;
  if (at_least(v, DwgVersion::R2010)) KIT_TRY(r.read_rc());
  KIT_TRY_ASSIGN(e.extrusion, read_three_bd(r));
  KIT_TRY_ASSIGN(e.text_midpoint, r.read_2rd());
  KIT_TRY_ASSIGN(e.elevation, r.read_bd());
  KIT_TRY_ASSIGN(e.flags, r.read_rc());
  KIT_TRY_ASSIGN(e.text, r.read_text(v));
  KIT_TRY_ASSIGN(e.text_rotation, r.read_bd());
  KIT_TRY_ASSIGN(e.horizontal_direction, r.read_bd());
  KIT_TRY_ASSIGN(e.insert_scale, read_three_bd(r));
  KIT_TRY_ASSIGN(e.insert_rotation, r.read_bd());
  if (at_least(v, DwgVersion::R2000)) {
    KIT_TRY_ASSIGN(e.attachment_point, r.read_bs());
    KIT_TRY_ASSIGN(e.line_spacing_style, r.read_bs());
    KIT_TRY_ASSIGN(e.line_spacing_factor, r.read_bd());
    KIT_TRY_ASSIGN(e.actual_measurement, r.read_bd());
  }
  if (at_least(v, DwgVersion::R2007)) {
    KIT_TRY_ASSIGN(auto unknown, r.read_b());
    KIT_TRY_ASSIGN(auto flip1, r.read_b());
    KIT_TRY_ASSIGN(auto flip2, r.read_b());
    e.unknown_bit = unknown ? 1 : 0;
    e.flip_arrow_1 = flip1 ? 1 : 0;
    e.flip_arrow_2 = flip2 ? 1 : 0;
  }
  KIT_TRY_ASSIGN(e.clone_insertion_point, r.read_2rd());
  switch (kind) {
    case 0: {
      KIT_TRY_ASSIGN(e.definition_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.ext_line1_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.ext_line2_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.flags2, r.read_rc());
      break;
    }
    case 1:
    case 2: {
      KIT_TRY_ASSIGN(e.ext_line1_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.ext_line2_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.definition_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.ext_line_rotation, r.read_bd());
      if (kind == 1) {
        KIT_TRY_ASSIGN(e.dim_rotation, r.read_bd());
      }
      break;
    }
    case 3: {
      KIT_TRY_ASSIGN(e.definition_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.ext_line1_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.ext_line2_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.chord_point, r.read_3bd());
      break;
    }
    case 4: {
      KIT_TRY_ASSIGN(e.arc_point, r.read_2rd());
      KIT_TRY_ASSIGN(e.ext_line1_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.ext_line2_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.chord_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.definition_point, r.read_3bd());
      break;
    }
    case 5: {
      KIT_TRY_ASSIGN(e.definition_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.chord_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.leader_length, r.read_bd());
      break;
    }
    case 6: {
      KIT_TRY_ASSIGN(e.chord_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.definition_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.leader_length, r.read_bd());
      break;
    }
    case 7: {
      KIT_TRY_ASSIGN(e.definition_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.ext_line1_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.ext_line2_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.arc_center, r.read_3bd());
      KIT_TRY_ASSIGN(auto partial, r.read_b());
      e.is_partial = partial ? 1 : 0;
      KIT_TRY_ASSIGN(e.arc_start_param, r.read_bd());
      KIT_TRY_ASSIGN(e.arc_end_param, r.read_bd());
      KIT_TRY_ASSIGN(auto leader, r.read_b());
      e.has_leader = leader ? 1 : 0;
      KIT_TRY_ASSIGN(e.leader_point_1, r.read_3bd());
      KIT_TRY_ASSIGN(e.leader_point_2, r.read_3bd());
      break;
    }
    default: {
      KIT_TRY_ASSIGN(e.definition_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.chord_point, r.read_3bd());
      KIT_TRY_ASSIGN(e.leader_length, r.read_bd());
      KIT_TRY_ASSIGN(e.override_center, r.read_3bd());
      KIT_TRY_ASSIGN(e.jog_point, r.read_3bd());
      break;
    }
  }
  return e;
}

DwgResult<DwgLeader> decode_leader(BitReader& r, DwgEntityHeader header, DwgVersion v) {
  DwgLeader e;
  e.header = std::move(header);
  const bool r13_r14 = !at_least(v, DwgVersion::R2000);
  KIT_TRY_ASSIGN(auto unknown, r.read_b());
  e.unknown_bit = unknown ? 1 : 0;
  KIT_TRY_ASSIGN(e.annotation_type, r.read_bs());
  KIT_TRY_ASSIGN(e.path_type, r.read_bs());
  KIT_TRY_ASSIGN(auto raw_count, r.read_bl());
  const auto count = static_cast<std::int32_t>(raw_count);
  if (count > 0) {
    const std::uint64_t n = std::min<std::uint64_t>(static_cast<std::uint64_t>(count), kMaxLeaderPoints);
    e.points.reserve(static_cast<std::size_t>(std::min(n, r.bits_left() / 6)));
    for (std::uint64_t i = 0; i < n; ++i) {
      KIT_TRY_ASSIGN(auto p, read_three_bd(r));
      e.points.push_back(p);
    }
  }
  KIT_TRY_ASSIGN(e.origin, r.read_3bd());
  KIT_TRY_ASSIGN(e.extrusion, r.read_3bd());
  KIT_TRY_ASSIGN(e.x_direction, r.read_3bd());
  KIT_TRY_ASSIGN(e.block_offset, r.read_3bd());
  KIT_TRY_ASSIGN(e.end_point_projection, r.read_3bd());
  if (r13_r14) {
    KIT_TRY_ASSIGN(e.dimgap, r.read_bd());
  }
  if (!at_least(v, DwgVersion::R2010)) {
    KIT_TRY_ASSIGN(e.box_height, r.read_bd());
    KIT_TRY_ASSIGN(e.box_width, r.read_bd());
  }
  KIT_TRY_ASSIGN(auto hook, r.read_b());
  KIT_TRY_ASSIGN(auto arrow, r.read_b());
  e.hookline_on_x_dir = hook ? 1 : 0;
  e.arrowhead_on = arrow ? 1 : 0;
  if (r13_r14) {
    KIT_TRY_ASSIGN(e.arrowhead_type, r.read_bs());
    KIT_TRY_ASSIGN(e.dimasz, r.read_bd());
    KIT_TRY(r.read_b());
    KIT_TRY(r.read_b());
    KIT_TRY(r.read_bs());
    KIT_TRY_ASSIGN(e.byblock_color, r.read_bs());
    KIT_TRY(r.read_b());
    KIT_TRY(r.read_b());
  } else {
    KIT_TRY(r.read_bs());
    KIT_TRY(r.read_b());
    KIT_TRY(r.read_b());
  }
  return e;
}

}  // namespace brenk::reader::detail
