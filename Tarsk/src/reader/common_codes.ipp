// Template bodies: the common entity codes, shared by every entity parser. Included only by
// the instance files under reader/instances/.
#pragma once

#include <tarsk/reader/readers.hpp>

#include <kit/num_text.hpp>
#include <kit/text/ascii.hpp>

#include <string>

namespace tarsk::detail {

[[nodiscard]] inline DxfResult<void> f64_into(double& out, const DxfPair& p) {
  auto v = p.as_f64();
  if (!v) return kit::Err(std::move(v).error());
  out = *v;
  return {};
}
[[nodiscard]] inline DxfResult<void> i16_into(std::int16_t& out, const DxfPair& p) {
  auto v = p.as_i16();
  if (!v) return kit::Err(std::move(v).error());
  out = *v;
  return {};
}
[[nodiscard]] inline DxfResult<void> i32_into(std::int32_t& out, const DxfPair& p) {
  auto v = p.as_i32();
  if (!v) return kit::Err(std::move(v).error());
  out = *v;
  return {};
}
[[nodiscard]] inline DxfResult<void> flag_into(bool& out, const DxfPair& p) {
  auto v = p.as_i16();
  if (!v) return kit::Err(std::move(v).error());
  out = *v != 0;
  return {};
}
// Codes 10+k, 20+k, 30+k to x, y, z.
[[nodiscard]] inline DxfResult<void> coord_into(Point3D& point, const DxfPair& p) {
  const int axis = (p.code / 10) % 10;
  return f64_into(axis == 1 ? point.x : axis == 2 ? point.y : point.z, p);
}
inline Handle handle_or_zero(const DxfPair& p) { return parse_handle_hex(p.value).value_or(0); }

// The body of a 102 group after its opening pair: `code` handles go to `sink`; "}" ends it.
template <PairSource R, class Sink>
DxfResult<void> read_pointer_group(R& r, std::int32_t code, Sink&& sink, std::vector<RawPair>* raw) {
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* p, r.peek_pair());
    if (p == nullptr || p->code == 0) return {};
    KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
    const DxfPair& pair = *taken;
    if (raw) raw->push_back({pair.code, pair.value});
    if (pair.code == 102 && pair.value_str() == "}") return {};
    if (pair.code == code) {
      if (auto h = parse_handle_hex(pair.value)) sink(*h);
    }
  }
}

inline bool is_xdata_code(std::int32_t code) { return code >= 1000 && code <= 1071; }

// The values of one application group after its 1001 pair (gathering form of the common handler).
template <PairSource R>
DxfResult<void> read_xdata_group(R& r, XDataBlock& block) {
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* p, r.peek_pair());
    if (p == nullptr || p->code == 0 || p->code == 1001 || !is_xdata_code(p->code)) return {};
    KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
    const DxfPair& pair = *taken;
    const std::string_view text = pair.value_str();
    if ((pair.code >= 1020 && pair.code <= 1023) || (pair.code >= 1030 && pair.code <= 1033)) {
      // These coordinates accept the inf and nan words as well.
      std::optional<double> v = parse_f64_fast(text);
      if (!v) v = kit::parse_f64(text);
      if (!v) continue;
      Point3D* point = block.values.empty() ? nullptr : xdata_point(block.values.back());
      if (point) (pair.code < 1030 ? point->y : point->z) = *v;
      continue;
    }
    if (auto value = parse_xdata_value(pair.code, text)) block.values.push_back(std::move(*value));
  }
}

}  // namespace tarsk::detail

