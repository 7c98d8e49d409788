// Template bodies: the RTEXT and ARCALIGNEDTEXT parsers. Included only through
// entities_section.ipp by the instance files under reader/instances/.
#pragma once

#include <tarsk/reader/entity_parsers.ipp>

namespace tarsk::detail {

inline constexpr double kRadiansPerDegree = 0.017453292519943295;

[[nodiscard]] inline DxfResult<void> radians_into(double& out, const DxfPair& p) {
  KIT_TRY_ASSIGN(double degrees, p.as_f64());
  out = degrees * kRadiansPerDegree;
  return {};
}

}  // namespace tarsk::detail

namespace tarsk {

template <PairSource R>
DxfResult<RText> parse_rtext(R& r) {
  RText t;
  KIT_TRY(detail::entity_loop(r, t.common, detail::FullCommon{}, [&](const DxfPair& p) -> DxfResult<void> {
    switch (p.code) {
      case 1: t.expression = std::string(p.value_str()); return {};
      case 7: t.style = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return detail::coord_into(t.insertion_point, p);
      case 40: return detail::f64_into(t.height, p);
      case 50: return detail::radians_into(t.rotation, p);
      case 70: return detail::i16_into(t.type_flags, p);
      case 160: case 310: t.proxy_graphics.push_back({p.code, std::string(p.value_str())}); return {};
      default: return {};
    }
  }));
  return t;
}

template <PairSource R>
DxfResult<ArcAlignedText> parse_arc_aligned_text(R& r) {
  ArcAlignedText t;
  // The arc's handle (340) is the text's own, taken before the common codes would keep it as a
  // soft pointer.
  auto common = [&t](R& reader, EntityCommon& c) -> DxfResult<bool> {
    KIT_TRY_ASSIGN(const DxfPair* next, reader.peek_pair());
    if (next != nullptr && next->code == 340) {
      KIT_TRY_ASSIGN(std::optional<DxfPair> taken, reader.next_pair());
      t.arc_handle = std::string(taken->value_str());
      return true;
    }
    return read_common_entity_code(reader, c);
  };
  KIT_TRY(detail::entity_loop(r, t.common, common, [&](const DxfPair& p) -> DxfResult<void> {
    auto flag = [&](bool& out) { return detail::flag_into(out, p); };
    switch (p.code) {
      case 1: t.text = std::string(p.value_str()); return {};
      case 2: t.font = std::string(p.value_str()); return {};
      case 3: t.bigfont = std::string(p.value_str()); return {};
      case 7: t.style = std::string(p.value_str()); return {};
      case 10: case 20: case 30: return detail::coord_into(t.center, p);
      case 40: return detail::f64_into(t.radius, p);
      case 41: return detail::f64_into(t.height, p);
      case 42: return detail::f64_into(t.width_factor, p);
      case 43: return detail::f64_into(t.char_spacing, p);
      case 44: return detail::f64_into(t.offset, p);
      case 45: return detail::f64_into(t.right_offset, p);
      case 46: return detail::f64_into(t.left_offset, p);
      case 50: return detail::radians_into(t.start_angle, p);
      case 51: return detail::radians_into(t.end_angle, p);
      case 70: return flag(t.is_reversed);
      case 71: return detail::i16_into(t.direction, p);
      case 72: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        t.alignment = v == 2 ? ArcTextAlignment::Center : v == 3 ? ArcTextAlignment::Right
                                                : v == 4 ? ArcTextAlignment::Fit : ArcTextAlignment::Left;
        return {};
      }
      case 73: {
        KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
        t.position = v == 2 ? ArcTextPosition::Convex : ArcTextPosition::Concave;
        return {};
      }
      case 74: return flag(t.bold);
      case 75: return flag(t.italic);
      case 76: return flag(t.underline);
      case 77: return detail::i16_into(t.wizard_flag, p);
      default: return {};
    }
  }));
  return t;
}

}  // namespace tarsk