namespace tarsk {

template <PairSource R>
DxfResult<bool> read_common_entity_code(R& r, EntityCommon& common) {
  KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
  if (peeked == nullptr || peeked->code == 0) return false;
  const std::int32_t code = peeked->code;
  if (detail::is_xdata_code(code)) {
    KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
    if (code == 1001) {
      XDataBlock& block = common.xdata.block_mut(taken->value_str());
      KIT_TRY(detail::read_xdata_group(r, block));
    }
    return true;
  }
  switch (code) {
    case 5: case 6: case 8: case 39: case 48: case 60: case 62: case 67: case 100: case 102:
    case 210: case 220: case 230: case 284: case 330: case 340: case 347: case 350: case 360:
    case 370: case 390: case 420: case 430: case 440: break;
    default: return false;
  }
  KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
  const DxfPair& p = *taken;
  switch (code) {
    case 5: common.handle = detail::handle_or_zero(p); break;
    case 6: common.linetype = std::string(p.value_str()); break;
    case 8: common.layer = std::string(p.value_str()); break;
    case 39: KIT_TRY(detail::f64_into(common.thickness, p)); break;
    case 48: KIT_TRY(detail::f64_into(common.linetype_scale, p)); break;
    case 60: {
      KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
      common.visible = v == 0;
      break;
    }
    case 62: {
      KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
      common.color = color_from_aci(v);
      break;
    }
    case 67: KIT_TRY(detail::flag_into(common.paper_space, p)); break;
    case 100: common.subclass_markers.emplace_back(p.value_str()); break;
    case 102: {
      const std::string_view text = p.value_str();
      if (text == "{ACAD_REACTORS") {
        KIT_TRY(detail::read_pointer_group(r, 330, [&](Handle h) { common.pointers.reactors.push_back(h); }, nullptr));
      } else if (text == "{ACAD_XDICTIONARY") {
        KIT_TRY(detail::read_pointer_group(r, 360, [&](Handle h) { common.xdictionary_handle = h; }, nullptr));
      }
      break;
    }
    case 210: KIT_TRY(detail::f64_into(common.extrusion.x, p)); break;
    case 220: KIT_TRY(detail::f64_into(common.extrusion.y, p)); break;
    case 230: KIT_TRY(detail::f64_into(common.extrusion.z, p)); break;
    case 284: {
      KIT_TRY_ASSIGN(std::int16_t v, p.as_i16());
      common.shadow_mode = v;
      break;
    }
    case 330:
      if (auto h = parse_handle_hex(p.value)) {
        if (common.subclass_markers.empty() || common.subclass_markers.back() == "AcDbEntity") {
          common.pointers.owner = *h;
        } else {
          common.subclass_330_handles.push_back(*h);
        }
      }
      break;
    case 340: if (auto h = parse_handle_hex(p.value)) common.pointers.soft_pointers.push_back(*h); break;
    case 347: if (auto h = parse_handle_hex(p.value)) common.material_handle = *h; break;
    case 350: if (auto h = parse_handle_hex(p.value)) common.pointers.arbitrary_pointers.push_back(*h); break;
    case 360: if (auto h = parse_handle_hex(p.value)) common.pointers.hard_pointers.push_back(*h); break;
    case 370: KIT_TRY(detail::i16_into(common.lineweight, p)); break;
    case 390: if (auto h = parse_handle_hex(p.value)) common.plot_style_handle = *h; break;
    case 420: {
      KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
      common.color = color_from_true(v);
      break;
    }
    case 430: common.color_name = std::string(p.value_str()); break;
    case 440: {
      KIT_TRY_ASSIGN(std::int32_t v, p.as_i32());
      common.transparency = v;
      break;
    }
    default: break;
  }
  return true;
}

template <PairSource R>
DxfResult<bool> read_entity_common(R& r, EntityCommon& common, std::vector<RawPair>& raw) {
  KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
  if (peeked == nullptr || peeked->code == 0) return false;
  const std::int32_t code = peeked->code;
  if (detail::is_xdata_code(code)) {
    std::optional<XDataBlock> block;
    for (;;) {
      KIT_TRY_ASSIGN(const DxfPair* p, r.peek_pair());
      if (p == nullptr || !detail::is_xdata_code(p->code)) break;
      KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
      const DxfPair& pair = *taken;
      raw.push_back({pair.code, pair.value});
      if (pair.code == 1001) {
        if (block) common.xdata.blocks.push_back(std::move(*block));
        block = XDataBlock{std::string(pair.value_str()), {}};
        continue;
      }
      if (!block) continue;
      if (auto value = parse_xdata_value(pair.code, pair.value_str())) block->values.push_back(std::move(*value));
      // The y and z pairs of a point follow it even when its x did not read; they then fill the
      // point before it, if that is the last value.
      if (pair.code >= 1010 && pair.code <= 1013 && !block->values.empty()) {
        for (std::int32_t step : {10, 20}) {
          KIT_TRY_ASSIGN(const DxfPair* next, r.peek_pair());
          if (next == nullptr || next->code != pair.code + step) break;
          KIT_TRY_ASSIGN(std::optional<DxfPair> coord, r.next_pair());
          raw.push_back({coord->code, coord->value});
          if (auto v = parse_f64_fast(coord->value)) {
            if (Point3D* point = xdata_point(block->values.back())) (step == 10 ? point->y : point->z) = *v;
          }
        }
      }
    }
    if (block) common.xdata.blocks.push_back(std::move(*block));
    return true;
  }
  switch (code) {
    case 5: case 6: case 8: case 39: case 48: case 60: case 62: case 67: case 100: case 102:
    case 210: case 220: case 230: case 330: case 340: case 350: case 360: case 370: case 420: case 440: break;
    default: return false;
  }
  KIT_TRY_ASSIGN(std::optional<DxfPair> taken, r.next_pair());
  const DxfPair& p = *taken;
  raw.push_back({p.code, p.value});
  switch (code) {
    case 102: {
      const std::string_view text = p.value_str();
      if (text == "{ACAD_REACTORS") {
        KIT_TRY(detail::read_pointer_group(r, 330, [&](Handle h) { common.pointers.reactors.push_back(h); }, &raw));
      } else if (text == "{ACAD_XDICTIONARY") {
        KIT_TRY(detail::read_pointer_group(r, 360, [&](Handle h) { common.xdictionary_handle = h; }, &raw));
      }
      return true;
    }
    case 330:
      if (auto h = parse_handle_hex(p.value)) common.pointers.owner = *h;
      return true;
    default: break;
  }
  // The remaining codes follow the plain handler's rules; hand the pair back to it.
  r.push_back(p);
  return read_common_entity_code(r, common);
}

template <PairSource R>
DxfResult<bool> read_block_common_code(R& r, EntityCommon& common) {
  KIT_TRY_ASSIGN(const DxfPair* peeked, r.peek_pair());
  if (peeked == nullptr) return false;
  switch (peeked->code) {
    case 5: case 6: case 8: case 39: case 48: case 60: case 62: case 67: case 100:
    case 210: case 220: case 230: case 370: case 420: case 440:
      return read_common_entity_code(r, common);
    case 102: case 330: case 340: case 350: case 360: {
      // Taken and dropped: block entities keep no owner, reactors or other pointers.
      KIT_TRY_ASSIGN(std::optional<DxfPair> dropped, r.next_pair());
      return true;
    }
    default: return false;
  }
}

template <PairSource R>
DxfResult<void> skip_entity(R& r) {
  for (;;) {
    KIT_TRY_ASSIGN(const DxfPair* p, r.peek_pair());
    if (p == nullptr || p->code == 0) return {};
    KIT_TRY_ASSIGN(std::optional<DxfPair> dropped, r.next_pair());
  }
}

}  // namespace tarsk
